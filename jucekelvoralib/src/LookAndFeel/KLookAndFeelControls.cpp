// Tree views, text editors and linear sliders.
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/RestingCaret.h"

namespace JuceKelvoraLib
{
void KLookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& graphics, const juce::Rectangle<float>& area,
                                            juce::Colour backgroundColour, bool isOpen, bool)
{
    const int ix = static_cast<int>(area.getX());
    const int iy = static_cast<int>(area.getY());
    const int iw = static_cast<int>(area.getWidth());
    const int ih = static_cast<int>(area.getHeight());
    graphics.setColour(backgroundColour);
    graphics.drawRoundedRectangle(area.getX(), static_cast<float>(iy + (ih - iw) / 2), static_cast<float>(iw),
                                  static_cast<float>(ih), 5, 1);
    // The horizontal bar is 8 by 2 about the centre: in a 16 by 16 area at the origin it covers x
    // 4 to 12 and y 7 to 9. A closed item gets the upright bar as well, which turns the minus into
    // a plus.
    graphics.fillRect(ix + iw / 2 - 4, iy + ih / 2 - 1, 8, 2);
    if (!isOpen)
        graphics.fillRect(ix + iw / 2 - 1, iy + ih / 2 - 4, 2, 8);
}

juce::CaretComponent* KLookAndFeel::createCaretComponent(juce::Component* keyFocusOwner)
{
    // The caller takes ownership of the caret.
    return new RestingCaret(keyFocusOwner);
}

void KLookAndFeel::drawTextEditorOutline(juce::Graphics& graphics, int width, int height, juce::TextEditor& editor)
{
    if (!editor.isEnabled())
        return;
    // Focus in a child of the editor counts too, but a read-only editor keeps the plain outline
    // even while it has the focus.
    const bool focused = editor.hasKeyboardFocus(true) && !editor.isReadOnly();
    graphics.setColour(editor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                                 : juce::TextEditor::outlineColourId));
    graphics.drawRect(0, 0, width, height, 1);
    graphics.setOpacity(1.0f);
    juce::Colour shadow = editor.findColour(juce::TextEditor::shadowColourId);
    if (focused)
        shadow = shadow.withMultipliedAlpha(0.75f);
    // The bevel is 3 thick and is given 2 extra pixels of height, so two of its three bottom rows
    // fall below the editor's own height and only the innermost lies inside it.
    juce::LookAndFeel_V2::drawBevel(graphics, 0, 0, width, height + 2, 3, shadow, shadow, true, true);
}

void KLookAndFeel::drawLinearSlider(juce::Graphics& graphics, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                    juce::Slider& slider)
{
    if (style == juce::Slider::LinearBar)
    {
        graphics.setColour(slider.findColour(juce::Slider::thumbColourId));
        // The bar runs from x to the slider position, cut to whole pixels: x 10 and position 60.7
        // give a width of 50.
        graphics.fillRect(x, y, static_cast<int>(sliderPos - static_cast<float>(x)), height);
        return;
    }
    juce::LookAndFeel_V2::drawLinearSlider(graphics, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                           slider);
}
} // namespace JuceKelvoraLib
