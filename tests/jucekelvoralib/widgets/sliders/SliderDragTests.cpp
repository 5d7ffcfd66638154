// Drags, double clicks, the reset animation, hovering, the wheel and where the pointer is put
// after an unbounded drag, on sliders built from layout elements.

#include "SliderTestSupport.h"
#include "tests/support/Waits.h"

namespace SliderTest
{
// Feeds hand-made mouse events and direct timer callbacks to sliders built from layout text, then
// reads the outcome from the model: the current value of a parameter and the journal of writes to
// it. The expected numbers rest on a plain rate of 0.004 per pixel, which item counts, the fine
// modifier and some attributes change. A smaller y means a higher pointer and, by default, a
// larger value. Pointer moves land in a recording port, except in the last test, which moves the
// real pointer.
class SliderDrags : public SliderFixture
{
protected:
    float Value(uint32_t id) { return mModel.mParams[id].mValue; }
};

TEST_F(SliderDrags, UpwardDragClampsAndReanchorsAtTheEnd)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\"/>", 40, 150);
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    // 200 pixels at 0.004 add 0.8 to 0.2, which lands exactly on the upper end.
    slider->mouseDrag(Event(*slider, 10, 100, kLeft, 10, 300, 1, true));
    EXPECT_FLOAT_EQ(Value(1), 1.0f);
    slider->mouseDrag(Event(*slider, 10, 50, kLeft, 10, 300, 1, true));
    EXPECT_FLOAT_EQ(Value(1), 1.0f);
    EXPECT_EQ(mModel.Writes(1).size(), 1u) << "no write while the value stays";
    // The anchor has followed the pointer to y 50, so 10 pixels down take 0.04 off at once. Were
    // it still at the press point, the value would stay at 1 until the overshoot had been undone.
    slider->mouseDrag(Event(*slider, 10, 60, kLeft, 10, 300, 1, true));
    EXPECT_NEAR(Value(1), 0.96f, 1e-5f) << "back down at once from the end";
    slider->mouseUp(Event(*slider, 10, 60, kLeft, 10, 300, 1, true));
}

TEST_F(SliderDrags, FineModifierSlowsTheDragWithoutAJump)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\"/>", 40, 150);
    // With the modifier held, 200 pixels add only 0.05, a sixteenth of the plain rate.
    DragVertically(*slider, 300, {100}, kLeft | kCtrl);
    EXPECT_NEAR(Value(1), 0.25f, 1e-5f);

    mModel.mParams[1].mValue = 0.2f;
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    slider->mouseDrag(Event(*slider, 10, 200, kLeft, 10, 300, 1, true));
    EXPECT_NEAR(Value(1), 0.6f, 1e-5f);
    // The position is the same as in the event before and only the modifier changes. The distance
    // already covered must not be recomputed at the fine rate, or the value would fall back from
    // 0.6. The next 100 pixels then add 0.025.
    slider->mouseDrag(Event(*slider, 10, 200, kLeft | kCtrl, 10, 300, 1, true));
    EXPECT_NEAR(Value(1), 0.6f, 1e-5f) << "pressing the modifier moves nothing";
    slider->mouseDrag(Event(*slider, 10, 100, kLeft | kCtrl, 10, 300, 1, true));
    EXPECT_NEAR(Value(1), 0.625f, 1e-5f);
    slider->mouseUp(Event(*slider, 10, 100, kLeft | kCtrl, 10, 300, 1, true));
}

