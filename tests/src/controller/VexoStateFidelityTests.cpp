// What the host saves comes back: the product's controller on the product's description, with
// its four macros and their default mappings, every automatable parameter set at random, the
// state taken, other random values set, the state given back.

#include "VexoPluginTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"

#include "../../wrapperlib/VST3/StateStreamFakes.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"
#include "Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using Steinberg::Vst::ParamID;
using StateFakes::MemoryStream;

struct SHostParameter
{
    ParamID mId;
    std::string mTitle;
};

// How the macros stand when the state is taken.
enum class Macros
{
    kRandom,
    kDefault,
    kAtOne
};

class VexoStateFidelityTest : public VexoTest::VexoMacrosFixture
{
protected:
    void SetUp() override
    {
        VexoMacrosFixture::SetUp();
        ASSERT_TRUE(TestWaits::PumpUntil([this] { return MacrosNamed(*mController); }));
    }

    // The default macros are mapped and named once the message thread has run.
    static bool MacrosNamed(Steinberg::Vst::IEditController& controller)
    {
        const std::vector<SHostParameter> parameters = Automatable(controller);
        return std::any_of(parameters.begin(), parameters.end(),
                           [](const SHostParameter& parameter) { return parameter.mTitle == "Brightness"; });
    }

    // What a host can automate: the parameters it would write random values into.
    std::vector<SHostParameter> Automatable() { return Automatable(*mController); }
    static std::vector<SHostParameter> Automatable(Steinberg::Vst::IEditController& controller)
    {
        std::vector<SHostParameter> parameters;
        for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            controller.getParameterInfo(i, info);
            if ((info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) == 0)
                continue;
            std::string title;
            for (const Steinberg::Vst::TChar* c = info.title; *c != 0; ++c)
                title += static_cast<char>(*c);
            parameters.push_back({info.id, title});
        }
        return parameters;
    }

    std::vector<double> Values(const std::vector<SHostParameter>& parameters)
    {
        std::vector<double> values;
        for (const SHostParameter& parameter : parameters)
            values.push_back(mController->getParamNormalized(parameter.mId));
        return values;
    }

    static bool IsMacro(const std::string& title)
    {
        return title == "Brightness" || title == "Timbre" || title == "Time" || title == "Movement";
    }

    // Host values are floats widened, as JUCE's host and most others send them.
    static void SetRandom(Vexo::VexoController& controller, const std::vector<SHostParameter>& parameters,
                          std::mt19937& random, Macros macros)
    {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (const SHostParameter& parameter : parameters)
        {
            const double value = static_cast<double>(unit(random));
            if (!IsMacro(parameter.mTitle) || macros == Macros::kRandom)
                controller.setParamNormalized(parameter.mId, value);
            else if (macros == Macros::kAtOne)
                controller.setParamNormalized(parameter.mId, 1.0);
        }
    }

    void ExpectValues(const std::vector<SHostParameter>& parameters, const std::vector<double>& saved)
    {
        const std::vector<double> restored = Values(parameters);
        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_NEAR(restored[i], saved[i], 1e-6) << parameters[i].mTitle;
    }

    // Plays one block whose only parameter change is (id, value).
    void PlayChange(ParamID id, double value)
    {
        Vst3Fake::ProcessCall call(kBlock);
        call.mParams.Add(id, {{0, value}});
        ASSERT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    }

    // The file the preset manager saved under the user's data folder.
    std::string SavedFile(const std::string& name)
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        const std::filesystem::path root = data != nullptr ? data : home != nullptr ? home : ".";
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file() && it->path().stem() == name)
                return it->path().string();
        return {};
    }

    ParamID HostIdOf(const std::string& title)
    {
        for (const SHostParameter& parameter : Automatable())
            if (parameter.mTitle == title)
                return parameter.mId;
        std::string all;
        for (const SHostParameter& parameter : Automatable()) all += "[" + parameter.mTitle + "]";
        ADD_FAILURE() << title << all;
        return 0;
    }
};

struct SFidelityCase
{
    const char* mName;
    Macros mMacros;
};

class VexoStateFidelityTableTest : public VexoStateFidelityTest, public testing::WithParamInterface<SFidelityCase>
{
};

TEST_P(VexoStateFidelityTableTest, EveryValueComesBackAndTheStateAgainByteForByte)
{
    const std::vector<SHostParameter> parameters = Automatable();
    ASSERT_GT(parameters.size(), 4u);
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        SetRandom(*mController, parameters, random, GetParam().mMacros);
        const std::vector<double> saved = Values(parameters);
        const std::string state = GetState();
        SetRandom(*mController, parameters, random, Macros::kRandom);
        SetState(state);
        ExpectValues(parameters, saved);
        EXPECT_EQ(GetState(), state);
    }
}

