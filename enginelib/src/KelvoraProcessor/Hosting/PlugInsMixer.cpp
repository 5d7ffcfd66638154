/*
 * Carries one audio block from the host's call to the filled outputs, and sets the slots up for a
 * new sample rate beforehand. Process claims slots through an atomic state (0 free, 1 audio side,
 * 2 message thread), prepares their blocks, runs the parts from the highest slot down and slot 0
 * last, because slot 0 reads what the parts rendered. Processors run between TryTakeSlot and
 * ReleaseSlot, so a part held by the message thread is skipped for that block. Once past the size
 * check, Process leaves through one lambda that updates the load and signals queued outputs.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <string>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

int64_t NanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
        .count();
}
} // namespace

PlugInsMixer::PlugInsMixer(PlugInsManager& manager, ProcessDataManager& dataManager)
    : mProcessDataManager(&dataManager), mPlugInsManager(&manager)
{
    // The names pair by position with EColumn, so a new column has to go into both at the same
    // place. The last four names have no enumerator of their own.
    PerfLogger::CreateClient(mPerf,
                             {"process", "slot0", "slot1", "slot2", "audio wait", "callback", "slot1 wait",
                              "slot2 wait", "slot1 sleep", "slot2 sleep"},
                             PerfLogger::kMicroseconds);
    // Starting values for blocks that arrive without a process context, since PrepareSlotBlock
    // then leaves rate and tempo as they are.
    for (SlotRecord& record : mSlots)
    {
        record.mData.mTransport.mSampleRate = 44100.0f;
        record.mData.mTransport.mTempo = 120.0f;
        record.mData.mTransportV3 = record.mData.mTransport;
    }
    for (auto& stop : mStopWorker)
        stop.store(false);
}

PlugInsMixer::~PlugInsMixer()
{
    SetParallelProcessing(false);
    // A worker left running (parallel never switched on through SetParallelProcessing, but
    // started by LockSlot) must not outlive the mixer.
    StopWorker(2);
}

void PlugInsMixer::SetUpProcessing(float sampleRate)
{
    Logger().Log("init", CLog::kNotice, "PlugInsMixer : set sample rate to ", std::to_string(sampleRate));
    mSampleRate = sampleRate;
    mPlugInsManager->SetSampleRate(sampleRate);
    const auto count = static_cast<uint32_t>(mPlugInsManager->GetSlotCount());
    for (uint32_t slot = 0; slot < count; ++slot)
    {
        PlugInHandler* handler = mPlugInsManager->GetHandler(slot);
        // A null handler is an empty slot and no error. A handler that fails is logged and the
        // loop goes on with the others.
        if (handler != nullptr && !handler->SetUpProcessing(Processor::SProcessSetUp{mSampleRate}))
            Logger().Log("init", CLog::kError, "error when setting processor::setup on plug in handler ",
                         handler->GetName(), " PlugInsManager:", __LINE__, " [ SetUpProcessing ] ");
    }
    for (uint32_t slot = 0; slot < count; ++slot)
        if (PlugInHandler* handler = mPlugInsManager->GetHandler(slot))
        {
            // Hosts set up twice before they play: buffers no block has written since they
            // were cleared hold nothing to clear.
            SlotRecord* record = slot < kMaxSlots ? &mSlots[slot] : nullptr;
            // mClearedHandler starts as null, so the first set-up clears. A slot past kMaxSlots
            // has no record and is cleared at every set-up.
            if (record != nullptr && record->mClearedHandler == handler && !record->mPlayedSinceClear.load())
                continue;
            handler->ResetBuffers();
            if (record != nullptr)
            {
                record->mClearedHandler = handler;
                record->mPlayedSinceClear.store(false);
            }
        }
    mPerf->SetColumnName(kColumnProcess, "process@" + std::to_string(static_cast<int64_t>(sampleRate)));
    mFeedbackTiming.SetSampleRate(sampleRate);
}

bool PlugInsMixer::HandlerReady(uint32_t slot) const
{
    const PlugInHandler* handler = mPlugInsManager->GetHandler(slot);
    return handler != nullptr && handler->IsInitialized();
}

// The lock request is looked at first: LockSlot retries about once a millisecond, and an audio
// side that kept retaking the slot could hold it off for long. The exchange succeeds from state 0
// alone, so a slot in state 1 or 2 is refused at once.
bool PlugInsMixer::TryTakeSlot(uint32_t slot)
{
    if (mPlugInsManager->GetLockRequest(slot).load())
        return false;
    int32_t expected = 0;
    return mPlugInsManager->GetSlotState(slot).compare_exchange_strong(expected, 1);
}

void PlugInsMixer::ReleaseSlot(uint32_t slot)
{
    // Cleared while the slot is still held; after the store below another thread may own it.
    mSlots[slot].mActive = false;
    // An unlock: what the block did must be seen by the thread that takes the slot next, which
    // a release store gives without the full fence of a sequentially consistent one.
    mPlugInsManager->GetSlotState(slot).store(0, std::memory_order_release);
}

void PlugInsMixer::MeasureCallbackInterval()
{
    // The column measures from one callback to the next, so the first call has no running interval
    // to stop.
    if (mCallbackMeasureStarted)
        mPerf->Stop(kColumnCallback);
    mPerf->Start(kColumnCallback);
    mCallbackMeasureStarted = true;
}

bool PlugInsMixer::Process(Steinberg::Vst::ProcessData& data, bool multiCore)
{
    const auto start = std::chrono::steady_clock::now();
    const int32_t blockSize = data.numSamples;
    // Pairs with the release store in SetParallelProcessing. The -1 matches no block with samples,
    // so the next such block sets the references again.
    if (mTimingRestartRequested.load(std::memory_order_acquire))
    {
        mTimingRestartRequested.store(false, std::memory_order_relaxed);
        mPreviousBlockSize = -1;
        // No interval across the pause in processing.
        mCallbackMeasureStarted = false;
    }
    // A parameter flush (no samples) says nothing of the blocks' timing.
    if (blockSize > 0 && blockSize != mPreviousBlockSize)
    {
        mPreviousBlockSize = blockSize;
        // The block's duration in nanoseconds: 441 samples at 44100 Hz give 10,000,000, which is
        // 10 ms. It becomes the reference of the columns from process to audio wait.
        const auto reference = static_cast<int64_t>(static_cast<double>(blockSize) * 1.0e9 / mSampleRate);
        for (size_t column = kColumnProcess; column <= kColumnAudioWait; ++column)
            mPerf->SetReference(column, reference);
    }
    // Measuring switched off records nothing: the clock is not read for it.
    const bool measuring = mPerf->IsEnabled();
    if (measuring)
    {
        MeasureCallbackInterval();
        mPerf->Start(kColumnProcess);
    }

    // A part buffer holds kMaxBlockSize samples per channel, so 4096 passes and 4097 is refused
    // before anything is rendered.
    if (blockSize > kMaxBlockSize)
    {
        Logger().Log("process", CLog::kError, "PlugInsMixer : the requested buffer period is too high : ",
                     blockSize);
        return false;
    }

    ResetLearnTablesOnTransportStart(data);
    const uint32_t slotCount = std::min<uint32_t>(static_cast<uint32_t>(mPlugInsManager->GetSlotCount()), kMaxSlots);
    mFeedbackTiming.Advance(blockSize, data.processMode == Steinberg::Vst::kOffline, slotCount);

    // An inactive part contributes silence.
    for (uint32_t buffer = 0; slotCount > 1 && buffer < 2 * (slotCount - 1); ++buffer)
        std::fill(mPartBuffers[buffer].begin(), mPartBuffers[buffer].end(), 0.0f);

    // The signal comes last because UpdateLoad may itself queue an output.
    auto finish = [&](bool result) {
        if (measuring)
            mPerf->Stop(kColumnProcess);
        UpdateLoad(NanosecondsSince(start), blockSize);
        // The load and the feedback answers, whose pushes no tear-down followed.
        mProcessDataManager->SignalQueuedOutputs();
        return result;
    };

    // Without the main slot nothing can be rendered into the host's outputs, so the block is given
    // up instead of waiting on the audio thread.
    if (!TryTakeSlot(0))
    {
        for (uint32_t slot = 1; slot < kMaxSlots; ++slot)
            mSlots[slot].mActive = false;
        return finish(false);
    }
    mSlots[0].mActive = true;
    if (slotCount == 0)
        Logger().Log("process", CLog::kError, "invalid processor slot id");
    // Slot 0 was taken above even if the manager has no slots, so this exit has to give it back.
    if (slotCount == 0 || !HandlerReady(0))
    {
        ReleaseSlot(0);
        return finish(false);
    }
    mSlots[0].mHandler = mPlugInsManager->GetHandler(0);

    // With three slots this visits 2, then 1. A part that cannot be taken or is not ready stays
    // inactive, and its zeroed buffers stand in for its output.
    for (uint32_t slot = slotCount; slot-- > 1;)
    {
        SlotRecord& record = mSlots[slot];
        record.mActive = false;
        if (!TryTakeSlot(slot))
            continue;
        // Before slot 0's set-up, whose macros reach into the part's caches: the caches a
        // part's load published while the main slot played on.
        mProcessDataManager->AdoptSlotParamCache(slot);
        record.mHandler = mPlugInsManager->GetHandler(slot);
        if (HandlerReady(slot))
            record.mActive = true;
        else
            mPlugInsManager->GetSlotState(slot).store(0);
    }

    PrepareSlotBlock(data, 0, *mSlots[0].mHandler, slotCount);
    // With a single active part there is nothing to run beside it, as slot 0 needs the parts'
    // output first; that part then runs on this thread.
    const bool parallel = multiCore && slotCount == kMaxSlots && mSlots[1].mActive && mSlots[2].mActive &&
                          IsWorkerRunning();
    for (uint32_t slot = slotCount; slot-- > 1;)
    {
        if (!mSlots[slot].mActive)
            continue;
        PrepareSlotBlock(data, slot, *mSlots[slot].mHandler, slotCount);
        // The descending loop reaches slot 2 first, so the worker is already under way while slot
        // 1 renders here. WakeWorker sets mDone to 0 and the worker sets it back to 1.
        if (parallel && slot == 2)
            WakeWorker(2, 0);
        else
            RunSlot(slot, data);
    }
    if (parallel)
    {
        if (measuring)
            mPerf->Start(kColumnAudioWait);
        // The worker runs at real-time priority: spinning is shorter than any sleep.
        while (mSlots[2].mDone.load() != 1)
        {
        }
        if (measuring)
            mPerf->Stop(kColumnAudioWait);
        // The worker runs just the processor. Its tear-down uses the host's data and is done here,
        // after mDone has read 1.
        mProcessDataManager->TearDownKelvoraProcessData(mSlots[2].mData, data, 2, *mPlugInsManager);
    }
    RunSlot(0, data);
    // Polled before the release, while the handlers are still held for this block.
    PollFeedback(slotCount);

    for (uint32_t slot = slotCount; slot-- > 0;)
        if (mSlots[slot].mActive)
            ReleaseSlot(slot);
    return finish(true);
}

void PlugInsMixer::RunSlot(uint32_t slot, Steinberg::Vst::ProcessData& data)
{
    SlotRecord& record = mSlots[slot];
    const bool measuring = mPerf->IsEnabled();
    if (measuring)
        mPerf->Start(kColumnSlot0 + slot);
    record.mPlayedSinceClear.store(true, std::memory_order_relaxed);
    record.mHandler->Process(&record.mData);
    if (measuring)
        mPerf->Stop(kColumnSlot0 + slot);
    mProcessDataManager->TearDownKelvoraProcessData(record.mData, data, slot, *mPlugInsManager);
}

// Works as a latch: the first playing or offline block resets the tables, later ones do nothing,
// and a stopped realtime block arms it again. A block without a context leaves the latch alone.
void PlugInsMixer::ResetLearnTablesOnTransportStart(const Steinberg::Vst::ProcessData& data)
{
    if (data.processContext == nullptr)
        return;
    const bool playing = (data.processContext->state & Steinberg::Vst::ProcessContext::kPlaying) != 0;
    const bool offline = data.processMode == Steinberg::Vst::kOffline;
    if (!mLearnTablesReset)
    {
        if (playing || offline)
        {
            if (IProcessMidiLearn* learn = mController != nullptr ? mController->GetProcessMidiLearn() : nullptr)
                learn->ResetLastValueTables();
            mLearnTablesReset = true;
        }
    }
    else if (!playing && !offline)
    {
        mLearnTablesReset = false;
    }
}

void PlugInsMixer::PollFeedback(uint32_t slotCount)
{
    LockFreeDoubleBuffer& buffer = mPlugInsManager->GetFeedbackBuffer();
    for (uint32_t slot = 0; slot < slotCount; ++slot)
    {
        // An inactive slot is passed over because its mHandler may still be the one from an
        // earlier block.
        if (!mFeedbackTiming.IsDue(slot) || !mSlots[slot].mActive)
            continue;
        const bool visible = mController != nullptr && mController->IsEditorVisible(slot);
        if (buffer.Poll(slot, mSlots[slot].mHandler, visible))
        {
            mFeedbackTiming.Polled(slot);
            mProcessDataManager->NoteOutputQueued();
        }
    }
}

// The load is processing time divided by block duration, smoothed with a weight of one tenth. A
// 480-sample block at 48000 Hz lasts 10 ms; 5 ms of work is 0.5 and moves mLoad from 0 to 0.05,
// then to 0.095.
void PlugInsMixer::UpdateLoad(int64_t elapsedNs, int32_t blockSize)
{
    // An empty block (hosts flush parameters with them) says nothing about the load.
    if (blockSize <= 0)
        return;
    const float rate = mSampleRate;
    mLoad = (static_cast<float>(elapsedNs) * 1.0e-9f * rate / static_cast<float>(blockSize)) * 0.1f +
            mLoad * 0.9f;
    mSamplesSinceLoadReport += static_cast<float>(blockSize);
    // Reports come about every half second of audio: at 48000 Hz that is 24000 samples, the 50th
    // block of 480.
    if (mSamplesSinceLoadReport < rate * 0.5f)
        return;
    mSamplesSinceLoadReport = 0.0f;
    mPublishedLoad = mLoad;
    // With the id at -1 nothing is queued, though mPublishedLoad is still updated.
    if (mCpuParamId != -1)
        mProcessDataManager->AddParameterPacketOnOutputQueue(0, SOutputParamEntry{mCpuParamId, 0, mPublishedLoad});
}
} // namespace WrapperLib
