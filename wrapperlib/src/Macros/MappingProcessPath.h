#pragma once

// The mapping manager as the processing path asks it: the new totals of everything a moved
// mappable drives, computed from the last published copy of the mappings. Called on the
// audio thread and on the worker of the second part at once; never locks, never allocates
// beyond the caller's reserved lists, never reads a parameter object.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"
#include "wrapperlib/src/Macros/MappingProcessSnapshot.h"

#include "basictools/PublishedSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace WrapperLib
{
class MappingProcessPath : public IProcessMapping
{
public:
    // Readers at once: the audio thread, the part worker, and room for a host's extra thread.
    static constexpr std::size_t kReaders = 4;
    // Chains of mappables followed on the processing path end after this many steps.
    static constexpr int kMaxChain = 8;

    // --- Message thread.
    void Publish(std::unique_ptr<MappingProcessSnapshot> next)
    {
        mSnapshot.Publish(std::move(next));
        // After the table: a reader that sees the new count sees the new table.
        mPublications.fetch_add(1, std::memory_order_release);
    }
    // Logs what the processing threads only counted since the last report (a copy of bases
    // from an earlier publication), once, with the count.
    void ReportProcessEvents();
    uint32_t PendingBaseSizeChanges() const { return mBaseSizeChanges.load(std::memory_order_relaxed); }
    const MappingProcessSnapshot* Current() const { return mSnapshot.Current(); }
    std::size_t RetiredCount() const { return mSnapshot.RetiredCount(); }

    // --- Processing threads.
    bool IsAssignModeOn(uint32_t family) const override;
    // The three families from one read of the published tables.
    bool IsAnyAssignModeOn() const override;
    // Appends the published base values, then a stamp of the copy they came from.
    void StoreBaseValues(std::vector<float>& baseValues) override;
    void CollectMappedTargets(uint32_t paramId, float value, const SlotParamValueCache& caches,
                              std::vector<SMappedTarget>& targets, std::vector<float>& baseValues) override;
    bool GetNthMappedParamId(uint32_t paramId, uint32_t& outId, uint32_t n) const override;
    void StorePlayedBaseValues(std::vector<float>& baseValues, const std::vector<SPlayedBase>& played) override;
    bool PlayedTargetBase(uint32_t paramId, uint32_t position, float played, const SlotParamValueCache& caches,
                          SPlayedBase& kept) const override;
    uint32_t PublicationCount() const override { return mPublications.load(std::memory_order_acquire); }
    bool CopyAmountTargets(std::vector<SAmountTarget>& out, std::vector<SAmountRecord>& records,
                           uint32_t& generation) const override;
    uint32_t WritePublishedMappableValues(SlotParamValueCache& caches, uint32_t slot) const override;
    // The parameters of the parts a slot-0 controller parameter reaches; out is emptied first.
    void GetLinkedParamIds(uint32_t paramId, std::vector<int32_t>& out) const;

private:
    struct SWork
    {
        const MappingProcessSnapshot& mTable;
        const SlotParamValueCache& mCaches;
        std::vector<SMappedTarget>& mOut;
        std::vector<float>* mBases; // null: the copy belongs to another publication
    };
    void Collect(SWork& work, uint32_t mappableId, float value, int depth) const;
    void CollectTarget(SWork& work, uint32_t mappableId, float value, uint32_t targetId, int depth) const;

    mutable PublishedSnapshot<MappingProcessSnapshot, kReaders> mSnapshot;
    // Counted on the processing threads, where the logger's lock and file must not be met.
    std::atomic<uint32_t> mBaseSizeChanges{0};
    std::atomic<uint32_t> mPublications{0};
};
} // namespace WrapperLib
