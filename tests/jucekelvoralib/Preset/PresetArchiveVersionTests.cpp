// Archives of every class version the reader accepts, written by hand token by token, and
// the versions and headers it refuses.

#include "PresetRecordDump.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace JuceKelvoraLib;
using PresetTest::Archive;
using PresetTest::Dump;
using PresetTest::Str;

namespace
{
// Starting from a default record lets a row's expectation leave out the fields its version does
// not store.
PresetData Load(const std::string& text)
{
    std::istringstream stream(text);
    PresetData preset;
    LoadPresetDataFromStream(preset, stream);
    return preset;
}

// Sets the three fields that identities store from version 1 on; the rest keep their defaults,
// among them the legacy type "Unknown" that many rows spell out in their text.
PresetDataId Id(const std::string& name, const std::string& pack, int32_t instrument)
{
    PresetDataId id;
    id.mName = name;
    id.mPack = pack;
    id.mInstrumentIndex = instrument;
    return id;
}

// One row of the table: a complete archive and the changes that turn a default record into the
// expected one.
struct VersionCase
{
    const char* name;
    std::string text;
    std::function<void(PresetData&)> expect; // applied to a default record
};

const std::vector<VersionCase>& VersionCases()
{
    // Built once and handed out by reference. The order counts: a test further down picks the
    // version 1 row by index 2, so new rows belong behind it.
    static const std::vector<VersionCase> cases = {
        {"v0 factory, legacy mode 5, text values sorted out",
         Archive({"0 0", "3 4 5", "5", "1", "0 0", Str("Lead"), Str("Jo"), Str("Bass"), "1",
                  "0 0 0 0", "0 0 0 0", "0 0 2 0 0 0", Str("Cutoff"), Str("0.25"),
                  Str("SampleFile"), Str("kick.wav")}),
         [](PresetData& p) {
             // Version 0 puts flags, mode and one more number ahead of the identity, whose own
             // fields are just name, designer, legacy type and the factory mark.
             p.mId.mName = "Lead";
             p.mId.mSoundDesigner = "Jo";
             p.mId.mLegacyType = "Bass";
             p.mId.mFactory = true;
             // No pack is stored in this version. It follows from the factory mark: 1 gives
             // "Factory", 0 gives "User" as in the next row.
             p.mId.mPack = "Factory";
             // The stored order is 3 4 5, and the first two are crossed: 3 goes to flag 2 and 4 to
             // flag 1. Version 2 below stores them in plain order.
             p.mId.mLegacyFlag1 = 4;
             p.mId.mLegacyFlag2 = 3;
             p.mId.mLegacyFlag3 = 5;
             // The stored 5 is a legacy mode that maps to 1.
             p.mId.mMode = 1;
             // Version 0 holds one map with texts for all values. "0.25" converts and becomes a
             // number; "kick.wav" does not and goes to the string values.
             p.mValues = {{"Cutoff", 0.25f}};
             p.mStringValues = {{"SampleFile", "kick.wav"}};
         }},
        {"v0 user, legacy mode 1, leading numbers convert, overflow stays text",
         Archive({"0 0", "0 0 0", "1", "0", "0 0", Str("Plain"), Str(""), Str("Keys"), "0",
                  "0 0 0 0", "0 0 0 0", "0 0 3 0 0 0", Str("Gain"), Str("0.5dB"), Str("Huge"),
                  Str("1e99"), Str("Name"), Str("abc")}),
         [](PresetData& p) {
             p.mId.mName = "Plain";
             p.mId.mLegacyType = "Keys";
             p.mId.mPack = "User";
             p.mId.mMode = 1;
             // A leading number is enough, so the "dB" behind it is dropped.
             p.mValues = {{"Gain", 0.5f}};
             // 1e99 is beyond the range of a float, so the text is kept instead of storing
             // infinity; "abc" has no number at all.
             p.mStringValues = {{"Huge", "1e99"}, {"Name", "abc"}};
         }},
        {"v1",
         Archive({"0 1 0 1", Str("Name"), Str("Pack"), "12", Str("Jo"), Str("Bass"), "0 0 2 0",
                  Str("Warm"), Str("Dark"), "0 1", Str("comment"), "42", Str("1.0.0"), "0 0 0 1",
                  "0 0 1 0 0 0", Str("Gain"), "0.75", "0 0 0 0"}),
         [](PresetData& p) {
             // From version 1 the pack and the instrument index are stored. There is no variation
             // yet, so that member stays at its default.
             p.mId = Id("Name", "Pack", 12);
             p.mId.mSoundDesigner = "Jo";
             p.mId.mLegacyType = "Bass";
             // Unlike tags read from metadata, this list keeps its stored order.
             p.mId.mCharacteristicList = {"Warm", "Dark"};
             // The pair "0 1" is factory first, then favourite.
             p.mId.mFavorite = true;
             p.mId.mComment = "comment";
             p.mId.mSaveTime = 42;
             p.mId.mInstrumentVersion = "1.0.0";
             // Numbers now have a map of their own, followed by a separate one for texts, here
             // empty.
             p.mValues = {{"Gain", 0.75f}};
         }},
        {"v2 with a slot",
         Archive({"0 2 0 2", Str("Name"), Str("Pack"), "12", Str(""), Str("Bass"), "0 0 0 0",
                  "1 0", Str(""), "0", Str(""), "1 2 3 1", "0 0 1 2", Str("Sub1"), Str("Pk"), "2",
                  Str(""), Str("Unknown"), "0 0", "0 0", Str(""), "0", Str(""), "0 0 0 0",
                  "0 0 0 0", "0 0 0 0"}),
         [](PresetData& p) {
             p.mId = Id("Name", "Pack", 12);
             p.mId.mLegacyType = "Bass";
             p.mId.mFactory = true;
             // Flags 1, 2 and 3 are stored in that order, followed by the mode, so "1 2 3 1" reads
             // straight across.
             p.mId.mLegacyFlag1 = 1;
             p.mId.mLegacyFlag2 = 2;
             p.mId.mLegacyFlag3 = 3;
             p.mId.mMode = 1;
             // "0 0 1 2" is the list's class pair, one item and item version 2. The slot then
             // starts directly with its name, since the class pair of identities was written once
             // at the top.
             p.mSlotIds = {Id("Sub1", "Pk", 2)};
         }},
        {"v3 with slot children",
         Archive({"0 3 0 3", Str("Multi"), Str("Pack"), "60", Str(""), Str("Unknown"), "0 0 0 0",
                  "0 0", Str(""), "0", Str(""), "0 0 0 1", "0 0 0 3", "0 0 1 0", "1 3", Str("Kid"),
                  Str("K"), "5", Str(""), Str("Unknown"), "0 0", "0 0", Str(""), "0", Str(""),
                  "0 0 0 0", "0 0 0 0", "0 0 0 0"}),
         [](PresetData& p) {
             p.mId = Id("Multi", "Pack", 60);
             p.mId.mMode = 1;
             // The outer list has one entry, whose inner list is announced by "1 3", one item of
             // version 3. It has no class pair because the empty slot list before it is of the
             // same type and already wrote one.
             p.mSlotChildren = {{Id("Kid", "K", 5)}};
         }},
        {"v4 variation",
         Archive({"0 4 0 4", Str("V4"), Str("P"), "51", Str(""), Str("Unknown"), "0 0 0 0", "0 0",
                  Str(""), "0", Str("1.0"), "0 0 0 0", "2", "0 0 0 4", "0 0 0 0", "0 0 0 0",
                  "0 0 0 0"}),
         [](PresetData& p) {
             p.mId = Id("V4", "P", 51);
             p.mId.mInstrumentVersion = "1.0";
             // The single number after the identity's mode, new in version 4.
             p.mId.mVariationIndex = 2;
         }},
        {"v5 product ids and extra text",
         Archive({"0 5 0 5", Str("V5"), Str("P"), "51", Str(""), Str("Unknown"), "0 0 0 0", "0 0",
                  Str(""), "0", Str(""), "0 0 0 0", "1", "2 0 17 -3", Str("extra"), "0 0 0 5",
                  "0 0 0 0", "0 0 0 0", "0 0 0 0"}),
         [](PresetData& p) {
             p.mId = Id("V5", "P", 51);
             p.mId.mVariationIndex = 1;
             // "2 0" is count and item version; a list of plain numbers has no class pair in
             // front.
             p.mId.mProductIds = {17, -3};
             p.mId.mExtraText = "extra";
         }},
        {"v6 sample duration goes into the metadata",
         Archive({"0 6 0 6", Str("V6"), Str("P"), "51", Str(""), Str("Unknown"), "0 0 0 0", "0 0",
                  Str(""), "0", Str(""), "0 0 0 0", "0", "0 0", Str(""), "48000", "0 0 0 6",
                  "0 0 0 0", "0 0 0 0", "0 0 0 0"}),
         [](PresetData& p) {
             p.mId = Id("V6", "P", 51);
             // The archive holds a 0 here, which differs from the member's default, so it has to
             // be set.
             p.mId.mVariationIndex = 0;
             // The stored number has no member of its own and becomes a metadata text.
             p.mId.mMetadata = {{"SampleDuration", "48000"}};
         }},
        {"v6 zero sample duration adds nothing",
         Archive({"0 6 0 6", Str("V6"), Str("P"), "51", Str(""), Str("Unknown"), "0 0 0 0", "0 0",
                  Str(""), "0", Str(""), "0 0 0 0", "0", "0 0", Str(""), "0", "0 0 0 6",
                  "0 0 0 0", "0 0 0 0", "0 0 0 0"}),
         [](PresetData& p) {
             // A duration of 0 leaves the metadata empty instead of adding an entry "0".
             p.mId = Id("V6", "P", 51);
             p.mId.mVariationIndex = 0;
         }},
        {"v7 metadata sets the members, unknown keys stay",
         Archive({"0 7 0 7", Str("V7"), Str("P"), "60", Str(""), Str("Unknown"), "0 0 0 0", "0 0",
                  Str(""), "0", Str(""), "0 0 0 1", "0", "0 0", Str(""), "0 0 5 0 0 0",
                  Str("Characteristics"), Str("Mood,Dark;"), Str("InstrumentPart1"), Str("4"),
                  Str("Tags"), Str("b|a"), Str("Type"), Str("Pad"), Str("Zed"), Str("z"),
                  "0 0 0 7", "0 0 0 0", "0 0 1 0 0 0", Str("Cutoff"), "0.5", "1 0", Str("Blob"),
                  Str("xy")}),
         [](PresetData& p) {
             p.mId = Id("V7", "P", 60);
             p.mId.mMode = 1;
             p.mId.mVariationIndex = 0;
             // The entries stay in the map exactly as stored, also those that were taken over into
             // members, so "b|a" remains next to the sorted mTags.
             p.mId.mMetadata = {{"Characteristics", "Mood,Dark;"}, {"InstrumentPart1", "4"},
                                {"Tags", "b|a"}, {"Type", "Pad"}, {"Zed", "z"}};
             p.mId.mCharacteristics = {{"Mood", {"Dark"}}};
             p.mId.mInstrumentPart1 = 4;
             p.mId.mTags = {"a", "b"};
             p.mId.mType = "Pad";
             p.mValues = {{"Cutoff", 0.5f}};
             // This map starts with "1 0", without a class pair, because the metadata map has the
             // same type and came first.
             p.mStringValues = {{"Blob", "xy"}};
         }},
        {"v8 stored tags replace the parsed ones, unsorted",
         Archive({"0 8 0 8", Str("V8"), Str("P"), "51", Str(""), Str("Unknown"), "0 0 0 0", "0 0",
                  Str(""), "0", Str(""), "0 0 0 0", "0", "0 0", Str(""), "0 0 1 0 0 0",
                  Str("Tags"), Str("b|a"), "2 0", Str("z"), Str("a"), "0 0 0 8", "0 0 0 0",
                  "0 0 0 0", "0 0"}),
         [](PresetData& p) {
             p.mId = Id("V8", "P", 51);
             p.mId.mVariationIndex = 0;
             p.mId.mMetadata = {{"Tags", "b|a"}};
             // The list stored behind the metadata wins over the parsed "b|a", and its order is
             // left alone. The metadata text is not adjusted to it.
             p.mId.mTags = {"z", "a"};
         }},
        {"v9 stored playlist preset replaces the parsed one",
         Archive({"0 9 0 9", Str("V9"), Str("P"), "51", Str(""), Str("Unknown"), "0 0 0 0", "0 0",
                  Str(""), "0", Str(""), "0 0 0 0", "0", "0 0", Str(""), "0 0 1 0 0 0",
                  Str("PlaylistPreset"), Str("3"), "0 0", "12", "0 0 0 9", "0 0 0 0", "0 0 0 0",
                  "0 0"}),
         [](PresetData& p) {
             p.mId = Id("V9", "P", 51);
             p.mId.mVariationIndex = 0;
             p.mId.mMetadata = {{"PlaylistPreset", "3"}};
             // The 12 comes after the empty tag list "0 0" and overrides the 3, which stays in the
             // metadata.
             p.mId.mPlaylistPreset = 12;
         }},
    };
    return cases;
}
} // namespace

