/*
 * Tests the undo history with a fake clock and a fake message queue. Changes come in as parameter
 * edits, function pairs or ready-made objects, and their distance in time, an open gesture or an
 * open transaction decides which step takes them. Undo and redo run a step's changes at once; a
 * change that returns false is tried again from the queue until it applies or the step is given
 * up. Recording pauses shortly after an undo and longer after a clear, so many tests advance the
 * clock by 200 ms before the next change.
 */
#include "UndoTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IUndoFailureListener.h"
#include "wrapperlib/src/Undo/PresetUndoableChange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace UndoTest;
using WrapperLib::UndoSystem;

namespace
{
class UndoSystemTest : public UndoTestBase
{
protected:
    // A change that logs its runs and may refuse a number of times before it applies.
    std::function<bool()> Logs(const std::string& text, int refusals = 0)
    {
        // Shared, because a std::function may be copied: each copy of the lambda must count down
        // the same number of refusals.
        auto left = std::make_shared<int>(refusals);
        return [this, text, left]() {
            if (*left > 0)
            {
                --*left;
                mRuns.push_back(text + " (later)");
                return false;
            }
            mRuns.push_back(text);
            return true;
        };
    }
    void AddPair(const std::string& name)
    {
        mC.mUndo.AddLambdaChange(Logs("redo " + name), Logs("undo " + name), name);
    }
    // Number 0 is the state before the first step, so a history of n transactions gives n + 1
    // texts.
    std::vector<std::string> Descriptions() const
    {
        std::vector<std::string> texts;
        for (unsigned i = 0; i <= mC.mUndo.GetNumberOfTransactions(); ++i)
            texts.push_back(mC.mUndo.GetTransactionDescription(i));
        return texts;
    }

    TestController mC;
    std::vector<std::string> mRuns;
};

TEST_F(UndoSystemTest, OneGestureIsOneChangeFromFirstOldToLastNewValue)
{
    // One gesture with four values. The values in between are merged away: the change keeps 0.25
    // from before the gesture and 0.5 from its end.
    mC.Turn(kAmountId, {0.3f, 0.4f, 0.45f, 0.5f});

    ASSERT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(mC.mUndo.GetTransaction(1).mChanges.size(), 1u);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Initial State", "Amount : 0.250 --> 0.500"}));

    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    EXPECT_FLOAT_EQ(mC.Value(kAmountId), 0.25f);
    // Undo sets the value as a programmatic edit and marks the edited preset modified.
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"modified -1"}));
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 0);
    mC.mUndo.Redo();
    EXPECT_FLOAT_EQ(mC.Value(kAmountId), 0.5f);
    // Its own edits did not enter the history.
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
}

TEST_F(UndoSystemTest, AGestureBackToItsStartLeavesNothing)
{
    CountingListener listener;
    mC.mUndo.AddListener(&listener);
    mC.mParams.BeginParamEdit(kGui, kAmountId);
    mC.Set(kAmountId, 0.6f);
    // This is the value the gesture began with, so the merged change would do nothing and is taken
    // out of the step.
    mC.Set(kAmountId, 0.25f);
    // While the hand is on the knob the emptied step stays.
    ASSERT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(mC.mUndo.GetTransactionDescription(1), "<Empty Transaction>");
    // Counted just before the release, so that the check below sees the release alone: dropping
    // the empty step notifies once.
    const int before = listener.mCalls;
    mC.mParams.EndParamEdit(kGui, kAmountId);

    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 0u);
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 0);
    EXPECT_FALSE(mC.mUndo.CanUndo());
    EXPECT_EQ(listener.mCalls, before + 1);
    // The listener is a local and is gone before mC, so it must be removed here or mC would keep a
    // dangling pointer.
    mC.mUndo.RemoveListener(&listener);
}

