// Components moved along sequences of steps: the position parameter applied at load without a
// run, runs forward and back with reversals from where the components are, the one-way and
// disabled modes, the slots, steps that only resize, overshooting curves, components without a
// valid step and components deleted during a run.

#include "LayoutActionsTestSupport.h"

#include "jucekelvoralib/src/actions/animation/MultipleStepComponentAnimator.h"

namespace
{
using namespace LayoutActionsTest;
using DispatchersTest::Invoke;
using JuceKelvoraLib::MultipleStepComponentAnimator;
using JuceKelvoraLib::DeclarativeUI::e_void_int;
using JuceKelvoraLib::DeclarativeUI::e_void_void;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// The clock handed to the animator counts in nanoseconds: TickAt multiplies its milliseconds by
// this.
constexpr int64_t kMs = 1000000;
// These two ids are written out again as param="40" and param="41" in the XML of BuildAnimator, so
// both places must change together.
constexpr uint32_t kDisable = 40;
constexpr uint32_t kPosition = 41;

// Receives the animator's signals through the layout's connections, so that what the load
// emits is seen too.
class Recorder : public UI::ISmartComponentListener, public UI::Slots
{
public:
    // Both the event list and its order matter to the tests. The slots hold a reference to the
    // fixture's vector, so that vector has to outlive the recorder.
    Recorder(const std::string& name, std::vector<std::string>& events) : ISmartComponentListener(name)
    {
        // The pointer is captured by value and points to a string literal, so it stays valid in
        // the slot after the loop ends.
        for (const char* slot : {"isrunning", "direction"})
            RegisterSlot(slot, e_void_int, UI::SlotOf<e_void_int>([&events, slot](int value) {
                             events.push_back(std::string(slot) + " " + std::to_string(value));
                         }));
        RegisterSlot("ended", e_void_void, UI::SlotOf<e_void_void>([&events] { events.push_back("ended"); }));
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
};

// Two steps of a component along x then y, 40 x 20 on the 400 x 200 stage.
std::string TwoSteps(const std::string& name, float y, const std::string& first = "",
                     const std::string& second = "")
{
    // The texts first and second are pasted inside the two step tags as extra attributes, such as
    // an easing.
    const std::string fy = std::to_string(y);
    // On the 400 x 200 stage the first step goes 200 pixels right in 400 ms, half a pixel per
    // millisecond, and the second goes 0.25 * 200 = 50 pixels down in 200 ms. The expected bounds
    // below follow from these two speeds.
    return "<smartcomponent title=\"" + name + "\">" + R"(<step initial-pos-x="0" initial-pos-y=")" + fy +
           R"(" initial-width="0.1" initial-height="0.1" final-pos-x="0.5" final-pos-y=")" + fy +
           R"(" final-width="0.1" final-height="0.1" time-ms="400" )" + first + "/>" +
           R"(<step initial-pos-x="0.5" initial-pos-y=")" + fy +
           R"(" initial-width="0.1" initial-height="0.1" final-pos-x="0.5" final-pos-y=")" + std::to_string(y + 0.25f) +
           R"(" final-width="0.1" final-height="0.1" time-ms="200" )" + second + "/></smartcomponent>";
}

