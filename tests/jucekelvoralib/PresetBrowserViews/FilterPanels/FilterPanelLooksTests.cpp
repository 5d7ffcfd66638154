// The title colour and the separator places of the filter lists, as tables.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/FilterPanelLooks.h"

#include <gtest/gtest.h>

namespace
{
using namespace JuceKelvoraLib;

constexpr uint32_t kUnset = 0x00FFFFFFu;

// An unselected title takes its own colour or else the drawable's; a selected one takes the
// selected colour or else the active one. The colours in a row all differ, so the result shows
// which was used.
TEST(FilterPanelLooks, TheTitleColourFallsBackOnItsUnsetAttributes)
{
    const struct
    {
        uint32_t title;
        uint32_t drawable;
        uint32_t titleSelected;
        uint32_t active;
        bool selected;
        uint32_t expected;
    } cases[] = {
        {0xFF010203u, 0xFF0A0B0Cu, 0xFF111111u, 0xFF222222u, false, 0xFF010203u},
        {kUnset, 0xFF0A0B0Cu, 0xFF111111u, 0xFF222222u, false, 0xFF0A0B0Cu},
        {0xFF010203u, 0xFF0A0B0Cu, 0xFF111111u, 0xFF222222u, true, 0xFF111111u},
        {0xFF010203u, 0xFF0A0B0Cu, kUnset, 0xFF222222u, true, 0xFF222222u},
    };
    for (const auto& c : cases)
    {
        const STitleColours colours{c.title, c.drawable, c.titleSelected, c.active};
        EXPECT_EQ(ChooseTitleColour(colours, c.selected), c.expected) << std::hex << c.expected;
    }
    // Eight upper-case digits, alpha first, with leading zeros kept.
    EXPECT_EQ(ColourToText(0xFF112233u), "FF112233");
    EXPECT_EQ(ColourToText(0x00ABCDEFu), "00ABCDEF");
}

// A separator belongs to the item that starts a row after the first: with four by row that is item
// 4 at 96, item 8 at 192 and item 12. The scaled title top, 20 * 1.5 = 30, is subtracted from
// each.
TEST(FilterPanelLooks, SeparatorsSitAtTheRowStartsBelowTheTitleOffset)
{
    SSeparatorLayout layout;
    layout.mSeparator = true;
    layout.mElemByRow = 4;
    for (int i = 0; i < 10; ++i)
        layout.mVisibleTops.push_back(i * 24);
    layout.mSeparatorCount = 3;
    layout.mWidth = 160;
    layout.mHasTitleBounds = true;
    layout.mTitleTop = 20;
    layout.mVerticalScale = 1.5f;
    const std::vector<SSeparatorPlace> places = PlaceSeparators(layout);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(places[0].mVisible);
    EXPECT_EQ(places[0].mY, 96 - 30);
    // A thickness of 2 scaled by 1.5; further down, 2 * 0.2 = 0.4 is raised to 1.
    EXPECT_EQ(places[0].mHeight, 3);
    EXPECT_EQ(places[0].mWidth, 160);
    EXPECT_EQ(places[0].mX, 0);
    EXPECT_TRUE(places[1].mVisible);
    EXPECT_EQ(places[1].mY, 192 - 30);
    EXPECT_FALSE(places[2].mVisible) << "item 12 is past the ten visible ones";

    layout.mHasTitleBounds = false;
    layout.mVerticalScale = 0.2f;
    EXPECT_EQ(PlaceSeparators(layout)[0].mY, 96) << "no title bounds, no offset";
    EXPECT_EQ(PlaceSeparators(layout)[0].mHeight, 1) << "at least one pixel";

    // Zero columns mean no row starts, so the list is empty.
    layout.mElemByRow = 0;
    EXPECT_TRUE(PlaceSeparators(layout).empty());
    layout.mElemByRow = 4;
    layout.mSeparator = false;
    EXPECT_TRUE(PlaceSeparators(layout).empty());
}
} // namespace
