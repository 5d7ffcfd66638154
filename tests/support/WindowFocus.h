#pragma once

// A test window given the display's keyboard focus, as a user's click on it would.

#include "Waits.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestWaits
{
// Brings the window on the desktop to the front with the X focus and waits until the server
// reports it focused. A component asks for the focus only while its window has it, so a test of
// what takes the focus first makes sure its window holds it (with the display lock held, no other
// test's window takes it back).
inline bool FocusWindow(juce::Component& window)
{
    juce::ComponentPeer* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    window.toFront(true);
    return PumpUntil([&] {
        if (!peer->isFocused())
            peer->grabFocus();
        return peer->isFocused();
    });
}
} // namespace TestWaits
