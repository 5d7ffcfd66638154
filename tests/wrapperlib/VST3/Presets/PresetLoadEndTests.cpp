// The end of a preset load in the real plug-in: the notes-off pulses that reach the processor,
// the display text the browser gives, and a load that finds no browser.

#include "PresetPluginTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <gmock/gmock.h>

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
class ShownLiveView : public JuceKelvoraLib::IPlaylistView
{
public:
    bool IsLiveViewVisible() const override { return true; }
};

class PresetLoadEndTest : public PluginFixture
{
protected:
    static JuceKelvoraLib::PresetData Preset(const std::string& name, float cutoff)
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "User Pack";
        preset.mId.mInstrumentIndex = 51;
        preset.mId.mInstrumentVersion = "1.0.0";
        preset.mValues = {{"Volume", 0.3f}, {"Cutoff", cutoff}, {"Resonance", 0.35f}};
        return preset;
    }

    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        auto* browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(
            &mController->Presets().GetPresetBrowserController());
        EXPECT_NE(browser, nullptr);
        return *browser;
    }

    bool LoadAndSettle(JuceKelvoraLib::PresetData preset)
    {
        const bool loaded = mController->Presets().Load(preset, 0);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
        return loaded;
    }
};

TEST_F(PresetLoadEndTest, ALoadPulsesNotesOffAndSoundsOffToTheProcessorOnceEachWhileTheSlotIsHeld)
{
    mController->mWatchedId = IdOf("Cutoff");
    mController->mProcessorSends.clear();
    ASSERT_TRUE(LoadAndSettle(Preset("Bright", 0.6f)));

    using Send = PluginController::SProcessorSend;
    std::vector<std::pair<std::string, float>> pulses;
    for (const Send& send : mController->mProcessorSends)
    {
        SCOPED_TRACE(send.mName + " " + std::to_string(send.mValue));
        EXPECT_EQ(send.mSlot, 0u);
        EXPECT_TRUE(send.mLocked);
        // The preset's values are in place before the first pulse.
        EXPECT_FLOAT_EQ(send.mWatched, 0.6f);
        pulses.emplace_back(send.mName, send.mValue);
    }
    EXPECT_THAT(pulses, ::testing::ElementsAre(::testing::Pair("VST3_CtrlAllNotesOff", 1.0f),
                                               ::testing::Pair("VST3_CtrlAllNotesOff", 0.0f),
                                               ::testing::Pair("VST3_CtrlAllSoundsOff", 1.0f),
                                               ::testing::Pair("VST3_CtrlAllSoundsOff", 0.0f)));
    EXPECT_TRUE(NoSlotLocked());
}

TEST_F(PresetLoadEndTest, AHeldNoteEndsWhenAPresetLoads)
{
    ASSERT_GT(PlayBlock(true), 0.0f);
    ASSERT_TRUE(LoadAndSettle(Preset("Bright", 0.6f)));
    // The notes-off releases the voice: it fades out instead of sounding on.
    float last = 1.0f;
    for (int block = 0; block < 200 && last > 0.0f; ++block)
        last = PlayBlock(false);
    EXPECT_EQ(last, 0.0f);
}

TEST_F(PresetLoadEndTest, TheDisplayAfterALoadIsTheBrowsersText)
{
    ASSERT_TRUE(LoadAndSettle(Preset("Bright", 0.6f)));
    EXPECT_EQ(mController->HardwareDisplay().GetTopLine(), "Preset:");
    EXPECT_EQ(mController->HardwareDisplay().GetBottomLine(), "*Bright");

    // The playlist's live view shows "Live" at its entry "Saw Lead".
    JuceKelvoraLib::PresetBrowserController& browser = Browser();
    if (browser.GetPlaylistControllerObject() == nullptr)
        browser.CreatePlaylistController();
    JuceKelvoraLib::PlaylistController& playlists = *browser.GetPlaylistControllerObject();
    ShownLiveView view;
    browser.SetPlaylistComponent(&view);
    JuceKelvoraLib::SPlaylist live;
    live.mIdx = 0;
    live.mName = "Live";
    playlists.mPlaylists = {live};
    JuceKelvoraLib::SPlaylistRow header;
    header.mIsPlaylist = true;
    header.mPlaylist = live;
    JuceKelvoraLib::SPlaylistRow entry;
    entry.mPreset.mFilePath = mDir.File("Live/Saw Lead");
    playlists.mRows = {header, entry};
    playlists.mCurrentRow = 1;

    ASSERT_TRUE(LoadAndSettle(Preset("Saw Lead", 0.5f)));
    // The display parameter holds 32 bytes: two full lines lose the last character.
    const std::string expected = WrapperLib::FormatPresetNameForDisplay({"Saw Lead", "Live", true}).substr(0, 32);
    EXPECT_EQ(mController->HardwareDisplay().GetTopLine(), expected.substr(0, expected.find('\n')));
    EXPECT_EQ(mController->HardwareDisplay().GetBottomLine(), expected.substr(expected.find('\n') + 1));
    EXPECT_EQ(mController->HardwareDisplay().GetTopLine(), "<" + WrapperLib::CentreInField("Live", 14) + ">");
    browser.SetPlaylistComponent(nullptr);
}

// Without a browser the undo recording refuses a user's load before anything changes; a host
// state records no undo step and reaches the end of the load, where only the display is left.
TEST_F(PresetLoadEndTest, WithoutABrowserAHostStateStillLoadsAndLogsTheMissingBrowser)
{
    ASSERT_TRUE(LoadAndSettle(Preset("Bright", 0.6f)));
    mController->Presets().SetPresetBrowserController(nullptr);

    EXPECT_TRUE(mController->setStateFromPresetData(Preset("Dark", 0.2f), true)) << LoggedText();
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), 0.2f);
    EXPECT_THAT(Logged("The preset Browser Controller hasn't been created yet"), ::testing::SizeIs(1));
    EXPECT_THAT(Logged("preset load failed"), ::testing::IsEmpty());
    EXPECT_TRUE(NoSlotLocked());
    // The loading state ends all the same, and with it undo recording comes back.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    EXPECT_THAT(Logged("message of kind 2 failed"), ::testing::IsEmpty());
}

class PresetLoadMacroTest : public PresetLoadEndTest
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(PresetLoadMacroTest, AMacroTurnedInTheBlockBeforeALoadLeavesTheLoadedCutoff)
{
    uint32_t cutoff = 0;
    ASSERT_TRUE(mController->GetParamMappingMgr().GetMappedParamIdByName("Macro 1", cutoff, 0));
    ASSERT_EQ(cutoff, IdOf("Cutoff"));
    PlayBlock(true);
    PlayBlock(false, {{IdOf("Macro 1"), 1.0}});

    ASSERT_TRUE(LoadAndSettle(Preset("Dark", 0.2f)));
    const float loaded = mController->GetParamValue(IdOf("Cutoff"));
    // Blocks and drains after the load bring nothing of the turn before it.
    for (int block = 0; block < 4; ++block)
    {
        PlayBlock(false);
        TestWaits::PumpFor(2 * WrapperLib::ProcessDataManager::kDrainPeriodMs);
    }
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), loaded);
    EXPECT_FLOAT_EQ(loaded, 0.2f);
}
} // namespace
#endif