INSTANTIATE_TEST_SUITE_P(Macros, VexoStateFidelityTableTest,
                         testing::Values(SFidelityCase{"Random", Macros::kRandom},
                                         SFidelityCase{"AtTheirDefaults", Macros::kDefault},
                                         SFidelityCase{"EachAtOne", Macros::kAtOne}),
                         [](const testing::TestParamInfo<SFidelityCase>& info) { return info.param.mName; });

// A value the host played just before it gives a preset back is the old value: the preset wins.
TEST_F(VexoStateFidelityTest, AHostPresetLoadedRightAfterAPlayedChangeAppliesInFull)
{
    const ParamID volume = HostIdOf("Volume");
    ASSERT_EQ(mController->setParamNormalized(volume, 0.25), Steinberg::kResultOk);
    const std::string preset = GetState();
    PlayChange(volume, 0.9);
    SetState(preset);
    // What the message thread's timer would drain next.
    mController->GetProcessDataManager()->TakeOverHostPlayedValues();
    EXPECT_NEAR(mController->getParamNormalized(volume), 0.25, 1e-6);
    EXPECT_EQ(GetState(), preset);
}

// What the host set last is what it reads and saves, whatever the macros did before.
TEST_F(VexoStateFidelityTest, TheHostsLastValueIsSavedAfterTheMacrosMovedIt)
{
    const ParamID volume = HostIdOf("Volume");
    const ParamID movement = HostIdOf("Movement");
    for (const bool throughProcess : {false, true})
    {
        SCOPED_TRACE(throughProcess ? "through process" : "through the controller");
        ASSERT_EQ(mController->setParamNormalized(movement, 1.0), Steinberg::kResultOk);
        ASSERT_EQ(mController->setParamNormalized(volume, 0.3), Steinberg::kResultOk);
        ASSERT_EQ(mController->setParamNormalized(movement, 0.2), Steinberg::kResultOk);
        const double last = throughProcess ? 0.7 : 0.45;
        if (throughProcess)
        {
            PlayChange(volume, last);
            EXPECT_TRUE(TestWaits::PumpUntil([&] { return std::fabs(mController->getParamNormalized(volume) - last) < 1e-6; }));
        }
        else
        {
            ASSERT_EQ(mController->setParamNormalized(volume, last), Steinberg::kResultOk);
        }
        EXPECT_NEAR(mController->getParamNormalized(volume), last, 1e-6);
        const std::string state = GetState();
        ASSERT_EQ(mController->setParamNormalized(movement, 0.9), Steinberg::kResultOk);
        SetState(state);
        EXPECT_NEAR(mController->getParamNormalized(volume), last, 1e-6);
        EXPECT_NEAR(mController->getParamNormalized(movement), 0.2, 1e-6);
        EXPECT_EQ(GetState(), state);
    }
}

// A macro the host sets is stored and shown: its targets move only where the host plays it, in
// that block, which reports them. The host is told nothing back, neither the macro nor a target,
// in its call or after. A state it gives back moves no value with a gesture: once it is applied
// and the host's calls have returned, the host is asked once to read every value again.
TEST_F(VexoStateFidelityTest, AMacroTheHostSetsMovesItsTargetsOnlyWhereItIsPlayed)
{
    ControllerTest::HostRecorder host;
    mController->setComponentHandler(&host);
    const std::unique_ptr<void, std::function<void(void*)>> handlerReset(
        this, [this](void*) { mController->setComponentHandler(nullptr); });
    const ParamID movement = HostIdOf("Movement");
    const ParamID volume = HostIdOf("Volume");
    const std::string state = GetState();
    const double volumeBefore = mController->getParamNormalized(volume);
    ASSERT_EQ(mController->setParamNormalized(movement, 0.95), Steinberg::kResultOk);
    EXPECT_NEAR(mController->getParamNormalized(movement), 0.95, 1e-6);
    EXPECT_NEAR(mController->getParamNormalized(volume), volumeBefore, 1e-6) << "not played yet";

    PlayChange(movement, 0.95);
    ASSERT_TRUE(TestWaits::PumpUntil(
        [&] { return std::fabs(mController->getParamNormalized(volume) - volumeBefore) > 1e-3; }))
        << "the played macro moves the volume";
    EXPECT_NEAR(mController->getParamNormalized(movement), 0.95, 1e-6);
    // The volume alone moves nothing else.
    ASSERT_EQ(mController->setParamNormalized(volume, 0.4), Steinberg::kResultOk);
    EXPECT_EQ(host.mCalls, std::vector<std::string>());
    EXPECT_TRUE(host.mRestarts.empty());

    SetState(state);
    EXPECT_TRUE(host.mRestarts.empty()) << "asked inside the host's call";
    ASSERT_TRUE(TestWaits::PumpQueued());
    // Once for the two calls of the state, after them.
    EXPECT_EQ(host.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kParamValuesChanged});
    EXPECT_EQ(host.mCalls, std::vector<std::string>());
}

