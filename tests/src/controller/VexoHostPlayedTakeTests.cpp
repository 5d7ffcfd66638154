// What the audio side played reaches the controller whichever way it is taken: in the drains'
// order, or first by a host's call, which takes each parameter's latest value (and the base the
// host played a macro's target at) in one pass and replays nothing older.

#include "VexoPluginTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/Params/IParamListener.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using Steinberg::Vst::ParamID;

class VexoHostPlayedTakeTest : public VexoTest::VexoMacrosFixture
{
protected:
    void SetUp() override
    {
        VexoMacrosFixture::SetUp();
        ASSERT_TRUE(TestWaits::PumpUntil([this] { return ParamIdTitled("Movement").has_value(); }));
    }

    ParamID HostIdOf(const std::string& title)
    {
        const std::optional<ParamID> id = ParamIdTitled(title);
        EXPECT_TRUE(id.has_value()) << "no parameter " << title;
        return id.value_or(0);
    }

    void PlayChanges(const std::vector<std::pair<ParamID, double>>& changes)
    {
        Vst3Fake::ProcessCall call(kBlock);
        for (const auto& change : changes)
            call.mParams.Add(change.first, {{0, change.second}});
        ASSERT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    }

    void PumpIdle()
    {
        WrapperLib::ProcessDataManager& processData = *mController->GetProcessDataManager();
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return processData.AreDrainsIdle(); }));
    }

    // The value a state holds of the parameter: given back over another one.
    double ValueInState(ParamID id, const std::string& state)
    {
        const double held = mController->getParamNormalized(id);
        mController->setParamNormalized(id, held > 0.5 ? 0.05 : 0.95);
        SetState(state);
        const double restored = mController->getParamNormalized(id);
        mController->setParamNormalized(id, held);
        return restored;
    }

};

struct STakeCase
{
    const char* mName;
    // The host's call between the blocks and the next drain; none for the drains' own order.
    std::function<void()> mCall;
    // The played ring already full when the volume is played: only the table holds it.
    bool mRingFull = false;
};

// The host plays the volume (a target of "Movement") at 0.3, then the macro at 0.9 in the next
// block, which moves the volume from the base the host played. However the controller takes
// those values, the next move of the macro starts from that base: every row ends with the
// volume, and the state that saves it, of the drains' own order.
TEST_F(VexoHostPlayedTakeTest, AMacrosNextMoveStartsFromTheBaseTheHostPlayedHoweverItWasTaken)
{
    const ParamID volume = HostIdOf("Volume");
    const ParamID movement = HostIdOf("Movement");
    const ParamID cutoff = HostIdOf("Cutoff");
    const ParamID resonance = HostIdOf("Resonance");
    const std::vector<STakeCase> cases = {
        {"the drains", nullptr},
        {"getParamNormalized", [this, cutoff] { mController->getParamNormalized(cutoff); }},
        {"setParamNormalized", [this, resonance] { mController->setParamNormalized(resonance, 0.4); }},
        {"getState", [this] { GetState(); }},
        {"a full ring", nullptr, true},
    };
    std::vector<double> volumes;
    std::vector<double> saved;
    for (const STakeCase& each : cases)
    {
        SCOPED_TRACE(each.mName);
        // Each row from the same start: the macro at 0.5, the volume's base the host's 0.8.
        ASSERT_EQ(mController->setParamNormalized(movement, 0.5), Steinberg::kResultOk);
        PlayChanges({{movement, 0.5}});
        PumpIdle();
        ASSERT_EQ(mController->setParamNormalized(volume, 0.8), Steinberg::kResultOk);
        PumpIdle();
        if (each.mRingFull)
            for (int block = 0; block < 5000; ++block)
                PlayChanges({{cutoff, 0.2 + 0.5 * block / 5000.0}});
        PlayChanges({{volume, 0.3}});
        PlayChanges({{movement, 0.9}});
        if (each.mCall)
            each.mCall();
        PumpIdle();
        PlayChanges({{movement, 0.1}});
        PumpIdle();
        volumes.push_back(mController->getParamNormalized(volume));
        saved.push_back(ValueInState(volume, GetState()));
        EXPECT_NEAR(saved.back(), volumes.back(), 1e-6);
        EXPECT_NEAR(volumes.back(), volumes.front(), 1e-6);
    }
    // The rows' volume is the played one moved by the macro, not the host's earlier 0.8's.
    EXPECT_LT(volumes.front(), 0.6);
}

