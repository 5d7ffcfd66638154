/*
 * Connects a slot's parameter descriptors to its processor's parameters and sends the current
 * values across. CheckBinding is the entry point: after InitPlugIns has replaced a handler it runs
 * InitBindingParamId over the whole table, then ResendValues sends the values that the selection
 * bit picks. Binding resolves a parameter name to a processor index and stores it in the table,
 * and later sends rely on that index. Parameters the processor itself computes also get a request
 * in the feedback buffer, which is rebuilt under its lock.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"

#include "enginelib/src/KelvoraProcessor/Hosting/IParametersModifier.h"
#include "basictools/Log.h"
#include "enginelib/src/Params/ParameterDescriptors.h"
#include "enginelib/src/Params/ParamId.h"

#include <cstring>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// The float a parameter holds in the controller: internal ones are read as data.
float CurrentFloat(IParametersModifier& controller, uint32_t paramId, bool* changed)
{
    // Ids that are not VST ids are read as raw bytes and count as a float only when exactly 4
    // bytes come back; otherwise the result is 0. The copy by memcpy makes no demand on the
    // alignment of the data.
    if (IsVstParamId(paramId))
        return controller.GetParamValue(paramId, changed);
    uint32_t size = 0;
    const void* data = nullptr;
    controller.GetParamData(paramId, size, data, changed);
    float value = 0.0f;
    if (size == sizeof value && data != nullptr)
        std::memcpy(&value, data, sizeof value);
    return value;
}
} // namespace

bool PlugInsManager::SendFloat(PlugInHandler& handler, const ParamDescriptor& descriptor,
                               float value)
{
    // The packet serves only to convert the value: what reaches the processor is packet.mValue,
    // not the argument. The descriptor must be bound already, as its mProcessorParamIndex is the
    // target.
    Processor::ParameterPacket packet{};
    if (!handler.CreateParameterPacket(descriptor, packet, value))
        return false;
    return handler.SetParameterValue(static_cast<uint32_t>(descriptor.mProcessorParamIndex),
                                     packet.mValue);
}

bool PlugInsManager::SendByName(PlugInHandler& handler, const std::string& name, float value)
{
    // Looks the index up by name on each call and sends the value unconverted, so it works without
    // a binding.
    uint32_t index = 0;
    return handler.GetProcessorParamIndex(name, index) && handler.SetParameterValue(index, value);
}

bool PlugInsManager::SendValueByName(uint32_t slot, const std::string& processorName, float value)
{
    PlugInHandler* handler = GetHandler(slot);
    return handler != nullptr && SendByName(*handler, processorName, value);
}

// Binds one parameter and sends its first value. True also covers parameters with nothing to bind,
// such as those of an empty slot or of another processor; false means that a lookup, a binding or
// a send failed.
bool PlugInsManager::InitBindingParamId(int32_t paramId, uint32_t slot, int32_t descriptorIndex,
                                        InstrumentParamDesc& table)
{
    if (slot >= mPluginSlots.size())
    {
        Logger().Log("parameters", CLog::kError, "InitBindingParamId: slot id out of range: ", slot);
        return false;
    }
    PlugInHandler* handler = mPluginSlots[slot].get();
    if (handler == nullptr)
        return true;
    // For internal parameters this index still carries kInternalParamIdFlag, which is how the
    // table tells the two kinds apart.
    const uint32_t localId = static_cast<uint32_t>(descriptorIndex);
    const ParamDescriptor* found = table.FindDescriptor(localId);
    if (found == nullptr || found->mProcessorId != mSlotIdToProcessorIdCache[slot])
        return true;
    const ParamDescriptor& descriptor = *found;
    // Done before the transmission test, so a stream parameter is registered even when it is not
    // sent to the processor.
    if (descriptor.mIsStream)
        table.AddStreamParamId(localId);
    if (!descriptor.mTransmittedToProcessor)
        return true;
    if (descriptor.mProcessorParamName.empty())
    {
        Logger().Log("parameters", CLog::kError, "the parameter ", descriptor.mName,
                     " did not provide processor_paramname informations and can't be connected");
        return true;
    }
    uint32_t processorIndex = 0;
    if (!handler->GetProcessorParamIndex(descriptor.mProcessorParamName, processorIndex))
    {
        // An engine need not know the mandatory parameters. Such a parameter is switched off for
        // sending instead of failing the whole binding.
        if (table.IsMandatoryParameter(localId))
        {
            table.SetShouldBeSentToEngine(localId, false);
            return true;
        }
        Logger().Log("parameters", CLog::kError, "param ", descriptor.mProcessorParamName,
                     " not found in the engine ", handler->GetName(),
                     ". Meaning VST not recognized");
        return false;
    }
    // Stored before any value goes out, because SendFloat takes the target index from the
    // descriptor.
    if (!table.SetDescriptorPlugInsBinding(localId, static_cast<int32_t>(processorIndex)))
    {
        Logger().Log("internal", CLog::kError, "could not set bindinginfo of the descriptor ");
        return false;
    }
    const uint32_t id = static_cast<uint32_t>(paramId);
    // Values the processor computes are polled for: always for what the host or the
    // saved files keep, only while the editor shows the slot otherwise.
    const bool alwaysPolled =
        IsVstParamId(id) || (descriptor.mFlags & (kSavedInState | kSavedInPreset | kSavedInPrefFile)) != 0;
    if (descriptor.mDefaultValue.IsFloat())
    {
        // The controller's current value wins, so a replaced processor takes over the present
        // state; the default serves only when there is no controller.
        const float value = mController == nullptr ? descriptor.mDefaultValue.GetFloat()
                                                   : CurrentFloat(*mController, id, nullptr);
        // Registered before the kIgnoreOnLoad test: a parameter that is not sent on load can still
        // be one whose answers are polled.
        if (descriptor.mEngineListener)
            mFeedbackBuffer.AddRequest(slot, alwaysPolled,
                                       FeedbackRequest(descriptorIndex, processorIndex, ParamValue(value)));
        if ((descriptor.mFlags & kIgnoreOnLoad) != 0)
            return true;
        if (!SendFloat(*handler, descriptor, value))
        {
            Logger().Log("parameters", CLog::kWarning, "set parameter failed for param ",
                         descriptor.mName, " param id ", id);
            return false;
        }
        return true;
    }
    uint32_t size = 0;
    const void* data = nullptr;
    if (mController != nullptr)
    {
        // The controller fills in size and pointer; for an id without parameter they come back as
        // 0 and null.
        mController->GetParamData(id, size, data, nullptr);
    }
    else
    {
        uint64_t defaultSize = 0;
        descriptor.mDefaultValue.GetDataPointer(data, defaultSize);
        size = static_cast<uint32_t>(defaultSize);
    }
    // As in the float case, the request is added even when kIgnoreOnLoad then skips the send.
    if (descriptor.mEngineListener)
        mFeedbackBuffer.AddRequest(slot, alwaysPolled,
                                   FeedbackRequest(descriptorIndex, processorIndex,
                                                   ParamValue(data, size)));
    if ((descriptor.mFlags & kIgnoreOnLoad) != 0)
        return true;
    if (!handler->SetParameterData(processorIndex, data, &size))
    {
        Logger().Log("parameters", CLog::kWarning, "set parameter data failed for param ",
                     descriptor.mName, " param id ", id);
        return false;
    }
    return true;
}

// Sends the values of the parameters whose flags contain the selection bit. The caller must have
// checked that the slot has a handler and that mController is set, since neither is tested here.
void PlugInsManager::ResendValues(uint32_t slot, uint32_t selectionBit, InstrumentParamDesc& table)
{
    PlugInHandler& handler = *mPluginSlots[slot];
    // selectionBit is a position, not a mask: 3 gives the mask 8. The shift is done in 64 bits, so
    // the position must stay below 64.
    const uint64_t selection = uint64_t{1} << selectionBit;
    const auto resend = [&](const std::vector<ParamDescriptor>& descriptors, bool isVst) {
        for (uint32_t i = 0; i < descriptors.size(); ++i)
        {
            const ParamDescriptor& descriptor = descriptors[i];
            // A negative index means that the parameter was never bound to the processor, so there
            // is no target to send to.
            if (!descriptor.mTransmittedToProcessor || (descriptor.mFlags & kIgnoreOnLoad) != 0 ||
                (descriptor.mFlags & selection) == 0 || descriptor.mProcessorParamIndex < 0 ||
                descriptor.mProcessorId != mSlotIdToProcessorIdCache[slot])
                continue;
            // The parameter id is built from the position in this list, so i must remain the
            // descriptor's index in its own table.
            const uint32_t id = BuildParamId(slot, i, isVst);
            if (isVst || descriptor.mDefaultValue.IsFloat())
            {
                // Starts as false because the controller leaves it unwritten for an id without
                // parameter.
                bool changed = false;
                float value = 0.0f;
                if (isVst)
                {
                    value = mController->GetParamValue(id, &changed);
                }
                else
                {
                    uint32_t size = 0;
                    const void* data = nullptr;
                    mController->GetParamData(id, size, data, &changed);
                    // An internal float without a proper 4-byte value is skipped, so the processor
                    // keeps what it has; CurrentFloat would give 0 here.
                    if (size != sizeof value || data == nullptr)
                        continue;
                    std::memcpy(&value, data, sizeof value);
                }
                // With kOptimizeLoad an unchanged value is not sent again; without the flag it
                // goes out each time.
                if ((descriptor.mFlags & kOptimizeLoad) == 0 || changed)
                    SendFloat(handler, descriptor, value);
                continue;
            }
            // Data parameters are sent whether changed or not: no change flag is requested and
            // kOptimizeLoad is not consulted.
            uint32_t size = 0;
            const void* data = nullptr;
            mController->GetParamData(id, size, data, nullptr);
            handler.SetParameterData(static_cast<uint32_t>(descriptor.mProcessorParamIndex), data,
                                     &size);
        }
    };
    resend(table.GetInternalParamDescriptors(), false);
    resend(table.GetVstParamDescriptors(), true);
}

// Returns true when there is no handler, controller or table, as nothing can fail to bind then.
// False can only come from a call that rebuilds the bindings.
bool PlugInsManager::CheckBinding(uint32_t slot, uint32_t selectionBit)
{
    if (slot >= mPluginSlots.size() || mPluginSlots[slot] == nullptr || mController == nullptr)
        return true;
    InstrumentParamDesc* table = mController->GetSlotParamDesc(slot);
    if (table == nullptr)
        return true;
    PlugInHandler& handler = *mPluginSlots[slot];

    // The processor knows a preset is arriving while its values are sent, so that it can
    // keep quiet meanwhile.
    std::string presetLoadingName;
    // -1 means that the controller does not know this parameter; the announcement is then left
    // out.
    const int32_t presetLoadingId = mController->GetMandatoryParamId(slot, kMandatoryPresetLoading);
    if (presetLoadingId != -1)
    {
        const ParamDescriptor* presetLoading =
            table->FindDescriptor(GetSlotLocalParamId(static_cast<uint32_t>(presetLoadingId)));
        // The name is kept only if the 1 was accepted, so the closing 0 goes only to a processor
        // that was told of the loading.
        if (presetLoading != nullptr && SendByName(handler, presetLoading->mProcessorParamName, 1.0f))
            presetLoadingName = presetLoading->mProcessorParamName;
    }

    bool ok = true;
    if (mRebindPending[slot])
    {
        // Cleared whatever the outcome, so a failed binding is not tried again until InitPlugIns
        // sets the flag once more.
        mRebindPending[slot] = false;
        // Neither the audio side's poll nor the controller sees a half-built request list.
        mFeedbackBuffer.LockAll();
        mFeedbackBuffer.ClearSlot(slot);
        // The call stands left of && so that one failing parameter does not keep the remaining
        // ones from being bound.
        for (uint32_t i = 0; i < table->GetInternalParamCount(); ++i)
            ok = InitBindingParamId(static_cast<int32_t>(BuildParamId(slot, i, false)), slot,
                                    static_cast<int32_t>(i | kInternalParamIdFlag), *table) &&
                 ok;
        for (uint32_t i = 0; i < table->GetVstParamCount(); ++i)
            ok = InitBindingParamId(static_cast<int32_t>(BuildParamId(slot, i, true)), slot,
                                    static_cast<int32_t>(i), *table) &&
                 ok;
        // Published while the lock is still held, once both parameter kinds have added their
        // requests.
        mFeedbackBuffer.PublishSlot(slot);
        mFeedbackBuffer.UnlockAll();
    }
    // Follows the rebuild because it skips descriptors without a processor index. It runs on each
    // call, also when the bindings are unchanged.
    ResendValues(slot, selectionBit, *table);
    // The end of loading is sent after the last value; any earlier and the processor would take
    // the rest as ordinary changes.
    if (!presetLoadingName.empty())
        SendByName(handler, presetLoadingName, 0.0f);
    // Comes after all sends, so audio buffered under the former values is dropped.
    handler.ResetBuffers();
    if (ok)
        Logger().Log("parameters", CLog::kNotice,
                     "[XML] Binding between vst3 and engine parameters OK");
    else
        Logger().Log("parameters", CLog::kNotice,
                     "[XML] Binding between vst3 and engine parameters FAILED for slot ", slot);
    return ok;
}
} // namespace WrapperLib
