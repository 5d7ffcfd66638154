// The product's controller in a host that holds a lock for the whole of each of its calls and
// whose component handler takes that lock (tests/tools/demohost/LockingTestHost.h): what the
// host's own parameter calls lead to (a hardware control learned, a program change that loads a
// preset of the playlist, a macro that moves its targets) calls nothing back inside the call
// that would freeze such a host; what the host must hear of it comes once the call has returned.

#include "VexoPluginTestSupport.h"


#include "tests/tools/demohost/LockingTestHost.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using Steinberg::Vst::ParamID;

class VexoHostCallLockTest : public VexoTest::VexoMacrosFixture
{
protected:
    void SetUp() override
    {
        VexoMacrosFixture::SetUp();
        ASSERT_EQ(mController->setComponentHandler(&mHost), Steinberg::kResultOk);
        // What the start posted is told before the test's own calls.
        ASSERT_TRUE(TestWaits::PumpQueued());
        ASSERT_TRUE(TestWaits::PumpUntil([this] { return MovementId() != 0; }));
        mHost.mCalls.clear();
        mHost.mRestarts.clear();
    }

    void TearDown() override
    {
        if (mController != nullptr)
            mController->setComponentHandler(nullptr);
        VexoPluginFixture::TearDown();
    }

    // The macro whose default mapping drives the volume, once the message thread named it.
    ParamID MovementId() const { return ParamIdTitled("Movement").value_or(0); }

    // The host's parameter call, its lock held throughout.
    void SetValue(ParamID id, double value)
    {
        mHost.HostCall("setParamNormalized", [&] { return mController->setParamNormalized(id, value); });
    }

    // Control change `number` on the first channel, as its helper parameter carries it.
    ParamID Helper(uint32_t number) const { return mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) + number; }

    float Volume() const { return mController->GetParamValue(IdOf("Volume")); }

    static JuceKelvoraLib::PresetData AtVolume(const std::string& name, float volume)
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentIndex = 51;
        preset.mValues = {{"Volume", volume}};
        return preset;
    }

    // The callbacks that came from inside one of the host's calls, edits included: a value the
    // host sets inside its call is never told back.
    std::vector<std::string> CallbacksInsideHostCalls() const
    {
        std::vector<std::string> inside;
        for (const std::string& call : mHost.mCalls)
            if (call.find(" outside") == std::string::npos)
                inside.push_back(call);
        return inside;
    }

    size_t Count(const std::string& call) const
    {
        return static_cast<size_t>(std::count(mHost.mCalls.begin(), mHost.mCalls.end(), call));
    }

    DemoHost::LockingComponentHandler mHost;
    float mVolumeBeforeMacro = 0.0f;
};

struct SHostRoad
{
    const char* mName;
    // Prepares the instance, then makes the host's call.
    std::function<void()> mPrepare;
    std::function<void()> mCall;
    // What the host must hear, once, from its own loop after the call.
    std::string mHeardAfter;
    std::function<bool()> mDone;
};

// The learn road (learn on, a parameter selected, a control change through its helper), a program
// change through setParamNormalized and a macro the host sets: nothing comes back inside the
// host's call, not even an edit, and what the host must hear comes from its loop, once.
TEST_F(VexoHostCallLockTest, TheHostsParameterCallsHearNoCallbackInsideThem)
{
    const std::vector<SHostRoad> roads = {
        {"a control learned",
         [this] {
             mController->GetMidiLearn().SetMidiAssignOn(true);
             mController->GetMidiLearn().SetParamIdSelectedForMidiCCAssignment(IdOf("Volume"));
         },
         [this] { SetValue(Helper(20), 100 / 127.0); },
         "restartComponent(" + std::to_string(Steinberg::Vst::kMidiCCAssignmentChanged) + ") outside",
         [this] {
             // The learned control drives the volume once learn is off.
             mController->GetMidiLearn().SetMidiAssignOn(false);
             SetValue(Helper(20), 0.25);
             return std::fabs(Volume() - 0.25f) < 1e-3f;
         }},
        {"a program change",
         [this] {
             JuceKelvoraLib::PlaylistController& playlists = Playlists();
             ASSERT_TRUE(playlists.CreatePlaylist("Set One", -1, false));
             playlists.AddPresetsToPlaylist({AtVolume("Loud", 0.8f), AtVolume("Soft", 0.2f)}, 0, -1);
         },
         [this] { SetValue(IdOf("VST_ProgramChange_0"), 1 / 127.0); },
         "restartComponent(" + std::to_string(Steinberg::Vst::kParamValuesChanged) + ") outside",
         [this] {
             return !mController->IsPresetLoading() && std::fabs(Volume() - 0.2f) < 1e-6f;
         }},
        // As a host does, the macro's value set on the controller and played in a block: its
        // targets move where it is played, the audio side, and reach the controller from there.
        {"a macro moving its targets", [this] { mVolumeBeforeMacro = Volume(); },
         [this] {
             const ParamID movement = MovementId();
             const double value = mController->getParamNormalized(movement) > 0.5 ? 0.0 : 1.0;
             SetValue(movement, value);
             PlayBlock(false, {{movement, value}});
         },
         "", [this] {
             return TestWaits::PumpUntil([&] { return std::fabs(Volume() - mVolumeBeforeMacro) > 1e-3f; });
         }},
    };
    for (const SHostRoad& road : roads)
    {
        SCOPED_TRACE(road.mName);
        road.mPrepare();
        ASSERT_TRUE(TestWaits::PumpQueued());
        mHost.mCalls.clear();
        mHost.mInsideCalls.clear();
        const float volumeBefore = Volume();

        road.mCall();
        if (!road.mHeardAfter.empty())
            EXPECT_TRUE(TestWaits::PumpUntil([&] { return Count(road.mHeardAfter) >= 1; }))
                << ::testing::PrintToString(mHost.mCalls);
        ASSERT_TRUE(TestWaits::PumpQueued());
        EXPECT_TRUE(road.mDone());

        if (!road.mHeardAfter.empty())
            EXPECT_EQ(Count(road.mHeardAfter), 1u) << ::testing::PrintToString(mHost.mCalls);
        else
            EXPECT_GT(std::fabs(Volume() - volumeBefore), 1e-3f) << "the macro moved the volume";
        EXPECT_EQ(CallbacksInsideHostCalls(), std::vector<std::string>());
        EXPECT_EQ(mHost.mInsideCalls, std::vector<std::string>());
    }
}
} // namespace
#endif
