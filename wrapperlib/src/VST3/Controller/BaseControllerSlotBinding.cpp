// The processor slots as the message thread holds them: locking them around a load, and
// binding the stream parameters of a slot to its feedback rings.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/ParamId.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstdint>
#include <set>

namespace WrapperLib
{
bool BaseController::ReadMultiCoreParameter()
{
    ParamInterface* parameter = GetMandatoryParam(static_cast<int32_t>(kMandatoryMultiCore), 0);
    return parameter != nullptr && parameter->GetValue().GetFloat() > 0.5f;
}

void BaseController::LockProcessorSlots(bool lock, uint32_t slot)
{
    if (!lock && slot == 0)
    {
        // A load may have changed "MultiCore" while the slots were held.
        mMultiCore.exchange(ReadMultiCoreParameter());
    }
    if (mPlugInsMixer == nullptr || mPlugInsManager == nullptr)
        return;
    // A part's load holds the part alone: slot 0 plays on, and the part's descriptor table and
    // value caches, which slot 0's macros reach into, are published to it (an atomic table
    // pointer, caches taken over at the block that next holds the part).
    if (slot != 0)
    {
        mPlugInsMixer->LockSlot(lock, slot);
        return;
    }
    mPlugInsMixer->LockSlot(lock, 0);
    const auto count = static_cast<uint32_t>(mPlugInsManager->GetSlotCount());
    for (uint32_t other = 1; other < count; ++other)
        mPlugInsMixer->LockSlot(lock, other);
}

FeedbackRingBuffer* BaseController::GetFeedbackStream(uint32_t slot, int32_t index)
{
    if (mProcessDataManager == nullptr || index < 0)
        return nullptr;
    return mProcessDataManager->GetFeedbackStream(slot, static_cast<uint32_t>(index));
}

void BaseController::BindStreamParameters(uint32_t slot)
{
    const InstrumentParamDesc& table = mDescProxy.GetInstrumentParamDesc(slot);
    const std::set<uint32_t>& streams = table.GetStreamParamIds();
    std::set<int32_t> numbers;
    for (const uint32_t localId : streams)
    {
        const ParamDescriptor& descriptor = table.GetDescriptor(localId);
        const int32_t number = descriptor.mStreamIndex;
        if (!numbers.insert(number).second)
            THROW_EXCEPTION("Multiple streams define the same id for their \"stream\" attribute.");
        const bool isVst = IsVstParamId(localId);
        if (mDescProxy.IsIndexOutOfRange(slot, localId & kParamIdValueMask, isVst))
        {
            CLog::Instance()->Log("parameters", CLog::kError, "Can't send engine value to controller: param ",
                                  localId, " doesn't exist in slot ", slot);
            return;
        }
        FeedbackRingBuffer* ring = GetFeedbackStream(slot, number);
        if (ring == nullptr)
            continue;
        // The value's change tells the editor's stream views that the ring exists (they ask
        // their controller for it); set as a processor output, it is sent nowhere.
        const uintptr_t address = reinterpret_cast<uintptr_t>(ring);
        SetParamValue(kSourceProcessor, MakeFullParamId(slot, localId), ParamValue(&address, sizeof address));
    }
}
} // namespace WrapperLib
