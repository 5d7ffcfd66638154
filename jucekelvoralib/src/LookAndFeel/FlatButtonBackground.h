#pragma once

// The flat button background of the tool windows' look and feels: a square rectangle with a
// thin outline, its free corners rounded where the button joins a neighbour.

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
// The colour's saturation rises under the keyboard focus, its alpha halves while disabled,
// and it contrasts a little under the mouse and more while held; the outline is the button's
// combo-box outline colour.
void DrawFlatButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isMouseOver, bool isButtonDown);
} // namespace JuceKelvoraLib