TEST_F(UndoSystemTest, ChangesCloseInTimeShareATransaction)
{
    struct Case
    {
        int64_t mGapMs;
        uint64_t mTransactions;
        std::string mLast;
    };
    // After 50 ms the second change joins the first and the descriptions are linked by a bar;
    // after 200 ms it stands alone.
    for (const Case& c : {Case{50, 1, "Amount : 0.250 --> 0.700 | Cutoff"},
                          Case{200, 2, "Cutoff"}})
    {
        SCOPED_TRACE(c.mGapMs);
        TestController controller;
        controller.Set(kAmountId, 0.7f);
        controller.mClock.Advance(c.mGapMs);
        controller.Set(kCutoffId, 0.5f);
        EXPECT_EQ(controller.mUndo.GetNumberOfTransactions(), c.mTransactions);
        const std::string last = controller.mUndo.GetTransactionDescription(
            static_cast<unsigned>(controller.mUndo.GetNumberOfTransactions()));
        // rfind with position 0 tests whether the text starts with the expected part; the values
        // shown for Cutoff are left open.
        EXPECT_EQ(last.rfind(c.mLast, 0), 0u) << last;
    }
}

TEST_F(UndoSystemTest, HostAndListParametersDescribeTheirValuesAsTheHostShowsThem)
{
    // With three items, 0.5 gives int(1.5) = 1, "Square". The 1.0 set further down gives 3, which
    // is held at the last index, 2, "Sine".
    mC.Set(kWaveId, 0.5f);
    // The expected text comes from the parameter's own conversion, so the test does not fix its
    // format. The static_cast is unchecked and relies on this id belonging to a VstParam.
    auto& cutoff = static_cast<WrapperLib::VstParam&>(mC.mParams.Param(kCutoffId));
    Steinberg::Vst::String128 wide{};
    cutoff.toString(0.25, wide);
    std::string before;
    // String128 holds UTF-16 units up to a zero; narrowing them one by one works while the text is
    // plain ASCII, as numbers are.
    for (int i = 0; wide[i] != 0; ++i)
        before += static_cast<char>(wide[i]);
    cutoff.toString(0.75, wide);
    std::string after;
    for (int i = 0; wide[i] != 0; ++i)
        after += static_cast<char>(wide[i]);
    mC.mClock.Advance(200);
    mC.Set(kCutoffId, 0.75f);
    mC.mClock.Advance(200);
    mC.Set(kWaveId, 1.0f);

    // Items index int(value * count), kept inside the list; the host text carries the unit.
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Initial State", "Wave : Saw --> Square",
                                                        "Cutoff : " + before + " Hz --> " + after + " Hz",
                                                        "Wave : Square --> Sine"}));
}

TEST_F(UndoSystemTest, DataValuesAreDescribedAsModified)
{
    mC.Set(kSampleId, WrapperLib::ParamValue("xyz", 3));
    EXPECT_EQ(mC.mUndo.GetTransactionDescription(1), "Sample modified");
    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    // The description shows no values for data, but the change still keeps the old bytes and the
    // undo brings them back.
    EXPECT_EQ(mC.mParams.Param(kSampleId).GetValue(), WrapperLib::ParamValue("ab", 2));
}

TEST_F(UndoSystemTest, NothingIsRecordedJustAfterAnUndoOrAClear)
{
    struct Case
    {
        bool mClear;
        int64_t mWaitMs;
        bool mRecorded;
    };
    // The rows stand on either side of each limit: the pause after an undo ends between 100 and
    // 130 ms, the one after a clear between 2900 and 3100 ms.
    for (const Case& c : {Case{false, 100, false}, Case{false, 130, true}, Case{true, 2900, false},
                          Case{true, 3100, true}})
    {
        SCOPED_TRACE(std::to_string(c.mClear) + " " + std::to_string(c.mWaitMs));
        TestController controller;
        controller.Set(kAmountId, 0.7f);
        controller.mClock.Advance(200);
        // A second step, so that one is still left in place after the undo.
        controller.Set(kAmountId, 0.8f);
        controller.mClock.Advance(200);
        if (c.mClear)
            controller.mUndo.Clear();
        else
            controller.mUndo.Undo();
        const uint64_t count = controller.mUndo.GetNumberOfTransactions();
        controller.mClock.Advance(c.mWaitMs);

        auto change = std::make_unique<WrapperLib::LambdaUndoableChange>(Logs("r"), Logs("u"), "late");
        std::unique_ptr<WrapperLib::UndoableChange> offered = std::move(change);
        EXPECT_EQ(controller.mUndo.AddChange(offered), c.mRecorded);
        // A refused change stays with the caller.
        EXPECT_EQ(offered == nullptr, c.mRecorded);
        // After the undo, the new change replaces the undone step: two steps before, two after.
        // After the clear, the history grows from 0 to 1.
        EXPECT_EQ(controller.mUndo.GetNumberOfTransactions(), c.mRecorded ? (c.mClear ? 1u : count) : count);
    }
}

