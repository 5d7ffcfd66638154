// The library update task on a bare database and fake hooks of the browser: the claim among
// the instances that share the file, the update on the message thread or on a task with a
// connection of its own, the stop, the poll that follows another instance's update, and the
// first lists that the opening task reads and hands over once the editor has shown a frame.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/LibraryUpdateTask.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

constexpr int64_t kNow = 1'700'000'000;
constexpr auto kDeadline = std::chrono::seconds(20);

class QuietTimers : public juce::MultiTimer
{
public:
    void timerCallback(int) override {}
};

class FakeHooks : public ILibraryUpdateHooks
{
public:
    void UpdateFeaturedAndDescriptions(Database& database, bool synchronous) override
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mBodyThread = std::this_thread::get_id();
            mBodyDatabase = &database;
            mSynchronous = synchronous;
            mClaimSeen = Status(database, kStatusDbUpdate);
        }
        ++mBodies;
        // The browser's body closes the claim on every path.
        try
        {
            if (mBody)
                mBody(database);
        }
        catch (...)
        {
            mTask->CloseUpdate(database);
            throw;
        }
        mTask->CloseUpdate(database);
    }
    void UpdatePresetVariation(Database&, const std::string&) override { Count("UpdatePresetVariation"); }
    void RunVariationsPass(Database&) override { Count("RunVariationsPass"); }
    SListState CaptureListState() override
    {
        SListState state;
        state.mInstrumentKey = mInstrumentKey;
        return state;
    }
    std::unique_ptr<SFirstLists> ReadFirstLists(const SListState& state) const override
    {
        auto lists = std::make_unique<SFirstLists>();
        lists->mState = state;
        ++mReads;
        return lists;
    }
    bool TakeFirstLists(std::unique_ptr<SFirstLists> lists) override
    {
        if (lists == nullptr)
            return false;
        mTakenFor.push_back(lists->mState.mInstrumentKey);
        if (lists->mState.mInstrumentKey != mInstrumentKey)
            return false;
        mInitialListsPending = false;
        return true;
    }
    void MakeInitialLists() override
    {
        Count("MakeInitialLists");
        mInitialListsPending = false;
    }
    void ReadDescriptions() override { Count("ReadDescriptions"); }
    void UpdateSmartFilledControllers(bool) override { Count("UpdateSmartFilledControllers"); }
    void Refilter(bool, bool) override { Count("Refilter"); }
    void RunStepsKeptUntilListed() override { Count("RunStepsKeptUntilListed"); }
    bool FollowOtherInstances() override
    {
        Count("FollowOtherInstances");
        return mMayFollow;
    }
    void ImportPlaylists() override { Count("ImportPlaylists"); }
    int64_t Now() const override { return mNow; }

    static std::string Status(Database& database, const std::string& name)
    {
        std::string value;
        uint64_t timestamp = 0;
        PresetBrowserModel::GetStatus(database, name, value, timestamp);
        return value;
    }
    void Count(const std::string& call) { ++mCalls[call]; }
    int Calls(const std::string& call) const
    {
        const auto found = mCalls.find(call);
        return found == mCalls.end() ? 0 : found->second;
    }

    LibraryUpdateTask* mTask = nullptr;
    bool mInitialListsPending = false;
    // False: the browser's lists cannot follow now (a refilter under way).
    bool mMayFollow = true;
    uint32_t mInstrumentKey = 51;
    std::function<void(Database&)> mBody;
    std::atomic<int> mBodies{0};
    mutable std::atomic<int> mReads{0};
    std::mutex mMutex;
    std::thread::id mBodyThread;
    Database* mBodyDatabase = nullptr;
    bool mSynchronous = false;
    std::string mClaimSeen;
    std::vector<uint32_t> mTakenFor;
    std::map<std::string, int> mCalls;
    std::atomic<int64_t> mNow{kNow};
};

class LibraryUpdateTaskAloneTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        juce::MessageManager::getInstance();
        PresetBrowserModel maker(DbPath(), Options());
        ASSERT_TRUE(maker.CreateTables());
        // As the last update left it.
        ASSERT_EQ(PresetBrowserModel::SetStatus(maker.mDatabase, kStatusUpdateCounter, "0", kNow), 0);
    }
    void TearDown() override
    {
        if (mTask != nullptr)
            mTask->Stop();
        DatabaseFixture::TearDown();
    }

    // The task over a model of the file; openOnFirstUse: the connection waits for the opening
    // task.
    LibraryUpdateTask& Make(bool openOnFirstUse = false)
    {
        mTask.reset();
        mOptions.mDatabase = Options();
        mOptions.mDatabase.mOpenOnFirstUse = openOnFirstUse;
        mModel = std::make_unique<PresetBrowserModel>(DbPath(), mOptions.mDatabase);
        mTask = std::make_unique<LibraryUpdateTask>(
            SLibraryUpdateSources{*mModel, mPath, mOptions, mHooks.mInitialListsPending, mTimers}, mHooks);
        mHooks.mTask = mTask.get();
        return *mTask;
    }
    // Initialize's steps of a browser that updates the database.
    LibraryUpdateTask& Begin(bool inBackground, bool openOnFirstUse = false)
    {
        LibraryUpdateTask& task = Make(openOnFirstUse);
        task.SetInBackground(inBackground);
        task.BeginUpdate();
        return task;
    }
    // An editor opens while the first lists are awaited: its build holds the hand-over, its
    // views read, its first frame shows.
    void OpenEditor()
    {
        mTask->HoldHandOverForEditorFrame();
        EXPECT_FALSE(mTask->MayHandOver());
        // The claim goes to the opening task; the lists are not made here.
        EXPECT_TRUE(mTask->PrepareForReading());
        ASSERT_TRUE(mTask->HasUpdateTask());
        mTask->OnEditorFrameShown();
        EXPECT_TRUE(mTask->MayHandOver());
    }
    void SetClaim(const std::string& value, int64_t time)
    {
        Database database(DbPath(), Options());
        ASSERT_EQ(PresetBrowserModel::SetStatus(database, kStatusDbUpdate, value, time), 0);
    }
    std::string Claim()
    {
        Database database(DbPath(), Options());
        return FakeHooks::Status(database, kStatusDbUpdate);
    }
    // The update timer's ticks, as the message loop gives them, until the task has ended.
    void TickUntilTheTaskEnds()
    {
        ASSERT_TRUE(mTask->WaitForUpdateTask(kDeadline));
        mTask->OnUpdateTimer();
        EXPECT_FALSE(mTask->HasUpdateTask());
    }

    std::string mPath = DbPath();
    SBrowserControllerOptions mOptions;
    QuietTimers mTimers;
    FakeHooks mHooks;
    std::unique_ptr<PresetBrowserModel> mModel;
    std::unique_ptr<LibraryUpdateTask> mTask;
};

TEST_F(LibraryUpdateTaskAloneTest, TheClaimDecidesWhetherThisInstanceUpdates)
{
    struct SCase
    {
        const char* mClaim;
        int64_t mAge;
        bool mUpdates;
    };
    // Free, held by another instance a moment ago, and held so long ago that it was abandoned.
    for (const SCase& c : {SCase{"0", 10, true}, SCase{"1", 10, false}, SCase{"1", 200, true}})
    {
        SCOPED_TRACE(std::string(c.mClaim) + " " + std::to_string(c.mAge));
        mHooks.mBodies = 0;
        SetClaim(c.mClaim, kNow - c.mAge);
        LibraryUpdateTask& task = Begin(false);
        EXPECT_EQ(mHooks.mBodies, c.mUpdates ? 1 : 0);
        EXPECT_FALSE(task.HasUpdateTask());
        if (c.mUpdates)
        {
            // The body ran on the message thread's connection while this instance held the claim.
            EXPECT_EQ(mHooks.mBodyThread, std::this_thread::get_id());
            EXPECT_EQ(mHooks.mBodyDatabase, &mModel->mDatabase);
            EXPECT_TRUE(mHooks.mSynchronous);
            EXPECT_EQ(mHooks.mClaimSeen, "1");
        }
        // Closed after the update; another instance's claim is left as it was.
        EXPECT_EQ(Claim(), c.mUpdates ? "0" : "1");
        EXPECT_EQ(task.IsWaitingForUpdate(), !c.mUpdates);
    }
}

