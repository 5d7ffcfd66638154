// Popup menus, the menu bar and combo boxes.
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

namespace JuceKelvoraLib
{
void KLookAndFeel::drawPopupMenuBackground(juce::Graphics& graphics, int, int)
{
    graphics.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void KLookAndFeel::drawPopupMenuItem(juce::Graphics& graphics, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        graphics.setColour(findColour(juce::PopupMenu::headerTextColourId));
        // A one-pixel line just above the middle, 5 in from each side: a row 10 high puts it 4
        // down. The jmax keeps the width from going negative in a row narrower than 10.
        graphics.fillRect(area.getX() + 5, area.getY() + juce::jmin(area.getHeight(), area.getHeight() / 2 - 1),
                          juce::jmax(0, area.getWidth() - 10), 1);
        return;
    }

    // An item may bring its own text colour; null means the colour table's. Highlighting overrides
    // both.
    const juce::Colour plain = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    juce::Rectangle<int> r = area.reduced(1);
    juce::Colour colour = plain;
    if (isHighlighted)
    {
        graphics.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        graphics.fillRect(r);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    graphics.setColour(colour);
    // This changes the alpha of the colour just set, so it must come after setColour. The tick,
    // the arrow and the text all use that colour and fade together.
    if (!isActive)
        graphics.setOpacity(0.3f);

    // The font is a copy, so resizing it leaves mPopupMenuFont alone. A row 28 high gives a height
    // of 20.
    juce::Font font = getPopupMenuFont();
    font.setHeight(0.71428573f * static_cast<float>(area.getHeight()));
    graphics.setFont(font);

    // The icon column is cut off whether or not there is an icon or a tick, which keeps the texts
    // of all rows aligned. A 200 by 22 area gives r 198 by 20, a column 25 wide and, after
    // trimming 5 all round, an icon area of 15 by 10.
    const int q = juce::jmin(r.getWidth(), (r.getHeight() * 5) / 4);
    juce::Rectangle<int> iconArea = r.removeFromLeft(q).reduced(r.getHeight() / 4);

    if (icon != nullptr)
    {
        // The icon is const and belongs to the menu item, so recolouring and resizing are done on
        // a copy.
        const std::unique_ptr<juce::Drawable> copy = icon->createCopy();
        if (auto* glyph = dynamic_cast<juce::DrawableText*>(copy.get()))
        {
            // A text glyph gets a square as high as the area is wide, about the same centre: 15 by
            // 10 becomes 15 by 15, moved up by 2.
            iconArea = iconArea.withY(iconArea.getY() + (iconArea.getHeight() - iconArea.getWidth()) / 2)
                           .withHeight(iconArea.getWidth());
            glyph->setColour(colour);
            glyph->setBoundingBox(juce::Parallelogram<float>(iconArea.toFloat()));
            glyph->setFontHeight(static_cast<float>(iconArea.getWidth()));
            glyph->drawWithin(graphics, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }
        else
        {
            // Only the black parts take the row's colour; others keep theirs. The drawing may
            // shrink to fit but is not enlarged.
            copy->replaceColour(juce::Colours::black, colour);
            copy->drawWithin(graphics, iconArea.toFloat(),
                             juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
    }
    else if (isTicked)
    {
        const juce::Path tick = getTickShape(1.0f);
        graphics.fillPath(tick, tick.getTransformToScaleToFit(iconArea.toFloat(), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized by the stored font, not by the one fitted to the row. An ascent of 10
        // takes a strip 6 wide for a triangle 3.6 wide and 6 high. Taking the strip from r keeps
        // the text clear of it.
        const float ascent = getPopupMenuFont().getAscent();
        const juce::Rectangle<int> arrowArea = r.removeFromRight(static_cast<int>(0.6f * ascent));
        const float x = static_cast<float>(arrowArea.getX());
        const float middle = static_cast<float>(r.getCentreY());
        juce::Path arrow;
        arrow.addTriangle(x, middle + 0.3f * ascent, x + 0.36f * ascent, middle, x, middle - 0.3f * ascent);
        graphics.fillPath(arrow);
    }

    r.removeFromRight(juce::jmin(3, r.getWidth()));
    graphics.drawFittedText(text, r, juce::Justification::centredLeft, 1);
    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut is drawn at three quarters of the text height, 15 for 20, against the right
        // end of the same rectangle as the text.
        juce::Font shortcut = font;
        shortcut.setHeight(shortcut.getHeight() * 0.75f);
        shortcut.setHorizontalScale(0.95f);
        graphics.setFont(shortcut);
        graphics.drawText(shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font KLookAndFeel::getPopupMenuFont()
{
    return mPopupMenuFont;
}

void KLookAndFeel::drawMenuBarBackground(juce::Graphics& graphics, int, int, bool, juce::MenuBarComponent&)
{
    graphics.fillAll(juce::Colour(0xFF1C1C1Cu));
}

void KLookAndFeel::drawComboBox(juce::Graphics& graphics, int width, int height, bool, int, int buttonY, int,
                                int buttonH, juce::ComboBox& box)
{
    const float padding = GetAttribute("combo-txt-padding");
    graphics.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    // A padding of 2 leaves a 100 by 24 box a 96 by 20 background at (2, 2).
    graphics.fillRoundedRectangle(padding, padding, static_cast<float>(width) - 2 * padding,
                                  static_cast<float>(height) - 2 * padding, GetAttribute("combo-roundedcorner"));
    if (!box.isEnabled())
        return;

    // The arrow sits at the box's left edge, in front of the text.
    const float b = static_cast<float>(buttonH);
    const float y0 = static_cast<float>(buttonY);
    juce::Path arrows;
    // Both triangles are measured from the button height alone. With 20 and a top of 0 they span x
    // 6 to 14; the optional upper one points up from y 9 to 5, the lower one down from 11 to 15.
    if (GetAttribute("combo-two-triangles") != 0)
        arrows.addTriangle(0.5f * b, y0 + 0.25f * b, 0.7f * b, y0 + 0.45f * b, 0.3f * b, y0 + 0.45f * b);
    arrows.addTriangle(0.5f * b, y0 + 0.75f * b, 0.7f * b, y0 + 0.55f * b, 0.3f * b, y0 + 0.55f * b);
    graphics.setColour(box.findColour(juce::ComboBox::arrowColourId));
    graphics.fillPath(arrows);
}

juce::Font KLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    // The height stops growing at 17, reached by a box 20 high; one 10 high gives 8.5.
    return juce::Font(juce::jmin(17.0f, 0.85f * static_cast<float>(box.getHeight())));
}

void KLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // Starting at 15 leaves room for the arrow, whose right end is at 0.7 of the button height, 14
    // for a height of 20.
    label.setBounds(15, 1, box.getWidth() - 15, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}
} // namespace JuceKelvoraLib
