/*
 * Pins the text form of preset records from both sides: the exact bytes a save gives and the
 * record a load gives back. Save and Load wrap the two stream functions, and Dump makes whole
 * records comparable. Saving also changes the record it is given, by mirroring typed members into
 * the metadata map and zeroing non-finite values, so round trips are compared with the record as
 * it stands after the save. Further tests cover the file list and info archives, reading over a
 * filled record, two archives in one stream, foreign locales, the identity-only reader and failing
 * writes.
 */
#include "PresetRecordDump.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

using namespace JuceKelvoraLib;
using PresetTest::Dump;

namespace
{
std::string Save(PresetData& preset)
{
    std::ostringstream stream;
    SavePresetDataToStream(stream, preset);
    return stream.str();
}

// Reads into a default record, so whatever the text does not set shows up with its default value.
PresetData Load(const std::string& text)
{
    std::istringstream stream(text);
    PresetData preset;
    LoadPresetDataFromStream(preset, stream);
    return preset;
}

// Leaves mVariationIndex alone; its default is the -1 in kInitText. The tags are given in sorted
// order because reading sorts them, and any other order would not compare equal after a round
// trip.
PresetData InitPreset()
{
    PresetData preset;
    preset.mId.mName = "Init";
    preset.mId.mPack = "User";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mInstrumentVersion = "1.1";
    preset.mId.mType = "Keys";
    preset.mId.mTags = {"Soft", "Warm"};
    preset.mValues = {{"Cutoff", 0.5f}, {"Attack", 1.0f}};
    return preset;
}

// Texts are stored as length, space, bytes, so an empty one is "0" and leaves two spaces in a row.
// "10" is the archive library version, and each "0 7" is the class pair (tracking, version) of the
// preset and then of its identity. A map starts with its class pair, count and item version, then
// the pair type's own "0 0": "0 0 2 0 0 0" is two entries. The closing "0 0" is the empty string
// map, without a class pair because the metadata map of the same type already wrote it.
const char* const kInitText =
    "22 serialization::archive 10 0 7 0 7 4 Init 4 User 51 0  7 Unknown 0 0 0 0 0 0 0  0 3 1.1 "
    "0 0 0 0 -1 0 0 0  0 0 2 0 0 0 4 Tags 9 Soft|Warm 4 Type 4 Keys 0 0 0 7 0 0 0 0 0 0 2 0 0 0 "
    "6 Attack 1 6 Cutoff 0.5 0 0\n";

PresetData SoftPadPreset()
{
    PresetData preset;
    preset.mId.mName = "Soft Pad";
    preset.mId.mPack = "My Presets";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mFavorite = true;
    preset.mId.mInstrumentVersion = "1.1.1.1263";
    preset.mId.mVariationIndex = 0;
    preset.mId.mType = "Pad";
    preset.mId.mSubtype = "Ambient Pad";
    preset.mValues = {{"Cutoff", 0.5f}, {"Volume", 0.8f}};
    return preset;
}

// Differs from the first text where it matters: favourite is 1, the variation is 0 rather than -1,
// and 0.8f needs all eight digits, 0.80000001. Map keys come out sorted, so Subtype stands before
// Type.
const char* const kSoftPadText =
    "22 serialization::archive 10 0 7 0 7 8 Soft Pad 10 My Presets 51 0  7 Unknown 0 0 0 0 0 1 "
    "0  0 10 1.1.1.1263 0 0 0 0 0 0 0 0  0 0 2 0 0 0 7 Subtype 11 Ambient Pad 4 Type 3 Pad 0 0 0 "
    "7 0 0 0 0 0 0 2 0 0 0 6 Cutoff 0.5 6 Volume 0.80000001 0 0\n";
} // namespace

TEST(PresetArchive, WorkedExamplesAreWrittenByteForByteAndReadBackEqual)
{
    struct Case
    {
        const char* name;
        PresetData preset;
        const char* text;
    };
    for (const Case& example : {Case{"Init", InitPreset(), kInitText},
                          Case{"Soft Pad", SoftPadPreset(), kSoftPadText}})
    {
        SCOPED_TRACE(example.name);
        // Saving alters the record, and the loop variable is const, so a copy is written.
        PresetData written = example.preset;
        EXPECT_EQ(Save(written), example.text);
        // The writer mirrored the typed members into the metadata; a fresh read does the same.
        EXPECT_EQ(Dump(Load(example.text)), Dump(written));
    }
}

