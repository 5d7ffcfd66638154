// The digit display slider: the glyphs each item text shows, their place and height, the
// texts it leaves empty, a build without height and the cursor.

#include "ImageStripTestSupport.h"

#include <array>

namespace SliderTest
{
namespace ImageTextSliderCases
{
using JuceKelvoraLib::ImageTextSlider;

// Glyph places on a 200 x 40 component with 10 x 20 glyphs: margin 14, display 170, y 10.
constexpr int kSignX = 19;
// Each x is the centre of a 10 wide glyph: the sign covers 14 to 23, the last glyph 174 to 183,
// and the middle starts at 14 + (170 - 10) / 2 = 94, so its centre is 99.
constexpr int kMiddleX = 99;
constexpr int kLastX = 179;
// Half way down the glyph: it starts at y 10 and is 20 high, so row 20 is well inside it.
constexpr int kGlyphY = 20;

// Builds the display over a strip whose frames each have a known flat colour, so a test can tell
// from one pixel which frame was drawn.
class ImageTextSliderViews : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        // Frames 0 to 11, each 10 wide and 20 high.
        WriteStrip("digits", 0, 11, 10, 20);
    }

    // The tested text goes in as item 0 and that item is selected before the build, so the first
    // paint already shows it. The texts "1" and "2" just fill up the three items. Passing h = 0
    // builds a component without height.
    std::unique_ptr<ImageTextSlider> Display(const std::string& text, const std::string& strip = "digits.png",
                                             int h = 40)
    {
        SParam& param = Param(1, "P", 0.0f, 3);
        param.mItemTexts = {text, "1", "2"};
        param.mItemIndex = 0;
        std::unique_ptr<ISlider> built = Build("<imagetextslider param=\"P\" image=\"" + strip + "\"/>", 200, h);
        auto* slider = dynamic_cast<ImageTextSlider*>(built.release());
        EXPECT_NE(slider, nullptr);
        return std::unique_ptr<ImageTextSlider>(slider);
    }

    // The frame drawn at each position, -1 for none.
    static std::array<int, 3> Shown(juce::Component& component, int y = kGlyphY)
    {
        // One snapshot serves all three positions, so the result describes a single paint.
        const juce::Image image = SnapshotOf(component);
        std::array<int, 3> shown{};
        const int xs[] = {kSignX, kMiddleX, kLastX};
        for (size_t i = 0; i < 3; ++i)
        {
            // Stays -1 when the pixel matches no frame colour, which is what an undrawn position
            // gives.
            shown[i] = -1;
            const juce::Colour colour = image.getPixelAt(xs[i], y);
            // Runs up to 11 because "digits" holds twelve frames. Frame 11 can therefore be seen
            // as drawn, which is different from a position left empty.
            for (int frame = 0; frame <= 11; ++frame)
                if (colour == FrameColour(frame))
                    shown[i] = frame;
        }
        return shown;
    }
};

// Checks the painted pixels and the static GlyphsFor against the same table, so the mapping and
// the drawing can't drift apart unnoticed.
TEST_F(ImageTextSliderViews, EachItemTextShowsItsGlyphs)
{
    struct SCase
    {
        const char* mText;
        std::array<int, 3> mGlyphs;
    };
    // Order is sign, middle, last. Frame 10 is drawn in the sign place for a minus, and in the
    // middle for "0" and "05", with 11 on both sides. One digit gets a 0 before it: "7" gives 0,
    // 7. In "123" the third digit is dropped. A character that is no digit gives -1: "a7" leaves
    // the middle empty but still shows 7.
    const SCase cases[] = {
        {"-12", {10, 1, 2}}, {"-3", {10, 0, 3}},  {"123", {11, 1, 2}}, {"0", {11, 10, 11}},
        {"05", {11, 10, 11}}, {"+5", {11, -1, 5}}, {"7", {11, 0, 7}},   {"a7", {11, -1, 7}},
    };
    for (const SCase& each : cases)
    {
        auto slider = Display(each.mText);
        EXPECT_EQ(Shown(*slider), each.mGlyphs) << each.mText;
        EXPECT_EQ(ImageTextSlider::GlyphsFor(each.mText), each.mGlyphs) << each.mText;
    }
}