// Drives the animator by hand: a test sets the clock held here and calls the timer callback
// itself, so positions depend on the given times and not on how fast the test runs.
class MultipleStepTest : public LayoutActionsTestBase
{
protected:
    // The stage with components X and Y, the animator "MS" bound to the two parameters.
    bool BuildAnimator(const std::string& children, float position = 0.0f, const std::string& extra = "",
                       float disabled = 0.0f)
    {
        // Both parameters are put in the model before the build, because the load already acts on
        // the position.
        mModel.mParams[kDisable] = {"AnimDisable", {}, disabled, false, {}};
        mModel.mParams[kPosition] = {"AnimPosition", {}, position, false, {}};
        mCustomAction = [this](const XmlTools::Node* element,
                               const std::string& title) -> UI::ISmartComponentListener* {
            // A null return leaves every element other than the recorder to the normal creation of
            // actions.
            if (UI::LayoutXml::NameOf(element) != "recorder")
                return nullptr;
            return new Recorder(title, mEvents);
        };
        const bool built = BuildWith(
            Box("Stage", 0, 0, 400, 200, "", Box("X", 0, 0, 40, 20) + Box("Y", 0, 100, 40, 20)),
            R"(<recorder title="Rec"/><ms-component-animator title="MS" component="Stage" )" + extra +
                R"(><multiple_params param="40" title="AnimDisable"/><multiple_params param="41" title="AnimPosition"/>)" + children +
                R"(</ms-component-animator>
                <connect title="c1" src="MS" signal="mscompanim_isrunning" dest="Rec" slot="isrunning"/>
                <connect title="c2" src="MS" signal="mscompanim_ended" dest="Rec" slot="ended"/>
                <connect title="c3" src="MS" signal="mscompanim_direction" dest="Rec" slot="direction"/>)");
        // The clock can be replaced only once the action exists, so what happens during the load
        // does not use mNow.
        if (built)
            Animator().SetClock([this] { return mNow; });
        return built;
    }
    MultipleStepComponentAnimator& Animator() const
    {
        // Call this only after a successful build, as the result of the cast is dereferenced
        // directly.
        return *dynamic_cast<MultipleStepComponentAnimator*>(mLayout->FindAction("MS"));
    }
    void TickAt(int64_t ms)
    {
        // The time is absolute, counted from kStart and not from the previous tick: TickAt(100)
        // then TickAt(401) are 301 ms apart.
        mNow = kStart + ms * kMs;
        Animator().timerCallback();
    }
    void SetPosition(float value)
    {
        // Puts the clock back to kStart before the change, so that later ticks count from the
        // start of the run. A change in the middle of a run must set mNow itself and call the
        // model directly, as the reversal test does.
        mNow = kStart;
        mModel.Change(kPosition, value);
    }
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> taken;
        // The swap also empties the log, so the next call returns just what came after this one.
        taken.swap(mEvents);
        return taken;
    }
    static std::vector<std::string> Without(std::vector<std::string> events, const std::string& text)
    {
        events.erase(std::remove(events.begin(), events.end(), text), events.end());
        return events;
    }

    static constexpr int64_t kStart = 1000 * kMs;
    int64_t mNow = kStart;
    std::vector<std::string> mEvents;
};

TEST_F(MultipleStepTest, ThePositionAtLoadPlacesTheComponentsAtOnce)
{
    // 0.7 falls on the forward side and 0.2, further down, on the backward side; the value chooses
    // an end and is not a fraction of the path.
    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f) + TwoSteps("Y", 0.5f), 0.7f)) << Error();
    EXPECT_EQ(Animator().GetDisableParamId(), static_cast<int32_t>(kDisable));
    EXPECT_EQ(Animator().GetPositionParamId(), static_cast<int32_t>(kPosition));
    // The end of the second step: 0.5 * 400 = 200 and 0.25 * 200 = 50. Y starts a half lower, so
    // it ends at 0.75 * 200 = 150.
    EXPECT_EQ(Bounds("X"), "200 50 40 20");
    EXPECT_EQ(Bounds("Y"), "200 150 40 20");
    // No "isrunning 1" appears, since the components are placed without a run, yet the closing
    // signals are still sent.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"direction 1", "isrunning 0", "ended"}));
    EXPECT_FALSE(Animator().isTimerRunning());

    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f) + TwoSteps("Y", 0.5f), 0.2f)) << Error();
    EXPECT_EQ(Bounds("X"), "0 0 40 20");
    EXPECT_EQ(Bounds("Y"), "0 100 40 20");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"direction 0", "isrunning 0", "ended"}));
}

