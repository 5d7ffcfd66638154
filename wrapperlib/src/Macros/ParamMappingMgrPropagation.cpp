// How a target follows its mappings on the message thread: contributions, the total rule,
// base values kept under the mappings, display parameters, chains and instrument links.

#include "wrapperlib/src/Macros/IMappingUndoCapture.h"
#include "wrapperlib/src/Macros/MappingContribution.h"
#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
namespace
{
// Recomputes a mapping target whenever something feeding it moves. The centre is
// UpdateMappedBaseValue: it collects the target's records, sums their contributions, combines the
// sum with the stored base and writes the total to the target, its linked mappables and its
// display parameters. Changes of a mappable, a macro or an amount end up there, while
// OnMappedParamSet works the other way and derives the base from a total that was set. The base in
// mBaseValues is what survives between calls, so it has to be kept apart from the total held by
// the parameter. The calls recurse along chains of mappings and share one depth counter.
constexpr uint32_t kPartSlotFirstId = 60000;
// Masked off before an id is compared with the slot ranges, because an id carrying this bit would
// otherwise lie far above them: 0x80000000 + 60005 is compared as 60005.
constexpr uint32_t kInternalBit = 0x80000000u;
} // namespace

// Counts one level of propagation for as long as the object lives. As a scope object it restores
// the depth on each way out, exceptions included; it keeps a reference, so the counter must
// outlive it.
ParamMappingMgr::SChainStep::SChainStep(int& depth) : mDepth(depth)
{
    ++mDepth;
}

ParamMappingMgr::SChainStep::~SChainStep()
{
    --mDepth;
}

// Ends recursion when mappings form a long chain or a loop. The callers test it before they create
// their SChainStep, so a refused call doesn't count as a level. The limit is on nested calls, not
// on mappings: a macro change going through OnMappableParamChanged, UpdateMappedOfMappable and
// UpdateMappedBaseValue already uses three levels for one mapping.
bool ParamMappingMgr::ChainTooDeep(const char* operation, uint32_t paramId)
{
    if (mPropagationDepth < kMaxMappingChain)
        return false;
    LogChainTooLong(operation, paramId);
    return true;
}

// Exactly two items make a switch, and an id without a parameter is none. The result goes into the
// contribution formula, here as well as in the published copy.
bool ParamMappingMgr::IsSwitch(uint32_t paramId)
{
    ParamInterface* parameter = FindParam(paramId);
    return parameter != nullptr && parameter->GetItemCount() == 2;
}

bool ParamMappingMgr::HasItems(uint32_t paramId)
{
    ParamInterface* parameter = FindParam(paramId);
    return parameter != nullptr && parameter->GetItemCount() > 0;
}

// Reads the live envelope parameters into plain values. Entries of out beyond mCount are left
// untouched, so readers must stop at mCount.
void ParamMappingMgr::ReadEnvelope(const MappingEnvelope& envelope, SEnvelopeValues& out)
{
    // The shortest of the two lists and the array limit decides: with five X ids and four Y ids,
    // four points are read if the limit allows. A point is thus never read with half of its
    // coordinates.
    out.mCount = std::min({envelope.mPointXParamIds.size(), envelope.mPointYParamIds.size(), kMaxEnvelopePoints});
    for (size_t i = 0; i < out.mCount; ++i)
    {
        out.mX[i] = ParamFloat(envelope.mPointXParamIds[i]);
        out.mY[i] = ParamFloat(envelope.mPointYParamIds[i]);
    }
    // A steps id of -1 stands for no steps parameter and reads as 0.
    out.mSteps = envelope.mStepsParamId == -1 ? 0.0f : ParamFloat(static_cast<uint32_t>(envelope.mStepsParamId));
}

float ParamMappingMgr::GetMappingContribution(const MappableAmount& record, uint32_t targetId)
{
    // A record without an amount parameter is a plain link: it follows the target in
    // UpdateLinkedMappables and adds nothing to the sum.
    if (targetId == kNoMappingParam || record.mMappableId == kNoMappingParam || record.mAmountParamId == kNoMappingParam)
        return 0.0f;
    const float amount = ParamFloat(record.mAmountParamId);
    // A value of -1 in the record means that none was given, and the mappable's parameter is read
    // instead. Any other value takes precedence over the parameter.
    const float mappable = record.mMappableValue == -1.0f ? ParamFloat(record.mMappableId) : record.mMappableValue;
    SEnvelopeValues envelope;
    ReadEnvelope(record.mEnvelope, envelope);
    return MappingContributionOf(amount, mappable, envelope, IsSwitch(targetId));
}

