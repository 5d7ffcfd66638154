#include "jucekelvoralib/src/LookAndFeel/FlatButtonBackground.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kFlatButtonCorner = 6.0f;
} // namespace

void DrawFlatButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isMouseOver, bool isButtonDown)
{
    const juce::Rectangle<float> bounds(0.5f, 0.5f, std::max(0.0f, static_cast<float>(button.getWidth()) - 1.0f),
                                        std::max(0.0f, static_cast<float>(button.getHeight()) - 1.0f));
    juce::Colour colour = backgroundColour.withMultipliedSaturation(button.hasKeyboardFocus(true) ? 1.3f : 0.9f);
    if (!button.isEnabled())
        colour = colour.withMultipliedAlpha(0.5f);
    if (isButtonDown)
        colour = colour.contrasting(0.2f);
    else if (isMouseOver)
        colour = colour.contrasting(0.05f);
    g.setColour(colour);

    const juce::Colour outline = button.findColour(juce::ComboBox::outlineColourId, false);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    if (left || right)
    {
        juce::Path path;
        path.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                 kFlatButtonCorner, kFlatButtonCorner, !left, !right, !left, !right);
        g.fillPath(path);
        g.setColour(outline);
        g.strokePath(path, juce::PathStrokeType(1.0f));
        return;
    }
    g.fillRect(bounds);
    g.setColour(outline);
    // Centred on the area's edge, as the rounded outline is stroked: the outer pixels.
    g.drawRect(bounds.expanded(0.5f), 1.0f);
}
} // namespace JuceKelvoraLib
