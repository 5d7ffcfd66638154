// The copy of the mappings the processing path reads: built on the message thread from the
// same queries the message thread's own rules use, so both give the same totals.

#include "wrapperlib/src/Macros/MappingProcessPath.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamId.h"

#include "basictools/Log.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace WrapperLib
{
// Builds a flat copy of the mapping state and hands it to the process path. Scopes count their
// nesting in the manager, so a chain of nested changes leads to one publication, when the
// outermost scope closes with the dirty mark set. The table is filled in order: mappables with
// their targets, base values, then the records and envelopes of each target. Its parts refer to
// each other by index into shared arrays, so an index must be taken before the element it stands
// for is appended.
ParamMappingMgr::SnapshotScope::SnapshotScope(ParamMappingMgr& manager, bool changes) : mManager(manager)
{
    ++mManager.mSnapshotScopeDepth;
    if (changes)
        mManager.mSnapshotDirty = true;
}

ParamMappingMgr::SnapshotScope::~SnapshotScope()
{
    if (--mManager.mSnapshotScopeDepth != 0 || !mManager.mSnapshotDirty)
        return;
    // A destructor: nothing may leave it. The copy stays dirty for the next scope.
    try
    {
        // The depth is already 0 here. A scope marking a change inside this call would start
        // another publication as it closed, so the code that builds the copy must not open one.
        mManager.PublishProcessSnapshot();
    }
    catch (const std::exception& error)
    {
        // PublishProcessSnapshot clears the mark before it builds, so after a failure it has to be
        // set again.
        mManager.mSnapshotDirty = true;
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, "Mapping publication failed: ", error.what());
    }
}

// The manager keeps ownership; the pointer is valid only as long as mProcessPath holds the object.
IProcessMapping* ParamMappingMgr::GetProcessMapping()
{
    return mProcessPath.get();
}

void ParamMappingMgr::PublishProcessSnapshot()
{
    // Cleared first, so a mark set during the build isn't lost.
    mSnapshotDirty = false;
    auto next = std::make_unique<MappingProcessSnapshot>();
    MappingProcessSnapshot& table = *next;
    // Counted up before the table is complete: a failed build uses up a number, and published
    // generations can have gaps.
    table.mGeneration = ++mSnapshotGeneration;
    table.mAppliedPlayedSequence = mAppliedPlayedSequence;

    // Each mappable once, with the decoded target of each of its mappings.
    std::map<uint32_t, std::vector<uint32_t>> mappables;
    // A set, because several mappables can share a target, which must get one entry. It also puts
    // the targets in ascending order of id.
    std::set<uint32_t> targets;
    for (const SlotMappings& slot : mSlots)
        for (const auto& entry : slot.mMappables)
        {
            // If an id appears in several slots, the first slot where it has mappings decides.
            if (entry.second.mNbMapping == 0 || mappables.count(entry.first) != 0)
                continue;
            std::vector<uint32_t>& list = mappables[entry.first];
            for (uint32_t j = 0; j < entry.second.mNbMapping; ++j)
            {
                uint32_t target = kNoMappingParam;
                // A stored target of a part not loaded, or of no parameter, drives nothing.
                if (!GetNthMappedParamId(entry.first, target, j) || FindParam(target) == nullptr)
                    target = kNoProcessTarget;
                else
                    targets.insert(target);
                // An unusable mapping is kept as a placeholder, so positions still equal mapping
                // numbers: if the second of three targets is missing, the third stays at index 2.
                list.push_back(target);
            }
        }
    for (const auto& entry : mappables)
    {
        // Start and count describe a range in mMappableTargets. If the first mappable has three
        // targets and the next has two, their ranges are 0 with 3 and 3 with 2.
        table.mMappables.push_back(SProcessMappable{entry.first, static_cast<uint32_t>(table.mMappableTargets.size()),
                                                    static_cast<uint32_t>(entry.second.size()), ParamFloat(entry.first)});
        table.mMappableTargets.insert(table.mMappableTargets.end(), entry.second.begin(), entry.second.end());
        // A slot outside the table only costs the entry in the per-slot list; the mappable itself
        // has already been added.
        const uint32_t slot = GetParamIdSlot(entry.first);
        if (slot < table.mSlotMappableValues.size())
            table.mSlotMappableValues[slot].push_back(SMappableCacheValue{IsInternalParamId(entry.first) ? 1u : 0u,
                                                                          GetParamIdIndex(entry.first),
                                                                          table.mMappables.back().mValue});
    }

    for (const auto& entry : mBaseValues)
    {
        // The two lists run in parallel, and mBaseIndex below is valid for both.
        table.mBaseIds.push_back(entry.first);
        table.mBases.push_back(entry.second);
    }
    std::vector<MappableAmount> records;
    for (const uint32_t id : targets)
    {
        SProcessTarget target;
        target.mId = id;
        const auto base = std::find(table.mBaseIds.begin(), table.mBaseIds.end(), id);
        // When the id isn't found, this equals the current size, which is where the base appended
        // below will land: with four bases the index is 4. Only the copy gets the new base;
        // mBaseValues stays unchanged.
        target.mBaseIndex = static_cast<uint32_t>(base - table.mBaseIds.begin());
        if (base == table.mBaseIds.end())
        {
            // As the message thread would take it: the target's current value.
            table.mBaseIds.push_back(id);
            table.mBases.push_back(ParamFloat(id));
        }
        target.mIsSwitch = IsSwitch(id);
        target.mIsMappable = mParameterDescriptors.GetDescriptorFromParamId(id).mMappable;
        target.mFirstRecord = static_cast<uint32_t>(table.mRecords.size());
        // The query appends to the list, so records of the previous target would otherwise be
        // counted for this one too.
        records.clear();
        GetAllMappablesAndAmountsForMapped(id, records);
        for (const MappableAmount& record : records)
        {
            SProcessRecord copy;
            copy.mMappableId = record.mMappableId;
            // Plain links are copied as well, but get neither an envelope nor a computed
            // contribution.
            copy.mHasAmount = record.mAmountParamId != kNoMappingParam;
            if (record.mMappableId != kNoMappingParam)
                copy.mMappableValue = ParamFloat(record.mMappableId);
            if (copy.mHasAmount)
            {
                copy.mAmount = ParamFloat(record.mAmountParamId);
                copy.mEnvelope = static_cast<uint32_t>(table.mEnvelopes.size());
                table.mEnvelopes.emplace_back();
                ReadEnvelope(record.mEnvelope, table.mEnvelopes.back());
                copy.mContribution =
                    MappingContributionOf(copy.mAmount, copy.mMappableValue, table.mEnvelopes.back(), target.mIsSwitch);
            }
            table.mRecords.push_back(copy);
        }
        target.mRecordCount = static_cast<uint32_t>(table.mRecords.size()) - target.mFirstRecord;
        table.mTargets.push_back(target);
    }
    table.mAssignMode.fill(mMappingInProgress);
    mProcessPath->ReportProcessEvents();
    // The table's ownership passes on here, so the reference to it must not be used afterwards.
    mProcessPath->Publish(std::move(next));
}
} // namespace WrapperLib
