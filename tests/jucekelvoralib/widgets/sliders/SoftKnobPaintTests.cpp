// The soft knob's pixels at computed points: ring, span, bipolar span, learn overlay, ring and
// centre proportions, the hover ring and the centre's shadow.

#include "SliderTestSupport.h"

#include <cmath>

namespace SliderTest
{
// Grey is the ring's background and red its span. Both are opaque, so plain ring pixels can be
// compared exactly.
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kRed = 0xFFFF0000u;
// The leading space lets this be appended straight after another attribute.
const char* const kColours = " bg-color=\"FF808080\" fg-color=\"FFFF0000\"";

// The tests paint the whole knob into an image and read single pixels by angle and radius, in
// degrees here rather than in sweep positions.
class SoftKnobPixels : public SliderFixture
{
protected:
    // At scale 1 an image pixel is a component pixel, which the helpers' fixed centre of (60, 60)
    // relies on.
    juce::Image Snapshot(ISlider& knob) { return knob.createComponentSnapshot(knob.getLocalBounds(), true, 1.0f); }

    // The pixel at radius r and angle degrees (0 up, clockwise) around (60, 60).
    static juce::Colour At(const juce::Image& image, float degrees, float r = 48.0f)
    {
        // The default radius of 48 is the middle of a ring that runs from 36 to 60. The sweep
        // covers -153 to +153 degrees.
        const float theta = degrees * 3.14159265f / 180.0f;
        return image.getPixelAt(static_cast<int>(std::lround(60.0f + r * std::sin(theta))),
                                static_cast<int>(std::lround(60.0f - r * std::cos(theta))));
    }

