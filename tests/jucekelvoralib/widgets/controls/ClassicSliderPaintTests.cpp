// The classic slider's painting, read from snapshots at computed points: strip frames, the
// plain level bar and its gradient, bars with inner width and origin, the fader cursor, the
// ghost and the disabled tint.
#include "ClassicSliderTestSupport.h"

#include <cstdlib>

using namespace ClassicSliderSupport;

namespace
{
// The one parameter in these tests. The sliders find it by its name, Level, while the model and
// the change notice use this number.
constexpr uint32_t kPaintParam = 1;
const juce::Colour kPaintRed(0xFFFF0000u);
const juce::Colour kPaintBlue(0xFF0000FFu);
const juce::Colour kPaintGreen(0xFF00FF00u);

class ClassicSliderPaintTest : public ClassicSliderFixture
{
protected:
    // The base set-up runs first, then the parameter is added at 0.5. Tests that need another
    // starting value change the model before they build the slider.
    void SetUp() override
    {
        ClassicSliderFixture::SetUp();
        Param(kPaintParam, "Level", 0.5f);
    }
    // The model is changed before the notice is sent, because the notice carries only the number
    // of the parameter and not its new value.
    void SetValue(Slider& slider, float value)
    {
        mModel.mParams[kPaintParam].mValue = value;
        slider.OnParamValueChanged(kPaintParam);
    }
    // The columns of row y, or the rows of column x, in the colour.
    static std::vector<int> ColumnsIn(const juce::Image& image, int y, juce::Colour colour)
    {
        // Colours must match exactly, so a smoothed or blended edge pixel is not counted and the
        // result shows the fully painted columns.
        std::vector<int> columns;
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y) == colour)
                columns.push_back(x);
        return columns;
    }
    static std::vector<int> RowsIn(const juce::Image& image, int x, juce::Colour colour)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y) == colour)
                rows.push_back(y);
        return rows;
    }
    // Both ends are included: Span(50, 99) holds 50 values.
    static std::vector<int> Span(int first, int last)
    {
        std::vector<int> values;
        for (int v = first; v <= last; ++v)
            values.push_back(v);
        return values;
    }
    static bool Near(juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        // The channels are small unsigned numbers, but they are widened to int before the
        // subtraction, so a negative difference is handled properly by abs.
        return std::abs(a.getAlpha() - b.getAlpha()) <= tolerance && std::abs(a.getRed() - b.getRed()) <= tolerance &&
               std::abs(a.getGreen() - b.getGreen()) <= tolerance && std::abs(a.getBlue() - b.getBlue()) <= tolerance;
    }
    // A PNG whose left half is the colour and whose right half is transparent.
    void WriteHalfPng(const std::string& relative, int w, int h, juce::Colour colour) const
    {
        // The last argument clears the image to transparent, so the right half needs no further
        // work.
        juce::Image image(juce::Image::ARGB, w, h, true);
        image.clear({0, 0, w / 2, h}, colour);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
        // string would end.
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }
};
} // namespace

TEST_F(ClassicSliderPaintTest, AStripShowsTheFrameOfTheValue)
{
    WriteStrip("knob_64", 64, 4, 64);
    auto slider = Build(R"(<knob param="Level" image="knob_64.png"/>)");
    // Frames are counted from 1. Half way gives 33 of 64, and the full value gives 64, not one
    // past the end.
    EXPECT_EQ(slider->GetCurrentImage(), 33);
    EXPECT_EQ(Snapshot(*slider).getPixelAt(50, 50), FrameColour(33));
    SetValue(*slider, 1.0f);
    EXPECT_EQ(slider->GetCurrentImage(), 64);
    EXPECT_EQ(Snapshot(*slider).getPixelAt(50, 50), FrameColour(64));
}

TEST_F(ClassicSliderPaintTest, WithoutAnImageARotaryDrawsABarFromTheOriginToTheValue)
{
    auto plain = Build(R"(<knob param="Level" image-nb="0" origin="1" bg-color="0xFF0000FF"/>)");
    const juce::Image bar = Snapshot(*plain);
    // At 0.5 the bar's top is at row 50 of 100, and origin 1 is the bottom edge, so rows 50 to 99
    // are filled.
    EXPECT_EQ(RowsIn(bar, 50, kPaintBlue), Span(50, 99));

    // The gradient lies over the blue bar and fades from red at the value to nothing at the
    // origin, so blue shows through at the bottom. Over 50 rows a channel changes by about 5 per
    // row, hence the wider tolerance of 8.
    auto faded =
        Build(R"(<knob param="Level" image-nb="0" origin="1" bg-color="0xFF0000FF" fg-color="0xFFFF0000" bg-gradient="1"/>)");
    const juce::Image gradient = Snapshot(*faded);
    EXPECT_TRUE(Near(gradient.getPixelAt(50, 50), kPaintRed, 8)) << "fg-color at the value";
    EXPECT_TRUE(Near(gradient.getPixelAt(50, 99), kPaintBlue, 8)) << "transparent at the origin";
    EXPECT_EQ(gradient.getPixelAt(50, 20).getAlpha(), 0) << "nothing beyond the value";
}

