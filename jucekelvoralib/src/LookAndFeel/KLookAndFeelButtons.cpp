// Buttons, toggle buttons and tick boxes.
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"

namespace JuceKelvoraLib
{
// Only hovering changes the look; the passed colour and the pressed flag go unused. The face is
// inset one pixel, so a 100 by 24 button is filled 98 by 22 and the hover border has room around
// it.
void KLookAndFeel::drawButtonBackground(juce::Graphics& graphics, juce::Button& button, const juce::Colour&,
                                        bool isMouseOver, bool)
{
    const float w = static_cast<float>(button.getWidth());
    const float h = static_cast<float>(button.getHeight());
    if (isMouseOver)
    {
        graphics.setColour(juce::Colour(0xFF111116u));
        graphics.fillRoundedRectangle(1, 1, w - 2, h - 2, 2);
        graphics.setColour(juce::Colour(0xFF00BCFAu));
        graphics.drawRoundedRectangle(0, 0, w, h, 1, 1);
    }
    else
    {
        graphics.setColour(juce::Colour(0xFF1B1B20u));
        graphics.fillRoundedRectangle(1, 1, w - 2, h - 2, 2);
    }
    graphics.setColour(juce::Colours::black);
}

void KLookAndFeel::drawButtonText(juce::Graphics& graphics, juce::TextButton& button, bool, bool isButtonDown)
{
    // isEnabled is false when the button or any of its parents is disabled.
    if (!button.isEnabled())
        graphics.setColour(juce::Colour(0xFF808080u));
    else
        graphics.setColour(button.findColour(isButtonDown ? juce::TextButton::textColourOnId
                                                          : juce::TextButton::textColourOffId));
    graphics.setFont(getTextButtonFont(button, button.getHeight()));
    // A margin of 4 on every side leaves a 100 by 24 button 92 by 16 for one line of text.
    graphics.drawFittedText(button.getButtonText(), 4, 4, button.getWidth() - 8, button.getHeight() - 8,
                            juce::Justification::centred, 1);
}

void KLookAndFeel::drawToggleButton(juce::Graphics& graphics, juce::ToggleButton& button, bool isMouseOver,
                                    bool isButtonDown)
{
    // The base version calls drawTickBox, which is virtual and so comes back to this class; the
    // same flag there passes the box on to the base too. Both must test the flag or the two styles
    // would mix.
    if (mUseToolkitToggle)
    {
        juce::LookAndFeel_V2::drawToggleButton(graphics, button, isMouseOver, isButtonDown);
        return;
    }
    // The box is a square of at most 20: a button 30 high gets 20, one 16 high gets 16.
    const int size = juce::jmin(button.getHeight(), 20);
    drawTickBox(graphics, button, 0, 0, static_cast<float>(size), static_cast<float>(size), button.getToggleState(),
                button.isEnabled(), isMouseOver, isButtonDown);
    graphics.setColour(juce::Colours::white);
    // setOpacity alters the current colour, so it has to follow setColour.
    if (!button.isEnabled())
        graphics.setOpacity(0.5f);
    // With a box of 20 the text starts at 28; a button 120 wide leaves it 90, ending 2 pixels
    // before the right edge.
    graphics.drawFittedText(button.getButtonText(), size + 8, 0, button.getWidth() - 10 - size, button.getHeight(),
                            juce::Justification::centredLeft, 1);
}

void KLookAndFeel::drawTickBox(juce::Graphics& graphics, juce::Component& component, float x, float y, float w,
                               float h, bool ticked, bool isEnabled, bool isMouseOver, bool isButtonDown)
{
    if (mUseToolkitToggle)
    {
        juce::LookAndFeel_V2::drawTickBox(graphics, component, x, y, w, h, ticked, isEnabled, isMouseOver,
                                          isButtonDown);
        return;
    }
    graphics.setColour(juce::Colour(0xFF2A2A2Au));
    graphics.fillRoundedRectangle(x, y, w, h, 5);
    if (!ticked)
        return;
    const juce::Path tick = getTickShape(1.0f);
    graphics.setColour(KColour::Instance()->GetColour("flare-blue"));
    // The tick is scaled into 13 by 11 with its proportions kept. For a 20 by 20 box at the origin
    // that area starts at (3, 5).
    graphics.fillPath(tick, tick.getTransformToScaleToFit(x + w / 2 - 7, y + h / 2 - 5, 13, 11, true));
}
} // namespace JuceKelvoraLib
