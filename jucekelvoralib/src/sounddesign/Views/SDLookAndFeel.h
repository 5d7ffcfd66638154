#pragma once

// The sound-design window's drawing: flat square buttons with a thin outline, a black-and-white
// scroll bar and a triangle for toggle buttons; everything else is the library's look and feel.
// Each view of the window holds its own instance, declared before the controls that use it.

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

namespace JuceKelvoraLib::SoundDesignManager
{
class SDLookAndFeel : public KLookAndFeel
{
public:
    // Leaves the process's colour and font tables to the library's own instance.
    SDLookAndFeel() : KLookAndFeel(SSharedTables{}) {}

    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                       int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isMouseOver,
                              bool isButtonDown) override;
    // The triangle alone: the button's text is not drawn.
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isButtonDown) override;
};
} // namespace JuceKelvoraLib::SoundDesignManager
