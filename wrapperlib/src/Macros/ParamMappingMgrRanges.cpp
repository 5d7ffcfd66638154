// A macro mapping's range, amount and envelope kept consistent with its target's value, the
// range edit by turning the macro, and the two services of the slot loading: range formulas
// and an envelope's middle point.

#include "wrapperlib/src/Macros/MappingContribution.h"
#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <string>

namespace WrapperLib
{
namespace
{
// The family's lists are read side by side but may differ in length, so a position past the end of
// one gives kNoMappingParam, which the write helper below skips.
uint32_t At(const std::vector<uint32_t>& ids, size_t i)
{
    return i < ids.size() ? ids[i] : kNoMappingParam;
}
} // namespace

// Without variables the text is read as a plain number by std::stof; with variables it goes
// through the expression evaluator. Standard exceptions from both end in the handler, so a
// malformed text costs a log line and yields the caller's default.
float ParamMappingMgr::EvaluateMappingFormula(const std::string& text, const std::map<std::string, double>& variables,
                                              float defaultValue)
{
    // An empty text means that no formula was given: the default applies and nothing is logged.
    if (text.empty())
        return defaultValue;
    try
    {
        if (!variables.empty())
            return static_cast<float>(evaluate(text, variables));
        size_t used = 0;
        const float value = std::stof(text, &used);
        return value;
    }
    catch (const std::exception&)
    {
        // The default rather than -1: -1 is no value of a 0 .. 1 parameter.
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, "Invalid formula ", text);
        return defaultValue;
    }
}

// Returns true if it wrote the point. It returns false, with the envelope untouched, when there
// are fewer than two points or when the curve already passes through (x, y).
// UpdateMacroMappingRange relies on this result to decide whether a flat envelope needs its start
// adjusted too.
bool ParamMappingMgr::SetEnvelopeMidPoint(const MappingEnvelope& envelope, float x, float y)
{
    const size_t n = std::min(envelope.mPointXParamIds.size(), envelope.mPointYParamIds.size());
    if (n < 2)
        return false;
    SEnvelopeValues values;
    ReadEnvelope(envelope, values);
    // Segment k joins point k to point k + 1, so u active steps use u + 1 points.
    const size_t u = ActiveSteps(values.mSteps, n);
    for (size_t k = 0; k < u; ++k)
    {
        const float x0 = values.mX[k], x1 = values.mX[k + 1], y0 = values.mY[k], y1 = values.mY[k + 1];
        if (x < x0 || x > x1)
            continue;
        // On a flat segment at this height the point already lies on the curve. This case needs
        // its own test because the interpolation below would divide by zero.
        if (y0 == y && y == y1)
            return false;
        // Solves the segment for the x that gives y and compares exactly. On (0, 0) to (1, 1), the
        // point (0.5, 0.5) gives 0.5 * 1 / 1 + 0 = 0.5, so nothing is written.
        if (y0 != y1 && x == (y - y0) * (x1 - x0) / (y1 - y0) + x0)
            return false;
    }
    EnvelopeWriter writer(mParamManager, kSourceMappingTarget, envelope);
    // A single segment gets a second one: its old end moves to point 2 before point 1 is
    // overwritten. (0, 0), (1, 1) with a middle of (0.5, 0.8) becomes (0, 0), (0.5, 0.8), (1, 1).
    // If x equals the end's x, the end itself takes the new height.
    if (u == 1 && x != values.mX[1])
    {
        writer.Steps(2.0f);
        writer.Point(2, values.mX[1], values.mY[1]);
    }
    writer.Point(1, x, y);
    return true;
}