    // For blended colours, where rounding to 8 bits can shift each channel by one.
    static void ExpectNear(juce::Colour actual, juce::Colour expected, const std::string& what)
    {
        EXPECT_NEAR(actual.getAlpha(), expected.getAlpha(), 1) << what;
        EXPECT_NEAR(actual.getRed(), expected.getRed(), 1) << what;
        EXPECT_NEAR(actual.getGreen(), expected.getGreen(), 1) << what;
        EXPECT_NEAR(actual.getBlue(), expected.getBlue(), 1) << what;
    }
};

TEST_F(SoftKnobPixels, SpanRingAndGap)
{
    // At 0.25 the span ends at -76.5 degrees: -115 lies in it, 0 and 100 lie past it. 180 is in
    // the open bottom, and radius 30 is inside the ring's inner edge at 36.
    Param(1, "P", 0.25f);
    auto knob = Build(std::string("<softknob param=\"P\"") + kColours + "/>");
    const juce::Image image = Snapshot(*knob);
    EXPECT_EQ(At(image, -115).getARGB(), kRed);
    EXPECT_EQ(At(image, 0).getARGB(), kGrey);
    EXPECT_EQ(At(image, 100).getARGB(), kGrey);
    EXPECT_EQ(At(image, 180).getAlpha(), 0) << "the sweep leaves the bottom open";
    EXPECT_EQ(At(image, 0, 30).getAlpha(), 0) << "inside the ring";
}

TEST_F(SoftKnobPixels, BipolarSpanStartsAtTheTop)
{
    // In the middle a bipolar span has no length, so even the points one degree to either side of
    // the top must stay grey.
    Param(1, "P", 0.5f);
    auto knob = Build(std::string("<softknob param=\"P\" bipolar=\"1\"") + kColours + "/>");
    juce::Image image = Snapshot(*knob);
    for (float degrees : {-115.0f, -40.0f, -1.0f, 1.0f, 40.0f, 100.0f})
        EXPECT_EQ(At(image, degrees).getARGB(), kGrey) << degrees;
    // The value is changed in the model and the knob is then told, as its picture follows the
    // notification.
    mModel.mParams[1].mValue = 0.25f;
    knob->OnParamValueChanged(1);
    image = Snapshot(*knob);
    // At 0.25 the span runs from -76.5 degrees to the top: -40 is in it, while -115, red on an
    // ordinary knob at this value, stays grey.
    EXPECT_EQ(At(image, -40).getARGB(), kRed);
    EXPECT_EQ(At(image, -115).getARGB(), kGrey);
    EXPECT_EQ(At(image, 40).getARGB(), kGrey);
}

TEST_F(SoftKnobPixels, LearnModeOverlaysTheRing)
{
    Param(1, "P", 0.25f);
    auto knob = Build(std::string("<softknob param=\"P\"") + kColours + "/>");
    JuceKelvoraLib::MidiAssignable& learn = knob->GetMidiAssignable(1);
    learn.SetMidiLearnMode(true);
    juce::Image image = Snapshot(*knob);
    // Alpha 0x7F, about half, so the grey or red beneath still shows through and both mixtures can
    // be told apart.
    const juce::Colour violet(0x7F8A2BE2u);
    ExpectNear(At(image, 0), juce::Colour(kGrey).overlaidWith(violet), "grey, no controller");
    ExpectNear(At(image, -115), juce::Colour(kRed).overlaidWith(violet), "red, no controller");
    // Assigning a controller while learn mode stays on changes the tint from violet to red.
    learn.SetAssignedController(5, 0);
    image = Snapshot(*knob);
    ExpectNear(At(image, 0), juce::Colour(kGrey).overlaidWith(juce::Colour(0x7FFF0000u)), "grey, controller");
}

TEST_F(SoftKnobPixels, RingAndCentreProportionsCompleteEachOther)
{
    Param(1, "P", 0.0f);
    // A ring thickness of 0 is derived from the centre size: 0.64 x 60 = 38.4 pixels, so the inner
    // edge is at 21.6. The disc of 0.3 ends at 18. Radius 25 is therefore ring, and radius 20
    // falls in the gap between the two.
    auto knob = Build(std::string("<softknob param=\"P\" ring-thickness=\"0\" center-size=\"0.3\"") + kColours + "/>");
    const juce::Image image = Snapshot(*knob);
    EXPECT_EQ(At(image, 100, 25).getARGB(), kGrey) << "the ring became 0.64 thick";
    EXPECT_EQ(At(image, 100, 20).getAlpha(), 0);
}

TEST_F(SoftKnobPixels, HoverRingThicknessFollowsTheHoverAmount)
{
    Param(1, "P", 0.0f);
    auto knob = Build(std::string("<softknob param=\"P\" hover-ring-thickness=\"0.2\" hover-animation=\"1\"") +
                      kColours + "/>");
    // The amount is set directly, without the timer. Halfway between 0.4 and 0.2 the ring is 0.3
    // thick and starts at radius 42, leaving 40 empty. At 0 it starts at 36 again and covers 40.
    knob->SetHoverAmount(0.5f);
    EXPECT_EQ(At(Snapshot(*knob), 100, 40).getAlpha(), 0) << "0.3 thick at half hover";
    knob->SetHoverAmount(0.0f);
    EXPECT_EQ(At(Snapshot(*knob), 100, 40).getARGB(), kGrey);
}

// A wheel turn is no drag: once the pointer leaves, the hover ring fades back to the plain
// ring, and a click after the turn leaves the pointer where it is.
TEST_F(SoftKnobPixels, AWheelTurnLeavesNoDragBehind)
{
    // Leaving and clicking each end what the turn may have left behind, so each is tried on a new
    // knob.
    for (const bool thenClick : {false, true})
    {
        Param(1, "P", 0.0f);
        auto knob = Build(std::string("<softknob param=\"P\" use-wheel=\"1\" hover-ring-thickness=\"0.2\" "
                                      "hover-animation=\"1\" drag-release-pos=\"middle\"") +
                          kColours + "/>");
        // Clears the recorded pointer moves, so that the check on mMoves sees this pass alone.
        mPort = RecordingPointerPort();
        ISliderTimerHover& timer = knob->GetHoverTimer();
        knob->mouseEnter(Event(*knob, 60, 60));
        // The animation is stepped by hand, without waiting for real time. The limit of 20 keeps a
        // timer that does not stop from hanging the test.
        for (int tick = 0; tick < 20 && timer.isTimerRunning(); ++tick)
            timer.timerCallback();
        // At full hover the ring is 0.2 thick and starts at radius 48, so 40 is empty. Without
        // this the later check for the plain ring would prove nothing.
        ASSERT_EQ(At(Snapshot(*knob), 100, 40).getAlpha(), 0) << "the hover ring";
        // Turned twice, so the second turn meets the state the first one left.
        knob->mouseWheelMove(Event(*knob, 60, 60), Wheel(0.5f));
        knob->mouseWheelMove(Event(*knob, 60, 60), Wheel(0.5f));
        ASSERT_GT(mModel.mParams[1].mValue, 0.0f) << "the wheel turned the knob";
        if (thenClick)
        {
            // Down and up at the same point make no drag. The layout asks for the pointer to go to
            // the middle on release from a drag, so a recorded move would mean the wheel turn
            // still counted as one.
            knob->mouseDown(Event(*knob, 30, 80, kLeft, 30, 80));
            knob->mouseUp(Event(*knob, 30, 80, kLeft, 30, 80));
            EXPECT_TRUE(mPort.mMoves.empty()) << "the pointer stays";
        }
        else
        {
            // Outside the knob the ring has to fade back to its full 0.4, which covers radius 40
            // again.
            knob->mouseExit(Event(*knob, 200, 60));
            for (int tick = 0; tick < 20 && timer.isTimerRunning(); ++tick)
                timer.timerCallback();
            EXPECT_EQ(At(Snapshot(*knob), 100, 40).getARGB(), kGrey) << "the plain ring";
        }
    }
}

TEST_F(SoftKnobPixels, TranslucentCentreCastsItsShadowOnlyOutside)
{
    Param(1, "P", 0.0f);
    auto knob = Build("<softknob param=\"P\" center-size=\"0.3\" center-color=\"80FFFFFF\" center-shadow=\"1\"/>");
    const juce::Image image = Snapshot(*knob);
    // About 3 pixels from the centre, well within the disc's radius of 18. A shadow underneath
    // would raise the alpha above 0x80 and darken the white.
    const juce::Colour inside = image.getPixelAt(62, 62);
    EXPECT_NEAR(inside.getAlpha(), 0x80, 2);
    EXPECT_GE(inside.getRed(), 250) << "no shadow under the disc";
    // About 21 pixels from the centre: past the disc's edge at 18 and still short of the ring at
    // 36, so only the shadow can colour it.
    const juce::Colour outside = image.getPixelAt(75, 75);
    EXPECT_GT(outside.getAlpha(), 0) << "the shadow below and right of the disc";
    EXPECT_LT(outside.getRed(), 40);
}
} // namespace SliderTest

