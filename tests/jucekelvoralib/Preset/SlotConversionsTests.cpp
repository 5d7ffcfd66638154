/*
 * Checks the conversions between a single preset and one with two slots, along with slot removal,
 * moves between child prefixes and version stamping. The functions edit the record in place, so
 * tests that need the earlier state work on a copy. Values belong to a slot by key prefix, such as
 * "_Slot1_", while identities sit in lists by slot. A refused conversion is judged by its log line
 * and by the record staying as it was.
 */
#include "ConversionTestSupport.h"
#include "CoreTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"

#include <gtest/gtest.h>

using namespace JuceKelvoraLib;
using namespace ConversionTest;

namespace
{
class SlotConversions : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\npreset debug\n");
    }

    // The one line logged since the last call, which must hold `text`.
    void ExpectLogged(const std::string& text)
    {
        // Exactly one new line is required, so each call that logs needs its own ExpectLogged
        // before the next. A failed ASSERT leaves only this helper and does not advance mSeen, so
        // later checks in that test are likely to fail too.
        const std::vector<std::string> lines = SinkLines();
        ASSERT_EQ(lines.size(), mSeen + 1) << text;
        EXPECT_NE(lines.back().find(text), std::string::npos) << lines.back();
        mSeen = lines.size();
    }

    // Log lines already accounted for. Each test gets a new fixture object, so the count starts at
    // 0 again.
    size_t mSeen = 0;
};

// The hardware texts cover three cases: 5 is shifted by the slot, while 0xFFFFFFFF and "abc" must
// pass through unchanged. "Wave" is an ordinary text beside them.
PresetData Single()
{
    PresetData preset = Record(51, "1.1.1.1263", false, {{"A", 0.1f}, {"B", 0.2f}},
                               {{"__HW_Mapped__0", Bytes(5)},
                                {"__HW_Mapped__1", Bytes(0xFFFFFFFFu)},
                                {"__HW_Mapped__2", "abc"},
                                {"Wave", "saw"}});
    preset.mId.mVariationIndex = 1;
    preset.mId.mMode = 0;
    preset.mSlotIds = {Identity(51)};
    // A name of its own lets the inner identity be told from the preset's when it moves into a
    // child list.
    preset.mSlotIds[0].mName = "Inner";
    return preset;
}
} // namespace

// For slot 2, "A" becomes "_Slot2_A" and mapping 5 becomes 25; extracting slot 2 must undo both,
// giving "A" and 5 again.
TEST_F(SlotConversions, SingleIntoSlotAndBack)
{
    const struct
    {
        unsigned mSlot;
        uint32_t mHardware; // slot 2 keeps hardware mappings 20 higher
    } cases[] = {{1, 5}, {2, 25}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mSlot);
        const PresetData single = Single();
        PresetData multi = single;
        ASSERT_TRUE(ConvertPresetToQuodeckSlot(multi, c.mSlot, 1));

        const std::string p = "_Slot" + std::to_string(c.mSlot) + "_";
        EXPECT_EQ(multi.mId.mInstrumentIndex, 60);
        EXPECT_EQ(multi.mId.mMode, 1);
        EXPECT_EQ(multi.mId.mName, "Preset");
        EXPECT_EQ(multi.mValues, (Values{{p + "A", 0.1f}, {p + "B", 0.2f}}));
        EXPECT_EQ(multi.mStringValues, (Texts{{p + "__HW_Mapped__0", Bytes(c.mHardware)},
                                              {p + "__HW_Mapped__1", Bytes(0xFFFFFFFFu)},
                                              {p + "__HW_Mapped__2", "abc"},
                                              {p + "Wave", "saw"}}));
        ASSERT_EQ(multi.mSlotIds.size(), 2u);
        ASSERT_EQ(multi.mSlotChildren.size(), 2u);
        // Slots count from 1 and the lists from 0, so mSlot - 1 is the filled entry and 2 - mSlot
        // the other one: slot 1 leaves entry 1 blank, slot 2 leaves entry 0 blank.
        EXPECT_EQ(multi.mSlotIds[c.mSlot - 1], single.mId);
        EXPECT_EQ(multi.mSlotIds[2 - c.mSlot], PresetDataId());
        // The single's own slots move one level down and become the children of the slot it fills.
        EXPECT_EQ(multi.mSlotChildren[c.mSlot - 1], single.mSlotIds);
        EXPECT_TRUE(multi.mSlotChildren[2 - c.mSlot].empty());
        const bool first = c.mSlot == 1;
        EXPECT_EQ(first ? multi.mId.mInstrumentPart1 : multi.mId.mInstrumentPart2, 51u);
        EXPECT_EQ(first ? multi.mId.mInstrumentPart1VariationIdx : multi.mId.mInstrumentPart2VariationIdx, 1);
        EXPECT_EQ(first ? multi.mId.mInstrumentPart2 : multi.mId.mInstrumentPart1, 0u);

        PresetData back = multi;
        ASSERT_TRUE(ConvertQuodeckSlotToPluginSingle(back, c.mSlot));
        // Record equality ignores some members, so the instrument is also checked by itself.
        EXPECT_EQ(back.mId, single.mId);
        EXPECT_EQ(back.mId.mInstrumentIndex, 51);
        EXPECT_EQ(back.mValues, single.mValues);
        EXPECT_EQ(back.mStringValues, single.mStringValues);
        EXPECT_EQ(back.mSlotIds, single.mSlotIds);
        EXPECT_EQ(back.mSlotChildren.size(), 1u);
    }
    // Conversions that succeed must log nothing, in either direction.
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(SlotConversions, ExtractingDropsTheOtherSlotsValues)
{
    // Only keys starting with the full "_Slot2_" survive. "Master" belongs to no slot, and
    // "_Slot2" lacks the closing underscore, so both go. The mapping drops from 24 to 4, the
    // reverse of the shift by 20.
    PresetData multi = Record(60, "", false,
                              {{"_Slot1_A", 0.1f}, {"_Slot2_A", 0.2f}, {"Master", 1.0f}, {"_Slot2", 0.3f}},
                              {{"_Slot1___HW_Mapped__3", Bytes(24)}, {"_Slot2___HW_Mapped__3", Bytes(24)}});
    multi.mId.mMode = 1;
    multi.mSlotIds = {Identity(5), Identity(51)};
    // No child lists at all: the extracted single has no slots.
    ASSERT_TRUE(ConvertQuodeckSlotToPluginSingle(multi, 2));
    // The new identity comes from the second slot entry, not from the record's former instrument
    // 60.
    EXPECT_EQ(multi.mId.mInstrumentIndex, 51);
    EXPECT_EQ(multi.mValues, (Values{{"A", 0.2f}}));
    EXPECT_EQ(multi.mStringValues, (Texts{{"__HW_Mapped__3", Bytes(4)}}));
    EXPECT_TRUE(multi.mSlotIds.empty());
    EXPECT_TRUE(multi.mSlotChildren.empty());
}

