#include "basictools/StringUtils.h"

#include <gtest/gtest.h>

#include <list>

using Pieces = std::vector<std::string>;

TEST(StringUtilsTest, ReplaceAllResumesAfterTheReplacement)
{
    struct SCase
    {
        std::string mText, mSearch, mReplacement, mExpected;
        bool mReplaced;
    };
    const std::vector<SCase> cases = {
        {"aaaa", "aa", "b", "bb", true},
        {"aaa", "a", "aa", "aaaaaa", true},
        {"a/././b", "/./", "/", "a/./b", true},
        {"abc", "x", "y", "abc", false},
        {"", "x", "y", "", false},
        {"xax", "x", "", "a", true},
        {"abc", "", "y", "abc", false}, // an empty search text must terminate
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mText + " / " + c.mSearch);
        std::string text = c.mText;
        EXPECT_EQ(StringUtils::ReplaceAll(text, c.mSearch, c.mReplacement), c.mReplaced);
        EXPECT_EQ(text, c.mExpected);

        bool replaced = !c.mReplaced;
        EXPECT_EQ(StringUtils::ReplaceAll(c.mText, c.mSearch, c.mReplacement, replaced), c.mExpected);
        EXPECT_EQ(replaced, c.mReplaced);
    }
}

TEST(StringUtilsTest, SplitBothModes)
{
    constexpr size_t kAll = std::string::npos;
    struct SCase
    {
        std::string mText, mDelim;
        bool mWhole;
        size_t mMax;
        Pieces mExpected;
    };
    const std::vector<SCase> cases = {
        // whole-string delimiter: empty pieces kept, one leading delimiter skipped
        {"a,,b", ",", true, kAll, {"a", "", "b"}},
        {"a,b,", ",", true, kAll, {"a", "b", ""}},
        {",a", ",", true, kAll, {"a"}},
        {",,a", ",", true, kAll, {"", "a"}},
        {"", ",", true, kAll, {""}},
        {",", ",", true, kAll, {""}},
        {"x::y", "::", true, kAll, {"x", "y"}},
        {"::x", "::", true, kAll, {"x"}},
        {"x:y", "::", true, kAll, {"x:y"}},
        {"a,b,c", ",", true, 2, {"a", "b"}},
        {"a,b,c", ",", true, 0, {}},
        {"abc", "", true, kAll, {"abc"}}, // outside the domain: must terminate
        // character set: runs of separators make no pieces
        {"\t a  b\t", "\t ", false, kAll, {"a", "b"}},
        {"a b\tc", "\t ", false, 2, {"a", "b"}},
        {"  ", " ", false, kAll, {}},
        {"", " ", false, kAll, {}},
        {"a,b;c", ",;", false, kAll, {"a", "b", "c"}},
        {"abc", "", false, kAll, {"abc"}},
        {"a b", " ", false, 0, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("'" + c.mText + "' by '" + c.mDelim + "'" + (c.mWhole ? " whole" : " set") +
                     " max " + std::to_string(c.mMax));
        Pieces out;
        StringUtils::Split(c.mText, out, c.mDelim, c.mWhole, c.mMax);
        EXPECT_EQ(out, c.mExpected);
    }
}

TEST(StringUtilsTest, SplitAppendsAndTakesSubstrings)
{
    Pieces out = {"kept"};
    const char text[] = "one two|three";
    StringUtils::Split(text, 7, out, " ", 1, false); // only "one two"
    EXPECT_EQ(out, (Pieces{"kept", "one", "two"}));
}

TEST(StringUtilsTest, ContainsIsMutual)
{
    EXPECT_TRUE(StringUtils::Contains("ab", "xaby"));
    EXPECT_TRUE(StringUtils::Contains("xaby", "ab"));
    EXPECT_FALSE(StringUtils::Contains("ab", "ba"));
    EXPECT_TRUE(StringUtils::Contains("", "anything"));
    EXPECT_TRUE(StringUtils::Contains("anything", ""));
}

TEST(StlUtilsTest, Join)
{
    const std::vector<std::string> abc = {"a", "b", "c"};
    EXPECT_EQ(stlutils::join(abc.begin(), abc.end(), ", "), "a, b, c");
    EXPECT_EQ(stlutils::join(abc.begin(), abc.begin() + 1, std::string(", ")), "a");
    EXPECT_EQ(stlutils::join(abc.begin(), abc.begin(), ", "), "");
    EXPECT_EQ(stlutils::join(abc.begin(), abc.end(), ""), "abc");
    const std::list<std::string> list = {"x", "", "y"};
    EXPECT_EQ(stlutils::join(list.begin(), list.end(), "-"), "x--y");
    try
    {
        stlutils::join(abc.end(), abc.begin(), ",");
        FAIL() << "nothing thrown";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "stlutils::join : end must be reachable from begin");
    }
}