TEST_F(SliderDrags, SensitivityFollowsItemsAndLength)
{
    Param(1, "Three", 0.0f, 3);
    Param(2, "Forty", 0.0f, 40);
    Param(3, "P", 0.0f);
    auto three = Build("<slider param=\"Three\"/>", 40, 150);
    auto forty = Build("<slider param=\"Forty\"/>", 40, 150);
    const juce::MouseEvent plain = Event(*three, 0, 0);
    EXPECT_FLOAT_EQ(three->ComputeSensitivity(plain, 1), 0.01f);
    // The rate for many items is divided by the steps between them: 40 items have 39 steps, about
    // 0.0017 per pixel.
    EXPECT_FLOAT_EQ(forty->ComputeSensitivity(Event(*forty, 0, 0), 2), 0.0666667f / 39.0f);

    auto follow = Build("<slider param=\"P\" follow-mouse=\"1\"/>", 40, 150);
    // Following the mouse ties the rate to the length of the slider: 75 of 150 pixels are half the
    // range.
    DragVertically(*follow, 100, {25});
    EXPECT_NEAR(Value(3), 0.5f, 1e-5f);
    auto flat = Build("<slider param=\"P\" follow-mouse=\"1\"/>", 40, 0);
    EXPECT_FLOAT_EQ(flat->ComputeSensitivity(Event(*flat, 0, 0), 3), 0.004f) << "no length: the built-in rate";
    // Clearing the journal leaves only the writes of the slider without height, where a rate
    // divided by the length would give values that are not finite.
    mModel.mJournal.clear();
    DragVertically(*flat, 100, {25});
    for (float write : mModel.Writes(3))
        EXPECT_TRUE(std::isfinite(write));
}

TEST_F(SliderDrags, WrapContinuesFromZeroOnThePaintedParameterOnly)
{
    Param(1, "P", 0.9f);
    auto slider = Build("<slider param=\"P\" value-wrap=\"1\"/>", 40, 150);
    // 50 pixels add 0.2 to 0.9, and the 1.1 that results continues from zero as 0.1.
    DragVertically(*slider, 100, {50});
    EXPECT_NEAR(Value(1), 0.1f, 1e-5f);

    Param(2, "Q", 0.0f);
    mModel.mParams[1].mValue = 0.9f;
    // This takes an index into the parameters of the slider, not an id. The slider controls one
    // parameter, at index 0, so index 1 matches nothing and the same drag clamps at 1 instead of
    // wrapping.
    slider->SetParamIdxToPaint(1);
    DragVertically(*slider, 100, {50});
    EXPECT_FLOAT_EQ(Value(1), 1.0f) << "the index 1 does not exist: the current parameter is not the painted id";
}

TEST_F(SliderDrags, DoubleClickWritesTheDefaultOrTheCoarseCurrentValue)
{
    SParam& p = Param(1, "Cutoff", 0.5f);
    p.mDefault = 0.3f;
    auto slider = Build("<slider param=\"Cutoff\" mapping-min=\"0\" mapping-max=\"100\" mapping-precision=\"0\"/>");
    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
    EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.3f});
    mModel.mParams[1].mValue = 0.4567f;
    // The modifier swaps the default for the current value, rounded in mapped units: 0.4567 maps
    // to 45.67, rounds to 46 and is stored as 0.46.
    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft | kCtrl, 10, 10, 2));
    EXPECT_FLOAT_EQ(mModel.Writes(1).back(), 0.46f) << "the current value, rounded to whole units";

    p.mResetable = false;
    mModel.mJournal.clear();
    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
    EXPECT_TRUE(mModel.Writes(1).empty());
}

TEST_F(SliderDrags, AutomaticResetReturnsToTheDefaultInTenWrites)
{
    for (const bool reverse : {false, true})
    {
        // The second pass reuses id 1, so parameters and journal start afresh. The slider of the
        // first pass is already destroyed here, being local to the loop body.
        mModel.mParams.clear();
        mModel.mJournal.clear();
        SParam& p = Param(1, "P", 0.2f);
        p.mDefault = 0.3f;
        auto slider = Build(std::string("<slider param=\"P\" automatic-reset-ms=\"100\"") +
                            (reverse ? " reverse=\"1\"" : "") + "/>", 40, 150);
        DragVertically(*slider, 300, {200});
        const size_t dragWrites = mModel.Writes(1).size();
        ISliderTimerReset& timer = slider->GetResetTimer();
        ASSERT_TRUE(timer.isTimerRunning());
        // The callback is called by hand, so the test depends on neither real time nor a message
        // loop. The limit of 50 ticks ends the loop even if the timer never stops itself.
        for (int tick = 0; tick < 50 && timer.isTimerRunning(); ++tick)
            timer.timerCallback();
        const std::vector<float> writes = mModel.Writes(1);
        ASSERT_EQ(writes.size() - dragWrites, 10u) << reverse;
        EXPECT_FLOAT_EQ(writes.back(), 0.3f) << reverse;
        EXPECT_FALSE(timer.isTimerRunning());
    }
}

