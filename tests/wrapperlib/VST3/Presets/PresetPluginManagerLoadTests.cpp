// The plug-in's preset manager in the real plug-in: a preset file loaded through the
// preset loader and captured back, and loads that fail half-way.

#include "PresetPluginTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"

#include <gmock/gmock.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
// Brings the Bright preset into the running plug-in by three routes, the preset loader,
// Presets().Load and setStateFromPresetData, and checks what each leaves behind in parameters,
// undo, slot locks and listeners. The end of a load is reported through the message loop, hence
// the PumpUntil waits.
class PresetPluginManagerLoadTest : public PluginFixture
{
protected:
    // A preset of this instrument whose values differ from the defaults, saved by an older
    // version of it.
    static JuceKelvoraLib::PresetData Bright()
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = "Bright";
        preset.mId.mPack = "User Pack";
        preset.mId.mInstrumentIndex = 51;
        // Differs from the version of the build, so the first test can see the loaded preset take
        // on the new one.
        preset.mId.mInstrumentVersion = "1.0.0";
        preset.mValues = {{"Volume", 0.3f},  {"Waveform", 1.0f / 3.0f}, {"Unison", 2.0f / 3.0f},
                          {"Detune", 0.4f},  {"Cutoff", 0.6f},          {"Resonance", 0.35f},
                          {"Attack", 0.1f},  {"Decay", 0.45f},          {"Sustain", 0.9f},
                          {"Release", 0.55f}};
        // Raw bytes rather than readable text: two rows of eight make the 16 given as the length,
        // which must change along with the rows.
        preset.mStringValues = {{"Harmonics", std::string("\x10\x20\x30\x40\x50\x60\x70\x7f"
                                                          "\x01\x02\x03\x04\x05\x06\x07\x08",
                                                          16)}};
        return preset;
    }
};

TEST_F(PresetPluginManagerLoadTest, APresetFileLoadedThroughTheLoaderIsCapturedBackUnchanged)
{
    // Constant, as it is the reference for both the parameters and the captured preset.
    const JuceKelvoraLib::PresetData file = Bright();
    JuceKelvoraLib::PresetLoader& loader = *mController->Presets().GetPresetLoader();

    // Prepares the preset without applying it; the parameters change with LoadPendingPreset.
    ASSERT_EQ(loader.InitPresetToLoad(0, WritePresetFile("Bright", file), false), JuceKelvoraLib::PresetLoader::kPrepared);
    loader.LoadPendingPreset();
    // The loading state ends when the controller handles the slot notice.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));

    for (const auto& [name, value] : file.mValues)
        EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf(name)), value) << name;
    // Capturing builds a preset from the plug-in's present state, so a value lost on the way in or
    // on the way out shows up here.
    const JuceKelvoraLib::PresetData captured = mController->Presets().GetCurrentPresetData();
    EXPECT_EQ(captured.mId.mName, "Bright");
    EXPECT_EQ(captured.mId.mPack, "User Pack");
    for (const auto& [name, value] : file.mValues)
    {
        // Asserted before at(), which would throw for a missing name and hide which one it was.
        ASSERT_EQ(captured.mValues.count(name), 1u) << name;
        EXPECT_FLOAT_EQ(captured.mValues.at(name), value) << name;
    }
    ASSERT_EQ(captured.mStringValues.count("Harmonics"), 1u);
    EXPECT_EQ(captured.mStringValues.at("Harmonics"), file.mStringValues.at("Harmonics"));
    // The preset now carries the version of this build, not the one it was saved with.
    EXPECT_EQ(mController->Presets().GetEditedPreset().mPreset.mId.mInstrumentVersion, "1.1.1.1263");
    // Taking on the build's version must not count as an edit.
    EXPECT_FALSE(mController->Presets().GetEditedPreset().mModified);
    EXPECT_TRUE(NoSlotLocked());
}