// Works in one of three ways. In range edit mode, turning the macro moves one end of its mappings'
// ranges. If the macro drives switches alone, ranges become 0 .. 1 and SwitchTravel places the
// macro. Otherwise the amount follows from the range, and either the macro or the envelope is
// adapted so that the target's present value is kept.
void ParamMappingMgr::UpdateMacroMappingRange(int32_t source, int32_t macroIndex, int32_t mappingIndex)
{
    SnapshotScope snapshot(*this);
    // -1 stands for the macro being edited. Its number counts from one, the index from zero; a
    // number of 0 gives -1 again and is refused below.
    if (macroIndex == -1)
        macroIndex = static_cast<int32_t>(MacroEditedNumber()) - 1;
    if (mappingIndex < 0 || macroIndex < 0 || mCurrentSlot >= mSlots.size())
        return;
    const std::string name = MacroFamilyName(static_cast<uint64_t>(macroIndex) + 1);
    const auto found = mSlots[mCurrentSlot].mFamilyMappings.find(name);
    const MappingFamily* description = FindFamilyByName(name);
    if (found == mSlots[mCurrentSlot].mFamilyMappings.end() || description == nullptr)
        return;
    // A copy: the writes below never change the lists, but the steps must not rely on it.
    const FamilyMappings family = found->second;
    const size_t e = static_cast<size_t>(mappingIndex);
    if (e >= family.mMappingParamIds.size())
        return;
    // The stored index is decoded with the family's destination slot; positions past the list
    // count as unassigned.
    const auto targetOf = [this, &family, description](size_t i) {
        return i < family.mMappingParamIds.size()
                   ? DecodeStoredTarget(StoredTargetOf(family.mMappingParamIds[i]), description->mDestSlot, mCurrentSlot)
                   : kNoMappingParam;
    };
    // Non-finite values are dropped here, so a NaN from a read or a division does not reach a
    // parameter.
    const auto write = [this](uint32_t id, float value) {
        if (id != kNoMappingParam && std::isfinite(value))
            mParamManager.SetParamValue(kSourceMappingTarget, id, value);
    };
    // The owner of a macro family's mapping is the macro parameter itself, which is why it is
    // later read and written as the macro's position.
    const auto ownerOf = [&family](size_t i) {
        return i < family.mOwnerIds.size() && family.mOwnerIds[i] != -1 ? static_cast<uint32_t>(family.mOwnerIds[i])
                                                                        : kNoMappingParam;
    };
    const uint32_t target = targetOf(e);
    if (target == kNoMappingParam)
        return;
    const size_t mappings = family.mTotalValueParamIds.size();

    ParamInterface* rangeMode = ReservedParam(MappingOptionalParam::kMacroMinMaxMode);
    // A mode of 1 edits the maximum and another positive mode the minimum. A missing or non-float
    // parameter counts as 0, which leaves the range edit off.
    const float mode = rangeMode != nullptr && rangeMode->GetValue().IsFloat() ? rangeMode->GetValue().GetFloat() : 0.0f;
    if (mode > 0.0f)
    {
        // During a range edit, calls from sources below kFirstControllerSource change nothing.
        if (source < kFirstControllerSource)
            return;
        mEditedMacroIndex = macroIndex;
        mEditedMappingIndex = mappingIndex;
        // A switch has no partial range to edit, so it gets the full one and the saved values are
        // left alone.
        if (IsSwitch(target))
        {
            write(At(family.mMinValueParamIds, e), 0.0f);
            write(At(family.mMaxValueParamIds, e), 1.0f);
            return;
        }
        mMinMaxEditActive = true;
        // Filled on the first call of an edit and kept while it is non-empty, so later turns of
        // the macro compare with the values from before the edit rather than with values the edit
        // has already moved.
        if (mSavedTotalValues.empty())
            for (size_t i = 0; i < mappings; ++i)
            {
                const uint32_t owner = ownerOf(i);
                uint32_t mappingParam = kNoMappingParam;
                MappableAmount record;
                const uint32_t number = OccurrenceOf(family, i);
                if (owner == kNoMappingParam || !GetMappingOfMappable(owner, number, mappingParam, record))
                {
                    // The placeholder keeps this list aligned with the mappings: entry i must
                    // belong to mapping i.
                    mSavedTotalValues.emplace_back(0.5f, true);
                    continue;
                }
                const float base = record.mBaseValueParamId != kNoMappingParam ? ParamFloat(record.mBaseValueParamId) : 0.0f;
                mSavedTotalValues.emplace_back(base + GetMappingContribution(record, targetOf(i)),
                                               ParamFloat(record.mMaxValueParamId) < ParamFloat(record.mMinValueParamId));
            }
        for (size_t i = 0; i < mappings && i < mSavedTotalValues.size(); ++i)
        {
            const uint32_t driven = targetOf(i);
            if (driven == kNoMappingParam)
                continue;
            // 0.5 is the amount of a range of no width, by the formula (max - min) * 0.5 + 0.5
            // used further down.
            write(At(family.mAmountParamIds, i), 0.5f);
            const float low = ParamFloat(At(family.mMinValueParamIds, i));
            const float high = ParamFloat(At(family.mMaxValueParamIds, i));
            const auto [saved, inverted] = mSavedTotalValues[i];
            const bool editMax = mode == 1.0f;
            // The edited end cannot move past the saved value, so the range still reaches it. With
            // a maximum of 0.6 and a saved value of 0.7 the edge is 0.7; with 0.4 saved it stays
            // 0.6. An inverted range swaps min and max.
            const float edge = editMax ? (inverted ? std::min(high, saved) : std::max(high, saved))
                                       : (inverted ? std::max(low, saved) : std::min(low, saved));
            write(editMax ? At(family.mMaxValueParamIds, i) : At(family.mMinValueParamIds, i), edge);
            UpdateMappedBaseValue(kManagerEditSource, driven, edge);
        }
        return;
    }

    // One continuous target is enough to leave the switch handling: the macro then has to fit a
    // range, not just on and off stretches.
    bool continuous = false;
    for (size_t i = 0; i < mappings && !continuous; ++i)
    {
        const uint32_t driven = targetOf(i);
        continuous = driven != kNoMappingParam && !IsSwitch(driven);
    }
    const uint32_t macro = ownerOf(e);
    if (!continuous)
    {
        write(At(family.mMinValueParamIds, e), 0.0f);
        write(At(family.mMaxValueParamIds, e), 1.0f);
        write(At(family.mAmountParamIds, e), 1.0f);
        SwitchTravel(family, e, macro, targetOf);
        return;
    }

    const float r0 = ParamFloat(At(family.mTotalValueParamIds, e));
    const float a = FiniteOr(ParamFloat(At(family.mMinValueParamIds, e)), 0.0f);
    const float b = FiniteOr(ParamFloat(At(family.mMaxValueParamIds, e)), 1.0f);
    // Maps the signed width from -1 .. 1 to 0 .. 1: a range of 0.2 .. 0.8 gives 0.8, and the
    // inverted 0.8 .. 0.2 gives 0.2.
    write(At(family.mAmountParamIds, e), (b - a) * 0.5f + 0.5f);
    // Both ends alike: no position of the macro gives another value, so envelope and macro stay.
    if (b != a && e < family.mEnvelopes.size())
    {
        // The total value's place within the range, which the envelope has to output. For 0.65 in
        // the inverted range 0.8 .. 0.2 this is -0.15 / -0.6 = 0.25.
        const float r = (r0 - a) / (b - a);
        const MappingEnvelope& envelope = family.mEnvelopes[e];
        // If an earlier mapping of this macro has a target, moving the macro would disturb that
        // target. The macro then stays and this mapping's envelope is bent; otherwise the macro
        // moves along the unchanged envelope.
        bool earlier = false;
        for (size_t i = 0; i < e && !earlier; ++i)
            earlier = targetOf(i) != kNoMappingParam;
        SEnvelopeValues values;
        ReadEnvelope(envelope, values);
        if (earlier)
        {
            const float x = ParamFloat(macro);
            // The heights compared are those read before the new point was written. If the first
            // segment was flat, its start takes r as well and its end goes to at least x = 0.5:
            // with x = 0.3 and r = 0.4 the curve is flat at 0.4 from 0 to 0.5 and still passes
            // through the macro's position.
            if (SetEnvelopeMidPoint(envelope, x, r) && values.mCount >= 2 && values.mY[0] == values.mY[1])
            {
                write(envelope.mPointYParamIds[0], r);
                write(envelope.mPointXParamIds[1], std::max(x, 0.5f));
            }
        }
        else
        {
            const size_t u = ActiveSteps(values.mSteps, values.mCount);
            // -1 marks that no position was found yet; the loop stops at the first segment that
            // reaches r.
            float result = -1.0f;
            for (size_t k = 0; k < u && result == -1.0f; ++k)
            {
                const float x0 = values.mX[k], x1 = values.mX[k + 1], y0 = values.mY[k], y1 = values.mY[k + 1];
                // A flat segment at r matches along its whole length, so its left end is taken.
                if (r == y0 && r == y1)
                    result = x0;
                else if (y0 != y1 && std::min(y0, y1) <= r && r <= std::max(y0, y1))
                    result = (r - y0) * (x1 - x0) / (y1 - y0) + x0;
            }
            // No point of the envelope gives r: the macro stays rather than leave its range.
            if (result != -1.0f)
                write(macro, result);
        }
    }
    // The minimum end becomes the target's base, also in an inverted range, where it is the larger
    // number.
    UpdateMappedBaseValue(kSourceProgrammatic, target, a);
}

