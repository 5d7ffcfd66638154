// A preset of 2000 values loaded into the real plug-in and captured back. The plug-in runs
// on the reference processor, installed in a temporary bundle, with an audio thread playing
// 512-sample blocks, as in a host: a load waits for that thread to leave the slot. "wait_us"
// is the load of a preset without values, i.e. mostly that wait, so the difference is the
// cost of the values themselves.

#include "VST3/BaseController.h"

#include "KelvoraProcessor/ProcessorDescriptors.h"
#include "Params/InstrumentParamDesc.h"
#include "Preset/IPresetManager.h"
#include "Log.h"
#include "Resources.h"

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace WrapperLib;
namespace fs = std::filesystem;

namespace
{
constexpr int kValues = 2000;

// The product's description with 2000 more host parameters that stay on the plug-in side.
std::string DescriptionWithValues(const std::string& product)
{
    std::string extra;
    for (int i = 0; i < kValues; ++i)
        extra += "<param name=\"Bench" + std::to_string(i) + "\" transmittedtoprocessor=\"0\"/>";
    std::string text = product;
    const std::string anchor = "<param name=\"VST3_CtrlAllSoundsOff\"";
    text.insert(text.find(anchor), extra);
    return text;
}

class BenchPlugin
{
public:
    // A description is parsed once per path and process: each run installs a bundle of its own.
    BenchPlugin()
        : mRoot(fs::temp_directory_path() /
                ("vexo-preset-bench-" + std::to_string(getpid()) + "-" + std::to_string(++sRuns)))
    {
        const fs::path bundle = mRoot / "Vexo V.vst3";
        const fs::path resources = bundle / "Contents" / "Resources";
        fs::create_directories(resources);
        fs::copy(VEXO_TEST_INSTALLATION_DIR, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The interface description names the browser's instruments: loads go through it.
        fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / "Vexo V_gui.xml", resources / "Vexo V_gui.xml",
                      fs::copy_options::overwrite_existing);
        std::ifstream in(resources / "Vexo V.xml");
        const std::string product((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(resources / "Vexo V.xml") << DescriptionWithValues(product);
        if (const char* log = std::getenv("VEXO_BENCH_LOG"))
            std::ofstream(resources / "log.conf") << "OutputFile " << log << "\nLogInRelease 1\ninit debug\ndescription error\ninternal error\nprocess error\n";
        setenv("XDG_DATA_HOME", (mRoot / "xdg").c_str(), 1);
        CSingleton<Kelvora::Resources>::DeleteInstance();
        CSingleton<Kelvora::Resources>::Instance()->InitPaths((bundle / "Contents/x86_64-linux/Vexo V.so").string());

        if (const char* conf = std::getenv("VEXO_BENCH_LOG_CONF"))
            CSingleton<CLog>::Instance()->Configure(conf, false, true);
        mController = new Controller;
        mController->LocateDescriptionFiles("Vexo V.so");
        mStarted = mController->initialize(mContext.get()) == Steinberg::kResultOk;
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 48000.0};
        mStarted = mStarted && mController->setupProcessing(setup) == Steinberg::kResultOk;
        mController->setActive(true);
        mController->setProcessing(true);
        mAudio = std::thread([this] { PlayUntilStopped(); });
    }

    ~BenchPlugin()
    {
        mStop.store(true);
        mAudio.join();
        mController->setProcessing(false);
        mController->setActive(false);
        mController->terminate();
        mController->release();
        ProcessorDescriptors::DeleteInstance();
        InstrumentParamDescArray::DeleteInstance();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    bool IsStarted() const { return mStarted; }
    JuceKelvoraLib::IPresetManager& Presets() { return *mController->GetPresetManager(); }

private:
    class Controller : public BaseController
    {
    };

    void PlayUntilStopped()
    {
        std::vector<float> left(512), right(512);
        float* channels[2] = {left.data(), right.data()};
        Steinberg::Vst::AudioBusBuffers bus{};
        bus.numChannels = 2;
        bus.channelBuffers32 = channels;
        Steinberg::Vst::ProcessData data;
        data.numSamples = 512;
        data.numOutputs = 1;
        data.outputs = &bus;
        // A host's block comes every 10.7 ms at 48 kHz; the processor takes a fraction of it.
        while (!mStop.load())
        {
            mController->process(data);
            std::this_thread::sleep_for(std::chrono::microseconds(10667));
        }
    }

    static inline int sRuns = 0;
    fs::path mRoot;
    Steinberg::IPtr<Steinberg::FObject> mContext = Steinberg::owned(new Steinberg::FObject);
    Controller* mController = nullptr;
    bool mStarted = false;
    std::atomic<bool> mStop{false};
    std::thread mAudio;
};

void BM_CapturePreset2000(benchmark::State& state)
{
    BenchPlugin plugin;
    if (!plugin.IsStarted() || plugin.Presets().GetPresetParamWrapper() == nullptr)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    size_t captured = 0;
    for (auto _ : state)
    {
        JuceKelvoraLib::PresetData preset = plugin.Presets().CaptureEditedPreset();
        captured = preset.mValues.size();
        benchmark::DoNotOptimize(preset);
    }
    state.counters["values"] = static_cast<double>(captured);
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_LoadPreset2000(benchmark::State& state)
{
    BenchPlugin plugin;
    if (!plugin.IsStarted() || plugin.Presets().GetPresetParamWrapper() == nullptr)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    JuceKelvoraLib::PresetData full = plugin.Presets().CaptureEditedPreset();
    full.mId.mName = "Bench";
    full.mId.mPack = "Bench";
    JuceKelvoraLib::PresetData empty = full;
    empty.mValues.clear();
    auto timeLoad = [&](JuceKelvoraLib::PresetData preset) {
        const auto start = std::chrono::steady_clock::now();
        plugin.Presets().Load(preset, 0);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    double waits = 0.0;
    for (int i = 0; i < 5; ++i)
        waits += timeLoad(empty);
    int loaded = 0;
    for (auto _ : state)
    {
        JuceKelvoraLib::PresetData preset = full;
        loaded += plugin.Presets().Load(preset, 0) ? 1 : 0;
    }
    state.counters["wait_us"] = waits / 5.0;
    state.counters["loaded"] = loaded;
    state.SetItemsProcessed(state.iterations() * kValues);
}
} // namespace

BENCHMARK(BM_CapturePreset2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPreset2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
#endif
