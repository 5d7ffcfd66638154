#pragma once

// The per-slot byte pool that carries a processor's output data to the message thread
// without allocating on the audio thread. Blocks are taken and given back in strict FIFO
// order: the audio thread advances the write offset, the message thread the free mark.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataRings.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace WrapperLib
{
class DataPool
{
public:
    static constexpr uint64_t kMaxPooledSize = 3072;
    // Past this offset the next block starts again at 0.
    static constexpr uint64_t kWrapOffset = 32768;
    static constexpr uint64_t kPoolSize = kWrapOffset + kMaxPooledSize + 1;

    DataPool();
    DataPool(const DataPool&) = delete;
    DataPool& operator=(const DataPool&) = delete;

    // Audio thread: room for size bytes, or null when the message is too large or the pool
    // has no room before the oldest block still in use.
    uint8_t* Allocate(uint64_t size);

    // Message thread, in the order the blocks were taken: gives the entry's data back (a
    // malloc block is freed) and clears the entry. Throws std::logic_error "invalid free"
    // for a null pointer and "double free" for a pool block out of order.
    void Release(SOutputDataEntry& entry);

    // Message thread: where the next pool block to give back must start.
    const uint8_t* ExpectedNextBlock() const;

    // Both ends at 0; only while no thread uses the pool.
    void Reset();

    uint64_t GetWriteOffset() const { return mWriteOffset.load(std::memory_order_relaxed); }
    uint64_t GetFreeMark() const { return mFreeMark.load(std::memory_order_acquire); }

private:
    std::vector<uint8_t> mBuffer;
    std::atomic<uint64_t> mWriteOffset{0}; // audio thread only
    std::atomic<uint64_t> mFreeMark{0};    // message thread only
};
} // namespace WrapperLib
