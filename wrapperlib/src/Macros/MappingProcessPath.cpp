/*
 * Answers the processing threads' questions about the mappings from the published snapshot, each
 * call reading it under its own guard. A block first copies the base values with a stamp of their
 * generation, then passes that copy to the collecting call for each moved mappable. Collecting
 * alternates between a mappable's targets and each target's records, and follows targets that are
 * mappables themselves. Direct links write their new base into the caller's copy, so later calls
 * with the same list start from it. Another group of methods works backwards, from a played total
 * to the base beneath it. Without a published table, queries answer false or leave their lists
 * without new entries.
 */
#include "wrapperlib/src/Macros/MappingProcessPath.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
namespace
{
constexpr uint32_t kInternalBit = 0x80000000u;
constexpr uint32_t kSlotSize = 60000;

// The block's value of a parameter in the caller's tables, or the fallback when they hold none.
float BlockValue(const SlotParamValueCache& caches, uint32_t paramId, float fallback)
{
    // The top bit picks the table and the rest gives slot and index: 60005 is index 5 of slot 1 in
    // table 0, and the same number with the top bit set is index 5 in table 1.
    const uint32_t plain = paramId & ~kInternalBit;
    const uint32_t slot = plain / kSlotSize;
    if (slot >= caches.size())
        return fallback;
    const std::vector<float>& table = caches[slot][(paramId & kInternalBit) != 0 ? 1 : 0];
    const uint32_t index = plain - slot * kSlotSize;
    return index < table.size() ? table[index] : fallback;
}

// A record's contribution at the given value: the copy's own when the value is, bit for bit,
// the one it was made with (the same inputs give the same number).
float ContributionAt(const MappingProcessSnapshot& table, const SProcessRecord& record, float value, bool isSwitch)
{
    // Comparing bits instead of floats lets a NaN match itself, while 0.0 and -0.0 count as
    // different and run the envelope again.
    uint32_t bits = 0;
    uint32_t madeWith = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::memcpy(&madeWith, &record.mMappableValue, sizeof madeWith);
    if (bits == madeWith)
        return record.mContribution;
    return MappingContributionOf(record.mAmount, value, table.mEnvelopes[record.mEnvelope], isSwitch);
}

// Carries the generation's bits in a float so that the stamp can travel at the end of the base
// list. It is not a number to calculate with: some generations form NaN patterns, so it must be
// compared as bits, as HasStamp does.
float StampOf(uint32_t generation)
{
    float stamp = 0.0f;
    std::memcpy(&stamp, &generation, sizeof stamp);
    return stamp;
}

bool HasStamp(const std::vector<float>& copy, uint32_t generation)
{
    if (copy.empty())
        return false;
    uint32_t stamp = 0;
    std::memcpy(&stamp, &copy.back(), sizeof stamp);
    return stamp == generation;
}

// Appends without ever growing the caller's storage on this thread.
void Append(std::vector<SMappedTarget>& out, uint32_t id, float value)
{
    // An entry beyond the reserved capacity is dropped, so the caller's reserve sets how many
    // targets one collection can report.
    if (out.size() < out.capacity())
        out.push_back(SMappedTarget{static_cast<int32_t>(id), value});
}
} // namespace

// Binary search, so mMappables must stay sorted by id. The pointer leads into the snapshot and is
// valid only as long as that is; null means the id is no mappable.
const SProcessMappable* MappingProcessSnapshot::FindMappable(uint32_t id) const
{
    const auto found = std::lower_bound(mMappables.begin(), mMappables.end(), id,
                                        [](const SProcessMappable& entry, uint32_t key) { return entry.mId < key; });
    return found != mMappables.end() && found->mId == id ? &*found : nullptr;
}

const SProcessTarget* MappingProcessSnapshot::FindTarget(uint32_t id) const
{
    const auto found = std::lower_bound(mTargets.begin(), mTargets.end(), id,
                                        [](const SProcessTarget& entry, uint32_t key) { return entry.mId < key; });
    return found != mTargets.end() && found->mId == id ? &*found : nullptr;
}

void MappingProcessPath::ReportProcessEvents()
{
    // Reading and clearing in one step loses no event: one counted while the message is being
    // logged goes into the next report. Relaxed order is enough because the count protects no
    // other data.
    const uint32_t changes = mBaseSizeChanges.exchange(0, std::memory_order_relaxed);
    if (changes != 0)
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, "Base Value size change during the process (",
                              changes, changes == 1 ? " time)" : " times)");
}

