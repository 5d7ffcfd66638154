// The processors' output values back into the parameters, on the message thread after each
// drain of the process-data manager (every 20 ms while processing): each slot's latest published answers, compared before
// they are set so that an unchanged value causes no listener traffic.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"
#include "enginelib/src/Params/ParamId.h"

#include "basictools/Log.h"

namespace WrapperLib
{
void BaseController::ApplyProcessorOutputs()
{
    // MIDI learn's tables the audio side no longer reads are freed on this timer.
    mMidiLearn.ReclaimRetiredTables();
    // A load rewrites the parameters itself; answers from the old sound would undo it.
    if (IsPresetManagerLoading() || mPlugInsManager == nullptr)
        return;
    const std::vector<SlotFeedbackRequests>& latest = mPlugInsManager->GetFeedbackBuffer().AcquireLatest();
    for (uint32_t slot = 0; slot < latest.size() && slot < kSlotCount; ++slot)
    {
        if (!HasInstrument(slot))
            continue;
        if (slot >= mPlugInsManager->GetSlotCount())
        {
            CLog::Instance()->Log("process", CLog::kError, "invalid processor slot id");
            continue;
        }
        PlugInHandler* handler = mPlugInsManager->GetHandler(slot);
        if (handler == nullptr)
            continue;
        for (const FeedbackRequest& request : latest[slot].mAlways)
            ApplyProcessorOutput(*handler, slot, static_cast<uint32_t>(request.mDescriptorIndex), request.mValue);
        if (IsSlotEditorOpen(slot))
            for (const FeedbackRequest& request : latest[slot].mWhileVisible)
                ApplyProcessorOutput(*handler, slot, static_cast<uint32_t>(request.mDescriptorIndex),
                                     request.mValue);
    }
}

void BaseController::ApplyProcessorOutput(const PlugInHandler& handler, uint32_t slot, uint32_t processorIndex,
                                          const ParamValue& value)
{
    const bool isVst = (processorIndex & kInternalParamIdFlag) == 0;
    const uint32_t index = processorIndex & ~kInternalParamIdFlag;
    if (mDescProxy.IsIndexOutOfRange(slot, index, isVst))
    {
        CLog::Instance()->Log("parameters", CLog::kError, "processor output without parameter: index ",
                              processorIndex, " slot ", slot);
        return;
    }
    const uint32_t paramId = BuildParamId(slot, index, isVst);
    const ParamDescriptor& descriptor = GetParamDescriptor(paramId);
    ParamValue output(value);
    if (descriptor.mDefaultValue.GetSize() == sizeof(float))
    {
        if (output.IsFloat())
            output = ParamValue(handler.ScaleIProcessorValueToParam(descriptor, output.GetFloat()));
        ParamInterface* parameter = LookUpParam(paramId);
        if (parameter == nullptr)
            return;
        const ParamValue& current = parameter->GetValue();
        if (!isVst)
        {
            if (current.GetSize() == 0)
                return;
            float held = 0.0f;
            if (output.IsFloat() && current.GetSize() == sizeof held)
            {
                current.GetData(&held, sizeof held);
                if (held == output.GetFloat())
                    return;
            }
        }
        else if (current.IsFloat() && output.IsFloat() && current.GetFloat() == output.GetFloat())
        {
            return;
        }
    }
    SetParamValue(kSourceProcessor, paramId, output);
}
} // namespace WrapperLib
