// The graduation scale: its marks along the axis for each setting, the layouts it refuses,
// and the ticks it paints.
#include "IndicatorTestSupport.h"

#include "jucekelvoralib/src/widgets/indicators/GraduationComponent.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <cmath>
#include <sstream>

using IndicatorTest::IndicatorFixture;
using JuceKelvoraLib::GraduationComponent;

namespace
{
// "position: value" for each mark, values rounded to 4 decimals.
std::string Marks(const GraduationComponent& scale)
{
    // tellp() is 0 until something has been written, so the first mark gets no separator and an
    // empty scale gives an empty string.
    std::ostringstream text;
    for (const auto& mark : scale.GetMarks())
    {
        // Rounding hides the error of float steps, so a value computed as 0.6000001 still prints
        // as 0.6 and the cases can be compared as plain text.
        const float value = std::round(mark.mValue * 10000.0f) / 10000.0f;
        text << (text.tellp() > 0 ? ", " : "") << std::round(mark.mPosition * 100.0f) / 100.0f << ": " << value;
    }
    return text.str();
}

// Each test builds a scale from a snippet of attributes, then reads its marks as text or the
// pixels of a snapshot.
class GraduationTest : public IndicatorFixture
{
protected:
    // The name comes back in the messages the tests expect, as in "Graduation component g: ...".
    GraduationTest() { mWidgetName = "g"; }

    // The default height of 100 makes a vertical position read as a percentage of the axis: value
    // 0.2 lies at 80, because 0 is at the bottom.
    std::unique_ptr<GraduationComponent> MakeScale(const std::string& attributes, int width = 40, int height = 100)
    {
        return Make<GraduationComponent>("<graduation " + attributes + "/>", &GraduationComponent::Create, width,
                                         height);
    }
};
} // namespace

