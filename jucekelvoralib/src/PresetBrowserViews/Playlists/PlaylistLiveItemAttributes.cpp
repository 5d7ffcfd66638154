// The stage view's item look: read once from the layout, given to every item it builds.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveItemAttributes.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <climits>

namespace JuceKelvoraLib
{
namespace U = DeclarativeUI::UIBuilderUtils;

void PlaylistLiveItemAttributes::ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* style = U::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                            shared.mPredefinedStyles, shared.mStringConstants);
    const KColour& colours = *KColour::Instance();
    // The field's present value goes in as the fallback and the result comes back into the same
    // field.
    const auto colour = [&](const char* name, juce::Colour& field) {
        field = colours.GetColourAttributeOr(name, node, style, field, shared);
    };
    colour("item-text-color-active", mTextColorActive);
    colour("item-text-color-inactive", mTextColorInactive);
    colour("item-bg-color-active", mBgColorActive);
    colour("item-hover-color", mHoverColor);
    // The height is checked in a local first, so a rejected value such as 0 leaves mItemHeight as
    // it was. The colours read above have been stored by then.
    const int height = U::CheckAttributeRange<int>("item-height", node, style, mItemHeight, shared.mConstants, INT_MAX);
    // A height of 0 would give empty items and a negative one inverted bounds.
    if (height < 1)
        throw CException("item-height must be at least 1, not " + std::to_string(height), "ReadAttributes", __LINE__);
    mItemHeight = height;
    mTextXPos = U::CheckAttributeRange<int>("item-text-x-pos", node, style, mTextXPos, shared.mConstants, INT_MAX);
}

// Sets only the look shared by song and preset items. Bounds, text, font, toggle state and the off
// background stay with the caller.
void PlaylistLiveItemAttributes::ApplyToItem(Button& item, float scale) const
{
    item.SetInactiveTextColour(mTextColorInactive);
    item.SetActiveTextColour(mTextColorActive);
    item.SetHoverColourOfBothStates(mHoverColor);
    // The on state's background also marks an on item as selected.
    item.SetStateBackgroundColour(true, mBgColorActive);
    item.SetJustification(juce::Justification::centredLeft);
    item.SetBorderThickness(0);
    item.SetBorder(false);
    item.SetTextX(static_cast<int>(static_cast<float>(mTextXPos) * scale));
}

// The fraction is cut off, not rounded: 60 at a scale of 1.25 gives 75, and 1 at 0.5 gives 0. Both
// columns treat a total height of 0 as empty and hide.
int PlaylistLiveItemAttributes::ItemPixels(float scale) const
{
    return static_cast<int>(static_cast<float>(mItemHeight) * scale);
}

// An item of 60 pixels gets a font of about 26.4. The lower limit keeps the font height above 0
// even for an item of 0 pixels.
float PlaylistLiveItemAttributes::FontHeightFor(int itemPixels)
{
    return std::clamp(kFontShare * static_cast<float>(itemPixels), kMinFontHeight, kMaxFontHeight);
}
} // namespace JuceKelvoraLib
