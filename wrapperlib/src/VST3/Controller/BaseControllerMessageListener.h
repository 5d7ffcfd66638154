#pragma once

#include "enginelib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/Parts/ControllerMessaging.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <utility>

namespace WrapperLib
{
// Carries the requests that reach the controller on other threads to the message thread.
// Created by initialize, owned by the controller's messaging.
class BaseControllerMessageListener : public juce::MessageListener
{
public:
    enum EMessageKind : int32_t
    {
        eSetParamValue = 0,
        eStateApplied = 1,
        eRefreshSlotParameters = 2,
        eHighSampleRateWarning = 3,
        eLoadMonoStereoDefaultPreset = 4,
        eReportHostValues = 5,
    };

    // One request; owns its value, so heap data posted from another thread lives exactly as
    // long as the message.
    class PostMessageToMessageQueue : public juce::Message
    {
    public:
        PostMessageToMessageQueue(int32_t kind, int32_t firstArgument, uint32_t secondArgument,
                                  ParamValue value)
            : mKind(kind), mFirstArgument(firstArgument), mSecondArgument(secondArgument),
              mValue(std::move(value))
        {
        }

        int32_t mKind;
        int32_t mFirstArgument;
        uint32_t mSecondArgument;
        ParamValue mValue;
    };

    explicit BaseControllerMessageListener(IControllerMessageHooks& controller) : mController(&controller) {}
    // Null: every message is ignored.
    explicit BaseControllerMessageListener(IControllerMessageHooks* controller) : mController(controller) {}
    ~BaseControllerMessageListener() override = default;
    BaseControllerMessageListener(const BaseControllerMessageListener&) = delete;
    BaseControllerMessageListener& operator=(const BaseControllerMessageListener&) = delete;

    // Posts the request when the caller is not on the message thread, handles it at once
    // when it is.
    void Deliver(int32_t kind, int32_t firstArgument, uint32_t secondArgument, ParamValue value);
    // Posts the request from any thread, the message thread included.
    void PostLater(int32_t kind);

    // Message thread only. An error while one message is handled is logged and ends that
    // message only: nothing leaves into JUCE's loop or the caller that handed it over.
    void handleMessage(const juce::Message& message) override;

private:
    void Dispatch(const PostMessageToMessageQueue& message);

    IControllerMessageHooks* mController;
};
} // namespace WrapperLib
