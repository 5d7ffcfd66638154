/*
 * Turns a numbered request into one controller call on the message thread. Deliver and PostLater
 * wrap the kind and its arguments in a message, which reaches handleMessage directly or through
 * JUCE's queue, and Dispatch then picks the call by kind. Both routes pass through the same catch
 * blocks, so a direct caller gets no exception from the request either.
 */
#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
void BaseControllerMessageListener::Deliver(int32_t kind, int32_t firstArgument, uint32_t secondArgument,
                                            ParamValue value)
{
    auto* message = new PostMessageToMessageQueue(kind, firstArgument, secondArgument, std::move(value));
    // A request handled here overtakes those still waiting in the queue.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Held by a reference so that the message is freed as a posted one would be.
        const juce::Message::Ptr held(message);
        handleMessage(*held);
        return;
    }
    postMessage(message);
}

void BaseControllerMessageListener::PostLater(int32_t kind)
{
    // Suits kinds that read no arguments: eLoadMonoStereoDefaultPreset, for one, would refuse this
    // 0.0, as it takes just 1.0 or 0.5.
    postMessage(new PostMessageToMessageQueue(kind, 0, 0, ParamValue(0.0f)));
}

void BaseControllerMessageListener::handleMessage(const juce::Message& message)
{
    const auto* request = dynamic_cast<const PostMessageToMessageQueue*>(&message);
    // Dispatch dereferences mController and the catch blocks read request, so both are checked
    // before the try.
    if (mController == nullptr || request == nullptr)
        return;
    try
    {
        Dispatch(*request);
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("message", CLog::kError, LOG_SOURCE, " [ handleMessage ] ",
                                          "message of kind ", request->mKind, " failed: ", error.what());
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("message", CLog::kError, LOG_SOURCE, " [ handleMessage ] ",
                                          "message of kind ", request->mKind, " failed");
    }
}

void BaseControllerMessageListener::Dispatch(const PostMessageToMessageQueue& message)
{
    IControllerMessageHooks& controller = *mController;
    switch (message.mKind)
    {
    case eSetParamValue:
        // The integers' meaning depends on the kind: source and parameter id here, reason and slot
        // for eRefreshSlotParameters.
        controller.SetParamValue(message.mFirstArgument, message.mSecondArgument, message.mValue);
        break;
    case eStateApplied:
        controller.ApplyHostState();
        break;
    case eRefreshSlotParameters:
        controller.RefreshSlotParameters(message.mFirstArgument, message.mSecondArgument);
        break;
    case eHighSampleRateWarning:
        controller.ShowSampleRateWarning();
        break;
    case eLoadMonoStereoDefaultPreset:
        controller.LoadMonoStereoDefaultPreset(message.mValue);
        break;
    case eReportHostValues:
        controller.ReportPostedHostValues();
        break;
    // An unknown kind is dropped without a log entry.
    default:
        break;
    }
}
} // namespace WrapperLib
