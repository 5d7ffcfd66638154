// Every edit gesture a slider opens with the host is closed exactly once, on the id that
// opened it: plain drags, learn mode, a feature that takes the press, a slider disabled,
// re-pointed or deleted in the middle of a drag.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

#include "tests/support/GestureJournal.h"

#include <string>
#include <vector>

namespace SliderTest
{
// Takes every mouse event for itself.
class GestureConsumingFeature : public JuceKelvoraLib::SliderFeature
{
public:
    // Returning true marks the event as consumed, whatever its kind; the id, passed by reference,
    // stays as it came in.
    bool HandleMouseEvent(int, const juce::MouseEvent&, uint32_t&) { return true; }
};
// All that the composer is given about this kind is its element name; the behaviour comes from the
// feature beside it in ConsumingSlider.
struct GestureConsumingKind
{
    // The string is a function-local static, so the returned reference stays valid after the call.
    static const std::string& XmlName()
    {
        static const std::string name = "consuming";
        return name;
    }
};
using ConsumingSlider = JuceKelvoraLib::SliderComposer<ISlider, GestureConsumingKind, GestureConsumingFeature>;
using PlainSlider = JuceKelvoraLib::SliderComposer<ISlider, JuceKelvoraLib::NoFeature, JuceKelvoraLib::WithNoFeature>;

// Needs no SetUp of its own: the model, builder, learn manager and pointer port come from
// SliderFixture, fresh for each test.
class SliderGestures : public SliderFixture
{
protected:
    // Makes a slider of an exact composed type without layout text, which Build cannot do. The
    // steps the factory would take are therefore done by hand here: controllers come from
    // mBuilder, then learn manager, bounds and port are attached. The order of ids is the order
    // SelectParamIdx counts in: with {1, 2}, index 1 is id 2. The slider is handed pointers to
    // fixture members, so it should not outlive the test body.
    template <class Slider>
    std::unique_ptr<Slider> Direct(const std::vector<uint32_t>& ids)
    {
        auto slider = std::make_unique<Slider>("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), ids);
        slider->InitMidiAssignables(&mLearnManager, slider.get());
        slider->setBounds(0, 0, 40, 150);
        slider->SetPointerPort(&mPort);
        return slider;
    }
    using Journal = std::vector<std::string>;
};

TEST_F(SliderGestures, PlainDragIsOneGestureAroundItsWrites)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\"/>", 40, 150);
    // The y values lie below the 150 pixel high slider. That does no harm, as the handlers are
    // called directly and only the distance from the press matters.
    DragVertically(*slider, 300, {290, 280});
    EXPECT_EQ(mModel.mJournal, (Journal{"begin 1", "click 1", "set 1 0.24", "set 1 0.28", "end 1"}));
}

TEST_F(SliderGestures, LearnModeWritesNothingButStillBeginsAndNotifiesTheClick)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\"/>", 40, 150);
    slider->GetMidiAssignable(1).SetMidiLearnMode(true);
    DragVertically(*slider, 300, {290, 280});
    // Outside learn mode a double click resets the parameter inside a gesture of its own; here it
    // must add neither a write nor a second begin.
    slider->mouseDoubleClick(Event(*slider, 10, 280, kLeft, 10, 280, 2));
    EXPECT_EQ(mModel.mJournal, (Journal{"begin 1", "click 1", "end 1"}));
}

// Checks the full journal rather than Gestures(), so a stray click notification or write would
// fail it as well.
TEST_F(SliderGestures, AConsumedPressOpensNothing)
{
    Param(1, "P", 0.2f);
    auto slider = Direct<ConsumingSlider>({1});
    DragVertically(*slider, 300, {290, 280});
    EXPECT_TRUE(mModel.mJournal.empty());
}

