/*
 * Checks the conversions of the edited preset between Single and Multi, the removal of a slot, and
 * the naming of presets taken from a SysEx bank. The manager tests put a preset in through Edit,
 * run one conversion, then compare the edited preset with the logs of the fakes. Undo steps are
 * logged apart from the other manager calls, in mUndo.mCalls, and Edit does not empty that log.
 * The last test needs no manager and calls the naming function directly.
 */
#include "PresetManagerTestSupport.h"

#include "jucekelvoralib/src/Preset/Conversions/SysExPresetNaming.h"

#include <gtest/gtest.h>

using namespace PresetManagerTest;

namespace
{
class PresetManagerConversion : public MessageThreadTest
{
protected:
    void SetUp() override
    {
        MessageThreadTest::SetUp();
        mManager.AddListener(&mListener);
    }

    // Slot 0 stands for the whole preset. Setting it announces "edited" by itself, so the logs are
    // emptied afterwards; otherwise the exact comparisons in the tests would count the setup as
    // part of the conversion.
    void Edit(PresetData preset)
    {
        mManager.SetEditedPreset(preset, 0);
        mListener.mEvents.clear();
        mManager.mCalls.clear();
    }

    const PresetData& Edited() const { return mManager.GetEditedPreset().mPreset; }

    UndoManager mManager;
    RecordingListener mListener;
};
} // namespace

TEST_F(PresetManagerConversion, SingleToMultiFillsEverySingleWithTheFirst)
{
    FakeWrapper& params = *mManager.mWrapper;
    params.Add("PROG1_Cutoff", 0, 0, 0.1f);
    params.Add("PROG2_Cutoff", 0, 1, 0.2f);
    PresetData single;
    single.mId = MakeId("Organ", 7);
    Edit(single);
    // Set after Edit, so 0.77 exists in the live parameters and not in the edited preset. PROG2
    // going from 0.2 to 0.77 thus shows that the live values of the first single are copied.
    params.Set("PROG1_Cutoff", 0.77f);

    mManager.ConvertCurrentEditedPresetFromSingleToMulti(true);

    EXPECT_EQ(Edited().mId.mMode, 1);
    ASSERT_EQ(Edited().mSlotIds.size(), 2u);
    for (const PresetDataId& entry : Edited().mSlotIds)
    {
        EXPECT_EQ(entry.mName, "Organ");
        EXPECT_EQ(entry.mMode, 0);
    }
    EXPECT_EQ(Edited().mSlotChildren.size(), 2u);
    EXPECT_EQ(params.Value("PROG2_Cutoff"), 0.77f);
    // The copy of values lies between "loading" and "loaded", inside the bracket that "begin
    // change" and "restore undo" form. The slot test below passes false and gets no loading pair.
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin change 0", "loading 0", "loaded 0", "multi mode 0",
                                                         "restore undo"}));
    EXPECT_EQ(mManager.mUndo.mCalls, (std::vector<std::string>{"begin Convert to Multi reverse", "end merge"}));
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"edited"}));
}

// Instrument 51 has a single count of 0, so there are no entries to fill and the list stays empty.
TEST_F(PresetManagerConversion, SingleToMultiOfAnInstrumentWithoutSinglesOnlySetsTheMode)
{
    PresetData single;
    single.mId = MakeId("Plain", 51);
    Edit(single);
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(false);
    EXPECT_EQ(Edited().mId.mMode, 1);
    EXPECT_TRUE(Edited().mSlotIds.empty());
}

// A preset already in mode 1 must be left before anything is opened or announced. Filling it again
// would overwrite "B" with "A".
TEST_F(PresetManagerConversion, SingleToMultiOfAMultiChangesNothing)
{
    PresetData multi;
    multi.mId = MakeId("Already", 7, 1);
    multi.mSlotIds = {MakeId("A", 7), MakeId("B", 7)};
    Edit(multi);
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(true);
    EXPECT_EQ(Edited().mSlotIds[1].mName, "B");
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_TRUE(mManager.mUndo.mCalls.empty());
    EXPECT_TRUE(mListener.mEvents.empty());
}

