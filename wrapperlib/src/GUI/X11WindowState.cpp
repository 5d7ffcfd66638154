#include "wrapperlib/src/GUI/X11WindowState.h"

// JUCE's X11 layer (its display connection and the symbols it loaded) comes with its module
// header once the X headers are asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace WrapperLib
{
namespace
{
::Display* JuceDisplay()
{
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
} // namespace

bool IsX11WindowViewable(juce::Component& topLevel)
{
    juce::ComponentPeer* peer = topLevel.getPeer();
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
        return false;
    const auto window = reinterpret_cast<::Window>(peer->getNativeHandle());
    if (window == 0)
        return false;
    ::Display* display = system->getDisplay();
    XWindowAttributes attributes{};
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // IsViewable: the window and every ancestor are mapped.
    const Status status = juce::X11Symbols::getInstance()->xGetWindowAttributes(display, window, &attributes);
    return status != 0 && attributes.map_state == IsViewable;
}

int JuceX11Descriptor()
{
    ::Display* display = JuceDisplay();
    return display != nullptr ? juce::X11Symbols::getInstance()->xConnectionNumber(display) : -1;
}

bool HasX11EventsReadAhead()
{
    ::Display* display = JuceDisplay();
    if (display == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready) > 0;
}
} // namespace WrapperLib