TEST_F(ClassicSliderPaintTest, BarsFillTheirInnerWidthAndFromTheirOrigin)
{
    auto vertical = Build(R"(<fader param="Level" style="kVerticalBar" image-nb="0" inner-width="0.5" fg-color="0xFFFF0000"/>)",
                          40, 100);
    const juce::Image column = Snapshot(*vertical);
    // Half of the 40 px width is 20 px. Centred, that leaves 10 px on either side and fills
    // columns 10 to 29.
    EXPECT_EQ(ColumnsIn(column, 75, kPaintRed), Span(10, 29));
    EXPECT_EQ(RowsIn(column, 20, kPaintRed), Span(50, 99));

    mModel.mParams[kPaintParam].mValue = 0.25f;
    auto horizontal =
        Build(R"(<fader param="Level" style="kHorizontalBar" image-nb="0" origin="0.5" fg-color="0xFFFF0000"/>)", 100, 20);
    // The value 0.25 lies below the origin 0.5, so the bar runs backwards from the middle: columns
    // 25 to 49 of 100.
    EXPECT_EQ(ColumnsIn(Snapshot(*horizontal), 10, kPaintRed), Span(25, 49));
}

TEST_F(ClassicSliderPaintTest, AVerticalFaderDrawsItsCursorAtTheValue)
{
    WritePng("cursor.png", 40, 20, kPaintGreen);
    auto fader = Build(R"(<fader param="Level" style="kVerticalFader" image="cursor.png"/>)", 40, 200);
    const juce::Image image = Snapshot(*fader);
    // The cursor is 20 px high and can travel 200 - 20 = 180 px. Half of that puts its top at row
    // 90 and its last row at 109.
    EXPECT_EQ(RowsIn(image, 20, kPaintGreen), Span(90, 109));
    EXPECT_EQ(ColumnsIn(image, 100, kPaintGreen), Span(0, 39));
}

TEST_F(ClassicSliderPaintTest, AGhostAboveTheValuePaintsTheBandBetweenTheTops)
{
    // Red is moved toward white: its green and blue rise from 0 to 0x2F, while the alpha drops to
    // 0x8C.
    EXPECT_EQ(Slider::GhostColourOf(kPaintRed).getARGB(), 0x8CFF2F2Fu);
    EXPECT_EQ(Slider::GhostColourOf(juce::Colour(0xFFFFFFFFu)).getARGB(), 0x8CCFCFCFu) << "toward black on white";

    mModel.mParams[kPaintParam].mValue = 0.3f;
    auto bar = Build(R"(<fader param="Level" style="kVerticalBar" image-nb="0" show-ghost="1" fg-color="0xFFFF0000"/>)",
                     20, 100);
    bar->SetGhostValue(0.6f);
    const juce::Image image = Snapshot(*bar);
    const juce::Colour ghost(0x8CFF2F2Fu);
    // The value 0.3 has its top at row 70 and the ghost 0.6 at row 40, so the band covers rows 40
    // to 69. The first, a middle and the last row are sampled; the checks below look just outside.
    for (const int y : {40, 55, 69})
        EXPECT_TRUE(Near(image.getPixelAt(10, y), ghost)) << y << " " << image.getPixelAt(10, y).toString();
    EXPECT_EQ(image.getPixelAt(10, 39).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(10, 70), kPaintRed);
}

TEST_F(ClassicSliderPaintTest, ADisabledRotaryIsTintedInTheFrameShapeOnly)
{
    // The frames are separate files here. Their names are the image name without its ending,
    // half_2, followed by the frame number 1 or 2.
    WriteHalfPng("half_21.png", 10, 10, FrameColour(1));
    WriteHalfPng("half_22.png", 10, 10, FrameColour(2));
    mModel.mParams[kPaintParam].mValue = 0.0f;
    auto knob = Build(R"(<knob param="Level" image="half_2.png" disable-color="0xFF0000FF"/>)");
    EXPECT_EQ(Snapshot(*knob).getPixelAt(25, 50), FrameColour(1));
    knob->setEnabled(false);
    const juce::Image disabled = Snapshot(*knob);
    // The disable colour is opaque, so it hides the frame's own colour completely. At x = 75 the
    // frame is transparent, and the tint must not show there.
    EXPECT_EQ(disabled.getPixelAt(25, 50), kPaintBlue);
    EXPECT_EQ(disabled.getPixelAt(75, 50).getAlpha(), 0);
}

TEST_F(ClassicSliderPaintTest, ARotaryIsHitOnlyWhereItsFrameIsVisible)
{
    WriteHalfPng("hit.png", 10, 10, FrameColour(1));
    // With image-nb 1 the file is used under its own name, without a frame number. Its 10 px are
    // stretched over the knob, so x = 25 is in the visible half and x = 75 in the clear one.
    auto knob = Build(R"(<knob param="Level" image="hit.png" image-nb="1"/>)");
    EXPECT_TRUE(knob->hitTest(25, 50));
    EXPECT_FALSE(knob->hitTest(75, 50));
    // With the alpha test off, the transparent half takes the click too.
    auto everywhere = Build(R"(<knob param="Level" image="hit.png" image-nb="1" alpha-hit-test="0"/>)");
    EXPECT_TRUE(everywhere->hitTest(75, 50));
}
