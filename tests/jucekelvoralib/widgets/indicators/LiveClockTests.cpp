// The live clock: the history of hand angles a run of changes leaves, the fading wedges it
// draws from them, and the face, mark and hand on screen.
#include "IndicatorTestSupport.h"

#include "jucekelvoralib/src/widgets/indicators/LiveClock.h"

#include <cmath>
#include <limits>

using IndicatorTest::IndicatorFixture;
using JuceKelvoraLib::LiveClock;

namespace
{
constexpr float kPi = 3.14159265f;

// A parameter value from 0 to 1 stands for one turn of the hand, so an angle is the value times
// two pi, measured from twelve o'clock.
class LiveClockTest : public IndicatorFixture
{
protected:
    LiveClockTest() { mWidgetName = "clock"; }

    std::unique_ptr<LiveClock> MakeClock()
    {
        // The layout refers to the parameter by this name, so it is set before the build.
        Param(3).mName = "Phase";
        return Make<LiveClock>(R"(<liveclock param="Phase" bg-color="FF404040" fg-color="FFFF0000"/>)",
                               &LiveClock::Create, 100, 100);
    }
    // Store first, then notify: the callback receives only the id.
    void Change(LiveClock& clock, float value)
    {
        Param(3).mValue = value;
        clock.OnParamValueChanged(3);
    }
};
} // namespace

// From 0.9 to 0.1 the angles are 1.8 pi and 0.2 pi. As the value fell, the older angle loses a
// full turn and becomes -0.2 pi, so the wedge sweeps forward through twelve o'clock and not back
// around the face. A rise, as from 0.2 to 0.3, leaves the older angle alone.
TEST_F(LiveClockTest, ADecreaseIsAWrapPastAFullTurn)
{
    const struct
    {
        float mFirst, mSecond;
        float mNewest, mOlder;
    } cases[] = {
        {0.9f, 0.1f, 0.2f * kPi, -0.2f * kPi},
        {0.5f, 0.4f, 0.8f * kPi, -kPi},
        {0.2f, 0.3f, 0.6f * kPi, 0.4f * kPi},
    };
    for (const auto& c : cases)
    {
        auto clock = MakeClock();
        Change(*clock, c.mFirst);
        Change(*clock, c.mSecond);
        // The newest angle is at index 0, and the wedge's ends are read in that order below.
        ASSERT_EQ(clock->GetHistory().size(), 2u);
        EXPECT_NEAR(clock->GetHistory()[0], c.mNewest, 1e-5f) << c.mFirst << " then " << c.mSecond;
        EXPECT_NEAR(clock->GetHistory()[1], c.mOlder, 1e-5f) << c.mFirst << " then " << c.mSecond;
        const auto wedges = clock->Wedges();
        ASSERT_EQ(wedges.size(), 1u);
        EXPECT_FLOAT_EQ(wedges[0].mFrom, clock->GetHistory()[1]) << "the wedge runs from the older angle";
        EXPECT_FLOAT_EQ(wedges[0].mTo, clock->GetHistory()[0]);
    }
}

// Twenty changes overfill the history, so the oldest angles drop out and 16 remain, with a wedge
// between each two neighbours. The alpha grows by sixteenths of 255 towards the newest: 16 for the
// first wedge, 239 for the last.
TEST_F(LiveClockTest, SixteenAnglesMakeFifteenWedgesFadingWithAge)
{
    auto clock = MakeClock();
    for (int i = 0; i < 20; ++i)
        Change(*clock, static_cast<float>(i % 10) / 10.0f);
    EXPECT_EQ(clock->GetHistory().size(), LiveClock::kMaxHistory);
    const auto wedges = clock->Wedges();
    ASSERT_EQ(wedges.size(), 15u);
    for (size_t k = 0; k < wedges.size(); ++k)
        EXPECT_EQ(wedges[k].mAlpha, static_cast<uint8_t>(std::lround(255.0 * static_cast<double>(k + 1) / 16.0)))
            << "wedge " << k << ", oldest first";
}

// Only 0.25, a quarter turn, may enter the history. An angle that is not finite would spoil each
// wedge that touches it.
TEST_F(LiveClockTest, AValueThatIsNotFiniteIsIgnored)
{
    auto clock = MakeClock();
    Change(*clock, 0.25f);
    Change(*clock, std::numeric_limits<float>::quiet_NaN());
    Change(*clock, std::numeric_limits<float>::infinity());
    ASSERT_EQ(clock->GetHistory().size(), 1u);
    EXPECT_NEAR(clock->GetHistory()[0], 0.5f * kPi, 1e-6f);
    EXPECT_TRUE(LogHas("clock: a value that is not finite is ignored"));
}

TEST_F(LiveClockTest, PaintsTheFaceTheMarkAndTheHand)
{
    auto clock = MakeClock();
    // Taken before any change, so the history is empty and the point at three o'clock shows the
    // bare face.
    const juce::Image before = Snapshot(*clock);
    EXPECT_EQ(PixelAt(before, 50, 20), 0xFF2D2D2Du) << "the twelve o'clock mark";
    EXPECT_EQ(PixelAt(before, 80, 50), 0xFF404040u) << "no hand before any change";
    EXPECT_EQ(PixelAt(before, 2, 2), 0u);

    // A quarter turn points the hand right from the centre (50, 50), over (80, 50). The mark at
    // (50, 20) and the empty corner must not change.
    Change(*clock, 0.25f);
    const juce::Image after = Snapshot(*clock);
    EXPECT_EQ(PixelAt(after, 80, 50), 0xFFFF0000u) << "the hand at three o'clock";
    EXPECT_EQ(PixelAt(after, 50, 20), 0xFF2D2D2Du);
    EXPECT_EQ(PixelAt(after, 2, 2), 0u);
}