// The quiet after a clear holds back what trails a restored state, not a step the user opens
// by name after it; a step opened before the clear, and changes after the step, stay out.
TEST_F(UndoSystemTest, AStepOpenedByNameJustAfterAClearIsRecorded)
{
    struct Case
    {
        const char* mWhat;
        bool mBegunBeforeTheClear;
        bool mPlainChangeAfterTheStep;
        std::vector<std::string> mHistory;
    };
    // In the second row the clear comes while the step is open, so the edits that follow belong to
    // a step from before the clear and are not recorded.
    for (const Case& c : {Case{"opened after the clear", false, false, {"Initial State", "Load Organ"}},
                          Case{"opened before the clear", true, false, {"Initial State"}},
                          Case{"a plain change after the step", false, true, {"Initial State", "Load Organ"}}})
    {
        SCOPED_TRACE(c.mWhat);
        TestController controller;
        controller.Set(kAmountId, 0.7f);
        controller.mClock.Advance(200);
        if (c.mBegunBeforeTheClear)
            controller.mUndo.BeginTransaction("Load Organ", true);
        controller.mClock.Advance(10);
        controller.mUndo.Clear();
        // Well within the pause of about three seconds, so a plain change would be refused here.
        controller.mClock.Advance(500);
        if (!c.mBegunBeforeTheClear)
            controller.mUndo.BeginTransaction("Load Organ", true);
        controller.Set(kAmountId, 0.2f);
        controller.Set(kCutoffId, 0.9f);
        controller.mUndo.EndTransaction(false);
        if (c.mPlainChangeAfterTheStep)
        {
            // The pause is still running. The named step was let through, but it did not end the
            // pause for what comes after it.
            controller.mClock.Advance(500);
            controller.Set(kAmountId, 0.4f);
        }
        std::vector<std::string> history;
        for (unsigned i = 0; i <= controller.mUndo.GetNumberOfTransactions(); ++i)
            history.push_back(controller.mUndo.GetTransactionDescription(i));
        EXPECT_EQ(history, c.mHistory);
        // With nothing but the initial state there is no step to undo.
        if (c.mHistory.size() < 2)
            continue;
        controller.mClock.Advance(200);
        controller.mUndo.Undo();
        // The edit to 0.7 went with the clear, but it is still the value from which the step
        // started. The unrecorded 0.4 in the last row does not change that.
        EXPECT_FLOAT_EQ(controller.Value(kAmountId), 0.7f) << "the step undone whole";
        EXPECT_FLOAT_EQ(controller.Value(kCutoffId), 0.25f);
    }
}

TEST_F(UndoSystemTest, TransactionTitles)
{
    AddPair("a");
    mC.mClock.Advance(50);
    AddPair("b");
    mC.mClock.Advance(200);
    // A given name replaces the joined descriptions, and while the transaction is open the 500 ms
    // between "c" and "d" do not split it.
    mC.mUndo.BeginTransaction("Copy Envelope", true);
    AddPair("c");
    mC.mClock.Advance(500);
    AddPair("d");
    mC.mUndo.EndTransaction(false);
    // Follows without any wait, yet gets its own step, because ending the transaction closes it to
    // later changes.
    AddPair("e");

    EXPECT_EQ(Descriptions(),
              (std::vector<std::string>{"Initial State", "a | b", "Copy Envelope", "e"}));
}

TEST_F(UndoSystemTest, APendingNameNamesOnlyAChangeWithinTheWindow)
{
    mC.mUndo.SetNextTransactionName("Randomize");
    // The name is still pending after 100 ms and has lapsed after 200 ms, so "y" below keeps its
    // own description.
    mC.mClock.Advance(100);
    EXPECT_TRUE(mC.mUndo.HasPendingTransactionName());
    AddPair("x");
    mC.mClock.Advance(300);
    mC.mUndo.SetNextTransactionName("Too Late");
    mC.mClock.Advance(200);
    EXPECT_FALSE(mC.mUndo.HasPendingTransactionName());
    AddPair("y");

    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Initial State", "Randomize", "y"}));
}

