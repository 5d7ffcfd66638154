// The built bundle in a host that holds a lock for the whole of each of its calls and whose
// component handler takes that lock: a user preset loaded the way such a host loads it, a session
// given to a new instance and a host's own parameter change never call the handler back inside the
// host's call; afterwards, at the next turn of the host's run loop, the host hears once that it is
// to read the values again, and reads the restored ones. The run loop's turns run the plug-in's
// messages through its stand-alone bridge, as a host's run loop would serve its descriptors.

#include "HostBlockChanges.h"
#include "HostedPluginAccess.h"
#include "HostedPluginTest.h"
#include "LockingTestHost.h"
#include "MessagePump.h"
#include "platform/vst3/IStandaloneHostBridge.h"
#include "tests/wrapperlib/VST3/StateStreamFakes.h"
#include "tests/support/Waits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace Steinberg;
using DemoHost::IdOf;
using DemoHost::Named;

// What the host holds of one instance, its handler in place of the one JUCE's host set.
struct SLockedInstance
{
    juce::AudioPluginInstance* mPlugin = nullptr;
    Vst::IComponent* mComponent = nullptr;
    Vst::IEditController* mController = nullptr;
    DemoHost::LockingComponentHandler* mHandler = nullptr;
    Vexo::IStandaloneHostBridge* mRunLoop = nullptr;

    // Turns of the host's run loop, outside its calls, until the condition holds.
    template <class Condition>
    bool RunLoopUntil(Condition&& condition, std::chrono::milliseconds deadline = TestWaits::kDeadline) const
    {
        return TestWaits::WaitUntil(condition, [this] { Turn(); }, deadline);
    }
    void Turn() const
    {
        mRunLoop->runPendingMessages();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }

    std::string GetState() const
    {
        StateFakes::MemoryStream stream;
        EXPECT_EQ(mHandler->HostCall("getState", [&] { return mComponent->getState(&stream); }), kResultOk);
        return stream.Bytes();
    }

    // The order a host loads its own preset file and a session's chunk in: the component's state,
    // then the same bytes as the controller's component state, then the controller's state.
    void LoadState(const std::string& bytes) const
    {
        StateFakes::MemoryStream stream(bytes);
        const auto rewind = [&stream] { stream.seek(0, IBStream::kIBSeekSet, nullptr); };
        EXPECT_EQ(mHandler->HostCall("IComponent::setState", [&] { return mComponent->setState(&stream); }), kResultOk);
        rewind();
        EXPECT_EQ(mHandler->HostCall("setComponentState", [&] { return mController->setComponentState(&stream); }),
                  kResultOk);
        rewind();
        EXPECT_EQ(mHandler->HostCall("IEditController::setState", [&] { return mController->setState(&stream); }),
                  kResultOk);
    }

    void SetValue(Vst::ParamID id, double value) const
    {
        mHandler->HostCall(
            "setParamNormalized", [&] { return mController->setParamNormalized(id, value); }, true);
    }

    // The state saved right after the host set the value, then the value moved on, and the
    // plug-in's messages run: what the host loads back.
    std::string SaveAtThenMove(Vst::ParamID id, double saved, double moved) const
    {
        SetValue(id, saved);
        const std::string state = GetState();
        SetValue(id, moved);
        for (int turn = 0; turn < 4; ++turn)
            Turn();
        mHandler->mRestarts.clear();
        return state;
    }

    double GetValue(Vst::ParamID id) const
    {
        double value = 0.0;
        mHandler->HostCall("getParamNormalized", [&] {
            value = mController->getParamNormalized(id);
            return kResultOk;
        });
        return value;
    }
};

class HostCallLockTest : public DemoHost::HostedPluginTest
{
protected:
    void TearDown() override
    {
        // The handlers outlive the instances that hold them.
        DemoHost::HostedPluginTest::TearDown();
        mHandlers.clear();
    }

    SLockedInstance LoadLocked()
    {
        SLockedInstance instance;
        instance.mPlugin = Load();
        if (instance.mPlugin == nullptr)
            return instance;
        DemoHost::ComponentOf visitor;
        instance.mPlugin->getExtensions(visitor);
        instance.mComponent = visitor.mComponent;
        instance.mController = DemoHost::EditControllerOf(*instance.mPlugin);
        mHandlers.push_back(std::make_unique<DemoHost::LockingComponentHandler>());
        instance.mHandler = mHandlers.back().get();
        void* bridge = nullptr;
        if (instance.mComponent == nullptr ||
            instance.mComponent->queryInterface(Vexo::IStandaloneHostBridge::iid, &bridge) != kResultOk)
        {
            ADD_FAILURE() << "no run loop for the plug-in's messages";
            instance.mController = nullptr;
            return instance;
        }
        instance.mRunLoop = static_cast<Vexo::IStandaloneHostBridge*>(bridge);
        // The component holds it as long as the plug-in lives.
        instance.mRunLoop->release();
        if (instance.mController != nullptr)
            instance.mController->setComponentHandler(instance.mHandler);
        // What the instance's start posted is told before the test's own calls.
        for (int turn = 0; turn < 4; ++turn)
            instance.Turn();
        return instance;
    }

    // The host's loop runs until the request to read the values again arrives, then a while
    // longer: a second one would come in that time.
    static void ExpectOneValuesReadRequest(const SLockedInstance& instance)
    {
        EXPECT_TRUE(instance.RunLoopUntil([&] { return instance.mHandler->ValuesChangedCount() >= 1; }));
        instance.RunLoopUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(instance.mHandler->ValuesChangedCount(), 1u);
    }

    std::vector<std::unique_ptr<DemoHost::LockingComponentHandler>> mHandlers;
};

