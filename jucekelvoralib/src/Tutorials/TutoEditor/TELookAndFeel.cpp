/*
 * Draws the tutorial editor's button backgrounds by handing the arguments unchanged to the shared
 * flat-button routine; everything else is inherited from KLookAndFeel.
 */
#include "jucekelvoralib/src/Tutorials/TutoEditor/TELookAndFeel.h"

#include "jucekelvoralib/src/LookAndFeel/FlatButtonBackground.h"

namespace JuceKelvoraLib::TutoEditor
{
void TELookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                         bool isMouseOver, bool isButtonDown)
{
    DrawFlatButtonBackground(g, button, backgroundColour, isMouseOver, isButtonDown);
}
} // namespace JuceKelvoraLib::TutoEditor
