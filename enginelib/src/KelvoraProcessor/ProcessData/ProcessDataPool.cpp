/*
 * Hands out byte blocks from one fixed buffer and takes them back in the same order, using two
 * offsets that follow each other round it. Allocate moves the write offset and only reads the free
 * mark; Release moves the mark past the oldest block. Both apply the same wrap test, so Release
 * can work out where a block began without a stored start.
 */
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPool.h"

#include <cstdlib>
#include <stdexcept>

namespace WrapperLib
{
DataPool::DataPool() : mBuffer(kPoolSize, 0) {}

uint8_t* DataPool::Allocate(uint64_t size)
{
    if (size > kMaxPooledSize)
        return nullptr;
    const uint64_t write = mWriteOffset.load(std::memory_order_relaxed);
    const uint64_t free = mFreeMark.load(std::memory_order_acquire);
    uint64_t start = 0;
    // Equal offsets mean an empty pool, so a block may never end on the mark: with write at 100
    // and the mark at 200, 99 bytes fit and 100 do not.
    if (write < free)
    {
        // The reader is ahead: the block must end before its mark.
        if (write + size >= free || write > kWrapOffset)
            return nullptr;
        start = write;
    }
    else if (write <= kWrapOffset)
    {
        // The largest block from the last allowed start, 32768 + 3072, ends at 35840, still inside
        // the 35841 bytes.
        start = write;
    }
    else
    {
        // Past the wrap offset: start again at 0 if the space before the mark suffices.
        if (size >= free)
            return nullptr;
        start = 0;
    }
    mWriteOffset.store(start + size, std::memory_order_relaxed);
    return mBuffer.data() + start;
}

const uint8_t* DataPool::ExpectedNextBlock() const
{
    const uint64_t free = mFreeMark.load(std::memory_order_relaxed);
    return mBuffer.data() + (free <= kWrapOffset ? free : 0);
}

void DataPool::Release(SOutputDataEntry& entry)
{
    if (entry.mData == nullptr)
        throw std::logic_error("invalid free");
    if (!entry.mInPool)
    {
        std::free(entry.mData);
    }
    else
    {
        const uint64_t free = mFreeMark.load(std::memory_order_relaxed);
        if (static_cast<const uint8_t*>(entry.mData) != ExpectedNextBlock())
            throw std::logic_error("double free");
        const uint64_t mark = (free <= kWrapOffset ? free : 0) + entry.mSize;
        mFreeMark.exchange(mark, std::memory_order_acq_rel);
    }
    entry.mData = nullptr;
    entry.mSize = 0;
    entry.mParamId = -1;
}

void DataPool::Reset()
{
    mWriteOffset.store(0, std::memory_order_relaxed);
    mFreeMark.store(0, std::memory_order_release);
}
} // namespace WrapperLib
