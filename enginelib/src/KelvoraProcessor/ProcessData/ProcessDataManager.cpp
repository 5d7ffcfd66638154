#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <numeric>
#include <type_traits>

namespace WrapperLib
{
namespace
{
void FreeMessageData(Processor::MessagePacket& packet)
{
    std::free(packet.mData);
    packet.mData = nullptr;
}

// Every entry of the array the packet, written as whole 16-byte units of a repeating pattern
// (four 12-byte packets are three units): tens of thousands of packets per slot, which one
// store per field made most of a new instance's queue set-up.
template <class T, size_t N>
void FillPackets(std::array<T, N>& packets, const T& packet)
{
    static_assert(std::is_trivially_copyable_v<T>, "packets are written as bytes");
    struct alignas(16) SUnit
    {
        unsigned char mBytes[16];
    };
    constexpr size_t kPatternBytes = std::lcm(sizeof(T), sizeof(SUnit));
    constexpr size_t kPacketsPerPattern = kPatternBytes / sizeof(T);
    constexpr size_t kUnitsPerPattern = kPatternBytes / sizeof(SUnit);
    SUnit pattern[kUnitsPerPattern];
    for (size_t i = 0; i < kPacketsPerPattern; ++i)
        std::memcpy(reinterpret_cast<unsigned char*>(pattern) + i * sizeof(T), &packet, sizeof(T));
    auto* out = reinterpret_cast<unsigned char*>(packets.data());
    const size_t patterns = N / kPacketsPerPattern;
    for (size_t p = 0; p < patterns; ++p)
        for (size_t unit = 0; unit < kUnitsPerPattern; ++unit)
            std::memcpy(out + (p * kUnitsPerPattern + unit) * sizeof(SUnit), &pattern[unit], sizeof(SUnit));
    for (size_t i = patterns * kPacketsPerPattern; i < N; ++i)
        packets[i] = packet;
}
} // namespace

SlotQueues::SlotQueues()
{
    for (auto& packets : mParamPackets)
        FillPackets(packets, Processor::ParameterPacket{-1, 0, 0.0f});
    for (auto& packets : mMessagePackets)
        FillPackets(packets, Processor::MessagePacket{-1, {}, 0, nullptr});
    for (auto& packets : mMidiPackets)
        FillPackets(packets, Processor::KelvoraMIDIPacket{});
    for (auto& packets : mMidiOutPackets)
        FillPackets(packets, Processor::KelvoraMIDIPacket{});
}

ProcessDataManager::ProcessDataManager() : mSlotQueues(std::make_unique<SlotQueues>())
{
    // As many points as one block can carry packets: the audio thread never grows the list.
    mMappablePoints.reserve(kParamPacketCapacity);
    // Room for every target's base: a copy too small is read in place, where a target the
    // host played in the block could not take its new base.
    mBaseValues.reserve(kMaxBaseValues);
    mMappedTargets.reserve(100);
    mMappingRecords.reserve(100);
    mLinkedParamIds.reserve(100);
    mPlayedValues.reserve(kMaxPlayedValues);
    mAmountTargets.reserve(kMaxAmountTargets);
    mMovedHostValues.reserve(kMaxMovedHostValues);
    for (auto& notes : mPartNoteMap)
        notes.fill(kNoPartNote);
    for (auto& flag : mParamOutputOverflow)
        flag.store(false);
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
