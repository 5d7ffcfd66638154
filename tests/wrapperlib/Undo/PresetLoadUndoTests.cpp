/*
 * Plays preset loads through the recorder's begin and end hooks and checks that each becomes one
 * undoable step which loads the earlier or later preset again and moves the playlist selection.
 * Begin switches recording off, so the values set by the load stay out of the history; end
 * switches it on again and adds the single change. A begin therefore needs an end or a cancel. The
 * fake preset manager and playlist log their calls as text, and the tests compare those logs.
 */
#include "UndoTestSupport.h"

#include "wrapperlib/src/Undo/PresetUndoableChange.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace UndoTest;

namespace
{
class PresetLoadUndoTest : public UndoTestBase
{
protected:
    void SetUp() override
    {
        UndoTestBase::SetUp();
        // This preset and row 0 are the state before the load, which undoing goes back to unless a
        // test changes it first.
        mC.mPresets.BecomeCurrent("Init");
        mPlaylist.mCurrent = 0; // "Pad"
    }

    // The manager's load road: its hooks around the load, the load itself in between.
    void LoadThroughBrowser(const std::string& name, int32_t part, int32_t playlistRow,
                            const std::vector<std::string>& partNames = {})
    {
        // This has to come before the preset and the row change, because the step needs the
        // earlier ones for its undo.
        mC.mPresetRecorder.BeginPresetChange(part);
        mC.mPresets.BecomeCurrent(name);
        // The names go into the loaded preset's slots, where the end hook finds the part's name
        // for the description.
        for (const std::string& partName : partNames)
        {
            JuceKelvoraLib::PresetDataId id;
            id.mName = partName;
            mC.mPresets.mState.mPreset.mSlotIds.push_back(id);
        }
        // The load sets many values; none of them enters the history.
        mC.Set(kAmountId, 0.9f, 1);
        // An edit with this default source is normally recorded, so it stays out here just because
        // recording is off.
        mC.Set(kCutoffId, 0.9f);
        // The row moves before the end hook runs, since redo must select the new row.
        mPlaylist.mCurrent = playlistRow;
        mC.mPresetRecorder.EndPresetChange();
    }

    TestController mC;
    // Refers into mC, so mC has to be declared first: members are initialized in the order of
    // their declaration.
    FakePlaylist& mPlaylist = mC.mPresets.mOwnBrowser.mPlaylist;
};

TEST_F(PresetLoadUndoTest, APartLoadIsOneStepThatUndoesToTheEarlierPreset)
{
    // Parts are counted from 1, so part 2 takes the second name, "Choir".
    LoadThroughBrowser("Duo", 2, 1, {"Strings", "Choir"});

    ASSERT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(mC.mUndo.GetTransactionDescription(1), "Preset Load (Part 2) : Choir");
    EXPECT_TRUE(mC.mUndo.IsEnabled());

    mC.mClock.Advance(200);
    mC.mPresets.mCalls.clear();
    mC.mUndo.Undo();
    // One load of the earlier preset; the playlist row only moves back.
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"load Init 0"}));
    EXPECT_EQ(mPlaylist.mCalls, (std::vector<std::string>{"select 0 1 1"}));

    mC.mPresets.mCalls.clear();
    mC.mUndo.Redo();
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"load Duo 0"}));
    // This log was not cleared and still begins with the undo's entry, so the last one is
    // compared.
    EXPECT_EQ(mPlaylist.mCalls.back(), "select 1 1 1");
}

TEST_F(PresetLoadUndoTest, TwoCopiesOfOnePresetAreToldApartByTheirFiles)
{
    // Rows 0 and 2 have the same name. A search by name alone would stop at row 0 on redo, where
    // row 2 is expected.
    mPlaylist.mEntries = {"Pad", "Lead", "Pad"};
    LoadThroughBrowser("Pad", 0, 2);
    mC.mClock.Advance(200);
    mC.mUndo.Undo();
    mC.mUndo.Redo();
    EXPECT_EQ(mPlaylist.mCalls, (std::vector<std::string>{"select 0 1 1", "select 2 1 1"}));
}

