// The browser controller's update: who claims it among the instances on one file, the
// synchronous and the background road, the timers that hand its end over, and destruction.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Scan/ScanIdentityReads.h"

#include <future>
#include <thread>

namespace
{
using namespace BrowserTest;

// Tests drive the timers by hand: they call timerCallback themselves and move mNow, so polls and
// claim ages follow the test's steps and not real time. Initialize(true, false, false) runs the
// update inside the call, Initialize(true, true, false) leaves it to a background task.
// KeyOf(path) being empty or not tells whether a scan has written the preset.
class BrowserLifecycleTest : public BrowserFixture
{
protected:
    // Calls timer 0 as the message loop would until the background update has been taken up.
    void FinishBackgroundUpdate(TestController& controller)
    {
        // The wait covers only the task's work. HasUpdateTask stays true until a timer call has
        // taken up the result, so both steps are needed in this order. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(controller.UpdateTask().WaitForUpdateTask(std::chrono::seconds(60)));
        controller.timerCallback(PresetBrowserController::kUpdateTimer);
        ASSERT_FALSE(controller.UpdateTask().HasUpdateTask());
    }

    // A first instance whose background update reads no preset until released, its claim held.
    std::unique_ptr<TestController> MakeFirstHeldUntil(std::promise<void>& release)
    {
        // A shared_future may be copied into the hook and waited on by several reading threads at
        // once. A promise hands out its future only once, so every call of this helper needs a
        // fresh promise. The caller must set it before the controller is destroyed, because a
        // reading thread sits in wait() until then.
        std::shared_future<void> released = release.get_future().share();
        // Must be in place before Initialize, which starts the reading; set later, the scan could
        // run past the hold.
        mReader->mOnRead = [released](const std::string&, int) { released.wait(); };
        auto first = Make();
        // Callers with a second instance rely on the claim being written by the time this returns:
        // the second one must find it and wait.
        first->Initialize(true, true, false);
        return first;
    }
};

TEST_F(BrowserLifecycleTest, SynchronousInitializeScansOnTheCallingThreadAndStartsOnlyTheImportTimer)
{
    const std::string path = WritePreset("Pads", "Warm");
    auto controller = Make();
    controller->Initialize(true, false, false);

    // No wait or timer call comes before these checks: the scan, its status and the lists are
    // complete when Initialize returns.
    EXPECT_FALSE(KeyOf(path).empty());
    // An interval of 0 means that the timer is not running. With no task to watch and no other
    // instance to wait for, the update timer is not needed.
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kUpdateTimer), 0);
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kPlaylistImportTimer), 20);
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
    EXPECT_EQ(Status(kStatusUpdateCounter), "0");
    EXPECT_FALSE(controller->UpdateTask().IsWaitingForUpdate());
    EXPECT_FALSE(controller->UpdateTask().HasUpdateTask());
    EXPECT_EQ(controller->mUpdateSmartTrue, 1);
    EXPECT_EQ(controller->mRebuilds, 1);
}

TEST_F(BrowserLifecycleTest, BackgroundUpdateIsTakenUpByOneTimerCallWhenItHasEnded)
{
    const std::string path = WritePreset("Pads", "Warm");
    // Held at its preset: the update is still under way when it is looked at.
    std::promise<void> release;
    auto controller = MakeFirstHeldUntil(release);
    // The timer runs at 100 ms while the instance's own task is under way and drops to 5000 ms
    // once the end is taken up.
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kUpdateTimer), 100);
    EXPECT_TRUE(controller->UpdateTask().IsWaitingForUpdate());
    release.set_value();

    ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(60)));
    // Clears what Initialize counted, so that the single refresh and refilter below belong to the
    // one timer call.
    controller->ResetCounts();
    controller->timerCallback(PresetBrowserController::kUpdateTimer);

    EXPECT_EQ(controller->mUpdateSmartFalse, 1);
    EXPECT_EQ(controller->mRefilters, 1);
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kUpdateTimer), 5000);
    EXPECT_FALSE(controller->UpdateTask().IsRefreshRequested());
    EXPECT_FALSE(controller->UpdateTask().IsBusy());
    EXPECT_FALSE(KeyOf(path).empty());
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
}

