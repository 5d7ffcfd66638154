#pragma once

// The look of the stage view's item buttons (songs and presets), read from the layout
// element, and how one item is styled with it.

#include "basictools/XmlTools.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class Button;

struct PlaylistLiveItemAttributes
{
    static constexpr int32_t kDefaultItemHeight = 60;
    // The item font is this share of the item height, within the font limits.
    static constexpr float kFontShare = 0.44f;
    static constexpr float kMinFontHeight = 0.1f;
    static constexpr float kMaxFontHeight = 10000.0f;

    juce::Colour mTextColorActive{0u};
    juce::Colour mTextColorInactive{0u};
    juce::Colour mBgColorActive{0u};
    juce::Colour mHoverColor{0u};
    // Layout pixels, before the UI scale.
    int32_t mItemHeight = kDefaultItemHeight;
    int32_t mTextXPos = 0;

    // Attributes absent from the element and its style keep the current values. Throws the
    // builder's errors (a missing style, a number out of range, an item height below 1).
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    void ApplyToItem(Button& item, float scale) const;

    // The item height in pixels at the scale, and the item font's height for it.
    int ItemPixels(float scale) const;
    static float FontHeightFor(int itemPixels);
};
} // namespace JuceKelvoraLib
