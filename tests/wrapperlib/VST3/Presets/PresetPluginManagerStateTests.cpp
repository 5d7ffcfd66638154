// The plug-in's preset manager outside a load: its reserved parameters, its statistics, the
// sound-design marker and what it answers without a controller.

#include "ControllerParametersTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "FileSizeLimit.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace ControllerTest;
using ::testing::HasSubstr;

namespace
{
// Tests a preset manager created by hand, in two ways: with a controller made by BuildWith for the
// tests that touch parameters, and with a null controller for statistics, the sound-design marker
// and the answers given when there is nothing to act on.
class PresetPluginManagerStateTest : public ParametersFixture
{
protected:
    // A controller whose main slot has the given internal parameters, and its manager.
    void BuildWith(const std::string& internal, const std::string& name)
    {
        // The manager was given a pointer to the controller, so it goes before the controller is
        // released.
        mManager.reset();
        if (mController != nullptr)
            mController->release();
        mController = nullptr;
        LoaderTest::SDescription description;
        description.mInternal = internal;
        // A fatal failure in Build returns here, so no manager is made for a controller that
        // wasn't built. Callers wrap BuildWith in the same macro, because the return leaves this
        // helper and not the test.
        ASSERT_NO_FATAL_FAILURE(Build(description, name));
        mManager = std::make_unique<WrapperLib::PresetManager>(mController);
    }

    void TearDown() override
    {
        // Same order as in BuildWith: the manager first, then the fixture's own clean-up.
        mManager.reset();
        ParametersFixture::TearDown();
    }

    float InternalValue(const std::string& name)
    {
        const void* data = nullptr;
        uint32_t size = 0;
        mController->GetParamData(IdOf(name), size, data, nullptr);
        // -1 is the answer when the parameter has no data or its size isn't that of a float. It
        // lies outside the 0 to 1 the tests expect, so a failed read can't look like a result.
        float value = -1.0f;
        if (data != nullptr && size == sizeof value)
            std::memcpy(&value, data, sizeof value);
        return value;
    }

    std::unique_ptr<WrapperLib::PresetManager> mManager;
};

TEST_F(PresetPluginManagerStateTest, TheHardwareParametersAreWrittenAsTheirItemPositions)
{
    ASSERT_NO_FATAL_FAILURE(BuildWith("", "hardware.xml"));
    // "Hardware TastroTwo Filter Display" has ten items: "Off" and nine buttons.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {2.0f, 2.0f / 9.0f}, {2.7f, 2.0f / 9.0f}, {9.0f, 1.0f}};
    for (const auto& [index, written] : cases)
    {
        mManager->SetHardwareFilterDisplay(index);
        EXPECT_FLOAT_EQ(InternalValue("Hardware TastroTwo Filter Display"), written) << index;
    }
    mManager->SetHardwareFilterMode(1.0f);
    EXPECT_FLOAT_EQ(InternalValue("Hardware TastroTwo Filter Mode"), 1.0f);
    // Writing them does not make the edited preset modified.
    EXPECT_FALSE(mManager->GetEditedPreset().mModified);
}

TEST_F(PresetPluginManagerStateTest, TheReducedViewIndexFollowsTheMinimalisticView)
{
    ASSERT_NO_FATAL_FAILURE(BuildWith("", "view.xml"));
    const uint32_t id = IdOf("Minimalistic View");
    // The index runs from 0 to 3, and the negative -0.5 gives 0 instead of a negative index. The
    // order goes up and down, so an index that merely grew would be caught.
    const std::pair<float, int32_t> cases[] = {{0.0f, 0}, {0.5f, 2}, {1.0f, 3}, {-0.5f, 0}, {0.3f, 1}};
    for (const auto& [value, index] : cases)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, id, WrapperLib::ParamValue(value));
        EXPECT_EQ(mManager->GetReducedViewIndex(), index) << value;
        // Any value above zero switches the view on; 0 and -0.5 leave it off.
        EXPECT_EQ(mManager->IsReducedViewEnabled(), value > 0.0f) << value;
    }
}

TEST_F(PresetPluginManagerStateTest, StatisticsCountFromOneAndLogTheirValue)
{
    // Turns on the logging of statistics, without which the line searched for at the end would not
    // be in the sink.
    Configure("LogInRelease 1\nstats info\n");
    WrapperLib::PresetManager manager(nullptr);

    // The first call finds no entry and stores "1", the second makes it "2". Values are kept as
    // text, so counts and names such as the host's share one table.
    manager.IncrementStatistic("Session", "SetState");
    manager.IncrementStatistic("Session", "SetState");
    manager.SetStatistic("Session", "HostName", "Host");
    // A value that is no count starts again.
    manager.SetStatistic("Views", "Slot", "many");
    manager.IncrementStatistic("Views", "Slot");

    const WrapperLib::PresetManager::StatisticsTable expected = {
        {"Session", {{"SetState", "2"}, {"HostName", "Host"}}}, {"Views", {{"Slot", "1"}}}};
    // Compares the whole table, so a section or property nobody asked for would fail too.
    EXPECT_EQ(manager.GetStatistics(), expected);
    const std::vector<std::string> lines = SinkLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("[Section] Session [Property] SetState : 2") != std::string::npos;
    }));
}