TEST_F(BrowserLifecycleTest, SecondInstanceWaitsForTheFirstAndImportsOnceWhenItHasFinished)
{
    WritePreset("Pads", "Warm");
    std::promise<void> release;
    auto first = MakeFirstHeldUntil(release);

    // A reader of its own keeps the second instance's reads apart from the first's. Its count must
    // still be 0 at the end: the waiting instance uses the rows the first one wrote and scans
    // nothing itself.
    auto secondReader = std::make_shared<CountingReader>();
    SBrowserControllerOptions options = MakeOptions();
    options.mReader = secondReader;
    auto second = Make(options);
    second->CreatePlaylistController();
    second->Initialize(true, true, false);
    EXPECT_FALSE(second->UpdateTask().HasUpdateTask());
    // With no task of its own the second instance polls at the slow period from the start, not at
    // 100 ms.
    EXPECT_EQ(second->getTimerInterval(PresetBrowserController::kUpdateTimer), 5000);
    EXPECT_TRUE(second->UpdateTask().IsWaitingForUpdate());

    // Still claimed: the poll changes nothing.
    second->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_EQ(second->mRefilters, 0);
    EXPECT_EQ(second->GetPlaylistControllerObject()->GetImportCount(), 0);

    release.set_value();
    // The first instance must have ended its update before the second polls, or that poll would
    // still find the claim and change nothing.
    FinishBackgroundUpdate(*first);
    second->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_EQ(second->mRefilters, 1);
    EXPECT_EQ(second->GetPlaylistControllerObject()->GetImportCount(), 1);
    EXPECT_FALSE(second->UpdateTask().IsWaitingForUpdate());
    // A further poll after the wait is over must not import again; the count stays at 1.
    second->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_EQ(second->GetPlaylistControllerObject()->GetImportCount(), 1);
    EXPECT_EQ(secondReader->mIdReads, 0);
}

TEST_F(BrowserLifecycleTest, ClaimsOlderThanTwoMinutesOrFinishedAreTakenOver)
{
    struct SCase
    {
        // Value of the update status: "1" is a running claim, "0" a finished one. The age in
        // seconds is subtracted from mNow, so a negative age puts the timestamp in the future.
        const char* mValue;
        int64_t mAge;
        bool mTaken;
    };
    // At 120 seconds a running claim still holds, at 121 it is taken over. Age -121 gives a
    // timestamp of mNow + 121, which no longer holds either, so a clock that was ahead cannot
    // block the update. A finished claim is free at 5 seconds as at 100000.
    const SCase cases[] = {{"1", 120, false}, {"1", 121, true}, {"0", 5, true}, {"0", 100000, true}, {"1", -121, true}};
    const std::string path = WritePreset("Pads", "Warm");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mValue) + " aged " + std::to_string(c.mAge));
        {
            auto setUp = Make();
            // Removes the row an earlier case may have written. Without this, KeyOf would find the
            // preset even where the claim was respected and no scan ran.
            setUp->GetModel().mDatabase.execute("DELETE FROM Preset_Id", nullptr, nullptr);
            PresetBrowserModel::SetStatus(setUp->GetModel().mDatabase, kStatusDbUpdate, c.mValue, mNow - c.mAge);
        }
        auto controller = Make();
        controller->Initialize(true, false, false);
        EXPECT_EQ(KeyOf(path).empty(), !c.mTaken);
        EXPECT_EQ(Status(kStatusDbUpdate), c.mTaken ? "0" : "1");
        EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kUpdateTimer), c.mTaken ? 0 : 5000);
        EXPECT_EQ(controller->UpdateTask().IsWaitingForUpdate(), !c.mTaken);
    }
}

TEST_F(BrowserLifecycleTest, AWaitingInstanceTakesOverTheClaimOfAnOwnerThatDied)
{
    const std::string path = WritePreset("Pads", "Warm");
    {
        // This instance is never initialized: it only writes the claim row and goes, which leaves
        // a running claim that nobody renews or releases.
        auto dead = Make();
        PresetBrowserModel::SetStatus(dead->GetModel().mDatabase, kStatusDbUpdate, "1", mNow - 10);
    }
    auto controller = Make();
    controller->Initialize(true, false, false);
    ASSERT_TRUE(KeyOf(path).empty());
    ASSERT_EQ(Status(kStatusDbUpdate), "1");

    // The claim was 10 seconds old at the start. After 60 more it is 70, within the limit of 120,
    // and the poll keeps waiting. After another 200 it is 270, and the same poll takes the claim
    // over and scans before it returns, as this instance was initialized without a background
    // task.
    mNow += 60;
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_TRUE(KeyOf(path).empty());

    mNow += 200;
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_FALSE(KeyOf(path).empty());
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
    EXPECT_FALSE(controller->UpdateTask().IsWaitingForUpdate());
}