TEST_F(UndoSystemTest, ANewChangeAfterAnUndoDropsTheRedoSteps)
{
    AddPair("a");
    mC.mClock.Advance(200);
    AddPair("b");
    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    EXPECT_TRUE(mC.mUndo.CanRedo());
    // The wait lets the pause after the undo run out; otherwise "c" would be refused and "b" could
    // still be redone.
    mC.mClock.Advance(200);
    AddPair("c");

    EXPECT_FALSE(mC.mUndo.CanRedo());
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Initial State", "a", "c"}));
}

TEST_F(UndoSystemTest, UndoOrderFollowsTheTransactionFlag)
{
    // The flag decides just the order of the undo. Redo runs in the order of adding, 1, 2, 3, in
    // both rounds.
    for (bool reverse : {true, false})
    {
        SCOPED_TRACE(reverse);
        mRuns.clear();
        TestController controller;
        controller.mUndo.BeginTransaction("group", reverse);
        for (const char* name : {"1", "2", "3"})
            controller.mUndo.AddLambdaChange(Logs(std::string("redo ") + name),
                                             Logs(std::string("undo ") + name), name);
        controller.mUndo.EndTransaction(false);
        controller.mClock.Advance(200);
        controller.mUndo.Undo();
        controller.mUndo.Redo();
        const std::vector<std::string> undone = reverse
                                                    ? std::vector<std::string>{"undo 3", "undo 2", "undo 1"}
                                                    : std::vector<std::string>{"undo 1", "undo 2", "undo 3"};
        std::vector<std::string> expected = undone;
        for (const char* redo : {"redo 1", "redo 2", "redo 3"})
            expected.push_back(redo);
        EXPECT_EQ(mRuns, expected);
    }
}

TEST_F(UndoSystemTest, GoingToTheCurrentNumberOnlyNotifies)
{
    CountingListener listener;
    AddPair("a");
    // Added after the change, so the notification for that change is not counted.
    mC.mUndo.AddListener(&listener);
    mC.mUndo.GoToTransaction(1);
    EXPECT_EQ(listener.mCalls, 1);
    EXPECT_FALSE(mC.mUndo.IsBusy());
    EXPECT_TRUE(mRuns.empty());
    mC.mUndo.GoToTransaction(5); // beyond the history: ignored
    EXPECT_EQ(listener.mCalls, 1);
    mC.mUndo.RemoveListener(&listener);
}

TEST_F(UndoSystemTest, AChangeThatCannotCompleteYetIsContinuedOnTheMessageThread)
{
    CountingListener listener;
    // Two refusals make three runs: one inside Undo itself and two from the queue.
    mC.mUndo.AddLambdaChange(Logs("redo"), Logs("undo", 2), "slow");
    mC.mUndo.AddListener(&listener);
    mC.mClock.Advance(200);
    mC.mUndo.Undo();

    EXPECT_TRUE(mC.mUndo.IsBusy());
    // Listeners hear nothing while the step is incomplete; the single call comes when it is over.
    EXPECT_EQ(listener.mCalls, 0);
    EXPECT_TRUE(mC.mQueue.RunOne());
    EXPECT_TRUE(mC.mUndo.IsBusy());
    EXPECT_TRUE(mC.mQueue.RunOne());
    EXPECT_FALSE(mC.mUndo.IsBusy());
    // The queue is empty, so the change that succeeded did not post another continuation.
    EXPECT_FALSE(mC.mQueue.RunOne());
    EXPECT_EQ(mRuns, (std::vector<std::string>{"undo (later)", "undo (later)", "undo"}));
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 0);
    EXPECT_EQ(listener.mCalls, 1);
    mC.mUndo.RemoveListener(&listener);
}

TEST_F(UndoSystemTest, AChangeThatKeepsFailingIsGivenUp)
{
    mC.mUndo.AddLambdaChange(Logs("redo"), []() { return false; }, "stuck");
    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    int runs = 0;
    // Each failed try posts the next one. The clock moves a second per round so that a limit in
    // time can be reached, and the bound of 100 turns an endless retry into a failed test.
    while (mC.mQueue.RunOne())
    {
        mC.mClock.Advance(1000);
        ASSERT_LT(++runs, 100);
    }

    EXPECT_FALSE(mC.mUndo.IsBusy());
    // It stays where it could not leave: one step to undo.
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 1);
    EXPECT_TRUE(Logged("Undo of 'stuck' gave up after"));
    // The history works again.
    mC.mClock.Advance(200);
    AddPair("next");
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 2u);
}