TEST_F(SliderDrags, HoverAmountRisesToOneInSevenTicks)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\" hover-animation=\"1\"/>", 40, 150);
    slider->mouseEnter(Event(*slider, 5, 5));
    ISliderTimerHover& timer = slider->GetHoverTimer();
    ASSERT_TRUE(timer.isTimerRunning());
    timer.timerCallback();
    EXPECT_FLOAT_EQ(slider->GetHoverAmount(), 0.16f);
    // Five more ticks make six, or 0.96 at 0.16 each, so the timer still has to run. The seventh
    // would reach 1.12 and is held at 1, which stops it.
    for (int tick = 1; tick < 6; ++tick)
        timer.timerCallback();
    EXPECT_TRUE(timer.isTimerRunning());
    timer.timerCallback();
    EXPECT_FLOAT_EQ(slider->GetHoverAmount(), 1.0f);
    EXPECT_FALSE(timer.isTimerRunning());
}

TEST_F(SliderDrags, WheelScrollsTheParentOrActsAsADrag)
{
    Param(1, "P", 0.2f);
    auto slider = Build("<slider param=\"P\"/>", 40, 150);
    juce::Viewport viewport;
    juce::Component content;
    viewport.setBounds(0, 0, 100, 100);
    content.setSize(100, 1000);
    content.addAndMakeVisible(*slider);
    // Passing false leaves the content owned by this function; the viewport must not delete an
    // object on the stack.
    viewport.setViewedComponent(&content, false);
    slider->mouseWheelMove(Event(*slider, 5, 5), Wheel(-1.0f));
    EXPECT_GT(viewport.getViewPositionY(), 0) << "the wheel reached the viewport";
    EXPECT_TRUE(mModel.Writes(1).empty());
    content.removeChildComponent(slider.get());
    viewport.setViewedComponent(nullptr, false);

    auto wheel = Build("<slider param=\"P\" use-wheel=\"1\"/>", 40, 150);
    wheel->mouseEnter(Event(*wheel, 5, 5));
    wheel->mouseWheelMove(Event(*wheel, 5, 5), Wheel(1.0f));
    EXPECT_FLOAT_EQ(Value(1), 0.2f) << "the first wheel event takes the reference";
    // A wheel delta counts as 20 pixels per unit: half a unit is 10 pixels, or 0.04 at the plain
    // rate.
    wheel->mouseWheelMove(Event(*wheel, 5, 5), Wheel(0.5f));
    EXPECT_NEAR(Value(1), 0.2f + 20.0f * 0.5f * 0.004f, 1e-5f);

    Param(2, "Five", 0.5f, 5);
    auto discrete = Build("<slider param=\"Five\" use-wheel=\"1\" discrete-wheel=\"1\"/>", 40, 150);
    // Five items lie 0.25 apart. Even a delta of 0.01 moves one whole item, and no earlier event
    // is needed as a reference.
    discrete->mouseWheelMove(Event(*discrete, 5, 5), Wheel(0.01f));
    EXPECT_FLOAT_EQ(Value(2), 0.75f) << "item 2 to item 3, whatever the notch";
}

