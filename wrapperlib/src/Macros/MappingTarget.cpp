/*
 * Converts a mapping's target between its stored data and a parameter id, and writes envelope
 * points and steps through the parameter manager.
 */
#include "wrapperlib/src/Macros/MappingTarget.h"

#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamId.h"

#include <cstring>

namespace WrapperLib
{
int32_t ReadStoredTarget(const ParamValue& value)
{
    // Shorter data (a data parameter accepts it, presets come from files) names no target.
    if (!value.IsData() || value.GetSize() != sizeof(int32_t))
        return -1;
    int32_t index = -1;
    value.GetData(&index, sizeof index);
    return index;
}

ParamValue StoredTargetValue(int32_t index)
{
    return ParamValue(&index, sizeof index);
}

// Stored 12 with destination slot 2 gives 12 + 2 x kParamIdsPerSlot. The any-slot case is tested
// first because there the stored number is already the whole id; other negative slots mean the
// slot of the lists.
uint32_t DecodeStoredTarget(int32_t stored, int32_t destSlot, uint32_t listsSlot)
{
    if (stored == -1)
        return kInvalidParamId;
    if (destSlot == kDestSlotAny)
        return static_cast<uint32_t>(stored);
    const uint32_t slot = destSlot >= 0 ? static_cast<uint32_t>(destSlot) : listsSlot;
    return static_cast<uint32_t>(stored) + slot * kParamIdsPerSlot;
}

void EnvelopeWriter::Point(size_t index, float x, float y)
{
    // X and Y are checked separately, so an index beyond either list skips that write.
    if (index < mEnvelope.mPointXParamIds.size())
        mParamManager.SetParamValue(mSource, mEnvelope.mPointXParamIds[index], x);
    if (index < mEnvelope.mPointYParamIds.size())
        mParamManager.SetParamValue(mSource, mEnvelope.mPointYParamIds[index], y);
}

void EnvelopeWriter::Steps(float activeSteps)
{
    if (mEnvelope.mStepsParamId == -1)
        return;
    const size_t points = mEnvelope.mPointXParamIds.size();
    // Stored as a fraction of the points, which ActiveSteps multiplies back: 2 steps of 4 points
    // give 0.5, and 0.5 x 4 is 2 again.
    const float value = points == 0 ? 0.0f : activeSteps / static_cast<float>(points);
    mParamManager.SetParamValue(mSource, static_cast<uint32_t>(mEnvelope.mStepsParamId), value);
}
} // namespace WrapperLib