bool MappingProcessPath::IsAssignModeOn(uint32_t family) const
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    return guard.Get() != nullptr && family < guard.Get()->mAssignMode.size() && guard.Get()->mAssignMode[family];
}

bool MappingProcessPath::IsAnyAssignModeOn() const
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        return false;
    for (const bool on : table->mAssignMode)
        if (on)
            return true;
    return false;
}

void MappingProcessPath::StoreBaseValues(std::vector<float>& baseValues)
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        return;
    // One place is kept for the stamp; a list too small for the copy is read in place.
    if (baseValues.capacity() < baseValues.size() + table->mBases.size() + 1)
        return;
    // The bases go in before the stamp because HasStamp looks at the last element. With 40 bases
    // an empty list becomes 41 long, which is the size CollectMappedTargets expects.
    baseValues.insert(baseValues.end(), table->mBases.begin(), table->mBases.end());
    baseValues.push_back(StampOf(table->mGeneration));
}

// Makes the same stamped copy as StoreBaseValues, then puts the played bases over the published
// ones. When two entries name the same parameter, the later one wins.
void MappingProcessPath::StorePlayedBaseValues(std::vector<float>& baseValues, const std::vector<SPlayedBase>& played)
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        return;
    const std::size_t first = baseValues.size();
    if (baseValues.capacity() < first + table->mBases.size() + 1)
        return;
    baseValues.insert(baseValues.end(), table->mBases.begin(), table->mBases.end());
    baseValues.push_back(StampOf(table->mGeneration));
    // The copy is the whole list only when it started empty: the bases' places are its own.
    if (first != 0)
        return;
    for (const SPlayedBase& base : played)
    {
        uint32_t index = base.mBaseIndex;
        // A base index means something only within the generation it was taken from. After another
        // publication the place is looked up again by parameter id, and a parameter that is no
        // longer a target is skipped.
        if (base.mGeneration != table->mGeneration)
        {
            const SProcessTarget* target = table->FindTarget(base.mParamId);
            if (target == nullptr)
                continue;
            index = target->mBaseIndex;
        }
        // The bound is the number of bases, not the list's size, because the element just after
        // them is the stamp.
        if (index < table->mBases.size())
            baseValues[index] = base.mBase;
    }
}

void MappingProcessPath::CollectMappedTargets(uint32_t paramId, float value, const SlotParamValueCache& caches,
                                              std::vector<SMappedTarget>& targets, std::vector<float>& baseValues)
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        return;
    std::vector<float>* bases = nullptr;
    // Both tests are needed: the stamp proves the generation, the size proves that the copy
    // started at index 0, so mBaseIndex fits without further checks. If either fails, the
    // published bases are read instead.
    if (HasStamp(baseValues, table->mGeneration) && baseValues.size() == table->mBases.size() + 1)
        bases = &baseValues;
    else if (!baseValues.empty())
        // The mappings were published again between the copy and this call.
        mBaseSizeChanges.fetch_add(1, std::memory_order_relaxed);
    // The work record holds references into the snapshot and the caller's lists, so it must not
    // outlive the guard above, which covers the whole recursion.
    SWork work{*table, caches, targets, bases};
    Collect(work, paramId, value, 0);
}

void MappingProcessPath::Collect(SWork& work, uint32_t mappableId, float value, int depth) const
{
    // Ends mappings that form a loop. If A drives B and B drives A, the chain is followed at
    // depths 0 to 7 and stops at 8.
    if (depth >= kMaxChain)
        return;
    const SProcessMappable* mappable = work.mTable.FindMappable(mappableId);
    if (mappable == nullptr)
        return;
    for (uint32_t j = 0; j < mappable->mTargetCount; ++j)
    {
        // A mappable's targets lie side by side: first 10 and count 3 means places 10, 11 and 12.
        // Mappings without a target keep their place and are skipped here.
        const uint32_t target = work.mTable.mMappableTargets[mappable->mFirstTarget + j];
        if (target != kNoProcessTarget)
            CollectTarget(work, mappableId, value, target, depth);
    }
}