// A host that hands the blocks' output changes to the controller from the queue that also
// carries its own sets (JUCE's) may deliver a value it set after the blocks that played it and
// then moved it: its set, then the moved value. Each is the host's own word, stored as it comes
// and never told back; the last is what the host holds, and what it saves.
TEST_F(VexoStateFidelityTest, ValuesTheHostHandsBackLateAreStoredAsTheyComeAndNeverToldBack)
{
    ControllerTest::HostRecorder host;
    mController->setComponentHandler(&host);
    // The recorder goes before the controller, whichever way the test ends.
    const std::unique_ptr<void, std::function<void(void*)>> handlerReset(
        this, [this](void*) { mController->setComponentHandler(nullptr); });
    const ParamID volume = HostIdOf("Volume");
    const ParamID movement = HostIdOf("Movement");
    const double set = static_cast<double>(0.38114f);
    // The host plays its value, then the macro, which moves the volume on the audio side.
    PlayChange(volume, set);
    Vst3Fake::ParameterChanges outputs;
    {
        Vst3Fake::ProcessCall call(kBlock);
        call.mParams.Add(movement, {{0, static_cast<double>(0.761658f)}});
        call.mData.outputParameterChanges = &outputs;
        ASSERT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    }
    double moved = -1.0;
    for (Vst3Fake::ParamValueQueue& queue : outputs.mQueues)
        if (queue.getParameterId() == volume && !queue.mPoints.empty())
            moved = queue.mPoints.back().second;
    ASSERT_GE(moved, 0.0) << "the block's output changes carry the moved volume";
    ASSERT_GT(std::fabs(moved - set), 1e-3);

    host.mCalls.clear();
    // Late, from the host's queue: its own set, then the block's output change.
    ASSERT_EQ(mController->setParamNormalized(volume, set), Steinberg::kResultOk);
    EXPECT_NEAR(mController->getParamNormalized(volume), set, 1e-6);
    ASSERT_EQ(mController->setParamNormalized(volume, moved), Steinberg::kResultOk);
    EXPECT_NEAR(mController->getParamNormalized(volume), moved, 1e-6);
    const std::string state = GetState();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(host.mCalls, std::vector<std::string>());

    // Given back over another value, the state brings the moved value back.
    ASSERT_EQ(mController->setParamNormalized(volume, 0.9), Steinberg::kResultOk);
    SetState(state);
    EXPECT_NEAR(mController->getParamNormalized(volume), moved, 1e-6);
}

// Counts what each parameter's listeners are told.
struct SListenerCount final : WrapperLib::IParamListener
{
    void ParamChangedNotification(uint32_t paramId, const WrapperLib::ParamValue&, int32_t) override
    {
        ++mCalls[paramId];
    }
    std::map<uint32_t, int> mCalls;
};

