// What the process-data manager and the mixer read of the controller. The audio side calls
// most of these: they read tables and parameter records only, never lock or allocate.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/VstParam.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
int32_t BaseController::GetMandatoryParamId(uint32_t slot, uint32_t index) const
{
    if (slot >= kSlotCount || index >= kMandatoryCount)
        return -1;
    return mMandatoryParamIds[slot][index];
}

int32_t BaseController::GetMidiChannelParamId() const
{
    return mControllerInternalParamIds[0][5]; // "MIDI Channel"
}

bool BaseController::GetSlotIdFromParamId(uint32_t paramId, uint32_t& slot) const
{
    return mDescProxy.GetSlotIdFromParamId(paramId, slot);
}

const ParamDescriptor& BaseController::GetDescriptorFromParamId(uint32_t paramId) const
{
    return mDescProxy.GetDescriptorFromParamId(paramId);
}

bool BaseController::GetHostDescriptors(uint32_t slot, const ParamDescriptor*& first, uint32_t& count) const
{
    return mDescProxy.GetVstDescriptorList(slot, first, count);
}

bool BaseController::GetParamIdFromProcessorParamIndex(uint32_t slot, int32_t processorIndex,
                                                       uint32_t& outId) const
{
    return mDescProxy.GetParamIdFromProcessorParamIndex(slot, processorIndex, outId);
}

uint32_t BaseController::GetFirstMIDICCHelperVstIndex(uint32_t slot) const
{
    return mDescProxy.GetFirstMIDICCHelperVstIndex(slot);
}

bool BaseController::HasInstrument(uint32_t slot) const
{
    return mDescProxy.HasInstrument(slot);
}

uint32_t BaseController::GetParamCount(uint32_t slot, bool isVst) const
{
    return isVst ? mDescProxy.GetVstParamCount(slot) : mDescProxy.GetInternalParamCount(slot);
}

bool BaseController::GetParamBytes(uint32_t paramId, const void*& data, uint32_t& size) const
{
    data = nullptr;
    size = 0;
    ParamInterface* parameter = LookUpParam(paramId);
    if (parameter == nullptr)
        return false;
    uint64_t wide = 0;
    parameter->GetValue().GetDataPointer(data, wide);
    size = static_cast<uint32_t>(wide);
    return true;
}

bool BaseController::ReadSlotParamFloats(uint32_t slot, bool isVst, std::vector<float>& values) const
{
    if (slot >= kSlotCount || values.size() > kParamIdsPerSlot)
        return false;
    // The parameters by position, as LookUpParam finds them, without decoding each id, and
    // their values read in place: a load reads every parameter of the slot.
    if (isVst)
    {
        // A host parameter's value is always its float.
        for (uint32_t index = 0; index < values.size(); ++index)
            if (VstParam* parameter = LookUpVstParam(BuildParamId(slot, index, true)))
                values[index] = parameter->VstParam::GetValue().GetFloat();
        return true;
    }
    const auto& internals = mSlots[slot].mInternalParameters;
    const size_t count = std::min<size_t>(values.size(), internals.size());
    for (size_t index = 0; index < count; ++index)
    {
        if (internals[index] == nullptr)
            continue;
        const ParamValue& value = internals[index]->GetValue();
        if (value.IsFloat())
        {
            values[index] = value.GetFloat();
        }
        else if (value.GetSize() == sizeof(float))
        {
            const void* data = nullptr;
            uint64_t size = 0;
            value.GetDataPointer(data, size);
            std::memcpy(&values[index], data, sizeof(float));
        }
    }
    return true;
}

bool BaseController::GetParamFloat(uint32_t paramId, float& out) const
{
    // The parameter's value record is the message thread's: only its published copy is read.
    const ParamInterface* parameter = LookUpParam(paramId);
    return parameter != nullptr && parameter->ReadPublishedFloat(out);
}

void BaseController::ApplyHostPlayedValue(uint32_t paramId, float value)
{
    // The host's own road: stored, shown and mapped, never sent back, the preset unmodified.
    setParamNormalized(paramId, static_cast<double>(value));
}
} // namespace WrapperLib