TEST_F(SliderGestures, DisablingMidDragEndsTheGestureOnce)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\"/>", 40, 150);
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    slider->mouseDrag(Event(*slider, 10, 290, kLeft, 10, 300, 1, true));
    slider->setEnabled(false);
    // Checked before any release arrives: setEnabled itself has to close the gesture, since the
    // slider may never see the mouse go up.
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"}));
    // The late drag and release still reach the handlers. They must neither write nor send a
    // second end.
    slider->mouseDrag(Event(*slider, 10, 280, kLeft, 10, 300, 1, true));
    slider->mouseUp(Event(*slider, 10, 280, kLeft, 10, 300, 1, true));
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"}));
    EXPECT_EQ(mModel.Writes(1).size(), 1u) << "a disabled slider does not write";

    // Released while disabled: the gesture ends too.
    slider->setEnabled(true);
    // Clears the journal only; the parameter keeps the value the first drag left.
    mModel.mJournal.clear();
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    // Disabling the parent makes the slider count as disabled while its own flag stays set, a
    // different route from the setEnabled call above. The gestures are read only after the
    // release, so this part does not tell which of the two steps sent the end.
    juce::Component parent;
    parent.addChildComponent(*slider);
    parent.setEnabled(false);
    slider->mouseUp(Event(*slider, 10, 300, kLeft, 10, 300));
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"}));
    // The parent does not own the slider; it is detached here before the parent goes out of scope.
    parent.removeChildComponent(slider.get());
}

// The press begins id 1 and the first drag writes it. After the switch to index 1, which is id 2,
// the drag to 280 only sets a reference and the drag to 270 writes. The gesture of id 1 is still
// open when id 2 begins, and by the release both have ended, in the order they began.
TEST_F(SliderGestures, ReselectionMidDragEndsTheIdsThatBegan)
{
    Param(1, "A", 0.2f);
    Param(2, "B", 0.2f);
    auto slider = Direct<PlainSlider>({1, 2});
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    slider->mouseDrag(Event(*slider, 10, 290, kLeft, 10, 300, 1, true));
    slider->SelectParamIdx(1);
    // The new parameter takes its own reference at its first step, then moves.
    slider->mouseDrag(Event(*slider, 10, 280, kLeft, 10, 300, 1, true));
    slider->mouseDrag(Event(*slider, 10, 270, kLeft, 10, 300, 1, true));
    slider->mouseUp(Event(*slider, 10, 270, kLeft, 10, 300, 1, true));
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "begin 2", "end 1", "end 2"}));
    EXPECT_EQ(mModel.Writes(1).size(), 1u);
    EXPECT_EQ(mModel.Writes(2).size(), 1u);
}

TEST_F(SliderGestures, DeletionMidDragEndsTheGesture)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\"/>", 40, 150);
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    slider->mouseDrag(Event(*slider, 10, 290, kLeft, 10, 300, 1, true));
    // No mouseUp is sent, so destruction is the only thing left to end the gesture. The journal
    // lives in the fixture's model and can still be read afterwards.
    slider.reset();
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"}));
    // Each RecordingController counts itself in and out, so zero shows that the slider's
    // controllers went with it.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}

TEST_F(SliderGestures, APressStopsARunningReset)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\" automatic-reset-ms=\"100\"/>", 40, 150);
    // Moves the value away from its default of 0, so that the release has something to reset.
    DragVertically(*slider, 300, {200});
    // An ASSERT, because with no ramp running the check after the press would pass without proving
    // anything.
    ASSERT_TRUE(slider->GetResetTimer().isTimerRunning());
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    EXPECT_FALSE(slider->GetResetTimer().isTimerRunning());
    slider->mouseUp(Event(*slider, 10, 300, kLeft, 10, 300));
}

TEST_F(SliderGestures, ALookUpFailureInAHandlerIsLoggedAndClosesTheGesture)
{
    Param(1, "A", 0.2f);
    Param(2, "B", 0.2f);
    auto slider = Direct<PlainSlider>({1, 2});
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    slider->SelectParamIdx(1);
    // The selected entry has lost its controller: its look-up throws.
    auto& entry = const_cast<UI::SControlledParam&>(slider->GetControlledParams().at(1));
    JuceKelvoraLib::IParameterController* controller = entry.mController;
    entry.mController = nullptr;
    EXPECT_NO_THROW(slider->mouseDrag(Event(*slider, 10, 290, kLeft, 10, 300, 1, true)));
    // Put back before the slider is destroyed, so that its entry holds its controller again.
    entry.mController = controller;
    // Id 2 never begins, as its look-up fails first. The end of id 1 comes from the failing
    // mouseDrag, for no release is sent.
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"}));
    bool logged = false;
    // Searches for part of the line: the handler's name, then "K", the name Direct gave the
    // slider, then the cause.
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" &&
            line.mText.find("[ mouseDrag ] K: An IViewControlled does not have its IParameterController") !=
                std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
}
} // namespace SliderTest

