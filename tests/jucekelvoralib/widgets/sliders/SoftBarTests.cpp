// The soft bar's mouse zones, thumb bounds and marker lines, and the layout errors a new user
// meets.

#include "SliderTestSupport.h"

namespace SliderTest
{
namespace SoftBarCases
{
using JuceKelvoraLib::SoftBar;

// Every test gets its bar from Bar, built from layout attributes, then drives it directly with
// mouse events and geometry calls, without a window.
class SoftBarViews : public SliderFixture
{
protected:
    // The caller picks the size, since the expected pixels follow from it: 200 x 20 for the
    // horizontal bars, 20 x 200 for the vertical ones.
    std::unique_ptr<SoftBar> Bar(const std::string& attributes, int w, int h)
    {
        // The parameter has to exist before the build, because the layout refers to it by its
        // name.
        Param(1, "P", 0.5f);
        std::unique_ptr<ISlider> slider = Build("<softbar param=\"P\" " + attributes + "/>", w, h);
        // A unique_ptr cannot downcast by itself, so ownership passes through the raw pointer and
        // is taken up again on return.
        auto* bar = dynamic_cast<SoftBar*>(slider.release());
        EXPECT_NE(bar, nullptr);
        return std::unique_ptr<SoftBar>(bar);
    }
};

TEST_F(SoftBarViews, TheFeatureBarIsTheValueAreaUnderThePointer)
{
    // A thickness of 0.25 gives the feature bar 5 of the 20 pixels of height, rows 15 to 19. So y
    // = 17 lies in it and y = 5 in the main bar.
    auto bar = Bar("horizontal=\"1\" feature-bar-thickness=\"0.25\"", 200, 20);
    bar->mouseMove(Event(*bar, 100, 17, 0));
    EXPECT_EQ(bar->GetBarZone(), SoftBar::FeatureBar);
    EXPECT_TRUE(bar->IsValueAreaHovered());
    EXPECT_TRUE(bar->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    bar->mouseMove(Event(*bar, 100, 5, 0));
    EXPECT_EQ(bar->GetBarZone(), SoftBar::MainBar);
    EXPECT_FALSE(bar->IsValueAreaHovered());
    EXPECT_TRUE(bar->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    // Back onto the feature bar, so that leaving has a hovered zone and a resize cursor to undo.
    bar->mouseMove(Event(*bar, 100, 17, 0));
    {
        // The recorder starts after the move, so a repaint caused by entering the zone cannot
        // satisfy the check on leaving.
        RepaintRecorder repaints(*bar);
        bar->mouseExit(Event(*bar, 100, 30, 0));
        // A search rather than a comparison of the whole list: smaller repaints may come along, as
        // long as one covers the entire bar.
        EXPECT_NE(std::find(repaints.mAreas.begin(), repaints.mAreas.end(), bar->getLocalBounds()),
                  repaints.mAreas.end())
            << "leaving repaints";
    }
    EXPECT_EQ(bar->GetBarZone(), SoftBar::Outside);
    EXPECT_TRUE(bar->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));

    // The same point gave the resize cursor while the bar was enabled, so only the enabled state
    // can make the difference.
    bar->setEnabled(false);
    bar->mouseMove(Event(*bar, 100, 17, 0));
    EXPECT_TRUE(bar->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor))
        << "a disabled bar offers no resize cursor";
}

TEST_F(SoftBarViews, ThumbBoundsOverTheComponentOrTheMainBar)
{
    struct SCase
    {
        const char* mAttributes;
        int mW, mH;
        juce::Rectangle<float> mExpected;
    };
    // Position 0.25: the full-position thumb and the main bar's differ even on a centred bar.
    const SCase cases[] = {
        {"horizontal=\"1\"", 200, 20, {45, 0, 20, 20}},
        {"", 20, 200, {0, 135, 20, 20}},
        {"horizontal=\"1\" full-position=\"0\" margin-width=\"40\"", 200, 20, {55, 0, 20, 20}},
        {"full-position=\"0\" margin-height=\"40\"", 20, 200, {0, 125, 20, 20}},
    };
    // A 20 pixel thumb on 200 pixels travels 180: at 0.25 it starts at 45. A vertical bar counts
    // from the bottom, 180 x 0.75 = 135. With a margin of 40 the main bar runs from 20 to 180 and
    // the travel is 140: 20 + 35 = 55, or 20 + 105 = 125 when vertical.
    for (const SCase& each : cases)
    {
        auto bar = Bar(each.mAttributes, each.mW, each.mH);
        EXPECT_EQ(bar->GetThumbBounds(20, 0.25f), each.mExpected) << each.mAttributes;
    }
    auto bar = Bar("horizontal=\"1\"", 200, 20);
    EXPECT_EQ(bar->GetThumbBounds(20, 0.5f), juce::Rectangle<float>(90, 0, 20, 20));
    // Set on the member after the build, so the bar is otherwise the one that just gave a thumb at
    // 90.
    bar->mDragDirection = 2;
    EXPECT_TRUE(bar->GetThumbBounds(20, 0.5f).isEmpty()) << "a direction of 2 has no thumb";
}

TEST_F(SoftBarViews, MarkerLinesAreOnePixelInTheMarkerArea)
{
    auto bar = Bar("horizontal=\"1\" feature-bar-thickness=\"0.25\"", 200, 20);
    // The line is one pixel wide, so it travels 199 pixels, not 200: 0.2 x 199 = 39.8 and 0.8 x
    // 199 = 159.2. It stays inside the bar even at 1.
    EXPECT_EQ(bar->ValueMarkerLine(0.2f), juce::Rectangle<float>(39.8f, 15, 1, 5));
    EXPECT_EQ(bar->ValueMarkerLine(0.8f), juce::Rectangle<float>(159.2f, 15, 1, 5));
    {
        RepaintRecorder repaints(*bar);
        // The line from 39.8 to 40.8 touches the pixels 39 and 40, hence an area 2 wide. The one
        // from 159.2 to 160.2 touches 159 and 160.
        bar->RepaintValueMarkers(0.2f, 0.8f);
        EXPECT_EQ(repaints.mAreas,
                  (std::vector<juce::Rectangle<int>>{{39, 15, 2, 5}, {159, 15, 2, 5}}))
            << "only the integer bounds of the two lines";
    }

    // The image starts fully transparent, so any alpha found later comes from the marker.
    juce::Image image(juce::Image::ARGB, 200, 20, true);
    {
        // The graphics context ends with this scope, so the drawing is finished before the pixels
        // are read.
        juce::Graphics graphics(image);
        bar->PaintValueMarker(graphics, juce::Colour(0xFFFFFFFFu), juce::Colour(UI::kUnsetColour), 1, 0.8f);
    }
    // The line covers only 0.8 of pixel 159, so the check asks for some alpha and not for an
    // opaque pixel.
    EXPECT_GT(image.getPixelAt(159, 17).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(157, 17).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(159, 10).getAlpha(), 0) << "only in the feature bar";

    // Without a feature bar the marker area is the main bar, so the line crosses all 20 pixels.
    // Position 1 is y = 0, as vertical bars grow upward.
    auto vertical = Bar("", 20, 200);
    EXPECT_EQ(vertical->ValueMarkerLine(1.0f), juce::Rectangle<float>(0, 0, 20, 1)) << "the main bar, top";
}

TEST_F(SoftBarViews, LayoutErrorsNameTheSlider)
{
    Param(1, "P", 0.5f);
    struct SCase
    {
        const char* mAttributes;
        const char* mError;
    };
    // The first four cases are combinations that contradict each other, the last two are single
    // values. 3000000000 does not fit an int, and -1/0 is rejected as not finite instead of
    // reaching the geometry.
    const SCase cases[] = {
        {"inner-width=\"50\" margin-width=\"4\"", "Can't have both inner-width and margin-width for slider K"},
        {"inner-height=\"50\" margin-height=\"4\"", "Can't have both inner-height and margin-height for slider K"},
        {"feature-bar-margin=\"0.1\"",
         "Can't have feature-bar-margin if feature-bar-thickness is zero (no feature bar) for slider K"},
        {"is-feature-bar-first=\"1\"",
         "Can't have is-feature-bar-first if feature-bar-thickness is zero (no feature bar) for slider K"},
        {"inner-width=\"3000000000\"", "attribute inner-width too big: 3000000000.000000 (max 2147483647)"},
        {"span-thickness=\"-1/0\"", "attribute span-thickness is not a finite number"},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(BuildError(std::string("<softbar param=\"P\" ") + each.mAttributes + "/>"), each.mError)
            << each.mAttributes;
    // A build that fails must not leave a controller attached to the model. One check after the
    // loop covers all six failures.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}
} // namespace SoftBarCases
} // namespace SliderTest
