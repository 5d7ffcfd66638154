// Windows, alerts, bubbles and tooltips.
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib
{
void KLookAndFeel::drawAlertBox(juce::Graphics& graphics, juce::AlertWindow& window,
                                const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    juce::LookAndFeel_V2::drawAlertBox(graphics, window, textArea, layout);
}

int KLookAndFeel::getAlertBoxWindowFlags()
{
    // The flags hold no title bar, so the system adds none, and the semi-transparent flag lets the
    // alert leave parts of its window unpainted.
    return juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowIsSemiTransparent;
}

int KLookAndFeel::getAlertWindowButtonHeight()
{
    return 20;
}

juce::Font KLookAndFeel::getAlertWindowFont()
{
    return juce::Font(12.0f);
}

void KLookAndFeel::drawBubble(juce::Graphics& graphics, juce::BubbleComponent&, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    // The body is drawn 2 pixels inside the permitted area with corners of 5. The arrow's base is
    // limited by the smaller side: a 100 by 30 body gives 9, the least of 15, 30 and 9.
    bubble.addBubble(body.reduced(2), body, tip, 5,
                     juce::jmin(15.0f, 0.3f * body.getWidth(), 0.3f * body.getHeight()));
    graphics.setColour(juce::Colours::white);
    graphics.fillPath(bubble);
    graphics.setColour(juce::Colour(0xFF969696u));
    graphics.strokePath(bubble, juce::PathStrokeType(1.33f));
}

void KLookAndFeel::drawTooltip(juce::Graphics&, const juce::String&, int, int)
{
    CLog::Instance()->Log("gui", CLog::kError, "KLookAndFeel", ':', 433, " [ ", "drawTooltip", " ] ",
                          "A reactiver si c'est necessaire");
}

void KLookAndFeel::drawCornerResizer(juce::Graphics& graphics, int w, int h, bool, bool)
{
    // Three pairs of diagonals, the even distance dark and the odd one beside it light, which
    // reads as grooves. In a 16 by 16 corner, distance 4 runs from (12, 14) to (14, 12).
    for (const int d : {4, 5, 8, 9, 12, 13})
    {
        graphics.setColour(juce::Colour(d % 2 == 0 ? 0xFF555555u : 0xFFD3D3D3u));
        graphics.drawLine(static_cast<float>(w - d), static_cast<float>(h - 2), static_cast<float>(w - 2),
                          static_cast<float>(h - d), 1.0f);
    }
}

// The empty body means that a resizable window gets no border from this look.
void KLookAndFeel::drawResizableWindowBorder(juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                             juce::ResizableWindow&)
{
}

void KLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& graphics, int w, int h,
                                              int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool)
{
    graphics.setColour(juce::Colour(0xFF111015u));
    graphics.fillRect(0, 0, w, h);
    graphics.setFont(getAlertWindowFont().withHeight(20.0f));

    const juce::Button* close = window.getCloseButton();
    // A window may have no close button, in which case nothing is reserved. A button 20 wide turns
    // a title space of 5 and 300 into a text start of 25 and a width of 280.
    const int k = close != nullptr ? close->getWidth() : 0;
    int textX = titleSpaceX + k;
    int textW = titleSpaceW - k;
    // The height test also guards the division below.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        const int iconH = 20;
        // The width follows the icon's proportions at a height of 20, plus 4: an icon of 32 by 16
        // gives 44. With a title space starting at 5 the text then moves right by 49 and loses as
        // much width.
        const int iconW = icon->getWidth() * 20 / icon->getHeight() + 4;
        graphics.setOpacity(window.isActiveWindow() ? 1.0f : 0.6f);
        graphics.drawImageWithin(*icon, titleSpaceX, (h - 20) / 2, iconW, iconH, juce::RectanglePlacement::centred,
                                 false);
        textX += iconW + titleSpaceX;
        textW -= iconW + titleSpaceX;
    }
    graphics.setFont(GetPopupMenuItemFont().boldened().withHeight(15.0f));
    // Setting the colour afresh also ends the reduced opacity an inactive window's icon was drawn
    // with, so the title stays fully white.
    graphics.setColour(juce::Colours::white);
    graphics.drawText(window.getName(), textX, (h - 20) / 2, textW, 20, juce::Justification::centredLeft, true);
}

juce::Button* KLookAndFeel::createDocumentWindowButton(int buttonType)
{
    // Only the close button is made here; the caller owns the button in both cases.
    if (buttonType != juce::DocumentWindow::closeButton)
        return juce::LookAndFeel_V3::createDocumentWindowButton(buttonType);
    auto* button = new juce::DrawableButton("Close", juce::DrawableButton::ImageFitted);
    const juce::DrawableText* glyphs = CloseGlyphs();
    // The order is normal, hovered, pressed. The button makes its own copies, so the shared glyphs
    // stay with this object.
    button->setImages(&glyphs[0], &glyphs[1], &glyphs[2]);
    return button;
}
} // namespace JuceKelvoraLib
