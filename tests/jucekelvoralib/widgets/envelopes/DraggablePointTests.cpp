// The draggable point: its hover animation, the positions it reports to its owner, and how it
// draws itself from its owner's attributes.
#include "EnvelopeEditorTestSupport.h"

#include "PixelChecks.h"

#include <cmath>

namespace EnvelopeTest
{
using PixelChecks::NearColour;

namespace
{
// The fixture is one point of index 3 in a 200 × 100 owner, centred at (50, 50). The point's box
// is 26 pixels square, so its own middle is (13, 13), the coordinate most of the tests use.
class DraggablePointTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        mOwner.setBounds(0, 0, 200, 100);
        mPoint = std::make_unique<DraggablePoint>("p", &mOwner, 3, juce::Point<int>{50, 50});
        mOwner.addAndMakeVisible(*mPoint);
    }
    // Ticks until the animation stops (at most 40), the diameter after each.
    std::vector<float> TickOut()
    {
        // The timer callback is called by hand, so the animation runs without a message loop or
        // any waiting. The cap of 40 makes an animation that never stops fail its test instead of
        // hanging it.
        std::vector<float> seen;
        for (int i = 0; i < 40 && mPoint->isTimerRunning(); ++i)
        {
            mPoint->timerCallback();
            seen.push_back(mPoint->mDiameter);
        }
        return seen;
    }
    juce::MouseEvent At(juce::Point<float> at, int mods = kLeft, int clicks = 1)
    {
        // The press stays at (13, 13) whatever `at` is, so a drag's offset is `at` minus that:
        // At({23, 13}) is ten pixels to the right.
        return Event(*mPoint, at, mods, {13.0f, 13.0f}, clicks);
    }
    // A point of that look, painted as the owner's attributes say.
    juce::Image Paint(const std::string& attributes)
    {
        // Reading the element fills the owner's attributes, and the point takes them in a second
        // step. The hover state is left as it was, so a point entered earlier is painted hovered.
        const UITest::Xml element("<o " + attributes + "/>");
        DraggablePoint::ReadAttributes(&mOwner, element.Root(), Shared());
        mPoint->SetPointAttributes(mOwner.mPointAttributes);
        return Snapshot(*mPoint);
    }

    // Declared before the point, so it is destroyed after it: the point is built with this owner's
    // address.
    RecordingOwner mOwner;
    std::unique_ptr<DraggablePoint> mPoint;
};

// The pixel at distance r from the centre (13, 13), straight right.
juce::Colour AtRadius(const juce::Image& image, float r)
{
    // Pixel n has its middle at n + 0.5, hence 12.5 and not 13: r = 11.7 gives 24.2, so column 24,
    // whose middle is 11.5 from the centre.
    return image.getPixelAt(static_cast<int>(std::lround(12.5f + r)), 13);
}
} // namespace

TEST_F(DraggablePointTest, EnteringGrowsByAPixelPerTickToTheHoveredSizeThenStops)
{
    // The rest size is 0.4 of the 26-pixel box and the hovered size 0.6 of it, 15.6.
    EXPECT_FLOAT_EQ(mPoint->mDiameter, 10.4f);
    mPoint->mouseEnter(At({13, 13}));
    EXPECT_TRUE(mPoint->isTimerRunning());
    const std::vector<float> seen = TickOut();
    ASSERT_EQ(seen.size(), 6u);
    // Five whole steps lead from 11.4 to 15.4. The sixth would reach 16.4 and is cut to 15.6,
    // which is why the last value is checked on its own.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(seen[i], 11.4f + static_cast<float>(i), 1e-4f) << i;
    EXPECT_FLOAT_EQ(seen.back(), 15.6f);
    EXPECT_FALSE(mPoint->isTimerRunning());

    mPoint->mouseExit(At({40, 40}));
    const std::vector<float> back = TickOut();
    // The way back is the same 5.2 pixels, so it also takes five whole steps and a short one.
    EXPECT_EQ(back.size(), 6u);
    EXPECT_FLOAT_EQ(mPoint->mDiameter, 10.4f);
    EXPECT_FALSE(mPoint->isTimerRunning());
}

TEST_F(DraggablePointTest, AQuickEnterAndExitGrowsFullyThenShrinksBack)
{
    mPoint->mouseEnter(At({13, 13}));
    // The exit comes before the first tick, so nothing has grown yet. It must not cancel the
    // growth but wait for it, and the largest diameter is tracked because the final one looks the
    // same either way.
    mPoint->mouseExit(At({40, 40}));
    float largest = 0.0f;
    for (int i = 0; i < 40 && mPoint->isTimerRunning(); ++i)
    {
        mPoint->timerCallback();
        largest = std::max(largest, mPoint->mDiameter);
    }
    EXPECT_FLOAT_EQ(largest, 15.6f);
    EXPECT_FLOAT_EQ(mPoint->mDiameter, 10.4f);
}

