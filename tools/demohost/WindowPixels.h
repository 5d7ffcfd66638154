#pragma once

#include <juce_graphics/juce_graphics.h>

namespace DemoHost
{
// The pixels the X server shows for a window of ours (its native handle), read from the screen
// at the window's place: what a user sees there, the children of other processes and their
// OpenGL frames included (Xvfb has no compositor). An invalid image, with error set, when it
// cannot be read.
juce::Image ReadWindowPixels(void* nativeWindow, int width, int height, juce::String& error);

// Whether an X display can be opened (DISPLAY); error says why not.
bool HasXDisplay(juce::String& error);
} // namespace DemoHost
