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

// A message thread held back while the host plays on: far more values than the ring between the
// audio side and the controller holds. The state taken then, and the values once the drains have
// run, are the last ones played, for every parameter.
TEST_F(ControllerHostPlayedTest, AFullRingOfPlayedValuesLosesNoParametersLatestValue)
{
    const uint32_t cutoff = IdOf("Cutoff");
    const uint32_t resonance = IdOf("Resonance");
    constexpr int kBlocks = 3000; // two values each: beyond the ring's 4 096 entries
    const auto cutoffAt = [](int block) { return 0.125 + 0.5 * block / kBlocks; };
    const auto resonanceAt = [](int block) { return 0.75 - 0.5 * block / kBlocks; };
    for (int block = 0; block < kBlocks; ++block)
    {
        Vst3Fake::ProcessCall call(kBlock);
        call.mParams.Add(cutoff, {{0, cutoffAt(block)}});
        call.mParams.Add(resonance, {{0, resonanceAt(block)}});
        ASSERT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    }
    const auto last = [](double value) { return static_cast<float>(value); };
    EXPECT_FLOAT_EQ(SavedValue("Cutoff"), last(cutoffAt(kBlocks - 1)));
    EXPECT_FLOAT_EQ(SavedValue("Resonance"), last(resonanceAt(kBlocks - 1)));
    // The ring's older entries, drained after, bring nothing older back.
    WrapperLib::ProcessDataManager& processData = *mController->GetProcessDataManager();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return processData.AreDrainsIdle(); }));
    EXPECT_FLOAT_EQ(Value("Cutoff"), last(cutoffAt(kBlocks - 1)));
    EXPECT_FLOAT_EQ(Value("Resonance"), last(resonanceAt(kBlocks - 1)));
}

// A host flushes its parameters with a block of no samples and no buses (before it saves, say):
// the block's changes are played like any other's.
TEST_F(ControllerHostPlayedTest, ABlockOfNoSamplesPlaysItsChanges)
{
    ASSERT_NE(Value("Cutoff"), 0.375f);
    Vst3Fake::ProcessCall flush(0, {}, {});
    flush.mParams.Add(IdOf("Cutoff"), {{0, 0.375}});
    ASSERT_EQ(mController->process(flush.mData), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(SavedValue("Cutoff"), 0.375f);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Value("Cutoff") == 0.375f; }));
}
} // namespace
#endif
