// A strict validator's state restoration on a new instance whose start-up work is still under
// way: the library's first update of a first start (its scan held by the test until a chosen
// step of the restoration, then let finish), the first start's preset and the default macros.
// The validator runs on a thread of its own and hands each state call to the message thread,
// which turns its loop meanwhile; its host keeps its own copy of the values as JUCE's does. A
// value the host set or restored is never moved afterwards by what the instance started before.

#include "VexoPluginTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "../../wrapperlib/VST3/StateStreamFakes.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HeldScanReader.h"
#include "Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using Steinberg::Vst::ParamID;
using StateFakes::MemoryStream;

class HeldStartController : public Vexo::VexoController
{
public:
    const std::shared_ptr<TestScans::HeldScanReader> mScanReader = std::make_shared<TestScans::HeldScanReader>();

protected:
    void AdjustPresetBrowserOptions(JuceKelvoraLib::SBrowserControllerOptions& options) override
    {
        options.mReader = mScanReader;
    }
};

// The validator's host: its own copy of every value, which the plug-in's edits set, the
// controller's values after a component state refresh, and a request to read every value
// again refreshes from the message loop, later (JUCE's restarter is an asynchronous update).
class CopyingHost : public ControllerTest::HostRecorder
{
public:
    explicit CopyingHost(Steinberg::Vst::IEditController& controller) : mController(controller) {}

    Steinberg::tresult PLUGIN_API performEdit(ParamID id, Steinberg::Vst::ParamValue value) override
    {
        SetCopy(id, static_cast<float>(value));
        // As JUCE's host: the controller is told a value it does not hold yet.
        if (static_cast<float>(mController.getParamNormalized(id)) != static_cast<float>(value))
            return mController.setParamNormalized(id, value);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        if ((flags & Steinberg::Vst::kParamValuesChanged) != 0)
            juce::MessageManager::callAsync([this, alive = mAlive] {
                if (alive->load())
                    ReadEveryValue();
            });
        return Steinberg::kResultOk;
    }

    void Watch(const std::vector<ParamID>& ids)
    {
        mIds = ids;
        ReadEveryValue();
    }
    void ReadEveryValue()
    {
        for (const ParamID id : mIds)
            SetCopy(id, static_cast<float>(mController.getParamNormalized(id)));
    }
    float Copy(ParamID id)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mCopies[id];
    }
    // The validator's own change from its thread: the copy at once, the controller from the
    // message loop (JUCE's parameter dispatcher), before any state call handed over after it.
    void SetFromValidator(ParamID id, float value)
    {
        SetCopy(id, value);
        juce::MessageManager::callAsync([this, id, value, alive = mAlive] {
            if (alive->load())
                mController.setParamNormalized(id, static_cast<double>(value));
        });
    }
    void Forget() { mAlive->store(false); }

private:
    void SetCopy(ParamID id, float value)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mCopies[id] = value;
    }

    Steinberg::Vst::IEditController& mController;
    std::vector<ParamID> mIds;
    std::mutex mMutex;
    std::map<ParamID, float> mCopies;
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
};

// The call handed to the message thread, the validator waiting for its end.
void OnMessageThread(const std::function<void()>& call)
{
    auto done = std::make_shared<juce::WaitableEvent>();
    juce::MessageManager::callAsync([call, done] {
        call();
        done->signal();
    });
    done->wait(-1);
}

struct SStartCase
{
    const char* mName;
    bool mShipsPresets;
    int mRounds;
};

void PrintTo(const SStartCase& start, std::ostream* out)
{
    *out << start.mName;
}

struct SRoundResult
{
    std::vector<std::string> mFailures;
    // The scan had reached its first read when it was let go.
    bool mHeld = false;
};

