#pragma once

// A host's call into the controller on the message thread: the reports' scope
// (ControllerHostReports.h) on the controller's own reports.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
class BaseController::HostCallScope : public ControllerHostReports::HostCallScope
{
public:
    // hostsValue: the host sets a value, and nothing the call moves is told; else a query or a
    // state call, whose moves are told from the message loop once it has returned.
    HostCallScope(BaseController& controller, bool hostsValue)
        : ControllerHostReports::HostCallScope(controller.mHostReports, hostsValue)
    {
    }
};
} // namespace WrapperLib
