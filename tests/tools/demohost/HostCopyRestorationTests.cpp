// A strict validator's thread-safety test, then its state restoration, against a host that keeps
// its own copy of every value as VST3 hosts do: the copy follows what the host sets and what the
// plug-in performs, and, in one kind of host, the blocks' output changes as well (JUCE 8's host
// and most DAWs); the other kind (Debian's JUCE 7, which the other hosting tests build on) hands
// the output changes to the edit controller only. Both hand the edit controller every value,
// their own and the blocks' output changes, later, from their message thread, last value each.
// The built bundle in JUCE's VST3 host, driven through its component, edit controller and audio
// processor, with this host's component handler in place of JUCE's.

#include "HostBlockChanges.h"
#include "HostedPluginAccess.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "tests/wrapperlib/VST3/StateStreamFakes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace Steinberg;

// The host: its copy of the values, what waits for the next block and what waits for its message
// thread to hand to the edit controller, and what the plug-in called on its component handler.
class CopyKeepingHost final : public Vst::IComponentHandler
{
public:
    // As the other hosting tests play.
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;

    CopyKeepingHost(juce::AudioPluginInstance& plugin, bool copiesOutputs)
        : mPlugin(plugin), mCopiesOutputs(copiesOutputs)
    {
        DemoHost::ComponentOf visitor;
        plugin.getExtensions(visitor);
        mComponent = visitor.mComponent;
        mController = DemoHost::EditControllerOf(plugin);
        if (mController != nullptr)
            mController->setComponentHandler(this);
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
            if (parameter->isAutomatable() && parameter != plugin.getBypassParameter() &&
                !parameter->getName(64).startsWith("MIDI CC"))
                mIds.push_back(DemoHost::IdOf(*parameter));
        if (mController != nullptr)
            for (const Vst::ParamID id : mIds)
                mCopy[id] = mController->getParamNormalized(id);
    }
    ~CopyKeepingHost()
    {
        if (mController != nullptr)
            mController->setComponentHandler(nullptr);
    }
    CopyKeepingHost(const CopyKeepingHost&) = delete;
    CopyKeepingHost& operator=(const CopyKeepingHost&) = delete;

    bool IsReady() const { return mComponent != nullptr && mController != nullptr && !mIds.empty(); }
    const std::vector<Vst::ParamID>& Ids() const { return mIds; }

    // Any thread: a value the host sets (its automation, its generic editor).
    void SetValue(Vst::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> held(mLock);
        mCopy[id] = value;
        mForProcessor[id] = value;
        mForController[id] = value;
    }

    // The audio thread: one block with what the host set since the last one.
    void PlayBlock()
    {
        std::vector<std::pair<Vst::ParamID, double>> changes;
        {
            const std::lock_guard<std::mutex> held(mLock);
            changes.assign(mForProcessor.begin(), mForProcessor.end());
            mForProcessor.clear();
        }
        const std::map<Vst::ParamID, double> reported =
            DemoHost::ProcessChanges(mPlugin, kSampleRate, kBlockSize, changes);
        const std::lock_guard<std::mutex> held(mLock);
        for (const auto& [id, value] : reported)
        {
            mForController[id] = value;
            if (mCopiesOutputs)
                mCopy[id] = value;
            mReported.insert(id);
        }
    }

    // The message thread: the host's timer hands the edit controller the last value of each.
    void HandOver()
    {
        std::map<Vst::ParamID, double> values;
        {
            const std::lock_guard<std::mutex> held(mLock);
            values.swap(mForController);
        }
        for (const auto& each : values)
            InCall("setParamNormalized", [&] { return mController->setParamNormalized(each.first, each.second); });
    }

    // The message thread, as JUCE's host saves: what waits is handed over first.
    std::string GetState()
    {
        HandOver();
        StateFakes::MemoryStream component;
        InCall("IComponent::getState", [&] { return mComponent->getState(&component); });
        StateFakes::MemoryStream controller;
        InCall("IEditController::getState", [&] { return mController->getState(&controller); });
        return component.Bytes();
    }

