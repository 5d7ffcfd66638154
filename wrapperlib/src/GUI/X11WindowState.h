#pragma once

// What the X server says of the editor's own window.

namespace juce
{
class Component;
}

namespace WrapperLib
{
// The component's X window and all its ancestors are mapped (false while the host's window
// or an ancestor is unmapped or iconified); false without a window.
bool IsX11WindowViewable(juce::Component& topLevel);

// The descriptor of JUCE's X connection; -1 without one.
int JuceX11Descriptor();
// Whether Xlib holds events of JUCE's connection that a round trip read ahead: the descriptor
// no longer announces them.
bool HasX11EventsReadAhead();
} // namespace WrapperLib
