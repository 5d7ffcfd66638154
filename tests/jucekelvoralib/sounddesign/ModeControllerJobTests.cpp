// The mode controller's one background task: its start, refusal and drop, a job that throws
// or whose thread cannot start, cancel, the completion posted and ticked, and the controller
// going away under a running job.

#include "ModeControllerTestSupport.h"

#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

namespace
{
using namespace ModeControllerTest;
using TestWaits::PollUntil;

// Takes one controller through whole tasks: RunJob starts a job on another thread, the test polls
// until the state reads finished, then delivers the queued completion on its own thread. That
// delivery runs the job's commit, sends the closing notification and puts the state back to idle,
// so idle and the commit's effects are checked only after it. Jobs capture the test's locals by
// reference, so a task has to be brought to its end before the test returns. Statuses, error
// results, log lines and the observer's records together show how the task ended.
class ModeControllerJobTest : public ModeControllerFixture
{
protected:
    // The controller has to exist before the observer is added to it. mObserver is a plain pointer
    // to an observer the fixture keeps, so it goes stale once the fixture's list is cleared.
    void SetUp() override
    {
        ModeControllerFixture::SetUp();
        MakeMode();
        mObserver = &AddObserver("a");
    }
    // A job that runs until the test lets it go.
    Controller::Job Held(std::atomic<bool>& started)
    {
        // The job refers to the caller's flag and to this fixture, and both have to outlive it.
        return [this, &started](SJob&) {
            started = true;
            // The wait ends after 30 seconds even when the promise is never set, so a test that
            // fails early does not leave the thread waiting for good.
            mRelease.wait_for(std::chrono::seconds(30));
        };
    }
    // Polling cannot miss the finished state, since the controller stays in it until the
    // completion is handled on this thread.
    bool WaitForState(int state)
    {
        return PollUntil([&] { return mMode->GetTaskState() == state; });
    }
    // Error lines of the "common" category.
    size_t CommonErrors() const
    {
        // A line counts only if it carries both markers. The lines add up over a test, so a test
        // with several jobs compares against the count taken before each one.
        size_t count = 0;
        for (const std::string& line : SinkLines())
            count += line.find("| common ") != std::string::npos && line.find("| error ") != std::string::npos ? 1 : 0;
        return count;
    }
    // ASSERT macros need a void function and return only from this one; the calling test goes on
    // to its own checks after a failure here.
    void FinishAndDeliver()
    {
        ASSERT_TRUE(WaitForState(Controller::kTaskFinished));
        ASSERT_TRUE(mQueue.DeliverAfterJoin());
    }