TEST(MidiToolsTest, NoteNames)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "C-2"}, {1, "C#-2"}, {11, "B-2"}, {12, "C-1"}, {24, "C0"},
        {60, "C3"}, {61, "C#3"}, {127, "G8"}, {128, ""},  {-1, ""}};
    for (const auto& [note, name] : cases)
        EXPECT_EQ(MidiTools::NoteName(note), name) << note;
    EXPECT_EQ(MidiTools::NoteNameTable()[69], "A3");
}

TEST(MidiToolsTest, ValueConversions)
{
    EXPECT_FLOAT_EQ(MidiTools::ValueToNormalized(127), 1.0f);
    EXPECT_FLOAT_EQ(MidiTools::ValueToNormalized(1), 0.007874016f);
    const std::vector<std::pair<float, int>> to7 = {
        {0.0f, 0}, {1.0f, 127}, {0.5f, 64}, {0.003f, 0}, {0.004f, 1}, {-0.004f, 255}, {2.0f, 254}};
    for (const auto& [x, expected] : to7)
        EXPECT_EQ(MidiTools::NormalizedTo7Bit(x), expected) << x;
    EXPECT_EQ(MidiTools::NormalizedTo14Bit(1.0f), 16383);
    EXPECT_EQ(MidiTools::NormalizedTo14Bit(0.5f), 8192);
    EXPECT_EQ(MidiTools::NormalizedTo14Bit(-1.0f), 65536 - 16383);
}

TEST(MidiToolsTest, HexText)
{
    EXPECT_EQ(MidiTools::ToHexString(255), "FF");
    EXPECT_EQ(MidiTools::ToHexString(0), "0");
    EXPECT_EQ(MidiTools::ToHexString(-1), "FFFFFFFF");
}

TEST(StringUtilsTest, FloatToStringRoundsHalfAwayAndPicksDecimals)
{
    struct SCase
    {
        float mValue;
        int32_t mDecimals;
        const char* mText;
    };
    const SCase cases[] = {
        {0.0004f, -1, "0.00"},   {0.0005f, -1, "0.001"},  {0.5f, -1, "0.500"},         {5.0f, -1, "5.00"},
        {50.0f, -1, "50.0"},     {500.0f, -1, "500"},     {-0.0001f, -1, "0.00"},      {-0.004f, 2, "0.00"},
        {99.96f, -1, "100.0"},   {0.9996f, -1, "1.000"},  {2.5f, 0, "3"},              {-2.5f, 0, "-3"},
        {1234.5f, -2, "1200.000000"}, {440.37f, 2, "440.37"}, {440.37f, 0, "440"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(StringUtils::FloatToString(c.mValue, c.mDecimals), c.mText) << c.mValue << " " << c.mDecimals;
}

TEST(StringUtilsTest, FloatToStringKeepsEveryDigitOfLongPrecisions)
{
    // Wider than any fixed buffer: nothing is cut.
    const std::string text = StringUtils::FloatToString(3.0e38f, 300);
    EXPECT_EQ(text.size(), 39u + 1u + 300u);
    EXPECT_EQ(text.substr(0, 3), "300");
    EXPECT_EQ(StringUtils::FloatToString(1.0f, 1100), "1." + std::string(1100, '0'));
}

TEST(StringUtilsTest, StringToLowerLowersThroughTheLocaleAndKeepsHighBytes)
{
    // "é" is two bytes of 128 or more, which the classic locale leaves alone.
    EXPECT_EQ(StringUtils::StringToLower("ABC-\xC3\xA9", std::locale::classic()), "abc-\xC3\xA9");
    EXPECT_EQ(StringUtils::StringToLower("Pad Synth Lead", std::locale::classic()), "pad synth lead");
    EXPECT_EQ(StringUtils::StringToLower("", std::locale::classic()), "");
    // The global locale is the default; the program never changes it from "C".
    EXPECT_EQ(StringUtils::StringToLower("BASS"), "bass");
}
