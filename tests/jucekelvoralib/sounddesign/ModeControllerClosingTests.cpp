// The controller going away under a running job, and a job that reaches the browser while the
// message thread uses it too.

#include "ModeControllerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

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
} // namespace