// A restore is one change: it adds no step to the undo history (it clears it, as a preset
// load does), each listener hears of a parameter at most once (a moved one exactly once), the
// host is asked once to read the values again and told no value on its own, and the next
// edit's undo step goes back to the restored value, not to the one before it.
TEST_F(VexoStateFidelityTest, ARestoreAddsNoUndoStepAndTellsEachListenerAndTheHostOnce)
{
    // Every call of the undo clock is 10 s later: each change is a step of its own, and
    // nothing waits for the quiet time after a clear.
    int64_t now = 0;
    WrapperLib::UndoSystem& undo = *mController->GetUndoSystem();
    undo.SetTiming([&now] { return now += 10'000'000'000; },
                   [](std::function<void()> call) {
                       call();
                       return true;
                   });
    const ParamID volume = HostIdOf("Volume");
    const auto edit = [this, volume](float value) {
        mController->BeginParamEdit(WrapperLib::kFirstControllerSource, volume);
        mController->SetParamValue(WrapperLib::kFirstControllerSource, volume, WrapperLib::ParamValue(value));
        mController->EndParamEdit(WrapperLib::kFirstControllerSource, volume);
    };
    const std::vector<SHostParameter> parameters = Automatable();
    std::mt19937 random(33);
    SetRandom(*mController, parameters, random, Macros::kRandom);
    const std::string state = GetState();
    SetRandom(*mController, parameters, random, Macros::kRandom);
    edit(0.5f);
    ASSERT_EQ(undo.GetCurrentTransactionNumber(), 1);
    const std::vector<double> before = Values(parameters);

    SListenerCount listener;
    for (const SHostParameter& parameter : parameters)
        mController->GetParamInterface(parameter.mId)->AddListener(&listener);
    ControllerTest::HostRecorder host;
    mController->setComponentHandler(&host);
    MemoryStream stream(state);
    ASSERT_EQ(mController->setState(&stream), Steinberg::kResultOk);
    EXPECT_TRUE(host.mRestarts.empty()) << "asked inside the host's call";
    ASSERT_TRUE(TestWaits::PumpQueued());
    mController->setComponentHandler(nullptr);
    for (const SHostParameter& parameter : parameters)
        mController->GetParamInterface(parameter.mId)->RemoveListener(&listener);

    EXPECT_EQ(host.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kParamValuesChanged});
    EXPECT_TRUE(host.mCalls.empty());
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 0);
    const std::vector<double> after = Values(parameters);
    int moved = 0;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const int calls = listener.mCalls[parameters[i].mId];
        if (std::fabs(after[i] - before[i]) > 1e-6)
        {
            ++moved;
            EXPECT_EQ(calls, 1) << parameters[i].mTitle;
        }
        else
        {
            EXPECT_LE(calls, 1) << parameters[i].mTitle;
        }
    }
    EXPECT_GT(moved, 4);

    const double restored = mController->getParamNormalized(volume);
    const float edited = restored > 0.5 ? 0.1f : 0.9f;
    edit(edited);
    ASSERT_NEAR(mController->getParamNormalized(volume), edited, 1e-6);
    ASSERT_EQ(undo.GetCurrentTransactionNumber(), 1);
    undo.Undo();
    EXPECT_NEAR(mController->getParamNormalized(volume), restored, 1e-6);
}

// A preset saved and loaded through the preset manager brings back its values, its macros and
// the macros' mappings, one of them changed by the user.
TEST_F(VexoStateFidelityTest, APresetLoadedThroughThePresetManagerBringsBackValuesMacrosAndMappings)
{
    const std::vector<SHostParameter> parameters = Automatable();
    std::mt19937 random(21);
    // The first macro's third mapping drives the release instead of its default.
    mController->GetParamMappingMgr().SetMappedParameterModel(IdOf("Macro 1"), static_cast<int32_t>(IdOf("Release")), 2);
    SetRandom(*mController, parameters, random, Macros::kRandom);
    const std::vector<double> saved = Values(parameters);
    JuceKelvoraLib::PresetData info;
    info.mId.mName = "Random Sound";
    info.mId.mPack = "Mine";
    info.mId.mInstrumentIndex = 51;
    ASSERT_TRUE(Presets().Save(info, 0, false));
    const JuceKelvoraLib::PresetData captured = Presets().GetCurrentPresetData();
    const std::string file = SavedFile("Random Sound");
    ASSERT_FALSE(file.empty());

    mController->GetParamMappingMgr().SetMappedParameterModel(IdOf("Macro 1"), -1, 2);
    SetRandom(*mController, parameters, random, Macros::kRandom);
    JuceKelvoraLib::PresetLoader& loader = *Presets().GetPresetLoader();
    ASSERT_EQ(loader.InitPresetToLoad(0, file, false), JuceKelvoraLib::PresetLoader::kPrepared);
    loader.LoadPendingPreset();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));

    // "Input Level" belongs to the machine and the song, not to presets.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].mTitle != "Input Level")
            EXPECT_NEAR(mController->getParamNormalized(parameters[i].mId), saved[i], 1e-6) << parameters[i].mTitle;
    const JuceKelvoraLib::PresetData again = Presets().GetCurrentPresetData();
    EXPECT_EQ(again.mValues, captured.mValues);
    EXPECT_EQ(again.mStringValues, captured.mStringValues);
}