class VexoStartUpRestorationTest : public VexoTest::VexoPluginFixture, public testing::WithParamInterface<SStartCase>
{
protected:
    // As the bundle installs them: the default macros ("Movement" moves Volume) and, for a start
    // with the first start's preset, the factory presets, which a first start installs and
    // starts with.
    void PrepareResources(const std::string& resources) override
    {
        namespace fs = std::filesystem;
        fs::copy_file(Shipped() / "mapping.pref.xml", fs::path(resources) / "mapping.pref.xml",
                      fs::copy_options::overwrite_existing);
        if (GetParam().mShipsPresets)
            fs::copy(Shipped() / "presets", fs::path(resources) / "presets",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    static std::filesystem::path Shipped() { return VEXO_RESOURCES_DIR; }

    // Without factory presets the instance starts with its default sound; one preset of the
    // user's own gives the library's first update something to scan.
    void SeedUserPreset(const std::string& home)
    {
        if (GetParam().mShipsPresets)
            return;
        namespace fs = std::filesystem;
        const fs::path own = fs::path(home) / "Kelvora" / "Presets" / "Vexo V" / "User" / "Mine";
        fs::create_directories(own);
        fs::copy_file(Shipped() / "presets" / "Vexo V" / "Factory" / "Basics" / "Saw Lead", own / "Saw Lead");
    }

    static std::vector<ParamID> Automatable(Steinberg::Vst::IEditController& controller)
    {
        std::vector<ParamID> ids;
        for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            controller.getParameterInfo(i, info);
            if ((info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0)
                ids.push_back(info.id);
        }
        return ids;
    }

    static std::string Title(Steinberg::Vst::IEditController& controller, ParamID id)
    {
        Steinberg::Vst::ParameterInfo info{};
        for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
            if (controller.getParameterInfo(i, info) == Steinberg::kResultOk && info.id == id)
                break;
        std::string title;
        for (const Steinberg::Vst::TChar* c = info.title; *c != 0; ++c)
            title += static_cast<char>(*c);
        return title;
    }

    // The start-up work the scan holds has ended: the update, its closing steps on the message
    // thread and what it started after them.
    static bool StartUpEnded(HeldStartController& controller)
    {
        auto* browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(
            controller.GetPresetManager()->GetUnpreparedPresetBrowserController());
        return browser == nullptr ||
               (!browser->UpdateTask().HasUpdateTask() && !browser->UpdateTask().IsBusy() && !browser->UpdateTask().IsWaitingForUpdate() &&
                !browser->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kPlaylistImportTimer));
    }

    // One round: a new instance on a first start, the validator's restoration loop at once, the
    // held start-up work let go before the parameter `releaseAt` (after the last one when it
    // equals their count). The failures, as the validator words them.
    SRoundResult Round(int round, size_t releaseAt)
    {
        const std::string folder = mDir.File("home " + std::to_string(round));
        const CoreTest::ScopedEnv home("XDG_DATA_HOME", folder);
        SeedUserPreset(folder);
        auto* controller = new HeldStartController;
        controller->LocateDescriptionFiles("Vexo V.so");
        SRoundResult result;
        std::vector<std::string>& failures = result.mFailures;
        if (controller->initialize(mContext.get()) != Steinberg::kResultOk)
        {
            controller->release();
            return {{"initialize failed"}, false};
        }
        CopyingHost host(*controller);
        controller->setComponentHandler(&host);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kBlock, 48000.0};
        controller->setupProcessing(setup);
        controller->setActive(true);
        controller->setProcessing(true);
        const std::vector<ParamID> ids = Automatable(*controller);
        host.Watch(ids);

        std::mt19937 random(0x1234567u + static_cast<unsigned>(round));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::atomic<bool> finished{false};
        std::map<ParamID, double> restored;
        std::thread validator([&] {
            std::string state;
            OnMessageThread([&] {
                MemoryStream stream;
                controller->getState(&stream);
                state = stream.Bytes();
                for (const ParamID id : ids)
                    restored[id] = controller->getParamNormalized(id);
            });
            const auto letStartUpEnd = [&] {
                result.mHeld = controller->mScanReader->IsHolding();
                OnMessageThread([&] { controller->mScanReader->Open(); });
                bool ended = false;
                const auto deadline = std::chrono::steady_clock::now() + TestWaits::kDeadline;
                while (!ended && std::chrono::steady_clock::now() < deadline)
                    OnMessageThread([&] { ended = StartUpEnded(*controller); });
                if (!ended)
                    failures.push_back("the start-up work did not end");
            };
            for (size_t i = 0; i < ids.size(); ++i)
            {
                if (i == releaseAt)
                    letStartUpEnd();
                const float before = host.Copy(ids[i]);
                host.SetFromValidator(ids[i], unit(random));
                OnMessageThread([&] {
                    // As JUCE's host gives a state: the component, the controller's component
                    // state with every value read back, the controller's own.
                    MemoryStream component(state);
                    controller->setState(&component);
                    MemoryStream again(state);
                    controller->setComponentState(&again);
                    host.ReadEveryValue();
                    MemoryStream own(state);
                    controller->setState(&own);
                });
                const float after = host.Copy(ids[i]);
                if (std::fabs(after - before) > 0.1f)
                    failures.push_back(Title(*controller, ids[i]) + " not restored: expected " +
                                       std::to_string(before) + ", got " + std::to_string(after));
            }
            if (releaseAt >= ids.size())
                letStartUpEnd();
            finished = true;
        });
        while (!finished.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        validator.join();
        // Whatever the instance and the host left for the message loop, then the values: the
        // state's, in the plug-in and in the host's copy.
        EXPECT_TRUE(TestWaits::PumpQueued());
        EXPECT_TRUE(TestWaits::PumpQueued());
        for (const ParamID id : ids)
        {
            const std::string title = Title(*controller, id);
            if (std::fabs(controller->getParamNormalized(id) - restored[id]) > 1e-6)
                failures.push_back(title + " moved in the plug-in after the restoration: " +
                                   std::to_string(controller->getParamNormalized(id)) + " for " +
                                   std::to_string(restored[id]));
            if (std::fabs(host.Copy(id) - restored[id]) > 1e-6)
                failures.push_back(title + " moved in the host's copy after the restoration: " +
                                   std::to_string(host.Copy(id)) + " for " + std::to_string(restored[id]));
        }
        host.Forget();
        controller->setProcessing(false);
        controller->setActive(false);
        controller->setComponentHandler(nullptr);
        controller->terminate();
        controller->release();
        return result;
    }
};

// New instances, each with its start-up work let go at another step of the validator's loop,
// from before its first parameter to after its last: the first start's preset, or the default
// sound, the library's first update and the default macros under way while the validator sets
// values and gives the state back.
TEST_P(VexoStartUpRestorationTest, AValueTheHostRestoredIsNeverMovedByTheInstancesStartUpWork)
{
    const size_t steps = Automatable(*mController).size() + 1;
    bool held = false;
    for (int round = 1; round <= GetParam().mRounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const SRoundResult result = Round(round, static_cast<size_t>(round - 1) % steps);
        ASSERT_EQ(result.mFailures, std::vector<std::string>());
        held = held || result.mHeld;
    }
    EXPECT_TRUE(held) << "the library's first update was never under way in the validator's loop";
}

INSTANTIATE_TEST_SUITE_P(Starts, VexoStartUpRestorationTest,
                         testing::Values(SStartCase{"WithTheFirstStartsPreset", true, 200},
                                         SStartCase{"WithTheDefaultSound", false, 32}),
                         [](const testing::TestParamInfo<SStartCase>& info) { return info.param.mName; });
} // namespace
#endif