TEST_F(DraggablePointTest, ReenteringWhileShrinkingGrowsAndStaysHovered)
{
    mPoint->mouseEnter(At({13, 13}));
    TickOut();
    mPoint->mouseExit(At({40, 40}));
    // Two ticks leave the point partly shrunk, at 13.6, with the timer still running. The new
    // enter has to drop the earlier exit, or the point would shrink again after growing.
    mPoint->timerCallback();
    mPoint->timerCallback();
    mPoint->mouseEnter(At({13, 13}));
    TickOut();
    EXPECT_FLOAT_EQ(mPoint->mDiameter, 15.6f);
    EXPECT_FALSE(mPoint->isTimerRunning());
}

TEST_F(DraggablePointTest, DragsReportThePressCentrePlusTheTotalOffsetClampedToTheOwner)
{
    mPoint->mouseDown(At({13, 13}));
    ASSERT_EQ(mOwner.mCalls.size(), 1u);
    EXPECT_EQ(mOwner.mCalls[0].mWhat, "down");
    EXPECT_EQ(mOwner.mCalls[0].mIndex, 3);
    EXPECT_EQ(mOwner.mCalls[0].mPosition, juce::Point<int>(50, 50));

    // From the press centre (50, 50), -80 gives -30 and is held at 0, while (300, 90) gives (350,
    // 140) and is held at (200, 100). The owner's width and height are themselves allowed
    // positions. Each offset counts from the press, not from the case before.
    const struct
    {
        juce::Point<float> mOffset;
        juce::Point<int> mExpected;
    } cases[] = {{{-80, 0}, {0, 50}}, {{300, 90}, {200, 100}}, {{-10, -70}, {40, 0}}};
    for (const auto& c : cases)
    {
        mPoint->mouseDrag(At(juce::Point<float>(13, 13) + c.mOffset));
        EXPECT_EQ(mOwner.mCalls.back().mWhat, "dragged");
        EXPECT_EQ(mOwner.mCalls.back().mPosition, c.mExpected) << c.mOffset.toString();
    }

    // The owner moves the point meanwhile: the offset still counts from the press.
    mPoint->setTopLeftPosition(120, 10);
    // Ten pixels right of the press centre is 60. Counting from the moved point's centre, 133,
    // would give 143.
    mPoint->mouseDrag(At({23, 13}));
    EXPECT_EQ(mOwner.mCalls.back().mPosition, juce::Point<int>(60, 50));
    mPoint->mouseUp(At({23, 13}));
    EXPECT_EQ(mOwner.mCalls.back().mWhat, "up");
    // The release reports where the point now is, (120 + 13, 10 + 13), not the press centre plus
    // the offset.
    EXPECT_EQ(mOwner.mCalls.back().mPosition, juce::Point<int>(133, 23));
}

TEST_F(DraggablePointTest, APointOfADisabledParentTakesNoPress)
{
    mOwner.setEnabled(false);
    EXPECT_FALSE(mPoint->hitTest(13, 13));
    // The owner's own lookup must skip the point too, so a press at that place goes elsewhere.
    EXPECT_NE(mOwner.getComponentAt(50, 50), mPoint.get());
    // Calling the handler directly goes round the hit test, so the handler has to check the
    // enabled state itself.
    mPoint->mouseDown(At({13, 13}));
    EXPECT_TRUE(mOwner.mCalls.empty());
    mOwner.setEnabled(true);
    // The corner of the box counts as a hit although the drawn circle does not reach it.
    EXPECT_TRUE(mPoint->hitTest(0, 0));
}

