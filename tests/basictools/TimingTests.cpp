#include "CoreTestSupport.h"

#include "basictools/Timing.h"

#include <regex>

using CoreTest::LogTest;

TEST_F(LogTest, TimingLogsOnlyLevelsOneToThree)
{
    Configure("LogInRelease 1\ntiming debug\n");
    for (uint32_t level : {CLog::kDebug, CLog::kError, CLog::kExcept})
        CTiming("Silent", level, true);
    EXPECT_TRUE(SinkLines().empty());

    {
        CTiming timing("Build", CLog::kWarning, true);
    }
    {
        CTiming timing("Scan", CLog::kInfo, false);
    }
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(.* \| timing {9} \| warning \| Build : [0-9]+ ms\n)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(.* \| timing {9} \| info   \| Scan : [0-9]+ micros\n)")))
        << lines[1];
}

TEST_F(LogTest, TimingFollowsTheDefaultThreshold)
{
    Configure("LogInRelease 1\n");
    {
        CTiming hidden("Load", CLog::kNotice, true);
        CTiming shown("Load", CLog::kWarning, true);
    }
    ASSERT_EQ(SinkLines().size(), 1u);
    EXPECT_NE(SinkLines()[0].find("| warning | Load : "), std::string::npos);
}

TEST(TimingTest, UnitsAndElapsed)
{
    CTiming micros("a", CLog::kDebug, false);
    CTiming millis("b", CLog::kDebug, true);
    EXPECT_EQ(micros.UnitText(), "micros");
    EXPECT_EQ(millis.UnitText(), "ms");
    EXPECT_GE(micros.Elapsed(), 0);
    EXPECT_GE(millis.Elapsed(), 0);
}
