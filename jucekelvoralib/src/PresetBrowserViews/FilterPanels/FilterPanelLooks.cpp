/*
 * Picks title colours, writes colours as text and computes separator rectangles from the arguments
 * alone; the functions share no state and can be called in any order.
 */
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/FilterPanelLooks.h"

#include <algorithm>
#include <cstdio>

namespace JuceKelvoraLib
{
namespace
{
constexpr uint32_t kUnset = 0x00FFFFFFu;

uint32_t OrElse(uint32_t colour, uint32_t fallback)
{
    return colour == kUnset ? fallback : colour;
}
} // namespace

uint32_t ChooseTitleColour(const STitleColours& colours, bool anySelected)
{
    return anySelected ? OrElse(colours.mTitleTextSelected, colours.mTextActive)
                       : OrElse(colours.mTitleText, colours.mDrawableText);
}

std::string ColourToText(uint32_t argb)
{
    // Eight digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(argb));
    return text;
}

std::vector<SSeparatorPlace> PlaceSeparators(const SSeparatorLayout& layout)
{
    std::vector<SSeparatorPlace> places;
    if (!layout.mSeparator || layout.mElemByRow <= 0)
        return places;
    const size_t perRow = static_cast<size_t>(layout.mElemByRow);
    const int offset =
        layout.mHasTitleBounds ? static_cast<int>(static_cast<float>(layout.mTitleTop) * layout.mVerticalScale) : 0;
    const int height = std::max(1, static_cast<int>(2.0f * layout.mVerticalScale));
    // Places start out invisible, so a separator skipped below still has its entry at k - 1.
    places.resize(layout.mSeparatorCount);
    for (size_t k = 1; k <= layout.mSeparatorCount; ++k)
    {
        // With N 3 and seven visible tops, k 1 uses index 3 and k 2 index 6; k 3 would need index
        // 9 and stays hidden.
        const size_t at = k * perRow;
        if (at >= layout.mVisibleTops.size())
            continue;
        places[k - 1] = {true, 0, layout.mVisibleTops[at] - offset, layout.mWidth, height};
    }
    return places;
}
} // namespace JuceKelvoraLib
