/*
 * Pins down the text of exceptions and the behaviour of strict and soft assertions under different
 * log configurations. The assertion tests configure the logger through the LogTest fixture,
 * trigger a failure, then read back what reached the sink and compare it exactly or by pattern.
 * Writing and throwing are checked separately, because the configured level can switch off one
 * without the other.
 */
#include "CoreTestSupport.h"

#include "basictools/Assert.h"
#include "basictools/Exception.h"

#include <regex>
#include <stdexcept>

using CoreTest::LogTest;

// Assertions quote their condition as written, macros unexpanded.
#define TEST_LIMIT 2

// The position is appended without a space, and an empty message or a negative line number is
// printed as it is.
TEST(ExceptionTest, TextIsMessageThenFileAndLine)
{
    EXPECT_STREQ(CException("m", "a.cpp", 12).what(), "m(a.cpp:12)");
    EXPECT_STREQ(Kelvora::CException("", "b.h", -1).what(), "(b.h:-1)");
}

TEST(ExceptionTest, ThrowMacroCarriesThePosition)
{
    int line = 0;
    try
    {
        // Both statements must share one source line, or the recorded number no longer matches the
        // one the macro captures.
        line = __LINE__; THROW_EXCEPTION("Potard Mapping not found.");
    }
    catch (const std::exception& e) // catchers usually take the standard exception
    {
        EXPECT_EQ(std::string(e.what()),
                  std::string("Potard Mapping not found.(") + __FILE__ + ":" + std::to_string(line) + ")");
        return;
    }
    FAIL() << "nothing thrown";
}

namespace
{
// The message part of a sink line: everything after the level column.
std::string MessageOf(const std::string& line)
{
    // The column's padding is part of the search text. A line at another level gives an empty
    // string, which makes the comparisons fail instead of passing by chance.
    const std::string column = "| error  | ";
    const size_t at = line.find(column);
    return at == std::string::npos ? std::string() : line.substr(at + column.size());
}

struct SAssertCase
{
    const char* mName;
    const char* mConf;
    bool mWrites;
    bool mThrows;
};

class AssertTest : public LogTest
{
};
} // namespace

TEST_F(AssertTest, StrictAssertWritesAndThrowsAsConfigured)
{
    // The failure is written when the channel's level is debug or error, and thrown when it is
    // debug, error or except; at assert neither happens. A channel that is not listed acts as if
    // at error, and without LogInRelease nothing happens at all.
    const std::vector<SAssertCase> cases = {
        {"internal at debug", "LogInRelease 1\ninternal debug\n", true, true},
        {"internal at error", "LogInRelease 1\ninternal error\n", true, true},
        {"internal at except", "LogInRelease 1\ninternal except\n", false, true},
        {"internal at assert", "LogInRelease 1\ninternal assert\n", false, false},
        {"unconfigured while logging is on", "LogInRelease 1\n", true, true},
        {"logging off", "internal debug\n", false, false},
    };
    for (const SAssertCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The logger is a singleton, so it is dropped before each case to keep the previous levels
        // from carrying over. The new one must then be given the sink again.
        CSingleton<CLog>::DeleteInstance();
        Configure(c.mConf)->SetOutput(&mSink);
        // The sink keeps its lines from case to case, so only the growth since this point belongs
        // to the current one.
        const size_t before = SinkLines().size();

        const int one = 1;
        int line = 0;
        bool threw = false;
        try
        {
            // 1 == 2 fails, and the quoted condition must still read TEST_LIMIT, not 2. The line
            // number is taken on the same source line for the comparison below.
            line = __LINE__; StrictAssert("internal", one == TEST_LIMIT, "out of range CC");
        }
        catch (const std::logic_error& e)
        {
            threw = true;
            // The exception carries only the condition; position and message go to the log.
            EXPECT_STREQ(e.what(), "one == TEST_LIMIT");
        }
        EXPECT_EQ(threw, c.mThrows);

        const std::vector<std::string> lines = SinkLines();
        ASSERT_EQ(lines.size() - before, c.mWrites ? 1u : 0u);
        if (c.mWrites)
        {
            EXPECT_EQ(MessageOf(lines.back()), "assert fail  => one == TEST_LIMIT\nat file : ExceptionTests.cpp:" +
                                                   std::to_string(line) + "\nout of range CC\n");
        }
    }
}

TEST_F(AssertTest, PassingAssertionsDoNothing)
{
    Configure("LogInRelease 1\ninternal debug\n");
    EXPECT_NO_THROW(StrictAssert("internal", 1 + 1 == 2));
    SoftAssert("internal", true);
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(AssertTest, StrictAssertWithoutMessageEndsAfterTheLine)
{
    Configure("LogInRelease 1\ninternal error\n");
    int line = 0;
    try
    {
        line = __LINE__; StrictAssert("internal", false);
    }
    catch (const std::logic_error&)
    {
    }
    ASSERT_EQ(SinkLines().size(), 1u);
    // The text ends in two newlines: one closes the position, the other the empty message.
    EXPECT_EQ(MessageOf(SinkLines()[0]),
              "assert fail  => false\nat file : ExceptionTests.cpp:" + std::to_string(line) + "\n\n");
}

TEST_F(AssertTest, StrictFailureWithRuntimeConditionText)
{
    Configure("LogInRelease 1\n");
    const std::runtime_error caught("Unknown error in BaseProcessr process");
    EXPECT_THROW(StrictAssertFail("internal", caught.what()), std::logic_error);
    ASSERT_EQ(SinkLines().size(), 1u);
    // rfind from position 0 is a prefix test, so the position that follows the condition text is
    // left unchecked.
    EXPECT_EQ(MessageOf(SinkLines()[0]).rfind("assert fail  => Unknown error in BaseProcessr process\n", 0), 0u);
}

TEST_F(AssertTest, SoftAssertNeverThrows)
{
    const char* const confs[] = {"LogInRelease 1\ngui debug\n", "LogInRelease 1\n",
                                 "LogInRelease 1\ngui assert\n", "gui debug\n"};
    for (const char* conf : confs)
    {
        SCOPED_TRACE(conf);
        // A fresh logger per configuration, but the same sink, so the lines of all four runs add
        // up for the count below.
        CSingleton<CLog>::DeleteInstance();
        Configure(conf)->SetOutput(&mSink);
        const int count = 3;
        EXPECT_NO_THROW(SoftAssert("gui", count < 2, LOG_VAR(count)));
    }
    // Written where "gui" is enabled at "error": the first two configurations.
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 2u);
    // Soft failures write the position as "file +line", where strict ones use "file:line", and
    // LOG_VAR adds the variable's name and value. The line number is matched as any digits because
    // it is not recorded here.
    const std::regex text(
        R"(assert fail  => count < 2\nat file : ExceptionTests\.cpp \+[0-9]+\n\n\[LOG\] ## count = 3\n)");
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(MessageOf(line), text)) << line;
}