TEST_F(SlotConversions, RefusalsLogAndLeaveTheRecord)
{
    PresetData hostSingle = Record(60, "", false, {{"_Slot1_A", 0.1f}});
    hostSingle.mSlotIds = {Identity(51), Identity(51)};
    PresetData oneSlot = hostSingle;
    // Mode 1 marks the record as having two slots, so with one entry left the refusal comes from
    // the missing slot and not from the mode.
    oneSlot.mId.mMode = 1;
    oneSlot.mSlotIds.resize(1);
    const PresetData single = Single();
    const std::string description = ToLogString(hostSingle.mId);

    const struct
    {
        const char* mWhat;
        // A reference to the locals above, which must outlive the table and stay unchanged, as the
        // loop compares against them.
        const PresetData& mIn;
        std::function<bool(PresetData&)> mCall;
        // Matched as a piece of the logged line, so a message may stop before the description.
        std::string mMessage;
    } cases[] = {
        {"into slot 0", single, [](PresetData& p) { return ConvertPresetToQuodeckSlot(p, 0, 1); },
         "Cannot load a preset on slot 0 " + ToLogString(single.mId)},
        {"into slot 3", single, [](PresetData& p) { return ConvertPresetToQuodeckSlot(p, 3, 1); },
         "Cannot convert on slot bigger than 2 (quodeck slots nb)" + ToLogString(single.mId)},
        {"extract slot 0", hostSingle, [](PresetData& p) { return ConvertQuodeckSlotToPluginSingle(p, 0); },
         "Cannot convert slot 0 (Not supported) - " + description},
        {"extract from a single", single, [](PresetData& p) { return ConvertQuodeckSlotToPluginSingle(p, 1); },
         "Can convert ONLY quodeck - " + ToLogString(single.mId)},
        {"extract slot 2 of a host single", hostSingle,
         [](PresetData& p) { return ConvertQuodeckSlotToPluginSingle(p, 2); },
         "Cannot convert slot 2 as the current slot is a Single - " + description},
        {"extract a missing slot", oneSlot, [](PresetData& p) { return ConvertQuodeckSlotToPluginSingle(p, 2); },
         "Trying to extract slot 2 to single when preset only has 1 children - "},
        {"remove slot 0", hostSingle, [](PresetData& p) { return RemoveSlot(p, 0); },
         "This preset is a Single - cannot remove slot - " + description},
        {"remove from a single", single, [](PresetData& p) { return RemoveSlot(p, 1); },
         "Can remove slot ONLY on quodeck - "},
        {"remove a missing slot", oneSlot, [](PresetData& p) { return RemoveSlot(p, 2); },
         "Trying to remove slot 2 when preset only has 1 children - "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // A fresh copy for each row keeps the shared input intact for the rows after it.
        PresetData preset = c.mIn;
        EXPECT_FALSE(c.mCall(preset));
        ExpectLogged(c.mMessage);
        EXPECT_EQ(preset.mId, c.mIn.mId);
        EXPECT_EQ(preset.mValues, c.mIn.mValues);
        EXPECT_EQ(preset.mStringValues, c.mIn.mStringValues);
        EXPECT_EQ(preset.mSlotIds, c.mIn.mSlotIds);
    }

    // The same record was refused for slot 2 above; for a host single, slot 1 is the one that can
    // be extracted.
    PresetData allowed = hostSingle;
    EXPECT_TRUE(ConvertQuodeckSlotToPluginSingle(allowed, 1));
}

// Removal blanks a slot without moving the other: slot 2 keeps its index and its "_Slot2_" keys.
// Unlike extraction, it also keeps "Master".
TEST_F(SlotConversions, RemoveSlotKeepsTheOtherSlot)
{
    PresetData multi = Record(1, "", false, {{"_Slot1_A", 0.1f}, {"_Slot2_A", 0.2f}, {"Master", 1.0f}},
                              {{"_Slot1_Wave", "saw"}, {"_Slot2_Wave", "sine"}});
    multi.mSlotIds = {Identity(5), Identity(51)};
    multi.mSlotChildren = {{Identity(5)}, {}};
    multi.mId.mInstrumentPart1 = 5;
    multi.mId.mInstrumentPart1VariationIdx = 0;
    multi.mId.mInstrumentPart2 = 51;

    ASSERT_TRUE(RemoveSlot(multi, 1));
    EXPECT_EQ(multi.mValues, (Values{{"_Slot2_A", 0.2f}, {"Master", 1.0f}}));
    EXPECT_EQ(multi.mStringValues, (Texts{{"_Slot2_Wave", "sine"}}));
    EXPECT_EQ(multi.mSlotIds[0], PresetDataId());
    EXPECT_EQ(multi.mSlotIds[1], Identity(51));
    EXPECT_TRUE(multi.mSlotChildren[0].empty());
    EXPECT_EQ(multi.mId.mInstrumentPart1, 0u);
    // The cleared variation is -1 because 0 is a valid index, the one set before the call.
    EXPECT_EQ(multi.mId.mInstrumentPart1VariationIdx, -1);
    EXPECT_EQ(multi.mId.mInstrumentPart2, 51u);
}

TEST_F(SlotConversions, ChildPartsMoveBetweenPrefixes)
{
    PresetData preset = Record(7, "", false, {{"PROG1_A", 0.1f}, {"PROG2_A", 0.2f}, {"Master", 1.0f}},
                               {{"PROG1_Name", "lead"}});
    // The arguments count from 0 and the prefixes from 1, so 0 to 1 turns "PROG1_A" into
    // "PROG2_A". The old "PROG2_A" of 0.2 is replaced by 0.1, and "Master", which has no child
    // prefix, is dropped.
    ConvertPresetChildXToChildY(preset, 0, 1);
    EXPECT_EQ(preset.mValues, (Values{{"PROG2_A", 0.1f}}));
    EXPECT_EQ(preset.mStringValues, (Texts{{"PROG2_Name", "lead"}}));

    PresetData same = preset;
    ConvertPresetChildXToChildY(same, 1, 1);
    ExpectLogged("Do not convert when src and dest are identical");
    EXPECT_EQ(same.mValues, preset.mValues);

    // Instrument 60 is refused even though its keys carry a slot prefix, and its values stay.
    PresetData host = Record(60, "", false, {{"_Slot1_A", 0.1f}});
    ConvertPresetChildXToChildY(host, 0, 1);
    ExpectLogged("Cannot convert slot when no instrument specified - " + ToLogString(host.mId));
    EXPECT_EQ(host.mValues, (Values{{"_Slot1_A", 0.1f}}));
}

TEST_F(SlotConversions, InstrumentVersionsAreStampedEverywhere)
{
    PresetData multi = Record(60, "old", false, {});
    multi.mSlotIds = {Identity(51, "old"), Identity(5, "old")};
    multi.mSlotChildren = {{Identity(51, "old")}, {Identity(9, "old")}};
    // The callback knows only 51 and gives an empty version for the rest. That empty answer still
    // overwrites "old", so no stale version survives at any of the three levels.
    StampInstrumentVersions(
        [](int32_t instrument) { return instrument == 51 ? std::string(kProgramVersion) : std::string(); },
        multi);
    EXPECT_EQ(multi.mId.mInstrumentVersion, "");
    EXPECT_EQ(multi.mSlotIds[0].mInstrumentVersion, "1.1.1.1263");
    EXPECT_EQ(multi.mSlotIds[1].mInstrumentVersion, "");
    // Children are looked up by their own instrument, not their slot's. The literal also ties
    // kProgramVersion to this text.
    EXPECT_EQ(multi.mSlotChildren[0][0].mInstrumentVersion, "1.1.1.1263");
    EXPECT_EQ(multi.mSlotChildren[1][0].mInstrumentVersion, "");
}