float ParamMappingMgr::SumOfContributions(const std::vector<MappableAmount>& records, uint32_t targetId)
{
    float sum = 0.0f;
    for (const MappableAmount& record : records)
        sum += GetMappingContribution(record, targetId);
    return sum;
}

// Creates the entry on first use from the target's current value. That first call must come before
// a total is written to the target; otherwise the total would be kept as the base and the
// contributions applied on top of it again.
float ParamMappingMgr::BaseValueOf(uint32_t targetId)
{
    const auto found = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                    [targetId](const auto& entry) { return entry.first == targetId; });
    if (found != mBaseValues.end())
        return found->second;
    const float value = ParamFloat(targetId);
    mBaseValues.emplace_back(targetId, value);
    return value;
}

// Unlike BaseValueOf, this creates no entry for an unknown target: it returns false and leaves out
// as it was.
bool ParamMappingMgr::GetBaseValue(uint32_t targetId, float& out) const
{
    const auto found = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                    [targetId](const auto& entry) { return entry.first == targetId; });
    if (found == mBaseValues.end())
        return false;
    out = found->second;
    return true;
}

// Replaces an existing entry, so an id appears once in the list; the lookups stop at the first
// match and would miss a second one.
void ParamMappingMgr::StoreBaseValue(uint32_t targetId, float value)
{
    const auto found = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                    [targetId](const auto& entry) { return entry.first == targetId; });
    if (found != mBaseValues.end())
        found->second = value;
    else
        mBaseValues.emplace_back(targetId, value);
}

// Takes value as the new base, not as the new total. To recompute a target after an amount or a
// macro moved, callers therefore pass BaseValueOf(target), not the parameter's current value.
void ParamMappingMgr::UpdateMappedBaseValue(int32_t source, uint32_t targetId, const ParamValue& value)
{
    SnapshotScope snapshot(*this);
    // A stored target of a part not loaded, or of no parameter, has nothing to update.
    if (targetId == kNoMappingParam || FindParam(targetId) == nullptr ||
        ChainTooDeep("UpdateMappedBaseValue", targetId))
        return;
    SChainStep step(mPropagationDepth);
    mMacroMappingsEdited = true;
    std::vector<MappableAmount> records;
    GetAllMappablesAndAmountsForMapped(targetId, records);
    const float base = FiniteOr(value.GetFloat(), 0.0f);
    const float total = MappingTotalOf(base, SumOfContributions(records, targetId));
    // Stored before the recursion below, so a chain that leads back to this target finds the new
    // base.
    StoreBaseValue(targetId, base);
    // This also writes the total to the target itself, even when there are no records. The macro
    // loop below depends on it, since contributions may be read from the macro's live parameter.
    UpdateLinkedMappables(records, targetId, base, total);
    UpdateMappingDisplayParams(records, targetId, base, total);
    if (source == kSourceHost || source > kSourceMacro)
        mParamManager.SetParamValue(kSourceMacro, targetId, total);
    // A part's macro whose total changed moves its own targets.
    const uint32_t plain = targetId & ~kInternalBit;
    // Ids from 60000 to 179999, without the internal bit, go on to the macro step; for others the
    // work ends here.
    if (plain < kPartSlotFirstId || plain >= 3 * kPartSlotFirstId)
        return;
    const MappableInfo* info = FindOwnSlotEntry(targetId);
    // Fewer than two mappings means that this target isn't a macro and has no targets to move from
    // here.
    if (info == nullptr || info->mNbMapping < 2)
        return;
    for (uint32_t i = 0; i < info->mNbMapping && mCurrentSlot <= 2; ++i)
    {
        uint32_t driven = kNoMappingParam;
        // The driven target is recomputed from its own base. If that base is 0.2 and its previous
        // total was 0.5, the work starts again from 0.2, so repeated macro moves don't pile up.
        if (GetNthMappedParamId(targetId, driven, i))
            UpdateMappedBaseValue(kSourceProgrammatic, driven, BaseValueOf(driven));
    }
}

