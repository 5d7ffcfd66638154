#pragma once

// A key press as the editor handles it: JUCE's key press and the native (position-based)
// key code of the press, which JUCE does not give on Linux (-1 there; the stand-alone
// application and tests supply codes).

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SKeyPress
{
    juce::KeyPress mKey;
    int mNativeKeyCode = -1;
};
} // namespace JuceKelvoraLib::DeclarativeUI
