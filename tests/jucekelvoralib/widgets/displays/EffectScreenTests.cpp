// The distortion screen's curve over its quadrants and the reverb screen's room box: both follow
// their parameters and draw in their own colours.

#include "../xy/XYTestSupport.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/displays/DistortionScreen.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/displays/ReverbScreen.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <limits>

using JuceKelvoraLib::DistortionScreen;
using JuceKelvoraLib::ReverbScreen;
using namespace XYTest;

namespace
{
// These two repeat the bg-color and fg-color strings in MakeDistortion. If only one side changes,
// the pixel checks compare against the wrong colour.
const juce::Colour kBackground(0xFF102030u);
const juce::Colour kCurve(0xFFFFFFFFu);

// A screen that belongs to an OpenGL-drawn tree.
class GLDistortionScreen : public DistortionScreen
{
public:
    using DistortionScreen::DistortionScreen;
    // Stores the bare pointer, so the caller keeps the state alive for as long as it is attached
    // and passes nullptr to detach it.
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

class EffectScreenTest : public XYFixture
{
protected:
    // The drive is stored before the widget is built, so the first snapshot already shows it
    // without a change notification.
    std::unique_ptr<DistortionScreen> MakeDistortion(float drive, int width = 100, int height = 100)
    {
        Param(kX).mValue = drive;
        return Make<DistortionScreen>(R"(<distortion-screen param="PX" bg-color="FF102030" fg-color="FFFFFFFF"/>)",
                                      &DistortionScreen::Create, width, height);
    }
    // kX carries the size and kY the fill. The attributes are pasted unescaped into the opening
    // tag, so they must be well-formed XML.
    std::unique_ptr<ReverbScreen> MakeReverb(float size, float fill, const std::string& attributes = "")
    {
        Param(kX).mValue = size;
        Param(kY).mValue = fill;
        return Make<ReverbScreen>("<reverb-screen " + attributes + ">" + TwoParams() + "</reverb-screen>",
                                  &ReverbScreen::Create, 100, 100);
    }
};
} // namespace

TEST_F(EffectScreenTest, TheDriveSetsTheCurvesSteepness)
{
    // The drive does not grow linearly: a quarter gives 1.65, where a straight line from 1 to 6
    // would give 2.25. Values outside 0 to 1 take the nearer end, and NaN takes the low one.
    const struct
    {
        float mValue;
        float mK;
    } cases[] = {{0.0f, 1.0f},  {0.25f, 1.65f}, {1.0f, 6.0f},
                 {-3.0f, 1.0f}, {7.0f, 6.0f},   {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(DistortionScreen::DriveOf(c.mValue), c.mK, 1e-5f) << c.mValue;
}

TEST_F(EffectScreenTest, TheCurveCrossesTheMiddleOverUnpaintedAxes)
{
    auto screen = MakeDistortion(0.5f);
    const juce::Image image = Snapshot(*screen);
    // At column 50 the input is 0: y = (tanh(0) + 1) x 48.5 + 3 = 51.5.
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(50, 51), kCurve, 3));
    // Both gaps are read well away from the curve, which would otherwise cover them. At column 50
    // it lies near row 51; at column 10 the input is 0.8, so with k = 2.6 it lies near row 98.
    EXPECT_EQ(image.getPixelAt(50, 10).getAlpha(), 0) << "the vertical axis gap";
    EXPECT_EQ(image.getPixelAt(10, 50).getAlpha(), 0) << "the horizontal axis gap";
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(80, 20), kBackground, 1)) << "a quadrant";
    // At column 90 the input is -0.8: with k = 2.6 the curve is near the top, at y 4.5.
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(90, 4), kCurve, 3)) << "the right edge is the top";

    // Without width there is no curve to draw, and nothing fails.
    DistortionScreen empty("E", mBuilder.get(), kX);
    empty.setBounds(0, 0, 0, 100);
    // The canvas has a width although the screen has none, so a stray stroke would show up in
    // column 0.
    juce::Image canvas(juce::Image::ARGB, 20, 100, true);
    juce::Graphics graphics(canvas);
    empty.PaintBackground(graphics);
    for (int y = 0; y < 100; ++y)
        ASSERT_EQ(canvas.getPixelAt(0, y).getAlpha(), 0) << y;
}

