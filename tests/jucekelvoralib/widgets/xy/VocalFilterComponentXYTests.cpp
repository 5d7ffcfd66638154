// The vocal filter pad: a drag writes the point held inside the circle around the centre, the
// slot moves a centred point off the centre, the reset reaches the pad's children, and the dot,
// ring and disc scale with the height.

#include "XYTestSupport.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/widgets/xy/VocalFilterComponentXY.h"


using JuceKelvoraLib::VocalFilterComponentXY;
using namespace XYTest;

namespace
{
const juce::Colour kDot(0xFFFFFFFFu);

// Each test builds its pad through MakePad and reads the results from the recording model, whose
// log and parameter values outlive a single pad. The pad is its own top-level window when a test
// opens it.
class VocalFilterTest : public XYFixture
{
protected:
    void SetUp() override
    {
        XYFixture::SetUp();
        mWidgetName = "V";
    }
    void TearDown() override
    {
        // The order matters: the window leaves the desktop, the pad is destroyed, and only then
        // does the base fixture drop its display lock and tear itself down. The null test covers a
        // test that ended before it built a pad.
        if (mPad != nullptr)
            mPad->removeFromDesktop();
        mPad.reset();
        XYFixture::TearDown();
    }
    VocalFilterComponentXY& MakePad(int width = 200, int height = 100)
    {
        // A second call destroys the previous pad, so a reference from an earlier call must not be
        // used after it. The parameters keep their values, since they live in the builder's model.
        mPad = Make<VocalFilterComponentXY>(R"(<vocalfilter fg-color="FFFFFFFF">)" + TwoParams() + "</vocalfilter>",
                                            &VocalFilterComponentXY::Create, width, height);
        return *mPad;
    }
    bool Open() { return ShowOnDesktop(*mPad, *mPad); }
    static void CallInitSlot(VocalFilterComponentXY& pad) { ButtonTest::CallSlot<void()>(pad, "initcurrentxy"); }

    std::unique_ptr<VocalFilterComponentXY> mPad;
};

// Pixels of the row whose alpha is above the threshold, between two columns.
int CountAbove(const juce::Image& image, int row, int from, int to, int threshold)
{
    int count = 0;
    // The range is half-open and the comparison strict: a pixel at column "to", or one whose alpha
    // equals the threshold, is not counted.
    for (int x = from; x < to; ++x)
        count += image.getPixelAt(x, row).getAlpha() > threshold ? 1 : 0;
    return count;
}
} // namespace

TEST_F(VocalFilterTest, ADragWritesThePointHeldInsideTheCircle)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const struct
    {
        float mToX;
        float mToY;
        float mX;
        float mY;
    } cases[] = {
        {190, 50, 170.710678f / 200.0f, 0.5f},
        {120, 40, 0.6f, 0.6f},
        {100, 110, 0.5f, 0.0f}, // the circle reaches y 120.7 on this pad: clamped to the bottom
    };
    for (const auto& c : cases)
    {
        VocalFilterComponentXY& pad = MakePad();
        // Empties the log, so that what building the pad may have recorded is not counted as a
        // write of the drag.
        Model().Take();
        PressAndDrag(pad, left, 100, 50, c.mToX, c.mToY);
        const std::vector<std::string> log = Model().Take();
        // One drag event gives one write per axis, X first.
        ASSERT_EQ(log.size(), 2u) << c.mToX << ", " << c.mToY;
        EXPECT_NEAR(Param(kX).mValue, c.mX, 1e-4f) << c.mToX << ", " << c.mToY;
        EXPECT_NEAR(Param(kY).mValue, c.mY, 1e-4f) << c.mToX << ", " << c.mToY;
        // rfind with position 0 only matches at the start, so this is a prefix test.
        EXPECT_EQ(log[0].rfind("set 1 ", 0), 0u) << "no notification: " << log[0];
        EXPECT_EQ(log[0].find("notify"), std::string::npos);
    }
    VocalFilterComponentXY& pad = MakePad();
    Model().Take();
    pad.mouseDown(StripTest::PointerAt(pad, left, 100, 50, 100, 50));
    pad.mouseUp(StripTest::PointerAt(pad, left, 100, 50, 100, 50));
    EXPECT_TRUE(Model().Take().empty()) << "a press alone writes nothing";
    // The event still carries the old press position, so it is the pad's own record of the press,
    // ended by mouseUp, that has to refuse it.
    pad.mouseDrag(StripTest::PointerAt(pad, left, 100, 50, 120, 40));
    EXPECT_TRUE(Model().Take().empty()) << "a drag after the release writes nothing";
}

TEST_F(VocalFilterTest, TheSlotMovesACentredPointOffTheCentre)
{
    VocalFilterComponentXY& pad = MakePad();
    Model().Take();
    // The fixture's parameters are 0, but no change has been announced to this pad, and its point
    // is expected to still be at the centre. That is the one place from which the slot writes.
    CallInitSlot(pad);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"set 1 0.6", "set 2 0.4"}));
    EXPECT_FLOAT_EQ(pad.GetX(), 0.6f);
    EXPECT_FLOAT_EQ(pad.GetY(), 0.6f) << "the point is shown where Y reads 1 - 0.4";
    CallInitSlot(pad);
    EXPECT_TRUE(Model().Take().empty()) << "off the centre already";
}