// Plain links and their direct drivers receive the base, because they stand for the position the
// user sets; the total goes to the target and to the drivers' total display parameters.
void ParamMappingMgr::UpdateLinkedMappables(const std::vector<MappableAmount>& records, uint32_t targetId, float base,
                                            float total)
{
    for (const MappableAmount& record : records)
    {
        if (record.mMappableId == kNoMappingParam || record.mAmountParamId != kNoMappingParam)
            continue;
        const uint32_t linked = record.mMappableId;
        mParamManager.SetParamValue(kSourceMappingTarget, linked, base);
        // One level further up: these mappables drive the link itself. Their own drivers are not
        // visited.
        for (const uint32_t driver : GetMappablesOfMapped(linked))
        {
            mParamManager.SetParamValue(kSourceMappingTarget, driver, base);
            if (mCurrentSlot > 2)
                continue;
            const MappableInfo* info = FindOwnSlotEntry(driver);
            if (info == nullptr)
                continue;
            const uint32_t listsSlot = EffectiveSlot(*info);
            const auto lists = mSlots[listsSlot].mFamilyMappings.find(info->mFamily->mName);
            if (lists == mSlots[listsSlot].mFamilyMappings.end())
                continue;
            const auto& owners = lists->second.mOwnerIds;
            // Owner ids are stored signed, so the driver is cast the same way. An id with the
            // internal bit set becomes negative on both sides and still matches.
            const auto at = std::find(owners.begin(), owners.end(), static_cast<int32_t>(driver));
            const size_t position = static_cast<size_t>(at - owners.begin());
            // The position is valid for the owner list alone, and the total list may be shorter,
            // hence the separate size test.
            if (at != owners.end() && position < lists->second.mTotalValueParamIds.size() &&
                lists->second.mTotalValueParamIds[position] != kNoMappingParam)
                mParamManager.SetParamValue(kSourceMappingTarget, lists->second.mTotalValueParamIds[position], total);
        }
        RefreshMappableComponents(linked, targetId, 0);
    }
    mParamManager.SetParamValue(kSourceMappingTarget, targetId, total);
}

// Handles the records that have an amount, the opposite selection to UpdateLinkedMappables. A
// record may lack any of its display parameters, and the missing ones are skipped.
void ParamMappingMgr::UpdateMappingDisplayParams(const std::vector<MappableAmount>& records, uint32_t targetId,
                                                 float base, float total)
{
    ParamInterface* rangeMode = ReservedParam(MappingOptionalParam::kMacroMinMaxMode);
    // The range is written only if the mode parameter exists, holds a float and equals 0 exactly.
    const bool showRange = rangeMode != nullptr && rangeMode->GetValue().IsFloat() && rangeMode->GetValue().GetFloat() == 0.0f;
    for (const MappableAmount& record : records)
    {
        if (record.mMappableId == kNoMappingParam || record.mAmountParamId == kNoMappingParam)
            continue;
        const auto write = [this](uint32_t id, float value) {
            if (id != kNoMappingParam)
                mParamManager.SetParamValue(kSourceMappingTarget, id, value);
        };
        write(record.mBaseValueParamId, base);
        write(record.mTotalValueParamId, total);
        write(targetId, total);
        if (!showRange)
            continue;
        // Turns the amount from 0..1 into -1..1, with 0.5 as no effect. An amount of 0.75 gives
        // 0.5, so with a base of 0.2 the range runs from 0.2 to 0.7; an amount of 0.25 gives -0.5
        // and puts the second end at -0.3. The ends aren't clamped here.
        const float bip = 2.0f * FiniteOr(ParamFloat(record.mAmountParamId), 0.5f) - 1.0f;
        write(record.mMinValueParamId, base);
        write(record.mMaxValueParamId, base + bip);
    }
}