TEST_F(UndoSystemTest, AFailureToContinueOrAThrowingChangeEndsTheStep)
{
    // A throw is final: the step ends within Undo, without a retry, and the exception's text goes
    // into the log.
    mC.mUndo.AddLambdaChange(Logs("redo"), []() -> bool { throw std::runtime_error("gone"); }, "throws");
    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    EXPECT_FALSE(mC.mUndo.IsBusy());
    EXPECT_TRUE(Logged("Undo of 'throws' failed: gone"));

    TestController refusing;
    // The queue now declines work. A retry could never arrive, so the step must end at once and
    // not stay busy for good.
    refusing.mQueue.mRefuse = true;
    refusing.mUndo.AddLambdaChange(Logs("redo"), Logs("undo", 1), "slow");
    refusing.mClock.Advance(200);
    refusing.mUndo.Undo();
    EXPECT_FALSE(refusing.mUndo.IsBusy());
    EXPECT_TRUE(Logged("Cannot post the continuation"));
}

TEST_F(UndoSystemTest, ClearWhileAStepWaitsDropsTheContinuation)
{
    mC.mUndo.AddLambdaChange(Logs("redo"), Logs("undo", 1), "slow");
    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    ASSERT_TRUE(mC.mUndo.IsBusy());
    mC.mUndo.Clear();
    EXPECT_FALSE(mC.mUndo.IsBusy());
    // The work is still in the queue and does run, but it finds its step gone: the log below keeps
    // the single entry from the first try.
    EXPECT_TRUE(mC.mQueue.RunOne());
    EXPECT_EQ(mRuns, (std::vector<std::string>{"undo (later)"}));
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 0u);
}

TEST_F(UndoSystemTest, AContinuationPostedBeforeDestructionDoesNothing)
{
    // Shared with the posting function and kept outside the block, so the posted work outlives the
    // undo system.
    auto queue = std::make_shared<FakeMessageQueue>();
    // Captured by reference below, so it has to be declared outside the block and live longer than
    // the undo system.
    FakeClock clock;
    {
        UndoSystem undo([&clock]() { return clock.mNow; },
                        [queue](std::function<void()> work) { return queue->Post(std::move(work)); });
        undo.AddLambdaChange(Logs("redo"), Logs("undo", 1), "slow");
        clock.Advance(200);
        undo.Undo();
    }
    // Runs after the undo system is destroyed. The continuation must notice this and touch
    // nothing, so no second entry is logged.
    EXPECT_TRUE(queue->RunOne());
    EXPECT_EQ(mRuns, (std::vector<std::string>{"undo (later)"}));
}

TEST_F(UndoSystemTest, ALongDragKeepsOneChange)
{
    mC.mParams.BeginParamEdit(kGui, kCutoffId);
    for (int i = 1; i <= 100000; ++i)
    {
        // The values run from 0.0005 to 0.9995 in steps of 0.001 and pass 0.2495 and 0.2505 but
        // never the starting 0.25, so the merged change does not cancel itself out on the way.
        mC.Set(kCutoffId, static_cast<float>(i % 1000) / 1000.0f + 0.0005f);
        // One millisecond for every seven edits makes about 14 seconds in all, far beyond the
        // window for joining; the open gesture is what keeps the step together.
        if (i % 7 == 0)
            mC.mClock.Advance(1);
    }
    mC.mParams.EndParamEdit(kGui, kCutoffId);

    ASSERT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(mC.mUndo.GetTransaction(1).mChanges.size(), 1u);
    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    EXPECT_FLOAT_EQ(mC.Value(kCutoffId), 0.25f);
}

TEST_F(UndoSystemTest, ContinueTransactionAndReverseOrderAffectTheLastStep)
{
    AddPair("a");
    mC.mClock.Advance(500);
    // Reopens the last step, so "b" joins "a" although 500 ms have passed.
    mC.mUndo.ContinueTransaction();
    AddPair("b");
    mC.mUndo.EndTransaction(false);
    EXPECT_TRUE(mC.mUndo.WillStartNewTransaction());
    mC.mClock.Advance(200);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Initial State", "a | b"}));

    mC.mUndo.EndTransaction(true);
    // Applies to a step already recorded: its changes are then undone in the order in which they
    // were added.
    mC.mUndo.SetReverseUndoOrder(false);
    mC.mUndo.Undo();
    EXPECT_EQ(mRuns, (std::vector<std::string>{"undo a", "undo b"}));
}
TEST_F(UndoSystemTest, AFunctionPairNeedsBothFunctions)
{
    // An empty function could not be called later, so the pair is refused as a whole and the log
    // names it.
    mC.mUndo.AddLambdaChange({}, []() { return true; }, "half");
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 0u);
    EXPECT_TRUE(Logged("AddLambdaChange needs a redo and an undo function: half"));
}
} // namespace

