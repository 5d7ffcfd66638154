/*
 * Checks the preset records in memory: defaults, copy and move, equality, and the values derived
 * from an instrument number, its variation and the slot list. Whole records are compared through
 * their dump text, because operator== leaves out several members. Tests that count log lines use
 * the PresetDataSlots fixture, which sets up the logger before a record is touched. The instrument
 * numbers are tied to the catalogue and variation tables, so a change there can alter the expected
 * values.
 */
#include "CoreTestSupport.h"
#include "PresetRecordDump.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <gtest/gtest.h>

#include <functional>

using namespace JuceKelvoraLib;

TEST(PresetDataRecord, DefaultsAndTheFiveFieldConstructor)
{
    const PresetDataId id;
    EXPECT_EQ(id.mLegacyType, "Unknown");
    EXPECT_EQ(id.mDefaultType, "Custom");
    // -1 means that the variation is not known yet; 0 is a real index.
    EXPECT_EQ(id.mVariationIndex, -1);
    EXPECT_EQ(id.mInstrumentPart1VariationIdx, -1);
    EXPECT_EQ(id.mInstrumentPart2VariationIdx, -1);
    EXPECT_TRUE(id.mName.empty() && id.mPack.empty() && id.mType.empty());
    EXPECT_EQ(id.mInstrumentIndex, 0);
    EXPECT_EQ(id.mMode, 0);
    EXPECT_FALSE(id.mTransientFlag1 || id.mTransientFlag2 || id.mFactory || id.mFavorite);

    // The pack comes before the name, and the last argument is the mode. Comparing dumps also
    // proves that members not passed keep their defaults, which operator== would miss for the
    // variation index.
    const PresetDataId built("Pack", "Name", "Bass", "Jo", 1);
    PresetDataId expected;
    expected.mPack = "Pack";
    expected.mName = "Name";
    expected.mType = "Bass";
    expected.mSoundDesigner = "Jo";
    expected.mMode = 1;
    EXPECT_EQ(PresetTest::DumpId(built), PresetTest::DumpId(expected));
}

TEST(PresetDataRecord, MoveEmptiesTextsAndContainersAndCopyKeepsTransients)
{
    PresetData source;
    source.mId.mName = "Name";
    source.mId.mTransientFlag2 = true;
    source.mValues["A"] = 1.0f;
    source.mSlotIds.resize(2);
    const PresetData copy = source;
    EXPECT_TRUE(copy.mId.mTransientFlag2);
    EXPECT_EQ(PresetTest::Dump(copy), PresetTest::Dump(source));

    // The standard leaves a moved-from string valid but with unspecified content. That the name is
    // empty afterwards is therefore a rule of this record, and the reads of source below pin it.
    const PresetData moved = std::move(source);
    EXPECT_EQ(moved.mId.mName, "Name");
    EXPECT_TRUE(source.mId.mName.empty());
    EXPECT_TRUE(source.mValues.empty());
    EXPECT_TRUE(source.mSlotIds.empty());
}

TEST(PresetDataRecord, EqualityComparesTheIdentifyingMembersOnly)
{
    using Change = std::function<void(PresetDataId&)>;
    // Each row changes one member on a copy of base. Records that differ in these members still
    // count as equal, so == cannot tell whether two records are identical.
    const std::vector<std::pair<const char*, Change>> ignored = {
        {"metadata", [](PresetDataId& id) { id.mMetadata["X"] = "1"; }},
        {"product ids", [](PresetDataId& id) { id.mProductIds = {1}; }},
        {"variation", [](PresetDataId& id) { id.mVariationIndex = 3; }},
        {"legacy type", [](PresetDataId& id) { id.mLegacyType = "Pad"; }},
        {"characteristic list", [](PresetDataId& id) { id.mCharacteristicList = {"x"}; }},
        {"original pack", [](PresetDataId& id) { id.mOriginalPackName = "Old"; }},
        {"transient", [](PresetDataId& id) { id.mTransientFlag1 = true; }},
    };
    const std::vector<std::pair<const char*, Change>> compared = {
        {"name", [](PresetDataId& id) { id.mName = "x"; }},
        {"subtype", [](PresetDataId& id) { id.mSubtype = "x"; }},
        {"characteristics", [](PresetDataId& id) { id.mCharacteristics["G"] = {"v"}; }},
        {"save time", [](PresetDataId& id) { id.mSaveTime = 1; }},
        {"legacy flag 3", [](PresetDataId& id) { id.mLegacyFlag3 = 1; }},
        {"mode", [](PresetDataId& id) { id.mMode = 1; }},
        {"tag order", [](PresetDataId& id) { id.mTags = {"b", "a"}; }},
    };
    PresetDataId base;
    // Two tags are needed for the "tag order" row: the same tags as {"b", "a"} make the records
    // unequal, so the order is part of the identity.
    base.mTags = {"a", "b"};
    for (const auto& [name, change] : ignored)
    {
        PresetDataId other = base;
        change(other);
        EXPECT_TRUE(other == base) << name;
    }
    for (const auto& [name, change] : compared)
    {
        PresetDataId other = base;
        change(other);
        EXPECT_FALSE(other == base) << name;
    }
}

