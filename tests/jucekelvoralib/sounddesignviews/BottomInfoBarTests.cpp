// The status bar: its first look, the fade after a notification, the colours of the status
// kinds, the progress and CANCEL while a task runs, and the end of a finished task at a tick.

#include "PixelChecks.h"
#include "SoundDesignViewsSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace
{
using namespace SoundDesignViewsTest;
using PixelChecks::NearColour;
using TestWaits::PollUntil;

// Drives the status bar of a real window by hand: tests set a status or start a task, call the
// timer's callback themselves and then read bounds and pixels. StartHeldTask() keeps a worker
// waiting so that the running state can be looked at, and ReleaseTask() lets it end. The promise
// behind them can be set only once, so a test can hold one task at most.
class BottomInfoBarTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        MakeContent();
        mBar = &mContent->GetBar();
        // The pixel positions in the tests rest on this size: 400 wide gives 300 for the text and
        // progress and 100 for CANCEL.
        mBar->setSize(kWidth, kHeight);
    }
    // A task that runs until the test lets it go.
    void StartHeldTask(double progress)
    {
        // Progress is added before mStarted is set, so it is already in place when the wait below
        // returns.
        Mode().RunJob([this, progress](SJob& job) {
            job.AddProgress(progress);
            mStarted = true;
            mRelease.wait();
        });
        ASSERT_TRUE(PollUntil([&] { return mStarted.load(); }));
    }
    void ReleaseTask()
    {
        mReleasePromise.set_value();
        ASSERT_TRUE(PollUntil([&] { return Mode().GetTaskState() == Controller::kTaskFinished; }));
    }
    void TearDown() override
    {
        // A task still held would keep its worker waiting on mRelease, so it is let go before the
        // base fixture is taken down.
        if (mStarted && Mode().GetTaskState() == Controller::kTaskRunning)
            ReleaseTask();
        ViewsFixture::TearDown();
    }

    static constexpr int kWidth = 400;
    static constexpr int kHeight = 26;
    BottomInfoBar* mBar = nullptr;
    std::atomic<bool> mStarted{false};
    std::promise<void> mReleasePromise;
    // Must stay declared after the promise, since members are initialised in declaration order and
    // this one takes its future from it.
    std::shared_future<void> mRelease = mReleasePromise.get_future().share();
};

TEST_F(BottomInfoBarTest, BeforeAnyTickTheConstructorsTextIsOnBlack)
{
    EXPECT_EQ(mBar->GetLabel().getText(), "Please select a Pack and press Validate");
    EXPECT_FALSE(mBar->GetCancelButton().isVisible());
    const juce::Image image = mBar->createComponentSnapshot(mBar->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colours::black);
    EXPECT_EQ(image.getPixelAt(kWidth - 2, kHeight - 2), juce::Colours::black);
}

TEST_F(BottomInfoBarTest, ANotificationWithoutATaskShowsCancelForOneTickThenFadesAndStops)
{
    Mode().SetStatus("Selected Pack A", Controller::kStatusSuccess);
    Mode().NotifyStateChanged();
    EXPECT_TRUE(mBar->GetCancelButton().isVisible());
    EXPECT_TRUE(mBar->isTimerRunning());
    mBar->timerCallback();
    EXPECT_FALSE(mBar->GetCancelButton().isVisible());
    EXPECT_EQ(mBar->GetLabel().getText(), "Selected Pack A");
    // With CANCEL hidden the text gets the whole width back.
    EXPECT_EQ(mBar->GetLabel().getBounds(), mBar->getLocalBounds());
    // Starts at 1 for the tick above. The limit of 1000 only ends the loop if the timer never
    // stops.
    int ticks = 1;
    while (mBar->isTimerRunning() && ticks < 1000)
    {
        mBar->timerCallback();
        ++ticks;
    }
    // The first tick and the 100 of the loop.
    EXPECT_EQ(ticks, 101);
    EXPECT_EQ(mBar->GetFade(), 1.0f);
    EXPECT_EQ(PaintOf(*mBar).getPixelAt(2, 2), juce::Colours::black);
}