TEST_F(VocalFilterTest, TheResetGivesItsAndItsChildrensParametersTheirDefaults)
{
    // The four defaults differ from each other and from the current 0.9, so each log entry shows
    // which default went to which parameter. Ids 3 and 4 are not set up by the fixture: Param
    // creates them on first use.
    Param(kX) = {"PX", 0.9f, 0.25f, true, {}};
    Param(kY) = {"PY", 0.9f, 0.75f, true, {}};
    Param(3) = {"PC", 0.9f, 0.1f, true, {}};
    Param(4) = {"PD", 0.9f, 0.2f, true, {}};
    VocalFilterComponentXY& pad = MakePad();
    auto child = std::make_unique<VocalFilterComponentXY>("C", std::vector<uint32_t>{3, 4}, mBuilder.get());
    pad.addAndMakeVisible(*child);
    Model().Take();
    pad.ResetAllParams(true);
    // The pad's own parameters come before the child's, and unlike the writes of a drag these
    // notify.
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"set 1 0.25 notify", "set 2 0.75 notify",
                                                         "set 3 0.1 notify", "set 4 0.2 notify"}));
    // The test owns the child, so it is taken out of the pad before the unique_ptr destroys it;
    // the pad itself lives until TearDown.
    pad.removeChildComponent(child.get());
}

TEST_F(VocalFilterTest, AtTheCentreOnlyTheDotShows)
{
    VocalFilterComponentXY& pad = MakePad();
    const juce::Image image = Snapshot(pad);
    // The dot's box is (88, 38, 24, 24).
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(100, 50), kDot.withAlpha(static_cast<juce::uint8>(0xcc)), 2));
    EXPECT_NEAR(image.getPixelAt(100, 50).getAlpha(), 0xcc, 2);
    // The wide tolerance allows for the smoothed edge, as the box starts at x 88.
    EXPECT_NEAR(image.getPixelAt(89, 50).getAlpha(), 0xcc, 30) << "inside the dot's left edge";
    EXPECT_EQ(image.getPixelAt(86, 50).getAlpha(), 0) << "left of the dot: no ring, no disc";
    EXPECT_EQ(image.getPixelAt(100, 36).getAlpha(), 0) << "above the dot";

    VocalFilterComponentXY unmeasured("U", {kX, kY}, mBuilder.get());
    unmeasured.setBounds(0, 0, 200, 100);
    // Built by the constructor and not from XML, this pad has no fg-color attribute to take its
    // colour from.
    unmeasured.SetForegroundColour(kDot);
    const juce::Image before = Snapshot(unmeasured);
    EXPECT_NEAR(before.getPixelAt(100, 50).getAlpha(), 0xcc, 2) << "drawn at its own size before it is measured";
    EXPECT_EQ(before.getPixelAt(86, 50).getAlpha(), 0);
}

TEST_F(VocalFilterTest, TheDotAndTheRingScaleWithTheHeight)
{
    VocalFilterComponentXY& pad = MakePad(200, 100);
    // A point off the centre is needed for the ring and disc to show. It is set before the resize,
    // and as a fraction it survives it: 0.6 * (200 - 36) = 98.4 and 0.6 * (150 - 36) = 68.4 give
    // the dot's corner.
    CallInitSlot(pad);
    pad.setSize(200, 150);
    const juce::Image image = Snapshot(pad);
    // s = 1.5: the dot of 36 px at (98.4, 68.4); the ring around (100, 75) of radius 19.97,
    // 3 px thick, crosses row 75 between x 78.5 and 81.5.
    const int dot = CountAbove(image, 86, 90, 140, 0xa0);
    EXPECT_GE(dot, 34);
    EXPECT_LE(dot, 36);
    EXPECT_EQ(CountAbove(image, 75, 70, 90, 0x80), 3) << "the ring is 3 px thick";
    EXPECT_NEAR(image.getPixelAt(90, 75).getAlpha(), 0x33, 3) << "the disc inside the ring";
}

TEST_F(VocalFilterTest, AChangeWhileHiddenIsReadWhenShownNeedsDisplay)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    Param(kX).mValue = 0.5f;
    Param(kY).mValue = 0.5f;
    VocalFilterComponentXY& pad = MakePad();
    ASSERT_TRUE(Open());
    pad.setVisible(false);
    Param(kX).mValue = 1.0f;
    Param(kY).mValue = 0.0f;
    // Only X is announced, yet both axes must be right once the pad is visible again. Y 0 then
    // reads as 1 in GetY, which runs downwards.
    pad.OnParamValueChanged(kX);
    EXPECT_FLOAT_EQ(pad.GetX(), 0.5f) << "not read while hidden";
    pad.setVisible(true);
    EXPECT_FLOAT_EQ(pad.GetX(), 1.0f);
    EXPECT_FLOAT_EQ(pad.GetY(), 1.0f);

    // The point was in the corner, so 120 / 200 = 0.6 shows that the drag sets it from the
    // pointer's place and not by the distance moved.
    PressAndDrag(pad, left, 100, 50, 120, 40);
    EXPECT_FLOAT_EQ(pad.GetX(), 0.6f) << "a drag on screen moves the point";
    Model().Take();
    CallInitSlot(pad);
    EXPECT_TRUE(Model().Take().empty()) << "the slot leaves a point off the centre";
}