// A user preset saved right after a host-side change and loaded back over another value, into
// the instance that saved it; and a session's chunk given to a new instance.
TEST_F(HostCallLockTest, AStateLoadedUnderTheHostsLockIsReadBackOnceItsCallsReturned)
{
    for (const bool newInstance : {false, true})
    {
        SCOPED_TRACE(newInstance ? "a session loaded into a new instance" : "a user preset loaded back");
        const SLockedInstance saving = LoadLocked();
        ASSERT_NE(saving.mController, nullptr);
        juce::AudioProcessorParameter* volume = Named(*saving.mPlugin, "Volume");
        ASSERT_NE(volume, nullptr);
        const Vst::ParamID id = IdOf(*volume);
        const std::string saved = saving.SaveAtThenMove(id, 0.3, 0.8);
        ASSERT_FALSE(saved.empty());

        const SLockedInstance loading = newInstance ? LoadLocked() : saving;
        ASSERT_NE(loading.mController, nullptr);
        if (newInstance)
            loading.SaveAtThenMove(id, 0.8, 0.8);

        loading.LoadState(saved);

        ExpectOneValuesReadRequest(loading);
        EXPECT_NEAR(loading.GetValue(id), 0.3, 1e-6);
        EXPECT_EQ(saving.mHandler->mInsideCalls, std::vector<std::string>());
        EXPECT_EQ(loading.mHandler->mInsideCalls, std::vector<std::string>());
    }
}

// A host's own change of an ordinary parameter, under its lock: nothing comes back inside the
// call, and the value stands.
TEST_F(HostCallLockTest, AHostsParameterChangeCallsNothingBackInsideIt)
{
    const SLockedInstance instance = LoadLocked();
    ASSERT_NE(instance.mController, nullptr);
    juce::AudioProcessorParameter* volume = Named(*instance.mPlugin, "Volume");
    ASSERT_NE(volume, nullptr);
    const Vst::ParamID id = IdOf(*volume);
    const double target = instance.GetValue(id) > 0.5 ? 0.2 : 0.7;

    instance.SetValue(id, target);
    instance.RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));

    EXPECT_NEAR(instance.GetValue(id), target, 1e-6);
    EXPECT_EQ(instance.mHandler->mInsideCalls, std::vector<std::string>());
    EXPECT_EQ(instance.mHandler->mRestarts, std::vector<Steinberg::int32>());
}

// A host that gives the state from another thread and reads the values back before the
// plug-in's message thread has applied it is asked, once it is applied, to read them again.
TEST_F(HostCallLockTest, AStateGivenFromAnotherThreadIsReadAgainOnceApplied)
{
    const SLockedInstance instance = LoadLocked();
    ASSERT_NE(instance.mController, nullptr);
    juce::AudioProcessorParameter* volume = Named(*instance.mPlugin, "Volume");
    ASSERT_NE(volume, nullptr);
    const Vst::ParamID id = IdOf(*volume);
    const std::string saved = instance.SaveAtThenMove(id, 0.3, 0.8);

    std::thread host([&] { instance.LoadState(saved); });
    host.join();

    ExpectOneValuesReadRequest(instance);
    EXPECT_NEAR(instance.GetValue(id), 0.3, 1e-6);
    EXPECT_EQ(instance.mHandler->mInsideCalls, std::vector<std::string>());
}
// A host's value of a macro, and a block's output change of a target that the host hands back to
// the controller, are the host's own: the controller stores them and tells the host nothing, in
// the call or after it. A macro moves its targets only where the host plays it.
TEST_F(HostCallLockTest, AHostsMacroValueAndAHandedBackTargetAreNeverToldBack)
{
    for (const bool fromBlock : {false, true})
    {
        SCOPED_TRACE(fromBlock ? "a block's output change handed back" : "the host sets the macro");
        const SLockedInstance instance = LoadLocked();
        ASSERT_NE(instance.mController, nullptr);
        juce::AudioProcessorParameter* volume = Named(*instance.mPlugin, "Volume");
        juce::AudioProcessorParameter* movement = Named(*instance.mPlugin, "Movement");
        ASSERT_NE(volume, nullptr);
        ASSERT_NE(movement, nullptr);
        const Vst::ParamID volumeId = IdOf(*volume);
        const Vst::ParamID movementId = IdOf(*movement);
        const double volumeBefore = instance.GetValue(volumeId);
        const double macro = instance.GetValue(movementId) > 0.5 ? 0.0 : 1.0;

        double volumeExpected = volumeBefore;
        if (fromBlock)
        {
            const auto reported =
                DemoHost::ProcessChanges(*instance.mPlugin, kSampleRate, kBlockSize, {{movementId, macro}});
            const auto moved = reported.find(volumeId);
            ASSERT_NE(moved, reported.end()) << "the block moved the volume";
            EXPECT_GT(std::fabs(moved->second - volumeBefore), 1e-3) << "the macro moved the volume";
            volumeExpected = moved->second;
            // The host's dispatcher hands the macro and the target over in a later turn.
            instance.SetValue(movementId, macro);
            instance.SetValue(volumeId, moved->second);
        }
        else
            instance.SetValue(movementId, macro);
        instance.RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));

        EXPECT_NEAR(instance.GetValue(movementId), macro, 1e-6);
        EXPECT_NEAR(instance.GetValue(volumeId), volumeExpected, 1e-6);
        EXPECT_EQ(instance.mHandler->mGestures, std::vector<std::string>());
        EXPECT_EQ(instance.mHandler->mInsideCalls, std::vector<std::string>());
        EXPECT_EQ(instance.mHandler->mRestarts, std::vector<Steinberg::int32>());
    }
}
} // namespace
