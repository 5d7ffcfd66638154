// The browser's banks in a host as a new user meets them: each bank's tile shows its picture,
// and the pointer resting on "Basics" opens the hover panel beside it after the hover time
// with the bank's picture, its name and its sentence from the shipped descriptions. Points come
// from the installed layout's constants and the panel's placement rule.

#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
using PixelChecks::NearColour;

using BankHoverInHostTest = DemoHost::EditorInHostTest;

// How many points of a grid over the area match the picture drawn into it at its own size.
int MatchingPoints(const juce::Image& shown, juce::Point<int> origin, const juce::Image& picture, int& points)
{
    int matching = 0;
    points = 0;
    for (int y = 4; y < picture.getHeight() - 4; y += 6)
        for (int x = 4; x < picture.getWidth() - 4; x += 6)
        {
            ++points;
            matching += NearColour(shown.getPixelAt(origin.x + x, origin.y + y), picture.getPixelAt(x, y), 24) ? 1 : 0;
        }
    return matching;
}

int Inked(const juce::Image& shown, const juce::Rectangle<int>& area, juce::Colour ink)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += NearColour(shown.getPixelAt(x, y), ink, 40) ? 1 : 0;
    return count;
}

TEST_F(BankHoverInHostTest, RestingOnABankOpensItsPictureNameAndDescriptionNeedsDisplay)
{
    const juce::File resources = juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources");
    juce::String error;
    const std::optional<DemoHost::SLayoutConstants> layout =
        DemoHost::ReadLayoutConstants(resources.getChildFile("Vexo V_gui.xml"), error);
    ASSERT_TRUE(layout.has_value()) << error;
    const DemoHost::SLayoutConstants& c = *layout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "BROWSER_W", "BROWSER_H",
                             "BROWSER_PAD", "PANEL_TOP", "PACKS_TOP", "FILTER_HEAD_H", "FILTER_W", "BANK_TILE_H",
                             "BANKS_PER_PAGE", "BANK_IMAGE_PAD", "BANK_IMAGE_TOP", "HOVER_W", "HOVER_H",
                             "HOVER_IMAGE_H", "TITLE_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"BG_TITLEBAR", "INK_BRIGHT", "INK_LABEL"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;
    const juce::Image basics = juce::ImageFileFormat::loadFrom(resources.getChildFile("images/banks/Basics.png"));
    ASSERT_TRUE(basics.isValid()) << "the bundle ships no picture of Basics";
    ASSERT_TRUE(resources.getChildFile("descriptions.xml").existsAsFile()) << "the bundle ships no descriptions";

    DemoHost::XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_EQ(mEditor->getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "the editor opens at its layout's size";

    // The banks' first page: "Factory", then "Basics" (the factory banks by name after it), each
    // tile a column of the panel, 1 px apart at the least and spread over its width.
    const int perPage = static_cast<int>(c.Number("BANKS_PER_PAGE"));
    const int panelW = static_cast<int>(c.Number("FILTER_W"));
    const int tileW = (panelW - (perPage - 1)) / perPage;
    const int spacing = perPage > 1 ? (panelW - perPage * tileW) / (perPage - 1) : 0;
    const int tileH = static_cast<int>(c.Number("BANK_TILE_H"));
    const juce::Point<int> browser(static_cast<int>(c.Number("BROWSER_LEFT")), static_cast<int>(c.Number("PANEL_TOP")));
    // In the browser's coordinates.
    const juce::Rectangle<int> tile(static_cast<int>(c.Number("BROWSER_PAD")) + tileW + spacing,
                                    static_cast<int>(c.Number("PACKS_TOP") + c.Number("FILTER_HEAD_H")), tileW, tileH);
    // The tile's picture: square, inset from the tile's sides, below its top.
    const int inset = static_cast<int>(c.Number("BANK_IMAGE_PAD"));
    const juce::Rectangle<int> tilePicture(tile.getX() + inset, tile.getY() + static_cast<int>(c.Number("BANK_IMAGE_TOP")),
                                           tileW - 2 * inset, tileW - 2 * inset);

    // The hover panel centred on the tile, a quarter of its height above the tile's centre, kept
    // inside the browser; its picture square at its top centre, then the title, then the text.
    const int hoverW = static_cast<int>(c.Number("HOVER_W"));
    const int hoverH = static_cast<int>(c.Number("HOVER_H"));
    const int hoverX =
        std::clamp(tile.getX() + tile.getWidth() / 2 - hoverW / 2, 0, static_cast<int>(c.Number("BROWSER_W")) - hoverW);
    const int hoverY = std::clamp(tile.getY() + tile.getHeight() / 2 - hoverH / 4, 0,
                                  static_cast<int>(c.Number("BROWSER_H")) - hoverH);
    const juce::Rectangle<int> hover = juce::Rectangle<int>(hoverX, hoverY, hoverW, hoverH) + browser;
    const int pictureSide = static_cast<int>(c.Number("HOVER_IMAGE_H"));
    const juce::Point<int> picture(hover.getX() + (hoverW - pictureSide) / 2, hover.getY() + 8);
    const int titleTop = picture.y + pictureSide;
    const int titleH = static_cast<int>(c.Number("TITLE_H"));
    const juce::Rectangle<int> title(hover.getX() + 8, titleTop, hoverW - 16, titleH);
    const juce::Rectangle<int> text(hover.getX() + 8, titleTop + titleH, hoverW - 16, hover.getBottom() - titleTop - titleH);
    ASSERT_LT(picture.y + pictureSide, hover.getBottom());

    const juce::Point<int> browse(static_cast<int>(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2),
                                  static_cast<int>(c.Number("HEADER_H") / 2));
    const juce::Point<int> tileCentre = tile.getCentre() + browser;
    // The first start's scan fills the banks: the tile shows the picture of Basics. A click that
    // another test's window took is made again.
    const auto tileShowsItsPicture = [&] {
        const juce::Image shown = AreaAt(mWindow->getLocalBounds());
        if (!shown.isValid())
            return false;
        const juce::Image scaled = basics.rescaled(tilePicture.getWidth(), tilePicture.getHeight(),
                                                   juce::Graphics::highResamplingQuality);
        int points = 0;
        const int matching = MatchingPoints(shown, tilePicture.getPosition() + browser, scaled, points);
        return matching * 10 >= points * 7;
    };
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt)
    {
        pointer.Click(mWindow->getWindowHandle(), browse.x, browse.y);
        opened = TestWaits::PumpUntil(tileShowsItsPicture);
    }
    ASSERT_TRUE(opened) << "the tile of Basics never showed its picture; " << KeepPicture("banks");
    int points = 0;
    const juce::Image before = AreaAt(mWindow->getLocalBounds());
    EXPECT_LT(MatchingPoints(before, picture, basics, points) * 2, points) << "no panel before the pointer rests";

    // The pointer comes to rest on the tile; the panel opens once the hover time has passed.
    pointer.MoveTo(mWindow->getWindowHandle(), tileCentre.x - 1, tileCentre.y - 1);
    pointer.MoveTo(mWindow->getWindowHandle(), tileCentre.x, tileCentre.y);
    const auto panelShown = [&](const juce::Image& shown) {
        return shown.isValid() && MatchingPoints(shown, picture, basics, points) * 10 >= points * 9;
    };
    juce::Image shown;
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return panelShown(shown = AreaAt(mWindow->getLocalBounds())); }))
        << "the hover panel never showed the picture of Basics; " << KeepPicture("bank-hover", shown);
    EXPECT_TRUE(NearColour(shown.getPixelAt(hover.getX() + 3, title.getCentreY()), c.Colour("BG_TITLEBAR")))
        << "the panel's background";
    EXPECT_GT(Inked(shown, title, c.Colour("INK_BRIGHT")), 20) << "the bank's name in the title";
    EXPECT_GT(Inked(shown, text, c.Colour("INK_LABEL")), 40) << "the bank's sentence in the text";
}
} // namespace