TEST_F(BrowserLifecycleTest, TheScanningInstanceRenewsItsClaimAtEveryBatch)
{
    // Sees the claim as the other instances see it once the own folder is written.
    class HookedController : public TestController
    {
    public:
        using TestController::TestController;
        // Stops the tasks while the override and its callback member still exist; a base class
        // destructor runs only after both are gone.
        ~HookedController() override { StopBackgroundTasks(); }
        void PostScanHook() override
        {
            if (mAfterOwnFolder)
                mAfterOwnFolder();
        }
        std::function<void()> mAfterOwnFolder;
    };
    WritePreset("Pads", "Own");
    WritePreset("Pads", "Other", {}, PresetsFolder() + "/" + GetInstrumentFullName(6));
    // The clock jumps once, at the first file read. A claim renewed after that carries the start
    // time plus 1000, while one left as first written would still show the start time.
    mReader->mOnRead = [this](const std::string&, int count) {
        if (count == 1)
            mNow += 1000;
    };
    const std::string claimed = std::to_string(mNow.load());
    HookedController controller(DatabaseFile(), nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
                                MakeOptions());
    std::string seenByOthers;
    controller.mAfterOwnFolder = [this, &seenByOthers] {
        // Keeps the first sighting only, since later calls of the hook would show the state after
        // further folders.
        if (seenByOthers.empty())
            seenByOthers = Text("SELECT value || ' ' || timestamp FROM Status WHERE name = ?", {kStatusDbUpdate});
    };
    controller.Initialize(true, false, false);
    // The own folder's batch committed the renewed claim.
    EXPECT_EQ(seenByOthers, "1 " + std::to_string(std::stoll(claimed) + 1000));
}

TEST_F(BrowserLifecycleTest, DestroyingDuringALargeScanReturnsAfterTheCurrentFile)
{
    WriteManyPresets("Preset", 2000, 200);
    // One reading thread, then the machine's: each thread ends with the file it has begun.
    for (const unsigned readers : {1u, 0u})
    {
        SCOPED_TRACE(readers);
        auto reader = std::make_shared<CountingReader>();
        SBrowserControllerOptions options = MakeOptions();
        options.mReader = reader;
        options.mScanReaders = readers;
        auto controller = Make(options);
        // The hook needs the raw pointer: unique_ptr::reset clears its own pointer before it
        // deletes the object, so going through controller during destruction would meet null.
        TestController* raw = controller.get();
        std::promise<void> reached;
        std::atomic<int> afterStop{0};
        reader->mOnRead = [&reached, &afterStop, raw](const std::string&, int count) {
            if (raw->UpdateTask().IsStopRequested())
                ++afterStop;
            // Exactly one read has the number 100, so set_value is called once; a second call
            // would throw. That read then spins until the destructor asks for a stop, which makes
            // sure that destruction begins in mid-scan.
            if (count != 100)
                return;
            reached.set_value();
            while (!raw->UpdateTask().IsStopRequested())
                std::this_thread::yield();
        };
        controller->Initialize(true, true, false);
        reached.get_future().wait();
        controller.reset();

        // With one reader the held read is the last, so the count is exact. With more, the other
        // threads read on meanwhile, and only the reads begun after the stop request are bounded.
        if (readers == 1)
            EXPECT_EQ(reader->mIdReads, 100);
        EXPECT_LE(afterStop.load(), static_cast<int>(kMaxScanReaders));
        EXPECT_EQ(Status(kStatusDbUpdate), "0");
        // The stopped scan leaves no rows, so the second pass starts from the same empty table.
        EXPECT_EQ(CountRows("Preset_Id"), 0u);
    }
}

TEST_F(BrowserLifecycleTest, ATaskThatThrewLetsTheDestructorReturn)
{
    WritePreset("Pads", "Warm");
    mReader->mOnRead = [](const std::string&, int) { throw std::runtime_error("disk gone"); };
    auto controller = Make();
    controller->Initialize(true, true, false);
    ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(60)));
    // No timer call has taken up the failed task, so the destructor itself meets its outcome. The
    // exception must not escape from there, and the claim must be released all the same.
    EXPECT_NO_THROW(controller.reset());
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
}

