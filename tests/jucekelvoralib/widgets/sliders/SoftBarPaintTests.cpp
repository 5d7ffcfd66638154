// The soft bar's pixels at computed points: the value in both directions, inner sizes and
// margins, bipolar bars and their centre line, the feature bar and what is drawn in it, the
// gradient, a bar first built with no size, and the disabled tint.

#include "SliderTestSupport.h"

#include <cmath>

namespace SliderTest
{
namespace SoftBarPaint
{
using JuceKelvoraLib::SoftBar;
// Must match the colours in kBarColours, as most pixels are compared exactly.
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBg = 0xFF202020u;
const std::string kBarColours = " fg-color=\"FF0000FF\" bg-color=\"FF202020\"";

class SoftBarPixels : public SliderFixture
{
protected:
    // A soft bar of the given attributes (colours added), its parameter at v.
    std::unique_ptr<SoftBar> Bar(const std::string& attributes, float v, int w, int h, bool colours = true)
    {
        // Pass false for colours when the attributes bring their own fg-color, or when nothing
        // opaque may lie under what is measured; otherwise the colours are appended to the
        // element.
        Param(1, "P", v);
        std::unique_ptr<ISlider> slider =
            Build("<softbar param=\"P\" " + attributes + (colours ? kBarColours : std::string()) + "/>", w, h);
        auto* bar = dynamic_cast<SoftBar*>(slider.get());
        EXPECT_NE(bar, nullptr);
        // Ownership passes from the base pointer to the returned one, so that the bar is deleted
        // once.
        slider.release();
        return std::unique_ptr<SoftBar>(bar);
    }