TEST_F(EffectScreenTest, TheThicknessFollowsTheRenderScaleOfAnOpenGLTree)
{
    auto plain = MakeDistortion(0.0f);
    plain->LayoutChildren();
    EXPECT_FLOAT_EQ(plain->GetThickness(), 3.0f);

    JuceKelvoraLib::DeclarativeUI::OpenGLRenderState state;
    state.mRenderScale = 2.0f;
    GLDistortionScreen screen("G", mBuilder.get(), kX);
    screen.Attach(&state);
    // The layout comes after both Attach and setBounds, so it works with the scale and the size: 3
    // pixels x 2 = 6.
    screen.setBounds(0, 0, 100, 100);
    screen.LayoutChildren();
    EXPECT_FLOAT_EQ(screen.GetThickness(), 6.0f);
    // Detached while the state still exists, so the screen's destructor runs without a render
    // state.
    screen.Attach(nullptr);
}

TEST_F(EffectScreenTest, TheRoomBoxFollowsSizeAndFill)
{
    juce::Rectangle<int> front;
    juce::Rectangle<int> back;
    ReverbScreen::BoxOf(100, 100, 0.0f, front, back);
    // At size 0 both faces fit in the middle half, pixels 25 to 74 each way. The last check of
    // this test relies on it.
    const juce::Rectangle<int> half(25, 25, 50, 50);
    EXPECT_TRUE(half.contains(front.getUnion(back))) << front.toString() << " " << back.toString();
    ReverbScreen::BoxOf(100, 100, 1.0f, front, back);
    EXPECT_TRUE(juce::Rectangle<int>(0, 0, 100, 100).contains(front.getUnion(back)));
    EXPECT_GT(front.getUnion(back).getWidth(), 90);

    // A full room is still half transparent: 255 / 2 = 127.5, cut down to 127.
    EXPECT_EQ(ReverbScreen::FillAlphaOf(1.0f), 127);
    EXPECT_EQ(ReverbScreen::FillAlphaOf(0.0f), 0);

    // (45, 55) lies inside both faces; (19, 50) on the back face's left edge, inside the front.
    const auto inside = [](const juce::Image& image) { return image.getPixelAt(45, 55); };
    const auto outline = [](const juce::Image& image) { return image.getPixelAt(19, 50); };
    auto full = MakeReverb(1.0f, 1.0f, R"(color="FFFF0000")");
    juce::Image image = Snapshot(*full);
    EXPECT_NEAR(inside(image).getAlpha(), 127, 2);
    EXPECT_EQ(inside(image).getRed(), 255);
    EXPECT_GT(outline(image).getAlpha(), inside(image).getAlpha() + 40) << "the edge over the fill";

    auto empty = MakeReverb(1.0f, 0.0f, R"(color="FFFF0000")");
    image = Snapshot(*empty);
    EXPECT_EQ(inside(image).getAlpha(), 0) << "fill 0: the outline only";
    EXPECT_GT(outline(image).getAlpha(), 100);

    // With a colour alpha of 0 the edge adds nothing, so the outline pixel shows just the front
    // face's fill beneath it.
    auto clear = MakeReverb(1.0f, 1.0f, R"(color="00FF0000")");
    image = Snapshot(*clear);
    EXPECT_NEAR(inside(image).getAlpha(), 127, 2) << "the colour's own alpha does not reach the fill";
    EXPECT_NEAR(outline(image).getAlpha(), 127, 2) << "but it does the outline";

    // The same widget is notified instead of being rebuilt. At size 0 the box starts no further
    // left than column 25, so column 19 must be clear.
    Param(kX).mValue = 0.0f;
    full->OnParamValueChanged(kX);
    image = Snapshot(*full);
    EXPECT_EQ(outline(image).getAlpha(), 0) << "a smaller room after the change";
}

TEST_F(EffectScreenTest, TheReverbScreenRegistersForTooltipsAndNeedsTwoParameters)
{
    JuceKelvoraLib::MessageManager display("Message Manager");
    JuceKelvoraLib::ParamTooltipManager tooltips(&display);
    // The manager has to be in place before the screen is built, because the test expects the
    // registration right after that.
    Shared().mParamTooltipManager = &tooltips;
    auto screen = MakeReverb(0.5f, 0.5f, R"(param-tooltip="1")");
    EXPECT_TRUE(tooltips.IsRegistered(screen.get()));
    EXPECT_EQ(tooltips.GetRegisteredCount(), 1u);
    // The name appears in the expected error text, so it is set before the failing build.
    mWidgetName = "R";
    EXPECT_EQ(BuildFailure<ReverbScreen>(R"(<reverb-screen param="PX"/>)", &ReverbScreen::Create),
              "reverb-screen R: 2 parameters expected, got 1");
    EXPECT_EQ(tooltips.GetRegisteredCount(), 1u);
    // The screen goes while its manager is still reachable. The shared pointer is then cleared,
    // since it would otherwise keep pointing at a local of this test.
    screen.reset();
    Shared().mParamTooltipManager = nullptr;
}