// With no attributes the values go up by 0.2, since marks 0.1 apart would be only 10 pixels from
// each other; min-distance="5" lets them all in. Both ends stay whatever the step: with 0.3 the
// mark 0.9 would lie 10 pixels from the end, so it gives way to 1, and a step of 5 leaves just 0
// and 1.
TEST_F(GraduationTest, TheMarksFollowTheStepTheDistanceTheFactorAndTheDirection)
{
    Param(2).mName = "Level";
    // The flipped mapping matters only to the case that names Level: its value 1 lies at the
    // bottom, at 100.
    Param(2).mMapping.flipped = true;
    const struct
    {
        const char* mAttributes;
        const char* mMarks;
    } cases[] = {
        {"", "100: 0, 80: 0.2, 60: 0.4, 40: 0.6, 20: 0.8, 0: 1"},
        {R"(min-distance="5")",
         "100: 0, 90: 0.1, 80: 0.2, 70: 0.3, 60: 0.4, 50: 0.5, 40: 0.6, 30: 0.7, 20: 0.8, 10: 0.9, 0: 1"},
        {R"(graduation-step="0.3")", "100: 0, 70: 0.3, 40: 0.6, 0: 1"},
        {R"(graduation-step="5")", "100: 0, 0: 1"},
        {R"(factor="100")", "100: 0, 80: 20, 60: 40, 40: 60, 20: 80, 0: 100"},
        {R"(style="top-to-bottom")", "0: 0, 20: 0.2, 40: 0.4, 60: 0.6, 80: 0.8, 100: 1"},
        {R"(param="Level")", "100: 1, 80: 0.8, 60: 0.6, 40: 0.4, 20: 0.2, 0: 0"},
        // A negative distance keeps every mark.
        {R"(min-distance="-3" graduation-step="0.25")", "100: 0, 75: 0.25, 50: 0.5, 25: 0.75, 0: 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Marks(*MakeScale(c.mAttributes)), c.mMarks) << c.mAttributes;
}

// The padding of 10 set for a height of 100 becomes 20 at 200, which leaves an axis of 160 pixels
// from 180 up to 20. A step of 0.1 is then 16 pixels, enough for the unchanged minimum distance,
// so twice as many intervals appear as at height 100.
TEST_F(GraduationTest, PaddingScalesWithTheSizeAndTheDistanceDoesNot)
{
    auto scale = MakeScale(R"(padding="10")");
    scale->setSize(40, 200);
    EXPECT_EQ(Marks(*scale), "180: 0, 164: 0.1, 148: 0.2, 132: 0.3, 116: 0.4, 100: 0.5, 84: 0.6, 68: 0.7, 52: 0.8, "
                             "36: 0.9, 20: 1");
}

// Each case breaks one rule, so the message can only come from that rule. A step of 0 is refused
// like a negative one: it would not advance along the range.
TEST_F(GraduationTest, ALayoutItCannotDrawFailsWithItsReason)
{
    Param(2).mName = "Level";
    const struct
    {
        const char* mAttributes;
        const char* mMessage;
    } cases[] = {
        {R"(param="Level" mapping-min="0")",
         "Graduation component g: can't define mapping-type, mapping-min or mapping-max if param is defined."},
        {R"(style="x")", "Graduation component g: unknown style 'x'."},
        {R"(graduation-step="0")", "Graduation component g: graduation-step must be above 0"},
        {R"(graduation-step="-0.1")", "Graduation component g: graduation-step must be above 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeScale(c.mAttributes); })), c.mMessage)
            << c.mAttributes;
}

TEST_F(GraduationTest, AStepTooSmallForItsRangeEndsTheScaleWithAnError)
{
    // A step of 1e-9 over a range of 1e6 asks for 1e15 marks, and min-distance="0" keeps the
    // spacing from thinning them out. Only the cap on the number of marks can end the scale here.
    auto scale = MakeScale(R"(graduation-step="0.000000001" mapping-max="1000000" min-distance="0")");
    EXPECT_LE(scale->GetMarks().size(), GraduationComponent::kMaxMarks + 2);
    EXPECT_FLOAT_EQ(scale->GetMarks().back().mValue, 1000000.0f) << "the scale still ends at its end";
    EXPECT_TRUE(LogHas("Graduation component g: graduation-step too small for its range, marks cut"));
}

// The inner marks are sampled, and the row below each must be empty, so a tick is one pixel thick.
// Without a justification ticks stand on both sides with a clear middle; with 1, which is
// juce::Justification::left, there is one on the left that ends after x = 7.
TEST_F(GraduationTest, TicksArePaintedAtTheMarksBySideOfTheJustification)
{
    const uint32_t white = 0xFFFFFFFFu;
    {
        // draw-text="0" keeps the labels out of the sampled pixels, while text-color still gives
        // the ticks their colour.
        auto scale = MakeScale(R"(draw-text="0" text-color="FFFFFFFF")");
        const juce::Image image = Snapshot(*scale);
        for (int y : {80, 60, 40, 20})
        {
            EXPECT_EQ(PixelAt(image, 3, y), white) << y;
            EXPECT_EQ(PixelAt(image, 36, y), white) << y;
            EXPECT_EQ(PixelAt(image, 20, y), 0u) << y;
            EXPECT_EQ(PixelAt(image, 3, y + 1), 0u) << y;
        }
    }
    {
        auto scale = MakeScale(R"(draw-text="0" text-color="FFFFFFFF" text-justify="1")");
        const juce::Image image = Snapshot(*scale);
        EXPECT_EQ(PixelAt(image, 7, 80), white);
        EXPECT_EQ(PixelAt(image, 8, 80), 0u);
        EXPECT_EQ(PixelAt(image, 36, 80), 0u) << "no tick on the right";
    }
}

TEST_F(GraduationTest, BeforeTheReferenceSizeTheTicksAreEightPixelsLong)
{
    // The widget is created, given its attributes and sized by hand here instead of through
    // MakeScale, so that it is painted without the fixture's usual build steps.
    const UITest::Xml element(R"(<graduation x="0" y="0" w="40" h="100" draw-text="0" text-color="FFFFFFFF"/>)");
    std::unique_ptr<GraduationComponent> scale(GraduationComponent::Create(element.Root(), "g", Shared()));
    JuceKelvoraLib::DeclarativeUI::SmartComponent::GetSmartComponentAttribute(element.Root(), *scale, Shared());
    scale->setBounds(0, 0, 40, 100);
    const juce::Image image = Snapshot(*scale);
    EXPECT_EQ(PixelAt(image, 7, 80), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 8, 80), 0u);
}

// The width of 100 gives the same marks as the vertical scale, but running from the left. Each
// tick covers rows 0 and 1 and a single column, so row 2 and the next column must be empty.
TEST_F(GraduationTest, AHorizontalScaleTicksTwoPixelsDownFromTheTop)
{
    auto scale = MakeScale(R"(style="left-to-right" draw-text="0" text-color="FFFFFFFF")", 100, 40);
    EXPECT_EQ(Marks(*scale), "0: 0, 20: 0.2, 40: 0.4, 60: 0.6, 80: 0.8, 100: 1");
    const juce::Image image = Snapshot(*scale);
    for (int x : {20, 40, 60, 80})
    {
        EXPECT_EQ(PixelAt(image, x, 0), 0xFFFFFFFFu) << x;
        EXPECT_EQ(PixelAt(image, x, 1), 0xFFFFFFFFu) << x;
        EXPECT_EQ(PixelAt(image, x, 2), 0u) << x;
        EXPECT_EQ(PixelAt(image, x + 1, 0), 0u) << x;
    }
}
