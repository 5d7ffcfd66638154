#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace WrapperLib
{
namespace
{
void FreeMessageData(Processor::MessagePacket& packet)
{
    std::free(packet.mData);
    packet.mData = nullptr;
}
} // namespace

// The packet arrays are left unwritten: each block's counts start at 0 and every reader stays
// within them, and writing the arrays (about 1.3 MB per instance, most of it for slots that never
// play) made every page of them resident in each instance. Defaulted here and not in the header,
// where the value-initialisation of make_unique would zero them all.
SlotQueues::SlotQueues() = default;

ProcessDataManager::ProcessDataManager() : mSlotQueues(std::make_unique<SlotQueues>())
{
    // As many points as one block can carry packets: the audio thread never grows the list.
    mMappablePoints.reserve(kParamPacketCapacity);
    // Room for every target's base: a copy too small is read in place, where a target the
    // host played in the block could not take its new base.
    mBaseValues.reserve(kMaxBaseValues);
    mMappedTargets.reserve(100);
    mMappedTargetDescriptors.reserve(100);
    mMappingRecords.reserve(100);
    mLinkedParamIds.reserve(100);
    mPlayedMappables.reserve(kMaxPlayedValues);
    mPlayedBases.reserve(kMaxPlayedValues);
    mAmountTargets.reserve(kMaxAmountTargets);
    mAmountRecords.reserve(kMaxAmountRecords);
    mAmountIndex.reserve(2 * kMaxAmountTargets);
    mMovedHostValues.reserve(kMaxMovedHostValues);
    for (auto& notes : mPartNoteMap)
        notes.fill(kNoPartNote);
    for (auto& flag : mParamOutputOverflow)
        flag.store(false);
    mLatestPlayed.reserve(PlayedValueTable::kPlaces);
    // No timer yet: the first block that queues anything starts the drains.
}

ProcessDataManager::~ProcessDataManager()
{
    CLog* log = CSingleton<CLog>::Instance();
    log->Log("exit", CLog::kDebug, "In : ", "ProcessDataManager.cpp", "~ProcessDataManager", __LINE__);
    stopTimer();
    for (uint32_t slot = 0; slot < kProcessDataSlotCount; ++slot)
    {
        // A broken pool must not take the host down with it: the other slots are still freed.
        try
        {
            ClearSlotQueues(slot);
        }
        catch (const std::exception& error)
        {
            log->Log("exit", CLog::kError, PROCESS_DATA_POSITION("~ProcessDataManager"),
                     "clearing slot ", slot, " failed: ", error.what());
        }
        catch (...)
        {
            log->Log("exit", CLog::kError, PROCESS_DATA_POSITION("~ProcessDataManager"),
                     "clearing slot ", slot, " failed");
        }
    }
    log->Log("exit", CLog::kDebug, "Out : ", "ProcessDataManager.cpp", "~ProcessDataManager", __LINE__);
    for (uint32_t slot = kProcessDataSlotCount; slot-- > 0;)
        mSlotQueues->mFeedbackStreams[slot].clear();
}

void ProcessDataManager::SetUp(IProcessDataController* controller)
{
    if (mController != nullptr)
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, PROCESS_DATA_POSITION("SetUp"),
                                          "second call to this function processDataManager::SetUp "
                                          "should not happen");
    mController = controller;
    mSetUp.store(controller != nullptr);
}

void ProcessDataManager::ClearSlotQueues(uint32_t slot)
{
    if (slot >= kProcessDataSlotCount)
        return;
    SlotQueues& queues = *mSlotQueues;
    queues.mMessageInputQueue[slot].consume_all(FreeMessageData);
    queues.mReleaseQueue[slot].consume_all(FreeMessageData);
    queues.mParamInputQueue[slot].reset();
    queues.mDelayedParamQueue[slot].reset();
    queues.mMidiInputQueue[slot].reset();

    // Every entry is given back even when one of them breaks the pool order; malloc blocks
    // are always freed, and the emptied pool starts afresh.
    DataPool& pool = queues.mDataPools[slot];
    CLog* log = CSingleton<CLog>::Instance();
    queues.mMessageOutputQueue[slot].consume_all([&](SOutputDataEntry entry) {
        try
        {
            pool.Release(entry);
        }
        catch (const std::exception& error)
        {
            log->Log("process", CLog::kError, PROCESS_DATA_POSITION("ClearSlotQueues"),
                     "output message of slot ", slot, " not released: ", error.what());
        }
    });
    pool.Reset();
    queues.mParamOutputQueue[slot].reset();
}

bool ProcessDataManager::QueueOutputParam(uint32_t slot, const SOutputParamEntry& entry)
{
    if (slot < kProcessDataSlotCount && mSlotQueues->mParamOutputQueue[slot].push(entry))
    {
        mOutputQueuedInBlock = true;
        return true;
    }
    CSingleton<CLog>::Instance()->Log("parameters", CLog::kError,
                                      PROCESS_DATA_POSITION("AddParameterPacketOnOutputQueue"),
                                      "No more space available in the parameter output queue");
    return false;
}

bool ProcessDataManager::QueueOutputMessage(uint32_t slot, int32_t paramId, const void* data, uint64_t size,
                                            bool canLose)
{
    if (slot >= kProcessDataSlotCount)
        return false;
    MessageOutputRing& ring = mSlotQueues->mMessageOutputQueue[slot];
    // Checked first: a pool block taken for an entry that never enters the ring would stall
    // the message thread's FIFO release.
    if (ring.write_available() == 0)
        return false;
    SOutputDataEntry entry;
    entry.mParamId = paramId;
    entry.mSize = size;
    uint8_t* block = mSlotQueues->mDataPools[slot].Allocate(size);
    if (block != nullptr)
    {
        entry.mInPool = true;
        entry.mData = block;
    }
    else
    {
        if (canLose)
            return false;
        entry.mData = std::malloc(size == 0 ? 1 : size);
        if (entry.mData == nullptr)
            return false;
    }
    // A processor reporting a size without data gets zeros rather than a crash.
    if (size != 0 && data != nullptr)
        std::memcpy(entry.mData, data, size);
    else if (size != 0)
        std::memset(entry.mData, 0, size);
    ring.push(entry);
    mOutputQueuedInBlock = true;
    return true;
}

bool ProcessDataManager::PopOutputMessage(uint32_t slot, SOutputDataEntry& entry)
{
    if (slot >= kProcessDataSlotCount)
        return false;
    MessageOutputRing& ring = mSlotQueues->mMessageOutputQueue[slot];
    if (ring.read_available() == 0)
        return false;
    const SOutputDataEntry& next = ring.front();
    if (next.mInPool && next.mData != mSlotQueues->mDataPools[slot].ExpectedNextBlock())
        throw std::logic_error("forgot to free");
    entry = next;
    ring.pop();
    return true;
}

void ProcessDataManager::FreeOutputMessage(uint32_t slot, SOutputDataEntry& entry)
{
    if (slot >= kProcessDataSlotCount)
        throw std::logic_error("invalid free");
    mSlotQueues->mDataPools[slot].Release(entry);
}

PlugInHandler* ProcessDataManager::GetHandler(uint32_t slot, IProcessorSlots& slots) const
{
    if (slot >= slots.GetSlotCount())
    {
        CSingleton<CLog>::Instance()->Log("process", CLog::kError, PROCESS_DATA_POSITION("GetHandler"),
                                          "invalid processor slot id");
        return nullptr;
    }
    return slots.GetSlotHandler(slot);
}
} // namespace WrapperLib
