// Message thread: applies what the processors produced, every 20 ms while they produce, and
// not at all while they produce nothing.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/Params/IParamManager.h"

#include "basictools/Log.h"

#include <cstdlib>
#include <exception>

namespace WrapperLib
{
namespace
{
void LogDrainQuit()
{
    CSingleton<CLog>::Instance()->Log("message", CLog::kError, PROCESS_DATA_POSITION("timerCallback"),
                                      "ProcessDataManager::timerCallback working quit unexpectedly");
}
} // namespace

bool ProcessDataManager::DrainMayBeDue() const
{
    // Idle drains: nothing was queued since the last one found nothing.
    if (!mSetUp.load(std::memory_order_relaxed) || mDrainsIdle.load(std::memory_order_relaxed))
        return false;
    // Unsigned: the millisecond counter's wrap keeps the difference right.
    return !mDrained.load(std::memory_order_relaxed) ||
           juce::Time::getMillisecondCounter() - mLastDrainMs.load(std::memory_order_relaxed) >=
               static_cast<uint32_t>(kDrainPeriodMs);
}

bool ProcessDataManager::HasUntakenPlayedValues() const
{
    return mSetUp.load(std::memory_order_relaxed) &&
           mSlotQueues->mHostPlayedLatest.Writes() != mSeenPlayedWrites.load(std::memory_order_relaxed);
}

void ProcessDataManager::DrainIfDue()
{
    if (mDraining || !DrainMayBeDue())
        return;
    timerCallback();
}

void ProcessDataManager::timerCallback()
{
    if (mDraining)
        return;
    Drain();
    PaceDrains();
}

void ProcessDataManager::SignalOutputs()
{
    mOutputQueuedInBlock = false;
    if (!mOutputsArrived.load(std::memory_order_relaxed))
        mOutputsArrived.store(true, std::memory_order_relaxed);
    // Paired with the fence of PaceDrains: either the message thread sees what was queued before
    // it goes idle, or this side sees it idle and wakes it.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (mDrainsIdle.load(std::memory_order_relaxed) && mDrainsIdle.exchange(false))
        mWaker.Wake();
}

void ProcessDataManager::OnWoken()
{
    // A running timer drains at its next tick; otherwise the first drain is now.
    if (!isTimerRunning())
        timerCallback();
}

bool ProcessDataManager::HasQueuedOutputs() const
{
    const SlotQueues& queues = *mSlotQueues;
    for (uint32_t slot = 0; slot < kProcessDataSlotCount - 1; ++slot)
        if (queues.mParamOutputQueue[slot].read_available() != 0 ||
            queues.mMessageOutputQueue[slot].read_available() != 0 || queues.mReleaseQueue[slot].read_available() != 0)
            return true;
    return queues.mHostPlayedValues.read_available() != 0 || queues.mHostPlayedLatest.Writes() != mSeenPlayedWrites.load();
}

void ProcessDataManager::PaceDrains()
{
    // Something arrived since the last pacing, or a drain's share left entries behind.
    if (mOutputsArrived.exchange(false) || HasQueuedOutputs())
    {
        mDrainsIdle.store(false);
        if (!isTimerRunning())
            startTimer(kDrainPeriodMs);
        return;
    }
    mDrainsIdle.store(true);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Queued between the test above and going idle: the drains go on. When the audio side took
    // the idle flag first, they stop here and its wake starts them again.
    if ((mOutputsArrived.load() || HasQueuedOutputs()) && mDrainsIdle.exchange(false))
    {
        if (!isTimerRunning())
            startTimer(kDrainPeriodMs);
        return;
    }
    stopTimer();
}

void ProcessDataManager::Drain()
{
    mDraining = true;
    mDrained = true;
    mLastDrainMs = juce::Time::getMillisecondCounter();
    // Cleared whatever leaves the drain: the controller's calls may throw.
    struct SDrainingFlag
    {
        bool& mFlag;
        ~SDrainingFlag() { mFlag = false; }
    } draining{mDraining};
    CLog* log = CSingleton<CLog>::Instance();
    if (!mSetUp.load())
        log->Log("message", CLog::kError, PROCESS_DATA_POSITION("timerCallback"),
                 "you need to call setup first");
    log->Log("message", CLog::kDebug, PROCESS_DATA_POSITION("timerCallback"),
             "run ProcessDataManager::timerCallback");
    if (mController != nullptr)
    {
        // Slot 3 is never processed, so it never has anything to drain.
        for (uint32_t slot = 0; slot < kProcessDataSlotCount - 1; ++slot)
        {
            FreeReleasedMessages(slot);
            // A part's caches the audio side took over give their old storage back here.
            mCacheHandOvers[slot].Reclaim();
            DrainOutputData(slot);
            DrainOutputParams(slot);
            // Whatever happened above, the slot may queue output parameters again.
            mParamOutputOverflow[slot].store(false);
        }
        DrainHostPlayedValues();
    }
    if (mSetUp.load())
        mController->ApplyProcessorOutputs();
}

void ProcessDataManager::FreeReleasedMessages(uint32_t slot)
{
    ReleaseRing& ring = mSlotQueues->mReleaseQueue[slot];
    Processor::MessagePacket packet{};
    for (uint32_t taken = 0; taken < kMaxReleasesPerTick && ring.pop(packet); ++taken)
        std::free(packet.mData);
}

void ProcessDataManager::DrainOutputData(uint32_t slot)
{
    uint32_t taken = 0;
    while (taken < kMaxOutputEntriesPerTick)
    {
        SOutputDataEntry entry;
        try
        {
            if (!PopOutputMessage(slot, entry))
                break;
        }
        catch (const std::exception&)
        {
            // The pool's order is broken at the front entry: nothing behind it can be taken.
            LogDrainQuit();
            break;
        }
        ++taken;
        bool setUp = mSetUp.load();
        if (setUp)
        {
            try
            {
                const ParamValue value(entry.mData, entry.mSize);
                mController->SetParamValue(kSourceProcessor, static_cast<uint32_t>(entry.mParamId), value);
            }
            catch (...)
            {
                LogDrainQuit();
            }
        }
        // Always given back: a block kept would stop every later drain of the slot at the pool check.
        try
        {
            FreeOutputMessage(slot, entry);
        }
        catch (...)
        {
            LogDrainQuit();
        }
        if (!setUp)
            break;
    }
    if (taken > kOutputQueueCapacity)
        CSingleton<CLog>::Instance()->Log("message", CLog::kError, "assert fail  => ", "nb_messages_max >= 0",
                                          '\n', "at file : ", "ProcessDataManager.cpp", " +", __LINE__, '\n',
                                          PROCESS_DATA_POSITION("timerCallback"),
                                          "too many messages pushed on mMessageOutputQueue by audioengine");
}

void ProcessDataManager::DrainOutputParams(uint32_t slot)
{
    ParamOutputRing& ring = mSlotQueues->mParamOutputQueue[slot];
    SOutputParamEntry entry;
    for (uint32_t taken = 0; taken < kMaxOutputEntriesPerTick && mSetUp.load() && ring.pop(entry); ++taken)
    {
        try
        {
            mController->SetParamValue(kSourceProcessor, static_cast<uint32_t>(entry.mParamId),
                                       ParamValue(entry.mValue));
        }
        catch (...)
        {
            LogDrainQuit();
        }
    }
}

void ProcessDataManager::DropQueuedOutputParams(uint32_t slot)
{
    if (slot < kProcessDataSlotCount)
        mSlotQueues->mParamOutputQueue[slot].consume_all([](const SOutputParamEntry&) {});
}
} // namespace WrapperLib
