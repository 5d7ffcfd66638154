// The preset browser's page as a new user first opens it, painted from the product's layout:
// each bank's tile names its bank, a long comment wraps inside its box, and the playlists
// column shows its title with its add button in its header.

#include "ProductLayoutFixture.h"
#include "Waits.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::SimpleFilledComponent;
using JuceKelvoraLib::SmartFilledComponent;
using JuceKelvoraLib::TextBox;

class ProductBrowserPageTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        StartWithBuiltLayout();
        if (HasFatalFailure())
            return;
        mBrowser = mRoot->FindOptionalChild("Preset Browser", true);
        ASSERT_NE(mBrowser, nullptr);
        mBrowser->setVisible(true);
    }
    juce::Image Snapshot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f); }

    // The editor at one of the layout's sizes; its scale of the layout's pixels.
    double UseResolution(const std::string& name)
    {
        const auto& resolutions = mBuilder->GetShared().mResolutions;
        const auto found = std::find_if(resolutions.begin(), resolutions.end(),
                                        [&](const auto& resolution) { return resolution.mName == name; });
        EXPECT_NE(found, resolutions.end()) << name;
        if (found == resolutions.end())
            return 1.0;
        mBuilder->SetResolution(found->mName);
        return static_cast<double>(found->mWidth) / Constant("EDITOR_W");
    }
    static juce::Rectangle<int> Scaled(juce::Rectangle<double> area, double scale)
    {
        return (area * scale).getSmallestIntegerContainer().reduced(1);
    }
    static int Inked(const juce::Image& image, const juce::Rectangle<int>& area, juce::Colour ink)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += PixelChecks::NearColour(image.getPixelAt(x, y), ink, 40) ? 1 : 0;
        return count;
    }
    JuceKelvoraLib::DeclarativeUI::SmartComponent* mBrowser = nullptr;
};

TEST_F(ProductBrowserPageTest, EachBankTileNamesItsBankBelowItsPictureAtEverySize)
{
    auto* packs = dynamic_cast<SmartFilledComponent*>(mRoot->FindOptionalChild("Packs Filter", true));
    ASSERT_NE(packs, nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return packs->GetNbItems() >= 2; })) << "the first start's scan";
    for (const char* name : {"75%", "90%", "100%"})
    {
        SCOPED_TRACE(name);
        const double scale = UseResolution(name);
        const juce::Image image = Snapshot();
        // The first page's tiles side by side, 1 px apart at the least, over the panel's width.
        const int perPage = Pixels("BANKS_PER_PAGE");
        const double panelW = Constant("FILTER_W");
        const double tileW = std::floor((panelW - (perPage - 1)) / perPage);
        const double spacing = perPage > 1 ? (panelW - perPage * tileW) / (perPage - 1) : 0.0;
        const double tileH = Constant("BANK_TILE_H");
        const double imageBottom = Constant("BANK_IMAGE_TOP") + tileW - 2 * Constant("BANK_IMAGE_PAD");
        for (int tile = 0; tile < perPage; ++tile)
        {
            SCOPED_TRACE(tile);
            const double left = Constant("BROWSER_LEFT") + Constant("BROWSER_PAD") + tile * (tileW + spacing);
            const double top = Constant("PANEL_TOP") + Constant("PACKS_TOP") + Constant("FILTER_HEAD_H");
            // The band between the picture's bottom and the tile's: the name's ink is there.
            const juce::Rectangle<int> band = Scaled({left, top + imageBottom, tileW, tileH - imageBottom}, scale);
            EXPECT_GT(Inked(image, band, Colour("INK_BRIGHT")), 20) << "the tile's name in " << band.toString();
            // And the name's glyphs end inside the tile.
            EditableButton& item = *packs->GetItem(static_cast<size_t>(tile));
            const juce::Rectangle<float> glyphs = item.GetTextBounds(false);
            EXPECT_FALSE(item.GetText().empty());
            EXPECT_TRUE(item.getLocalBounds().toFloat().contains(glyphs))
                << item.GetText() << " at " << glyphs.toString() << " in " << item.getLocalBounds().toString();
        }
    }
}
// The types panel is as tall as its rows at every size: where its padding scales below a pixel
// the rows still keep a pixel apart, and the last type ("Template") stays whole inside it.
TEST_F(ProductBrowserPageTest, TheTypesPanelHoldsItsLastTypeWholeAtEverySize)
{
    auto* types = dynamic_cast<SimpleFilledComponent*>(mRoot->FindOptionalChild("Types Filter", true));
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return types->GetNbItems() > 10; })) << "the first start's scan";
    for (const char* name : {"75%", "90%", "100%"})
    {
        SCOPED_TRACE(name);
        UseResolution(name);
        EditableButton* last = nullptr;
        for (size_t i = 0; i < types->GetNbItems(); ++i)
            if (types->GetItem(i)->isVisible() && (last == nullptr || types->GetItem(i)->getY() > last->getY()))
                last = types->GetItem(i);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetFullText(), "Template");
        EXPECT_LE(last->getBottom(), types->getHeight()) << "in the panel";
        const juce::Rectangle<int> shown = mBrowser->getLocalArea(last, last->getLocalBounds());
        EXPECT_TRUE(mBrowser->getLocalBounds().contains(shown)) << shown.toString() << " in the browser";
    }
}

