#include "wrapperlib/src/GUI/X11QuietErrors.h"

// JUCE's X11 layer (the symbols it loaded) comes with its module header once the X headers are
// asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace WrapperLib
{
namespace
{
std::atomic<::Display*> gQuietDisplay{nullptr};
XErrorHandler gPreviousHandler = nullptr;

int QuietErrors(::Display* display, XErrorEvent* event)
{
    if (display == gQuietDisplay.load())
        return 0;
    return gPreviousHandler != nullptr ? gPreviousHandler(display, event) : 0;
}
} // namespace

X11QuietErrors::X11QuietErrors(void* display) : mDisplay(display)
{
    gQuietDisplay = static_cast<::Display*>(display);
    gPreviousHandler = juce::X11Symbols::getInstance()->xSetErrorHandler(QuietErrors);
}

X11QuietErrors::~X11QuietErrors()
{
    juce::X11Symbols::getInstance()->xSync(static_cast<::Display*>(mDisplay), False);
    juce::X11Symbols::getInstance()->xSetErrorHandler(gPreviousHandler);
    gQuietDisplay = nullptr;
}
} // namespace WrapperLib
