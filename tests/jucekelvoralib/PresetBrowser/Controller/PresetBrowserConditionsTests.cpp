/*
 * Compares the SQL text built for instrument filters with literal strings, so spacing, parentheses
 * and key order all count. Table rows go through the instrument condition with and without the
 * exclusion clause. A logging fixture then counts the keys that were dropped, and a subclass with
 * an empty exclusion shows how the clauses are joined.
 */
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserConditions.h"

#include "CoreTestSupport.h"

namespace
{
using JuceKelvoraLib::PresetBrowserConditions;

struct SConditionCase
{
    std::vector<std::string> keys;
    bool withExclusion;
    std::string expected;
};

TEST(PresetBrowserConditionsTest, InstrumentConditions)
{
    const PresetBrowserConditions conditions;
    // Key 26 gets a group of its own with a mode test, while 51 and 3 share the plain one. With no
    // keys the result is (0=0), and the exclusion isn't appended even when asked for.
    const std::vector<SConditionCase> cases = {
        {{"51"}, false, "( (pi.instrument_key IN (51)) )"},
        {{"51", "26"},
         true,
         "( (pi.instrument_key IN (51)) OR (pi.mode=1 AND pi.instrument_key IN (26)) ) AND (pi.instrument_key NOT IN "
         "(1,7,16,17,18))"},
        {{"26"}, false, "( (pi.mode=1 AND pi.instrument_key IN (26)) )"},
        {{}, true, "(0=0)"},
        // "026" counts as 26 and is copied as it is; order and duplicates stay.
        {{"026", "3", "3", "26"}, false, "( (pi.instrument_key IN (3,3)) OR (pi.mode=1 AND pi.instrument_key IN (026,26)) )"},
    };
    for (const SConditionCase& c : cases)
        EXPECT_EQ(conditions.GetInstrumentCondition(c.keys, c.withExclusion), c.expected)
            << testing::PrintToString(c.keys);
    EXPECT_EQ(conditions.GetVisibilityCondition(), "(pi.hide_in_browser = 0)");
    EXPECT_EQ(conditions.GetExcludedInstrumentsCondition(), "(pi.instrument_key NOT IN (1,7,16,17,18))");
}

class ConditionsLogTest : public CoreTest::LogTest
{
};

TEST_F(ConditionsLogTest, KeysThatAreNotThirtyTwoBitNumbersAreLeftOut)
{
    Configure("LogInRelease 1\ndatabase notice\n");
    const PresetBrowserConditions conditions;
    EXPECT_EQ(conditions.GetInstrumentCondition({"51", "1) OR (1=1", "4294967296", "", "-2147483648"}, false),
              "( (pi.instrument_key IN (51,-2147483648)) )");
    size_t leftOut = 0;
    for (const std::string& line : SinkLines())
        leftOut += line.find("instrument key left out") != std::string::npos;
    // The three are the text with parentheses, 4294967296 (2^32, too big for 32 bits) and the
    // empty string. -2147483648 is the smallest signed 32-bit value and stays.
    EXPECT_EQ(leftOut, 3u);
}

class NoExclusions : public PresetBrowserConditions
{
public:
    // The base class reaches this through virtual dispatch; an empty result must also drop the
    // AND, or the SQL would end in a dangling operator.
    std::string GetExcludedInstrumentsCondition() const override { return std::string(); }
};

TEST(PresetBrowserConditionsTest, DerivedControllerWithoutExclusionsOmitsTheAnd)
{
    const NoExclusions conditions;
    EXPECT_EQ(conditions.GetInstrumentCondition({"51"}, true), "( (pi.instrument_key IN (51)) )");
}
} // namespace
