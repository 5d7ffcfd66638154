/*
 * Draws one curve's row in a popup menu and notes a press on its delete zone. The creator hands in
 * the look and the shared menu state; painting asks the enclosing menu row whether it is
 * highlighted, and mouseDown sets mDeleteRequested in that state without deleting anything itself.
 * Icon font, glyph and current-row colour come from LocalPresetPopupItem.
 */
#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurvePopupItem.h"

#include "jucekelvoralib/src/widgets/klavrov1/BrowsableVelocityEditor.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetPopupItem.h"

#include <algorithm>

namespace JuceKelvoraLib
{
VelocityCurvePopupItem::VelocityCurvePopupItem(const std::string& name, bool isUserCurve, bool isCurrent,
                                               const SLook& look, std::shared_ptr<SVelocityMenuState> state)
    : SmartComponent(name), mShownText(juce::String::fromUTF8(name.c_str())), mIsUserCurve(isUserCurve),
      mIsCurrent(isCurrent), mHighlightTextColour(look.mHighlightTextColour), mMenuState(state)
{
    if (isUserCurve)
        mIconFont = LocalPresetPopupItem::IconFont();
    SetFont(look.mFont);
    SetTextColour(look.mTextColour);
    SetHoverColour(look.mHoverColour);
    // Other rows keep the default juce::Colour, which is transparent, so their fill paints
    // nothing.
    if (isCurrent)
        mBackground = LocalPresetPopupItem::CurrentColour(look.mHoverColour);
    setRepaintsOnMouseActivity(!look.mHoverColour.isTransparent());
}

juce::Rectangle<int> VelocityCurvePopupItem::TextArea(int width, int height)
{
    return {static_cast<int>(0.09 * width), 0, static_cast<int>(0.9 * width), height};
}

// At 200 wide this is x 180 to 200, while the press zone begins a little further right, after 186.
juce::Rectangle<int> VelocityCurvePopupItem::GlyphArea(int width, int height)
{
    return {static_cast<int>(0.9 * width), 0, static_cast<int>(0.1 * width), height};
}

// False as well while the row has no menu parent, since the cast of a null parent gives null.
bool VelocityCurvePopupItem::IsMenuHighlighted() const
{
    const auto* row = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return row != nullptr && row->isItemHighlighted();
}

void VelocityCurvePopupItem::PaintBackground(juce::Graphics& graphics)
{
    const int width = getWidth();
    const int height = getHeight();
    const bool highlighted = IsMenuHighlighted();
    graphics.setColour(highlighted ? GetHoverColour() : mBackground);
    graphics.fillRect(getLocalBounds());
    graphics.setColour(highlighted || mIsCurrent ? mHighlightTextColour : GetTextColour());
    // The lower bound keeps the font height above zero for a row that has no height yet.
    graphics.setFont(GetFont().withHeight(std::clamp(0.55f * static_cast<float>(height), 0.1f, 10000.0f)));
    graphics.drawText(mShownText, TextArea(width, height), juce::Justification::centredLeft, true);
    if (!mIsUserCurve || !mIconFont.has_value())
        return;
    graphics.setFont(mIconFont->withHeight(std::max(0.7f * static_cast<float>(height), 0.1f)));
    // Centred on its zone, wider than it: a text wider than its box would lose the glyph.
    const juce::Rectangle<int> zone = GlyphArea(width, height);
    // For a zone 20 wide and 20 high the box becomes 40 wide around the same centre.
    graphics.drawText(juce::String::fromUTF8(LocalPresetPopupItem::kDeleteGlyph),
                      zone.withSizeKeepingCentre(std::max(zone.getWidth(), 2 * height), height),
                      juce::Justification::centred, false);
}

void VelocityCurvePopupItem::mouseDown(const juce::MouseEvent& event)
{
    if (!mIsUserCurve)
        return;
    // The comparison is strict: at 200 wide, 187 asks for removal and 186 does not. Once the
    // record is gone the press has no effect.
    if (static_cast<double>(juce::roundToInt(event.position.x)) > DeleteZoneStart(getWidth()))
        if (const std::shared_ptr<SVelocityMenuState> state = mMenuState.lock())
            state->mDeleteRequested = true;
}
} // namespace JuceKelvoraLib
