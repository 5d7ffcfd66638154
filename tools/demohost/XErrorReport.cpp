#include "XErrorReport.h"

// The toolkit's own X connection, to tell its errors from the plug-in's and the screen reader's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace DemoHost
{
namespace
{
int ReportXError(::Display* display, XErrorEvent* event)
{
    const juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    const bool toolkits = system != nullptr && system->getDisplay() == display;
    // A plain write: the handler runs inside Xlib, which must not be entered again from here.
    std::fprintf(stderr, "X error %d on request %d.%d for resource 0x%lx (%s)\n",
                 static_cast<int>(event->error_code), static_cast<int>(event->request_code),
                 static_cast<int>(event->minor_code), static_cast<unsigned long>(event->resourceid),
                 toolkits ? "the hosting toolkit's connection" : "another connection of the process");
    std::fflush(stderr);
    return 0;
}
} // namespace

void InstallXErrorReport()
{
    XSetErrorHandler(ReportXError);
}
} // namespace DemoHost