TEST(PresetArchiveVersions, EveryReadableVersionGivesTheExpectedRecord)
{
    for (const VersionCase& row : VersionCases())
    {
        SCOPED_TRACE(row.name);
        PresetData expected;
        row.expect(expected);
        PresetData read;
        // A row that throws ends the whole test, so the rows after it are not checked in that run.
        ASSERT_NO_THROW(read = Load(row.text)) << row.text;
        EXPECT_EQ(Dump(read), Dump(expected)) << row.text;
    }
}

TEST(PresetArchiveVersions, OlderVersionsAreWrittenBackAsVersionSeven)
{
    for (const VersionCase& row : VersionCases())
    {
        SCOPED_TRACE(row.name);
        PresetData read = Load(row.text);
        std::ostringstream stream;
        SavePresetDataToStream(stream, read);
        // A search from the end limited to position 0 can match only at the start, so this tests
        // the prefix: preset and identity are both of version 7.
        EXPECT_EQ(stream.str().rfind("22 serialization::archive 10 0 7 0 7 ", 0), 0u);
        // Version 7 keeps the tags in the metadata, which reads them sorted.
        std::sort(read.mId.mTags.begin(), read.mId.mTags.end());
        // The save has refreshed the metadata in read, for example "z|a" for version 8 and "12"
        // for version 9, so both sides hold the mirrored texts.
        EXPECT_EQ(Dump(Load(stream.str())), Dump(read));
    }
}