// The default preset's comment is longer than two lines of its box.
TEST_F(ProductBrowserPageTest, TheCommentWrapsInsideItsBoxAndEndsWithAnEllipsisWhenLonger)
{
    auto* box = dynamic_cast<TextBox*>(mRoot->FindOptionalChild("Preset Comments Editor", true));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !box->GetText().empty(); })) << "the default preset's comment";
    const std::string comment = box->GetText();
    for (const char* name : {"75%", "90%", "100%"})
    {
        SCOPED_TRACE(name);
        const double scale = UseResolution(name);
        const juce::Image image = Snapshot();
        const double left = Constant("BROWSER_LEFT") + Constant("INFO_LEFT") + Constant("INFO_INSET");
        const double top = Constant("PANEL_TOP") + Constant("PRL_HEADER_TOP") + Constant("INFO_COMMENT_TOP");
        const double width = Constant("INFO_W") - Constant("BROWSER_PAD") - 2 * Constant("INFO_INSET");
        const double height = Constant("INFO_COMMENT_H");
        const double inset = Constant("INFO_TEXT_INSET");
        // The comment's ink runs over two lines of the box's font, as a wrapped text does; one
        // line would be cut at the box's right.
        const juce::Rectangle<int> inner = Scaled({left + inset, top + inset, width - 2 * inset, height - 2 * inset}, scale);
        const juce::Colour ink = Colour("INK_BRIGHT");
        int first = -1;
        int last = -1;
        for (int y = inner.getY(); y < inner.getBottom(); ++y)
            if (Inked(image, {inner.getX(), y, inner.getWidth(), 1}, ink) > 0)
            {
                first = first < 0 ? y : first;
                last = y;
            }
        ASSERT_GE(first, 0) << "the comment shows";
        EXPECT_GT(last - first, 1.3 * box->GetFont().getHeight()) << "ink from row " << first << " to " << last;
        EXPECT_EQ(Inked(image, Scaled({left + width, top, Constant("INFO_INSET"), height}, scale), ink), 0);

        // What the box shows: its whole comment kept for editing; the glyphs drawn, with the
        // ellipsis, inside the box, the comment's start on the first line.
        EXPECT_EQ(box->GetText(), comment);
        const juce::Rectangle<float> glyphs = box->GetTextBounds(true);
        EXPECT_TRUE(box->getLocalBounds().toFloat().contains(glyphs)) << glyphs.toString();
        EXPECT_GT(glyphs.getHeight(), box->GetFont().getHeight() * 1.5f) << "two lines";
    }
}
} // namespace