TEST_F(SliderDrags, UnboundedDragPutsThePointerBackWhereTheOptionSays)
{
    struct SCase
    {
        const char* mRelease;
        juce::Point<float> mExpected;
    };
    const SCase cases[] = {{"value", {60.0f, 12.0f}}, {"middle", {60.0f, 60.0f}}, {"click", {30.0f, 80.0f}}};
    for (const SCase& c : cases)
    {
        Param(1, "P", 0.5f);
        auto knob = Build(std::string("<softknob param=\"P\" drag-release-pos=\"") + c.mRelease + "\"/>");
        // The port is emptied by assignment, in the same object, so the records of earlier cases
        // do not count towards this one.
        mPort = RecordingPointerPort();
        knob->mouseDown(Event(*knob, 30, 80, kLeft, 30, 80));
        // The drag stays on the press point, so the value remains 0.5 and the expected place for
        // "value" is straight above the centre, 48 pixels up from (60, 60).
        knob->mouseDrag(Event(*knob, 30, 80, kLeft, 30, 80, 1, true));
        knob->mouseUp(Event(*knob, 30, 80, kLeft, 30, 80, 1, true));
        EXPECT_EQ(mPort.mUnbounded, (std::vector<bool>{true, false})) << c.mRelease;
        ASSERT_EQ(mPort.mMoves.size(), 1u) << c.mRelease;
        EXPECT_EQ(mPort.mMoves.front(), c.mExpected) << c.mRelease;
    }
    Param(1, "P", 0.5f);
    auto clip = Build("<softknob param=\"P\" drag-release-pos=\"clip-to-bounds\"/>");
    mPort = RecordingPointerPort();
    DragVertically(*clip, 80, {70});
    EXPECT_TRUE(mPort.mMoves.empty());
}

TEST_F(SliderDrags, AKnobWithoutHeightWhenBuiltPlacesThePointerAtItsOwnScale)
{
    Param(1, "P", 0.5f);
    auto knob = Build("<softknob param=\"P\" drag-release-pos=\"value\"/>");
    // The loading step runs while the height is zero, and the real size comes only afterwards. The
    // expected point is the same as for a knob built at full size, so the scale has to follow the
    // current size and not the one seen at loading.
    knob->setSize(120, 0);
    knob->UpdateAfterChildrenLoading();
    knob->setSize(120, 120);
    mPort = RecordingPointerPort();
    knob->mouseDown(Event(*knob, 30, 80, kLeft, 30, 80));
    knob->mouseDrag(Event(*knob, 30, 80, kLeft, 30, 80, 1, true));
    knob->mouseUp(Event(*knob, 30, 80, kLeft, 30, 80, 1, true));
    ASSERT_EQ(mPort.mMoves.size(), 1u);
    EXPECT_EQ(mPort.mMoves.front(), juce::Point<float>(60.0f, 12.0f));
}

TEST_F(SliderDrags, ReleaseMovesTheRealPointerNeedsDisplay)
{
    // Declared first, the lock is released last, after the knob is destroyed.
    const UiTest::DisplayLock lock;
    Param(1, "P", 0.5f);
    auto knob = Build("<softknob param=\"P\" drag-release-pos=\"middle\"/>");
    // Without a port the release acts on the real pointer of the desktop.
    knob->SetPointerPort(nullptr);
    knob->setTopLeftPosition(200, 150);
    knob->addToDesktop(0);
    knob->setVisible(true);
    const juce::Point<int> centre = knob->localPointToGlobal(juce::Point<int>(60, 60));
    knob->mouseDown(Event(*knob, 10, 10, kLeft, 10, 10));
    knob->mouseDrag(Event(*knob, 10, 5, kLeft, 10, 10, 1, true));
    knob->mouseUp(Event(*knob, 10, 5, kLeft, 10, 10, 1, true));
    // The desktop may report the new position with a delay, so the check pumps until it matches
    // instead of reading it once.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return juce::Desktop::getMousePosition() == centre; }))
        << juce::Desktop::getMousePosition().toString() << " for " << centre.toString();
    knob->removeFromDesktop();
}
} // namespace SliderTest
