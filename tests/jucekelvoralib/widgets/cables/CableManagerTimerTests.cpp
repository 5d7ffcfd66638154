// The cable manager on screen: its animation tick follows the pointer, advances only the
// cables that show (and the dragged one), sleeps once nothing moves, and its cables draw as
// shaded tubes.

#include "CableTestSupport.h"

#include <optional>
#include <stdexcept>

using namespace CableTest;

namespace
{
// Adds nothing to the shared fixture. TEST_F takes the suite name from the fixture class, so this
// type groups the tests here under a name of their own.
class CableOnScreenTest : public CableOnScreenFixture
{
};

// Compares exactly, with no tolerance, so the smallest movement of one particle counts as a
// change. The tests rely on this in both directions: an advanced cable must differ and a sleeping
// one must match to the last bit.
bool SameParticles(const std::vector<juce::Point<double>>& a, const std::vector<juce::Point<double>>& b)
{
    return a == b;
}
} // namespace

TEST_F(CableOnScreenTest, OnlyShowingCablesAndTheDraggedOneAdvanceNeedsDisplay)
{
    CableManager* manager = Standard();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(Open());
    // Index 1 patches the first input alone, which leaves cable 0 showing and cable 1 hidden for
    // the comparison.
    Select(*manager, kPatch1, 1);
    CableRope& shown = *manager->GetCable(0);
    CableRope& hidden = *manager->GetCable(1);
    ASSERT_TRUE(shown.GetStyle().isShowing());
    ASSERT_FALSE(hidden.GetStyle().isShowing());
    // Held by value, so the ticks below cannot change the baselines.
    const auto shownBefore = Positions(shown);
    const auto hiddenBefore = Positions(hidden);
    const auto currentBefore = Positions(manager->GetCurrentCable());

    Tick(*manager, 10);
    EXPECT_FALSE(SameParticles(Positions(shown), shownBefore));
    EXPECT_TRUE(SameParticles(Positions(hidden), hiddenBefore)) << "hidden cables are not advanced";
    // Checked between the two position tests because the next expectation means something only if
    // the dragged cable is hidden at that moment.
    EXPECT_FALSE(manager->GetCurrentCable().GetStyle().isVisible());
    EXPECT_FALSE(SameParticles(Positions(manager->GetCurrentCable()), currentBefore))
        << "the dragged cable is advanced even while hidden";
}

TEST_F(CableOnScreenTest, TheFingerFollowsThePointerUnlessAButtonIsDownNeedsDisplay)
{
    // The manager sits at an offset inside a frame that has its own offset. A finger position
    // worked out from the wrong origin would therefore miss the expected values.
    CableManager* manager = Build(R"(<smartcomponent title="Frame" x="30" y="20" w="300" h="200">)" +
                                  std::string(R"(<cablemanager title="M" x="15" y="5" w="200" h="100" )"
                                              R"(nb-inputs="2" nb-outputs="4" none-index="0">)") +
                                  Params({"Patch 1", "Patch 2"}) +
                                  Jacks(2, {"Patch 1", "Patch 2"}, {"None", "Osc", "Lfo", "Env"}) +
                                  "</cablemanager></smartcomponent>");
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(Open());
    const juce::Point<int> origin = manager->getScreenPosition();
    // The pointer is given in screen coordinates and the finger is read in the manager's own, so
    // origin + (70, 30) must come back as (70, 30).
    mPointer.mPosition = origin.toFloat() + juce::Point<float>(70, 30);
    Tick(*manager);
    EXPECT_DOUBLE_EQ(manager->GetPhysics().mFingerX, 70.0);
    EXPECT_DOUBLE_EQ(manager->GetPhysics().mFingerY, 30.0);
    EXPECT_FALSE(manager->GetCurrentCable().IsPointerPressed());

    // The earlier tick with the button up has to come first: it leaves 70 in the finger, which can
    // be told apart from the 5 that following the pointer would give.
    mPointer.mPressed = true;
    mPointer.mPosition = origin.toFloat() + juce::Point<float>(5, 5);
    Tick(*manager);
    EXPECT_DOUBLE_EQ(manager->GetPhysics().mFingerX, 70.0) << "held while pressed";
    EXPECT_TRUE(manager->GetCurrentCable().IsPointerPressed());
}

