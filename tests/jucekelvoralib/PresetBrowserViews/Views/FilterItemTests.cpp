/*
 * Paints a FilterItem's gradient outline into an off-screen image and compares single pixels with
 * the expected colours, once for the released and once for the pressed state.
 */
#include "../../DeclarativeUI/FakeParameterController.h"
#include "../../widgets/controls/ButtonTestSupport.h"
#include "../../widgets/WidgetFromSnippet.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/FilterItem.h"

#include <gtest/gtest.h>

using JuceKelvoraLib::FilterItem;

namespace
{
class FilterItemTest : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    juce::Image Border(bool pressed)
    {
        // The item gets the same 100 by 24 size as the image and the outline rectangle, so the
        // outline runs along the image's border.
        auto item = Make<FilterItem>(R"(<filteritem editable="1"/>)", &FilterItem::Create, 100, 24);
        EXPECT_TRUE(item->IsEditable());
        // The image starts fully transparent, so an alpha of 0 in the middle later proves that the
        // inside was left unpainted.
        juce::Image image(juce::Image::ARGB, 100, 24, true);
        juce::Graphics graphics(image);
        item->PaintGradientOutline(graphics, juce::Colour(0xFFFF0000u), juce::Colour(0xFF0000FFu), pressed, 0, 0, 100,
                                   24, 6);
        return image;
    }
};
} // namespace

// The pressed state swaps nothing: the top stays in the first colour.
TEST_F(FilterItemTest, TheBorderIsFirstColourAboveSecondBelowAndDarkAtTheSides)
{
    for (bool pressed : {false, true})
    {
        const juce::Image image = Border(pressed);
        struct SCase
        {
            int mX, mY;
            uint32_t mArgb;
        };
        // Points halfway along the edges, away from the corners: in an image of 100 by 24 the last
        // row is 23 and the last column 99.
        const SCase cases[] = {
            {50, 0, 0xFFFF0000u},
            {50, 23, 0xFF0000FFu},
            {0, 12, FilterItem::kSideColour},
            {99, 12, FilterItem::kSideColour},
        };
        for (const SCase& test : cases)
            EXPECT_TRUE(ButtonTest::Near(image.getPixelAt(test.mX, test.mY).getARGB(), test.mArgb, 3))
                << pressed << " (" << test.mX << ", " << test.mY << ") "
                << image.getPixelAt(test.mX, test.mY).toDisplayString(true);
        // Inside the stroke nothing is painted.
        EXPECT_EQ(image.getPixelAt(50, 12).getAlpha(), 0) << pressed;
    }
}
