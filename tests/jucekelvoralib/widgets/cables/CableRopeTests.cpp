// A patch cable: its shaded drawing, when it is worth redrawing, and the rope that hangs,
// sways, follows a dragged end and fades under a resting pointer.

#include "../../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/widgets/cables/CableRope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using JuceKelvoraLib::CableRope;
using JuceKelvoraLib::CableStyle;
using JuceKelvoraLib::Physics;
using JuceKelvoraLib::RopeParticle;
using JuceKelvoraLib::SCableStroke;

namespace
{
class CableDrawingTest : public ViewTest::WidgetTest
{
};

// Only the positions are filled in. Links, mass and movability keep the defaults of RopeParticle,
// so the result describes a line to draw, not a chain to simulate. With 40 particles the last one
// lies 39 steps from the start.
std::vector<RopeParticle> Particles(size_t count, double x, double y, double stepX, double stepY)
{
    std::vector<RopeParticle> particles(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles[i].mX = x + stepX * static_cast<double>(i);
        particles[i].mY = y + stepY * static_cast<double>(i);
    }
    return particles;
}
} // namespace

TEST_F(CableDrawingTest, StrokesGoFromAHalfOpaqueDarkEdgeToTheLightCore)
{
    struct SCase
    {
        int mThickness;
        std::vector<float> mWidths;
        // Indices handed to GetShade, one per stroke from the outer edge inwards. For thickness 5
        // they step by 170 and for 9 by about 73, and the last one stops at 255 instead of running
        // past it (2 * 170 would be 340).
        std::vector<size_t> mShades;
    };
    // The first width is two thirds of the thickness and each further stroke is 1 narrower: 9
    // gives 6, 5, 4, 3, 2. Thicknesses 1 and 2 leave a single stroke, which is then the dark edge,
    // while zero and negative ones give no strokes at all.
    const SCase cases[] = {
        {5, {10.0f / 3, 7.0f / 3, 4.0f / 3}, {0, 170, 255}},
        {0, {}, {}},
        {-3, {}, {}},
        {1, {2.0f / 3}, {0}},
        {2, {4.0f / 3}, {0}},
        {9, {6, 5, 4, 3, 2}, {0, 73, 146, 219, 255}},
    };
    for (const SCase& each : cases)
    {
        CableStyle style("cable", each.mThickness, 40);
        style.SetColour(juce::Colour(0xFF3060C0u));
        const std::vector<SCableStroke> strokes = style.GetStrokes();
        // Stops the test on a wrong count, since the loop below indexes the expected lists by the
        // stroke number.
        ASSERT_EQ(strokes.size(), each.mWidths.size()) << each.mThickness;
        for (size_t k = 0; k < strokes.size(); ++k)
        {
            EXPECT_NEAR(strokes[k].mWidth, each.mWidths[k], 1e-5) << each.mThickness << " stroke " << k;
            const juce::Colour shade = style.GetShade(each.mShades[k]);
            // The shade's own alpha is put in first so that this compares red, green and blue
            // alone. The stroke's alpha is checked on the next line, where just the outermost
            // stroke is half opaque.
            EXPECT_EQ(strokes[k].mColour.withAlpha(shade.getAlpha()), shade) << each.mThickness << " stroke " << k;
            EXPECT_EQ(strokes[k].mColour.getAlpha(), k == 0 ? 0x7F : 0xFF) << each.mThickness << " stroke " << k;
        }
    }
}

TEST_F(CableDrawingTest, ShadesRunLinearlyFromHalfToDoubleBrightness)
{
    const juce::Colour colour(0xFF3060C0u);
    CableStyle style("cable", 5, 40);
    EXPECT_EQ(style.GetShade(0), juce::Colour(0u)) << "transparent until coloured";
    style.SetColour(colour);
    const juce::Colour dark = colour.withMultipliedBrightness(0.5f);
    // Doubling takes the brightness of this colour (192 of 255) past the maximum, where it is
    // held, so halving the saturation is what lightens it further. Blue ends at 255 and red at
    // about 159, against about 24 for red in the dark shade.
    const juce::Colour light = colour.withMultipliedBrightness(2.0f).withMultipliedSaturation(0.5f);
    EXPECT_EQ(style.GetShade(0), dark);
    EXPECT_EQ(style.GetShade(255), light);
    const auto between = [](int from, int to, int k) { return from + (to - from) * k / 255.0; };
    for (size_t k : {64u, 128u, 200u})
    {
        const juce::Colour shade = style.GetShade(k);
        const int i = static_cast<int>(k);
        // One level of tolerance covers the rounding of a channel to a whole number. Red at 128
        // should be near 24 + 135 * 128 / 255, about 92.
        EXPECT_NEAR(shade.getRed(), between(dark.getRed(), light.getRed(), i), 1.0) << k;
        EXPECT_NEAR(shade.getGreen(), between(dark.getGreen(), light.getGreen(), i), 1.0) << k;
        EXPECT_NEAR(shade.getBlue(), between(dark.getBlue(), light.getBlue(), i), 1.0) << k;
        EXPECT_EQ(shade.getAlpha(), 0xFF) << k;
    }
}

