// The message thread's drain of what the host played: it ends with what was queued when it
// began, however fast the audio thread plays on, and the controller sees it as one batch.

#include "BlockSetUpTestSupport.h"

namespace
{
using namespace BlockSetUpSupport;

class HostPlayedDrainTest : public BlockSetUpTest
{
protected:
    void SetUp() override
    {
        BlockSetUpTest::SetUp();
        Declare(HostId(0, 2), "Cutoff", 6);
        InitCaches(0, 10);
    }

    // One block in which the host plays the cutoff at the next of 0.01, 0.02, ...
    void PlayBlock() { PlayValue(0.01 * ++mPlayed); }

    void PlayValue(double value)
    {
        Vst3Fake::ProcessCall call(kBlockSize);
        call.mParams.Add(HostId(0, 2), {{0, value}});
        ResetBlock();
        Run(call);
    }

    std::vector<float> AppliedValues() const
    {
        std::vector<float> values;
        for (const auto& entry : mController.mHostPlayed)
            values.push_back(entry.second);
        return values;
    }

    int mPlayed = 0;
};

TEST_F(HostPlayedDrainTest, AnAudioThreadPlayingDuringTheDrainDoesNotKeepTheMessageThreadInIt)
{
    PlayBlock();
    PlayBlock();
    // Each value applied lets the audio side play another block, as a faster audio thread
    // would; the bound only keeps a failing drain from running forever.
    mController.mOnHostPlayed = [this] {
        if (mPlayed < 1000)
            PlayBlock();
    };
    mManager.TakeOverHostPlayedValues();

    EXPECT_EQ(AppliedValues(), (std::vector<float>{0.01f, 0.02f}));
    EXPECT_EQ(mController.mHostPlayedBatches, 1);

    // What came during it is the next drain's, in the order it was played.
    mController.mOnHostPlayed = nullptr;
    mManager.TakeOverHostPlayedValues();
    EXPECT_EQ(AppliedValues(), (std::vector<float>{0.01f, 0.02f, 0.03f, 0.04f}));
}

// A tick applies what the ring holds in order, at most its share; the next tick the rest.
TEST_F(HostPlayedDrainTest, ATickAppliesAtMostItsShareInOrderAndTheNextTickTheRest)
{
    constexpr int kBlocks = static_cast<int>(WrapperLib::ProcessDataManager::kMaxOutputEntriesPerTick) + 100;
    std::vector<float> played;
    for (int block = 1; block <= kBlocks; ++block)
    {
        played.push_back(static_cast<float>(block / 1000.0));
        PlayValue(block / 1000.0);
    }
    mManager.TakeOverHostPlayedValues();
    EXPECT_EQ(AppliedValues(), std::vector<float>(played.begin(),
                                                  played.begin() + WrapperLib::ProcessDataManager::kMaxOutputEntriesPerTick));
    mManager.TakeOverHostPlayedValues();
    EXPECT_EQ(AppliedValues(), played);
}

// Inside a host's call the parameter takes its latest value once, whatever the ring holds,
// and no later tick replays the ring's older values over it.
TEST_F(HostPlayedDrainTest, AHostsCallTakesTheLatestValueOnceAndNoTickReplaysOlderOnes)
{
    for (int block = 0; block < 50; ++block)
        PlayBlock();
    mManager.TakeForHostCall();
    EXPECT_EQ(AppliedValues(), std::vector<float>{0.5f});
    mManager.TakeOverHostPlayedValues();
    mManager.timerCallback();
    EXPECT_EQ(AppliedValues(), std::vector<float>{0.5f});
}

TEST_F(HostPlayedDrainTest, NothingPlayedAsksTheControllerForNoBatch)
{
    mManager.TakeOverHostPlayedValues();
    EXPECT_EQ(mController.mHostPlayedBatches, 0);
    EXPECT_TRUE(mController.mHostPlayed.empty());
}
} // namespace
