// The preset browser's result-list header in the product, at every resolution the editor
// offers: its three buttons (the third column's menu, featured first, favourites first) sit
// in a row of their own, and every column title is drawn whole in its column, under none of
// them. The header's own drawing is painted into an image and looked at where the layout
// puts the buttons and the columns.

#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultListHeader.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::PresetBrowserResultListHeader;
using JuceKelvoraLib::SResultListColumn;

class ProductResultListHeaderTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    // A pixel of drawn text: away from the header's empty background.
    static bool IsInk(juce::Colour seen, juce::Colour background)
    {
        const auto apart = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); };
        return apart(seen.getAlpha(), background.getAlpha()) + apart(seen.getRed(), background.getRed()) +
                   apart(seen.getGreen(), background.getGreen()) + apart(seen.getBlue(), background.getBlue()) >
               96;
    }
    // The ink's columns in [x0, x1) × [y0, y1): its leftmost and rightmost x, or {-1, -1}.
    static std::pair<int, int> InkSpan(const juce::Image& image, juce::Colour background, int x0, int x1, int y0, int y1)
    {
        std::pair<int, int> span{-1, -1};
        for (int x = std::max(0, x0); x < std::min(x1, image.getWidth()); ++x)
            for (int y = std::max(0, y0); y < std::min(y1, image.getHeight()); ++y)
                if (IsInk(image.getPixelAt(x, y), background))
                {
                    span.first = span.first < 0 ? x : span.first;
                    span.second = x;
                    break;
                }
        return span;
    }
    // The first run of ink in [x0, x1) × [y0, y1), up to three columns without any (more than
    // letters leave between them): a title, not the sort arrow set apart right of it.
    static std::pair<int, int> FirstInkRun(const juce::Image& image, juce::Colour background, int x0, int x1, int y0,
                                           int y1)
    {
        std::pair<int, int> span = InkSpan(image, background, x0, x1, y0, y1);
        span.second = span.first;
        for (int x = span.first; span.first >= 0 && x < std::min(x1, image.getWidth()); ++x)
        {
            const std::pair<int, int> next = InkSpan(image, background, x, x + 3, y0, y1);
            if (next.first < 0)
                break;
            span.second = std::max(span.second, next.second);
        }
        return span;
    }
};

TEST_F(ProductResultListHeaderTest, NoColumnTitleLiesUnderAButtonAndEachIsWholeAtEveryResolution)
{
    auto* header = dynamic_cast<PresetBrowserResultListHeader*>(mRoot->FindOptionalChild("PRL Header", true));
    ASSERT_NE(header, nullptr);
    std::vector<juce::Component*> buttons;
    for (const char* name : {"PRL Header Sel Button 3", "PRL Header Featured Button", "PRL Header Favorites Button"})
    {
        buttons.push_back(mRoot->FindOptionalChild(name, true));
        ASSERT_NE(buttons.back(), nullptr) << name;
    }
    const auto& resolutions = mBuilder->GetShared().mResolutions;
    ASSERT_EQ(resolutions.size(), 3u);
    for (const auto& resolution : resolutions)
    {
        SCOPED_TRACE(resolution.mName);
        mBuilder->SetResolution(resolution.mName);
        const double scale = static_cast<double>(resolution.mWidth) / Constant("EDITOR_W");
        ASSERT_NEAR(header->getWidth(), Constant("PRL_W") * scale, 1.5);
        const int width = header->getWidth();
        const int height = header->getHeight();
        // Above the bar the header draws along its bottom.
        const int inkBottom = height - static_cast<int>(5 * scale);

        juce::Image image(juce::Image::ARGB, width, height, true);
        {
            juce::Graphics graphics(image);
            header->PaintBackground(graphics);
        }
        // The top left corner: no title and no button there.
        const juce::Colour background = image.getPixelAt(1, 1);

        for (juce::Component* button : buttons)
        {
            const juce::Rectangle<int> area = header->getLocalArea(button, button->getLocalBounds());
            ASSERT_FALSE(area.isEmpty()) << button->getName();
            EXPECT_EQ(InkSpan(image, background, area.getX(), area.getRight(), area.getY(), area.getBottom()).first, -1)
                << "a title under " << button->getName() << " at " << area.toString();
        }

        // Each title whole in its column: as wide as the same text drawn alone, at the height the
        // header's titles have (the layout's font size, scaled).
        const std::vector<SResultListColumn>& columns = header->GetColumns();
        ASSERT_EQ(columns.size(), 3u);
        const juce::Font font = juce::Font().withHeight(static_cast<float>(Constant("PRL_FONT") * scale));
        for (const SResultListColumn& column : columns)
        {
            SCOPED_TRACE(column.mTitle);
            const std::pair<int, int> drawn =
                FirstInkRun(image, background, column.mTextX, column.mTextX + column.mTextWidth, 0, inkBottom);
            ASSERT_GE(drawn.first, column.mTextX) << "the title is drawn in its column";

            juce::Image alone(juce::Image::ARGB, 4 * width, height, true);
            {
                juce::Graphics graphics(alone);
                graphics.setColour(juce::Colours::white);
                graphics.setFont(font);
                graphics.drawText(juce::String(column.mTitle), 0, 0, 4 * width, height,
                                  juce::Justification::centredLeft, false);
            }
            const std::pair<int, int> whole =
                InkSpan(alone, juce::Colours::transparentBlack, 0, alone.getWidth(), 0, height);
            ASSERT_GE(whole.first, 0);
            EXPECT_NEAR(drawn.second - drawn.first, whole.second - whole.first, 2) << "no letter left out";
        }
    }
}
} // namespace
#endif
