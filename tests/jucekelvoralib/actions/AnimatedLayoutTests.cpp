// Items that glide to their places: slides timed by the clock and never past their targets,
// placements that apply at once, the layout component growing at once and shrinking after a
// slide, a tabbed group's old page kept until the slides end, the timing children, and the
// toggling slides of the component animator.

#include "LayoutActionsTestSupport.h"

#include "jucekelvoralib/src/actions/layout/AnimatedLayout.h"
#include "jucekelvoralib/src/actions/animation/ComponentAnimator.h"

namespace
{
using namespace LayoutActionsTest;
using DispatchersTest::Invoke;
using JuceKelvoraLib::AnimatedLayout;
using JuceKelvoraLib::ComponentAnimator;
using JuceKelvoraLib::LayoutMoves;
using JuceKelvoraLib::DeclarativeUI::e_void_int;
using JuceKelvoraLib::DeclarativeUI::e_void_void;

// The clock given to the engine counts nanoseconds, so one millisecond is 1000000 of its units.
constexpr int64_t kMs = 1000000;

// Nothing here waits for real time: a test sets the clock and calls the timer's callback by hand,
// so each position follows from the milliseconds it chose. Both kinds of layout are built under
// the title "L", which lets the helpers below serve the component animator's tests too.
class AnimatedLayoutTest : public LayoutActionsTestBase
{
protected:
    // A row "Box" of items A, B, C of the given widths, 40 high; C's child element carries
    // the extra attributes.
    bool BuildRow(const std::string& children = "", int a = 100, int b = 100, int c = 100,
                  const std::string& element = "animated-layout", const std::string& timing = "")
    {
        // All three items start at x 0, so any other x seen after the build comes from the
        // layout's own packing.
        const std::string items = Box("A", 0, 0, a, 40) + Box("B", 0, 0, b, 40) + Box("C", 0, 0, c, 40);
        const bool built = BuildWith(Box("Box", 0, 0, 300, 40, "", items),
                                     "<" + element + " title=\"L\" component=\"Box\" horizontal=\"1\">" +
                                         R"(<smartcomponent title="A"/><smartcomponent title="B"/>)" +
                                         "<smartcomponent title=\"C\" " + timing + "/>" + children + "</" + element + ">");
        // Engine() needs the action "L" to exist, so the clock is set only after a successful
        // build; the tests of refused layouts get false back without reaching it.
        if (built)
            Engine().SetClock([this] { return mNow; });
        return built;
    }
    // The tests must have built "L" as one of these two kinds before calling this, since the
    // second cast is used unchecked.
    LayoutMoves& Engine() const
    {
        auto* action = mLayout->FindAction("L");
        if (auto* animated = dynamic_cast<AnimatedLayout*>(action))
            return animated->Moves();
        return dynamic_cast<ComponentAnimator*>(action)->Moves();
    }
    juce::Timer& Timer() const { return *dynamic_cast<juce::Timer*>(mLayout->FindAction("L")); }
    // Advances the clock, then one tick.
    void TickAt(int64_t ms)
    {
        // The milliseconds count from kStart, not from the last tick: TickAt(600) after
        // TickAt(501) moves the clock on by 99.
        mNow = kStart + ms * kMs;
        Timer().timerCallback();
    }
    int X(const std::string& name) const { return Find(name)->getX(); }