TEST(PresetArchive, FullRecordSurvivesWriteAndRead)
{
    PresetData preset = SoftPadPreset();
    PresetDataId& id = preset.mId;
    id.mSoundDesigner = "Ann Example";
    id.mLegacyType = "Lead";
    id.mCharacteristicList = {"Bright", "Dark"};
    id.mFactory = true;
    // The newline and the double space would be lost by a reader that splits on whitespace; the
    // stored length 30 is what carries them through.
    id.mComment = "line one\nline two with  spaces";
    id.mSaveTime = 1700000000ULL;
    id.mLegacyFlag1 = 1;
    id.mLegacyFlag2 = 200;
    id.mLegacyFlag3 = 255;
    id.mMode = 1;
    id.mVariationIndex = 2;
    id.mProductIds = {3, -4, 2147483647};
    id.mExtraText = "extra";
    // Neither key belongs to a typed member, so both entries have to survive the mirroring
    // untouched.
    id.mMetadata = {{"SampleDuration", "12345"}, {"Unknown Key", "kept"}};
    id.mTags = {"a", "b"};
    id.mPlaylistPreset = 7;
    id.mPlaylistPresetMappingInitialized = true;
    id.mOriginalPackName = "Old Pack";
    id.mOriginalPresetName = "Old Name";
    id.mInstrumentPart1 = 51;
    id.mInstrumentPart2 = 4;
    id.mInstrumentPart1VariationIdx = 0;
    id.mInstrumentPart2VariationIdx = 3;
    id.mQDVersionFirst = "1.0";
    id.mQDVersionLast = "1.1";
    // Timbre has no items on purpose: a name with an empty list must come back as such and not
    // disappear.
    id.mCharacteristics = {{"Mood", {"Dark", "Soft"}}, {"Timbre", {}}};
    preset.mSlotIds = {PresetDataId("P1", "One", "Bass", "", 0), PresetDataId("P2", "Two", "", "X", 1)};
    preset.mSlotIds[1].mInstrumentIndex = 4;
    preset.mSlotChildren = {{}, {PresetDataId("C", "Child", "Keys", "", 0)}};
    preset.mValues = {{"Tiny", 1e-5f}, {"Negative", -3.25f}, {"Big", 123456.5f}};
    // The explicit lengths keep the zero bytes; built from a plain literal, the strings would end
    // at the first one.
    preset.mStringValues = {{"__Mapped__1", std::string("\x01\x00\x00\x80", 4)},
                            {"Blob", std::string("two words\n\0end", 14)}};

    const std::string text = Save(preset);
    // The map is flattened to name, comma, items joined by bars, semicolon. "Mood,Dark|Soft;" is
    // 15 bytes and "Timbre,;" is 8, which gives the 23 in front.
    EXPECT_NE(text.find(" 23 Mood,Dark|Soft;Timbre,;"), std::string::npos) << text;
    EXPECT_NE(text.find(" 4 Tiny 9.9999997e-06"), std::string::npos) << text;
    EXPECT_NE(text.find(" 30 line one\nline two with  spaces 1700000000 "), std::string::npos)
        << "texts are counted, never escaped";
    EXPECT_EQ(Dump(Load(text)), Dump(preset));
}

TEST(PresetArchive, NonFiniteValuesAreWrittenAsZeroAndZeroedInTheRecord)
{
    PresetData preset;
    // One entry for each non-finite kind, and a finite one to show that its neighbours are left as
    // they are.
    preset.mValues = {{"A", std::numeric_limits<float>::quiet_NaN()},
                      {"B", std::numeric_limits<float>::infinity()},
                      {"C", -std::numeric_limits<float>::infinity()},
                      {"D", 0.25f}};
    const std::string text = Save(preset);
    // Count 4, item version 0 and the pair type's "0 0" come first, then each key with its length.
    // The text format has to hold plain numbers here, so the entries are kept with value 0 instead
    // of being dropped.
    EXPECT_NE(text.find(" 4 0 0 0 1 A 0 1 B 0 1 C 0 1 D 0.25 0 0\n"), std::string::npos) << text;
    for (const auto& [name, value] : preset.mValues)
        EXPECT_TRUE(std::isfinite(value)) << name;
    EXPECT_EQ(preset.mValues["A"], 0.0f);
    EXPECT_EQ(preset.mValues["C"], 0.0f);
}