TEST(PresetDataRecord, DisplayStringNamesTheCatalogueEntry)
{
    PresetDataId id("P", "Lead 1", "Lead", "", 0);
    id.mInstrumentIndex = 70;
    // An instrument without a catalogue name keeps its pair of brackets, with nothing between
    // them.
    EXPECT_EQ(id.ToDisplayString(), "Lead 1 [Lead][]");
    id.mInstrumentIndex = 51;
    EXPECT_EQ(id.ToDisplayString(), "Lead 1 [Lead][" + GetInstrumentName(51) + "]");
    // Without this check the comparison above would also pass if 51 had no name, since both sides
    // would then end in [].
    EXPECT_FALSE(GetInstrumentName(51).empty());
}

TEST(PresetDataRecord, VariationIndexFromTheVariationParameter)
{
    // Instrument 6 has three variations selected by "SYNTH_MODE".
    struct Case
    {
        float value;
        int32_t index;
    };
    // The rows fit the value scaled by the last index, 2: 1.0 gives 2, 0.5 gives 1, and 0.2 gives
    // 0.4, which ends at 0. The negative value also ends at 0, so no index below the first
    // variation comes out.
    for (const Case& row : {Case{1.0f, 2}, Case{0.5f, 1}, Case{-0.25f, 0}, Case{0.2f, 0}})
    {
        PresetData preset;
        preset.mId.mInstrumentIndex = 6;
        preset.mValues["SYNTH_MODE"] = row.value;
        EXPECT_TRUE(preset.ComputeVariationIndex());
        EXPECT_EQ(preset.mId.mVariationIndex, row.index) << row.value;
    }

    PresetData missing;
    missing.mId.mInstrumentIndex = 6;
    missing.mId.mMode = 1;
    // A missing parameter returns false but still moves the index from -1 to 0, so the result has
    // to be read from the return value and not from the index. The mode is left alone.
    EXPECT_FALSE(missing.ComputeVariationIndex());
    EXPECT_EQ(missing.mId.mVariationIndex, 0);
    EXPECT_EQ(missing.mId.mMode, 1);

    // Instrument 7's mode follows its variation only when the variation tables know it;
    // they do not, so a Multi read from a file stays a Multi.
    ASSERT_EQ(FindInstrumentVariation(7), nullptr);
    PresetData singleOrMulti;
    singleOrMulti.mId.mInstrumentIndex = 7;
    singleOrMulti.mId.mMode = 1;
    // Having no variations is no error: the call returns true and sets index 0.
    EXPECT_TRUE(singleOrMulti.ComputeVariationIndex());
    EXPECT_EQ(singleOrMulti.mId.mMode, 1);
    EXPECT_EQ(singleOrMulti.mId.mVariationIndex, 0);
}

namespace
{
class PresetDataSlots : public CoreTest::LogTest
{
protected:
    // The base fixture has to be set up before Configure is called. The tests count sink lines, so
    // the preset messages must be switched on.
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\npreset debug\n");
    }

    // Builds a preset of instrument 60 with one slot for each number, in the given order. Mode and
    // instrument parts keep their defaults, so a test that needs others sets them afterwards.
    static PresetData HostMulti(std::vector<int32_t> slotInstruments)
    {
        PresetData preset;
        preset.mId.mInstrumentIndex = 60;
        for (const int32_t instrument : slotInstruments)
        {
            PresetDataId slot;
            slot.mInstrumentIndex = instrument;
            slot.mVariationIndex = -1;
            preset.mSlotIds.push_back(slot);
        }
        return preset;
    }
};
} // namespace

