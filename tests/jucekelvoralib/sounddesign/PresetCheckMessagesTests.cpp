/*
 * Pins the text lookup of the preset checks: the message of each code, the title built from a code
 * and a count, the codes open to bulk repair, and the two character sets. The table leaves out
 * code 29, and the fallback case then expects "Unknown check" for it. The title case builds on the
 * same texts, so a change to text 0 or 12 fails in two places. The cases share no state and can
 * run in any order.
 */
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include <gtest/gtest.h>

using namespace JuceKelvoraLib::SoundDesignManager;

TEST(PresetCheckMessages, EveryCodeGivesItsText)
{
    const std::pair<int, const char*> table[] = {
        {0, "Comment shoud start with a capital letter "},
        {1, "Comment shoud finish with '.'"},
        {2, "[Preset] invalid [( ] instead of [(]"},
        {3, "[Preset] invalid [ )] instead of [)]"},
        {4, "[Preset] name should not contain _"},
        {5, "[Preset] All word should start with a capital letter"},
        {6, "Pack name should not contain _"},
        {7, "Invalid Factory for file"},
        {8, "Invalid Favorite for file"},
        {9, "Guideline"},
        {10, "All pack word should start with a capital letter"},
        {11, "Comment must have at least 20 characters"},
        {12, "No comments"},
        {13, "Pack name length should be"},
        {14, "Invalid Type"},
        {15, "Invalid Subtype"},
        {16, "Invalid Sound Designer"},
        {17, "Invalid Pack"},
        {18, "Invalid Styles"},
        {19, "Invalid PackName for file"},
        {20, "Invalid PresetName for file (does not match the filesystem)"},
        {21, "The sample used by the preset cannot be found on the filesystem"},
        {22, "Invalid file"},
        {23, "Invalid Mode for Quodeck preset file"},
        {24, "Invalid PresetData Version for file"},
        {25, "Invalid PresetDataVersion for file"},
        {26, "Invalid Header Boost for file"},
        {27, "Invalid Metadata PlaylistPreset for file"},
        {28, "Invalid Instrument ID"},
        {30, "Error in algorithm"},
        {31, "Invalid Preset Data for file"},
        {32, "Preset's comment may contain spell errors"},
        {33, "Preset's name may contain spell errors"},
    };
    for (const auto& [code, message] : table)
        EXPECT_EQ(GetPresetCheckMessage(code), message) << code;
}

TEST(PresetCheckMessages, CodesWithoutAnEntryAnswerTheFallback)
{
    // 29 is a gap inside the codes, 34 and 100 lie past the last one, 33, and -1 lies below the
    // first.
    for (const int code : {29, 34, 100, -1})
        EXPECT_EQ(GetPresetCheckMessage(code), "Unknown check") << code;
    EXPECT_EQ(FormatPresetCheckGroupTitle(29, 2), "Unknown check (2) ");
}

TEST(PresetCheckMessages, GroupTitlesAndBulkRepair)
{
    EXPECT_EQ(FormatPresetCheckGroupTitle(12, 3), "No comments (3) ");
    // Text 0 ends in a blank and the title puts its own before the bracket, hence two blanks here.
    EXPECT_EQ(FormatPresetCheckGroupTitle(0, 1), "Comment shoud start with a capital letter  (1) ");
    // Both ends of the range 0 to 8 are probed, then its neighbours 9 and -1.
    EXPECT_TRUE(IsBulkFixablePresetCheck(0));
    EXPECT_TRUE(IsBulkFixablePresetCheck(8));
    EXPECT_FALSE(IsBulkFixablePresetCheck(9));
    EXPECT_FALSE(IsBulkFixablePresetCheck(33));
    EXPECT_FALSE(IsBulkFixablePresetCheck(-1));
}

TEST(PresetCheckMessages, TheCharacterSetsAreThePresetNamings)
{
    EXPECT_STREQ(kAllowedCharacters, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'");
    EXPECT_STREQ(kForbiddenCharacters, ",;:!?=<>#/\\\"");
    // EXPECT_EQ on two C strings compares addresses, so a second array with equal characters would
    // fail here.
    EXPECT_EQ(kAllowedCharacters, JuceKelvoraLib::kPresetNameCharacters) << "one object, no copy";
    EXPECT_EQ(kForbiddenCharacters, JuceKelvoraLib::kPresetTextExtraCharacters);
}
