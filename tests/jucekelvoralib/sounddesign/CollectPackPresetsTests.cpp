// The pack-selection task: its progress and status, a cancel, and the loaded list that only its
// commit on the message thread replaces.

#include "ModeControllerTestSupport.h"

#include "jucekelvoralib/src/sounddesign/CollectPackPresets.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace ModeControllerTest;
using TestWaits::PollUntil;

// Runs the task that collects a pack's preset ids on a worker and hands the finished list to the
// controller in a commit on the message thread. Snapshots are made up from names, so no preset
// files are needed. Finish() first waits for the finished state and then delivers the queue. Until
// that delivery mLoadedPresets still holds the old list, which the last test checks in between.
class CollectPackPresetsTest : public ModeControllerFixture
{
protected:
    static SPackSnapshot Snapshot(const std::vector<std::string>& names)
    {
        SPackSnapshot snapshot;
        snapshot.mPack = "P";
        for (const std::string& name : names)
        {
            PresetDataId id;
            id.mName = name;
            id.mPack = "P";
            snapshot.mPresets.push_back(id);
        }
        return snapshot;
    }
    static std::vector<std::string> Names(const std::vector<PresetDataId>& ids)
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : ids)
            names.push_back(id.mName);
        return names;
    }
    void Finish()
    {
        // Finished means that the worker is done, not that its commit has run; the delivery on the
        // next line runs it.
        ASSERT_TRUE(PollUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
        ASSERT_TRUE(mQueue.DeliverAfterJoin());
    }
};

TEST_F(CollectPackPresetsTest, ThreePresetsFillThreeQuartersAndNameThePack)
{
    MakeMode();
    mMode->RunJob(CollectPackPresets(*mMode, Snapshot({"a", "b", "c"})));
    Finish();
    // Three presets against a total that counts one more, 3 / 4, so a successful run leaves the
    // bar short of full. The quotient is exact in binary and can be compared directly.
    EXPECT_EQ(mMode->GetProgress(), 0.75);
    EXPECT_EQ(mMode->GetStatus().mText, "Selected presets from P");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusSuccess);
    EXPECT_EQ(Names(mMode->mLoadedPresets), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CollectPackPresetsTest, ACancelFillsTheBarAndKeepsWhatWasCollected)
{
    SModeControllerOptions options;
    // The cancel arrives before the worker looks at its first preset.
    options.mStartThread = [this](std::function<void()> body) {
        mMode->RequestCancel();
        std::thread(std::move(body)).detach();
        return true;
    };
    MakeMode(std::move(options));
    // Starting from a filled list shows that the commit ran: nothing was collected, and the empty
    // result still replaces "old".
    mMode->mLoadedPresets = Snapshot({"old"}).mPresets;
    mMode->RunJob(CollectPackPresets(*mMode, Snapshot({"a", "b", "c"})));
    Finish();
    EXPECT_EQ(mMode->GetProgress(), 1.0);
    EXPECT_EQ(mMode->GetStatus().mText, "Selection cancelled");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusBusy);
    EXPECT_TRUE(mMode->mLoadedPresets.empty());
}

TEST_F(CollectPackPresetsTest, WhileTheTaskRunsTheMessageThreadReadsTheOldList)
{
    MakeMode();
    mMode->mLoadedPresets = Snapshot({"old"}).mPresets;
    // A long list gives the loop below time to read while the worker is busy.
    std::vector<std::string> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back("p" + std::to_string(i));
    mMode->RunJob(CollectPackPresets(*mMode, Snapshot(many)));
    // Read while the worker collects and after it has returned, until the commit.
    while (mMode->GetTaskState() != Controller::kTaskFinished)
        ASSERT_EQ(Names(mMode->mLoadedPresets), std::vector<std::string>{"old"});
    // The loop may end without a single pass if the worker is quick, so the old list is checked
    // once more after the finish and before the delivery.
    ASSERT_EQ(Names(mMode->mLoadedPresets), std::vector<std::string>{"old"});
    ASSERT_TRUE(mQueue.DeliverAfterJoin());
    EXPECT_EQ(mMode->mLoadedPresets.size(), 2000u);
}
} // namespace
