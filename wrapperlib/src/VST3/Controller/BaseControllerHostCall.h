#pragma once

// A host's call into the controller on the message thread: what the plug-in moves during a
// parameter call is told to the host when the call ends, inside it (begin, perform and end
// edit, as the host's UI thread allows), never a value of the parameter the host is setting
// other than the one it set. Restarts it asks for wait until the call has returned; so does
// everything asked for inside a state call (setState, setComponentState, getState), since some
// hosts hold a lock for the whole of it and take it again in their component handler.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
class BaseController::HostCallScope
{
public:
    // reportAtEnd false: a query or a state call; what is left to tell is posted instead of
    // told in it.
    HostCallScope(BaseController& controller, uint32_t settingId, bool reportAtEnd)
        : mController(controller), mPreviousSettingId(controller.mHostSettingId), mReportAtEnd(reportAtEnd)
    {
        ++mController.mHostCallDepth;
        mController.mHostSettingId = settingId;
    }
    ~HostCallScope();
    HostCallScope(const HostCallScope&) = delete;
    HostCallScope& operator=(const HostCallScope&) = delete;

private:
    BaseController& mController;
    uint32_t mPreviousSettingId;
    bool mReportAtEnd;
};
} // namespace WrapperLib
