// The audio path per host block of 512 samples at 48 kHz: the mixer over the reference
// processor, with one slot (the product) and with two parts (serial, and slot 2 on the
// worker), a chord held; one 20 ms drain tick of full output rings; and the time from the
// audio side queuing one value, the drains idle, to its arrival at the controller through the
// message loop. "allocations" counts the heap allocations of 1000 blocks outside the timed loop
// (must stay 0).

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/IParametersModifier.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"

#include "ProcessorBenchAllocations.h"
#include "basictools/Resources.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace juce
{
// JUCE's own dispatch step of the Linux message loop: with false it waits in poll() for the next
// event, as a host's run loop does.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace WrapperLib;

namespace
{
constexpr int32_t kBlock = 512;

class NoTables : public IParametersModifier
{
public:
    InstrumentParamDesc* GetSlotParamDesc(uint32_t) override { return nullptr; }
    float GetParamValue(uint32_t, bool*) override { return 0.0f; }
    void GetParamData(uint32_t, uint32_t& size, const void*& data, bool*) override
    {
        size = 0;
        data = nullptr;
    }
};

// Every slot holds an instrument; values applied by the drain are only counted.
class BenchController : public IProcessDataController
{
public:
    bool IsAudioStarted() const override { return true; }
    int32_t GetMandatoryParamId(uint32_t, uint32_t) const override { return -1; }
    int32_t GetMidiChannelParamId() const override { return -1; }
    bool GetSlotIdFromParamId(uint32_t paramId, uint32_t& slot) const override
    {
        slot = (paramId & 0x7FFFFFFFu) / 60000u;
        return slot < 3;
    }
    const ParamDescriptor& GetDescriptorFromParamId(uint32_t) const override { return mDescriptor; }
    bool GetParamIdFromProcessorParamIndex(uint32_t, int32_t index, uint32_t& outId) const override
    {
        outId = static_cast<uint32_t>(index);
        return true;
    }
    uint32_t GetFirstMIDICCHelperVstIndex(uint32_t) const override { return 0xFFFFFFFFu; }
    bool HasInstrument(uint32_t) const override { return true; }
    uint32_t GetParamCount(uint32_t, bool) const override { return 0; }
    bool GetParamBytes(uint32_t, const void*& data, uint32_t& size) const override
    {
        data = nullptr;
        size = 0;
        return false;
    }
    void GetLinkedParamIds(uint32_t, std::vector<int32_t>& out) const override { out.clear(); }
    IProcessMapping* GetProcessMapping() override { return nullptr; }
    IProcessMidiLearn* GetProcessMidiLearn() override { return nullptr; }
    bool IsEditorVisible(uint32_t) const override { return false; }
    int32_t SetParamValue(int32_t, uint32_t, const ParamValue&) override
    {
        ++mApplied;
        return 0;
    }
    void ApplyProcessorOutputs() override {}

    ParamDescriptor mDescriptor;
    int64_t mApplied = 0;
};

struct SHost
{
    std::vector<float> mLeft = std::vector<float>(kBlock);
    std::vector<float> mRight = std::vector<float>(kBlock);
    float* mChannels[2] = {mLeft.data(), mRight.data()};
    Steinberg::Vst::AudioBusBuffers mBus{};
    Steinberg::Vst::ProcessContext mContext{};
    Steinberg::Vst::ProcessData mData;

    SHost()
    {
        mBus.numChannels = 2;
        mBus.channelBuffers32 = mChannels;
        mData.numSamples = kBlock;
        mData.numOutputs = 1;
        mData.outputs = &mBus;
        mContext.sampleRate = 48000.0;
        mContext.tempo = 120.0;
        mContext.state = Steinberg::Vst::ProcessContext::kTempoValid | Steinberg::Vst::ProcessContext::kPlaying;
        mData.processContext = &mContext;
    }
};

// One instance's processing objects over a description written for the benchmark.
struct SInstance
{
    NoTables mTables;
    BenchController mController;
    std::unique_ptr<PlugInsManager> mManager;
    std::unique_ptr<ProcessDataManager> mData;
    std::unique_ptr<PlugInsMixer> mMixer;

    bool Start(bool withParts)
    {
        ProcessorDescriptors::DeleteInstance();
        InstrumentParamDescArray::DeleteInstance();
        const std::string folder = VEXO_TEST_INSTALLATION_DIR;
        // A description is parsed once per path and process, and each run starts afresh.
        static int run = 0;
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("vexo-bench-" + std::to_string(getpid()) + "-" + std::to_string(++run) + ".xml"))
                                     .string();
        std::ofstream(path) << "<rootnode version=\"1.0.0\">"
                               "<processor instance=\"main\" libname=\"vexosynth\" libpath=\"processors\" is_main=\"1\"/>"
                            << (withParts ? "<processor instance=\"part\" libname=\"vexosynth\" "
                                            "libpath=\"processors\" is_main=\"0\"/>"
                                          : "")
                            << "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
                               "</vst><internal/></rootnode>";
        CSingleton<Kelvora::Resources>::Instance()->SetResourcesFolder(folder);
        ContentLoader loader(0, {});
        const int result = loader.Load(path, "bench");
        std::filesystem::remove(path);
        if (result != 1)
            return false;
        mManager = std::make_unique<PlugInsManager>();
        if (!mManager->Init(&mTables) || !mManager->LoadPlugInsFactories())
            return false;
        if (withParts && (!mManager->InitPlugIns(1, 1, 0) || !mManager->InitPlugIns(1, 2, 0)))
            return false;
        mData = std::make_unique<ProcessDataManager>();
        mData->SetUp(&mController);
        mMixer = std::make_unique<PlugInsMixer>(*mManager, *mData);
        mMixer->SetController(&mController);
        mMixer->SetUpProcessing(48000.0f);
        for (uint32_t slot = 0; slot < mManager->GetSlotCount(); ++slot)
            mData->SetFeedbackStreamCount(slot, mManager->GetHandler(slot)->GetFeedbackNumber(), 48000.0);
        // A chord on every slot, held for the whole run.
        for (uint32_t slot = 0; slot < mManager->GetSlotCount(); ++slot)
            for (uint8_t note : {60, 64, 67, 71})
            {
                Processor::KelvoraMIDIPacket packet{};
                packet.mStatus = 0x90;
                packet.mData1 = note;
                packet.mData2 = 100;
                packet.mLength = 3;
                mData->GetSlotQueues().mMidiInputQueue[slot].push(packet);
            }
        return true;
    }

    ~SInstance()
    {
        mMixer.reset();
        mData.reset();
        mManager.reset();
    }
};

void RunMixer(benchmark::State& state, bool withParts, bool parallel)
{
    SInstance instance;
    if (!instance.Start(withParts))
    {
        state.SkipWithError("the processors did not start");
        return;
    }
    instance.mMixer->SetParallelProcessing(parallel);
    SHost host;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(instance.mMixer->Process(host.mData, parallel));
        benchmark::ClobberMemory();
        // What the drain would do on the message thread, outside the measure.
        state.PauseTiming();
        instance.mData->timerCallback();
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(ProcessorBench::CountAllocations([&] {
        for (int i = 0; i < 1000; ++i)
            instance.mMixer->Process(host.mData, parallel);
    }));
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void BM_MixerOneSlot(benchmark::State& state)
{
    RunMixer(state, false, false);
}

void BM_MixerTwoPartsSerial(benchmark::State& state)
{
    RunMixer(state, true, false);
}

void BM_MixerTwoPartsWorker(benchmark::State& state)
{
    RunMixer(state, true, true);
}

// A tick that finds slot 0's rings full: 512 output values and 512 pooled data messages.
void BM_DrainFullRings(benchmark::State& state)
{
    ProcessDataManager manager;
    BenchController controller;
    manager.SetUp(&controller);
    const uint8_t bytes[16] = {1, 2, 3};
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int32_t i = 0; i < 512; ++i)
        {
            manager.AddParameterPacketOnOutputQueue(0, SOutputParamEntry{i, 0, 0.5f});
            manager.AddMessageOnOutputQueue(0, i, bytes, sizeof bytes, false);
        }
        state.ResumeTiming();
        manager.timerCallback();
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

// The controller notes when the drain applied the value.
class ArrivalController : public BenchController
{
public:
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        mArrivedAt = std::chrono::steady_clock::now();
        return BenchController::SetParamValue(source, paramId, value);
    }

    std::chrono::steady_clock::time_point mArrivedAt;
};

// One value queued on a thread of its own while the drains are idle (no timer running), to its
// arrival on the message thread, which waits in poll() between events.
void BM_OutputToMessageThread(benchmark::State& state)
{
    ProcessDataManager manager;
    ArrivalController controller;
    manager.SetUp(&controller);
    double worstMs = 0.0;
    for (auto _ : state)
    {
        // The previous value's last pacing drain stops the timer a period later.
        while (!manager.AreDrainsIdle() || manager.isTimerRunning())
            juce::dispatchNextMessageOnSystemQueue(false);
        const int64_t before = controller.mApplied;
        std::chrono::steady_clock::time_point queuedAt;
        std::thread audio([&] {
            queuedAt = std::chrono::steady_clock::now();
            manager.AddParameterPacketOnOutputQueue(0, SOutputParamEntry{1, 0, 0.5f});
            manager.SignalQueuedOutputs();
        });
        while (controller.mApplied == before)
            juce::dispatchNextMessageOnSystemQueue(false);
        audio.join();
        const double seconds = std::chrono::duration<double>(controller.mArrivedAt - queuedAt).count();
        worstMs = std::max(worstMs, seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worstMs;
}
} // namespace

BENCHMARK(BM_MixerOneSlot);
BENCHMARK(BM_MixerTwoPartsSerial);
BENCHMARK(BM_MixerTwoPartsWorker)->UseRealTime();
BENCHMARK(BM_DrainFullRings);
BENCHMARK(BM_OutputToMessageThread)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif
