// The spread visualiser painted into images (no display): its bars, segments, dots and labels
// at the points the layout's geometry puts them, for the three roles.

#include "ProductWidgetTestSupport.h"

#include "src/widgets/SpreadVisualizer.h"

#include <gtest/gtest.h>

#include <memory>

namespace ProductWidgetTest
{
namespace
{
using Vexo::SpreadVisualizer;

// Keys into the fixture's own parameter map. Their values equal those of kFeedFwd to kGainCont in
// the shared header, which is harmless because no test here uses both sets.
enum : uint32_t
{
    kOsc = 10,
    kLfo = 11,
    kFilter = 12,
};

// The two colours are opaque. A quarter of kDot over kBar gives the segment colour the tests
// expect: for red, 0x2f + (0x6c - 0x2f) / 4 is about 0x3e.
constexpr juce::uint32 kBar = 0xff2f2e2du;
constexpr juce::uint32 kDot = 0xff6ce8fdu;

// Picks out label pixels: the bar, dot and segment colours all have a red below 0xd0, and the
// alpha limit drops the faint edges of antialiased text.
bool NearWhite(juce::Colour colour)
{
    return colour.getAlpha() >= 0x80 && colour.getRed() >= 0xd0 && colour.getGreen() >= 0xd0 &&
           colour.getBlue() >= 0xd0;
}

// Compares channel by channel, so that rounding in the blend of a translucent segment does not
// fail a test. The channels are promoted to int before the subtraction, so a negative difference
// does not wrap.
bool Near(juce::Colour colour, juce::uint32 expected, int tolerance = 3)
{
    const juce::Colour other(expected);
    return std::abs(colour.getAlpha() - other.getAlpha()) <= tolerance &&
           std::abs(colour.getRed() - other.getRed()) <= tolerance &&
           std::abs(colour.getGreen() - other.getGreen()) <= tolerance &&
           std::abs(colour.getBlue() - other.getBlue()) <= tolerance;
}

class SpreadVisualizerTest : public UiTest::JuceUiTest
{
protected:
    // The layout lists the roles in another order than the slots.
    std::unique_ptr<SpreadVisualizer> Make(float osc, float lfo, float filter)
    {
        mGenerator.mParams[kOsc].mValue = osc;
        mGenerator.mParams[kLfo].mValue = lfo;
        mGenerator.mParams[kFilter].mValue = filter;
        JuceKelvoraLib::ParamAttributesWithExpectedNames attributes;
        attributes.mExpectedNames = SpreadVisualizer::RoleNames();
        // Names and ids pair up by index, so the two lists must be reordered together.
        attributes.mParamNames = {"FilterSpread", "OscSpread", "LFOSpread"};
        attributes.mParamIds = {kFilter, kOsc, kLfo};
        auto view = std::make_unique<SpreadVisualizer>("spread", &mGenerator, attributes);
        // As the layout's font-size gives it: the labels' rectangles are 8 pixels high.
        view->SetFontSize(7.0f);
        return view;
    }
    // The size must be set first, as the local bounds decide the area painted. What the view
    // leaves unpainted stays transparent, which the alpha checks rely on.
    static juce::Image Snapshot(SpreadVisualizer& view, int width, int height)
    {
        view.setSize(width, height);
        return view.createComponentSnapshot(view.getLocalBounds());
    }

    // Controllers keep references to the parameters in here, so a view must be destroyed before
    // it; the tests hold theirs in locals.
    Generator mGenerator;
};

TEST_F(SpreadVisualizerTest, BarsRowsAndTheUnspreadOscillatorDot)
{
    auto view = Make(0.5f, 0.0f, 1.0f);
    const juce::Image image = Snapshot(*view, 300, 100);
    // Column 40 lies inside the bars and left of any dot or segment, whose leftmost centre is 50.
    // Eight rows from 29 end at 36, so 28 and 37 are the first rows outside.
    for (int top : {29, 58, 88})
        for (int y = top; y < top + 8; ++y)
            EXPECT_EQ(image.getPixelAt(40, y).getARGB(), kBar) << "bar at row " << y;
    EXPECT_EQ(image.getPixelAt(40, 28).getAlpha(), 0) << "above the first bar";
    EXPECT_EQ(image.getPixelAt(40, 37).getAlpha(), 0) << "below the first bar";
    EXPECT_EQ(image.getPixelAt(150, 33).getARGB(), kDot) << "both dots at the centre";
    // No segment on the top row: the bar's own colour beside the dot.
    EXPECT_EQ(image.getPixelAt(60, 33).getARGB(), kBar);
    EXPECT_EQ(image.getPixelAt(240, 33).getARGB(), kBar);
}

TEST_F(SpreadVisualizerTest, FullSpreadsDrawTheSegmentAcrossTwoThirdsWithDotsAtItsEnds)
{
    // A spread's distance from 0.5 sets the segment's length, so 0 and 1 draw the same one: a
    // third of the width, 100 pixels, to each side of 150.
    auto view = Make(0.5f, 0.0f, 1.0f);
    const juce::Image image = Snapshot(*view, 300, 100);
    // Filter spread 1 on the middle row, LFO spread 0 on the bottom row: 50 to 250.
    for (int y : {62, 92})
    {
        for (int x : {60, 100, 150, 200, 240})
            EXPECT_TRUE(Near(image.getPixelAt(x, y), 0xff3e5c60u))
                << "segment over the bar at " << x << "," << y << ": " << image.getPixelAt(x, y).toString();
        EXPECT_EQ(image.getPixelAt(42, y).getARGB(), kBar) << "outside the segment";
        EXPECT_EQ(image.getPixelAt(258, y).getARGB(), kBar);
        for (int x : {50, 250})
            EXPECT_EQ(image.getPixelAt(x, y).getARGB(), kDot) << "dot centred on " << x;
    }
}

TEST_F(SpreadVisualizerTest, LabelsStayInsideTheirRectangles)
{
    auto view = Make(0.5f, 0.0f, 1.0f);
    const juce::Image image = Snapshot(*view, 300, 100);
    const int tops[3] = {15, 45, 74};
    int inside[3] = {0, 0, 0};
    int outside = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (!NearWhite(image.getPixelAt(x, y)))
                continue;
            bool found = false;
            // The three row ranges do not overlap, so a pixel counts for one label at most. Only
            // its row is checked, not its column.
            for (int row = 0; row < 3; ++row)
                if (y >= tops[row] && y < tops[row] + 8)
                {
                    ++inside[row];
                    found = true;
                }
            if (!found)
                ++outside;
        }
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(inside[row], 0) << "label " << row;
    EXPECT_EQ(outside, 0);
}

TEST_F(SpreadVisualizerTest, AnOddWidthCentresEverythingOnItsIntegerHalf)
{
    auto view = Make(0.5f, 0.0f, 1.0f);
    const juce::Image image = Snapshot(*view, 101, 100);
    EXPECT_EQ(image.getPixelAt(50, 33).getARGB(), kDot);
    // Segments from trunc(50 - 33.67) = 16 to trunc(83.67) = 83, dots there.
    for (int y : {62, 92})
    {
        EXPECT_EQ(image.getPixelAt(16, y).getARGB(), kDot);
        EXPECT_EQ(image.getPixelAt(83, y).getARGB(), kDot);
        // Both columns are 15 pixels from the centre 50, within the segment and clear of the dots.
        EXPECT_EQ(image.getPixelAt(35, y).getARGB(), image.getPixelAt(65, y).getARGB()) << "symmetric about 50";
    }
    // The bar reaches 0.4 of the width to each side of the integer centre: 50 - 40.4 and 50 +
    // 40.4.
    EXPECT_EQ(image.getPixelAt(12, 33).getARGB(), kBar) << "the bar spans 9.6 to 90.4";
    EXPECT_EQ(image.getPixelAt(88, 33).getARGB(), kBar);
}

TEST_F(SpreadVisualizerTest, AParameterChangeRepaintsWithTheNewSpread)
{
    auto view = Make(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(Snapshot(*view, 300, 100).getPixelAt(100, 62).getARGB(), kBar);
    // Writing the value directly notifies nobody, so the view has to be told by the call that
    // follows.
    mGenerator.mParams[kFilter].mValue = 0.0f;
    view->OnParamValueChanged(kFilter);
    EXPECT_TRUE(Near(Snapshot(*view, 300, 100).getPixelAt(100, 62), 0xff3e5c60u)) << "the middle row follows the filter";
}

TEST_F(SpreadVisualizerTest, ARoleOutsideTheThreeIsRefused)
{
    JuceKelvoraLib::ParamAttributesWithExpectedNames attributes;
    attributes.mExpectedNames = SpreadVisualizer::RoleNames();
    // The first name is a valid role, so the refusal must come from the second; its id belongs to
    // a known parameter and plays no part.
    attributes.mParamNames = {"OscSpread", "Width"};
    attributes.mParamIds = {kOsc, kLfo};
    try
    {
        SpreadVisualizer view("spread", &mGenerator, attributes);
        FAIL() << "built";
    }
    catch (const std::exception& error)
    {
        // A result of 0 from rfind with position 0 means the message starts with this text;
        // whatever follows it is left open.
        EXPECT_EQ(std::string(error.what()).rfind("spread : unsupported parameter Width", 0), 0u) << error.what();
    }
}
} // namespace
} // namespace ProductWidgetTest
