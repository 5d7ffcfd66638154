// The worker thread that runs slot 2's processor beside the audio thread, and the message
// thread's side of the slot locks and of parallel processing.

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <system_error>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// Real-time round-robin at nine tenths of the policy's range; refused without the right to.
bool RaiseToRealTimePriority()
{
    const int low = sched_get_priority_min(SCHED_RR);
    const int high = sched_get_priority_max(SCHED_RR);
    if (low < 0 || high < 0)
        return false;
    sched_param param{};
    param.sched_priority = low + (high - low) * 9 / 10;
    return pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
}
} // namespace

void PlugInsMixer::LockSpin(uint32_t slot)
{
    while (mSlots[slot].mSpin.exchange(1) != 0)
    {
    }
}

void PlugInsMixer::UnlockSpin(uint32_t slot)
{
    mSlots[slot].mSpin.store(0);
}

void PlugInsMixer::WakeWorker(uint32_t slot, uint8_t done)
{
    SlotRecord& record = mSlots[slot];
    LockSpin(slot);
    record.mDone.store(done);
    // Locking the mutex once makes sure a worker between its check and its wait is waiting
    // before the notification.
    {
        std::lock_guard<std::mutex> lock(*record.mMutex);
    }
    UnlockSpin(slot);
    // Notified after the spin lock is free: the woken worker runs at real-time priority and
    // takes the spin lock first thing, and had it woken on this core with the lock still held
    // it would spin there while the holder could not run (on two cores, for up to the kernel's
    // real-time throttling period). The worker already waits (the mutex above), so nothing is lost.
    record.mWake.notify_one();
}

void PlugInsMixer::StartWorker(uint32_t slot)
{
    if (mWorkerThreads[slot].joinable())
        return;
    mStopWorker[slot - 1].store(false);
    WakeWorker(slot, 0);
    try
    {
        mWorkerThreads[slot] = std::thread([this, slot] { WorkerBody(slot); });
    }
    catch (const std::system_error& error)
    {
        throw std::system_error(error.code(), "thread constructor failed");
    }
    while (mSlots[slot].mDone.load() != 1)
    {
    }
    // Only now may the audio side hand blocks to the worker.
    mWorkerRunning.store(true, std::memory_order_release);
}

void PlugInsMixer::StopWorker(uint32_t slot)
{
    mWorkerRunning.store(false, std::memory_order_release);
    mStopWorker[slot - 1].store(true);
    if (!mWorkerThreads[slot].joinable())
        return;
    WakeWorker(slot, 0);
    mWorkerThreads[slot].join();
}

void PlugInsMixer::WorkerBody(uint32_t slot)
{
    SlotRecord& record = mSlots[slot];
    const bool raised = RaiseToRealTimePriority();
    record.mDone.store(1);
    if (!raised && !mPriorityRefusalLogged)
    {
        // Without the right to real-time scheduling the worker still works, only less surely
        // in time; said once per mixer.
        mPriorityRefusalLogged = true;
        Logger().Log("process", CLog::kWarning, "PlugInsMixer : real-time priority refused for the slot ", slot,
                     " worker, it runs at normal priority");
    }
    if (mStopWorker[slot - 1].load())
        return;
    for (;;)
    {
        LockSpin(slot);
        while (record.mDone.load() == 1)
        {
            std::unique_lock<std::mutex> lock(*record.mMutex);
            UnlockSpin(slot);
            record.mWake.wait(lock);
            lock.unlock();
            LockSpin(slot);
        }
        UnlockSpin(slot);
        if (mStopWorker[slot - 1].load())
            break;
        if (record.mActive)
        {
            mPerf->Start(kColumnSlot2);
            record.mPlayedSinceClear.store(true, std::memory_order_relaxed);
            record.mHandler->Process(&record.mData);
            mPerf->Stop(kColumnSlot2);
        }
        record.mDone.store(1);
        if (mStopWorker[slot - 1].load())
            break;
    }
    record.mDone.store(1);
}

bool PlugInsMixer::HoldSlotForWorker(uint32_t slot)
{
    // Already held by the message thread (a load under way): nothing to wait for or give back.
    if (mPlugInsManager->GetSlotState(slot).load() == 2)
        return false;
    mPlugInsManager->GetLockRequest(slot).store(true);
    int32_t expected = 0;
    while (!mPlugInsManager->GetSlotState(slot).compare_exchange_strong(expected, 2))
    {
        if (expected == 2)
            break;
        expected = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mPlugInsManager->GetLockRequest(slot).store(false);
    return expected == 0;
}

void PlugInsMixer::SetParallelProcessing(bool on)
{
    const auto count = static_cast<uint32_t>(mPlugInsManager->GetSlotCount());
    if (count >= 2)
    {
        if (on && !mParallel)
        {
            if (count == kMaxSlots && HandlerReady(2))
            {
                // The audio side never hands a block to a worker that is being started or stopped.
                const bool held = HoldSlotForWorker(2);
                StartWorker(2);
                if (held)
                    mPlugInsManager->GetSlotState(2).store(0);
            }
            else if (count == 2)
                Logger().Log("process", CLog::kError, "invalid processor slot id");
        }
        else if (!on && mParallel)
        {
            const bool held = count == kMaxSlots && HoldSlotForWorker(2);
            StopWorker(2);
            if (held)
                mPlugInsManager->GetSlotState(2).store(0);
            for (uint32_t slot = 1; slot < kMaxSlots; ++slot)
                if (mSlots[slot].mActive)
                    ReleaseSlot(slot);
        }
    }
    if (!on && mParallel)
    {
        if (mSlots[0].mActive)
            ReleaseSlot(0);
        // The timing state is the audio side's: it starts its measures afresh at its next block.
        mTimingRestartRequested.store(true, std::memory_order_release);
    }
    mParallel = on;
}

void PlugInsMixer::LockSlot(bool lock, uint32_t slot)
{
    if (slot >= kMaxSlots)
        return;
    if (lock)
    {
        mPlugInsManager->GetLockRequest(slot).store(true);
        int32_t expected = 0;
        while (!mPlugInsManager->GetSlotState(slot).compare_exchange_strong(expected, 2))
        {
            expected = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mPlugInsManager->GetLockRequest(slot).store(false);
        if (slot == 2 && mParallel)
            StopWorker(2);
        return;
    }
    if (slot == 2 && mParallel)
    {
        if (mPlugInsManager->GetSlotCount() == kMaxSlots && HandlerReady(2))
            StartWorker(2);
        else
            Logger().Log("process", CLog::kError, "invalid processor slot id");
    }
    mPlugInsManager->GetSlotState(slot).store(0);
}
} // namespace WrapperLib