TEST_F(CableDrawingTest, AColourWithoutOpacityDrawsNothing)
{
    CableStyle style("cable", 9, 40);
    style.SetColour(juce::Colour(0x003060C0u));
    style.UpdatePath(Particles(40, 20, 30, 4, 0));
    // An empty component would have no pixels to look at, and the loops below would then pass
    // without checking anything.
    ASSERT_GT(style.getWidth(), 0);
    const juce::Image image = style.createComponentSnapshot(style.getLocalBounds(), true, 1.0f);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F(CableDrawingTest, ARedrawIsWorthItOnceTheRoundedPointsMovedByMoreThanTen)
{
    struct SCase
    {
        const char* mWhat;
        size_t mMovedPoints;
        double mDx, mDy;
        bool mMoved;
    };
    // The total over all points must exceed 10, so exactly 10 is not enough. A shift by (4, 4)
    // counts 2 for a point, not its length of 5.66, and a shift by one pixel counts 1.
    const SCase cases[] = {
        {"all by (4, 4): 2 a point", 40, 4, 4, true},
        {"five by (4, 4): 10", 5, 4, 4, false},
        {"six by (4, 4): 12", 6, 4, 4, true},
        {"all by 0.3: rounds to nothing", 40, 0.3, 0.3, false},
        {"ten by one pixel", 10, 1, 0, false},
        {"eleven by one pixel", 11, 1, 0, true},
    };
    for (const SCase& each : cases)
    {
        // A new style for each row, so that the path drawn for one case is not the reference of
        // the next.
        CableStyle style("cable", 5, 40);
        std::vector<RopeParticle> particles = Particles(40, 100, 100, 2, 1);
        style.UpdatePath(particles);
        EXPECT_FALSE(style.HasMoved(particles)) << each.mWhat << ": drawn where it is";
        for (size_t i = 0; i < each.mMovedPoints; ++i)
        {
            particles[i].mX += each.mDx;
            particles[i].mY += each.mDy;
        }
        EXPECT_EQ(style.HasMoved(particles), each.mMoved) << each.mWhat;
    }
}

TEST_F(CableDrawingTest, BoundsFollowTheCableWithAMarginAndStillReachTheOrigin)
{
    CableStyle style("cable", 5, 40);
    style.UpdatePath(Particles(40, 100, 50, 2, 1));
    // The points span x 100 to 178 and y 50 to 89. Ten pixels on each side give 90 to 188 and 40
    // to 99, a size of 98 by 59.
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(90, 40, 98, 59));
    EXPECT_EQ(style.GetPath().getBounds().getTopLeft(), juce::Point<float>(10, 10)) << "path in its own coordinates";

    style.UpdatePath(Particles(40, 103, 52, 2, 1));
    // The size is unchanged after the move by (3, 2): the new path replaces the old one, and the
    // bounds don't grow to hold both.
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(93, 42, 98, 59));

    // Left of and above the origin: the maxima start at 0 (-99.5 rounds to -99).
    style.UpdatePath(Particles(40, -100, -60, 1, 1));
    // The points end at x = -61 and y = -21, yet right and bottom are 0 plus the margin of 10, so
    // the width is 10 + 109 = 119.
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(-109, -69, 119, 79));
    EXPECT_EQ(style.getRight(), 10);
    EXPECT_EQ(style.getBottom(), 10);
}

TEST_F(CableDrawingTest, TheCableTakesNoMouseClicks)
{
    CableStyle style("cable", 5, 40);
    // Both flags start as true, so the checks fail unless the getter really writes false.
    bool self = true;
    bool children = true;
    style.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
}

namespace
{
class RopeTest : public ViewTest::WidgetTest
{
protected:
    // The cables hold a pointer to this, so a change made between two updates is seen by the next
    // one, and cables of one test share it. Each test gets a new fixture and with it the default
    // values.
    Physics mPhysics;
};

// The longest distance a particle travelled between two states. The first argument has to be a
// copy taken before the update, because GetParticles refers to the cable's own particles, and the
// second must be at least as long.
double MaxMove(const std::vector<RopeParticle>& before, const std::vector<RopeParticle>& after)
{
    double most = 0;
    for (size_t i = 0; i < before.size(); ++i)
        most = std::max(most, std::hypot(after[i].mX - before[i].mX, after[i].mY - before[i].mY));
    return most;
}
} // namespace

TEST_F(RopeTest, TenMillisecondsMakeASubStepFromOneToAHundred)
{
    CableRope cable("c", &mPhysics, 0, 0, 200, 0);
    EXPECT_EQ(cable.Update(1000), 100) << "the first update after construction";
    EXPECT_EQ(cable.Update(1000), 1) << "now not later";
    EXPECT_EQ(cable.Update(990), 1) << "now earlier";
    // Counted from 990, although that was earlier than 1000: 25 ms give 2 sub-steps, where 15 ms
    // would give 1.
    EXPECT_EQ(cable.Update(1015), 2);
    // The 5 ms left over from the previous update are not carried along, otherwise 30 ms would
    // give 3 here.
    EXPECT_EQ(cable.Update(1040), 2);
    EXPECT_EQ(cable.Update(1070), 3);
    // Past 2^31 ms (24.8 days) the steady clock does not wrap.
    const int64_t late = int64_t{1} << 32;
    EXPECT_EQ(cable.Update(late), 100);
    EXPECT_EQ(cable.Update(late + 25), 2);
}

TEST_F(RopeTest, AResetLaysAStraightPinnedChain)
{
    CableRope cable("c", &mPhysics, 10, 20, 49, 59);
    const auto& p = cable.GetParticles();
    ASSERT_EQ(p.size(), 40u);
    for (size_t i = 0; i < p.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(p[i].mX, 10.0 + static_cast<double>(i)) << i;
        EXPECT_DOUBLE_EQ(p[i].mY, 20.0 + static_cast<double>(i)) << i;
        EXPECT_EQ(p[i].mMovable, i != 0 && i != 39) << i;
        EXPECT_EQ(p[i].mPrevious, i == 0 ? nullptr : &p[i - 1]) << i;
        EXPECT_EQ(p[i].mNext, i == 39 ? nullptr : &p[i + 1]) << i;
        // The pinned ends have the same inverse mass as the others. What holds them is mMovable,
        // not an infinite mass.
        EXPECT_DOUBLE_EQ(p[i].mInverseMass, 100.0) << i;
    }
}

TEST_F(RopeTest, WithoutMassTheCableStaysStraight)
{
    // Set before the cable is built, as the particles already carry their inverse mass after
    // construction. A mass of zero is stored as an inverse mass of 0, not as the result of a
    // division.
    mPhysics.mMass = 0;
    CableRope cable("c", &mPhysics, 0, 0, 200, 0);
    EXPECT_EQ(cable.GetParticles()[5].mInverseMass, 0.0);
    cable.Update(1000);
    cable.Update(1025);
    for (const RopeParticle& p : cable.GetParticles())
        EXPECT_EQ(p.mY, 0.0);
}

TEST_F(RopeTest, WithTheDefaultsTheCableSagsAndSettles)
{
    CableRope cable("c", &mPhysics, 0, 0, 195, 0);
    int64_t now = 1000;
    std::vector<RopeParticle> before = cable.GetParticles();
    double lastMove = 0;
    for (int tick = 0; tick < 80; ++tick)
    {
        // This copies the particles. The links in the copy still point into the cable, which does
        // no harm because only positions are compared.
        before = cable.GetParticles();
        cable.Update(now);
        // Overwritten on every tick, so the check after the loop sees the last 25 ms alone and not
        // the large first fall.
        lastMove = MaxMove(before, cable.GetParticles());
        now += 25;
    }
    const RopeParticle& middle = cable.GetParticles()[20];
    EXPECT_GT(middle.mY, 5.0) << "hangs below the chord";
    EXPECT_LT(lastMove, 0.5) << "and moves little after 2 s";
    EXPECT_EQ(cable.GetParticles().front().mY, 0.0) << "the ends stay pinned";
    EXPECT_EQ(cable.GetParticles().back().mX, 195.0);
}

TEST_F(RopeTest, SetEndSharesTheWholePixelsOfTheDisplacement)
{
    {
        CableRope cable("c", &mPhysics, 0, 0, 38.3, 0);
        const std::vector<RopeParticle> before = cable.GetParticles();
        // The end moves by 0.7, which is 0 whole pixels, so there is nothing to share out, but the
        // last particle still lands exactly on the new end.
        cable.SetEnd(39, 0);
        for (size_t k = 0; k + 1 < 40; ++k)
            EXPECT_EQ(cable.GetParticles()[k].mX, before[k].mX) << "a move of 0.7 leaves particle " << k;
        EXPECT_EQ(cable.GetParticles().back().mX, 39.0);
    }
    CableRope cable("c", &mPhysics, 0, 0, 39, 0);
    // A move of 39 whole pixels over 39 segments: particle k gets 39 * k / 39 = k pixels and goes
    // from k to 2k, while the first one stays.
    cable.SetEnd(78, 0);
    for (size_t k = 0; k < 40; ++k)
        EXPECT_DOUBLE_EQ(cable.GetParticles()[k].mX, 2.0 * static_cast<double>(k)) << "particle k moves by k px";
}

TEST_F(RopeTest, APointerRestingOverTheMiddleFadesTheCableAndLeavingRestoresIt)
{
    mPhysics.mFingerActive = false;
    // Without mass the cable stays on y = 0, so the pointer's distance from it is known throughout
    // the test.
    mPhysics.mMass = 0;
    CableRope cable("c", &mPhysics, 0, 0, 200, 0);
    EXPECT_FLOAT_EQ(cable.GetStyle().getAlpha(), 1.0f);
    cable.Update(1000);
    EXPECT_NEAR(cable.GetStyle().getAlpha(), 0.8f, 0.003) << "the first update, pointer away";

    mPhysics.mFingerX = 100;
    mPhysics.mFingerY = 3;
    cable.Update(1150);
    cable.Update(1300);
    EXPECT_NEAR(cable.GetStyle().getAlpha(), 0.8f, 0.003) << "rested 300 ms";
    // The rest is timed from the update at 1000, the last one with the pointer away, and not from
    // 1150. At 1300 that makes exactly 300 ms, which is not yet enough.
    cable.Update(1301);
    EXPECT_NEAR(cable.GetStyle().getAlpha(), 0.7f, 0.003) << "from 301 ms on";
    for (float expected : {0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.2f})
    {
        // The time stands still here, so the fade goes by 0.1 per update and not by elapsed time.
        // It stops at 0.2.
        cable.Update(1302);
        EXPECT_NEAR(cable.GetStyle().getAlpha(), expected, 0.015);
    }

    mPhysics.mFingerX = 100;
    mPhysics.mFingerY = 80;
    // There is no waiting time on the way back: the first update with the pointer 80 pixels off
    // already adds 0.1. The cable returns to 0.8, not to the full opacity it had when built.
    for (float expected : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.8f})
    {
        cable.Update(1400);
        EXPECT_NEAR(cable.GetStyle().getAlpha(), expected, 0.015);
    }
}

TEST_F(RopeTest, NearAnEndOrWhilePressedTheCableNeverFades)
{
    mPhysics.mFingerActive = false;
    mPhysics.mMass = 0;
    CableRope nearEnd("c", &mPhysics, 0, 0, 200, 0);
    // Directly on the cable but 15 pixels from its end. The updates cover about 2 s, far more than
    // the 300 ms a fade waits for.
    mPhysics.mFingerX = 15;
    mPhysics.mFingerY = 0;
    for (int64_t now = 1000; now < 3000; now += 25)
        nearEnd.Update(now);
    EXPECT_NEAR(nearEnd.GetStyle().getAlpha(), 0.8f, 0.003);

    CableRope pressed("c", &mPhysics, 0, 0, 200, 0);
    pressed.SetPointerPressed(true);
    mPhysics.mFingerX = 100;
    for (int64_t now = 1000; now < 3000; now += 25)
        pressed.Update(now);
    // A pressed pointer keeps even the usual step from 1.0 down to 0.8 from happening.
    EXPECT_FLOAT_EQ(pressed.GetStyle().getAlpha(), 1.0f);
}

TEST_F(RopeTest, AnActiveFingerPushesTheParticlesWithinItsReachAndNeverFades)
{
    CableRope pushed("c", &mPhysics, 0, 0, 200, 0);
    CableRope free("c", &mPhysics, 0, 0, 200, 0);
    mPhysics.mFingerX = 100;
    mPhysics.mFingerY = -5;
    pushed.Update(1000);
    // Both cables read the same physics, so the pointer is moved away between their updates. Each
    // makes its first update, with 100 sub-steps, so the push is the only difference. Particle 20
    // starts at x = 102.6, close to the pointer.
    mPhysics.mFingerX = -4000;
    free.Update(1000);
    EXPECT_GT(pushed.GetParticles()[20].mY, free.GetParticles()[20].mY + 1.0) << "pushed down, away from the pointer";
    EXPECT_FLOAT_EQ(pushed.GetStyle().getAlpha(), 1.0f);

    // With fading on, the pointer pushes nothing.
    mPhysics.mFingerActive = false;
    CableRope fading("c", &mPhysics, 0, 0, 200, 0);
    CableRope reference("c", &mPhysics, 0, 0, 200, 0);
    mPhysics.mFingerX = 100;
    fading.Update(1000);
    mPhysics.mFingerX = -4000;
    reference.Update(1000);
    // Exact equality, because even a slight push would make the two differ. The pointer is still 5
    // pixels above the cable, where it pushed in the first half.
    EXPECT_DOUBLE_EQ(fading.GetParticles()[20].mY, reference.GetParticles()[20].mY);
}
