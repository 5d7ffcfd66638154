#pragma once

// An immutable table that one writer thread replaces while reader threads use it without a
// lock. The writer publishes a new table through one atomic pointer; each reader protects the
// table it reads in a hazard slot it holds for the length of its read (one slot per reader
// that may read at once: size kReaderSlots for them), so that the writer frees a retired
// table only once no slot holds it. Readers never allocate, lock or wait for the writer.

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

    // --- Reader threads.
    // The current table, protected in a free hazard slot until Release(slot); null (and no
    // slot taken, slot -1) before the first publication or while every slot is taken. One
    // locked instruction on the normal path: claiming the slot publishes the hazard.
    const Table* Acquire(int& slot) noexcept
    {
        slot = -1;
        const Table* table = mCurrent.load(std::memory_order_seq_cst);
        if (table == nullptr)
            return nullptr;
        for (std::size_t index = 0; index < kReaderSlots && slot < 0; ++index)
        {
            const Table* expected = nullptr;
            if (mHazards[index].compare_exchange_strong(expected, table, std::memory_order_seq_cst))
                slot = static_cast<int>(index);
        }
        if (slot < 0)
            return nullptr;
        std::atomic<const Table*>& hazard = mHazards[static_cast<std::size_t>(slot)];
        // The writer may have retired it between the load and the claim: protect the new one.
        for (const Table* again = mCurrent.load(std::memory_order_seq_cst); again != table;
             again = mCurrent.load(std::memory_order_seq_cst))
        {
            table = again;
            hazard.store(table, std::memory_order_seq_cst);
        }
        return table;
    }
    void Release(int slot) noexcept
    {
        if (slot >= 0)
            mHazards[static_cast<std::size_t>(slot)].store(nullptr, std::memory_order_release);
    }

    // Holds the current table for one scope.
    class ReadGuard
    {
    public:
        explicit ReadGuard(PublishedSnapshot& snapshot) noexcept : mSnapshot(snapshot), mTable(snapshot.Acquire(mSlot)) {}
        ~ReadGuard() { mSnapshot.Release(mSlot); }
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;
        const Table* Get() const noexcept { return mTable; }

    private:
        PublishedSnapshot& mSnapshot;
        int mSlot = -1;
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
    std::vector<std::unique_ptr<const Table>> mRetired;
};