TEST_F(PresetPluginManagerLoadTest, ALoadAsksTheHostToRereadAndIsOneUndoStepButAHostStateIsNeither)
{
    // Counts the ends instead of keeping a flag, so the wait for the second load (2) can't be
    // satisfied by the first (1).
    struct SEndRecorder : JuceKelvoraLib::IPresetManager::IListener
    {
        void OnPresetLoadingEnded() override { ++mEnded; }
        int mEnded = 0;
    } listener;
    ControllerTest::RestartRecorder host;
    mController->setComponentHandler(&host);
    mController->Presets().AddListener(&listener);
    // The number is compared relative to this one, since the set-up may already have made
    // transactions.
    const uint64_t before = mController->GetUndoSystem()->GetNumberOfTransactions();

    JuceKelvoraLib::PresetData preset = Bright();
    EXPECT_TRUE(mController->Presets().Load(preset, 0));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return listener.mEnded == 1; }));
    EXPECT_THAT(host.mRestarts, ::testing::Contains(Steinberg::Vst::kParamValuesChanged));
    // Bright changes ten values and a string, yet the user takes the load back in one step, so the
    // count rises by 1.
    EXPECT_EQ(mController->GetUndoSystem()->GetNumberOfTransactions(), before + 1);

    // Removes the request recorded for the first load, or the check that a host state sends none
    // would fail on it.
    host.mRestarts.clear();
    JuceKelvoraLib::PresetData state = Bright();
    // Unlike Bright's 0.6, so that the value read below proves the state was applied over the
    // earlier load.
    state.mValues["Cutoff"] = 0.2f;
    EXPECT_TRUE(mController->setStateFromPresetData(state, true));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return listener.mEnded == 2; }));
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), 0.2f);
    EXPECT_THAT(host.mRestarts, ::testing::Not(::testing::Contains(Steinberg::Vst::kParamValuesChanged)));
    EXPECT_FALSE(mController->IsPresetLoading());
    EXPECT_TRUE(mController->GetUndoSystem()->IsEnabled());

    // The listener and the host are locals, while the controller belongs to the fixture and
    // outlives them, so both are taken out before they go. The checks above are EXPECTs, which let
    // a failing test get this far.
    mController->Presets().RemoveListener(&listener);
    mController->setComponentHandler(nullptr);
}

TEST_F(PresetPluginManagerLoadTest, AHostStateBringsItsSlotsItsModifiedMarkAndShowsItsName)
{
    struct SAnnouncements : JuceKelvoraLib::IPresetManager::IListener
    {
        void OnSlotPresetSelected(const JuceKelvoraLib::PresetDataId& id, int32_t slot, int32_t single) override
        {
            mNames.push_back(id.mName);
            mSlot = slot;
            mSingle = single;
        }
        std::vector<std::string> mNames;
        // -5 is neither of the expected results, 0 and -1, so a listener that was never called
        // can't pass.
        int32_t mSlot = -5;
        int32_t mSingle = -5;
    } listener;
    mController->Presets().AddListener(&listener);

    JuceKelvoraLib::PresetData state = Bright();
    state.mSlotIds.resize(1);
    state.mSlotIds[0].mName = "Inner";
    state.mSlotChildren.resize(1);
    // The modified mark travels in the preset's metadata. It is heeded when the second argument of
    // setStateFromPresetData says that the preset is a host state.
    state.mId.mMetadata[WrapperLib::BaseController::kStateModifiedKey] = "1";
    EXPECT_TRUE(mController->setStateFromPresetData(state, true));

    const auto& edited = mController->Presets().GetEditedPreset();
    EXPECT_TRUE(edited.mModified);
    ASSERT_EQ(edited.mPreset.mSlotIds.size(), 1u);
    EXPECT_EQ(edited.mPreset.mSlotIds[0].mName, "Inner");
    EXPECT_EQ(edited.mPreset.mSlotChildren.size(), 1u);
    EXPECT_EQ(mController->HardwareDisplay().GetTopLine(), "Preset:");
    // No star here although the preset is modified: a host state shows the plain name, unlike a
    // load from the browser.
    EXPECT_EQ(mController->HardwareDisplay().GetBottomLine(), "Bright");
    // The display is already right at this point, but the announcement to listeners needs the
    // message loop to run.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !listener.mNames.empty(); }));
    EXPECT_THAT(listener.mNames, ::testing::Contains("Bright"));
    EXPECT_EQ(listener.mSlot, 0);
    EXPECT_EQ(listener.mSingle, -1);

    // Without the mark, or from a preset rather than a state, the preset loads clean.
    for (const bool fromState : {true, false})
    {
        JuceKelvoraLib::PresetData clean = Bright();
        // Each pass lacks one of the two conditions: the first is a state without the mark, the
        // second has the mark but isn't a state.
        if (!fromState)
            clean.mId.mMetadata[WrapperLib::BaseController::kStateModifiedKey] = "1";
        EXPECT_TRUE(mController->setStateFromPresetData(clean, fromState));
        // The state above left the mark at true, so the first pass also shows that a load clears
        // it.
        EXPECT_FALSE(mController->Presets().GetEditedPreset().mModified) << fromState;
    }
    mController->Presets().RemoveListener(&listener);
}