// Counts the earlier mappings with the same owner. With owners 7, 7, 9, 7, position 3 is
// occurrence 2. Owner and occurrence together identify a mapping in GetMappingOfMappable and
// SetMappedParameterModel.
uint32_t ParamMappingMgr::OccurrenceOf(const FamilyMappings& family, size_t position) const
{
    uint32_t number = 0;
    for (size_t i = 0; i < position && i < family.mOwnerIds.size(); ++i)
        if (family.mOwnerIds[i] == family.mOwnerIds[position])
            ++number;
    return number;
}

// Looks for a stretch of the macro's travel where the envelopes of its switches all give the
// switches' present states. Each switch narrows the list of free intervals; mappings without
// target or with a continuous one do not.
void ParamMappingMgr::SwitchTravel(const FamilyMappings& family, size_t e, uint32_t macro,
                                   const std::function<uint32_t(size_t)>& targetOf)
{
    std::vector<std::pair<float, float>> free{{0.0f, 1.0f}};
    const size_t mappings = std::min(family.mTotalValueParamIds.size(), family.mEnvelopes.size());
    std::vector<size_t> activeSteps(mappings, 0);
    for (size_t i = 0; i < mappings; ++i)
    {
        const uint32_t driven = targetOf(i);
        if (driven == kNoMappingParam || !IsSwitch(driven))
            continue;
        SEnvelopeValues values;
        ReadEnvelope(family.mEnvelopes[i], values);
        const size_t u = ActiveSteps(values.mSteps, values.mCount);
        activeSteps[i] = u;
        const float current = ParamFloat(driven);
        std::vector<std::pair<float, float>> kept;
        for (size_t k = 0; k < u; ++k)
        {
            // The height at a segment's start counts for the whole segment. With points (0, 0),
            // (0.5, 1), (1, 1) and the switch on, only 0.5 .. 1 is kept, so the macro goes to 0.5.
            if (values.mY[k] != current)
                continue;
            for (const auto& interval : free)
            {
                const float low = std::max(interval.first, values.mX[k]);
                const float high = std::min(interval.second, values.mX[k + 1]);
                // Strictly less: intervals that merely touch in one point leave no travel and are
                // dropped.
                if (low < high)
                    kept.emplace_back(low, high);
            }
        }
        // Once this is empty it stays empty for the remaining switches, which leads to the
        // fallback below.
        free = kept;
    }
    const auto write = [this](uint32_t id, float value) {
        if (id != kNoMappingParam)
            mParamManager.SetParamValue(kSourceMappingTarget, id, value);
    };
    if (!free.empty())
    {
        write(macro, free.front().first);
        return;
    }
    // No common stretch exists, so the macro goes to the end of its travel and the envelopes are
    // adapted there. With u active steps the last active point has index u; it takes the switch's
    // present state. Mappings after e keep their envelopes.
    write(macro, 1.0f);
    for (size_t i = 0; i <= e && i < mappings; ++i)
    {
        const uint32_t driven = targetOf(i);
        const auto& ys = family.mEnvelopes[i].mPointYParamIds;
        if (driven != kNoMappingParam && IsSwitch(driven) && activeSteps[i] < ys.size())
            write(ys[activeSteps[i]], ParamFloat(driven));
    }
}
} // namespace WrapperLib
