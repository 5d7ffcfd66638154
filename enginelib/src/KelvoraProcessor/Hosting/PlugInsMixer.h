#pragma once

// Runs every audio block of one plug-in instance: takes the slots it can get, lets the
// process-data manager build each slot's block, runs the part processors into its own
// buffers (slot 2 optionally on a worker thread) and the main processor into the host's
// outputs, polls feedback and publishes its own load.

#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackDoubleBuffer.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include "basictools/PerfLogger.h"
#include "basictools/Singleton.h"

#include <array>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace Steinberg
{
namespace Vst
{
struct ProcessData;
}
} // namespace Steinberg

namespace WrapperLib
{
class IProcessDataController;
class PlugInHandler;
class PlugInsManager;
class ProcessDataManager;

class PlugInsMixer
{
public:
    static constexpr uint32_t kMaxSlots = 3;
    static constexpr int32_t kMaxBlockSize = 4096;

    PlugInsMixer(PlugInsManager& manager, ProcessDataManager& dataManager);
    PlugInsMixer(const PlugInsMixer&) = delete;
    PlugInsMixer& operator=(const PlugInsMixer&) = delete;
    // Stops the worker first.
    ~PlugInsMixer();

    // The controller, for the feedback poll's editor visibility and MIDI learn's reset; may
    // stay null (no feedback of "while visible" requests, no reset).
    void SetController(IProcessDataController* controller) { mController = controller; }
    void SetCpuParamId(int32_t id) { mCpuParamId = id; }
    float GetSampleRate() const { return mSampleRate; }
    int32_t GetFeedbackPeriod() const { return mFeedbackTiming.GetPeriod(); }
    float GetLoad() const { return mLoad; }

    // Message thread: the handlers follow the host's sample rate.
    void SetUpProcessing(float sampleRate);
    // Message thread: the worker of slot 2 runs while on.
    void SetParallelProcessing(bool on);
    // Audio thread. False when the block was refused or the main slot was not available:
    // the caller then outputs silence.
    bool Process(Steinberg::Vst::ProcessData& data, bool multiCore);
    // Message thread: keeps the audio side away from a slot (waits for the current block).
    void LockSlot(bool lock, uint32_t slot);

    // The slot's processor data block as the last block left it.
    const Processor::KelvoraProcessData& GetSlotBlock(uint32_t slot) const { return mSlots[slot].mData; }
    // Any thread: set once slot 2's worker thread exists, cleared before it is stopped.
    bool IsWorkerRunning() const { return mWorkerRunning.load(std::memory_order_acquire); }

private:
    struct SlotRecord
    {
        std::atomic<uint8_t> mDone{1};
        std::condition_variable mWake;
        std::shared_ptr<std::mutex> mMutex = std::make_shared<std::mutex>();
        std::atomic<uint8_t> mSpin{0};
        std::atomic<bool> mActive{false}; // written by the audio and the message thread
        Processor::KelvoraProcessData mData{};
        PlugInHandler* mHandler = nullptr;
        // The handler whose buffers the last set-up cleared, and whether a block ran on the
        // slot since (set by the thread that runs it): a set-up clears only buffers that may
        // hold something.
        const PlugInHandler* mClearedHandler = nullptr;
        std::atomic<bool> mPlayedSinceClear{true};
    };

    enum EColumn
    {
        kColumnProcess,
        kColumnSlot0,
        kColumnSlot1,
        kColumnSlot2,
        kColumnAudioWait,
        kColumnCallback,
        kColumnCount = 10
    };

    void PrepareSlotBlock(Steinberg::Vst::ProcessData& data, uint32_t slot, PlugInHandler& handler,
                          uint32_t slotCount);
    void RunSlot(uint32_t slot, Steinberg::Vst::ProcessData& data);
    void ResetLearnTablesOnTransportStart(const Steinberg::Vst::ProcessData& data);
    void PollFeedback(uint32_t slotCount);
    void UpdateLoad(int64_t elapsedNs, int32_t blockSize);
    void ReleaseSlot(uint32_t slot);
    // The audio side's try: never waits, skips a slot the message thread asks for.
    bool TryTakeSlot(uint32_t slot);
    bool HandlerReady(uint32_t slot) const;
    void MeasureCallbackInterval();

    // Message thread: takes the slot from the audio side; false when it was held already.
    bool HoldSlotForWorker(uint32_t slot);
    void StartWorker(uint32_t slot);
    void StopWorker(uint32_t slot);
    void WorkerBody(uint32_t slot);
    void WakeWorker(uint32_t slot, uint8_t done);
    void LockSpin(uint32_t slot);
    void UnlockSpin(uint32_t slot);

    ProcessDataManager* mProcessDataManager;
    PlugInsManager* mPlugInsManager;
    IProcessDataController* mController = nullptr;
    std::array<std::array<float, kMaxBlockSize>, 4> mPartBuffers{};
    std::array<std::array<float*, 2>, kMaxSlots> mOutputChannels{};
    std::array<std::array<float*, 4>, kMaxSlots> mInputChannels{};
    std::array<std::array<float*, 2>, kMaxSlots> mAuxInputChannels{};
    float mLoad = 0.0f;
    float mSamplesSinceLoadReport = 0.0f;
    CRefCountedSingleton<PerfLogger>::Ref mPerfLogger; // keeps the logger alive
    std::unique_ptr<PerfLogger::Client> mPerf;
    float mSampleRate = 44100.0f;
    int32_t mCpuParamId = -1;
    float mPublishedLoad = 0.0f;
    FeedbackPollTiming mFeedbackTiming;
    bool mParallel = false;
    std::array<std::atomic<bool>, 2> mStopWorker{};
    std::array<std::thread, kMaxSlots> mWorkerThreads; // only slot 2's is ever started
    std::atomic<bool> mWorkerRunning{false};
    // Set by the message thread when processing switches off; the audio side then starts its
    // block-size and callback measures afresh.
    std::atomic<bool> mTimingRestartRequested{false};
    std::array<SlotRecord, kMaxSlots> mSlots;
    bool mLearnTablesReset = false;
    int32_t mPreviousBlockSize = -1;
    bool mCallbackMeasureStarted = false;
    bool mPriorityRefusalLogged = false;
};
} // namespace WrapperLib