TEST(PresetArchive, ValuesAreWrittenInTheGeneralNotationOfEightDigits)
{
    // The text "%.8g" gives, which stored files hold: the rounding, the switch to the exponent
    // form at both ends, the signs of zero and the denormals.
    const float values[] = {0.0f,    -0.0f,   1.0f,    0.1f,     1e-5f,    0.0001f, 123456.5f,
                            1e8f,    12345678.0f, 123456789.0f, 1.0f / 3.0f, -2.5e-38f,
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const float value : values)
    {
        PresetData preset;
        preset.mValues = {{"V", value}};
        char expected[64];
        // The space after the number stops a shorter number from matching the start of a longer
        // one. The switch to the exponent form shows in the pair 12345678, written plainly, and
        // 1e8f, written 1e+08. At the low end 0.0001f lies just under 1e-4 and gives
        // 9.9999997e-05.
        std::snprintf(expected, sizeof expected, " 1 V %.8g ", static_cast<double>(value));
        const std::string text = Save(preset);
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
}

TEST(PresetArchive, TagsBeyondTheLimitAreWrittenInFullAndReadAsTheFirstHundredSorted)
{
    PresetData preset;
    std::vector<std::string> expected;
    // Counts down so that written order and sorted order are opposites, which tells apart cutting
    // before sorting from cutting after it.
    for (int index = 119; index >= 0; --index)
    {
        char tag[8];
        std::snprintf(tag, sizeof tag, "t%03d", index);
        preset.mId.mTags.push_back(tag);
        // The first hundred tags in the text are t119 down to t020, so those stay and t019 to t000
        // are dropped. Inserting at the front turns the expected list into ascending order.
        if (index >= 20)
            expected.insert(expected.begin(), tag);
    }
    const std::string text = Save(preset);
    // t000 was pushed last, so finding it before a space shows that the limit belongs to the
    // reader alone.
    EXPECT_NE(text.find("|t000 "), std::string::npos) << "all 120 tags are written";
    EXPECT_EQ(Load(text).mId.mTags, expected);
}

TEST(PresetArchive, MetadataTextsReadIntoMembers)
{
    // Built on a version 7 identity whose metadata map holds the given entries.
    auto readWithMetadata = [](const std::string& key, const std::string& value) {
        // Apart from the one metadata entry, fields are empty or zero, with -1 as the variation.
        // The last run of numbers is the slot list, the slot children, the values and the string
        // values, all with count 0.
        const std::string text = PresetTest::Archive(
            {"0 7 0 7", PresetTest::Str(""), PresetTest::Str(""), "0", PresetTest::Str(""),
             PresetTest::Str("Unknown"), "0 0 0 0 0 0", PresetTest::Str(""), "0",
             PresetTest::Str(""), "0 0 0 0 -1 0 0", PresetTest::Str(""), "0 0 1 0 0 0",
             PresetTest::Str(key), PresetTest::Str(value), "0 0 0 7 0 0 0 0 0 0 0 0 0 0"});
        return Load(text).mId;
    };
    // Tags are sorted, and duplicates as well as empty pieces are dropped.
    EXPECT_EQ(readWithMetadata("Tags", "b|a|a").mTags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(readWithMetadata("Tags", "a||b|").mTags, (std::vector<std::string>{"a", "b"}));
    // Numbers are read from the front: leading blanks are skipped and trailing characters ignored,
    // while a text that does not begin with a number throws, as "x7" shows below.
    EXPECT_EQ(readWithMetadata("InstrumentPart1", "7x").mInstrumentPart1, 7u);
    EXPECT_EQ(readWithMetadata("InstrumentPart2VariationIdx", " -3").mInstrumentPart2VariationIdx, -3);
    EXPECT_TRUE(readWithMetadata("PlaylistPresetMappingInitialized", "1").mPlaylistPresetMappingInitialized);
    // Two groups share the name A, and the later one replaces the earlier, so x and y are gone. B
    // has no comma and still yields an entry, with an empty list.
    const PresetDataId characteristics =
        readWithMetadata("Characteristics", "A,x|y;A,z;B");
    EXPECT_EQ(characteristics.mCharacteristics,
              (std::map<std::string, std::vector<std::string>>{{"A", {"z"}}, {"B", {}}}));
    EXPECT_THROW(readWithMetadata("InstrumentPart1", "x7"), std::invalid_argument);
    EXPECT_THROW(readWithMetadata("PlaylistPreset", "seven"), std::invalid_argument);
    // 2^32 is one more than 32 bits can hold; it must raise an error and not wrap round to 0.
    EXPECT_THROW(readWithMetadata("PlaylistPreset", "4294967296"), std::out_of_range);
}

TEST(PresetArchive, WritingRemovesManagedKeysOfEmptyMembersAndKeepsOthers)
{
    PresetData preset;
    // Type and PlaylistPreset are keys the writer manages and their members are at their defaults,
    // so these stale texts must go. SampleDuration has no member behind it and stays.
    preset.mId.mMetadata = {{"Type", "Stale"}, {"PlaylistPreset", "3"}, {"SampleDuration", "9"}};
    // Zero is a real index here, not an empty value, so it has to appear in the metadata as "0".
    preset.mId.mInstrumentPart1VariationIdx = 0;
    // The writer joins the tags as they are; sorting and removing duplicates happen only on
    // reading.
    preset.mId.mTags = {"b", "a", "a"};
    Save(preset);
    EXPECT_EQ(preset.mId.mMetadata,
              (std::map<std::string, std::string>{{"InstrumentPart1VariationIdx", "0"},
                                                  {"SampleDuration", "9"},
                                                  {"Tags", "b|a|a"}}));
}

TEST(PresetArchive, AdditionalFileListAndInfoRecordHaveTheirExactForm)
{
    std::ostringstream files;
    SaveFilesToImportToStream(files, {FileToImport{"Samples/Kick.wav", "RIFF"}});
    // After the library version come the list's class pair "0 0", the count 1, the item version 1
    // and the element's class pair "0 1", then path and content with their lengths.
    EXPECT_EQ(files.str(), "22 serialization::archive 10 0 0 1 1 0 1 16 Samples/Kick.wav 4 RIFF\n");
    std::istringstream filesIn(files.str());
    // The stale element shows that loading replaces the list and does not append to it.
    std::vector<FileToImport> read{FileToImport{"stale", "x"}};
    LoadFilesToImportFromStream(read, filesIn);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].mPath, "Samples/Kick.wav");
    EXPECT_EQ(read[0].mContent, "RIFF");

    for (const bool favourite : {true, false})
    {
        std::ostringstream info;
        SaveFactoryModifiedToStream(info, PresetDataFactoryModified{favourite});
        EXPECT_EQ(info.str(), std::string("22 serialization::archive 10 0 7 ") +
                                  (favourite ? "1" : "0") + "\n");
    }
}

