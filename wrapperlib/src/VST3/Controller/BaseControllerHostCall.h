#pragma once

// A host's call into the controller on the message thread: the reports' scope
// (ControllerHostReports.h) on the controller's own reports.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
class BaseController::HostCallScope : public ControllerHostReports::HostCallScope
{
public:
    // reportAtEnd false: a query or a state call; what is left to tell is posted instead of
    // told in it.
    HostCallScope(BaseController& controller, uint32_t settingId, bool reportAtEnd)
        : ControllerHostReports::HostCallScope(controller.mHostReports, settingId, reportAtEnd)
    {
    }
};
} // namespace WrapperLib