TEST_F(PresetPluginManagerLoadTest, AThrowingLoadLeavesNoSlotLockedAndTheNextBlockSounds)
{
    // Shows that the plug-in sounds before the failure; otherwise silence afterwards would say
    // nothing about the locks.
    ASSERT_GT(PlayBlock(true), 0.0f);
    PlayBlock(false);
    // Remembered, because a failed load has to put undo back as it found it.
    const bool undoEnabled = mController->GetUndoSystem()->IsEnabled();
    JuceKelvoraLib::PresetData preset = Bright();

    // Makes the controller throw while values are being applied, in the middle of a load. Both
    // routes must turn that into a false result, not let the exception out.
    mController->mThrowOnChange = true;
    EXPECT_FALSE(mController->Presets().Load(preset, 0));
    // A host state that fails the same way.
    EXPECT_FALSE(mController->setStateFromPresetData(Bright(), true));
    mController->mThrowOnChange = false;

    EXPECT_TRUE(NoSlotLocked());
    EXPECT_FALSE(mController->IsPresetLoading());
    EXPECT_FALSE(mController->IsRestoringState());
    EXPECT_FALSE(mController->IsApplyingState());
    EXPECT_EQ(mController->GetUndoSystem()->IsEnabled(), undoEnabled);
    // Slots are checked one by one: a load state other than 0 would mean that the failed load was
    // still open for that slot.
    for (uint32_t slot = 0; slot < WrapperLib::BaseController::kSlotCount; ++slot)
        EXPECT_EQ(mController->GetSlotLoadState(slot).load(), 0) << slot;
    // A new note sounds at once.
    EXPECT_GT(std::max(PlayBlock(true), PlayBlock(false)), 0.0f);
    // And the next load goes through.
    preset = Bright();
    EXPECT_TRUE(mController->Presets().Load(preset, 0));
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), 0.6f);
}

TEST_F(PresetPluginManagerLoadTest, ALoadWhileTheHostPlaysWaitsForTheAudioSideAndFreesTheSlots)
{
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    // Plays the host's audio thread, processing block after block while the test thread loads. The
    // two share the controller and the atomics.
    std::thread audio([&] {
        while (!stop.load())
        {
            Vst3Fake::ProcessCall call(kBlock);
            mController->process(call.mData);
            ++blocks;
        }
    });
    // Waits for a first finished block, so that the load meets an audio side which is really
    // running.
    while (blocks.load() == 0)
        std::this_thread::yield();

    JuceKelvoraLib::PresetData preset = Bright();
    const bool loaded = mController->Presets().Load(preset, 0);
    const int blocksAfterLoad = blocks.load();
    // Two more blocks, because one may have been under way when the count was read: from 10, block
    // 11 could have begun during the load, but block 12 lies wholly after it.
    while (blocks.load() < blocksAfterLoad + 2)
        std::this_thread::yield();
    stop.store(true);
    // Joined before the checks, so they read a controller no longer in use by the other thread. A
    // std::thread destroyed while still joinable would end the program.
    audio.join();

    EXPECT_TRUE(loaded);
    EXPECT_TRUE(NoSlotLocked());
    EXPECT_EQ(mController->GetSlotLoadState(0).load(), 0);
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), 0.6f);
}
} // namespace
#endif