TEST_F(BrowserLifecycleTest, AFeaturedItemWithoutPathStillEndsTheUpdate)
{
    const std::string path = WritePreset("Pads", "Warm");
    // The second item has no path attribute. Reading the list fails in the timer call that takes
    // up the update, where the exception is logged, yet the claim, the slow poll and the import
    // timer end up as after a good update.
    CoreTest::WriteFile(OwnFolder() + "/presets.featured.xml",
                        "<rootnode><item path=\"/Vexo V/User/Pads/Warm\"/><item/></rootnode>");
    auto controller = Make();
    controller->CreatePlaylistController();
    controller->Initialize(true, true, false);
    ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(60)));
    controller->timerCallback(PresetBrowserController::kUpdateTimer);

    EXPECT_EQ(Count("Exception catched in PresetBrowserController::timerCallback: "), 1u);
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kUpdateTimer), 5000);
    EXPECT_FALSE(controller->UpdateTask().IsWaitingForUpdate());
    ASSERT_EQ(controller->getTimerInterval(PresetBrowserController::kPlaylistImportTimer), 20);
    // The import timer is a one-shot: its call imports the playlists once and stops it.
    controller->timerCallback(PresetBrowserController::kPlaylistImportTimer);
    EXPECT_EQ(controller->GetPlaylistControllerObject()->GetImportCount(), 1);
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kPlaylistImportTimer), 0);
    EXPECT_FALSE(KeyOf(path).empty());
}

TEST_F(BrowserLifecycleTest, AMissingSharedDataFolderSkipsTheDescriptionsOnly)
{
    const std::string path = WritePreset("Pads", "Warm");
    SBrowserControllerOptions options = MakeOptions();
    options.mSharedDataFolder = mDir.File("no such folder");
    auto controller = Make(options);
    controller->Initialize(true, false, false);
    EXPECT_FALSE(KeyOf(path).empty());
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
    EXPECT_EQ(Count("Exception"), 0u);
}

TEST_F(BrowserLifecycleTest, ADatabaseWithoutFolderStillEndsTheUpdate)
{
    // A bare file name has no parent folder, and the database lands in the working directory. The
    // status is therefore read through the controller's own connection, and the test removes the
    // files itself.
    auto controller = std::make_unique<TestController>("db-here.db3", nullptr, std::vector<std::string>{"Vexo V"},
                                                       MakeOptions());
    controller->Initialize(true, false, false);
    EXPECT_FALSE(controller->UpdateTask().IsWaitingForUpdate());
    std::string value;
    uint64_t timestamp = 0;
    PresetBrowserModel::GetStatus(controller->GetModel().mDatabase, kStatusDbUpdate, value, timestamp);
    EXPECT_EQ(value, "0");
    // Closes the connection before the database and its SQLite side files are removed.
    controller.reset();
    std::filesystem::remove("db-here.db3");
    std::filesystem::remove("db-here.db3-wal");
    std::filesystem::remove("db-here.db3-shm");
}