// A record read into one that held entries (their nodes are reused) holds only what was read,
// whether the earlier record held more entries, fewer, or longer keys and texts.
TEST(PresetArchive, ARecordReadOverAnotherHoldsOnlyWhatWasRead)
{
    PresetData few = InitPreset();
    // Key A exists in both records with texts of different length, so a reused node must take the
    // new text whole.
    few.mStringValues = {{"A", "x"}};
    PresetData many = SoftPadPreset();
    many.mValues = {{"A much longer key than any short one", 0.25f}, {"Attack", 0.75f}, {"Zeta", 1.0f},
                    {"Cutoff", 0.125f}};
    many.mStringValues = {{"A", std::string(40, 'y')}, {"Blob", std::string("a\0b", 3)}, {"C", ""}};
    const std::string texts[] = {Save(few), Save(many)};
    // Index 0 is the smaller record, 1 the larger. Reading 0 over 1 must also clear the subtype,
    // as Init has no Subtype entry that would overwrite "Ambient Pad".
    for (const auto& [first, second] : {std::pair(0, 1), std::pair(1, 0), std::pair(1, 1)})
    {
        PresetData read = Load(texts[first]);
        std::istringstream stream(texts[second]);
        LoadPresetDataFromStream(read, stream);
        EXPECT_EQ(Dump(read), Dump(Load(texts[second]))) << first << " then " << second;
        // Saving again catches leftovers in the metadata too, because they would be written out as
        // extra entries.
        EXPECT_EQ(Save(read), texts[second]) << first << " then " << second;
    }
}

TEST(PresetArchive, TwoArchivesFollowEachOtherInOneStream)
{
    PresetData preset = InitPreset();
    std::stringstream stream;
    SavePresetDataToStream(stream, preset);
    // The content ends in a newline and a space, the very characters that separate tokens, so only
    // the stored length tells where it stops.
    SaveFilesToImportToStream(stream, {FileToImport{"a/b", std::string("\0\n ", 3)}});
    PresetData read;
    // This read must take no more than its own archive, or the next one would start in the middle
    // of its header.
    LoadPresetDataFromStream(read, stream);
    std::vector<FileToImport> files;
    LoadFilesToImportFromStream(files, stream);
    EXPECT_EQ(Dump(read), Dump(preset));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].mContent, std::string("\0\n ", 3));
}

namespace
{
// A decimal comma and digit grouping, as some hosts install globally.
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three: with this facet 1234567 would print as 1.234.567 and 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
    std::string do_truename() const override { return "yes"; }
};

