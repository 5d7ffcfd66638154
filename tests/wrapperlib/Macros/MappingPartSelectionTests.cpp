// Mapping mode and the current part: the part tab, the hardware slot-select buttons, the
// choice of the part from the edited preset, and what mapping mode does to MIDI learn.

#include "MappingTestSupport.h"

using namespace MappingTest;

namespace
{
// Only slot 0 is described and Start names no part, yet the tests select parts 1 and 2: the choice
// is judged by the manager's current part, the tab's value, and what mController and mPresets
// recorded.
class PartSelectionTest : public MappingFixture
{
protected:
    void SetUp() override
    {
        MappingFixture::SetUp();
        Configure("LogInRelease 1\nparameters debug\ninternal debug\ngui debug\n");
        Instrument main = Main();
        main.Host(Mappable("Macro1", "Macro1_Mapped1", 1)).Host(Plain("Cutoff"));
        main.Internal(MappingParam("Macro1_Mapped1"));
        main.Reserved(1);
        main.Internal(Plain("ControllerTabSelect1"))
            .Internal(Plain("ControllerTabSelect2"))
            .Internal(Plain("ControllerTabSelect3"))
            .Internal(Plain("CurrentParamIdSelectedForMidiCCAssignment"));
        Start();
        LoadAndInitialize("<param name=\"Macro1_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>");
        // Until the manager is ready SelectCurrentPart chooses nothing, so every test starts from
        // a ready one.
        mManager->SetReady(true);
        // Setup may write parameters too; dropping those writes makes the counts below start at
        // zero.
        mController.mWrites.clear();
    }
    // Writes of the part tab since the last clear.
    size_t TabWrites()
    {
        const uint32_t tab = Id("MapControllerTab");
        // Counted by id alone, whatever the source or value, so a write that repeats the tab's
        // present value counts as well. That is how showing the tab again after a refusal becomes
        // visible.
        return static_cast<size_t>(std::count_if(mController.mWrites.begin(), mController.mWrites.end(),
                                                 [tab](const SWrite& write) { return write.mId == tab; }));
    }
    // Slots count from 0 and the parameters from 1: Button(1, 1.0f) presses ControllerTabSelect2.
    void Button(uint32_t slot, float value) { SetValue("ControllerTabSelect" + std::to_string(slot + 1), value); }
};

TEST_F(PartSelectionTest, ThePartTabSelectsThePartItsThirdsName)
{
    // The part is the tab times three, rounded down and held at 2: 0.5 gives 1.5 and part 1, 0.7
    // gives 2.1 and part 2, 0.3 gives 0.9 and part 0, while 1.0 would give 3 and stays at part 2.
    const std::vector<std::pair<float, uint32_t>> cases = {{0.5f, 1}, {0.7f, 2}, {0.3f, 0}, {1.0f, 2}};
    for (const auto& [tab, part] : cases)
    {
        SetValue("MapControllerTab", tab);
        EXPECT_EQ(mManager->GetCurrentPart(), part) << tab;
        EXPECT_EQ(mManager->GetCurrentSlot(), part) << tab;
    }
    // Values shown only, or the manager's own bookkeeping, select nothing.
    mController.SetParamValue(kSourceShowOnly, Id("MapControllerTab"), 0.5f);
    // The last case left part 2 and 0.5 names part 1, so a part still at 2 shows that neither
    // source selected.
    mController.SetParamValue(kSourceMappingTarget, Id("MapControllerTab"), 0.5f);
    EXPECT_EQ(mManager->GetCurrentPart(), 2u);
}

TEST_F(PartSelectionTest, ATabChangeLeavesMappingModeAndTellsTheBrowserOnlyWhenThereIsOne)
{
    SetValue("MapAssignModeOn", 1.0f);
    // No browser exists yet: the change must pass without one and still end mapping mode.
    EXPECT_NO_THROW(SetValue("MapControllerTab", 0.5f));
    EXPECT_FLOAT_EQ(mController.Param(Id("MapAssignModeOn")).GetValue().GetFloat(), 0.0f);
    EXPECT_TRUE(mPresets.mBrowserParts.empty());
    mPresets.mHasBrowser = true;
    SetValue("MapControllerTab", 0.7f);
    // Only the move made with a browser present is told; the earlier one to part 1 is not
    // delivered late.
    EXPECT_EQ(mPresets.mBrowserParts, std::vector<uint32_t>({2}));
}

TEST_F(PartSelectionTest, HardwareSlotButtons)
{
    mPresets.mHasBrowser = true;
    // Released without having been seen pressed: nothing, not even the tab again.
    Button(1, 0.0f);
    EXPECT_EQ(TabWrites(), 0u);
    EXPECT_TRUE(mPresets.mHardwareRequests.empty());

    // Slots 1 and 2 held together and released: no slot asked for, the tab shown on each event.
    Button(1, 1.0f);
    Button(2, 1.0f);
    Button(1, 0.0f);
    Button(2, 0.0f);
    EXPECT_TRUE(mPresets.mHardwareRequests.empty());
    // Two presses and two releases, one tab write each.
    EXPECT_EQ(TabWrites(), 4u);

    // A refused request shows the tab again; an accepted one moves it and hands on the text.
    mController.mWrites.clear();
    Button(2, 1.0f);
    Button(2, 0.0f);
    // The request goes out once for a press and its release, and names the slot counted from 0.
    EXPECT_EQ(mPresets.mHardwareRequests, std::vector<uint32_t>({2}));
    EXPECT_EQ(TabWrites(), 2u);
    mPresets.mAcceptHardware = true;
    mPresets.mHardwareText = "Part 1: Keys";
    Button(1, 1.0f);
    Button(1, 0.0f);
    // 0.5 lies in the middle third, which is part 1; SelectCurrentPart would write 1/3 for the
    // same part.
    EXPECT_FLOAT_EQ(mController.Param(Id("MapControllerTab")).GetValue().GetFloat(), 0.5f);
    EXPECT_EQ(mManager->GetCurrentPart(), 1u);
    EXPECT_EQ(mPresets.mTakenTexts, std::vector<std::string>({"Part 1: Keys"}));
    EXPECT_EQ(Lines("Process hw event to select slot - idx = 1").size(), 1u);
}

TEST_F(PartSelectionTest, HardwareSlotButtonsAreRefusedWhileMapping)
{
    mPresets.mHasBrowser = true;
    SetValue("MapAssignModeOn", 1.0f);
    // Entering mapping mode may write parameters itself; only the button's two events are to be
    // counted.
    mController.mWrites.clear();
    Button(1, 1.0f);
    Button(1, 0.0f);
    // Press and release are each refused, so each logs the line and shows the tab again.
    EXPECT_EQ(Lines("Cannot process hw event to select slot : mapping in progress").size(), 2u);
    EXPECT_EQ(TabWrites(), 2u);
    EXPECT_TRUE(mPresets.mHardwareRequests.empty());
}

TEST_F(PartSelectionTest, HardwareSlotButtonsWithoutBrowserCountAsRefused)
{
    Button(1, 1.0f);
    EXPECT_NO_THROW(Button(1, 0.0f));
    EXPECT_EQ(mManager->GetCurrentPart(), 0u);
    EXPECT_EQ(TabWrites(), 2u);
}

TEST_F(PartSelectionTest, MappingModeAndMidiLearnExcludeEachOther)
{
    // MIDI learn is on with parameter 7 chosen, so entering mapping mode has both a mode to end
    // and a selection to clear.
    SetValue("MIDI Assign", 1.0f);
    SetValue("CurrentParamIdSelectedForMidiCCAssignment", 7.0f);
    SetValue("MapAssignModeOn", 1.0f);
    EXPECT_FLOAT_EQ(mController.Param(Id("MIDI Assign")).GetValue().GetFloat(), 0.0f);
    // None selected: above every 32-bit id, never -1, which a float cannot tell from an id.
    EXPECT_FLOAT_EQ(mController.Param(Id("CurrentParamIdSelectedForMidiCCAssignment")).GetValue().GetFloat(),
                    4294967296.0f);
    EXPECT_TRUE(mManager->IsMappingInProgress());

    // The other direction: whichever mode is switched on last wins.
    SetValue("MIDI Assign", 1.0f);
    EXPECT_FLOAT_EQ(mController.Param(Id("MapAssignModeOn")).GetValue().GetFloat(), 0.0f);
    EXPECT_FALSE(mManager->IsMappingInProgress());
}

// One row: the preset state the manager reads, the hint given to SelectCurrentPart and the part
// expected afterwards.
struct SPartCase
{
    const char* mLabel;
    int32_t mInstrument;
    // Instrument of part 1, then of part 2; 0 is an empty part, and an empty list means no parts.
    std::vector<int32_t> mParts;
    int32_t mConverted;
    // Part asked for, where 0 asks for none. It yields when that part is empty: hint 2 with {5, 0}
    // ends at part 1.
    uint32_t mHint;
    // The two recorded values matter in the last row: both are set and the hint is 0, so the main
    // slot is shown instead of part 1.
    int32_t mRecorded1;
    int32_t mRecorded2;
    uint32_t mPart;
};

TEST_F(PartSelectionTest, TheCurrentPartFollowsTheEditedPreset)
{
    const std::vector<SPartCase> cases = {
        {"a single preset has no parts", 51, {}, 0, 0, 0, 0, 0},
        {"a multi re-evaluated shows part 1", 1, {5, 5}, 0, 0, 0, 0, 1},
        {"part 2 loaded empty falls back to part 1", 60, {5, 0}, 1, 2, 0, 0, 1},
        {"part 1 loaded empty shows part 2", 60, {0, 5}, 1, 1, 0, 0, 2},
        {"a loaded part is shown", 1, {5, 5}, 1, 2, 0, 0, 2},
        {"a converted multi with both parts recorded shows the main slot", 1, {5, 5}, 1, 0, 3, 4, 0},
    };
    for (const SPartCase& entry : cases)
    {
        // Only the preset state starts afresh; the manager keeps the part of the row before.
        mPresets.mState = {};
        mPresets.mState.mInstrumentId = entry.mInstrument;
        mPresets.mState.mPartInstrumentIds = entry.mParts;
        mPresets.mState.mConvertedSingle = entry.mConverted;
        mPresets.mState.mRecordedPart1 = entry.mRecorded1;
        mPresets.mState.mRecordedPart2 = entry.mRecorded2;
        mManager->SelectCurrentPart(entry.mHint);
        EXPECT_EQ(mManager->GetCurrentPart(), entry.mPart) << entry.mLabel;
        EXPECT_EQ(mManager->GetCurrentSlot(), entry.mPart) << entry.mLabel;
        // The tab is set to the lower edge of the part's third: 0, 1/3 or 2/3.
        EXPECT_NEAR(mController.Param(Id("MapControllerTab")).GetValue().GetFloat(), entry.mPart / 3.0f, 1e-6f)
            << entry.mLabel;
    }
}

TEST_F(PartSelectionTest, NoPartIsChosenBeforeTheControllerIsReadyOrWhileSuspended)
{
    mPresets.mState.mInstrumentId = 1;
    mPresets.mState.mPartInstrumentIds = {5, 5};
    mManager->SetReady(false);
    // The preset has two filled parts, so this call would choose part 1 if the manager were ready.
    mManager->SelectCurrentPart(0);
    EXPECT_EQ(mManager->GetCurrentPart(), 0u);
    mManager->SetReady(true);
    mManager->SetPartSelectionSuspended(true);
    mManager->SelectCurrentPart(0);
    EXPECT_EQ(mManager->GetCurrentPart(), 0u);
    // A call held back leaves the tab alone too, not just the current part.
    EXPECT_EQ(TabWrites(), 0u);
    mManager->SetPartSelectionSuspended(false);
    // The same preset and hint now give part 1, so only the two gates held the earlier calls back.
    mManager->SelectCurrentPart(0);
    EXPECT_EQ(mManager->GetCurrentPart(), 1u);
}

TEST_F(PartSelectionTest, AFlaggedPresetKeepsThePartTheTabShows)
{
    mPresets.mState.mInstrumentId = 60;
    mPresets.mState.mPartInstrumentIds = {5, 5};
    mPresets.mState.mConvertedSingle = 1;
    mPresets.mState.mFlag2 = true;
    // This source moves the tab without selecting, so the manager is still at part 0 while the tab
    // shows part 2. With a hint of 0, the 2 expected below comes from the tab.
    mController.SetParamValue(kSourceMappingTarget, Id("MapControllerTab"), 2.0f / 3.0f);
    mManager->SelectCurrentPart(0);
    EXPECT_EQ(mManager->GetCurrentPart(), 2u);
}
TEST_F(PartSelectionTest, ReloadsAndPartLoadsLeaveNoListenerBehindOnceUnloaded)
{
    // A stored target gives each reload a live mapping to set up and take down again.
    SetValue("Macro1_Mapped1", Stored(static_cast<int32_t>(Id("Cutoff"))));
    mPresets.mState.mInstrumentId = 1;
    mPresets.mState.mPartInstrumentIds = {5, 5};
    // Many rounds, with the hint alternating between part 1 and none, so a listener left by any
    // reload or part change would still be there at the end.
    for (int round = 0; round < 100; ++round)
    {
        mManager->ReloadCurrentSlot();
        mManager->SelectCurrentPart(round % 2 == 0 ? 1 : 0);
    }
    mManager->UnloadConfig();
    // Every parameter of the slot: the manager is no longer among its listeners.
    const InstrumentParamDesc& table = mProxy->GetInstrumentParamDesc(0);
    // Host and internal parameters have separate tables and ids, so both are walked.
    for (const bool host : {true, false})
    {
        const size_t count = host ? table.GetVstParamDescriptors().size() : table.GetInternalParamDescriptors().size();
        for (uint32_t index = 0; index < count; ++index)
        {
            const uint32_t id = BuildParamId(0, index, host);
            // Removal reports whether the manager was still registered; false means it had already
            // gone.
            EXPECT_FALSE(mController.Param(id).RemoveListener(mManager.get())) << id;
        }
    }
}
} // namespace
