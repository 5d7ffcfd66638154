// The bulk operations' numbers and names: what reads as a number, the value it gives whatever
// the locale, and the names the affix and capitalisation make.

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

namespace
{
using namespace JuceKelvoraLib::SoundDesignManager;

// The process's C and C++ locales under a decimal comma, for the test's length.
class ScopedDecimalComma
{
public:
    // Copies the global C++ locale before the body replaces it, for the destructor to put back.
    ScopedDecimalComma() : mPrevious(std::locale())
    {
        // A locale name the system lacks makes the constructor of std::locale throw. mActive then
        // stays false and the locales are untouched.
        try
        {
            // Setting a named global locale also sets the C locale, so C functions such as strtod
            // take the decimal comma too.
            std::locale::global(std::locale("de_DE.UTF-8"));
            mActive = true;
        }
        catch (const std::runtime_error&)
        {
        }
    }
    ~ScopedDecimalComma()
    {
        std::locale::global(mPrevious);
        // Sets the C locale outright, as restoring a C++ locale without a name need not do so.
        std::setlocale(LC_ALL, "C");
    }
    bool mActive = false;

private:
    std::locale mPrevious;
};

// Runs once under each locale with the same expectations, so a conversion that follows the locale
// fails the second time.
void ExpectNumbers()
{
    // This is about form only: "1e39" is a number here although no float can hold it.
    for (const char* text : {"0.5", ".5", "1.", "1e3", "1e39", "1e-50", "+0.5", "-0.5"})
        EXPECT_TRUE(IsNumber(text)) << text;
    // strtod alone would take several of these: a leading space, "inf" and "nan", and "0,5" under
    // a decimal comma.
    for (const char* text : {"", " 1", "1 ", "1.2.3", "1a", "0,5", "Warm", "+", "+-1", "++1", "inf", "nan"})
        EXPECT_FALSE(IsNumber(text)) << text;
    // The check and the conversion read a number alike: a sign the check takes, the value keeps.
    EXPECT_EQ(ToParameterValue("+0.5"), std::optional<float>(0.5f));
    // The range of 0 to 1 is not applied here; the operation that sets a parameter refuses such
    // values itself.
    EXPECT_EQ(ToParameterValue("-0.5"), std::optional<float>(-0.5f));
    EXPECT_EQ(ToParameterValue("0.5"), std::optional<float>(0.5f));
    EXPECT_EQ(ToParameterValue(".25"), std::optional<float>(0.25f));
    // Too small for a float gives 0, while too large gives no value: 1e39 is above the largest
    // float, about 3.4e38, and 1e400 is beyond a double as well.
    EXPECT_EQ(ToParameterValue("1e-50"), std::optional<float>(0.0f));
    EXPECT_EQ(ToParameterValue("1e39"), std::nullopt);
    EXPECT_EQ(ToParameterValue("1e400"), std::nullopt);
    EXPECT_EQ(ToParameterValue("1.2.3"), std::nullopt);
}

TEST(BulkValuesTest, NumbersReadTheSameInTheClassicLocaleAndUnderADecimalComma)
{
    ExpectNumbers();
    const ScopedDecimalComma comma;
    // The classic pass has already run, so only the second one is skipped.
    if (!comma.mActive)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ExpectNumbers();
}

TEST(BulkValuesTest, ComparisonsMatchTheirOperator)
{
    const struct
    {
        ParameterComparison mComparison;
        bool mBelow, mEqual, mAbove;
    } cases[] = {{kEqual, false, true, false},        {kLessOrEqual, true, true, false},
                 {kGreaterOrEqual, false, true, true}, {kLess, true, false, false},
                 {kGreater, false, false, true},       {kNotEqual, true, false, true}};
    for (const auto& c : cases)
    {
        // The preset's value stands on the left of the operator: 0.4 < 0.5 makes kLess true in the
        // mBelow column.
        EXPECT_EQ(MatchesComparison(0.4f, c.mComparison, 0.5f), c.mBelow) << c.mComparison;
        EXPECT_EQ(MatchesComparison(0.5f, c.mComparison, 0.5f), c.mEqual) << c.mComparison;
        EXPECT_EQ(MatchesComparison(0.6f, c.mComparison, 0.5f), c.mAbove) << c.mComparison;
    }
    // A value outside the operators above matches nothing, even with both sides equal.
    EXPECT_FALSE(MatchesComparison(0.5f, static_cast<ParameterComparison>(6), 0.5f));
}

TEST(BulkValuesTest, NamesOfTheCapitalisationAndTheAffixes)
{
    // A capital directly after another capital is lowered; after a space, underscore, digit or
    // small letter it stays, as in "aBC" to "aBc". The hyphen does not start a new word, and small
    // letters are not raised, so "lead" stays.
    const std::pair<const char*, const char*> formatted[] = {
        {"AAA BBB", "Aaa Bbb"}, {"DEEP_PAD", "Deep_Pad"}, {"aBC", "aBc"},
        {"2ND", "2Nd"},         {"AAA-BBB", "Aaa-bbb"},   {"MY_SYNTH lead", "My_Synth lead"}};
    for (const auto& [before, after] : formatted)
        EXPECT_EQ(FormatPresetName(before), after) << before;

    EXPECT_EQ(AffixPresetName("Bass", " X", false, true), "Bass X");
    EXPECT_EQ(AffixPresetName("Bass", "X ", true, true), "X Bass");
    // Removal takes the first match, not the one at the end: "BASS A" loses the A of BASS and
    // keeps its last letter.
    EXPECT_EQ(AffixPresetName("BASS A", "A", false, false), "BSS A");
    EXPECT_EQ(AffixPresetName("Bass", "", true, false), "Bass");
    // An affix the name does not contain leaves it unchanged.
    EXPECT_EQ(AffixPresetName("Bass", "Pad", true, false), "Bass");
    EXPECT_EQ(HostMultiParameterKey("Cutoff"), "_Slot1_Cutoff");
}
} // namespace
