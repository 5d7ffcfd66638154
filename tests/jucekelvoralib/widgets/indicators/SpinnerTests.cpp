// The spinner: one turn of its glyph per period in 20 ms ticks while spinning and shown; the
// slot that stops and starts it; the periods it refuses.
#include "IndicatorTestSupport.h"

#include "../controls/ButtonTestSupport.h"

#include "jucekelvoralib/src/widgets/indicators/Spinner.h"

#include <cmath>

using IndicatorTest::IndicatorFixture;
using JuceKelvoraLib::Spinner;

namespace
{
constexpr float kTwoPi = 6.2831853f;

// The tests call the timer callback themselves, so the angles depend on the number of ticks and
// not on real time.
class SpinnerTest : public IndicatorFixture
{
protected:
    SpinnerTest() { mWidgetName = "s"; }

    std::unique_ptr<Spinner> MakeSpinner(const std::string& attributes)
    {
        auto spinner = Make<Spinner>("<spinner text=\"*\" " + attributes + "/>", &Spinner::Create, 20, 20);
        // The timer runs only while the spinner is shown, so a spinner left hidden would fail the
        // timer checks.
        spinner->setVisible(true);
        return spinner;
    }
    static void Tick(Spinner& spinner, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            spinner.timerCallback();
    }
};
} // namespace

// One second holds 50 ticks of 20 ms, so a step is two pi / 50 = 0.1256637, and 25 ticks make half
// a turn. Two seconds hold 100 ticks and halve the step.
TEST_F(SpinnerTest, APeriodMakesOneTurnInItsTicks)
{
    auto spinner = MakeSpinner(R"(period="1")");
    EXPECT_NEAR(spinner->GetStep(), 0.1256637f, 1e-7f);
    EXPECT_TRUE(spinner->isTimerRunning());
    EXPECT_EQ(spinner->getTimerInterval(), 20);
    Tick(*spinner, 25);
    EXPECT_NEAR(spinner->GetTextRotation(), kTwoPi / 2.0f, 1e-4f) << "half a turn";
    Tick(*spinner, 25);
    const float angle = spinner->GetTextRotation();
    // After 50 float additions the angle may end just above 0 or just below a full turn, so the
    // distance to the nearer of the two is measured.
    EXPECT_LT(std::min(angle, kTwoPi - angle), 1e-4f) << "a whole turn: " << angle;
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, kTwoPi) << "the angle stays within one turn";

    EXPECT_NEAR(MakeSpinner(R"(period="2")")->GetStep(), 0.1256637f / 2.0f, 1e-7f);
}

TEST_F(SpinnerTest, NotSpinningAtFirstRunsNoTimerAndDrawsUnrotated)
{
    auto spinner = MakeSpinner(R"(period="1" spinning="0")");
    EXPECT_FALSE(spinner->isTimerRunning());
    EXPECT_EQ(spinner->GetTextRotation(), 0.0f);

    // The slot is called by name with an int, 1 to spin and 0 to stop, and starts the timer at
    // once because the spinner is already shown.
    ButtonTest::CallSlot<void(int)>(*spinner, "SetSpinning", 1);
    EXPECT_TRUE(spinner->isTimerRunning());
}

// Three ticks first give an angle to lose. The rotation style stays in place, so only the angle
// goes back to 0.
TEST_F(SpinnerTest, StoppingResetsTheAngleAtOnce)
{
    auto spinner = MakeSpinner(R"(period="1")");
    Tick(*spinner, 3);
    ButtonTest::CallSlot<void(int)>(*spinner, "SetSpinning", 0);
    EXPECT_FALSE(spinner->isTimerRunning());
    EXPECT_EQ(spinner->GetTextRotation(), 0.0f);
    EXPECT_EQ(spinner->GetTextRotationStyle(), JuceKelvoraLib::KDrawable::kRotateCentre);
}

// Hiding is a pause, unlike the slot's stop: the four steps made before it, about 0.503, are still
// there when the spinner is shown again.
TEST_F(SpinnerTest, HidingStopsTheTimerAndShowingResumesFromTheKeptAngle)
{
    auto spinner = MakeSpinner(R"(period="1")");
    Tick(*spinner, 4);
    spinner->setVisible(false);
    EXPECT_FALSE(spinner->isTimerRunning());
    spinner->setVisible(true);
    EXPECT_TRUE(spinner->isTimerRunning());
    EXPECT_NEAR(spinner->GetTextRotation(), 4 * 0.1256637f, 1e-5f);
}

// A period of 0 would leave no ticks to divide the turn by. A missing period is a separate error,
// which comes from reading the attribute and does not carry the spinner's name.
TEST_F(SpinnerTest, APeriodNotAboveZeroFailsTheBuild)
{
    for (const char* period : {"0", "-1"})
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                      [&] { MakeSpinner(std::string("period=\"") + period + "\""); })),
                  "s: spinner period must be above 0")
            << period;
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeSpinner(""); })),
              "Attribute (period) required not defined");
}
