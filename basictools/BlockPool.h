#pragma once

// Blocks of one size for objects that a process makes by the thousand and frees one by one:
// they come from slabs of many blocks, and a freed block goes back on a list for the next
// object. Safe to use from any thread. The slabs go back to the heap once no block is in use,
// so a pool that is never destroyed (and so outlives every object of static lifetime that
// holds a block) keeps nothing when its objects are gone.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class BlockPool
{
public:
    // Blocks of at least blockSize bytes, aligned for any type; blocksPerSlab per allocation.
    explicit BlockPool(size_t blockSize, size_t blocksPerSlab = 256);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Throws std::bad_alloc when no slab can be had.
    void* Allocate();
    // A block of this pool; null does nothing.
    void Release(void* block) noexcept;

    size_t GetBlockSize() const { return mBlockSize; }
    size_t CountSlabs();

private:
    struct SFreeBlock
    {
        SFreeBlock* mNext;
    };

    const size_t mBlockSize;
    const size_t mBlocksPerSlab;
    std::mutex mMutex;
    SFreeBlock* mFree = nullptr;
    // Blocks of the newest slab never handed out yet.
    std::byte* mUnused = nullptr;
    size_t mUnusedCount = 0;
    size_t mInUse = 0;
    std::vector<std::unique_ptr<std::byte[]>> mSlabs;
};