TEST_F(PresetPluginManagerStateTest, TheSoundDesignSwitchLivesInItsMarkerFile)
{
    const std::string marker = WrapperLib::PresetManager::GetSoundDesignMarkerPath();
    // The marker's folder is made here, before a manager tries to write into it.
    std::filesystem::create_directories(std::filesystem::path(marker).parent_path());
    {
        // Availability is settled when a manager is created, from whether the marker exists. This
        // one found none, so it stays unavailable even after the switch has written the file,
        // while the mode itself changes at once.
        WrapperLib::PresetManager manager(nullptr);
        EXPECT_FALSE(manager.IsSoundDesignModeAvailable());
        EXPECT_FALSE(manager.GetSoundDesignMode());
        manager.SetSoundDesignMode(true);
        EXPECT_TRUE(manager.GetSoundDesignMode());
        EXPECT_FALSE(manager.IsSoundDesignModeAvailable());
        EXPECT_EQ(CoreTest::ReadFile(marker), "1");
    }
    {
        // A second manager stands for the next start: it finds the marker with "1", so the mode is
        // both available and on.
        WrapperLib::PresetManager manager(nullptr);
        EXPECT_TRUE(manager.IsSoundDesignModeAvailable());
        EXPECT_TRUE(manager.GetSoundDesignMode());
        manager.SetSoundDesignMode(false);
        // Switching off writes "0" and keeps the file, since removing it would make the mode
        // unavailable at the next start.
        EXPECT_EQ(CoreTest::ReadFile(marker), "0");
    }
    // The third start tells the two questions apart: the file exists, so the mode is available,
    // but its digit is "0", so it is off.
    WrapperLib::PresetManager manager(nullptr);
    EXPECT_TRUE(manager.IsSoundDesignModeAvailable());
    EXPECT_FALSE(manager.GetSoundDesignMode());
}

// A marker that cannot take its digit (a full disk): the switch is refused, the marker keeps
// its "1", and the next start is in the mode still.
TEST_F(PresetPluginManagerStateTest, ASwitchThatCannotBeStoredLeavesTheModeAndItsMarker)
{
    const std::string marker = WrapperLib::PresetManager::GetSoundDesignMarkerPath();
    std::filesystem::create_directories(std::filesystem::path(marker).parent_path());
    // Starts with the mode on, so a refused switch to off has something to lose.
    CoreTest::WriteFile(marker, "1");
    {
        WrapperLib::PresetManager manager(nullptr);
        ASSERT_TRUE(manager.GetSoundDesignMode());
        {
            // With a limit of 0 bytes no file can take data, as on a full disk. The inner scope
            // lifts the limit again before the marker is read back.
            const TestSupport::ScopedFileSizeLimit full(0);
            EXPECT_FALSE(manager.SetSoundDesignMode(false));
        }
        EXPECT_TRUE(manager.GetSoundDesignMode());
        // The old digit must still be there: a marker emptied before the failed write would lose
        // the mode.
        EXPECT_EQ(CoreTest::ReadFile(marker), "1");
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(marker).parent_path()))
            EXPECT_EQ(entry.path().filename().string().find("sounddesignmode.txt."), std::string::npos)
                << "left beside: " << entry.path();
    }
    WrapperLib::PresetManager manager(nullptr);
    EXPECT_TRUE(manager.GetSoundDesignMode());
}

TEST_F(PresetPluginManagerStateTest, WithoutAControllerNothingIsChangedAndALoadAnswersTrue)
{
    WrapperLib::PresetManager manager(nullptr);
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = "Lead";

    // Load answers true although nothing is loaded: the edited preset keeps its empty name instead
    // of becoming "Lead". ApplyStateFromPresetData, below, answers false in the same situation.
    EXPECT_TRUE(manager.Load(preset, 0));
    EXPECT_EQ(manager.GetEditedPreset().mPreset.mId.mName, "");
    // Even with no controller the edited preset carries the instrument's index, 51.
    EXPECT_EQ(manager.GetEditedPreset().mPreset.mId.mInstrumentIndex, 51);
    EXPECT_EQ(manager.GetMapControllerTab(), 0.0f);
    EXPECT_FALSE(manager.IsPresetLoading());
    EXPECT_EQ(manager.GetUndoSystem(), nullptr);
    EXPECT_EQ(manager.GetParameterNameFromDisplayName("Volume"), "");
    EXPECT_FALSE(manager.ApplyStateFromPresetData(preset));
    EXPECT_EQ(manager.GetCurrentPresetData().mId.mName, "");
}

TEST_F(PresetPluginManagerStateTest, ConversionsAreRefusedWhileTheLoaderHoldsAPendingPreset)
{
    Configure("LogInRelease 1\npreset debug\n");
    WrapperLib::PresetManager manager(nullptr);
    const std::string path = mDir.File("Lead.preset");
    JuceKelvoraLib::PresetData file;
    file.mId.mName = "Lead";
    file.mId.mPack = "Pack";
    file.mId.mInstrumentIndex = 51;
    {
        std::ofstream stream(path, std::ios::binary);
        JuceKelvoraLib::SavePresetDataToStream(stream, file);
    }
    // Prepared but never applied, so the loader goes on holding the preset for the rest of the
    // test.
    ASSERT_EQ(manager.GetPresetLoader()->InitPresetToLoad(0, path, false), JuceKelvoraLib::PresetLoader::kPrepared);

    EXPECT_FALSE(manager.ConvertSingleToMultiOnSlot1());
    EXPECT_FALSE(manager.RemoveSlotToSingle(2));

    EXPECT_EQ(manager.GetEditedPreset().mPreset.mId.mMode, 0);
    // The refused conversions must not use up or drop the pending preset.
    EXPECT_TRUE(manager.GetPresetLoader()->HasPendingPreset());
    const std::vector<std::string> lines = SinkLines();
    auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // The messages show why the calls returned false: because of the pending load, and not because
    // this manager has no controller.
    EXPECT_TRUE(logged("Cannot convert to multi during a preset load"));
    EXPECT_TRUE(logged("Cannot come back to single during a preset load"));
}
} // namespace