// What records the values the controller's parameters take, but those of a preset load.
struct SPlayedListener final : WrapperLib::IParamListener
{
    void ParamChangedNotification(uint32_t paramId, const WrapperLib::ParamValue& value, int32_t source) override
    {
        if (mRecording && source != WrapperLib::kSourcePresetLoad && source != WrapperLib::kSourceState)
            mValues[paramId].push_back(value.GetFloat());
    }
    bool mRecording = false;
    std::map<uint32_t, std::vector<float>> mValues;
};

// Blocks have played 6 000 values of three parameters, more than the played ring holds, and
// the loop has not drained them: a host's call takes at most one value of each, the latest.
TEST_F(VexoHostPlayedTakeTest, AHostsCallAppliesAtMostTheLatestValueOfEachPlayedParameter)
{
    const std::vector<ParamID> played = {HostIdOf("Cutoff"), HostIdOf("Resonance"), HostIdOf("Detune")};
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    ASSERT_TRUE(playlists.CreatePlaylist("Set One", -1, false));
    JuceKelvoraLib::PresetData first;
    first.mId.mName = "First";
    first.mId.mPack = "Mine";
    first.mId.mInstrumentIndex = 51;
    first.mValues = {{"Volume", 0.6f}};
    JuceKelvoraLib::PresetData second = first;
    second.mId.mName = "Second";
    second.mValues = {{"Volume", 0.2f}};
    playlists.AddPresetsToPlaylist({first, second}, 0, -1);
    const ParamID programChange = HostIdOf("VST_ProgramChange_0");

    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"getState", [this] { GetState(); }},
        {"getParamNormalized", [this] { mController->getParamNormalized(HostIdOf("Volume")); }},
        {"a program change", [this, programChange] { mController->setParamNormalized(programChange, 1 / 127.0); }},
    };
    SPlayedListener listener;
    for (ParamID id : played)
        mController->RegisterController(id, &listener);
    WrapperLib::ProcessDataManager& processData = *mController->GetProcessDataManager();
    int round = 0;
    for (const auto& call : calls)
    {
        SCOPED_TRACE(call.first);
        ASSERT_TRUE(TestWaits::PumpQueued());
        PumpIdle();
        constexpr int kBlocks = 2000;
        const auto valueAt = [&round](size_t parameter, int block) {
            return static_cast<float>(0.1 + 0.1 * parameter + 0.2 * block / kBlocks + 0.01 * round);
        };
        for (int block = 0; block < kBlocks; ++block)
        {
            std::vector<std::pair<ParamID, double>> changes;
            for (size_t parameter = 0; parameter < played.size(); ++parameter)
                changes.emplace_back(played[parameter], valueAt(parameter, block));
            PlayChanges(changes);
        }
        // Its period passed: the host's call may run the loop's drain too.
        ASSERT_TRUE(TestWaits::PollUntil([&] { return processData.DrainMayBeDue(); }));
        listener.mValues.clear();
        listener.mRecording = true;
        call.second();
        listener.mRecording = false;
        for (size_t parameter = 0; parameter < played.size(); ++parameter)
        {
            // The played values the parameter took (each change may be told more than once;
            // a preset's own values are not played ones).
            std::set<float> playedValues;
            for (int block = 0; block < kBlocks; ++block)
                playedValues.insert(valueAt(parameter, block));
            std::vector<float> took;
            for (float value : listener.mValues[played[parameter]])
                if (playedValues.count(value) != 0 && (took.empty() || took.back() != value))
                    took.push_back(value);
            EXPECT_LE(took.size(), 1u) << "parameter " << parameter;
            if (!took.empty())
                EXPECT_EQ(took.back(), valueAt(parameter, kBlocks - 1)) << "parameter " << parameter;
        }
        ++round;
    }
    PumpIdle();
    for (ParamID id : played)
        mController->UnregisterController(id, &listener);
}
} // namespace
#endif