    // The region drawn alone into a transparent image of the bar's size.
    static juce::Image Region(SoftBar& bar, float from, float to)
    {
        // Cleared to transparent, so an alpha of 0 later means that the region left the pixel
        // alone.
        juce::Image image(juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
        juce::Graphics graphics(image);
        bar.PaintHighlightedRegion(graphics, juce::Colour(0xFFFF0000u), juce::Colour(UI::kUnsetColour),
                                   {false, false}, from, to);
        return image;
    }
};

TEST_F(SoftBarPixels, TheValueFillsFromTheStartInBothDirections)
{
    // 0.3 of 200 pixels is 60, so columns 0 to 59 are filled and column 60 is the first of the
    // background.
    auto horizontal = Bar("horizontal=\"1\"", 0.3f, 200, 20);
    const juce::Image across = SnapshotOf(*horizontal);
    for (int y = 0; y < 20; ++y)
    {
        EXPECT_EQ(across.getPixelAt(0, y).getARGB(), kBlue) << y;
        EXPECT_EQ(across.getPixelAt(59, y).getARGB(), kBlue) << y;
        EXPECT_EQ(across.getPixelAt(60, y).getARGB(), kBg) << y;
        EXPECT_EQ(across.getPixelAt(199, y).getARGB(), kBg) << y;
    }
    // The same 60 pixels counted from the bottom: rows 140 to 199.
    auto vertical = Bar("", 0.3f, 20, 200);
    const juce::Image up = SnapshotOf(*vertical);
    EXPECT_EQ(up.getPixelAt(10, 139).getARGB(), kBg);
    EXPECT_EQ(up.getPixelAt(10, 140).getARGB(), kBlue) << "the bar grows upwards";
    EXPECT_EQ(up.getPixelAt(10, 199).getARGB(), kBlue);
}

TEST_F(SoftBarPixels, InnerWidthIsAFractionAndAMarginIsPixels)
{
    // The margin is the total for both sides: 10 of 100 pixels leaves 0.9, and the 90 pixels are
    // centred, from 5 to 94.
    auto margin = Bar("horizontal=\"1\" margin-width=\"10\"", 1.0f, 100, 20);
    EXPECT_FLOAT_EQ(margin->GetInnerWidth(), 0.9f);
    const juce::Image image = SnapshotOf(*margin);
    EXPECT_EQ(image.getPixelAt(4, 10).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(5, 10).getARGB(), kBlue);
    EXPECT_EQ(image.getPixelAt(94, 10).getARGB(), kBlue);
    EXPECT_EQ(image.getPixelAt(95, 10).getAlpha(), 0);

    auto full = Bar("horizontal=\"1\" inner-width=\"1\"", 0.0f, 200, 20);
    EXPECT_FLOAT_EQ(full->GetInnerWidth(), 1.0f) << "1 is the whole width, not one pixel";
    const juce::Image whole = SnapshotOf(*full);
    EXPECT_EQ(whole.getPixelAt(0, 10).getARGB(), kBg);
    EXPECT_EQ(whole.getPixelAt(199, 10).getARGB(), kBg);
}

TEST_F(SoftBarPixels, ABipolarBarFillsFromTheCentreBesideItsCentreLine)
{
    // At 0.5 a bipolar bar has nothing to fill, so only the background and the centre line remain.
    auto centred = Bar("horizontal=\"1\" bipolar=\"1\" center-color=\"FFFFFF00\"", 0.5f, 200, 20);
    const juce::Image image = SnapshotOf(*centred);
    for (int x : {0, 50, 98, 101, 150, 199})
        EXPECT_EQ(image.getPixelAt(x, 10).getARGB(), kBg) << x;
    // The line at x = 99.5, one pixel wide, covers half of the pixels 99 and 100.
    const juce::Colour half = juce::Colour(kBg).interpolatedWith(juce::Colour(0xFFFFFF00u), 0.5f);
    // Halfway from the grey background to yellow, red is about 143 and blue about 16; the
    // tolerance allows for rounding in the antialiasing.
    for (int x : {99, 100})
    {
        EXPECT_NEAR(image.getPixelAt(x, 10).getRed(), half.getRed(), 3) << x;
        EXPECT_NEAR(image.getPixelAt(x, 10).getBlue(), half.getBlue(), 3) << x;
    }

    // The fill runs from the centre at 100 to 0.75 * 200 = 150, that pixel excluded. No centre
    // colour is given, so pixel 100 shows the plain fill.
    auto up = Bar("horizontal=\"1\" bipolar=\"1\"", 0.75f, 200, 20);
    const juce::Image right = SnapshotOf(*up);
    EXPECT_EQ(right.getPixelAt(99, 10).getARGB(), kBg);
    EXPECT_EQ(right.getPixelAt(100, 10).getARGB(), kBlue);
    EXPECT_EQ(right.getPixelAt(149, 10).getARGB(), kBlue);
    EXPECT_EQ(right.getPixelAt(150, 10).getARGB(), kBg);
}

TEST_F(SoftBarPixels, FeatureBarSizesAndPlaces)
{
    // Pixels are divided by the width in both directions.
    auto pixels = Bar("horizontal=\"1\" feature-bar-thickness=\"4\"", 0.0f, 200, 20);
    EXPECT_FLOAT_EQ(pixels->GetFeatureBarThickness(), 0.02f);
    // The fraction 4 / 200 = 0.02 is then applied to the height of 20, which gives 0.4 pixels and
    // not 4.
    EXPECT_NEAR(pixels->GetFeatureBar().getHeight(), 0.4f, 1e-5f);

    // For a vertical bar the fractions apply to the width of 20: 2 pixels of feature bar and 1 of
    // margin, so the main bar begins at x = 3 and keeps 17.
    auto first = Bar("feature-bar-thickness=\"0.1\" feature-bar-margin=\"0.05\" is-feature-bar-first=\"1\"", 0.0f,
                     20, 200);
    EXPECT_EQ(first->GetFeatureBar(), juce::Rectangle<float>(0, 0, 2, 200));
    EXPECT_EQ(first->GetMainBar(), juce::Rectangle<float>(3, 0, 17, 200));
    const juce::Image image = SnapshotOf(*first);
    EXPECT_EQ(image.getPixelAt(1, 100).getARGB(), kBg) << "the feature bar on the left";
    EXPECT_EQ(image.getPixelAt(2, 100).getAlpha(), 0) << "the margin";
    EXPECT_EQ(image.getPixelAt(3, 100).getARGB(), kBg) << "the main bar after thickness and margin";
}

TEST_F(SoftBarPixels, ARegionIsOutlinedInTheFeatureBarOnly)
{
    // A quarter of 20 rows gives the feature bar rows 15 to 19. The region from 0.2 to 0.4 of 200
    // pixels covers columns 40 to 79, whose outer columns are red over the full height, while the
    // middle stays empty.
    auto bar = Bar("horizontal=\"1\" feature-bar-thickness=\"0.25\"", 0.0f, 200, 20);
    const juce::Image image = Region(*bar, 0.2f, 0.4f);
    const uint32_t red = 0xFFFF0000u;
    for (int y = 15; y < 20; ++y)
    {
        EXPECT_EQ(image.getPixelAt(40, y).getARGB(), red) << y;
        EXPECT_EQ(image.getPixelAt(79, y).getARGB(), red) << y;
        EXPECT_EQ(image.getPixelAt(39, y).getAlpha(), 0) << y;
        EXPECT_EQ(image.getPixelAt(80, y).getAlpha(), 0) << y;
    }
    EXPECT_EQ(image.getPixelAt(60, 15).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(60, 19).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(60, 17).getAlpha(), 0) << "an outline";
    for (int y = 0; y < 15; ++y)
        EXPECT_EQ(image.getPixelAt(60, y).getAlpha(), 0) << y;

    // A negative thickness means no feature bar, so the same region has nowhere to be drawn.
    auto none = Bar("horizontal=\"1\" feature-bar-thickness=\"-0.1\"", 0.0f, 200, 20);
    const juce::Image nothing = Region(*none, 0.2f, 0.4f);
    // Every fifth column is enough, since column 40, where the left edge of the outline would
    // fall, is among them. ASSERT stops at the first painted pixel instead of reporting each one.
    for (int x = 0; x < 200; x += 5)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(nothing.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
    EXPECT_TRUE(none->ValueMarkerLine(0.5f).isEmpty()) << "no marker area either";
}

TEST_F(SoftBarPixels, TheGradientAlphaFollowsItsPower)
{
    // v = 1: the value point at x = 200 (p = 0), the start at x = 0 (p = 1).
    auto bar = Bar("horizontal=\"1\" fg-color=\"FF0000FF\" fg-gradient=\"1\" gradient-size=\"0.5\"", 1.0f, 200, 20,
                   false);
    const juce::Image image = SnapshotOf(*bar);
    for (int x : {20, 60, 100, 140, 180})
    {
        // Measured at the pixel's centre. At x = 100, p is 0.4975, the alpha is 0.5025 squared or
        // about 0.2525, and the expected byte is 64.
        const double p = (200.0 - (x + 0.5)) / 200.0;
        const double alpha = (1.0 - p) * (1.0 - p);
        EXPECT_NEAR(image.getPixelAt(x, 10).getAlpha(), std::floor(255.996 * alpha), 3) << x;
        // getPixelAt gives the colour without its alpha multiplied in, so blue stays near 255
        // while the alpha falls.
        EXPECT_NEAR(image.getPixelAt(x, 10).getBlue(), 255, 3) << x;
    }
}

TEST_F(SoftBarPixels, ABarBuiltWithNoSizeConvertsItsMarginAtTheFirstRealSize)
{
    auto bar = Bar("horizontal=\"1\" margin-width=\"10\"", 1.0f, 0, 0);
    // A negative inner width holds a margin still in pixels, as there is no width yet to divide it
    // by.
    EXPECT_FLOAT_EQ(bar->GetInnerWidth(), -10.0f) << "kept as pixels while the size is 0";
    bar->setSize(200, 20);
    // 1 - 10 / 200. From here on it is a fraction, so at a width of 100 the margin shrinks to 5
    // pixels.
    EXPECT_FLOAT_EQ(bar->GetInnerWidth(), 0.95f);
    bar->setSize(100, 20);
    EXPECT_FLOAT_EQ(bar->GetInnerWidth(), 0.95f) << "converted once";
    const juce::Image image = SnapshotOf(*bar);
    // 2.5 pixels are left free on each side, so pixel 1 is empty and pixel 3 is full; pixel 2 is
    // only partly covered and is not checked.
    EXPECT_EQ(image.getPixelAt(3, 10).getARGB(), kBlue);
    EXPECT_EQ(image.getPixelAt(1, 10).getAlpha(), 0);
}

TEST_F(SoftBarPixels, ADisabledBarTintsBothBars)
{
    auto bar = Bar("horizontal=\"1\" feature-bar-thickness=\"0.25\" disable-color=\"80FF0000\"", 0.5f, 200, 20);
    bar->setEnabled(false);
    const juce::Image image = SnapshotOf(*bar);
    const juce::Colour tint(0x80FF0000u);
    // Blends the tint over the colour that the enabled bar would show at that point, allowing 2
    // steps for rounding.
    auto expect = [&](int x, int y, juce::Colour under) {
        const juce::Colour actual = image.getPixelAt(x, y);
        const juce::Colour expected = under.overlaidWith(tint);
        EXPECT_NEAR(actual.getRed(), expected.getRed(), 2) << x << "," << y;
        EXPECT_NEAR(actual.getBlue(), expected.getBlue(), 2) << x << "," << y;
    };
    // With the value at 0.5 the fill ends at x = 100, so the first two points lie on the filled
    // and the empty part of the main bar. Row 17 lies in the feature bar, which takes rows 15 to
    // 19.
    expect(50, 5, juce::Colour(kBlue));
    expect(150, 5, juce::Colour(kBg));
    expect(150, 17, juce::Colour(kBg));
}

TEST_F(SoftBarPixels, TheBorderTakesItsHoverColourFromTheSlot)
{
    // The bar's own hover colour is fully transparent, so it adds nothing to the edge. The shared
    // colours are left out because an opaque background under the border would make the alpha read
    // 255 instead of 0x80.
    auto bar = Bar("horizontal=\"1\" hover-color=\"00FFFFFF\" border=\"1\" border-thickness=\"2\" border-color=\"FF00FF00\"",
                   0.0f, 200, 20,
                   false);
    ASSERT_TRUE(CallStringSlot(*bar, "SetBorderHoverColor", "0x80FF0000"));
    bar->mouseMove(Event(*bar, 100, 10, 0));
    // The pointer must be on the main bar before the snapshot, which is meant to show the hovered
    // state.
    ASSERT_EQ(bar->GetBarZone(), SoftBar::MainBar);
    juce::Colour edge = SnapshotOf(*bar).getPixelAt(100, 0);
    EXPECT_NEAR(edge.getRed(), 255, 3);
    EXPECT_NEAR(edge.getAlpha(), 0x80, 2) << "half-transparent red on hover";
    // Text that is no colour is still accepted by the slot but unsets the hover colour. The
    // pointer has not moved, so the border falls back to its own green while hovered.
    ASSERT_TRUE(CallStringSlot(*bar, "SetBorderHoverColor", "zz"));
    edge = SnapshotOf(*bar).getPixelAt(100, 0);
    EXPECT_EQ(edge.getARGB(), 0xFF00FF00u) << "not set: the border's own colour";
}
} // namespace SoftBarPaint
} // namespace SliderTest