TEST_F(CableOnScreenTest, TheAnimationSleepsOnceTheCablesSettleAndANewConnectionWakesItNeedsDisplay)
{
    CableManager* manager = Standard();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(manager->isTimerRunning()) << "from the end of the build";
    // With nothing moving, this many ticks is enough to stop the timer.
    Tick(*manager, CableManager::kIdleTicks);
    EXPECT_FALSE(manager->isTimerRunning()) << "nothing shows: the hidden dragged cable's sway keeps nothing awake";

    Select(*manager, kPatch1, 2);
    EXPECT_TRUE(manager->isTimerRunning());
    int ticks = 0;
    // The cap ends the loop if the cable never settles, so the test fails at the next check
    // instead of hanging.
    while (manager->isTimerRunning() && ticks < 2000)
    {
        Tick(*manager);
        ++ticks;
    }
    EXPECT_FALSE(manager->isTimerRunning()) << "still awake after " << ticks << " ticks";
    // A cable that never moved would have let the timer stop after kIdleTicks, so a larger count
    // proves motion.
    EXPECT_GT(ticks, CableManager::kIdleTicks) << "the cable moved at first";

    Select(*manager, kPatch2, 1);
    EXPECT_TRUE(manager->isTimerRunning());
}

TEST_F(CableOnScreenTest, ACableIsAHalfOpaqueDarkEdgeAroundALightCore)
{
    // Jacks as wide as the cable, centred on row 49 at both ends.
    CableManager* manager =
        Build(R"(<cablemanager title="M" x="0" y="0" w="200" h="100" nb-inputs="1" nb-outputs="4" none-index="0">)" +
              Params({"Patch 1"}) +
              R"(<cableinput title="M In 1" x="0" y="45" w="9" h="9" param="Patch 1"/>)"
              R"(<cableoutput title="M Out 1" x="191" y="45" w="9" h="9" out-target="None"/>)"
              R"(<cableoutput title="M Out 2" x="191" y="45" w="9" h="9" out-target="Osc" cable-color="FF3060C0"/>)"
              R"(<cableoutput title="M Out 3" x="191" y="0" w="9" h="9" out-target="Lfo"/>)"
              R"(<cableoutput title="M Out 4" x="191" y="0" w="9" h="9" out-target="Env"/>)"
              "</cablemanager>");
    ASSERT_NE(manager, nullptr);
    // Selects Osc, whose jack lies on the input's row.
    Select(*manager, kPatch1, 1);
    const juce::Image image = manager->createComponentSnapshot(manager->getLocalBounds(), true, 1.0f);
    // Has to match the cable-color of the Osc jack. Half brightness gives about (24, 48, 96).
    // Doubling clamps the brightness at full and the saturation drops from 0.75 to 0.375, about
    // (159, 191, 255).
    const juce::Colour colour(0xFF3060C0u);
    const juce::Colour dark = colour.withMultipliedBrightness(0.5f);
    const juce::Colour light = colour.withMultipliedBrightness(2.0f).withMultipliedSaturation(0.5f);
    const int x = 100;
    // The widest stroke is 6 px about row 49: rows 46 to 51.
    EXPECT_EQ(image.getPixelAt(x, 44).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(x, 53).getAlpha(), 0);
    for (int y : {46, 51})
    {
        const juce::Colour edge = image.getPixelAt(x, y);
        EXPECT_GT(edge.getAlpha(), 0x60) << y;
        EXPECT_LT(edge.getAlpha(), 0xD0) << "half opacity at the edge, row " << y;
        // Sum of the channel differences. Comparing two distances keeps the check independent of
        // the exact blend at the edge.
        const auto distance = [&](juce::Colour c) {
            return std::abs(edge.getRed() - c.getRed()) + std::abs(edge.getGreen() - c.getGreen()) +
                   std::abs(edge.getBlue() - c.getBlue());
        };
        EXPECT_LT(distance(dark), distance(light)) << "the dark shade at the edge, row " << y;
    }
    for (int y : {48, 49})
    {
        const juce::Colour core = image.getPixelAt(x, y);
        EXPECT_EQ(core.getAlpha(), 0xFF) << y;
        EXPECT_NEAR(core.getRed(), light.getRed(), 2) << y;
        EXPECT_NEAR(core.getGreen(), light.getGreen(), 2) << y;
        EXPECT_NEAR(core.getBlue(), light.getBlue(), 2) << y;
    }
}

TEST_F(CableOnScreenTest, AFailingTickIsLoggedWithTheManagersNameAndTheEditorStays)
{
    CableManager* manager = Standard();
    ASSERT_NE(manager, nullptr);
    manager->SetClock([]() -> int64_t { throw std::runtime_error("no clock"); });
    // Called directly, so an exception that escaped the callback would fail the test here.
    manager->timerCallback();
    EXPECT_EQ(CountLogged("gui", "error", "M timerCallback: no clock"), 1);
    // A working clock is put back before the manager is used again; the connection made next shows
    // that it still responds after the failure.
    manager->SetClock([this] { return mNow; });
    Select(*manager, kPatch1, 1);
    EXPECT_TRUE(manager->GetCable(0)->GetStyle().isVisible());
}