TEST_F(LibraryUpdateTaskAloneTest, TheTaskUpdatesOnAConnectionOfItsOwnAndTheTimerTakesItsEnd)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    mHooks.mBody = [released](Database&) { released.wait_for(kDeadline); };
    SetClaim("0", kNow - 10);
    LibraryUpdateTask& task = Begin(true);
    ASSERT_TRUE(task.HasUpdateTask());
    EXPECT_TRUE(task.IsBusy());
    EXPECT_TRUE(task.IsListingAwaited());
    // A tick while the task runs takes nothing over.
    task.OnUpdateTimer();
    EXPECT_TRUE(task.HasUpdateTask());
    release.set_value();
    TickUntilTheTaskEnds();

    EXPECT_NE(mHooks.mBodyThread, std::this_thread::get_id());
    EXPECT_NE(mHooks.mBodyDatabase, &mModel->mDatabase);
    EXPECT_FALSE(mHooks.mSynchronous);
    EXPECT_FALSE(task.IsBusy());
    EXPECT_FALSE(task.IsWaitingForUpdate());
    EXPECT_EQ(Claim(), "0");
    // The descriptions the update wrote are shown, the result list refiltered, the kept steps run.
    EXPECT_EQ(mHooks.Calls("ReadDescriptions"), 1);
    EXPECT_EQ(mHooks.Calls("Refilter"), 1);
    EXPECT_EQ(mHooks.Calls("RunStepsKeptUntilListed"), 1);
}