    // The message thread, as JUCE's host restores: the component's state, the controller's
    // component state, every value read back into the copy, then the controller's state.
    void SetState(const std::string& bytes)
    {
        HandOver();
        StateFakes::MemoryStream stream(bytes);
        InCall("IComponent::setState", [&] { return mComponent->setState(&stream); });
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        InCall("setComponentState", [&] { return mController->setComponentState(&stream); });
        ReadValuesBack();
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        InCall("IEditController::setState", [&] { return mController->setState(&stream); });
    }

    // One turn of the host's message loop: a restart asked for reads every value back.
    void Turn()
    {
        HandOver();
        if (mValuesChanged.exchange(false))
            ReadValuesBack();
    }

    double Copy(Vst::ParamID id)
    {
        const std::lock_guard<std::mutex> held(mLock);
        return mCopy[id];
    }
    double PluginValue(Vst::ParamID id) { return mController->getParamNormalized(id); }
    bool WasReported(Vst::ParamID id)
    {
        const std::lock_guard<std::mutex> held(mLock);
        return mReported.count(id) != 0;
    }
    std::string NameOf(Vst::ParamID id)
    {
        Vst::ParameterInfo info{};
        for (int32 index = 0; index < mController->getParameterCount(); ++index)
            if (mController->getParameterInfo(index, info) == kResultOk && info.id == id)
                return juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(info.title)))
                    .toStdString();
        return std::to_string(id);
    }

    // Edits the plug-in performed, and callbacks it made inside one of the host's calls.
    std::vector<std::string> mEdits;
    std::vector<std::string> mInsideCalls;

    tresult PLUGIN_API beginEdit(Vst::ParamID id) override
    {
        Note("beginEdit " + std::to_string(id));
        return kResultOk;
    }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        Note("performEdit " + std::to_string(id) + " " + std::to_string(value));
        // As JUCE's host takes an edit: its copy, and the processor's next block.
        const std::lock_guard<std::mutex> held(mLock);
        mCopy[id] = value;
        mForProcessor[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override
    {
        Note("endEdit " + std::to_string(id));
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        if (!mCall.empty())
            mInsideCalls.push_back("restartComponent inside " + mCall);
        if ((flags & Vst::kParamValuesChanged) != 0)
            mValuesChanged = true;
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    template <class Call>
    void InCall(const char* name, Call&& call)
    {
        mCall = name;
        call();
        mCall.clear();
    }
    void Note(const std::string& edit)
    {
        mEdits.push_back(mCall.empty() ? edit : edit + " inside " + mCall);
    }
    void ReadValuesBack()
    {
        for (const Vst::ParamID id : mIds)
        {
            const double value = mController->getParamNormalized(id);
            const std::lock_guard<std::mutex> held(mLock);
            mCopy[id] = value;
        }
    }

    juce::AudioPluginInstance& mPlugin;
    const bool mCopiesOutputs;
    Vst::IComponent* mComponent = nullptr;
    Vst::IEditController* mController = nullptr;
    std::vector<Vst::ParamID> mIds;
    std::mutex mLock;
    std::map<Vst::ParamID, double> mCopy;
    std::map<Vst::ParamID, double> mForProcessor;
    std::map<Vst::ParamID, double> mForController;
    std::set<Vst::ParamID> mReported;
    std::string mCall;
    std::atomic<bool> mValuesChanged{false};
};

class HostCopyRestorationTest : public DemoHost::HostedPluginTest
{
protected:
    // Each round's instance goes once its round is over, as the validator's do.
    void Release(juce::AudioPluginInstance* plugin)
    {
        for (auto each = mPlugins.begin(); each != mPlugins.end(); ++each)
            if (each->get() == plugin)
            {
                (*each)->releaseResources();
                mPlugins.erase(each);
                break;
            }
        DemoHost::DeliverPendingMessages();
    }

    // The validator's thread-safety test: its thread sets every value and plays a block, again
    // and again, while another sets values at random. The message thread turns the host's loop
    // for the first half of the blocks, then is held back: nothing of the plug-in's is drained
    // while the second half plays.
    static void PlayThreadSafety(CopyKeepingHost& host, unsigned seed, int blocks)
    {
        const std::vector<Vst::ParamID>& ids = host.Ids();
        std::atomic<bool> playing{true};
        std::atomic<int> played{0};
        std::thread other([&] {
            std::mt19937 random(seed + 1);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
            while (playing.load())
            {
                host.SetValue(ids[pick(random)], unit(random));
                std::this_thread::yield();
            }
        });
        std::thread validator([&] {
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            for (int block = 0; block < blocks; ++block)
            {
                for (const Vst::ParamID id : ids)
                    host.SetValue(id, unit(random));
                host.PlayBlock();
                played = block + 1;
            }
        });
        while (played.load() < blocks / 2)
            host.Turn();
        validator.join();
        playing = false;
        other.join();
    }

    // The validator's restoration: the state taken, then parameter by parameter the host's value
    // read, a random one set and the state given back. For each parameter the copy's value
    // before, and after.
    struct SRestored
    {
        Vst::ParamID mId;
        double mBefore;
        double mAfter;
        double mHeld; // the plug-in's own when the state was taken
    };
    static std::vector<SRestored> Restore(CopyKeepingHost& host, unsigned seed)
    {
        host.Turn();
        const std::string state = host.GetState();
        std::map<Vst::ParamID, double> held;
        for (const Vst::ParamID id : host.Ids())
            held[id] = host.PluginValue(id);
        std::mt19937 random(seed + 2);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<SRestored> restored;
        for (const Vst::ParamID id : host.Ids())
        {
            const double before = host.Copy(id);
            host.SetValue(id, unit(random));
            host.SetState(state);
            restored.push_back(SRestored{id, before, host.Copy(id), held[id]});
        }
        return restored;
    }
};

// Rounds of the validator's order on new instances, in both kinds of host. A macro the host
// plays moves its targets in that block ("Movement" moves the Volume), and the block reports
// them; what the host hands the edit controller later is its own or the blocks' values, of which
// the plug-in sends nothing back. The host that copies the output changes holds the plug-in's
// values throughout, and the restoration gives every one back. The other's copy of a target the
// blocks moved stays at what it set: the restoration gives it what the plug-in held instead.
TEST_F(HostCopyRestorationTest, TheValidatorsRestorationAfterItsThreadSafetyTestGivesBackWhatTheHostHolds)
{
    for (const bool copiesOutputs : {true, false})
        for (unsigned round = 1; round <= 3; ++round)
        {
            SCOPED_TRACE(std::string(copiesOutputs ? "a host that copies the output changes"
                                                   : "a host that hands them to the controller only") +
                         ", round " + std::to_string(round));
            juce::AudioPluginInstance* plugin = Load();
            ASSERT_NE(plugin, nullptr);
            auto host = std::make_unique<CopyKeepingHost>(*plugin, copiesOutputs);
            ASSERT_TRUE(host->IsReady());
            const unsigned seed = 0x62c1dd0u + round;

            PlayThreadSafety(*host, seed, 600);
            const std::vector<SRestored> restored = Restore(*host, seed);

            std::vector<std::string> failures;
            for (const SRestored& value : restored)
            {
                const bool followsItsCopy = copiesOutputs || !host->WasReported(value.mId);
                const double expected = followsItsCopy ? value.mBefore : value.mHeld;
                if (std::fabs(value.mAfter - expected) > 1e-4)
                    failures.push_back(host->NameOf(value.mId) + ": expected " + std::to_string(expected) + ", got " +
                                       std::to_string(value.mAfter));
            }
            EXPECT_EQ(failures, std::vector<std::string>());
            EXPECT_TRUE(host->WasReported(DemoHost::IdOf(*DemoHost::Named(*plugin, "Volume"))))
                << "the blocks moved the volume";
            // The host set every value, or the blocks reported it: the plug-in edits nothing.
            EXPECT_EQ(host->mEdits, std::vector<std::string>());
            EXPECT_EQ(host->mInsideCalls, std::vector<std::string>());
            host.reset();
            Release(plugin);
        }
}
} // namespace