void MappingProcessPath::CollectTarget(SWork& work, uint32_t mappableId, float value, uint32_t targetId,
                                       int depth) const
{
    const MappingProcessSnapshot& table = work.mTable;
    const SProcessTarget* target = table.FindTarget(targetId);
    if (target == nullptr)
        return;
    const SProcessRecord* first = table.mRecords.data() + target->mFirstRecord;
    const SProcessRecord* last = first + target->mRecordCount;
    // Mappables moved earlier in this block count with their new values, and the mappable
    // being followed with the value it has just been given: a macro a hardware control
    // turns is not yet in the tables when its own targets are computed.
    const bool tables = !work.mCaches[0][0].empty();
    const float v = FiniteOr(value, 0.0f);
    // An empty first table of slot 0 means the caller brought no block values, and the published
    // ones are used. The followed mappable is tested first so that its old table value cannot
    // replace the new one.
    const auto valueOf = [&](const SProcessRecord& record) {
        if (record.mMappableId == mappableId)
            return v;
        return tables ? BlockValue(work.mCaches, record.mMappableId, record.mMappableValue) : record.mMappableValue;
    };

    // The first record of the moving mappable decides whether it acts as a direct link or through
    // an amount.
    const SProcessRecord* own =
        std::find_if(first, last, [mappableId](const SProcessRecord& record) { return record.mMappableId == mappableId; });
    float base = 0.0f;
    if (own != last && !own->mHasAmount)
    {
        // A direct link: the mappable's value is the target's base for the rest of the block.
        base = v;
        // Without a matching copy the new base counts for this call alone, since the published
        // table is not written to.
        if (work.mBases != nullptr)
            (*work.mBases)[target->mBaseIndex] = v;
    }
    else
        base = work.mBases != nullptr ? (*work.mBases)[target->mBaseIndex] : table.mBases[target->mBaseIndex];

    // The total is built anew from all amount records instead of adding a difference, so the other
    // mappables keep their share. Base 0.5 with contributions 0.3 and 0.4 gives 1.2, clipped to 1.
    float sum = 0.0f;
    for (const SProcessRecord* record = first; record != last; ++record)
        if (record->mHasAmount && record->mMappableId != kNoProcessTarget)
            sum += ContributionAt(table, *record, valueOf(*record), target->mIsSwitch);
    const float total = MappingTotalOf(base, sum);

    // The target gets the total, but mappables linked directly to it get the base: with base 0.4
    // and contributions of 0.2, the target is reported at 0.6 and its linked control at 0.4.
    Append(work.mOut, targetId, total);
    for (const SProcessRecord* record = first; record != last; ++record)
        if (!record->mHasAmount && record->mMappableId != kNoProcessTarget)
            Append(work.mOut, record->mMappableId, base);
    // The next mappable in the chain is driven by the total just computed, not by its base or its
    // table value.
    if (target->mIsMappable)
        Collect(work, targetId, total, depth + 1);
}

namespace
{
// Uses the same condition as the loops in CopyAmountTargets and PlayedTargetBase, so a target with
// direct links alone is left out by all of them.
bool HasAmountRecord(const MappingProcessSnapshot& table, const SProcessTarget& target)
{
    const SProcessRecord* first = table.mRecords.data() + target.mFirstRecord;
    return std::any_of(first, first + target.mRecordCount, [](const SProcessRecord& record) {
        return record.mHasAmount && record.mMappableId != kNoProcessTarget;
    });
}
} // namespace

// On false the lists may hold just the first part of the targets, even with the generation already
// set, so the result must be checked before they are used.
bool MappingProcessPath::CopyAmountTargets(std::vector<SAmountTarget>& out, std::vector<SAmountRecord>& records,
                                           uint32_t& generation) const
{
    out.clear();
    records.clear();
    generation = 0;
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        // No table, or every reader's slot taken: PlayedTargetBase answers for itself.
        return false;
    generation = table->mGeneration;
    for (std::size_t position = 0; position < table->mTargets.size(); ++position)
    {
        const SProcessTarget& target = table->mTargets[position];
        if (!HasAmountRecord(*table, target))
            continue;
        if (out.size() == out.capacity())
            return false;
        // The first record is the list's size before this target adds its own: after targets with
        // 2 and 3 records, the next one starts at 5.
        SAmountTarget copy{target.mId, static_cast<uint32_t>(position), target.mBaseIndex,
                           static_cast<uint32_t>(records.size()), 0};
        // The records PlayedTargetBase sums, in its order.
        const SProcessRecord* first = table->mRecords.data() + target.mFirstRecord;
        for (const SProcessRecord* record = first; record != first + target.mRecordCount; ++record)
            if (record->mHasAmount && record->mMappableId != kNoProcessTarget)
            {
                if (records.size() == records.capacity())
                    return false;
                records.push_back(SAmountRecord{record->mMappableId, record->mMappableValue, record->mContribution});
                ++copy.mRecordCount;
            }
        out.push_back(copy);
    }
    return true;
}