TEST_F(DraggablePointTest, ADoubleClickGoesToTheOwnerOnly)
{
    struct Listener : JuceKelvoraLib::DeclarativeUI::ISmartComponentListener
    {
        void onSmartComponentClicked(JuceKelvoraLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
        void onSmartComponentDoubleClicked(JuceKelvoraLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
        {
            ++mDoubleClicks;
        }
        int mDoubleClicks = 0;
    } listener;
    mPoint->AddListener(&listener);
    mPoint->mouseDoubleClick(At({13, 13}, kLeft, 2));
    ASSERT_EQ(mOwner.mCalls.size(), 1u);
    EXPECT_EQ(mOwner.mCalls[0].mWhat, "double");
    EXPECT_EQ(listener.mDoubleClicks, 0);
    // The listener is a local and dies before the point does, so it is removed first.
    mPoint->RemoveListener(&listener);
}

TEST_F(DraggablePointTest, AnUnsetFillColourFillsWithTheHighlightAtRestAndHoverAlphas)
{
    const juce::Colour red(0xFFFF0000u);
    const juce::Image rest = Paint(R"(hl-color="FFFF0000")");
    // 0x4C is 76, about 0.3 of 255; the hovered 0x99 is 153, or 0.6.
    EXPECT_EQ(rest.getPixelAt(13, 13).getAlpha(), 0x4C);
    EXPECT_TRUE(NearColour(rest.getPixelAt(13, 13), red, 2));

    // No tick runs before the snapshot: the stronger alpha applies on entering, not when the
    // growth ends.
    mPoint->mouseEnter(At({13, 13}));
    const juce::Image hovered = Snapshot(*mPoint);
    EXPECT_EQ(hovered.getPixelAt(13, 13).getAlpha(), 0x99);

    // The point is still hovered here, and pt-fill makes it opaque all the same.
    const juce::Image filled = Paint(R"(hl-color="FFFF0000" pt-fill="1")");
    EXPECT_EQ(filled.getPixelAt(13, 13).getARGB(), 0xFFFF0000u);
}

TEST_F(DraggablePointTest, TheRingMarksACircledCircleButNoSquare)
{
    const juce::Image circled = Paint(R"(hl-color="FFFF0000" circled-pt="1")");
    // The ring's radius is 11.7 at 26 pixels: the best pixel within a pixel of it.
    int best = 0;
    // Antialiasing can spread the ring over neighbouring pixels. These radii probe columns 23, 24
    // and 25, and the strongest one counts.
    for (const float r : {10.7f, 11.2f, 11.7f, 12.2f, 12.7f})
        best = std::max(best, static_cast<int>(AtRadius(circled, r).getAlpha()));
    EXPECT_NEAR(best, 0x99, 2);
    EXPECT_TRUE(NearColour(AtRadius(circled, 11.7f), juce::Colour(0xFFFF0000u), 2));

    const juce::Image plain = Paint(R"(hl-color="FFFF0000")");
    // The resting disc has a radius of 5.2, so alpha this far out can only come from a ring.
    EXPECT_EQ(AtRadius(plain, 11.7f).getAlpha(), 0) << "no ring without circled-pt";

    const juce::Image square = Paint(R"(hl-color="FFFF0000" circled-pt="1" pt-shape="square")");
    EXPECT_EQ(AtRadius(square, 11.7f).getAlpha(), 0);
    EXPECT_EQ(square.getPixelAt(13, 13).getAlpha(), 0x4C);
    // A square's corner is filled where a circle's is not.
    EXPECT_GT(square.getPixelAt(10, 10).getAlpha(), 0);
}

TEST_F(DraggablePointTest, AHoverOnlyPointIsDrawnWhileHoveredOrDragged)
{
    const juce::Image rest = Paint(R"(hl-color="FFFF0000" display-pt-on-hover="1")");
    EXPECT_EQ(rest.getPixelAt(13, 13).getAlpha(), 0);
    mPoint->mouseDown(At({13, 13}));
    // The drag position is far outside the 26-pixel box. No enter was sent, so the drag alone
    // keeps the point drawn and the release hides it again.
    mPoint->mouseDrag(At({80, 13}));
    EXPECT_GT(Snapshot(*mPoint).getPixelAt(13, 13).getAlpha(), 0) << "the pointer has left it during the drag";
    mPoint->mouseUp(At({80, 13}));
    EXPECT_EQ(Snapshot(*mPoint).getPixelAt(13, 13).getAlpha(), 0);
}

TEST_F(DraggablePointTest, TheShadowNeedsAVisibleHighlight)
{
    // Column 4 is about 8.5 pixels from the centre, beyond the resting disc, so the shadow is all
    // that can colour it.
    EXPECT_GT(Paint(R"(hl-color="FFFF0000" display-pt-shadow="1")").getPixelAt(4, 13).getAlpha(), 0);
    EXPECT_EQ(Paint(R"(hl-color="00FF0000" display-pt-shadow="1")").getPixelAt(4, 13).getAlpha(), 0);
}

TEST_F(DraggablePointTest, AttributesReadAsTheLayoutsWriteThem)
{
    // The result is returned by value, but each call reads into the same owner, so what one call
    // leaves behind is the starting state of the next.
    const auto read = [&](const std::string& attributes) {
        const UITest::Xml element("<o " + attributes + "/>");
        DraggablePoint::ReadAttributes(&mOwner, element.Root(), Shared());
        return mOwner.mPointAttributes;
    };
    mOwner.mPointAttributes.mShape = JuceKelvoraLib::SDraggablePointAttributes::kSquare;
    // An unknown shape keeps the current one, while a missing attribute resets it to the circle.
    // The square is set beforehand to tell the two apart.
    EXPECT_EQ(read(R"(pt-shape="triangle")").mShape, JuceKelvoraLib::SDraggablePointAttributes::kSquare);
    EXPECT_EQ(read("").mShape, JuceKelvoraLib::SDraggablePointAttributes::kCircle);
    // The key that is read is spelled diplay-pt-img; the other spelling has no effect.
    EXPECT_TRUE(read(R"(diplay-pt-img="1")").mDisplayImage);
    EXPECT_FALSE(read(R"(display-pt-img="1")").mDisplayImage);
    // Set to true first, so a field that was merely left alone would fail the check.
    mOwner.mPointAttributes.mShadow = true;
    EXPECT_FALSE(read("").mShadow) << "a missing boolean reads as false";
    EXPECT_EQ(read(R"(pt-fill-color="FF00FF00")").mFillColour.getARGB(), 0xFF00FF00u);
}
} // namespace EnvelopeTest
