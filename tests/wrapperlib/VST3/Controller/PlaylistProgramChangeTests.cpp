// The host's program change and bank select in the real plug-in: they pick presets of the
// playlists, whose copies the browser loads.

#include "PresetPluginTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
class PlaylistProgramChangeTest : public PluginFixture
{
protected:
    JuceKelvoraLib::PlaylistController& Playlists()
    {
        auto* browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(
            &mController->Presets().GetPresetBrowserController());
        EXPECT_NE(browser, nullptr);
        EXPECT_NE(browser->GetPlaylistControllerObject(), nullptr);
        return *browser->GetPlaylistControllerObject();
    }
    static JuceKelvoraLib::PresetData AtVolume(const std::string& name, float volume)
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentIndex = 51;
        preset.mValues = {{"Volume", volume}};
        return preset;
    }
    // A host's MIDI message on channel 1, as its helper parameter carries it.
    void Send(uint32_t id, int32_t value)
    {
        EXPECT_EQ(mController->setParamNormalized(id, value / 127.0), Steinberg::kResultOk);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    }
    uint32_t ProgramChange() const { return IdOf("VST_ProgramChange_0"); }
    uint32_t BankSelect() const { return mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0); }
    float Volume() const { return mController->GetParamValue(IdOf("Volume")); }
};

TEST_F(PlaylistProgramChangeTest, ProgramChangesLoadPresetsOfTheBankThatBankSelectChose)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    ASSERT_TRUE(playlists.CreatePlaylist("Set One", -1, false));
    playlists.AddPresetsToPlaylist({AtVolume("Loud", 0.8f), AtVolume("Soft", 0.2f)}, 0, -1);
    ASSERT_TRUE(playlists.CreatePlaylist("Set Two", -1, false));
    playlists.AddPresetsToPlaylist({AtVolume("Loud Again", 0.8f)}, 1, -1);
    ASSERT_EQ(playlists.GetRowCount(), 5);

    Send(ProgramChange(), 1);
    EXPECT_FLOAT_EQ(Volume(), 0.2f);
    EXPECT_EQ(playlists.GetCurrentPreset().mName, "Soft");

    Send(BankSelect(), 1);
    Send(ProgramChange(), 0);
    EXPECT_FLOAT_EQ(Volume(), 0.8f);
    EXPECT_EQ(playlists.GetCurrentPreset().mName, "Loud Again");
    EXPECT_EQ(mController->Presets().GetEditedPreset().mPreset.mId.mName, "Loud Again");
}

// After a load the host reads every value back and hands it to the controller again: the
// program change reads as the program it chose, and its echo, the sound unchanged since, loads
// nothing (a load would ask for another read-back, and so on).
TEST_F(PlaylistProgramChangeTest, TheHostsEchoOfAProgramChangeLoadsNothing)
{
    struct SLoadCounter : JuceKelvoraLib::IPresetManager::IListener
    {
        void OnPresetLoadingEnded() override { ++mLoads; }
        int mLoads = 0;
    } counter;
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    ASSERT_TRUE(playlists.CreatePlaylist("Set One", -1, false));
    playlists.AddPresetsToPlaylist({AtVolume("Loud", 0.8f), AtVolume("Soft", 0.2f)}, 0, -1);
    mController->Presets().AddListener(&counter);

    Send(ProgramChange(), 1);
    ASSERT_EQ(playlists.GetCurrentPreset().mName, "Soft");
    ASSERT_GT(counter.mLoads, 0);
    const int loads = counter.mLoads;
    const double echoed = mController->getParamNormalized(ProgramChange());
    EXPECT_NEAR(echoed, 1 / 127.0, 1e-6);
    EXPECT_EQ(mController->setParamNormalized(ProgramChange(), echoed), Steinberg::kResultOk);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    EXPECT_EQ(counter.mLoads, loads) << "no load of the same program again";
    EXPECT_EQ(playlists.GetCurrentPreset().mName, "Soft");

    Send(ProgramChange(), 0);
    EXPECT_EQ(playlists.GetCurrentPreset().mName, "Loud");
    EXPECT_FLOAT_EQ(Volume(), 0.8f);
    mController->Presets().RemoveListener(&counter);
}

// A user who changed the sound resends the program to get back to the stored one: the same
// program loads its preset again.
TEST_F(PlaylistProgramChangeTest, TheSameProgramAfterAnEditLoadsItsPresetAgain)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    ASSERT_TRUE(playlists.CreatePlaylist("Set One", -1, false));
    playlists.AddPresetsToPlaylist({AtVolume("Loud", 0.8f), AtVolume("Soft", 0.2f)}, 0, -1);

    Send(ProgramChange(), 1);
    ASSERT_EQ(playlists.GetCurrentPreset().mName, "Soft");
    // The host moves a value (or the user one in the editor): the preset is changed.
    mController->SetParamValue(WrapperLib::kSourceHost, IdOf("Volume"), 0.5f);
    ASSERT_FLOAT_EQ(Volume(), 0.5f);
    ASSERT_TRUE(mController->Presets().GetEditedPreset().mModified);

    Send(ProgramChange(), 1);
    EXPECT_EQ(playlists.GetCurrentPreset().mName, "Soft");
    EXPECT_FLOAT_EQ(Volume(), 0.2f) << "the stored sound again";
    EXPECT_NEAR(mController->getParamNormalized(ProgramChange()), 1 / 127.0, 1e-6);

    // After a bank select the same number is another bank's preset.
    ASSERT_TRUE(playlists.CreatePlaylist("Set Two", -1, false));
    playlists.AddPresetsToPlaylist({AtVolume("Loud Again", 0.9f), AtVolume("Soft Again", 0.3f)}, 1, -1);
    Send(BankSelect(), 1);
    Send(ProgramChange(), 1);
    EXPECT_EQ(playlists.GetCurrentPreset().mName, "Soft Again");
    EXPECT_FLOAT_EQ(Volume(), 0.3f);
}
} // namespace
#endif