// Reverses the sum in CollectTarget: played 0.7 with contributions of 0.2 gives base 0.5. On
// false, kept is untouched. On true its mParamId is still the caller's to fill in, and
// StorePlayedBaseValues needs it once the generation has changed.
bool MappingProcessPath::PlayedTargetBase(uint32_t paramId, uint32_t position, float played,
                                          const SlotParamValueCache& caches, SPlayedBase& kept) const
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        return false;
    // The place a copy of an earlier read gave holds when it still names the parameter.
    const SProcessTarget* target = position < table->mTargets.size() && table->mTargets[position].mId == paramId
                                       ? &table->mTargets[position]
                                       : table->FindTarget(paramId);
    if (target == nullptr)
        return false;
    const SProcessRecord* first = table->mRecords.data() + target->mFirstRecord;
    const SProcessRecord* last = first + target->mRecordCount;
    const bool tables = !caches[0][0].empty();
    bool amounts = false;
    float sum = 0.0f;
    for (const SProcessRecord* record = first; record != last; ++record)
        if (record->mHasAmount && record->mMappableId != kNoProcessTarget)
        {
            // A flag instead of a test on the sum, because amounts of 0.5 contribute nothing and
            // the target still counts as having amounts.
            amounts = true;
            const float mappable =
                tables ? BlockValue(caches, record->mMappableId, record->mMappableValue) : record->mMappableValue;
            sum += ContributionAt(*table, *record, mappable, target->mIsSwitch);
        }
    if (!amounts)
        return false;
    // Unclamped, as the message thread keeps it: the total rule clamps.
    kept.mBase = FiniteOr(FiniteOr(played, 0.0f) - sum, 0.0f);
    // Stored together with the index so that StorePlayedBaseValues can tell whether the index
    // still applies.
    kept.mGeneration = table->mGeneration;
    kept.mBaseIndex = target->mBaseIndex;
    return true;
}

// The sequence returned comes from the same snapshot as the values written, so the two belong
// together. A slot out of range writes nothing but still returns the sequence; without a table the
// result is 0.
uint32_t MappingProcessPath::WritePublishedMappableValues(SlotParamValueCache& caches, uint32_t slot) const
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        return 0;
    if (slot < caches.size() && slot < table->mSlotMappableValues.size())
        for (const SMappableCacheValue& mappable : table->mSlotMappableValues[slot])
        {
            std::vector<float>& cache = caches[slot][mappable.mTable];
            if (mappable.mIndex < cache.size())
                cache[mappable.mIndex] = mappable.mValue;
        }
    return table->mAppliedPlayedSequence;
}

// n counts mappings including those without a target, so false does not mean the end: for targets
// 5, none, 9 the answers are 5, false, 9. outId is unchanged on false.
bool MappingProcessPath::GetNthMappedParamId(uint32_t paramId, uint32_t& outId, uint32_t n) const
{
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    const SProcessMappable* mappable = table != nullptr ? table->FindMappable(paramId) : nullptr;
    if (mappable == nullptr || n >= mappable->mTargetCount)
        return false;
    const uint32_t target = table->mMappableTargets[mappable->mFirstTarget + n];
    if (target == kNoProcessTarget)
        return false;
    outId = target;
    return true;
}

void MappingProcessPath::GetLinkedParamIds(uint32_t paramId, std::vector<int32_t>& out) const
{
    out.clear();
    PublishedSnapshot<MappingProcessSnapshot, kReaders>::ReadGuard guard(mSnapshot);
    const MappingProcessSnapshot* table = guard.Get();
    if (table == nullptr)
        return;
    // One parameter may have several links. The search lands on the first of them, and the loop
    // runs until the id changes or the reserved room is full.
    auto link = std::lower_bound(table->mLinks.begin(), table->mLinks.end(), paramId,
                                 [](const std::pair<uint32_t, int32_t>& entry, uint32_t key) { return entry.first < key; });
    for (; link != table->mLinks.end() && link->first == paramId && out.size() < out.capacity(); ++link)
        out.push_back(link->second);
}
} // namespace WrapperLib