TEST_F(MultipleStepTest, AForwardRunPlaysTheStepsInTurnAndEndsWithItsSignals)
{
    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f))) << Error();
    // Drops the signals of the load, which would otherwise come first in the list checked at the
    // end.
    TakeEvents();
    SetPosition(1.0f);
    EXPECT_EQ(Bounds("X"), "0 0 40 20");
    EXPECT_TRUE(Animator().isTimerRunning());
    EXPECT_EQ(Animator().getTimerInterval(), 40);
    // A quarter of the 400 ms gives a quarter of the 200 pixels.
    TickAt(100);
    EXPECT_EQ(Bounds("X"), "50 0 40 20");
    // One millisecond past the duration: the step stops at its target and does not carry on to
    // 200.5.
    TickAt(401);
    EXPECT_EQ(Bounds("X"), "200 0 40 20");
    // This second tick at the same time starts the clock of the second step. Without it the tick
    // at 501 would be that step's first and X would not have moved down yet.
    TickAt(401);
    // 100 ms after 401 is half of the 200 ms step, hence 25 of its 50 pixels.
    TickAt(501);
    EXPECT_EQ(Bounds("X"), "200 25 40 20");
    TickAt(602);
    EXPECT_EQ(Bounds("X"), "200 50 40 20");
    EXPECT_FALSE(Animator().isTimerRunning());
    const std::vector<std::string> events = TakeEvents();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "direction 1");
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"isrunning 0", "ended"}));
    // How often "isrunning 1" and "direction 1" are sent during the run is left open; once they
    // are removed, the end must have been signalled exactly once.
    EXPECT_EQ(Without(Without(events, "isrunning 1"), "direction 1"),
              (std::vector<std::string>{"isrunning 0", "ended"}));
}

TEST_F(MultipleStepTest, AChangeOfSideReversesARunFromWhereItIs)
{
    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f))) << Error();
    SetPosition(1.0f);
    TickAt(100);
    EXPECT_EQ(Bounds("X"), "50 0 40 20");
    TakeEvents();
    // SetPosition would put the clock back to kStart, so the time of the reversal is set here by
    // hand.
    mNow = kStart + 100 * kMs;
    mModel.Change(kPosition, 0.0f);
    EXPECT_EQ(TakeEvents().front(), "direction 0");
    // The way back has the speed of the way out: 50 ms after the reversal at 50 pixels, X is at
    // 25, and it needs 100 ms in all to reach 0.
    TickAt(150);
    EXPECT_EQ(Bounds("X"), "25 0 40 20");
    TickAt(201);
    EXPECT_EQ(Bounds("X"), "0 0 40 20");
    // The first step was the earliest: the run ends there.
    TickAt(240);
    EXPECT_FALSE(Animator().isTimerRunning());
}

TEST_F(MultipleStepTest, OneWayStartsAndReversesNothingBackward)
{
    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f), 0.0f, R"(is-one-way="1")")) << Error();
    SetPosition(1.0f);
    TickAt(100);
    TakeEvents();
    mNow = kStart + 100 * kMs;
    mModel.Change(kPosition, 0.0f);
    // The new direction is signalled although it is not followed: the forward run is still on, and
    // 200 ms after its start X is at 100.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"direction 0", "isrunning 1"}));
    TickAt(200);
    EXPECT_EQ(Bounds("X"), "100 0 40 20");
}

TEST_F(MultipleStepTest, DisabledMovesHappenAtOnce)
{
    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f), 0.0f, "", 1.0f)) << Error();
    TakeEvents();
    // The value was already 1 at the build; this sends the change as well, before the position
    // moves.
    mModel.Change(kDisable, 1.0f);
    SetPosition(1.0f);
    EXPECT_EQ(Bounds("X"), "200 50 40 20");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"direction 1", "isrunning 0", "ended"}));
    EXPECT_FALSE(Animator().isTimerRunning());
}

TEST_F(MultipleStepTest, TheAnimateSlotRunsForwardAboveOneAndNothingBelowZero)
{
    struct SCase
    {
        int mValue;
        const char* mAfter;
    };
    for (const SCase& each : {SCase{5, "100 0 40 20"}, SCase{-1, "0 0 40 20"}})
    {
        // Builds again for each value, so that the second case starts from a component at rest at
        // its first step.
        ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f))) << Error();
        mNow = kStart;
        Invoke<e_void_int>(Animator(), "animate", each.mValue);
        TickAt(200);
        EXPECT_EQ(Bounds("X"), each.mAfter) << each.mValue;
    }
}

