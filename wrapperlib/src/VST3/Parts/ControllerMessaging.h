#pragma once

// The controller's requests carried to the message thread: posted from other threads, handed
// over at once on it. The object owns the message listener and knows of the controller only
// what its hooks below offer.

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>
#include <memory>

namespace WrapperLib
{
class BaseControllerMessageListener;

// What the message listener does on the message thread, and what posting marks beforehand.
class IControllerMessageHooks
{
public:
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;
    virtual void ApplyHostState() = 0;
    virtual void RefreshSlotParameters(int32_t reason, uint32_t slot) = 0;
    virtual void ShowSampleRateWarning() = 0;
    virtual void LoadMonoStereoDefaultPreset(const ParamValue& selector) = 0;
    // The slot's parameters are to notify their listeners when the refresh arrives.
    virtual void MarkRefreshPending(uint32_t slot) = 0;
    // The host parameters the plug-in moved during a host call, told once the call is over.
    virtual void ReportPostedHostValues() {}

protected:
    ~IControllerMessageHooks() = default;
};

class ControllerMessaging
{
public:
    static constexpr uint32_t kSlotCount = 3;
    // The second argument of a request that has none.
    static constexpr uint32_t kNoSecondArgument = 0xFFFFFFFFu;

    explicit ControllerMessaging(IControllerMessageHooks& hooks);
    ~ControllerMessaging();
    ControllerMessaging(const ControllerMessaging&) = delete;
    ControllerMessaging& operator=(const ControllerMessaging&) = delete;

    // Creates the listener (initialize); before it, and after Stop, requests are dropped.
    void Start();
    // Messages still queued for the listener are dropped by JUCE.
    void Stop();
    bool IsStarted() const { return mListener != nullptr; }

    // Kind 2 becomes the refresh of slot 0 (reason = firstArgument); any other kind is
    // posted with the float value.
    void Post(int32_t kind, int32_t firstArgument, float value);
    void PostParamValue(int32_t source, uint32_t paramId, const ParamValue& value);
    // Marks the slot (slot 0: all three) refresh-pending, then requests the refresh.
    void SetSlotDirty(int32_t reason, uint32_t slot);
    // Posts any request as it is; false (with a warning) when there is no listener.
    bool Deliver(int32_t kind, int32_t firstArgument, uint32_t secondArgument, ParamValue value);
    // Always through the message queue, also from the message thread: the request runs after
    // whatever call is running now has returned.
    bool PostLater(int32_t kind);

private:
    IControllerMessageHooks& mHooks;
    std::unique_ptr<BaseControllerMessageListener> mListener;
};
} // namespace WrapperLib
