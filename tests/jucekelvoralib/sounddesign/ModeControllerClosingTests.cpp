// The controller going away under a running job, and a job that reaches the browser while the
// message thread uses it too.

#include "ModeControllerTestSupport.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace
{
using namespace ModeControllerTest;
using TestWaits::PollUntil;

// Counts notifications and outlives the controller: it never removes itself, so a
// completion reaching a destroyed controller would reach it (and the address sanitizer).
struct LastingObserver : ObserverSoundDesigner
{
    void OnPresetListChanged() override {}
    void OnStateChanged(const int&) override { ++mNotifications; }
    std::atomic<int> mNotifications{0};
};

class ModeControllerClosingTest : public ModeControllerFixture
{
};

TEST_F(ModeControllerClosingTest, AJobWaitingForTheMessageThreadIsLetGoByTheDestructor)
{
    LastingObserver lasting;
    MakeMode().AddObserver(&lasting);
    std::atomic<bool> locking{false};
    std::atomic<int> answer{-1};
    std::atomic<bool> stepRan{false};
    std::atomic<bool> afterwards{false};
    mMode->RunJob([&](SJob& job) {
        locking = true;
        const bool gained = job.WithMessageThreadLock([&] { stepRan = true; });
        answer = gained ? 1 : 0;
        if (!gained)
            return;
        afterwards = true;
    });
    // The message thread runs no loop here: the job waits for it.
    ASSERT_TRUE(PollUntil([&] { return locking.load(); }));
    const int before = lasting.mNotifications.load();

    mMode.reset();

    // The wait gives up on its own thread; the job then posts its end and returns.
    ASSERT_TRUE(SoundDesignWorkers::WaitForAll(TestWaits::kDeadline));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(afterwards);
    // The completion the job posted on its way out finds no controller.
    EXPECT_EQ(mQueue.Size(), 1u);
    mQueue.Deliver();
    TestWaits::PumpQueued();
    EXPECT_EQ(lasting.mNotifications, before);
    EXPECT_FALSE(stepRan);
}

TEST_F(ModeControllerClosingTest, AJobBetweenTwoPresetsStopsAtItsNextCheck)
{
    MakeMode();
    std::atomic<int> handled{0};
    std::atomic<bool> first{false};
    mMode->RunJob([&](SJob& job) {
        for (int preset = 0; preset < 5; ++preset)
        {
            if (job.IsCancelRequested())
                return;
            ++handled;
            first = true;
            // One preset's work lasts until the controller goes away.
            PollUntil([&] { return job.IsCancelRequested(); });
        }
    });
    ASSERT_TRUE(PollUntil([&] { return first.load(); }));

    mMode.reset();

    ASSERT_TRUE(SoundDesignWorkers::WaitForAll(TestWaits::kDeadline));
    EXPECT_EQ(handled, 1);
    mQueue.Deliver();
}

TEST_F(ModeControllerClosingTest, AJobRefiltersTheBrowserUnderTheLockWhileTheMessageThreadDoesToo)
{
    WritePreset("Mine", "Apple");
    WritePreset("Mine", "Pear");
    WritePreset("Drafts", "Draft");
    TestController& browser = InstallBrowser();
    MakeMode();
    std::atomic<int> refilters{0};
    std::atomic<bool> refused{false};
    mMode->RunJob([&](SJob& job) {
        for (int i = 0; i < 20; ++i)
        {
            if (!job.WithMessageThreadLock([&] {
                    browser.PresetBrowserController::Refilter(true, true);
                    ++refilters;
                }))
                refused = true;
        }
    });
    ASSERT_TRUE(TestWaits::WaitUntil(
        [&] { return mMode->GetTaskState() == Controller::kTaskFinished; },
        [&] {
            browser.PresetBrowserController::Refilter(true, true);
            TestWaits::PumpFor(2);
        },
        TestWaits::kDeadline));
    EXPECT_EQ(refilters, 20);
    EXPECT_FALSE(refused);
    EXPECT_EQ(browser.GetModel().mEntries.size(), 3u);
    ASSERT_TRUE(mQueue.DeliverAfterJoin());
    EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
}
TEST_F(ModeControllerClosingTest, ClosingReturnsWhileAJobRunsAndTheJobThenEndsWithoutTheWindow)
{
    LastingObserver lasting;
    MakeMode().AddObserver(&lasting);
    std::promise<void> release;
    const std::shared_future<void> held = release.get_future().share();
    std::atomic<bool> holding{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> cancelSeen{false};
    std::atomic<bool> lockGained{true};
    std::atomic<int> steps{0};
    std::atomic<int> commits{0};
    // A long step (a zip, a large copy) stands for the job held here; then it reports, asks for
    // the message thread and leaves a commit, as a job does.
    mMode->RunJob([&, held](SJob& job) {
        holding = true;
        held.wait();
        cancelSeen = job.IsCancelRequested();
        job.SetStatus("Compressing to zip... (may take some time)", Controller::kStatusBusy);
        job.AddProgress(0.5);
        lockGained = job.WithMessageThreadLock([&] { ++steps; });
        job.SetCommit([&] { ++commits; });
        ended = true;
    });
    ASSERT_TRUE(PollUntil([&] { return holding.load(); }));
    const int before = lasting.mNotifications.load();

    // Should the close wait for the job, the watchdog lets the job go.
    TestWaits::Watchdog watchdog(std::chrono::seconds(10), [&] { release.set_value(); });
    mMode.reset();
    const bool letGoByTheWatchdog = watchdog.Stop();
    EXPECT_FALSE(letGoByTheWatchdog) << "the close waited for the job";
    EXPECT_FALSE(ended);

    if (!letGoByTheWatchdog)
        release.set_value();
    ASSERT_TRUE(SoundDesignWorkers::WaitForAll(TestWaits::kDeadline));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(cancelSeen);
    // The message thread is not asked for once the window has closed.
    EXPECT_FALSE(lockGained);
    EXPECT_EQ(steps, 0);
    // Its end, posted for the window, finds none: no commit, no notification.
    mQueue.Deliver();
    TestWaits::PumpQueued();
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(lasting.mNotifications, before);
}
} // namespace
