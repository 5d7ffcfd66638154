// A host that changes a parameter only through process (its automation, a control surface)
// and saves right after: the saved state holds what was played.

#include "PresetPluginTestSupport.h"
#include "StateStreamFakes.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <gmock/gmock.h>

#include <sstream>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;
using StateFakes::MemoryStream;

namespace
{
class ControllerHostPlayedTest : public PluginFixture
{
protected:
    void PlayChange(uint32_t id, std::vector<std::pair<Steinberg::int32, double>> points)
    {
        Vst3Fake::ProcessCall call(kBlock);
        call.mParams.Add(id, std::move(points));
        ASSERT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    }

    float SavedValue(const std::string& name)
    {
        MemoryStream stream;
        EXPECT_EQ(mController->getState(&stream), Steinberg::kResultOk);
        JuceKelvoraLib::PresetData saved;
        std::istringstream text(stream.Bytes());
        JuceKelvoraLib::LoadPresetDataFromStream(saved, text);
        const auto found = saved.mValues.find(name);
        if (found == saved.mValues.end())
        {
            ADD_FAILURE() << name << " not saved";
            return -1.0f;
        }
        return found->second;
    }

    float Value(const std::string& name) { return mController->GetParamValue(IdOf(name)); }
};

TEST_F(ControllerHostPlayedTest, AChangeGivenOnlyThroughProcessIsWhatTheNextStateHolds)
{
    const uint32_t cutoff = IdOf("Cutoff");
    ASSERT_NE(Value("Cutoff"), 0.25f);
    PlayChange(cutoff, {{0, 0.6}, {100, 0.25}});
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Value("Cutoff") == 0.25f; }));
    EXPECT_FLOAT_EQ(SavedValue("Cutoff"), 0.25f);
    // Playing is not editing: the preset is not marked modified.
    EXPECT_FALSE(mController->Presets().GetEditedPreset().mModified);
}

TEST_F(ControllerHostPlayedTest, TheHostsChangeIsNotSentBackToTheHost)
{
    ControllerTest::HostRecorder host;
    mController->setComponentHandler(&host);
    PlayChange(IdOf("Resonance"), {{0, 0.7}});
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Value("Resonance") == 0.7f; }));
    EXPECT_THAT(host.mCalls, testing::IsEmpty());
    mController->setComponentHandler(nullptr);
}

TEST_F(ControllerHostPlayedTest, MidiControllerHelpersKeepToMidiLearnsRoad)
{
    const uint32_t helper = mController->GetFirstMIDICCHelperVstIndex(0);
    ASSERT_NE(helper, 0xFFFFFFFFu);
    const float before = mController->GetParamValue(helper);
    PlayChange(helper, {{0, 0.9}});
    // A value the host did play is drained in the same pass: wait for that one.
    PlayChange(IdOf("Cutoff"), {{0, 0.125}});
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Value("Cutoff") == 0.125f; }));
    EXPECT_FLOAT_EQ(mController->GetParamValue(helper), before);
}

// A value the host sets after it played another one is the host's last word, even when the
// played one is only drained later (the next time the host reads a value, say).
TEST_F(ControllerHostPlayedTest, AValueSetAfterAPlayedOneIsNotUndoneByALaterDrain)
{
    const uint32_t cutoff = IdOf("Cutoff");
    WrapperLib::ProcessDataManager& processData = *mController->GetProcessDataManager();
    processData.DrainIfDue();
    PlayChange(cutoff, {{0, 0.9}});
    ASSERT_EQ(mController->setParamNormalized(cutoff, 0.3), Steinberg::kResultOk);
    processData.TakeOverHostPlayedValues();
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.3f);
    EXPECT_FLOAT_EQ(SavedValue("Cutoff"), 0.3f);
}
} // namespace
#endif
