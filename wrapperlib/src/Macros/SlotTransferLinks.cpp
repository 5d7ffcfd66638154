/*
 * Forwards a host controller arriving on the main slot to the matching parameters of parts 1 and
 * 2. The first build for a part creates a table of links sorted by key and publishes it through an
 * atomic pointer; later builds rewrite only the target word of that part's links. Lookups find the
 * run of links for a key by binary search, then drop those that are disabled or whose switch is
 * off. Builds must stay on one thread, because nothing keeps two first builds apart.
 */
#include "wrapperlib/src/Macros/SlotTransferLinks.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/BuiltInParameterNames.h"

#include <algorithm>
#include <cmath>

namespace WrapperLib
{
namespace
{
constexpr uint64_t kEnabledBit = uint64_t{1} << 32;
constexpr std::size_t kFirstBuildRoom = 58;
const char* const kPanicName = "Panic";

// Id 5 enabled becomes 0x100000005. The separate bit keeps an enabled id 0 distinct from no
// target.
uint64_t PackTarget(uint32_t id, bool enabled)
{
    return static_cast<uint64_t>(id) | (enabled ? kEnabledBit : 0);
}
} // namespace

SlotTransferLinks::~SlotTransferLinks()
{
    // The table is owned through the raw atomic pointer, so no reader may still be running here.
    delete mTable.load();
}

std::unique_ptr<SlotTransferLinks::STable> SlotTransferLinks::BuildTable() const
{
    // A plain copy of a link that sorting can move; SLink itself holds an atomic and can be
    // neither copied nor moved.
    struct SDraft
    {
        uint32_t mKeyId;
        uint32_t mSlot;
        uint32_t mControllerIndex;
        bool mReserved;
        bool mHasCondition;
        uint32_t mConditionId;
    };
    std::vector<SDraft> drafts;
    // Two Panic links plus 14 controllers × 2 parts × 2 keys make 58 at most, so the list never
    // regrows.
    drafts.reserve(kFirstBuildRoom);

    uint32_t panic = 0;
    if (mHooks.FindSlotParam(0, kPanicName, panic))
        for (uint32_t part = 1; part <= 2; ++part)
            drafts.push_back(SDraft{panic, part, 0, false, false, 0});

    static_assert(std::size(BuiltInParameterNames::kReservedControllers) == kControllerCount,
                  "one link per host controller and part");
    for (uint32_t index = 0; index < kControllerCount; ++index)
    {
        const std::string name = BuiltInParameterNames::kReservedControllers[index].mName;
        uint32_t shared = 0;
        const bool hasShared = mHooks.FindSlotParam(0, name, shared);
        for (uint32_t part = 1; part <= 2; ++part)
        {
            const std::string prefix = std::to_string(part) + "_";
            uint32_t condition = 0;
            // The switch is optional, and the shared and the part-only link of one controller and
            // part use the same one.
            const bool hasCondition = mHooks.FindSlotParam(0, "SlotTransfer" + prefix + name, condition);
            if (hasShared)
                drafts.push_back(SDraft{shared, part, index, true, hasCondition, condition});
            uint32_t only = 0;
            if (mHooks.FindSlotParam(0, "OnlySlot" + prefix + name, only))
                drafts.push_back(SDraft{only, part, index, true, hasCondition, condition});
        }
    }
    // The binary search of the lookup needs this order. Stability keeps part 1 ahead of part 2
    // under a shared key.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const SDraft& a, const SDraft& b) { return a.mKeyId < b.mKeyId; });

    auto table = std::make_unique<STable>();
    table->mLinks = std::vector<SLink>(drafts.size());
    for (std::size_t i = 0; i < drafts.size(); ++i)
    {
        SLink& link = table->mLinks[i];
        link.mKeyId = drafts[i].mKeyId;
        link.mSlot = drafts[i].mSlot;
        link.mControllerIndex = drafts[i].mControllerIndex;
        link.mReserved = drafts[i].mReserved;
        link.mHasCondition = drafts[i].mHasCondition;
        link.mConditionId = drafts[i].mConditionId;
    }
    return table;
}

void SlotTransferLinks::BuildSlotTransferLinks(uint32_t slot)
{
    if (slot == 0)
        return;
    STable* table = mTable.load(std::memory_order_acquire);
    if (table == nullptr)
    {
        table = BuildTable().release();
        // Stored only once the links are filled in, so a reader that sees the pointer also sees
        // complete links.
        mTable.store(table, std::memory_order_release);
    }
    const bool loaded = mHooks.IsSlotLoaded(slot);
    for (SLink& link : table->mLinks)
    {
        // The other part keeps its targets, which stay disabled until that part is built itself.
        if (link.mSlot != slot)
            continue;
        uint32_t target = 0;
        bool found = false;
        if (loaded && link.mReserved)
            found = mHooks.GetPartControllerTarget(slot, link.mControllerIndex, target);
        else if (loaded)
            found = mHooks.FindSlotParam(slot, kPanicName, target);
        // An unloaded part or a failed search stores a disabled 0, which also clears the target of
        // an instrument that has gone.
        link.mTarget.store(PackTarget(found ? target : 0, found), std::memory_order_release);
    }
}

// A link without a switch is open. A switch that cannot be read, or reads NaN, closes it; any
// other non-zero value, negative ones included, opens it.
bool SlotTransferLinks::ConditionHolds(const SLink& link) const
{
    if (!link.mHasCondition)
        return true;
    float value = -1.0f;
    if (!mHooks.ReadSwitchValue(link.mConditionId, value))
        return false;
    return value != 0.0f && !std::isnan(value);
}

void SlotTransferLinks::GetSlotTransferTargets(uint32_t paramId, std::vector<int32_t>& out) const
{
    out.clear();
    const STable* table = mTable.load(std::memory_order_acquire);
    if (table == nullptr)
        return;
    auto link = std::lower_bound(table->mLinks.begin(), table->mLinks.end(), paramId,
                                 [](const SLink& entry, uint32_t key) { return entry.mKeyId < key; });
    for (; link != table->mLinks.end() && link->mKeyId == paramId; ++link)
    {
        const uint64_t target = link->mTarget.load(std::memory_order_acquire);
        // The capacity test means a list with nothing reserved receives nothing, so callers must
        // reserve room beforehand.
        if ((target & kEnabledBit) == 0 || !ConditionHolds(*link) || out.size() == out.capacity())
            continue;
        // The inner cast drops the enabled bit and leaves the bare id.
        out.push_back(static_cast<int32_t>(static_cast<uint32_t>(target)));
    }
}
} // namespace WrapperLib