TEST_F(PresetManagerConversion, SingleToMultiOnAHostSlotConvertsThatSlot)
{
    PresetData host;
    host.mId = MakeId("Host", 60, 1);
    host.mSlotIds = {MakeId("Voices", 13), MakeId("Lead")};
    host.mSlotChildren = {{}, {}};
    Edit(host);
    // The current slot counts from 1, so slot 1 is mSlotIds[0]. Instrument 13 holds 12 singles,
    // hence twelve children with index 11 as the last, while the neighbour "Lead" stays untouched.
    mManager.SetCurrentSlot(1);
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(false);

    EXPECT_EQ(Edited().mSlotIds[0].mMode, 1);
    EXPECT_EQ(Edited().mSlotChildren[0].size(), 12u);
    EXPECT_EQ(Edited().mSlotChildren[0][11].mName, "Voices");
    EXPECT_EQ(Edited().mSlotIds[1].mName, "Lead");
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin change 0", "multi mode 1", "restore undo"}));
}

// Going back only flips the mode. Both entries stay in the list, and no undo transaction is
// opened.
TEST_F(PresetManagerConversion, MultiToSingleKeepsTheSingles)
{
    PresetData multi;
    multi.mId = MakeId("Split", 7, 1);
    multi.mSlotIds = {MakeId("A", 7), MakeId("B", 7)};
    Edit(multi);
    mManager.ConvertCurrentEditedPresetFromMultiToSingle();
    EXPECT_EQ(Edited().mId.mMode, 0);
    EXPECT_EQ(Edited().mSlotIds.size(), 2u);
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"multi mode 0"}));
    EXPECT_TRUE(mManager.mUndo.mCalls.empty());
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"edited"}));
}

TEST_F(PresetManagerConversion, RemovingASlotNamesThePresetAfterTheSlotThatStays)
{
    struct SCase
    {
        std::size_t mSlots;
        int32_t mRemoved;
        std::string mName;
    };
    // mRemoved counts from 1. Removing slot 2 of two leaves "First", which names the preset;
    // removing slot 1 leaves "Second". With three slots two would remain, so no single slot can
    // give its name and "Host" is kept.
    for (const SCase& c : {SCase{2, 2, "First"}, SCase{2, 1, "Second"}, SCase{3, 2, "Host"}})
    {
        PresetData host;
        host.mId = MakeId("Host", 60, 1);
        host.mSlotIds = {MakeId("First"), MakeId("Second"), MakeId("Third")};
        host.mSlotIds.resize(c.mSlots);
        Edit(host);
        EXPECT_TRUE(mManager.RemoveSlotToSingle(c.mRemoved));
        EXPECT_EQ(Edited().mId.mName, c.mName);
        EXPECT_EQ(Edited().mId.mMode, 0);
        // The slot list keeps its length; the change shows in the name and the mode.
        EXPECT_EQ(Edited().mSlotIds.size(), c.mSlots);
        EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"edited"}));
    }
}

TEST_F(PresetManagerConversion, SingleOnSlotOneBecomesAMulti)
{
    PresetData single;
    single.mId = MakeId("Solo", 60);
    Edit(single);
    EXPECT_TRUE(mManager.ConvertSingleToMultiOnSlot1());
    EXPECT_EQ(Edited().mId.mMode, 1);
    EXPECT_TRUE(Edited().mId.mTransientFlag2);
    // The suffix "*" shows that this conversion also marks the preset as modified.
    EXPECT_EQ(mManager.GetModifiedSuffix(), "*");
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"edited"}));
}

TEST(SysExPresetNaming, NamesFollowTheBankAndThePresetsPosition)
{
    // The slash cannot stand in a file name and is dropped. A bank of one preset gets no number in
    // front.
    const auto one = JuceKelvoraLib::MakeSysExPresetId("Pad/1", 0, 1, "A", "/banks/A.syx");
    EXPECT_EQ(one.mName, "Pad1");
    EXPECT_EQ(one.mPack, "A_Sysex");
    EXPECT_EQ(one.mType, "Keys");
    EXPECT_EQ(one.mSoundDesigner, "SysEx");
    EXPECT_EQ(one.mMode, 0);
    EXPECT_EQ(one.mInstrumentIndex, 51);

    // In a bank of several presets the zero-based position becomes a two-digit number from 1:
    // position 0 gives "01", position 11 gives "12".
    EXPECT_EQ(JuceKelvoraLib::MakeSysExPresetId("Bass", 0, 12, "A", "x").mName, "01 Bass");
    EXPECT_EQ(JuceKelvoraLib::MakeSysExPresetId("Keys", 11, 12, "A", "x").mName, "12 Keys");
    // Each character of this name is dropped, which leaves nothing, so the file name without its
    // extension takes over.
    EXPECT_EQ(JuceKelvoraLib::MakeSysExPresetId("<*?:|>\\\"", 0, 1, "A", "/banks/Old Bank.syx").mName, "Old Bank");
}