// Moves a macro and then its targets. An entry with exactly one mapping is turned away, since
// OnMappableParamChanged follows those itself; one with no mapping just has its value written.
void ParamMappingMgr::UpdateMappedOfMappable(int32_t /*source*/, uint32_t paramId, const ParamValue& value)
{
    SnapshotScope snapshot(*this);
    const MappableInfo* info = FindOwnSlotEntry(paramId);
    if (info == nullptr || info->mNbMapping == 1 || ChainTooDeep("UpdateMappedOfMappable", paramId))
        return;
    SChainStep step(mPropagationDepth);
    // Written before the loop, because the targets' contributions may read this parameter and
    // would otherwise use the old position.
    mParamManager.SetParamValue(kSourceMappingTarget, paramId, value);
    for (uint32_t i = 0; i < info->mNbMapping && mCurrentSlot <= 2; ++i)
    {
        uint32_t target = kNoMappingParam;
        if (GetNthMappedParamId(paramId, target, i))
            UpdateMappedBaseValue(kSourceProgrammatic, target, BaseValueOf(target));
    }
}

// The amount's descriptor names its mappable and the index of the mapping, which together lead to
// the target. The value argument isn't used: the sum reads the amount parameter, so the new amount
// must be in place before this is called.
void ParamMappingMgr::UpdateMappedFromAmountParam(int32_t source, uint32_t paramId, const ParamValue& /*value*/)
{
    SnapshotScope snapshot(*this);
    const ParamDescriptor& descriptor = mParameterDescriptors.GetDescriptorFromParamId(paramId);
    if (!descriptor.mIsMappingAmountParam && !descriptor.mIsMappingAmountEnvParam)
        return;
    uint32_t slot = 0;
    if (!mParameterDescriptors.GetSlotIdFromParamId(paramId, slot))
        return;
    uint32_t mappable = 0;
    if (!FindMappableByName(descriptor.mMappableParamName, static_cast<int32_t>(slot), mappable) || mCurrentSlot > 2)
        return;
    uint32_t target = kNoMappingParam;
    // A negative index is rejected before the cast, which would turn -1 into 4294967295.
    if (descriptor.mMappingIndex < 0 ||
        !GetNthMappedParamId(mappable, target, static_cast<uint32_t>(descriptor.mMappingIndex)))
        return;
    UpdateMappedBaseValue(source, target, BaseValueOf(target));
}

// Sends a control's move to what it drives. A macro recomputes its targets, a single mapping to
// another mappable is followed onward, and a single mapping to a plain parameter makes the value
// that parameter's new base.
void ParamMappingMgr::OnMappableParamChanged(int32_t source, uint32_t paramId, const ParamValue& value)
{
    SnapshotScope snapshot(*this);
    if (ChainTooDeep("OnMappableParamChanged", paramId))
        return;
    SChainStep step(mPropagationDepth);
    const MappableInfo* entry = FindMappableEntry(paramId, false);
    // A macro's mappings are its targets' own: taking its first target as a single mapping
    // would overwrite that target's base with the macro's position.
    if (entry != nullptr && entry->mNbMapping > 1)
    {
        UpdateMappedOfMappable(source, paramId, value);
        return;
    }
    // True when another mappable drives this one. The move then comes from further up the chain,
    // so no edit is opened and no slot selected here.
    const bool driven = !GetMappablesOfMapped(paramId).empty();
    uint32_t target = kNoMappingParam;
    if (mCurrentSlot > 2 || entry == nullptr || !GetNthMappedParamId(paramId, target, 0))
        return;
    const ParamDescriptor& descriptor = mParameterDescriptors.GetDescriptorFromParamId(target);
    // A change the user made with the control is recorded for undo as a change of what it
    // moves: the target it sets, or, when it turns a macro, the control itself.
    const bool capture = mUndoCapture != nullptr && source >= kFirstControllerSource;
    if (descriptor.mMappable)
    {
        if (descriptor.mNbMapping == 1)
        {
            // Issued before the value is passed on, while the target has not yet been changed by
            // this call.
            if (capture)
                mUndoCapture->ExecuteSpecialCommand(source, target, value, 0);
            OnMappableParamChanged(source, target, value);
        }
        else
        {
            if (capture)
                mUndoCapture->ExecuteSpecialCommand(source, paramId, value, 1);
            UpdateMappedOfMappable(source, target, value);
        }
        // The target has been updated by now. What follows is for controller and MIDI sources;
        // other sources stop here.
        if (source < kFirstControllerSource && source != kSourceMidi)
            return;
        if (!driven)
        {
            // Must be matched by the EndParamEdit below. Both depend on the same constant flag and
            // nothing returns between them.
            mParamManager.BeginParamEdit(kManagerEditSource, target);
            if (mPresetManager != nullptr)
            {
                uint32_t slot = 0;
                mParameterDescriptors.GetSlotIdFromParamId(target, slot);
                mPresetManager->SelectSlot(target, slot, static_cast<unsigned>(descriptor.mSingleId));
            }
        }
        mParamManager.SetParamValue(kSourceMacro, target, value);
        if (!driven)
            mParamManager.EndParamEdit(kManagerEditSource, target);
        return;
    }
    if (!driven)
    {
        if (capture)
            mUndoCapture->ExecuteSpecialCommand(source, target, value, 0);
        // The source is replaced, so a host change doesn't reach UpdateMappedBaseValue as
        // kSourceHost and doesn't trigger its extra write for that source.
        UpdateMappedBaseValue(source != kSourceHost ? kManagerEditSource : kSourceProgrammatic, target, value);
        ApplyInstrumentLinks(kSourceProgrammatic, target);
        return;
    }
    // UpdateMappedBaseValue stores the same base, but it returns early for a missing parameter or
    // a chain that is too deep. Storing it here keeps the base in those cases too.
    StoreBaseValue(target, FiniteOr(value.GetFloat(), 0.0f));
    UpdateMappedBaseValue(kSourceMappingTarget, target, value);
    ApplyInstrumentLinks(kSourceMappingTarget, target);
}