TEST_F(ImageTextSliderViews, GlyphsSitInTheirPlacesAtTheDigitHeight)
{
    auto slider = Display("-12");
    // A 20 high glyph in a 40 high component: 20 / 40 = 0.5.
    EXPECT_FLOAT_EQ(slider->GetDigitHeightRatio(), 0.5f);
    const juce::Image image = SnapshotOf(*slider);
    // The sign from x 14, the middle in [94, 104), the last ending at 184; rows 10 to 29.
    const std::vector<std::pair<int, int>> edges = {{14, 10}, {23, 10}, {94, 1}, {103, 1}, {174, 2}, {183, 2}};
    // Takes the first and last column of each glyph, in its top row 10 and bottom row 29, so a
    // shift or a wrong size by one pixel shows up.
    for (const auto& [x, frame] : edges)
    {
        EXPECT_EQ(Hex(image.getPixelAt(x, 10)), Hex(FrameColour(frame))) << x;
        EXPECT_EQ(Hex(image.getPixelAt(x, 29)), Hex(FrameColour(frame))) << x;
    }
    // The pixels just beyond those edges: one column to either side of each glyph, then the rows 9
    // and 30 above and below the middle one.
    const std::vector<std::pair<int, int>> outside = {{13, 20},  {24, 20},  {93, 20}, {104, 20},
                                                      {173, 20}, {184, 20}, {99, 9},  {99, 30}};
    // Alpha 0 means that nothing at all was painted there, neither a glyph nor a background.
    for (const auto& [x, y] : outside)
        EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F(ImageTextSliderViews, WithoutFrameElevenGlyphsFillTheHeightAndBlanksStayEmpty)
{
    // Frames 0 to 10, one fewer than in "digits": the text "7" asks for frame 11 in the sign
    // place, and this strip has none.
    WriteStrip("short", 0, 10, 10, 20);
    auto slider = Display("7", "short.png");
    // Without frame 11 the ratio is 1 instead of 20 / 40, so the glyphs grow from 10 x 20 to 20 x
    // 40.
    EXPECT_FLOAT_EQ(slider->GetDigitHeightRatio(), 1.0f);
    // 40 high and 20 wide: the middle from 89, the last from 164.
    const juce::Image image = SnapshotOf(*slider);
    // The middle starts at 14 + (170 - 20) / 2 = 89 and the last at 184 - 20 = 164. Row 1 here and
    // row 38 below lie outside the rows 10 to 29 of the smaller glyphs, so they prove the full
    // height.
    EXPECT_EQ(Hex(image.getPixelAt(90, 1)), Hex(FrameColour(0)));
    EXPECT_EQ(Hex(image.getPixelAt(165, 38)), Hex(FrameColour(7)));
    EXPECT_EQ(image.getPixelAt(20, 20).getAlpha(), 0) << "the blank sign";
}

TEST_F(ImageTextSliderViews, NothingShowsWithoutAnItemToShow)
{
    // No item count is given here, so the parameter has no item texts to show.
    Param(1, "P", 0.5f);
    std::unique_ptr<ISlider> continuous = Build("<imagetextslider param=\"P\" image=\"digits.png\"/>", 200, 40);
    EXPECT_EQ(Shown(*continuous), (std::array<int, 3>{-1, -1, -1}));

    // The three items have the indices 0 to 2, so 3 is the first index past the end and -1 lies
    // before the start.
    for (int32_t index : {3, -1})
    {
        auto slider = Display("7");
        // Changed after the build, so the index has to be checked when painting and not just once
        // at load.
        mModel.mParams[1].mItemIndex = index;
        EXPECT_EQ(Shown(*slider), (std::array<int, 3>{-1, -1, -1})) << index;
    }
    // A valid index whose text is empty: no frame is drawn in any place, not even frame 11.
    auto empty = Display("");
    EXPECT_EQ(Shown(*empty), (std::array<int, 3>{-1, -1, -1}));
}

TEST_F(ImageTextSliderViews, BuiltWithoutHeightTheRatioWaitsForTheFirstHeight)
{
    // With height 0 there is nothing to divide the glyph height by, so the ratio stays at 1 until
    // a size arrives.
    auto slider = Display("-3", "digits.png", 0);
    EXPECT_FLOAT_EQ(slider->GetDigitHeightRatio(), 1.0f);
    // The first real height brings the ratio to 20 / 40, and the glyphs then appear as if the
    // slider had been built at this size.
    slider->setSize(200, 40);
    EXPECT_FLOAT_EQ(slider->GetDigitHeightRatio(), 0.5f);
    EXPECT_EQ(Shown(*slider), (std::array<int, 3>{10, 0, 3}));
}

TEST_F(ImageTextSliderViews, TheCursorFollowsTheEnabledState)
{
    auto slider = Display("7");
    EXPECT_TRUE(slider->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    // The cursor has to change on the switch itself, in both directions, with no mouse event in
    // between.
    slider->setEnabled(false);
    EXPECT_TRUE(slider->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    slider->setEnabled(true);
    EXPECT_TRUE(slider->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
}

TEST_F(ImageTextSliderViews, AValueChangeRepaintsAndAMissingStripFailsTheBuild)
{
    auto slider = Display("7");
    // Attached after the build, so repaints caused by building are not counted.
    RepaintRecorder recorder(*slider);
    // Writing to the model alone tells the slider nothing; the call of OnParamValueChanged below
    // is what has to cause exactly one repaint.
    mModel.mParams[1].mItemIndex = 1;
    slider->OnParamValueChanged(1);
    EXPECT_EQ(recorder.mAreas.size(), 1u);
    Param(1, "P", 0.0f, 3);
    // A strip that is named but can't be found and an image attribute that is left out are
    // separate errors, each with its own text.
    EXPECT_EQ(BuildError("<imagetextslider param=\"P\" image=\"none.png\"/>"),
              "Can't find image strip none.png for slider K");
    EXPECT_EQ(BuildError("<imagetextslider param=\"P\"/>"), "K: Attribute (image) required not defined");
}
} // namespace ImageTextSliderCases
} // namespace SliderTest