    RecordingObserver* mObserver = nullptr;
    // Declared before mRelease, whose initializer takes the future from it. It can be set once per
    // test, as a second set_value throws.
    std::promise<void> mReleasePromise;
    std::shared_future<void> mRelease = mReleasePromise.get_future().share();
};

TEST_F(ModeControllerJobTest, AnIdleControllerRunsTheJobAfterOneNotification)
{
    // An earlier job left progress behind.
    mMode->RunJob([](SJob& job) { job.AddProgress(0.5); });
    FinishAndDeliver();
    mObserver->mSeen.clear();

    std::atomic<bool> ran{false};
    // Holds how many notifications had arrived when the commit ran. With the start as the first, 1
    // means the closing one was still to come; 2 would mean the commit ran after it.
    std::atomic<int> seenAtNotification{-1};
    mMode->RunJob([&](SJob& job) {
        ran = true;
        job.AddProgress(0.25);
        job.SetCommit([&] { seenAtNotification = static_cast<int>(mObserver->mSeen.size()); });
    });
    // The start is notified inside RunJob, so its entry is there when the call returns, with
    // progress back at 0 and not the 0.5 of the earlier job. The final 0.25, not 0.75, shows the
    // same reset.
    ASSERT_GE(mObserver->mSeen.size(), 1u);
    // This reference is read before the task is completed, because the closing notification
    // appends to mSeen and may move its elements.
    const SSeen& start = mObserver->mSeen[0];
    EXPECT_EQ(start.mState, Controller::kTaskRunning);
    EXPECT_EQ(start.mProgress, 0.0);
    FinishAndDeliver();
    EXPECT_TRUE(ran);
    EXPECT_EQ(mMode->GetProgress(), 0.25);
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
    EXPECT_EQ(seenAtNotification, 1) << "the commit runs before the closing notification";
    ASSERT_EQ(mObserver->Notifications(), 2u);
    EXPECT_EQ(mObserver->mSeen[1].mState, Controller::kTaskIdle);
}

TEST_F(ModeControllerJobTest, ARequestWhileATaskRunsIsRefusedAndTheRunningTaskGoesOn)
{
    std::atomic<bool> started{false};
    mMode->RunJob(Held(started));
    ASSERT_TRUE(PollUntil([&] { return started.load(); }));
    // Drops the start notification, so the one entry expected below is the refusal's.
    mObserver->mSeen.clear();
    std::atomic<bool> second{false};

    mMode->RunJob([&](SJob&) { second = true; });

    ASSERT_EQ(mObserver->mSeen.size(), 1u);
    EXPECT_EQ(mObserver->mSeen[0].mText, "A task is running. Wait or cancel it");
    EXPECT_EQ(mObserver->mSeen[0].mKind, Controller::kStatusBusy);
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskRunning);
    mReleasePromise.set_value();
    FinishAndDeliver();
    EXPECT_FALSE(second);
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
}

// Between the job's end and its completion the state is finished, not idle. A request made then
// changes neither the status nor the notification count, and its job is not kept for later: of the
// two requests with the same counting job, only the one after delivery brings runs to 1.
TEST_F(ModeControllerJobTest, ARequestBeforeTheCompletionIsDroppedSilentlyAndOneAfterItRuns)
{
    mMode->RunJob([](SJob& job) { job.SetStatus("done", Controller::kStatusSuccess); });
    ASSERT_TRUE(WaitForState(Controller::kTaskFinished));
    const size_t before = mObserver->mSeen.size();
    std::atomic<int> runs{0};
    const auto counted = [&](SJob&) { ++runs; };

    mMode->RunJob(counted);
    EXPECT_EQ(mObserver->mSeen.size(), before);
    EXPECT_EQ(mMode->GetStatus().mText, "done");
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskFinished);

    ASSERT_TRUE(mQueue.DeliverAfterJoin());
    mMode->RunJob(counted);
    FinishAndDeliver();
    EXPECT_EQ(runs, 1);
}

TEST_F(ModeControllerJobTest, AJobThatThrowsEndsTheTaskWithItsTextAndOneLogLine)
{
    struct SCase
    {
        const char* mLabel;
        Controller::Job mJob;
        const char* mStatus;
    };
    // Each case pairs what is thrown with the status expected: a standard exception gives its
    // text, CException adds file and line in brackets, and a thrown int, which has no text, gives
    // a fixed one.
    const SCase cases[] = {
        {"std::exception", [](SJob&) { throw std::runtime_error("boom"); }, "boom"},
        {"the system's exception", [](SJob&) { throw CException("bang", "Job.cpp", 7); }, "bang(Job.cpp:7)"},
        {"anything else", [](SJob&) { throw 42; }, "unknown exception"},
    };
    for (const SCase& test : cases)
    {
        const size_t linesBefore = CommonErrors();
        std::atomic<bool> committed{false};
        mMode->RunJob([&](SJob& job) {
            // The commit is set before the throw, so it is already in place when the job ends
            // early.
            job.SetCommit([&] { committed = true; });
            test.mJob(job);
        });
        FinishAndDeliver();
        EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle) << test.mLabel;
        EXPECT_EQ(mMode->GetStatus().mText, test.mStatus) << test.mLabel;
        EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError) << test.mLabel;
        EXPECT_EQ(CommonErrors(), linesBefore + 1) << test.mLabel;
        // What the job found before it threw is shown, its error a finding of its own.
        EXPECT_TRUE(committed) << test.mLabel;
        // Asserted first, because at() throws when the key is absent.
        ASSERT_EQ(mMode->mErrors.mResults.count(kAlgorithmError), 1u) << test.mLabel;
        EXPECT_EQ(mMode->mErrors.mResults.at(kAlgorithmError).back().mMessage, test.mStatus) << test.mLabel;
        EXPECT_EQ(mObserver->mSeen.back().mText, test.mStatus) << test.mLabel;
        // Empties the results so that the next case's count and last entry come from its own job.
        mMode->mErrors.Clear();
    }
}

