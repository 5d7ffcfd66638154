/*
 * Carries requests to the message listener, which exists only between Start and Stop. Post,
 * PostParamValue and SetSlotDirty all end in Deliver, which hands the request to the listener or
 * drops it with a warning. PostLater goes to the listener by itself and tells of a missing one
 * only by its result. A refresh first marks the affected slots through the hooks.
 */
#include "wrapperlib/src/VST3/Parts/ControllerMessaging.h"

#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"

#include "basictools/Log.h"

#include <utility>

namespace WrapperLib
{
ControllerMessaging::ControllerMessaging(IControllerMessageHooks& hooks) : mHooks(hooks) {}

ControllerMessaging::~ControllerMessaging() = default;

void ControllerMessaging::Start()
{
    mListener = std::make_unique<BaseControllerMessageListener>(mHooks);
}

void ControllerMessaging::Stop()
{
    mListener.reset();
}

void ControllerMessaging::Post(int32_t kind, int32_t firstArgument, float value)
{
    // The refresh kind takes the road through SetSlotDirty, since delivering it directly would
    // skip the refresh-pending marks. The float value plays no part in it.
    if (kind == BaseControllerMessageListener::eRefreshSlotParameters)
    {
        SetSlotDirty(firstArgument, 0);
        return;
    }
    Deliver(kind, firstArgument, kNoSecondArgument, ParamValue(value));
}

void ControllerMessaging::PostParamValue(int32_t source, uint32_t paramId, const ParamValue& value)
{
    Deliver(BaseControllerMessageListener::eSetParamValue, source, paramId, value);
}

void ControllerMessaging::SetSlotDirty(int32_t reason, uint32_t slot)
{
    // The marks come before Deliver, because on the message thread the refresh is handed over at
    // once and must find them set.
    if (slot < kSlotCount)
        mHooks.MarkRefreshPending(slot);
    // The parts show values of the main slot too.
    if (slot == 0)
        for (uint32_t part = 1; part < kSlotCount; ++part)
            mHooks.MarkRefreshPending(part);
    Deliver(BaseControllerMessageListener::eRefreshSlotParameters, reason, slot, ParamValue(0.0f));
}

// Before initialize and after terminate there is nothing to apply a request to.
bool ControllerMessaging::Deliver(int32_t kind, int32_t firstArgument, uint32_t secondArgument, ParamValue value)
{
    if (mListener == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("message", CLog::kWarning, LOG_SOURCE, " [ PostToMessageThread ] ",
                                          "no message listener, message of kind ", kind, " dropped");
        return false;
    }
    mListener->Deliver(kind, firstArgument, secondArgument, std::move(value));
    return true;
}
bool ControllerMessaging::PostLater(int32_t kind)
{
    if (mListener == nullptr)
        return false;
    mListener->PostLater(kind);
    return true;
}
} // namespace WrapperLib
