#pragma once

// An immutable table that one writer thread replaces while reader threads use it without a
// lock. The writer publishes a new table through one atomic pointer; each reader protects the
// table it reads in a hazard slot of its own, so that the writer frees a retired table only
// once no slot holds it. Readers never allocate, lock or wait for the writer.

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

template <class Table, std::size_t kReaderSlots = 2>
class PublishedSnapshot
{
public:
    static constexpr std::size_t kSlotCount = kReaderSlots;

    PublishedSnapshot() = default;
    PublishedSnapshot(const PublishedSnapshot&) = delete;
    PublishedSnapshot& operator=(const PublishedSnapshot&) = delete;
    // Readers must have stopped.
    ~PublishedSnapshot() { delete mCurrent.load(); }

    // --- Writer thread.
    // Makes next the table readers see from now on; the previous one waits for Reclaim.
    void Publish(std::unique_ptr<Table> next)
    {
        const Table* previous = mCurrent.exchange(next.release(), std::memory_order_seq_cst);
        if (previous != nullptr)
            mRetired.emplace_back(previous);
        Reclaim();
    }
    // Frees the retired tables no reader holds; the number still waiting.
    std::size_t Reclaim()
    {
        for (std::size_t i = 0; i < mRetired.size();)
        {
            if (IsHeld(mRetired[i].get()))
            {
                ++i;
                continue;
            }
            mRetired[i] = std::move(mRetired.back());
            mRetired.pop_back();
        }
        return mRetired.size();
    }
    // The writer's own view of the current table (null before the first publication).
    const Table* Current() const { return mCurrent.load(std::memory_order_acquire); }
    std::size_t RetiredCount() const { return mRetired.size(); }

    // --- Reader threads. Each reader uses its own slot 0 .. kReaderSlots - 1.
    // The current table, protected until Release(slot); null before the first publication.
    const Table* Acquire(std::size_t slot) noexcept
    {
        std::atomic<const Table*>& hazard = mHazards[slot];
        const Table* table = mCurrent.load(std::memory_order_seq_cst);
        for (;;)
        {
            hazard.store(table, std::memory_order_seq_cst);
            // The writer may have retired it between the load and the store: try again.
            const Table* again = mCurrent.load(std::memory_order_seq_cst);
            if (again == table)
                return table;
            table = again;
        }
    }
    void Release(std::size_t slot) noexcept { mHazards[slot].store(nullptr, std::memory_order_release); }

    // Readers that have no fixed slot take a free one for the length of one read; -1 when
    // every slot is taken.
    int ClaimSlot() noexcept
    {
        for (std::size_t slot = 0; slot < kReaderSlots; ++slot)
        {
            bool expected = false;
            if (mClaimed[slot].compare_exchange_strong(expected, true, std::memory_order_acquire))
                return static_cast<int>(slot);
        }
        return -1;
    }
    void UnclaimSlot(int slot) noexcept { mClaimed[static_cast<std::size_t>(slot)].store(false, std::memory_order_release); }

    // Holds the current table for one scope.
    class ReadGuard
    {
    public:
        ReadGuard(PublishedSnapshot& snapshot, std::size_t slot) noexcept
            : mSnapshot(snapshot), mSlot(slot), mTable(snapshot.Acquire(slot))
        {
        }
        ~ReadGuard() { mSnapshot.Release(mSlot); }
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;
        const Table* Get() const noexcept { return mTable; }

    private:
        PublishedSnapshot& mSnapshot;
        std::size_t mSlot;
        const Table* mTable;
    };

private:
    bool IsHeld(const Table* table) const
    {
        for (const std::atomic<const Table*>& hazard : mHazards)
            if (hazard.load(std::memory_order_seq_cst) == table)
                return true;
        return false;
    }

    std::atomic<const Table*> mCurrent{nullptr};
    std::array<std::atomic<const Table*>, kReaderSlots> mHazards{};
    std::array<std::atomic<bool>, kReaderSlots> mClaimed{};
    std::vector<std::unique_ptr<const Table>> mRetired;
};
