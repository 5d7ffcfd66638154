// The controlled message manager's exchange with the engine: the request written every 20 ms,
// the answer shown in the notification or the popup, the '@' that asks for the tooltip text.
#include "TooltipTestSupport.h"

#include <algorithm>

namespace TipTest
{
namespace
{
using SmartTest::MouseAt;

class ControlledMessages : public TooltipRig
{
protected:
    // The cast is unchecked, so MakeControlled must have run first.
    MessageManagerControlled& Controlled() { return static_cast<MessageManagerControlled&>(*mMessages); }

    // The engine writes its text into the answer parameter and the controller tells the view.
    void Answer(const std::string& text)
    {
        // Parameter 11 carries the engine's answers and parameter 10 the requests. The text is put
        // in place before the view is told, because the view fetches it in reaction.
        mAnswers.mTexts[11] = text;
        Controlled().OnParamValueChanged(11);
    }

    // Counts journal entries equal to the whole text, such as "set 10 1003".
    int Writes(const std::string& entry) const
    {
        return static_cast<int>(std::count(mModel.mJournal.begin(), mModel.mJournal.end(), entry));
    }
};

// Follows one hover from start to end: the request, the wait, the answer in the notification and
// then in the popup, and the clean-up when the mouse leaves.
TEST_F(ControlledMessages, EnterAsksTheEngineOncePerTickAndWaitsForItsAnswer)
{
    MessageManagerControlled& messages = MakeControlled();
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    EXPECT_EQ(messages.GetEngineText(), "waitingforengine");
    EXPECT_EQ(messages.GetTouchedEngineIndex(), 1003);
    EXPECT_TRUE(messages.isTimerRunning(MessageManager::kEngineTimer));
    EXPECT_EQ(messages.getTimerInterval(MessageManager::kEngineTimer), 20);
    EXPECT_EQ(Shown(), "Cutoff, Res") << "the names, until the engine answers";

    // Ten seconds of hover: no write asks for a notification (no undo, no modified preset).
    for (int tick = 0; tick < 500; ++tick)
        messages.timerCallback(MessageManager::kEngineTimer);
    EXPECT_EQ(Writes("set 10 1003"), 500);
    // The total equals the count above, so the ticks wrote the request and nothing else, and
    // entering the control wrote nothing either.
    EXPECT_EQ(mModel.mJournal.size(), 500u);

    Answer("440 Hz");
    filter.mouseMove(MouseAt(filter, 2, 2));
    EXPECT_EQ(messages.GetEngineText(), "440 Hz") << "the same parameter does not ask again";
    // Once the value has arrived, the notification narrows from all names to the one parameter.
    // The value itself is left to the popup.
    EXPECT_EQ(Shown(), "Cutoff");
    EXPECT_EQ(PopupLine(), "none") << "during the show delay";
    EndShowDelay();
    Answer("440 Hz"); // the engine answers every request
    filter.mouseMove(MouseAt(filter, 3, 2));
    EXPECT_EQ(Shown(), "Cutoff");
    EXPECT_EQ(PopupLine(), "440 Hz");

    filter.mouseExit(MouseAt(filter, 1, 1));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(PopupLine(), "none");
    // The timer has to stop with the hover, or the requests would go on for a control no longer
    // touched.
    EXPECT_FALSE(messages.isTimerRunning(MessageManager::kEngineTimer));
    EXPECT_EQ(messages.GetTouchedEngineIndex(), -1);
}

// With the popup off there is no other place for the value, so the notification joins name and
// answer. The answer alone updates the text; no mouse move is needed first.
TEST_F(ControlledMessages, WithoutThePopupTheAnswerFollowsTheName)
{
    MessageManagerControlled& messages = MakeControlled();
    messages.mPopupActive = false;
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    Answer("440 Hz");
    EXPECT_EQ(Shown(), "Cutoff: 440 Hz");
    filter.mouseMove(MouseAt(filter, 2, 2));
    EXPECT_EQ(Shown(), "Cutoff: 440 Hz") << "stays until the mouse leaves";
}

// The '@' is cut off and the next message is joined on: "12 dB@" and "x" give "12 dB, x". An empty
// message still completes the answer, with two spaces in place of the comma and text.
TEST_F(ControlledMessages, AnAnswerEndingWithAnAtTakesTheNextTooltipText)
{
    struct SCase
    {
        std::string mTooltip;
        std::string mShown;
    };
    for (const SCase& c : {SCase{"x", "12 dB, x"}, SCase{"", "12 dB  "}})
    {
        SCOPED_TRACE("tooltip text \"" + c.mTooltip + "\"");
        MessageManagerControlled& messages = MakeControlled();
        messages.mPopupActive = false;
        LinesControl& filter = MakeFilter();
        filter.mouseEnter(MouseAt(filter, 1, 1));
        Answer("12 dB@");
        messages.ShowMessage(c.mTooltip);
        EXPECT_EQ(Shown(), c.mShown);
        // The '@' is used up by now, so a further message must not be appended or replace the
        // text.
        messages.ShowMessage("later");
        EXPECT_EQ(Shown(), c.mShown) << "completed once";
        // Each case builds its own manager and control, so the rig is emptied between them.
        Reset();
    }
}

TEST_F(ControlledMessages, AControlDeletedWhileTouchedIsNotReadAgain)
{
    MessageManagerControlled& messages = MakeControlled();
    // Built by hand instead of with MakeFilter, because the test must own the control to delete it
    // in the middle of a hover.
    auto filter = std::make_unique<LinesControl>(&mAnswering, 3, "Filter");
    filter->mInfos = {Line("Cutoff", "5024 Hz")};
    mParent->addAndMakeVisible(*filter);
    ParamTooltipManager::AddComponent(mParamTips.get(), filter.get(), filter.get());
    filter->mouseEnter(MouseAt(*filter, 1, 1));
    ASSERT_NE(messages.GetTouched(), nullptr);

    filter.reset();
    EXPECT_EQ(messages.GetTouched(), nullptr);
    EXPECT_EQ(messages.GetTouchedEngineIndex(), -1);
    // A tick that arrives after the deletion finds no touched control and must not follow the old
    // pointer.
    messages.timerCallback(MessageManager::kEngineTimer);
    EXPECT_EQ(Shown(), "");
}

// The list counts from 0: the request parameter 10 is entry 0 and the answer would be entry 1.
// With one parameter bound, a change is logged as an error and the manager carries on.
TEST_F(ControlledMessages, ABoundListOfOneLogsTheMissingAnswerIndex)
{
    MessageManagerControlled& messages = MakeControlled({10});
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    messages.OnParamValueChanged(10);
    EXPECT_TRUE(Logged("gui", "Cannot find index 1 on the parameter controller list (size:1)"));
}

// The request is rewritten at each tick, so it must not go to a parameter that the host sees or a
// preset stores. The flag is set before the manager is made, and the journal stays empty even
// after a tick.
TEST_F(ControlledMessages, AHostOrSavedRequestParameterIsNeverWritten)
{
    mAnswers.mHostOrSaved = true;
    MessageManagerControlled& messages = MakeControlled();
    LinesControl& filter = MakeFilter();
    filter.mouseEnter(MouseAt(filter, 1, 1));
    messages.timerCallback(MessageManager::kEngineTimer);
    EXPECT_TRUE(mModel.mJournal.empty());
}
} // namespace
} // namespace TipTest