namespace
{
// The display's side of the history: what it would show the user.
class FailureListener : public JuceKelvoraLib::IPresetManager::IUndoSystem::Listener,
                        public JuceKelvoraLib::IUndoFailureListener
{
public:
    void OnUndoSystemChanged() override { ++mChanges; }
    void OnUndoStepFailed(const std::string& message) override { mMessages.push_back(message); }
    int mChanges = 0;
    std::vector<std::string> mMessages;
};

// One step of three changes (two knobs and a function pair between them); the middle one
// refuses its undo or redo, by throwing or by never completing.
class WholeStepTest : public UndoTestBase
{
protected:
    void SetUp() override
    {
        UndoTestBase::SetUp();
        // This one registration is enough for both roles: the failure messages arrive through it
        // as well.
        mC.mUndo.AddListener(&mListener);
    }
    void TearDown() override
    {
        // The listener is declared after mC and so is destroyed before it; it must be unregistered
        // while both exist.
        mC.mUndo.RemoveListener(&mListener);
        UndoTestBase::TearDown();
    }
    // The refusing function takes the undo or the redo place of the middle change. The other place
    // gets a working move, to 3 for done or to 1 for undone.
    void Record(const std::function<bool()>& refusing, bool refusesUndo)
    {
        // With reverse order an undo goes Amount, Routing, Cutoff. One change is therefore already
        // undone when the middle one refuses, and one has not been reached.
        mC.mUndo.BeginTransaction("Three edits", true);
        mC.Set(kCutoffId, 0.75f);
        mC.mUndo.AddLambdaChange(refusesUndo ? std::function<bool()>([this] { return Move(3); }) : refusing,
                                 refusesUndo ? refusing : std::function<bool()>([this] { return Move(1); }),
                                 "Routing");
        // Adding a pair does not run its redo, so the done state is set by hand.
        mMiddle = 3;
        mC.Set(kAmountId, 0.5f);
        mC.mUndo.EndTransaction(false);
        mC.mClock.Advance(200);
    }
    bool Move(int value)
    {
        mMiddle = value;
        return true;
    }
    // Runs the continuations a second apart until the step is over.
    void RunToTheEnd()
    {
        int runs = 0;
        while (mC.mQueue.RunOne())
        {
            mC.mClock.Advance(1000);
            // In a helper, a failed ASSERT leaves just the helper; the calling test goes on to its
            // own checks.
            ASSERT_LT(++runs, 100);
        }
    }

    TestController mC;
    FailureListener mListener;
    int mMiddle = 1;
};

struct SRefusal
{
    const char* mName;
    std::function<bool()> mRefuse;
};

// The two kinds end differently: a throw ends the step within the call, while a constant false
// goes through the queue until the step is given up.
const SRefusal kRefusals[] = {
    {"throws", []() -> bool { throw std::runtime_error("gone"); }},
    {"never completes", [] { return false; }},
};

TEST_F(WholeStepTest, AnUndoThatCannotCompleteLeavesTheStepWholeAndSaysSo)
{
    for (const SRefusal& refusal : kRefusals)
    {
        SCOPED_TRACE(refusal.mName);
        // The values the test instrument starts with; nothing is recorded just after a clear.
        mC.mUndo.Clear();
        // The second round starts with the values left by the first. These edits fall into the
        // pause after the clear, so they set the start without being recorded.
        mC.Set(kCutoffId, 0.25f);
        mC.Set(kAmountId, 0.25f);
        // Longer than the pause after a clear, so that the next step is recorded.
        mC.mClock.Advance(4000);
        mListener.mMessages.clear();
        Record(refusal.mRefuse, true);
        ASSERT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);

        mC.mUndo.Undo();
        RunToTheEnd();

        EXPECT_FALSE(mC.mUndo.IsBusy());
        EXPECT_FLOAT_EQ(mC.Value(kCutoffId), 0.75f);
        EXPECT_EQ(mMiddle, 3);
        EXPECT_FLOAT_EQ(mC.Value(kAmountId), 0.5f) << "the change undone before the refusal is redone";
        EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 1);
        EXPECT_TRUE(mC.mUndo.CanUndo());
        EXPECT_FALSE(mC.mUndo.CanRedo());
        EXPECT_EQ(mListener.mMessages,
                  (std::vector<std::string>{
                      "Could not undo \"Three edits\": it is kept as it was and can still be undone."}));