namespace SliderTest
{
TEST_F(SoftKnobPixels, TheKnobSelectedForLearningIsOutlinedAndItsRingStillTinted)
{
    Param(1, "P", 0.25f);
    auto knob = Build(std::string("<softknob param=\"P\"") + kColours + "/>");
    JuceKelvoraLib::MidiAssignable& learn = knob->GetMidiAssignable(1);
    learn.SetMidiLearnMode(true);
    // Taken in learn mode but before the selection, so the two images differ by the selection
    // alone.
    const juce::Image plain = Snapshot(*knob);
    learn.SetSelectedForAssignment(true);
    const juce::Image selected = Snapshot(*knob);
    // The ring reaches the knob's left edge: the outline lies under its tint there.
    const juce::Colour violet(0x7F8A2BE2u);
    // The point (1, 60) is at radius 59 and -90 degrees. The span at 0.25 runs up to -76.5
    // degrees, so without an outline this pixel is red.
    const int middle = knob->getHeight() / 2;
    ExpectNear(plain.getPixelAt(1, middle), juce::Colour(kRed).overlaidWith(violet), "the span, not outlined");
    // Black mixed with violet and not pure black: the tint is laid over the outline.
    ExpectNear(selected.getPixelAt(1, middle), juce::Colours::black.overlaidWith(violet), "the outline");
    // The middle of the ring at the top is away from the outline and keeps the same tinted grey as
    // on a knob that is not selected.
    ExpectNear(At(selected, 0), juce::Colour(kGrey).overlaidWith(violet), "the ring");
}
} // namespace SliderTest