TEST_F(PresetLoadUndoTest, DescriptionsNameTheLoadedPresetOrPart)
{
    struct Case
    {
        int32_t mPart;
        std::vector<std::string> mParts;
        std::string mDescription;
    };
    // Part 0 means the whole preset and shows its name. Part 2 of a preset with one slot has no
    // name to show: the prefix stays and the rest is empty.
    for (const Case& c : {Case{0, {}, "Preset Load : Next"}, Case{1, {"Strings"}, "Preset Load (Part 1) : Strings"},
                          Case{2, {"Strings"}, "Preset Load (Part 2) : "}})
    {
        SCOPED_TRACE(c.mPart);
        TestController controller;
        controller.mPresetRecorder.BeginPresetChange(c.mPart);
        controller.mPresets.BecomeCurrent("Next");
        for (const std::string& name : c.mParts)
        {
            JuceKelvoraLib::PresetDataId id;
            id.mName = name;
            controller.mPresets.mState.mPreset.mSlotIds.push_back(id);
        }
        controller.mPresetRecorder.EndPresetChange();
        EXPECT_EQ(controller.mUndo.GetTransactionDescription(1), c.mDescription);
    }
}

TEST_F(PresetLoadUndoTest, UndoingAModifiedPresetMarksItModifiedAgain)
{
    // Set before the load begins, so it belongs to the state that the undo brings back.
    mC.mPresets.mState.mModified = true;
    mPlaylist.mCurrent = -1;
    LoadThroughBrowser("Next", 0, 2);
    mC.mClock.Advance(200);
    mC.mPresets.mCalls.clear();
    mC.mUndo.Undo();

    // The order matters: the mark comes after the load, so it applies to the preset just loaded.
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"load Init 0", "modified -1"}));
    // No entry was selected before the load.
    EXPECT_EQ(mPlaylist.mCalls, (std::vector<std::string>{"select -1 1 1"}));
}

TEST_F(PresetLoadUndoTest, CancelRestoresRecordingAndRecordsNothing)
{
    mC.mPresetRecorder.BeginPresetChange(0);
    EXPECT_FALSE(mC.mUndo.IsEnabled());
    mC.mPresetRecorder.CancelPresetChange();

    EXPECT_TRUE(mC.mUndo.IsEnabled());
    EXPECT_FALSE(mC.mPresetRecorder.IsPresetChangePending());
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 0u);
    // An end without a begin must add no step.
    mC.mPresetRecorder.EndPresetChange(); // nothing pending any more
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 0u);
    mC.Set(kAmountId, 0.6f);
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);

    // Recording switched off by someone else stays off after a cancel without a load.
    mC.mUndo.SetEnabled(false);
    // A cancel restores recording just when a preset change is pending; otherwise it would
    // override the caller who switched it off.
    mC.mPresetRecorder.CancelPresetChange();
    EXPECT_FALSE(mC.mUndo.IsEnabled());
}

TEST_F(PresetLoadUndoTest, WithoutABrowserNothingIsLeftSwitchedOff)
{
    // Begin needs the browser and throws without it. It must then leave recording on, because no
    // end or cancel will follow.
    mC.mPresets.mBrowser = nullptr;
    try
    {
        mC.mPresetRecorder.BeginPresetChange(0);
        FAIL() << "no throw";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
    EXPECT_TRUE(mC.mUndo.IsEnabled());
    EXPECT_FALSE(mC.mPresetRecorder.IsPresetChangePending());
    mC.Set(kAmountId, 0.6f);
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);

    // The browser goes away during a load: the end throws, recording comes back.
    TestController other;
    other.mPresetRecorder.BeginPresetChange(0);
    // Recording is already off at this point, so the end has to restore it even on its way out
    // with an exception.
    other.mPresets.mBrowser = nullptr;
    EXPECT_THROW(other.mPresetRecorder.EndPresetChange(), std::runtime_error);
    EXPECT_TRUE(other.mUndo.IsEnabled());
    EXPECT_FALSE(other.mPresetRecorder.IsPresetChangePending());
}