// A user who took every target off the macros gets the macros back as they were: their values
// and no targets, not the default mappings again.
TEST_F(VexoStateFidelityTest, MacrosWithoutTargetsComeBackWithoutTargets)
{
    for (const char* macro : {"Macro 1", "Macro 2", "Macro 3", "Macro 4"})
        for (int32_t mapping = 0; mapping < 4; ++mapping)
            mController->GetParamMappingMgr().SetMappedParameterModel(IdOf(macro), -1, mapping);
    const std::vector<SHostParameter> parameters = Automatable();
    std::mt19937 random(22);
    SetRandom(*mController, parameters, random, Macros::kRandom);
    const std::vector<double> saved = Values(parameters);
    const std::string state = GetState();
    SetRandom(*mController, parameters, random, Macros::kRandom);
    SetState(state);
    ExpectValues(parameters, saved);
    EXPECT_EQ(GetState(), state);
}

// A session reopened in other orders: the state given while blocks play on the audio thread, while
// the editor is open, or to a new instance before its processing is set up.
TEST_F(VexoStateFidelityTest, AStateGivenWhileBlocksPlayComesBack)
{
    const std::vector<SHostParameter> parameters = Automatable();
    std::mt19937 random(11);
    SetRandom(*mController, parameters, random, Macros::kRandom);
    const std::vector<double> saved = Values(parameters);
    const std::string state = GetState();
    SetRandom(*mController, parameters, random, Macros::kRandom);

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        while (!done.load() || blocks.load() < 4)
        {
            PlayBlock(blocks.load() % 16 == 0);
            blocks.fetch_add(1);
        }
    });
    // Some blocks before and after the state arrives.
    TestWaits::PumpUntil([&] { return blocks.load() >= 2; });
    SetState(state);
    const int at = blocks.load();
    TestWaits::PumpUntil([&] { return blocks.load() >= at + 2; });
    done.store(true);
    audio.join();
    mController->GetProcessDataManager()->TakeOverHostPlayedValues();
    ExpectValues(parameters, saved);
    EXPECT_EQ(GetState(), state);
}

TEST_F(VexoStateFidelityTest, AStateGivenWhileTheEditorIsOpenComesBackNeedsDisplay)
{
    HostFakes::ParentWindow parent(1200, 800);
    ASSERT_TRUE(parent.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    HostFakes::FakeFrame frame;
    const std::vector<SHostParameter> parameters = Automatable();
    std::mt19937 random(12);
    SetRandom(*mController, parameters, random, Macros::kRandom);
    const std::vector<double> saved = Values(parameters);
    const std::string state = GetState();

    Steinberg::IPlugView* view = mController->createView("editor");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->setFrame(&frame), Steinberg::kResultOk);
    ASSERT_EQ(view->attached(parent.Handle(), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
    const uint32_t visible = IdOf("GUI Visible");
    ASSERT_TRUE(frame.ServeUntil([&] { return mController->GetParamValue(visible) == 1.0f; }));
    SetRandom(*mController, parameters, random, Macros::kRandom);
    SetState(state);
    // Whatever the state's application posted runs before the values are read.
    ASSERT_TRUE(TestWaits::PumpQueued());
    ExpectValues(parameters, saved);
    EXPECT_EQ(GetState(), state);
    EXPECT_EQ(view->removed(), Steinberg::kResultOk);
    view->setFrame(nullptr);
    view->release();
}

TEST_F(VexoStateFidelityTest, AStateGivenToANewInstanceBeforeItsProcessingIsSetUpComesBack)
{
    const std::vector<SHostParameter> parameters = Automatable();
    std::mt19937 random(13);
    SetRandom(*mController, parameters, random, Macros::kRandom);
    const std::vector<double> saved = Values(parameters);
    const std::string state = GetState();

    auto* reopened = new Vexo::VexoController;
    reopened->LocateDescriptionFiles("Vexo V.so");
    ASSERT_EQ(reopened->initialize(mContext.get()), Steinberg::kResultOk);
    for (int call = 0; call < 2; ++call)
    {
        MemoryStream stream(state);
        EXPECT_EQ(reopened->setState(&stream), Steinberg::kResultOk);
    }
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kBlock, 48000.0};
    EXPECT_EQ(reopened->setupProcessing(setup), Steinberg::kResultOk);
    EXPECT_EQ(reopened->setActive(true), Steinberg::kResultOk);
    // Whatever the start left for the message thread runs after the state, as in a host.
    EXPECT_TRUE(TestWaits::PumpUntil([reopened] { return MacrosNamed(*reopened); }));
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR(reopened->getParamNormalized(parameters[i].mId), saved[i], 1e-6) << parameters[i].mTitle;
    MemoryStream again;
    EXPECT_EQ(reopened->getState(&again), Steinberg::kResultOk);
    EXPECT_EQ(again.Bytes(), state);
    reopened->setActive(false);
    reopened->terminate();
    reopened->release();
}
} // namespace
#endif