TEST_F(LibraryUpdateTaskAloneTest, StopEndsTheTaskAndKeepsWhatItThrew)
{
    std::atomic<bool> sawStop{false};
    mHooks.mBody = [this, &sawStop](Database&) {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (!mTask->IsStopRequested() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        sawStop = mTask->IsStopRequested();
        throw std::runtime_error("disk gone");
    };
    SetClaim("0", kNow - 10);
    LibraryUpdateTask& task = Begin(true);
    ASSERT_TRUE(task.HasUpdateTask());
    task.Stop();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(task.HasUpdateTask());
    EXPECT_FALSE(task.IsBusy());
    // The claim was closed on the way out all the same.
    EXPECT_EQ(Claim(), "0");
    EXPECT_EQ(Count("The database update ended with: disk gone"), 1u);
}

TEST_F(LibraryUpdateTaskAloneTest, ThePollFollowsAnotherInstancesUpdateAndTakesOverAnAbandonedClaim)
{
    SetClaim("1", kNow - 10);
    LibraryUpdateTask& task = Begin(true);
    EXPECT_FALSE(task.HasUpdateTask());
    EXPECT_TRUE(task.IsWaitingForUpdate());
    // Still running over there: nothing changes.
    task.OnUpdateTimer();
    EXPECT_TRUE(task.IsWaitingForUpdate());
    EXPECT_EQ(mHooks.Calls("Refilter"), 0);
    // The other instance ends: the lists follow, the playlists import.
    SetClaim("0", kNow);
    task.OnUpdateTimer();
    EXPECT_FALSE(task.IsWaitingForUpdate());
    EXPECT_FALSE(task.IsBusy());
    EXPECT_EQ(mHooks.Calls("RunVariationsPass"), 1);
    EXPECT_EQ(mHooks.Calls("Refilter"), 1);
    EXPECT_EQ(mHooks.Calls("ImportPlaylists"), 1);
    EXPECT_EQ(mHooks.mBodies, 0);

    // Another instance claims again and stops answering: its claim grows stale and this one
    // takes the update over on a task.
    SetClaim("1", kNow);
    Begin(true);
    EXPECT_TRUE(mTask->IsWaitingForUpdate());
    mHooks.mNow = kNow + 200;
    mTask->OnUpdateTimer();
    ASSERT_TRUE(mTask->HasUpdateTask());
    TickUntilTheTaskEnds();
    EXPECT_EQ(mHooks.mBodies, 1);
    EXPECT_EQ(mHooks.mClaimSeen, "1");
    EXPECT_EQ(Claim(), "0");
    EXPECT_EQ(Count("was not finished: taken over"), 1u);
}

TEST_F(LibraryUpdateTaskAloneTest, ThePollFollowsAnotherInstancesEditsButNotItsOwn)
{
    LibraryUpdateTask& task = Begin(false);
    // Another instance's edit as its own count raises it, on a connection of its own, or its
    // update's end, which sets it back; each a second later.
    const auto elsewhere = [this](bool reset) {
        Database other(DbPath(), Options());
        const int next = reset ? 0 : std::stoi(FakeHooks::Status(other, kStatusUpdateCounter)) + 1;
        mHooks.mNow = mHooks.mNow + 1;
        ASSERT_EQ(PresetBrowserModel::SetStatus(other, kStatusUpdateCounter, std::to_string(next), mHooks.mNow), 0);
    };
    struct SCase
    {
        const char* mEdits;
        int mFollows;
    };
    // o: this instance's edit, e: another's, r: another's update ends; each case ends with
    // one poll. "ore": the other's count comes back to the value this one wrote.
    for (const SCase& c : {SCase{"o", 0}, SCase{"e", 1}, SCase{"oo", 0}, SCase{"eo", 1}, SCase{"oe", 1},
                           SCase{"", 0}, SCase{"ore", 1}, SCase{"ro", 1}})
    {
        SCOPED_TRACE(c.mEdits);
        mHooks.mCalls.clear();
        Database reader(DbPath(), Options());
        for (const char* edit = c.mEdits; *edit != 0; ++edit)
        {
            const std::string before = FakeHooks::Status(reader, kStatusUpdateCounter);
            if (*edit == 'o')
                task.CountOwnEdit();
            else
                elsewhere(*edit == 'r');
            // Every edit counts, this instance's too.
            EXPECT_EQ(FakeHooks::Status(reader, kStatusUpdateCounter),
                      *edit == 'r' ? "0" : std::to_string(std::stoi(before) + 1));
        }
        task.OnUpdateTimer();
        EXPECT_EQ(mHooks.Calls("FollowOtherInstances"), c.mFollows);
        // Followed once: the next poll finds nothing new.
        task.OnUpdateTimer();
        EXPECT_EQ(mHooks.Calls("FollowOtherInstances"), c.mFollows);
    }

    // This instance's update ends over another's count, which that one saw last: the next
    // edit here counts on above it, in the same second too.
    elsewhere(false);
    elsewhere(false);
    Database reader(DbPath(), Options());
    const int seenThere = std::stoi(FakeHooks::Status(reader, kStatusUpdateCounter));
    task.CloseUpdate(mModel->mDatabase);
    ASSERT_EQ(FakeHooks::Status(reader, kStatusUpdateCounter), "0");
    task.CountOwnEdit();
    EXPECT_GT(std::stoi(FakeHooks::Status(reader, kStatusUpdateCounter)), seenThere);
}

TEST_F(LibraryUpdateTaskAloneTest, AnEditWhoseCountAnotherUpdatesEndSetBackIsFollowed)
{
    // This instance's update ended ("0"); it has followed nothing since.
    SetClaim("0", kNow - 10);
    Begin(true);
    TickUntilTheTaskEnds();
    mHooks.mCalls.clear();
    // Another instance counts an edit, then its update ends and sets the count back to "0",
    // all within the second of this instance's own end: the value it saw last comes back.
    PresetBrowserModel otherModel(DbPath(), Options());
    FakeHooks otherHooks;
    QuietTimers otherTimers;
    SBrowserControllerOptions otherOptions;
    LibraryUpdateTask other(
        SLibraryUpdateSources{otherModel, mPath, otherOptions, otherHooks.mInitialListsPending, otherTimers},
        otherHooks);
    other.CountOwnEdit();
    other.CloseUpdate(otherModel.mDatabase);
    ASSERT_EQ(FakeHooks::Status(otherModel.mDatabase, kStatusUpdateCounter), "0");
    mTask->OnUpdateTimer();
    EXPECT_EQ(mHooks.Calls("FollowOtherInstances"), 1) << "the edit is not lost under the set-back count";
    mTask->OnUpdateTimer();
    EXPECT_EQ(mHooks.Calls("FollowOtherInstances"), 1) << "and followed once";
    other.Stop();
}

TEST_F(LibraryUpdateTaskAloneTest, AnEditThePollCouldNotFollowIsFollowedByTheNext)
{
    LibraryUpdateTask& task = Begin(false);
    {
        Database other(DbPath(), Options());
        mHooks.mNow = mHooks.mNow + 1;
        ASSERT_EQ(PresetBrowserModel::SetStatus(other, kStatusUpdateCounter, "7", mHooks.mNow), 0);
    }
    mHooks.mCalls.clear();
    mHooks.mMayFollow = false;
    task.OnUpdateTimer();
    EXPECT_EQ(mHooks.Calls("FollowOtherInstances"), 1);
    mHooks.mMayFollow = true;
    task.OnUpdateTimer();
    EXPECT_EQ(mHooks.Calls("FollowOtherInstances"), 2) << "the edit is not lost";
    task.OnUpdateTimer();
    EXPECT_EQ(mHooks.Calls("FollowOtherInstances"), 2) << "and followed once";
}

TEST_F(LibraryUpdateTaskAloneTest, AnOpeningEditorGetsTheListsTheOpeningTaskReadAfterItsFirstFrame)
{
    mHooks.mInitialListsPending = true;
    SetClaim("0", kNow - 10);
    LibraryUpdateTask& task = Begin(true, true);
    // The claim waits for the loop: the connection is not opened while the instance loads.
    EXPECT_FALSE(task.HasUpdateTask());
    EXPECT_TRUE(task.IsListingAwaited());
    OpenEditor();
    TickUntilTheTaskEnds();

    EXPECT_EQ(mHooks.mBodies, 1);
    EXPECT_EQ(mHooks.mReads, 1);
    ASSERT_EQ(mHooks.mTakenFor, std::vector<uint32_t>{51});
    EXPECT_FALSE(mHooks.mInitialListsPending);
    EXPECT_EQ(mHooks.Calls("MakeInitialLists"), 0);
    // The task's lists hold the update's rows already: no refilter after them.
    EXPECT_EQ(mHooks.Calls("Refilter"), 0);
    EXPECT_FALSE(mModel->mDatabase.IsLent());
}

TEST_F(LibraryUpdateTaskAloneTest, ListsReadForAStateTheViewsLeftAreReadAgainOffTheMessageThread)
{
    mHooks.mInitialListsPending = true;
    SetClaim("0", kNow - 10);
    LibraryUpdateTask& task = Begin(true, true);
    OpenEditor();
    // The views change what the lists depend on while the task reads them.
    mHooks.mInstrumentKey = 52;
    TickUntilTheTaskEnds();
    ASSERT_TRUE(task.IsReadingLists());
    EXPECT_TRUE(mHooks.mInitialListsPending);
    // The reading of their own ends; the next tick takes its lists.
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (mHooks.mInitialListsPending && std::chrono::steady_clock::now() < end)
    {
        task.OnUpdateTimer();
        std::this_thread::yield();
    }
    EXPECT_EQ(mHooks.mTakenFor, (std::vector<uint32_t>{51, 52}));
    EXPECT_FALSE(mHooks.mInitialListsPending);
    EXPECT_FALSE(task.IsReadingLists());
    EXPECT_EQ(mHooks.Calls("MakeInitialLists"), 0);
}
} // namespace