TEST_F(BottomInfoBarTest, EachStatusKindPaintsItsColourAndAnyOtherKeepsIt)
{
    // The order of the rows matters: kind 3 has no colour of its own and must still show the
    // orange left by kind 2.
    const struct
    {
        int mKind;
        juce::uint32 mColour;
    } cases[] = {{0, 0xFFFF0000}, {1, 0xFF008000}, {2, 0xFFFFA500}, {3, 0xFFFFA500}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mKind);
        Mode().SetStatus("status", c.mKind);
        mBar->timerCallback();
        // The fade starts again from the message colour.
        mBar->OnStateChanged(Mode().mActiveTab);
        const juce::Image image = PaintOf(*mBar);
        EXPECT_EQ(image.getPixelAt(0, 0), juce::Colour(c.mColour));
        EXPECT_EQ(image.getPixelAt(kWidth - 1, kHeight - 1), juce::Colour(c.mColour));
    }
}

TEST_F(BottomInfoBarTest, ARunningTaskPaintsItsProgressOverThreeQuartersBesideCancel)
{
    StartHeldTask(0.5);
    EXPECT_TRUE(mBar->GetCancelButton().isVisible());
    EXPECT_EQ(mBar->GetCancelButton().getBounds(), juce::Rectangle<int>(300, 0, 100, kHeight));
    EXPECT_EQ(mBar->GetLabel().getBounds(), juce::Rectangle<int>(0, 0, 300, kHeight));
    const juce::Colour progress(0xFF03BCFA);
    juce::Image image = PaintOf(*mBar);
    // Half of the 300 pixels is 150, so 149 is the last filled column and 150 the first black one.
    for (const int x : {0, 149})
        EXPECT_EQ(image.getPixelAt(x, 1), progress) << x;
    for (const int x : {150, 299})
        EXPECT_EQ(image.getPixelAt(x, 1), juce::Colours::black) << x;

}

TEST_F(BottomInfoBarTest, ProgressBeyondTheEndStopsTheBarAtThreeQuarters)
{
    StartHeldTask(1.2);
    const juce::Image image = PaintOf(*mBar);
    // A progress of 1.2 would reach column 360; the fill ends at 299, just before CANCEL's area
    // begins at 300.
    EXPECT_EQ(image.getPixelAt(299, 1), juce::Colour(0xFF03BCFA));
    EXPECT_EQ(image.getPixelAt(300, 1), juce::Colours::black);
}

TEST_F(BottomInfoBarTest, CancelAsksTheTaskToStopAndATickEndsAFinishedTaskOnce)
{
    RecordingObserver& observer = Observe("after");
    std::atomic<int> commits{0};
    Mode().RunJob([&](SJob& job) {
        // The commit is set before the loop, so the job has one to run even though it ends by
        // being cancelled.
        job.SetCommit([&] { ++commits; });
        mStarted = true;
        while (!job.IsCancelRequested())
            std::this_thread::yield();
    });
    ASSERT_TRUE(PollUntil([&] { return mStarted.load(); }));
    mBar->buttonClicked(&mBar->GetCancelButton());
    ASSERT_TRUE(PollUntil([&] { return Mode().GetTaskState() == Controller::kTaskFinished; }));
    // This task does not wait on mRelease, so the flag is cleared to keep TearDown() from treating
    // it as a held one.
    mStarted = false;
    // Taken once the task has finished, so that the count below covers the tick alone.
    const size_t before = observer.Notifications();

    // Finished is not yet idle: the tick runs the commit, frees the controller for the next task
    // and notifies once.
    mBar->timerCallback();
    EXPECT_EQ(Mode().GetTaskState(), Controller::kTaskIdle);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(observer.Notifications(), before + 1);
    // The worker's posted completion comes too late to act again.
    ASSERT_TRUE(mQueue.DeliverAfterJoin());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(observer.Notifications(), before + 1);
}
} // namespace
