#pragma once

// The tutorial editor's buttons: the library's look and feel with the flat tool-window button
// background. Each editor panel holds its own instance, declared before the buttons that use it.

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

namespace JuceKelvoraLib::TutoEditor
{
class TELookAndFeel : public KLookAndFeel
{
public:
    // Leaves the process's colour and font tables to the library's own instance.
    TELookAndFeel() : KLookAndFeel(SSharedTables{}) {}

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isMouseOver, bool isButtonDown) override;
};
} // namespace JuceKelvoraLib::TutoEditor