namespace SliderTest
{
// The journal's first write outside a gesture of its parameter; empty when none.
std::string FirstWriteOutsideAGesture(const std::vector<std::string>& journal)
{
    return GestureJournal::FirstBreak(journal, "set");
}

// Adds nothing to SliderGestures but a suite name of its own for the tests below.
class SliderHostGestures : public SliderGestures
{
};

// The roads that write without a drag, on each view built from the same layout text.
TEST_F(SliderHostGestures, DoubleClickResetAndTheResetRampWriteInsideOneGesture)
{
    for (const char* view : {"slider", "softbar", "softknob", "textslider"})
    {
        mModel.mJournal.clear();
        // The model outlives each view, so the value goes back to 0.2 after the previous view's
        // reset.
        Param(1, "P", 0.2f);
        auto slider = Build(std::string("<") + view + " param=\"P\" automatic-reset-ms=\"30\"/>", 40, 150);
        DragVertically(*slider, 300, {200});
        JuceKelvoraLib::ISliderTimerReset& ramp = slider->GetResetTimer();
        ASSERT_TRUE(ramp.isTimerRunning()) << view;
        // Steps the ramp by hand instead of waiting for the timer; the limit of 100 keeps a ramp
        // that never finishes from hanging the test.
        for (int step = 0; step < 100 && ramp.isTimerRunning(); ++step)
            ramp.timerCallback();
        EXPECT_FALSE(ramp.isTimerRunning()) << view;
        EXPECT_EQ(FirstWriteOutsideAGesture(mModel.mJournal), "") << view << " ramp";
        // The drag itself wrote once, so more than two writes means at least two from the ramp.
        EXPECT_GT(mModel.Writes(1).size(), 2u) << view << ": the ramp wrote its steps";

        mModel.mJournal.clear();
        // With a negative duration the double click resets in a single write instead of starting a
        // ramp.
        slider->GetResetTimer().mDurationMs = -1;
        slider->mouseDoubleClick(Event(*slider, 10, 280, kLeft, 10, 280, 2));
        EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"})) << view << " double click";
        EXPECT_EQ(FirstWriteOutsideAGesture(mModel.mJournal), "") << view << " double click";
        EXPECT_EQ(mModel.Writes(1).size(), 1u) << view;
    }
}

TEST_F(SliderHostGestures, ARunOfWheelStepsIsOneGestureEndedAfterTheLastStepOrAtTheNextPress)
{
    Param(1, "P", 0.5f);
    auto slider = Build("<slider param=\"P\" use-wheel=\"1\"/>", 40, 150);
    for (int step = 0; step < 3; ++step)
        slider->mouseWheelMove(Event(*slider, 10, 50, 0), Wheel(0.1f));
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1"})) << "open while the run goes on";
    EXPECT_GE(mModel.Writes(1).size(), 2u);
    JuceKelvoraLib::ISliderTimerWheelEnd& end = slider->GetWheelEndTimer();
    ASSERT_TRUE(end.isTimerRunning());
    EXPECT_EQ(end.getTimerInterval(), 300);
    // Stands in for 300 ms without a further wheel step, which is what ends a run.
    end.timerCallback();
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1"}));
    EXPECT_EQ(FirstWriteOutsideAGesture(mModel.mJournal), "");

    mModel.mJournal.clear();
    // This time the timer is not fired, so the wheel's gesture is still open when the press
    // arrives.
    slider->mouseWheelMove(Event(*slider, 10, 50, 0), Wheel(-0.1f));
    DragVertically(*slider, 300, {290});
    EXPECT_FALSE(end.isTimerRunning());
    // The press ends the wheel's gesture before it begins its own.
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "end 1", "begin 1", "end 1"}));
    EXPECT_EQ(FirstWriteOutsideAGesture(mModel.mJournal), "");
}
} // namespace SliderTest