TEST_F(ModeControllerJobTest, AValidationThatThrowsReplacesThePreviousRunsResults)
{
    PresetData preset;
    preset.mId.mName = "Earlier";
    mMode->mErrors.AddResult(kInvalidFactory, "an earlier run's finding", preset, 0);
    mMode->RunJob([this](SJob& job) {
        // Shared between the job, which goes on filling it, and the commit, which outlives the
        // job's body and empties it on delivery.
        auto found = std::make_shared<PresetCheckResultContainer>(mMode->mErrors.mPresetRoot);
        job.SetCommit([this, found] {
            // The whole container is replaced under the controller's mutex, which drops the
            // earlier finding in one step.
            const std::lock_guard<std::mutex> lock(mMode->mMutex);
            mMode->mErrors = std::move(*found);
        });
        // Added after SetCommit and still expected in the results, since the commit reads the
        // container only when it runs. The exception's own finding must come after the commit, or
        // the replacement would wipe it out.
        found->AddFileResult(kInvalidFile, "Broken", 0);
        throw std::runtime_error("disk gone");
    });
    FinishAndDeliver();
    std::vector<std::pair<int32_t, std::string>> findings;
    for (const auto& [kind, results] : mMode->mErrors.mResults)
        for (const PresetCheckResult& result : results)
            findings.emplace_back(kind, result.mMessage);
    EXPECT_EQ(findings, (std::vector<std::pair<int32_t, std::string>>{{kInvalidFile, "Broken"},
                                                                      {kAlgorithmError, "disk gone"}}));
}

TEST_F(ModeControllerJobTest, ACommitThatThrowsEndsTheTaskWithItsTextOnTheMessageThread)
{
    mMode->RunJob([](SJob& job) { job.SetCommit([] { throw std::runtime_error("commit failed"); }); });
    // Taken after the start notification, so the one extra entry expected is the closing one: a
    // throwing commit must not swallow it.
    const size_t before = mObserver->Notifications();
    FinishAndDeliver();
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
    EXPECT_EQ(mMode->GetStatus().mText, "commit failed");
    EXPECT_EQ(CommonErrors(), 1u);
    EXPECT_EQ(mObserver->Notifications(), before + 1);
}

TEST_F(ModeControllerJobTest, ACancelNoticedLateWithoutAStatusBarStillEndsTheTask)
{
    mMode->RunJob([](SJob& job) {
        while (!job.IsCancelRequested())
            std::this_thread::yield();
        job.SetStatus("Cancelled", Controller::kStatusBusy);
    });
    mMode->RequestCancel();
    FinishAndDeliver();
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
    EXPECT_EQ(mObserver->mSeen.back().mText, "Cancelled");
    EXPECT_EQ(mObserver->mSeen.back().mState, Controller::kTaskIdle);

    // A cancelled task must leave the controller able to start another.
    std::atomic<bool> next{false};
    mMode->RunJob([&](SJob&) { next = true; });
    FinishAndDeliver();
    EXPECT_TRUE(next);
}

TEST_F(ModeControllerJobTest, ACancelOutsideATaskLeavesTheControllerIdle)
{
    // Were the state to leave idle here, the RunJob below would be refused or dropped.
    mMode->RequestCancel();
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
    std::atomic<bool> ran{false};
    mMode->RunJob([&](SJob&) { ran = true; });
    FinishAndDeliver();
    EXPECT_TRUE(ran);
}

