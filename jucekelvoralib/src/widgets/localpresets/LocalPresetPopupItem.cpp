/*
 * Draws one preset row of the popup menu and notes clicks on its delete glyph. The row takes its
 * font and colours from the shared popup state when it is built, and reports back only by setting
 * that state's delete flag, which the browser reads once the menu has answered. The state owns the
 * rows, so a row holds it weakly to avoid a cycle.
 */
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetPopupItem.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
LocalPresetPopupItem::LocalPresetPopupItem(const std::string& text, bool deletable, bool current,
                                           std::shared_ptr<SLocalPresetPopup> popup)
    : SmartComponent(text), mRowText(text), mShownText(juce::String::fromUTF8(text.c_str())), mDeletable(deletable),
      mCurrent(current), mPopup(popup)
{
    if (deletable)
        mIconFont = IconFont();
    if (popup != nullptr)
    {
        SetFont(popup->mFont);
        SetTextColour(popup->mTextColour);
        SetHoverColour(popup->mHoverColour);
        mHighlightedTextColour = popup->mHighlightedTextColour;
        if (current)
            mBackground = CurrentColour(popup->mHoverColour);
    }
    setRepaintsOnMouseActivity(true);
}

// A deletable row of 210 by 22 has an inner area of 208 by 20, an indent of 25 and 28 kept free on
// the right, so the text starts at 26 and is 155 wide. The limits keep tiny sizes from giving a
// negative width.
juce::Rectangle<int> LocalPresetPopupItem::TextArea(int width, int height, bool deletable)
{
    const int innerWidth = std::max(width - 2, 0);
    const int innerHeight = std::max(height - 2, 0);
    const int indent = std::min(innerHeight * 5 / 4, innerWidth);
    const int right = std::min(deletable ? static_cast<int>(width * 0.12) + 3 : 3, innerWidth - indent);
    return {indent + 1, 1, innerWidth - indent - right, innerHeight};
}

// Takes the strip TextArea leaves free: for 210 by 22 it starts at 181, where the text ends, and
// is 28 wide.
juce::Rectangle<int> LocalPresetPopupItem::GlyphArea(int width, int height)
{
    const juce::Rectangle<int> text = TextArea(width, height, true);
    const int innerWidth = std::max(width - 2, 0);
    const int right = innerWidth - text.getRight() + 1;
    return {innerWidth + 1 - right, 1, right, text.getHeight()};
}

// Moves each channel a sixth of the way to white, so 0 becomes 42 and 255 stays; alpha is kept.
juce::Colour LocalPresetPopupItem::CurrentColour(juce::Colour hover)
{
    auto lighten = [](juce::uint8 channel) {
        return static_cast<juce::uint8>(255.0f - (255.0f - static_cast<float>(channel)) * 0.8333333f);
    };
    return juce::Colour(lighten(hover.getRed()), lighten(hover.getGreen()), lighten(hover.getBlue()),
                        hover.getAlpha());
}

// A missing face is logged once, not for each row, and the row is then drawn without its glyph.
std::optional<juce::Font> LocalPresetPopupItem::IconFont()
{
    static bool reported = false;
    try
    {
        return KFont::Instance()->GetFont("Kelvora.ttf");
    }
    catch (const std::exception& error)
    {
        if (!reported)
            CLog::Instance()->Log("gui", CLog::kError, "LocalPresetPopupItem: no icon face: ", error.what());
        reported = true;
    }
    return std::nullopt;
}

bool LocalPresetPopupItem::IsMenuHighlighted() const
{
    const auto* row = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return row != nullptr && row->isItemHighlighted();
}

void LocalPresetPopupItem::PaintBackground(juce::Graphics& graphics)
{
    const int width = getWidth();
    const int height = getHeight();
    const bool highlighted = IsMenuHighlighted();
    // The highlight wins over the tint of the current preset.
    graphics.setColour(highlighted ? GetHoverColour() : mBackground);
    graphics.fillRect(getLocalBounds());
    graphics.setColour(highlighted || mCurrent ? mHighlightedTextColour : GetTextColour());
    graphics.setFont(GetFont());
    graphics.drawText(mShownText, TextArea(width, height, mDeletable),
                      juce::Justification::centredLeft, true);
    if (!mDeletable)
        return;
    if (mIconFont.has_value())
    {
        graphics.setFont(mIconFont->withHeight(static_cast<float>(height) * 0.75f));
        graphics.drawText(juce::String::fromUTF8(kDeleteGlyph), GlyphArea(width, height),
                          juce::Justification::centred, false);
    }
}

void LocalPresetPopupItem::mouseDown(const juce::MouseEvent& event)
{
    if (!mDeletable)
        return;
    // For a width of 210 the click counts from x = 179, slightly left of the glyph's area.
    if (static_cast<double>(juce::roundToInt(event.position.x)) > 0.85 * getWidth())
        if (const std::shared_ptr<SLocalPresetPopup> popup = mPopup.lock())
            popup->mDeleteRequested = true;
}
} // namespace JuceKelvoraLib