TEST_F(PresetDataSlots, PartsFromSlotsLogEachMissingSlot)
{
    // Slots count from 1, so 16 fills slot 1 and slot 2 is missing. Part 1 takes its slot's
    // variation of -1 raised to 0, while part 2 keeps -1 because there was no slot to read.
    PresetData preset = HostMulti({16});
    preset.FillInstrumentPartsFromSlots();
    EXPECT_EQ(preset.mId.mInstrumentPart1, 16u);
    EXPECT_EQ(preset.mId.mInstrumentPart1VariationIdx, 0) << "limited to at least 0";
    EXPECT_EQ(preset.mId.mInstrumentPart2, 0u);
    EXPECT_EQ(preset.mId.mInstrumentPart2VariationIdx, -1);
    const std::vector<std::string> lines = SinkLines();
    // The one missing slot gives two lines with the same text.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("Cannot get instrument on slot 2 - only 1 slots availables"),
                  std::string::npos)
            << line;

    PresetData single;
    single.mId.mInstrumentIndex = 51;
    single.FillInstrumentPartsFromSlots();
    EXPECT_EQ(single.mId.mInstrumentPart1, 0u);
    // The count is still 2, so a preset of instrument 51 without slots adds no complaint.
    EXPECT_EQ(SinkLines().size(), 2u);
}

TEST_F(PresetDataSlots, SlotInstrumentBeyondTheSlotsIsZeroAndLogged)
{
    const PresetData preset = HostMulti({16, 20});
    // Slot 0 means the preset itself and gives its own instrument. With two slots, 2 is the last
    // valid number and 3 gives 0 and a log line.
    EXPECT_EQ(preset.GetSlotInstrument(0), 60);
    EXPECT_EQ(preset.GetSlotInstrument(2), 20);
    EXPECT_EQ(preset.GetSlotInstrument(3), 0);
    const std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Cannot get instrument on slot 3 - only 2 slots availables"),
              std::string::npos);
}

TEST_F(PresetDataSlots, EffectiveAndSingleInstrument)
{
    struct Case
    {
        const char* name;
        int32_t instrument;
        int32_t mode;
        uint32_t part1;
        uint32_t part2;
        std::vector<int32_t> slots;
        int32_t effective;
        int32_t single;
    };
    // Two parts together give 51, except under product 50, which falls back to part 1. With one
    // part set, that part counts. With both parts 0 the slots decide, but a single slot is not
    // enough: {16} gives 0, {0, 29} gives 29 and {16, 29} gives 16. The single instrument differs:
    // it stays the host's own number for a two-part multi and is 0 when the first part or slot is
    // empty.
    const std::vector<Case> cases = {
        {"plain single", 16, 0, 0, 0, {}, 16, 16},
        {"two-part multi", 60, 1, 16, 20, {16, 20}, 51, 60},
        {"older host two-part multi", 1, 1, 16, 20, {16, 20}, 51, 1},
        {"host product 50 is never two-part", 50, 1, 16, 20, {16, 20}, 16, 50},
        {"part 2 only", 60, 0, 0, 20, {0, 20}, 20, 0},
        {"no parts, one slot", 60, 0, 0, 0, {16}, 0, 0},
        {"no parts, slot 2 only", 60, 0, 0, 0, {0, 29}, 29, 0},
        {"no parts, slot 1", 60, 0, 0, 0, {16, 29}, 16, 16},
    };
    for (const Case& row : cases)
    {
        PresetData preset = HostMulti(row.slots);
        preset.mId.mInstrumentIndex = row.instrument;
        preset.mId.mMode = row.mode;
        preset.mId.mInstrumentPart1 = row.part1;
        preset.mId.mInstrumentPart2 = row.part2;
        EXPECT_EQ(preset.GetEffectiveInstrument(), row.effective) << row.name;
        EXPECT_EQ(preset.GetSingleInstrument(), row.single) << row.name;
        // Ties the two calls together: of these rows, the second and third have 51 as effective
        // instrument and must be the two-part ones.
        EXPECT_EQ(preset.IsTwoPartMulti(), row.effective == 51) << row.name;
    }
}

TEST(PresetDataRecord, HostVersionStampOnlyForTheHostProduct)
{
    PresetDataId factory;
    factory.mFactory = true;
    PresetData::StampQDVersion(60, factory);
    EXPECT_EQ(factory.mQDVersionLast, "1.1.1.1263");
    EXPECT_EQ(factory.mQDVersionFirst, "1.1.1.1263");

    PresetDataId user;
    user.mQDVersionFirst = "1.0";
    // The first version is already set and stays at 1.0, while the last version is overwritten on
    // the same call.
    PresetData::StampQDVersion(60, user);
    EXPECT_EQ(user.mQDVersionFirst, "1.0");
    EXPECT_EQ(user.mQDVersionLast, "1.1.1.1263");

    PresetDataId other;
    // For an instrument other than the host product the record is left unstamped.
    PresetData::StampQDVersion(51, other);
    EXPECT_TRUE(other.mQDVersionLast.empty());
}