TEST_F(ModeControllerJobTest, ATickAndThePostedCompletionEndTheTaskOnce)
{
    // Both orders are tried. Whichever of the tick and the posted completion comes first ends the
    // task; the other must find nothing to do, so commits stays at 1 and one notification is
    // added.
    for (const bool tickFirst : {true, false})
    {
        std::atomic<int> commits{0};
        mMode->RunJob([&](SJob& job) { job.SetCommit([&] { ++commits; }); });
        ASSERT_TRUE(WaitForState(Controller::kTaskFinished));
        // The finished state alone does not show that the completion is in the queue; waiting for
        // it makes Deliver below a real second attempt.
        ASSERT_TRUE(PollUntil([&] { return mQueue.Size() == 1; }));
        const size_t before = mObserver->Notifications();
        if (tickFirst)
            mMode->CompleteFinishedTask();
        mQueue.Deliver();
        mMode->CompleteFinishedTask();
        EXPECT_EQ(mObserver->Notifications(), before + 1) << tickFirst;
        EXPECT_EQ(commits, 1) << tickFirst;
        EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle) << tickFirst;
    }
}

TEST_F(ModeControllerJobTest, AThreadThatCannotStartLeavesTheControllerIdleWithAnError)
{
    // The observers belong to the controller from SetUp, so they go before MakeMode replaces it,
    // and the pointer into their list is cleared with them.
    mObserver = nullptr;
    mObservers.clear();
    SModeControllerOptions options;
    // Reports failure without calling the function it is given. The task therefore has to end
    // inside RunJob itself, with no completion queued.
    options.mStartThread = [](std::function<void()>) { return false; };
    MakeMode(options);
    RecordingObserver& observer = AddObserver("b");
    std::atomic<bool> ran{false};

    mMode->RunJob([&](SJob&) { ran = true; });

    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
    ASSERT_FALSE(observer.mSeen.empty());
    EXPECT_EQ(observer.mSeen.back().mText, "The task could not be started");
    EXPECT_EQ(observer.mSeen.back().mKind, Controller::kStatusError);
    EXPECT_EQ(observer.mSeen.back().mState, Controller::kTaskIdle);
    EXPECT_FALSE(ran);
    EXPECT_EQ(mQueue.Size(), 0u);
}

TEST_F(ModeControllerJobTest, StatusAndProgressWrittenByTheJobReadOnTheMessageThread)
{
    constexpr int kSteps = 10000;
    mMode->RunJob([](SJob& job) {
        for (int step = 0; step < kSteps; ++step)
        {
            job.SetStatus("step " + std::to_string(step), Controller::kStatusBusy);
            job.AddProgress(1.0 / kSteps);
        }
    });
    double last = 0.0;
    bool ordered = true;
    ASSERT_TRUE(TestWaits::WaitUntil(
        [&] { return mMode->GetTaskState() == Controller::kTaskFinished; },
        [&] {
            // Equal values are allowed, as two reads may fall between the same two steps.
            const double progress = mMode->GetProgress();
            ordered = ordered && progress >= last;
            last = progress;
            const Controller::SStatus status = mMode->GetStatus();
            // Empty until the job's first step.
            ordered = ordered && (status.mText.empty() ||
                                  (status.mText.rfind("step ", 0) == 0 && status.mKind == Controller::kStatusBusy));
        },
        TestWaits::kDeadline));
    EXPECT_TRUE(ordered);
    // Adding 1/10000 ten thousand times gathers rounding error, so the sum is compared with a
    // tolerance.
    EXPECT_NEAR(mMode->GetProgress(), 1.0, 1e-9);
    EXPECT_EQ(mMode->GetStatus().mText, "step 9999");
    ASSERT_TRUE(mQueue.DeliverAfterJoin());
}
} // namespace
