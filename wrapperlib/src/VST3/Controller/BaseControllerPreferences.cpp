// The slots' preferences: the controller's slot-checked save of its slot-preferences object
// and what that object sees of the controller.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/Params/ParamId.h"

namespace WrapperLib
{
// False covers both a bad slot and a failed save. TellWriteFailure is called just for the latter,
// and only when the slot's preferences have a file path to name.
bool BaseController::SavePreferences(uint32_t slot, int32_t paramId)
{
    if (slot >= kSlotCount)
        return false;
    if (mSlotPreferences.Save(slot, paramId))
        return true;
    const std::string& path = mSlots[slot].mPreferences.GetFilePath();
    if (!path.empty())
        TellWriteFailure(path);
    return false;
}

// ---- ISlotPreferencesHooks ----

struct BaseController::SlotPreferencesHooks final : BaseController::Hooks, ISlotPreferencesHooks
{
    explicit SlotPreferencesHooks(BaseController& owner) : mOwner(owner) {}

    Preferences* SlotPreferences(uint32_t slot) override
    {
        // The main slot has preferences whatever its instrument index; a part has them only while
        // its index is not 0, as EmptyPart sets it.
        if (slot >= kSlotCount || (slot != 0 && mOwner.mSlots[slot].mInstrumentIndex == 0))
            return nullptr;
        return &mOwner.mSlots[slot].mPreferences;
    }

    bool FindSlotParamId(uint32_t slot, const std::string& name, uint32_t& outId) const override
    {
        // The description knows ids local to the slot, while callers need the full id. outId is
        // written only when the name is found.
        uint32_t localId = 0;
        if (!mOwner.mDescProxy.FindParamIdByName(slot, name, localId))
            return false;
        outId = MakeFullParamId(slot, localId);
        return true;
    }

    void SetPreferredValue(uint32_t paramId, const ParamValue& value) override
    {
        mOwner.SetParamValue(kSourceProgrammatic, paramId, value);
    }

    bool MainProcessorNeedsDirectValues() const override
    {
        // True until the controller is initialised.
        return !mOwner.mInitialized;
    }

    bool HasMainProcessor() override
    {
        // Each test protects the next: the manager exists, it has a slot 0, and that slot holds a
        // handler. The two send methods below repeat none of this, so they may be called only
        // after this has returned true.
        return mOwner.mPlugInsManager != nullptr && mOwner.mPlugInsManager->GetSlotCount() > 0 && mOwner.mPlugInsManager->GetHandler(0) != nullptr;
    }

    void SendToMainProcessor(const ParamDescriptor& descriptor, float value) override
    {
        PlugInHandler* handler = mOwner.mPlugInsManager->GetHandler(0);
        // The processor takes list parameters as its own item values, as every other send does.
        Processor::ParameterPacket packet{};
        // What is sent is the packet's converted value, not the argument. If no packet can be
        // made, nothing is sent.
        if (handler->CreateParameterPacket(descriptor, packet, value))
            handler->SetParameterValue(static_cast<uint32_t>(descriptor.mProcessorParamIndex), packet.mValue);
    }

    void SendDataToMainProcessor(const ParamDescriptor& descriptor, const uint8_t* data, uint32_t size) override
    {
        // The callee gets the address of this method's own copy of size, so a change to it does
        // not reach the caller.
        mOwner.mPlugInsManager->GetHandler(0)->SetParameterData(static_cast<uint32_t>(descriptor.mProcessorParamIndex), data, &size);
    }

    uint32_t PreferenceParamCount(uint32_t slot, bool host) const override
    {
        return host ? mOwner.mDescProxy.GetVstParamCount(slot) : mOwner.mDescProxy.GetInternalParamCount(slot);
    }

    bool IsPreferenceIndexOutOfRange(uint32_t slot, uint32_t index, bool host) const override
    {
        return mOwner.mDescProxy.IsIndexOutOfRange(slot, index, host);
    }

    const ParamDescriptor& PreferenceDescriptor(uint32_t paramId) const override
    {
        return mOwner.GetParamDescriptor(paramId);
    }

    bool PreferenceParamExists(uint32_t paramId, bool diagnose) override
    {
        // Both look-ups give the same answer; diagnose only decides whether a missing parameter is
        // logged.
        return (diagnose ? mOwner.FindParam(paramId) : mOwner.LookUpParam(paramId)) != nullptr;
    }

    float PreferenceParamValue(uint32_t paramId) override
    {
        return mOwner.GetParamValue(paramId, nullptr);
    }

    void PreferenceParamData(uint32_t paramId, uint32_t& size, const void*& data) override
    {
        // An unknown id gives size 0 and null data.
        mOwner.GetParamData(paramId, size, data, nullptr);
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewSlotPreferencesHooks(BaseController& owner)
{
    // The hooks keep a reference to the owner, which therefore has to outlive them.
    return std::make_unique<SlotPreferencesHooks>(owner);
}
} // namespace WrapperLib