// Searches the target's own slot only. A mappable with two mappings to the same target is listed
// twice.
std::vector<uint32_t> ParamMappingMgr::GetMappablesOfMapped(uint32_t targetId)
{
    std::vector<uint32_t> drivers;
    uint32_t slot = 0;
    if (!mParameterDescriptors.GetSlotIdFromParamId(targetId, slot) || slot >= mSlots.size())
        return drivers;
    for (const auto& entry : mSlots[slot].mMappables)
        for (uint32_t j = 0; j < entry.second.mNbMapping; ++j)
        {
            uint32_t target = kNoMappingParam;
            if (GetNthMappedParamId(entry.first, target, j) && target == targetId)
                drivers.push_back(entry.first);
        }
    return drivers;
}

// When the changed parameter is the one a link names, the linked parameters are set to fixed
// values. The second one is considered only after the first was found and met its condition.
// Changes from the host, a state or a preset load are left as they came.
void ParamMappingMgr::ApplyInstrumentLinks(int32_t source, uint32_t paramId)
{
    if (source == kSourceHost || source == kSourceState || source == kSourcePresetLoad || mCurrentSlot >= mSlots.size())
        return;
    const int32_t instrument = mSlots[mCurrentSlot].mInstrumentId;
    if (instrument < 0 || static_cast<uint32_t>(instrument) >= kMappingInstrumentCount)
        return;
    const int32_t slot = static_cast<int32_t>(mCurrentSlot);
    const auto holds = [this](uint32_t id, float expected) {
        // An expected value of -1 means no condition; any other must equal the parameter exactly.
        return expected == -1.0f || ParamFloat(id) == expected;
    };
    for (const ParamLink& link : mInstrumentData[static_cast<uint32_t>(instrument)].mLinks)
    {
        uint32_t named = 0;
        // Names are resolved in the current slot and compared by id. The loop doesn't stop at a
        // match, so several links of one parameter can apply, in list order.
        if (!FindSlotParam(slot, link.mName, named) || named != paramId)
            continue;
        uint32_t first = 0;
        if (link.mLinkedParam.empty() || !FindSlotParam(slot, link.mLinkedParam, first) ||
            !holds(first, link.mLinkedIfValue))
            continue;
        mParamManager.SetParamValue(kSourceProgrammatic, first, link.mLinkedValue);
        uint32_t second = 0;
        if (!link.mLinkedParam2.empty() && FindSlotParam(slot, link.mLinkedParam2, second) &&
            holds(second, link.mLinkedIfValue2))
            mParamManager.SetParamValue(kSourceProgrammatic, second, link.mLinkedValue2);
    }
}