    // TickAt(0) gives the clock the value it already had before the first tick.
    static constexpr int64_t kStart = 1000 * kMs;
    int64_t mNow = kStart;
};

// Widening A from 100 to 200 sends B from 100 to 200 and C from 200 to 300. The places are linear
// in time: 250 of 500 ms puts B at 100 + 100 x 250 / 500 = 150.
TEST_F(AnimatedLayoutTest, ASlideFollowsTheClockAndEndsOnTheFirstTickAfterItsTime)
{
    ASSERT_TRUE(BuildRow()) << Error();
    EXPECT_EQ(X("B"), 100);
    Find("A")->setSize(200, 40);
    // The new size at once, the place later.
    EXPECT_EQ(X("B"), 100);
    // 200 + 100 + 100: the container has its new width before any item has moved.
    EXPECT_EQ(Find("Box")->getWidth(), 400);
    ASSERT_TRUE(Timer().isTimerRunning());
    EXPECT_EQ(Timer().getTimerInterval(), 1);
    TickAt(0);
    EXPECT_EQ(X("B"), 100);
    TickAt(250);
    EXPECT_EQ(X("B"), 150);
    // 100 x 333 / 500 is 66.6, and the fraction is cut, not rounded, so B has moved 66 pixels.
    TickAt(333);
    EXPECT_EQ(X("B"), 166);
    EXPECT_EQ(X("C"), 200 + 66);
    // A tick at exactly 500 ms leaves the moves listed. Only a tick beyond the time clears them,
    // puts the items on their targets and stops the timer.
    TickAt(500);
    EXPECT_FALSE(Engine().Moves().empty());
    TickAt(501);
    EXPECT_EQ(X("B"), 200);
    EXPECT_EQ(X("C"), 300);
    EXPECT_TRUE(Engine().Moves().empty());
    EXPECT_FALSE(Timer().isTimerRunning());
}

// Moving left is tested apart because cutting fractions on a falling coordinate could step past
// the target. With B hidden, C goes from 200 to 100.
TEST_F(AnimatedLayoutTest, ASlideTowardSmallerXNeverPassesItsTarget)
{
    ASSERT_TRUE(BuildRow()) << Error();
    Find("B")->setVisible(false);
    int last = X("C");
    // Steps of 37 ms never land on 500: 481 is the last tick inside the slide and 518 the first
    // one after it, so the ending is reached from an uneven time.
    for (int64_t ms = 0; ms <= 600; ms += 37)
    {
        TickAt(ms);
        EXPECT_GE(X("C"), 100) << ms;
        // Equal places are allowed, as the first tick only starts the slide, but C may never move
        // back to the right.
        EXPECT_LE(X("C"), last) << ms;
        last = X("C");
    }
    EXPECT_EQ(X("C"), 100);
    EXPECT_TRUE(Engine().Moves().empty());
}

TEST_F(AnimatedLayoutTest, TheFirstItemAHiddenItemAndPlacementsWhileLoadingApplyAtOnce)
{
    // Loading packed the row without a slide.
    ASSERT_TRUE(BuildRow("", 50, 60, 70)) << Error();
    // Packed from the widths: B at 50, C at 50 + 60 = 110, with no tick needed.
    EXPECT_EQ(X("B"), 50);
    EXPECT_EQ(X("C"), 110);
    EXPECT_TRUE(Engine().Moves().empty());

    auto& layout = *dynamic_cast<AnimatedLayout*>(mLayout->FindAction("L"));
    // A is the first item of the row and C, below, is hidden. Either is enough for the bounds to
    // apply inside the call, which is why no tick stands between call and check.
    layout.SetItemBounds(Find("A"), 30, 0, 50, 40);
    EXPECT_EQ(X("A"), 30);
    Find("C")->setVisible(false);
    layout.SetItemBounds(Find("C"), 7, 0, 70, 40);
    EXPECT_EQ(X("C"), 7);
    EXPECT_TRUE(Engine().Moves().empty());
}

// The container must hold items still on their way, so it widens before a slide and narrows only
// after one.
TEST_F(AnimatedLayoutTest, TheLayoutComponentGrowsAtOnceAndShrinksWhenASlideEnds)
{
    ASSERT_TRUE(BuildRow()) << Error();
    Find("A")->setSize(150, 40);
    EXPECT_EQ(Find("Box")->getWidth(), 350);
    TickAt(0);
    // Ends the first slide, so that the narrowing below is measured on a row at rest.
    TickAt(501);
    Find("A")->setSize(50, 40);
    EXPECT_EQ(Find("Box")->getWidth(), 350);
    // The first tick after a change starts its time, so the slide runs from 600 and the tick at
    // 1200 is past its 500 ms. Only then does the width fall to 50 + 100 + 100 = 250.
    TickAt(600);
    TickAt(1200);
    EXPECT_EQ(Find("Box")->getWidth(), 250);
    // The shrink re-packs the row, whose last item starts its slide again.
    TickAt(1800);
    EXPECT_EQ(X("C"), 150);
    ASSERT_TRUE(Engine().Moves().empty());
    // The last item hides: nothing slides, the shrink waits.
    Find("C")->setVisible(false);

    EXPECT_TRUE(Engine().Moves().empty());
    // A and B need just 150, but with no slide there is no end of slide to apply the smaller
    // width.
    EXPECT_EQ(Find("Box")->getWidth(), 250);
}

// The timing stands on C's element, yet it is B's slide that is measured: there is one timing for
// the whole layout.
TEST_F(AnimatedLayoutTest, ATimingChildNamingAnItemSetsTheWholeLayoutsTiming)
{
    ASSERT_TRUE(BuildRow("", 100, 100, 100, "animated-layout", R"(time-ms="300" nb-step="6")")) << Error();
    EXPECT_EQ(Engine().GetTimeMs(), 300);
    Find("A")->setSize(200, 40);
    TickAt(0);
    // A stopped timer reports an interval of 0, so the 50 read below, 300 ms / 6 steps, must have
    // been set by the tick itself.
    Timer().stopTimer();
    TickAt(150);
    EXPECT_EQ(X("B"), 150);
    EXPECT_EQ(Timer().getTimerInterval(), 50);
    TickAt(301);
    EXPECT_EQ(X("B"), 200);
}

// The two values stand or fall together: with "0" steps the valid 300 is dropped as well. Text
// after leading digits is ignored, so "120ms" reads as 120, and values that are too large are cut
// to the maximum without a warning.
TEST_F(AnimatedLayoutTest, TimingBelowOneKeepsTheDefaultsWithOneWarning)
{
    struct SCase
    {
        const char* mTime;
        const char* mSteps;
        int mWarnings;
        int mTimeMs;
        int mNbStep;
    };
    const SCase cases[] = {
        {"300", "0", 1, 500, 10},
        {"abc", "4", 1, 500, 10},
        {"99999999999999999999", "20000", 0, LayoutMoves::kMaxTimeMs, LayoutMoves::kMaxNbStep},
        {"120ms", "3 steps", 0, 120, 3},
    };
    for (const SCase& each : cases)
    {
        // The log keeps the warnings of earlier cases, so only the difference belongs to this one.
        const int before = Logged("warning", "nb-step");
        ASSERT_TRUE(BuildRow("", 100, 100, 100, "animated-layout",
                             "time-ms=\"" + std::string(each.mTime) + "\" nb-step=\"" + each.mSteps + "\""))
            << Error();
        EXPECT_EQ(Logged("warning", "nb-step") - before, each.mWarnings) << each.mTime;
        EXPECT_EQ(Engine().GetTimeMs(), each.mTimeMs) << each.mTime;
        EXPECT_EQ(Engine().GetNbStep(), each.mNbStep) << each.mTime;
        Find("A")->setSize(200, 40);
        TickAt(0);
        Timer().stopTimer();
        TickAt(1);
        EXPECT_GE(Timer().getTimerInterval(), 1) << each.mTime;
    }
}

// Both kinds refuse the same child, each with its own prefix in the message.
TEST_F(AnimatedLayoutTest, AChildOtherThanASmartComponentIsRefused)
{
    EXPECT_FALSE(BuildRow("<group/>"));
    EXPECT_NE(Error().find("[LAYOUT] Unknown node group"), std::string::npos) << Error();
    EXPECT_FALSE(BuildRow("<group/>", 100, 100, 100, "component-animator"));
    EXPECT_NE(Error().find("[ComponentAnimator] Unknown node group"), std::string::npos) << Error();
}

TEST_F(AnimatedLayoutTest, AnItemDeletedDuringASlideStopsTheTimerAndNothingIsTouched)
{
    ASSERT_TRUE(BuildRow()) << Error();
    Find("A")->setSize(200, 40);
    TickAt(0);
    TickAt(100);
    ASSERT_TRUE(Timer().isTimerRunning());
    // Losing C ends the whole run, B's slide included. B had reached 100 + 100 x 100 / 500 = 120
    // and stays there, even when a tick is forced afterwards.
    Find("Box")->RemoveChildWithRelativeBounds(Find("C"));
    EXPECT_FALSE(Timer().isTimerRunning());
    EXPECT_TRUE(Engine().Moves().empty());
    TickAt(300);
    EXPECT_EQ(X("B"), 120);
}

// Hiding a page is a request that the layout may hold back: the requested visibility changes at
// once, the real one only when the slides are over.
TEST_F(AnimatedLayoutTest, WithATabbedGroupTheOldPageStaysUntilTheSlidesEnd)
{
    NewModelBuilder();
    ASSERT_TRUE(Build(TabbedGroupSupport::Pages() + "<actions><tabbed_group title=\"G\">" +
                      TabbedGroupSupport::Controllers(3) +
                      R"(</tabbed_group><animated-layout title="L" component="Area" tabbed-group="G">
                          <smartcomponent title="P0"/><smartcomponent title="P1"/><smartcomponent title="P2"/>
                          </animated-layout></actions>)"))
        << Error();
    Engine().SetClock([this] { return mNow; });
    auto& group = *mLayout->FindAction("G");
    Invoke<e_void_int>(dynamic_cast<JuceKelvoraLib::DeclarativeUI::Slots&>(group), "SetActive", 0);
    // These two ticks let the first page settle, so that the moves seen later belong to the change
    // of page alone.
    TickAt(0);
    TickAt(1000);
    ASSERT_TRUE(Engine().Moves().empty());
    ASSERT_TRUE(Find("P0")->isVisible());

    Invoke<e_void_int>(dynamic_cast<JuceKelvoraLib::DeclarativeUI::Slots&>(group), "SetActive", 1);
    SmartComponent* old = Find("P0");
    EXPECT_FALSE(old->GetRequestedVisible());
    ASSERT_FALSE(Engine().Moves().empty());
    EXPECT_TRUE(old->isVisible());
    TickAt(1100);
    EXPECT_TRUE(old->isVisible());
    // The slide began with the tick at 1100, so 1601 is the first millisecond past its 500.
    TickAt(1601);
    EXPECT_FALSE(old->isVisible());
    EXPECT_TRUE(Find("P1")->isVisible());
    EXPECT_EQ(Find("P1")->getY(), 0);

    // A refused hide whose pass moves nothing ends with that pass.
    Find("P1")->setVisible(false);
    EXPECT_TRUE(Find("P1")->isVisible());
    // The hide was held back although nothing slid. This pass finds nothing to move, so no later
    // tick would release the page, and it must do so itself.
    Invoke<e_void_void>(*dynamic_cast<AnimatedLayout*>(mLayout->FindAction("L")), "resizelayout");
    EXPECT_TRUE(Engine().Moves().empty());
    EXPECT_FALSE(Find("P1")->isVisible());
}

class ComponentAnimatorTest : public AnimatedLayoutTest
{
protected:
    // A 400 x 100 container whose item "A" rests at x; "B" has no positions.
    bool BuildAnimator(int x, const std::string& positions = R"(time-ms="500" nb-step="10" initial-pos-x="0"
                                                                   final-pos-x="0.5")")
    {
        // A's final place is a fraction of the container's width: 0.5 x 400 = 200.
        const bool built = BuildWith(Box("Box", 0, 0, 400, 100, "", Box("A", x, 0, 50, 20) + Box("B", 300, 30, 40, 20)),
                                     R"(<component-animator title="L" component="Box" horizontal="1"
                                          fixed-width="1" fixed-height="1">
                                          <smartcomponent title="A" )" +
                                         positions + R"(/><smartcomponent title="B"/></component-animator>)");
        if (built)
        {
            Engine().SetClock([this] { return mNow; });
            // Puts A at x again after loading, so the test starts from there whatever the build
            // did to it.
            Find("A")->setTopLeftPosition(x, 0);
        }
        return built;
    }
    void Animate() { Invoke<e_void_void>(*dynamic_cast<ComponentAnimator*>(mLayout->FindAction("L")), "animate"); }
};

// A rests at 5, close enough to count as being at its initial place, so the slide starts from
// exactly 0 and heads for 200.
TEST_F(ComponentAnimatorTest, AnimateTogglesAnItemBetweenItsInitialAndFinalPlaces)
{
    ASSERT_TRUE(BuildAnimator(5)) << Error();
    Animate();
    TickAt(0);
    EXPECT_EQ(X("A"), 0);
    TickAt(250);
    EXPECT_EQ(X("A"), 100);
    TickAt(501);
    EXPECT_EQ(X("A"), 200);
    Animate();
    // The first tick after the second call is the slide's time zero, so A is still at 200 although
    // 99 ms have gone by.
    TickAt(600);
    EXPECT_EQ(X("A"), 200);
    TickAt(1101);
    EXPECT_EQ(X("A"), 0);
}

// At 12 pixels A no longer counts as being at its initial place. It is taken to be at the final
// one, so it jumps to 200 and slides back to 0.
TEST_F(ComponentAnimatorTest, AnItemAwayFromItsInitialPlaceSlidesBackToIt)
{
    ASSERT_TRUE(BuildAnimator(12)) << Error();
    Animate();
    TickAt(0);
    EXPECT_EQ(X("A"), 200);
    TickAt(501);
    EXPECT_EQ(X("A"), 0);
}

// The way back lasts as long as the way out did: 200 ms out to 80, so 100 ms after turning A is at
// 40, and at 401 it has arrived.
TEST_F(ComponentAnimatorTest, AnimateHalfWayReversesFromWhereTheItemIs)
{
    ASSERT_TRUE(BuildAnimator(0)) << Error();
    Animate();
    TickAt(0);
    TickAt(200);
    EXPECT_EQ(X("A"), 80);
    Animate();
    TickAt(200);
    EXPECT_EQ(X("A"), 80);
    TickAt(300);
    EXPECT_EQ(X("A"), 40);
    TickAt(401);
    EXPECT_EQ(X("A"), 0);
    TickAt(402);
    EXPECT_TRUE(Engine().Moves().empty());
}

// B's x comes from A's width of 50, not from A's own target of 200.
TEST_F(ComponentAnimatorTest, AnItemWithoutPositionsSlidesToItsPackedPlace)
{
    ASSERT_TRUE(BuildAnimator(0)) << Error();
    Animate();
    TickAt(0);
    TickAt(501);
    // After the visible A of width 50, keeping its y.
    EXPECT_EQ(Bounds("B"), "50 30 40 20");
}

// Without nb-step the child's other attributes are dropped too: the time stays 500, not 100, and A
// goes to its packed place 0 rather than to 200.
TEST_F(ComponentAnimatorTest, AChildWithoutNbStepChangesNothing)
{
    ASSERT_TRUE(BuildAnimator(5, R"(time-ms="100" initial-pos-x="0" final-pos-x="0.5")"))
        << Error();
    auto& animator = *dynamic_cast<ComponentAnimator*>(mLayout->FindAction("L"));
    EXPECT_TRUE(animator.GetItemAttributes().empty());
    EXPECT_EQ(Engine().GetTimeMs(), 500);
    Animate();
    TickAt(0);
    TickAt(501);
    EXPECT_EQ(X("A"), 0);
}
} // namespace
