// The slots' preferences: the controller's forwards to its slot-preferences object and what
// that object sees of the controller.

#include "wrapperlib/src/VST3/BaseController.h"

#include "enginelib/src/KelvoraProcessor/PlugInsManager.h"
#include "enginelib/src/Params/ParamId.h"

namespace WrapperLib
{
void BaseController::ApplySlotPreferences(uint32_t slot)
{
    if (slot < kSlotCount)
        mSlotPreferences.Apply(slot);
}

bool BaseController::SavePreferences(uint32_t slot, int32_t paramId)
{
    return slot < kSlotCount && mSlotPreferences.Save(slot, paramId);
}

bool BaseController::GetPrefValue(const std::string& name, int32_t& outValue) const
{
    return mSlotPreferences.GetValue(name, outValue);
}

bool BaseController::GetPrefValue(const std::string& name, float& outValue) const
{
    return mSlotPreferences.GetValue(name, outValue);
}

bool BaseController::GetPrefText(const std::string& name, std::string& outText) const
{
    return mSlotPreferences.GetText(name, outText);
}

void BaseController::SetPrefValue(const std::string& name, float value)
{
    mSlotPreferences.SetValue(name, value);
}

void BaseController::SetPrefText(const std::string& name, const std::string& text)
{
    mSlotPreferences.SetText(name, text);
}

// ---- ISlotPreferencesView ----

Preferences* BaseController::SlotPreferences(uint32_t slot)
{
    if (slot >= kSlotCount || (slot != 0 && mSlots[slot].mInstrumentIndex == 0))
        return nullptr;
    return &mSlots[slot].mPreferences;
}

bool BaseController::FindSlotParamId(uint32_t slot, const std::string& name, uint32_t& outId) const
{
    uint32_t localId = 0;
    if (!mDescProxy.FindParamIdByName(slot, name, localId))
        return false;
    outId = MakeFullParamId(slot, localId);
    return true;
}

void BaseController::SetPreferredValue(uint32_t paramId, const ParamValue& value)
{
    SetParamValue(kSourceProgrammatic, paramId, value);
}

bool BaseController::MainProcessorNeedsDirectValues() const
{
    return !mInitialized;
}

bool BaseController::HasMainProcessor()
{
    return mPlugInsManager != nullptr && mPlugInsManager->GetSlotCount() > 0 && mPlugInsManager->GetHandler(0) != nullptr;
}

void BaseController::SendToMainProcessor(const ParamDescriptor& descriptor, float value)
{
    PlugInHandler* handler = mPlugInsManager->GetHandler(0);
    // The processor takes list parameters as its own item values, as every other send does.
    Processor::ParameterPacket packet{};
    if (handler->CreateParameterPacket(descriptor, packet, value))
        handler->SetParameterValue(static_cast<uint32_t>(descriptor.mProcessorParamIndex), packet.mValue);
}

void BaseController::SendDataToMainProcessor(const ParamDescriptor& descriptor, const uint8_t* data, uint32_t size)
{
    mPlugInsManager->GetHandler(0)->SetParameterData(static_cast<uint32_t>(descriptor.mProcessorParamIndex), data, &size);
}

uint32_t BaseController::PreferenceParamCount(uint32_t slot, bool host) const
{
    return host ? mDescProxy.GetVstParamCount(slot) : mDescProxy.GetInternalParamCount(slot);
}

bool BaseController::IsPreferenceIndexOutOfRange(uint32_t slot, uint32_t index, bool host) const
{
    return mDescProxy.IsIndexOutOfRange(slot, index, host);
}

const ParamDescriptor& BaseController::PreferenceDescriptor(uint32_t paramId) const
{
    return GetParamDescriptor(paramId);
}

bool BaseController::PreferenceParamExists(uint32_t paramId, bool diagnose)
{
    return (diagnose ? FindParam(paramId) : LookUpParam(paramId)) != nullptr;
}

float BaseController::PreferenceParamValue(uint32_t paramId)
{
    return GetParamValue(paramId, nullptr);
}

void BaseController::PreferenceParamData(uint32_t paramId, uint32_t& size, const void*& data)
{
    GetParamData(paramId, size, data, nullptr);
}
} // namespace WrapperLib
