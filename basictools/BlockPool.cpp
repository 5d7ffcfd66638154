/*
 * Serves a request from the list of freed blocks first, then from the untouched end of the newest
 * slab. A new slab is allocated only when both are used up. mInUse counts the blocks handed out,
 * and its return to zero frees all slabs at once.
 */
#include "basictools/BlockPool.h"

#include <algorithm>
#include <new>

namespace
{
constexpr size_t kAlignment = alignof(std::max_align_t);

// A freed block must hold an SFreeBlock pointer, hence the minimum. With an alignment of 16, 20
// bytes become 32.
size_t RoundedBlockSize(size_t size)
{
    const size_t atLeast = std::max(size, sizeof(void*));
    return (atLeast + kAlignment - 1) / kAlignment * kAlignment;
}
} // namespace

BlockPool::BlockPool(size_t blockSize, size_t blocksPerSlab)
    : mBlockSize(RoundedBlockSize(blockSize)), mBlocksPerSlab(std::max<size_t>(blocksPerSlab, 1))
{
}

void* BlockPool::Allocate()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mFree != nullptr)
    {
        SFreeBlock* block = mFree;
        mFree = block->mNext;
        ++mInUse;
        return block;
    }
    if (mUnusedCount == 0)
    {
        // Not value-initialised: an object constructed in a block sets what it needs. The
        // array new of std::byte is aligned for any fundamental type.
        mSlabs.push_back(std::unique_ptr<std::byte[]>(new std::byte[mBlockSize * mBlocksPerSlab]));
        mUnused = mSlabs.back().get();
        mUnusedCount = mBlocksPerSlab;
    }
    std::byte* block = mUnused;
    mUnused += mBlockSize;
    --mUnusedCount;
    ++mInUse;
    return block;
}

void BlockPool::Release(void* block) noexcept
{
    if (block == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    if (--mInUse > 0)
    {
        // The link is stored inside the freed block itself, so releasing allocates nothing.
        mFree = new (block) SFreeBlock{mFree};
        return;
    }
    // These would otherwise point into the slabs freed below.
    mFree = nullptr;
    mUnused = nullptr;
    mUnusedCount = 0;
    mSlabs.clear();
}

size_t BlockPool::CountSlabs()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mSlabs.size();
}
