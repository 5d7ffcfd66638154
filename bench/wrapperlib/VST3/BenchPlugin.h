#pragma once

// The real plug-in for the benchmarks of this folder: the reference processor and a product
// description with 2000 extra host parameters, installed in a temporary bundle, initialised in
// process with an audio thread playing 512-sample blocks, as in a host.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

#include "base/source/fobject.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace VexoBench
{
namespace fs = std::filesystem;
using WrapperLib::BaseController;

inline constexpr int kValues = 2000;

// The product's description with 2000 more host parameters that stay on the plug-in side.
inline std::string DescriptionWithValues(const std::string& product)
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
    // prepare may change the installed resources before the plug-in starts.
    explicit BenchPlugin(const std::function<void(const fs::path& resources)>& prepare = {})
        : mRoot(fs::temp_directory_path() /
                ("vexo-plugin-bench-" + std::to_string(getpid()) + "-" + std::to_string(++sRuns)))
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
        if (prepare)
            prepare(resources);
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
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    bool IsStarted() const { return mStarted; }
    BaseController& GetController() { return *mController; }
    JuceKelvoraLib::IPresetManager& Presets() { return *mController->GetPresetManager(); }
    Steinberg::tresult GetState(Steinberg::IBStream& stream) { return mController->getState(&stream); }
    Steinberg::tresult SetState(Steinberg::IBStream& stream) { return mController->setState(&stream); }
    // A received host state waits for the message thread until this clears.
    bool IsStatePending() const { return mController->GetHostState().IsPending(); }
    BaseController& Get() { return *mController; }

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
} // namespace VexoBench
#endif
