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
} // namespace WrapperLib