        // The step is whole: a later undo starts again from its last change.
        mC.mClock.Advance(200);
        // The same refusal happens again. Amount is undone and restored once more, and the second
        // message proves that the step was really tried.
        mC.mUndo.Undo();
        RunToTheEnd();
        EXPECT_FLOAT_EQ(mC.Value(kAmountId), 0.5f);
        EXPECT_EQ(mListener.mMessages.size(), 2u);
    }
}

TEST_F(WholeStepTest, ARedoThatCannotCompleteLeavesTheStepUndone)
{
    bool refuse = false;
    // Captures the flag by reference, so the recorded redo can be made to fail later. The throw
    // inside the conditional has no value of its own; the result is a bool from Move.
    Record([&] { return refuse ? throw std::runtime_error("gone") : Move(3); }, false);
    mC.mUndo.Undo();
    RunToTheEnd();
    ASSERT_EQ(mMiddle, 1);
    ASSERT_FLOAT_EQ(mC.Value(kAmountId), 0.25f);

    // The step is now undone, and from here on its middle change refuses the redo.
    refuse = true;
    mC.mClock.Advance(200);
    mC.mUndo.Redo();
    RunToTheEnd();
    // Redo goes forward: Cutoff is set, Routing throws, and Cutoff is set back. Amount was never
    // reached.
    EXPECT_FLOAT_EQ(mC.Value(kCutoffId), 0.25f) << "the change redone before the refusal is undone";
    EXPECT_EQ(mMiddle, 1);
    EXPECT_FLOAT_EQ(mC.Value(kAmountId), 0.25f);
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 0);
    EXPECT_TRUE(mC.mUndo.CanRedo());
    EXPECT_EQ(mListener.mMessages,
              (std::vector<std::string>{"Could not redo \"Three edits\": it is kept as it was and can still be redone."}));
}

// A preset load in the step: undoing it counts the changes after it as undone; when a change
// before it then refuses, the load and those changes are applied again.
TEST_F(WholeStepTest, AStepWithAPresetLoadIsAppliedAgainWhole)
{
    mC.mPresets.BecomeCurrent("Init");
    mC.mUndo.BeginTransaction("Load and edit", true);
    // Added first and therefore undone last: it refuses after the load has already been undone.
    mC.mUndo.AddLambdaChange([this] { return Move(3); }, [] { return false; }, "Routing");
    JuceKelvoraLib::PresetData before;
    before.mId.mName = "Init";
    JuceKelvoraLib::PresetData after;
    after.mId.mName = "Duo";
    // Built by hand in place of the recorder's hooks, from two presets that carry nothing but
    // their names.
    auto load = std::make_unique<WrapperLib::PresetUndoableChange>(&mC.mPresets, before, after, false, 0, "", "");
    load->UpdateDescription();
    mC.mUndo.AddChange(std::move(load));
    mC.Set(kAmountId, 0.5f);
    mC.mUndo.EndTransaction(false);
    mC.mClock.Advance(200);
    mMiddle = 3;
    mC.mPresets.mCalls.clear();

    // The edit counts as undone without running, "Init" is loaded, and Routing refuses until the
    // step is given up. Then the way back loads "Duo" and sets the edit again.
    mC.mUndo.Undo();
    RunToTheEnd();

    // The edit applied again marks the loaded preset modified, as it was before the undo.
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"load Init 0", "load Duo 0", "modified -1"}));
    EXPECT_FLOAT_EQ(mC.Value(kAmountId), 0.5f) << "the edit after the load is applied again";
    EXPECT_EQ(mMiddle, 3);
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 1);
    // An ASSERT, since the next line reads the first message.
    ASSERT_EQ(mListener.mMessages.size(), 1u);
    EXPECT_EQ(mListener.mMessages[0], "Could not undo \"Load and edit\": it is kept as it was and can still be undone.");
}
} // namespace