TEST_F(PresetLoadUndoTest, ALoadWhileAHostStateIsRestoredEndsWithAnEmptyHistory)
{
    mC.Set(kAmountId, 0.6f);
    ASSERT_EQ(mC.mUndo.GetNumberOfTransactions(), 1u);
    mC.mParams.mRestoring = true;
    // During a restore the begin hook does nothing, so recording stays on; the end hook empties
    // the history, including the step recorded above.
    mC.mPresetRecorder.BeginPresetChange(0);
    EXPECT_TRUE(mC.mUndo.IsEnabled()); // nothing begun
    mC.mPresetRecorder.EndPresetChange();
    EXPECT_EQ(mC.mUndo.GetNumberOfTransactions(), 0u);

    // A load that began before the restore: the history empties, recording comes back.
    mC.mParams.mRestoring = false;
    mC.mPresetRecorder.BeginPresetChange(0);
    // This time begin has already switched recording off, so end must switch it back on although
    // the restore started in between.
    mC.mParams.mRestoring = true;
    mC.mPresetRecorder.EndPresetChange();
    EXPECT_TRUE(mC.mUndo.IsEnabled());
    EXPECT_FALSE(mC.mPresetRecorder.IsPresetChangePending());
}

TEST_F(PresetLoadUndoTest, UndoingThreeStepsAcrossAPresetLoadSkipsWhatTheLoadCovers)
{
    std::vector<std::string> runs;
    // Adds a change that does nothing but log its name when it is undone or redone, so the list
    // shows what ran and in which order.
    auto pair = [&](const std::string& name) {
        mC.mUndo.AddLambdaChange([&runs, name]() { runs.push_back("redo " + name); return true; },
                                 [&runs, name]() { runs.push_back("undo " + name); return true; }, name);
    };
    pair("first");
    mC.mClock.Advance(200);
    mC.mUndo.BeginTransaction("Swap", true);
    pair("before load");
    // A transaction is open, so the load becomes a change inside "Swap" and not a step of its own.
    LoadThroughBrowser("Loaded", 0, 2);
    pair("after load");
    mC.mUndo.EndTransaction(false);
    mC.mClock.Advance(200);
    pair("last");
    mC.mClock.Advance(200);
    ASSERT_EQ(mC.mUndo.GetNumberOfTransactions(), 3u);
    mC.mPresets.mCalls.clear();

    mC.mUndo.GoToTransaction(0);
    // The load and what came before it in its step run, last first; the later step and the
    // change after the load count as undone without running.
    EXPECT_EQ(runs, (std::vector<std::string>{"undo before load", "undo first"}));
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"load Init 0"}));
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 0);

    runs.clear();
    mC.mPresets.mCalls.clear();
    // Going forward, the load covers "first" and "before load", so these are not run. The walk
    // really starts at the load and goes on with what follows it.
    mC.mUndo.GoToTransaction(3);
    EXPECT_EQ(runs, (std::vector<std::string>{"redo after load", "redo last"}));
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"load Loaded 0"}));
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 3);
}

TEST_F(PresetLoadUndoTest, ReplayingALoadWithoutABrowserThrowsOutOfTheStepOnly)
{
    LoadThroughBrowser("Next", 0, 1);
    mC.mPresets.mBrowser = nullptr;
    mC.mClock.Advance(200);
    // The exception is caught inside the undo system: it does not reach this caller, it is logged,
    // and the step ends.
    mC.mUndo.Undo();
    EXPECT_FALSE(mC.mUndo.IsBusy());
    EXPECT_TRUE(Logged("The preset Browser Controller hasn't been created yet"));
}
} // namespace

namespace
{
TEST_F(PresetLoadUndoTest, AContinuedStepDoesNotLoadThePresetAgain)
{
    auto refusals = std::make_shared<int>(1);
    mC.mUndo.BeginTransaction("Swap", true);
    // The counter starts at 1: the first call compares 1 <= 0 and refuses, the second compares 0
    // <= 0 and succeeds. The pointer is shared so that copies of the function count together.
    mC.mUndo.AddLambdaChange([]() { return true; },
                             [refusals]() { return (*refusals)-- <= 0; }, "slow");
    LoadThroughBrowser("Loaded", 0, 2);
    mC.mUndo.EndTransaction(false);
    mC.mClock.Advance(200);
    mC.mPresets.mCalls.clear();

    // The undo runs backwards, so the load is undone first and then "slow" refuses. The
    // continuation must resume at "slow"; starting over would load "Init" a second time.
    mC.mUndo.Undo();
    ASSERT_TRUE(mC.mUndo.IsBusy());
    while (mC.mQueue.RunOne())
    {
    }
    EXPECT_FALSE(mC.mUndo.IsBusy());
    EXPECT_EQ(mC.mPresets.mCalls, (std::vector<std::string>{"load Init 0"}));
    EXPECT_EQ(mC.mUndo.GetCurrentTransactionNumber(), 0);
}
} // namespace