// Takes over a total that is already worked out, so contributions are not summed again and no
// chain is followed. Without a base of its own the call uses the stored one for the display
// parameters.
void ParamMappingMgr::TakeTargetFromProcess(uint32_t targetId, float total, bool hasBase, float base,
                                            uint32_t sequence)
{
    SnapshotScope snapshot(*this);
    if (targetId == kNoMappingParam || FindParam(targetId) == nullptr)
        return;
    std::vector<MappableAmount> records;
    GetAllMappablesAndAmountsForMapped(targetId, records);
    if (hasBase)
    {
        mMacroMappingsEdited = true;
        StoreBaseValue(targetId, base);
    }
    else if (!records.empty())
        // Read before the total is stored: a target without an entry takes its value as base.
        base = BaseValueOf(targetId);
    // Zero means that the call brings no sequence number.
    if (sequence != 0)
        AdvanceAppliedPlayedSequence(sequence);
    mParamManager.SetParamValue(kSourceMappingTarget, targetId, total);
    if (!records.empty())
        UpdateMappingDisplayParams(records, targetId, base, total);
}

void ParamMappingMgr::TakePlayedSequence(uint32_t sequence)
{
    SnapshotScope snapshot(*this);
    AdvanceAppliedPlayedSequence(sequence);
}

// For example, with 0xFFFFFFFF applied, 1 gives a difference of 2 and is accepted; with 5 applied,
// 3 gives -2 and is ignored, as is a second 5.
void ParamMappingMgr::AdvanceAppliedPlayedSequence(uint32_t sequence)
{
    // A take of the latest values brings a target's base after the macro played later: the
    // number only goes forward (signed difference: it may wrap), or the audio side would keep
    // the macro's played value over what the message thread moves it to later.
    if (static_cast<int32_t>(sequence - mAppliedPlayedSequence) <= 0)
        return;
    mAppliedPlayedSequence = sequence;
    // The number is part of the published copy, so a new one has to be published even if no
    // mapping changed.
    MarkProcessSnapshotDirty();
}

// Works back from a total to the base. Setting a target to 0.7 while its contributions add up to
// 0.5 gives a base of 0.2.
void ParamMappingMgr::OnMappedParamSet(int32_t source, uint32_t targetId, const ParamValue& value)
{
    SnapshotScope snapshot(*this);
    if (targetId == kNoMappingParam)
        return;
    mMacroMappingsEdited = true;
    std::vector<MappableAmount> records;
    GetAllMappablesAndAmountsForMapped(targetId, records);
    const float x = FiniteOr(value.GetFloat(), 0.0f);
    const float raw = x - SumOfContributions(records, targetId);
    // Two forms of the base are kept: links get it limited to 0..1, while the stored one isn't
    // limited. With a total of 0.3 and contributions of 0.5, links get 0 and -0.2 is stored, so
    // that base and contributions still add up to 0.3.
    const float base = std::clamp(FiniteOr(raw, 0.0f), 0.0f, 1.0f);
    StoreBaseValue(targetId, FiniteOr(raw, 0.0f));
    UpdateLinkedMappables(records, targetId, base, x);
    UpdateMappingDisplayParams(records, targetId, raw, x);
    if (source > kSourceMacro || source == kSourceHost)
        for (const MappableAmount& record : records)
            if (record.mMappableId != kNoMappingParam && record.mAmountParamId == kNoMappingParam)
                mParamManager.SetParamValue(kSourceMacro, record.mMappableId, base);
    if (source < kFirstControllerSource)
        return;
    for (const MappableAmount& record : records)
    {
        // Leaves plain links and mappables with ids below 60000 out of the rest.
        if (record.mMappableId == kNoMappingParam || record.mAmountParamId == kNoMappingParam ||
            (record.mMappableId & ~kInternalBit) < kPartSlotFirstId)
            continue;
        // For a target with items, a controller's direct choice also resets the first two envelope
        // points of the mapping to 0 and its steps to 1.
        if (HasItems(targetId))
        {
            EnvelopeWriter writer(mParamManager, kSourceMappingTarget, record.mEnvelope);
            writer.Point(0, 0.0f, 0.0f);
            writer.Point(1, 0.0f, 0.0f);
            writer.Steps(1.0f);
        }
        // Inside the loop on purpose of the filter above: without a qualifying record, the target
        // isn't written with the macro source.
        mParamManager.SetParamValue(kSourceMacro, targetId, x);
    }
}
} // namespace WrapperLib