TEST_F(BrowserLifecycleTest, PendingEntryTimerLoadsOrClears)
{
    auto controller = Make();
    PresetBrowserModel& model = controller->GetModel();
    PresetBrowserEntry entry;
    entry.id.mName = "Warm";
    entry.id.mInstrumentIndex = 51;
    entry.filePath = "/p/Warm";
    model.mEntries = {PresetBrowserEntry(), entry};

    // Index 5 lies past the two entries: the timer call resets it to -1, loads nothing and stops
    // the timer.
    model.mPendingIndex = 5;
    controller->startTimer(PresetBrowserController::kPendingEntryTimer, 10);
    controller->timerCallback(PresetBrowserController::kPendingEntryTimer);
    EXPECT_EQ(model.mPendingIndex, -1);
    EXPECT_TRUE(controller->mLoads.empty());
    EXPECT_EQ(controller->getTimerInterval(PresetBrowserController::kPendingEntryTimer), 0);

    // With no entry pending, the call loads the selected one. A valid pending index goes before
    // the selection and becomes the selection, and its path and id become the current preset's.
    model.mSelectedIndex = 0;
    controller->timerCallback(PresetBrowserController::kPendingEntryTimer);
    EXPECT_EQ(controller->mLoads, (std::vector<int32_t>{0}));

    model.mPendingIndex = 1;
    controller->timerCallback(PresetBrowserController::kPendingEntryTimer);
    EXPECT_EQ(controller->mLoads, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(model.mSelectedIndex, 1);
    EXPECT_EQ(model.mCurrentPresetPath, "/p/Warm");
    EXPECT_EQ(model.mCurrentPresetId.mName, "Warm");
}

TEST_F(BrowserLifecycleTest, IdlePollRepairsInstrumentsWithoutCategoryAndUndefinedVariations)
{
    const std::string path = WritePreset("Pads", "Warm");
    auto controller = Make();
    controller->Initialize(true, false, false);
    // The first call takes up the scan's changes.
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    Database& db = controller->GetModel().mDatabase;
    const std::string good = Text("SELECT instrument_variation_key_id FROM Preset_Id WHERE file_path = ?", {path});
    const std::string undefined = Text("SELECT key_id FROM Variations WHERE name = 'Undefined'");
    // An empty key would be written into the presets below and would no longer stand for the
    // undefined variation.
    ASSERT_FALSE(undefined.empty());
    db.executeValues("UPDATE Preset_Id SET instrument_variation_key_id = ?", {undefined}, nullptr, nullptr);
    db.execute("UPDATE Instruments SET category_id = NULL", nullptr, nullptr);
    controller->ResetCounts();

    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_EQ(Count("| warning | Categories invalid, refresh instrument id on database."), 1u);
    EXPECT_EQ(Count(path + " with variations invalid : update on database."), 1u);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Instruments WHERE category_id IS NULL"), "0");
    EXPECT_EQ(Text("SELECT instrument_variation_key_id FROM Preset_Id WHERE file_path = ?", {path}), good);
    // Two kinds of repair in one poll lead to a single refresh of the lists.
    EXPECT_EQ(controller->mUpdateSmartFalse, 1);
}

class BrowserIdlePollTest : public BrowserLifecycleTest
{
protected:
    // Returns 0 while the poll rests, otherwise its period in milliseconds.
    int UpdateInterval(TestController& controller)
    {
        return controller.getTimerInterval(PresetBrowserController::kUpdateTimer);
    }
};

// The idle poll serves what a view shows: it rests while nothing shows the lists, a reader then
// polls first once a poll period has passed (here: the categories another instance broke are
// repaired and the lists refilled), and shown again the poll runs at its period.
TEST_F(BrowserIdlePollTest, RestsWhileTheListsAreNotShownAndAReaderPollsFirstOnceAPeriodHasPassed)
{
    WritePreset("Pads", "Warm");
    auto controller = Make();
    controller->Initialize(true, true, false);
    FinishBackgroundUpdate(*controller);
    ASSERT_EQ(UpdateInterval(*controller), PresetBrowserController::kIdlePollMs);

    controller->SetListsShown(false);
    EXPECT_EQ(UpdateInterval(*controller), 0) << "the idle poll runs with nothing shown";
    EXPECT_TRUE(controller->UpdateTask().IsIdlePollResting());
    controller->GetModel().mDatabase.execute("UPDATE Instruments SET category_id = NULL", nullptr, nullptr);
    controller->ResetCounts();
    // The clock has not moved since the last poll, so this reader gets the lists as they are,
    // although the categories are already broken.
    controller->PrepareForReading();
    EXPECT_EQ(controller->mUpdateSmartFalse, 0) << "a reader polled within the period";

    // mNow counts seconds and the period is in milliseconds: 5000 / 1000 moves the clock by 5,
    // just enough for the next reader to poll.
    mNow += PresetBrowserController::kIdlePollMs / 1000;
    controller->PrepareForReading();
    EXPECT_EQ(controller->mUpdateSmartFalse, 1) << "a reader after a period found stale lists";
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Instruments WHERE category_id IS NULL"), "0");
    // The reader's own poll began a new period, so a second read at the same time does not poll.
    // Reading does not start the timer again either.
    controller->PrepareForReading();
    EXPECT_EQ(controller->mUpdateSmartFalse, 1) << "a second reader polled again at once";
    EXPECT_EQ(UpdateInterval(*controller), 0);

    controller->SetListsShown(true);
    EXPECT_EQ(UpdateInterval(*controller), PresetBrowserController::kIdlePollMs);
    EXPECT_FALSE(controller->UpdateTask().IsIdlePollResting());
}

// An instance that waits for another one's update learns of its end through the poll: hidden
// lists do not stop it, and once the update has ended the poll rests.
TEST_F(BrowserIdlePollTest, AWaitForAnotherInstancesUpdateKeepsPollingWithTheListsHidden)
{
    WritePreset("Pads", "Warm");
    std::promise<void> release;
    auto first = MakeFirstHeldUntil(release);
    auto second = Make();
    second->Initialize(true, true, false);
    ASSERT_TRUE(second->UpdateTask().IsWaitingForUpdate());

    second->SetListsShown(false);
    // Hiding the lists stops the timer only when nothing is awaited. Were it stopped here, no call
    // would notice that the first instance has finished.
    EXPECT_EQ(UpdateInterval(*second), PresetBrowserController::kIdlePollMs);
    release.set_value();
    FinishBackgroundUpdate(*first);
    second->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_FALSE(second->UpdateTask().IsWaitingForUpdate());
    EXPECT_EQ(UpdateInterval(*second), 0) << "the poll runs on with nothing shown after the wait";
}
} // namespace
