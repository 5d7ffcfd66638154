// The browser's results in a library larger than their box: the Down key walks the rows past
// the box's last one, the selected row stays in sight and the scroll bar beside the rows shows
// how far the list has scrolled.

#include "BrowserInHostFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using PixelChecks::NearColour;
using ResultListScrollInHostTest = DemoHost::BrowserInHostTest;

TEST_F(ResultListScrollInHostTest, ThirtyDownsFromTheFirstRowSelectAndLoadTheThirtyFirstInSightNeedsDisplay)
{
    // At least 48 presets, whatever the factory library holds.
    for (int index = 1; mNames.size() < 48; ++index)
    {
        char name[16];
        std::snprintf(name, sizeof name, "Step %02d", index);
        ASSERT_NO_FATAL_FAILURE(AddUserPreset(name));
    }
    ASSERT_NO_FATAL_FAILURE(OpenBrowserInNameOrder());
    const std::vector<std::string> order = ByName(mNames);
    const juce::Rectangle<int> box = ListBox();
    const juce::Rectangle<int> strip = ScrollBarStrip();
    ASSERT_GT(static_cast<double>(order.size()) * N("PRL_PITCH"), N("PRL_BODY_H")) << "more rows than the box holds";

    ClickRow(0);
    ASSERT_TRUE(WaitLoaded(order[0])) << LoadedName();
    // The bar's thumb at the top of its strip: the colour there, which the strip's foot lacks.
    const int middle = strip.getCentreX();
    const juce::Colour thumb = PixelAt(middle, strip.getY() + 10);
    const juce::Colour track = PixelAt(middle, strip.getBottom() - 2);
    ASSERT_FALSE(NearColour(thumb, track, 4)) << "a thumb shorter than its strip: " << thumb.toDisplayString(true);
    const auto thumbTop = [&] {
        for (int y = strip.getY(); y < strip.getBottom(); ++y)
            if (NearColour(PixelAt(middle, y), thumb, 4))
                return y;
        return -1;
    };
    EXPECT_LE(thumbTop(), strip.getY() + 10);

    for (int step = 0; step < 30; ++step)
        Type("{Down}");
    EXPECT_TRUE(WaitLoaded(order[30])) << "the 31st preset loaded: " << LoadedName();

    // The selected row lies wholly inside the box, its name's ink inside it too.
    const juce::Colour active = C().Colour("BG_RESULT_ACTIVE");
    const int x = box.getX() + 4;
    int top = -1;
    int bottom = -1;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        if (NearColour(PixelAt(x, y), active, 4))
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    ASSERT_GE(top, 0) << "no selected row inside the box; " << KeepPicture("result-list-scrolled");
    EXPECT_GE(bottom - top + 1, static_cast<int>(N("PRL_PITCH")) - 2) << "the whole row";
    const juce::Rectangle<int> name(box.getX(), top, static_cast<int>(N("PRL_COL_1")), bottom - top + 1);
    EXPECT_GT(Inked(AreaAt(name), C().Colour("INK_BRIGHT")), 10) << "its name in sight";
    EXPECT_GT(thumbTop(), strip.getY() + 20) << "the thumb moved down";
}
} // namespace
