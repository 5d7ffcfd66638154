#pragma once

// A Linux window of the toolkit's own kind whose display-rate timer runs only while the window has
// something to draw. The toolkit's X11 window ticks that timer, which dispatches its repaints and
// its vertical-blank callbacks, at the display's rate for as long as it lives, drawn or not: an
// idle editor woke its process a hundred times a second for it. This window restarts the timer
// with every repaint it is asked for (a component's, or the X server's exposure of the window)
// and stops it a few ticks after the last one was drawn, unless another vertical-blank listener
// needs the ticks (a listener added while the timer rests has its ticks from the next repaint).

#include <juce_gui_basics/juce_gui_basics.h>

namespace VexoJuce
{
// Ticks the timer keeps running after the last repaint.
constexpr int kIdleWindowTicks = 3;

// For Component::createNewPeer: the component's window, as the toolkit would make it.
juce::ComponentPeer* CreateIdleWindowPeer(juce::Component& component, int styleFlags, void* parentWindow);

// Whether the window's display-rate timer runs; a window of another kind always ticks.
bool IsWindowTimerRunning(juce::ComponentPeer& peer);

// The window's next tick comes at once rather than up to a display period after its timer
// (re)started, and draws what is waiting (the first frame of a window the host has just shown);
// the ticks keep the display's rate after it. A window of another kind is left as it is.
void TickSoon(juce::ComponentPeer& peer);
} // namespace VexoJuce
