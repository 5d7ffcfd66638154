#pragma once

// Which parameter of each part receives a host controller (pitch bend, sustain, "Panic", ...)
// that arrives on the main slot. Built and refreshed on the message thread; read there by the
// change road and on the processing threads by the process-data manager, without locks.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
// What the links need of the controller.
class ISlotTransferHooks
{
public:
    // The id of the parameter named name in slot; false when there is none.
    virtual bool FindSlotParam(uint32_t slot, const std::string& name, uint32_t& id) const = 0;
    // A part without an instrument (or without parameters) receives nothing.
    virtual bool IsSlotLoaded(uint32_t slot) const = 0;
    // The part's own parameter for the host controller at index (the reserved table's order).
    virtual bool GetPartControllerTarget(uint32_t slot, uint32_t index, uint32_t& id) const = 0;
    // The published value of a switch; any thread. False when it cannot be read.
    virtual bool ReadSwitchValue(uint32_t paramId, float& value) const = 0;

protected:
    ~ISlotTransferHooks() = default;
};

class SlotTransferLinks
{
public:
    // The host controllers, in the reserved table's order.
    static constexpr uint32_t kControllerCount = 14;
    // At most one target per part.
    static constexpr std::size_t kMaxTargetsPerKey = 2;

    explicit SlotTransferLinks(const ISlotTransferHooks& hooks) : mHooks(hooks) {}
    ~SlotTransferLinks();
    SlotTransferLinks(const SlotTransferLinks&) = delete;
    SlotTransferLinks& operator=(const SlotTransferLinks&) = delete;

    // Message thread: builds the table on the first call for a part, then refreshes that
    // part's targets. Slot 0 changes nothing.
    void BuildSlotTransferLinks(uint32_t slot);
    // Any thread: out is emptied, then gets the target of each enabled link of paramId whose
    // switch (if any) is on. Never grows out beyond its capacity, so a reserved list never
    // allocates.
    void GetSlotTransferTargets(uint32_t paramId, std::vector<int32_t>& out) const;
    // Any thread: whether any link exists (none before a part is built).
    bool HasLinks() const
    {
        const STable* table = mTable.load(std::memory_order_acquire);
        return table != nullptr && !table->mLinks.empty();
    }

private:
    struct SLink
    {
        uint32_t mKeyId = 0;
        uint32_t mSlot = 0;
        uint32_t mControllerIndex = 0;
        bool mReserved = false;
        bool mHasCondition = false;
        uint32_t mConditionId = 0;
        // Target id in the low half, enabled in bit 32: one word, so a reader never sees a
        // new target with an old flag.
        std::atomic<uint64_t> mTarget{0};
    };
    struct STable
    {
        std::vector<SLink> mLinks; // by increasing key, in order of addition within a key
    };

    std::unique_ptr<STable> BuildTable() const;
    bool ConditionHolds(const SLink& link) const;

    const ISlotTransferHooks& mHooks;
    // Built once and never changed in size afterwards; published whole.
    std::atomic<STable*> mTable{nullptr};
};
} // namespace WrapperLib