TEST_F(MultipleStepTest, AStepThatOnlyResizesWaitsItsDuration)
{
    // The first step has the same position at both ends and only a different size. At half time a
    // resize would show 120 x 60, but the bounds stay 40 x 20 while the 300 ms pass.
    const std::string steps = R"(<smartcomponent title="X">
        <step initial-width="0.1" initial-height="0.1" final-width="0.5" final-height="0.5" time-ms="300"/>
        <step initial-width="0.1" initial-height="0.1" final-pos-x="0.5" final-width="0.1" final-height="0.1"
              time-ms="100"/></smartcomponent>)";
    ASSERT_TRUE(BuildAnimator(steps)) << Error();
    SetPosition(1.0f);
    TickAt(150);
    EXPECT_EQ(Bounds("X"), "0 0 40 20");
    TickAt(301);
    // The next step's clock starts at its first tick.
    TickAt(351);
    // 50 of the 100 ms counted from the tick at 351, so half of the 200 pixels.
    TickAt(401);
    EXPECT_EQ(Bounds("X"), "100 0 40 20");
}

TEST_F(MultipleStepTest, OvershootingCurvesStopAtTheTargetButMayUndershootTheStart)
{
    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f, R"(easing="BackEaseOut")") +
                              TwoSteps("Y", 0.5f, R"(easing="BackEaseIn")")))
        << Error();
    SetPosition(1.0f);
    // Holds the smallest x of the component named Y, not a y coordinate. It starts beyond the
    // stage width, so the first tick replaces it.
    int leastY = 1000;
    // The ticks stay within the 400 ms of the first step, the one that has the curves.
    for (int64_t ms = 0; ms <= 400; ms += 20)
    {
        TickAt(ms);
        EXPECT_LE(Find("X")->getX(), 200) << ms;
        leastY = std::min(leastY, Find("Y")->getX());
    }
    EXPECT_LT(leastY, 0);
}

TEST_F(MultipleStepTest, AComponentWithoutAValidStepIsNeverStarted)
{
    // The log may already hold such warnings, so the test compares the counts before and after the
    // build.
    const int before = Logged("warning", "has no step with time-ms");
    ASSERT_TRUE(BuildAnimator(R"(<smartcomponent title="Y" init-step="0"><step final-pos-x="0.5"/></smartcomponent>)" +
                              TwoSteps("X", 0.0f)))
        << Error();
    EXPECT_EQ(Logged("warning", "has no step with time-ms") - before, 1);
    SetPosition(1.0f);
    // A single late tick finishes the first step only: the 100 ms left over are not carried into
    // the second, so X stands at 200 0.
    TickAt(500);
    EXPECT_EQ(Bounds("Y"), "0 100 40 20");
    EXPECT_EQ(Bounds("X"), "200 0 40 20");
}

TEST_F(MultipleStepTest, AComponentDeletedDuringARunIsSkipped)
{
    ASSERT_TRUE(BuildAnimator(TwoSteps("X", 0.0f) + TwoSteps("Y", 0.5f))) << Error();
    SetPosition(1.0f);
    TickAt(100);
    // Y goes away with its first step under way, while the animator still has it in its run.
    Find("Stage")->RemoveChildWithRelativeBounds(Find("Y"));
    TakeEvents();
    TickAt(401);
    TickAt(401);
    TickAt(602);
    EXPECT_EQ(Bounds("X"), "200 50 40 20");
    // The run must still end once for X alone; a wait for Y would keep "ended" from being sent.
    EXPECT_EQ(Without(TakeEvents(), "isrunning 1"), (std::vector<std::string>{"isrunning 0", "ended"}));
    // Destroying the animator has to work too when one of its components is already gone.
    DestroyAction("MS");
}
} // namespace