TEST(PresetArchiveVersions, RefusedVersionsAndHeaders)
{
    struct Refusal
    {
        const char* name;
        std::string text;
        std::string message;
    };
    // Preset and identity versions are checked separately, each with its own message; versions up
    // to 9 are accepted in the table above. The version rows end right after a short text, so
    // getting their message and not "input stream error" shows that the refusal comes before the
    // missing fields are needed. In the row cut inside a text, the length says 10 but only the 4
    // bytes of "Init" remain.
    const std::vector<Refusal> refusals = {
        {"preset version 10", Archive({"0 10 0 7", Str("X")}),
         "PresetData version 10 is too high. Can't read preset."},
        {"identity version 12 in a version 7 preset", Archive({"0 7 0 12", Str("X")}),
         "PresetDataId version 12 is too high. Can't read preset."},
        {"identity version 10 in a version 7 preset", Archive({"0 7 0 10", Str("X")}),
         "PresetDataId version 10 is too high. Can't read preset."},
        {"library version 11", "22 serialization::archive 11 0 7 0 7 1 X\n",
         "unsupported version"},
        {"foreign signature", "22 serialization::archivX 10 0 7\n", "invalid signature"},
        {"truncated before a number", "22 serialization::archive 10 0 7 0 7 4 Init 4 User",
         "input stream error"},
        {"truncated in a text", "22 serialization::archive 10 0 7 0 7 10 Init",
         "Invalid archive: text length 10 is more than the 4 bytes left"},
        {"a word where a number belongs", Archive({"0 7 0 7", Str("Init"), Str("User"), "five"}),
         "input stream error"},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        // Caught by hand because the message is compared, and because the exceptions come from
        // both the reader and the archive library.
        try
        {
            Load(refusal.text);
            ADD_FAILURE() << "read without error";
        }
        catch (const std::exception& error)
        {
            EXPECT_EQ(std::string(error.what()), refusal.message);
        }
    }

    // The identity-only reader applies the same gate.
    std::istringstream stream(Archive({"0 10 0 7", Str("X")}));
    // The handler below accepts only std::runtime_error. The library's archive_exception does not
    // derive from it and would fail the test.
    PresetDataParseHelper helper;
    try
    {
        LoadPresetDataParseHelperFromStream(helper, stream);
        ADD_FAILURE() << "read without error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "PresetData version 10 is too high. Can't read preset.");
    }
}

TEST(PresetArchiveVersions, FieldsAVersionLacksKeepTheirPreviousValues)
{
    PresetData preset;
    // Three members that version 1 does not store are filled first. Loading assigns only what the
    // archive holds, so a caller that reuses a record for an old file keeps these from before.
    preset.mId.mVariationIndex = 5;
    preset.mId.mProductIds = {9};
    preset.mSlotChildren = {{}};
    std::istringstream stream(VersionCases()[2].text); // version 1
    LoadPresetDataFromStream(preset, stream);
    EXPECT_EQ(preset.mId.mVariationIndex, 5);
    EXPECT_EQ(preset.mId.mProductIds, std::vector<int32_t>{9});
    EXPECT_EQ(preset.mSlotChildren.size(), 1u);
    // Shows that the load did take place and that the members above were not kept merely because
    // nothing was read.
    EXPECT_EQ(preset.mId.mName, "Name");
}