// Swaps the process-wide locale and puts the former one back on scope exit, also when an assertion
// leaves the test early. Otherwise streams created by later tests would inherit the comma.
class GlobalLocaleGuard
{
public:
    explicit GlobalLocaleGuard(const std::locale& locale) : mSaved(std::locale::global(locale)) {}
    ~GlobalLocaleGuard() { std::locale::global(mSaved); }

private:
    std::locale mSaved;
};
} // namespace

TEST(PresetArchive, HostGlobalLocaleDoesNotChangeTheText)
{
    PresetData preset = InitPreset();
    preset.mId.mSaveTime = 1234567;
    preset.mValues["Attack"] = 1234.5f;
    // Must be taken before the guard below, so that the reference text comes from the unchanged
    // locale.
    const std::string expected = Save(preset);

    // The locale object takes ownership of the facet, so the bare new needs no matching delete.
    GlobalLocaleGuard guard(std::locale(std::locale::classic(), new CommaNumbers));
    std::stringstream stream; // takes the global locale
    SavePresetDataToStream(stream, preset);
    EXPECT_EQ(stream.str(), expected);
    EXPECT_NE(expected.find(" 1234567 "), std::string::npos);
    EXPECT_NE(expected.find(" 1234.5 "), std::string::npos);
    PresetData read;
    LoadPresetDataFromStream(read, stream);
    EXPECT_EQ(Dump(read), Dump(preset));
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(stream.getloc()).decimal_point(), ',')
        << "the caller's stream gets its own locale back";
}

TEST(PresetArchive, ParseHelperReadsTheIdentityAndNotTheValues)
{
    // Everything after the identity is garbage: the helper must never look at it.
    std::string text = kInitText;
    // The run searched for begins at the slot list, right behind the identity, so the identity
    // stays complete and all that follows is replaced.
    text = text.substr(0, text.find(" 0 0 0 7 0 0 0 0 0 0 2")) + " garbage that is no archive";
    std::istringstream stream(text);
    PresetDataParseHelper helper;
    // A value set beforehand shows that the helper's loader neither fills nor clears this map.
    helper.mValues["Untouched"] = 2.0f;
    LoadPresetDataParseHelperFromStream(helper, stream);
    EXPECT_EQ(helper.mId.mName, "Init");
    EXPECT_EQ(helper.mId.mType, "Keys");
    EXPECT_EQ(helper.mId.mTags, (std::vector<std::string>{"Soft", "Warm"}));
    EXPECT_EQ(helper.mValues, (std::map<std::string, float>{{"Untouched", 2.0f}}));
    // The same text fails in the full loader, which proves that the rest really is unreadable.
    EXPECT_THROW(Load(text), std::exception);

    // Version 0: the legacy header is applied to the identity as well.
    std::istringstream legacy(PresetTest::Archive({"0 0 1 2 3 4 0 0 0", PresetTest::Str("Old"),
                                                   PresetTest::Str(""), PresetTest::Str("Pad"),
                                                   "1 junk"}));
    // In version 0 the three flags precede the identity. The stored 1 2 3 land in flags 2, 1 and
    // 3, and the 4 after them ends up as mode 1. The pack comes from the 1 before "junk", which
    // marks a factory preset.
    PresetDataParseHelper legacyHelper;
    LoadPresetDataParseHelperFromStream(legacyHelper, legacy);
    EXPECT_EQ(legacyHelper.mId.mPack, "Factory");
    EXPECT_EQ(legacyHelper.mId.mLegacyFlag2, 1);
    EXPECT_EQ(legacyHelper.mId.mLegacyFlag1, 2);
    EXPECT_EQ(legacyHelper.mId.mLegacyFlag3, 3);
    EXPECT_EQ(legacyHelper.mId.mMode, 1);
}

TEST(PresetArchive, WriteFailuresAreThrownNotSwallowed)
{
    PresetData preset = InitPreset();
    std::ostringstream broken;
    // The stream itself raises nothing in this state, so the exception has to come from the
    // archive noticing the failed write.
    broken.setstate(std::ios::badbit);
    EXPECT_THROW(SavePresetDataToStream(broken, preset), boost::archive::archive_exception);

    // A full disk shows only when the buffer is flushed as the archive closes.
    std::ofstream full("/dev/full", std::ios::binary);
    // The device exists only on some systems; where it does, opening works and writing reports a
    // full disk.
    if (!full.is_open())
        GTEST_SKIP() << "no /dev/full";
    EXPECT_THROW(SavePresetDataToStream(full, preset), boost::archive::archive_exception);
}
