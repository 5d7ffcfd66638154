// Writers whose transaction cannot begin because another connection (another instance) holds
// the write lock: they answer the failure and leave every row as it was, even when the lock
// goes right after the refused begin; the update task waits for the file, and a claim
// refused as busy is taken up at the poll.

#include "BrowserControllerTestSupport.h"

#include <thread>

namespace
{
using namespace BrowserTest;
namespace fs = std::filesystem;
using DatabaseTest::RawConnection;

// The controller's connections give up on a locked file at once.
SBrowserControllerOptions WithShortBusyWait(SBrowserControllerOptions options)
{
    options.mDatabase.mBusyTimeoutMs = 10;
    options.mDatabase.mSleep = [](std::chrono::milliseconds) {};
    return options;
}

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class RefusedWriteTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields fields;
        fields.mTags = {"Dark"};
        fields.mCharacteristics = {{"Styles", {"Ambient"}}};
        mPath = WritePreset("Pads", "Warm", fields);
        SBrowserControllerOptions options = WithShortBusyWait(MakeOptions());
        // The other connection lets go during the first busy wait after the refused begin's
        // own: a statement run after that begin would then be written.
        options.mDatabase.mSleep = [this](std::chrono::milliseconds) {
            if (++mBusySleeps == Database::kBusyRetries + 1)
                mOther.reset();
        };
        mController = Make(options);
        mController->Initialize(true, false, false);
        mKey = KeyOf(mPath);
        ASSERT_FALSE(mKey.empty());
    }
    Database& MyDb() { return mController->GetModel().mDatabase; }

    // What a save of the preset changes: every lookup table and every link.
    static PresetDataId Changed(const std::string& name)
    {
        PresetDataId id;
        id.mName = name;
        id.mPack = "Leads";
        id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        id.mType = "Keys";
        id.mSubtype = "Organ";
        id.mSoundDesigner = "Bo";
        id.mComment = "changed";
        id.mTags = {"Bright", "New"};
        id.mCharacteristics = {{"Genres", {"Techno"}}};
        id.mMetadata = {{"Note", "x"}};
        return id;
    }

    // Every row of every table, as text.
    std::vector<std::string> Snapshot()
    {
        std::vector<std::string> lines;
        for (const std::string& table : List("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        {
            Database::Rows rows;
            EXPECT_EQ(Db().ExecuteRows("SELECT * FROM " + table, {}, rows), 0) << table;
            for (const auto& row : rows)
            {
                std::string line = table;
                for (const auto& value : row)
                    line += "|" + value.value_or("NULL");
                lines.push_back(line);
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Holds the write lock as another instance would.
    void Lock()
    {
        mBusySleeps = 0;
        mOther = std::make_unique<RawConnection>(DatabaseFile());
        ASSERT_EQ(mOther->Exec("BEGIN IMMEDIATE"), 0);
    }

    std::unique_ptr<TestController> mController;
    std::string mPath;
    std::string mKey;
    int mBusySleeps = 0;
    std::unique_ptr<RawConnection> mOther;
};

TEST_F(RefusedWriteTest, AWriterWhoseTransactionCannotBeginAnswersFailureAndLeavesEveryRow)
{
    const std::string fresh = WritePreset("Leads", "Fresh");
    CoreTest::WriteFile(OwnFolder() + "/presets.featured.xml",
                        "<rootnode><item path=\"/Vexo V/User/Pads/Warm\"/></rootnode>");
    CoreTest::WriteFile(SharedFolder() + "/descriptions.xml",
                        "<rootnode><item table_display_name=\"Types\" name=\"Bass\" description=\"Low\"/></rootnode>");
    ASSERT_EQ(Db().executeValues("INSERT INTO Tags (name) VALUES ('Unused')", {}, nullptr, nullptr), 0);
    const uint32_t failed = PresetBrowserController::kAddFailed;
    const std::string refusedBatch = "Library scan: a batch could not begin (5)";

    struct SRefusedWrite
    {
        const char* mName;
        // True when the writer answered the failure its way.
        std::function<bool()> mWrite;
        std::string mLogged;
    };
    const SRefusedWrite writes[] = {
        {"save", [&] { return !mController->AddOrUpdatePresetFile(Changed("Warm"), mPath, 7, true); },
         "AddOrUpdatePresetRow: the transaction could not begin (5), nothing written"},
        {"save of a new preset",
         [&] { return mController->AddOrUpdatePresetRow(MyDb(), Changed("Fresh"), fresh, 7, true) == failed; },
         "AddOrUpdatePresetRow: the transaction could not begin (5), nothing written"},
        {"insert of one file",
         [&] { return mController->addPresetFromFile(MyDb(), Changed("Fresh"), fresh, 0, true, false) == failed; },
         "addPresetFromFile: the transaction could not begin (5), nothing written"},
        {"tag links",
         [&] {
             mController->RowWriter().LinkPresetToTags(MyDb(), {}, mKey, true);
             return true;
         },
         "LinkPresetToTags: the transaction could not begin (5), nothing written"},
        {"characteristic links",
         [&] {
             mController->RowWriter().linkPresetToCharacteristics(MyDb(), {{"Styles", {}}}, mKey, true);
             return true;
         },
         "linkPresetToCharacteristics: the transaction could not begin (5), nothing written"},
        {"deletion",
         [&] {
             mController->DeletePresetAtPath(mPath);
             return fs::exists(mPath);
         },
         "[DeletePreset] Failed to remove preset " + mKey + ": the transaction could not begin (5)"},
        {"orphan cleaning", [&] { return mController->Scanner().CleanOrphanRows(MyDb(), true) == SQLITE_BUSY; }, refusedBatch},
        {"featured list",
         [&] {
             mController->UpdateFeatured(MyDb());
             return true;
         },
         refusedBatch},
        {"descriptions",
         [&] {
             mController->UpdateDescriptions(MyDb());
             return true;
         },
         refusedBatch},
    };
    for (const SRefusedWrite& write : writes)
    {
        SCOPED_TRACE(write.mName);
        const std::vector<std::string> before = Snapshot();
        const size_t logged = Count(write.mLogged);
        const size_t begins = Count("(database is locked): BEGIN IMMEDIATE");
        Lock();
        EXPECT_TRUE(write.mWrite());
        // Still held: nothing ran after the refused begin.
        EXPECT_NE(mOther, nullptr);
        mOther.reset();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Count(write.mLogged) - logged, 1u);
        EXPECT_EQ(Count("(database is locked): BEGIN IMMEDIATE") - begins, 1u);
    }

    // The same save on a free file writes what it was refused.
    ASSERT_TRUE(mController->AddOrUpdatePresetFile(Changed("Warm"), mPath, 7, true));
    EXPECT_EQ(Text("SELECT p.name || '/' || pi.comment FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                   "WHERE pi.key_id = ?",
                   {mKey}),
              "Leads/changed");
    EXPECT_EQ(List("SELECT t.name FROM Preset_Tags pt INNER JOIN Tags t ON t.key_id = pt.tag_key WHERE "
                   "pt.preset_key = ? ORDER BY t.name",
                   {mKey}),
              (std::vector<std::string>{"Bright", "New"}));
}

class BusyUpdateTest : public BrowserFixture
{
};

TEST_F(BusyUpdateTest, TheUpdateTaskWaitsForAFileHeldByAnotherConnectionAndThenRegistersThePreset)
{
    const std::string path = WritePreset("Pads", "Warm");
    // Made before the controller: its destructor stops the task before the lock goes.
    std::unique_ptr<RawConnection> other;
    std::atomic<bool> taken{false};
    auto controller = Make(WithShortBusyWait(MakeOptions()));
    other = std::make_unique<RawConnection>(DatabaseFile());
    // Another instance takes the write lock while the task reads the files, before the
    // task's first batch begins.
    mReader->mOnRead = [&](const std::string&, int) {
        if (!taken.exchange(true))
        {
            EXPECT_EQ(other->Exec("BEGIN IMMEDIATE"), 0);
        }
    };
    controller->Initialize(true, true, false);
    const std::string waiting = "Library scan: another connection holds the database (5)";
    ASSERT_TRUE(WaitUntil(
        [&] { return Count(waiting) == 1 || controller->UpdateTask().WaitForUpdateTask(std::chrono::milliseconds(0)); }));
    ASSERT_EQ(Count(waiting), 1u);
    EXPECT_TRUE(KeyOf(path).empty());
    EXPECT_FALSE(controller->UpdateTask().WaitForUpdateTask(std::chrono::milliseconds(0)));

    ASSERT_EQ(other->Exec("ROLLBACK"), 0);
    ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(30)));
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_FALSE(KeyOf(path).empty());
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
    EXPECT_EQ(Count("Library scan: a batch could not begin"), 0u);
    EXPECT_FALSE(controller->UpdateTask().IsWaitingForUpdate());
}

TEST_F(BusyUpdateTest, AClaimRefusedAsBusyIsClaimedAtThePollOnceTheFileIsFree)
{
    // An earlier start's update left the claim free.
    Make()->Initialize(true, false, false);
    ASSERT_EQ(Status(kStatusDbUpdate), "0");
    const std::string path = WritePreset("Pads", "Warm");
    std::unique_ptr<RawConnection> other;
    auto controller = Make(WithShortBusyWait(MakeOptions()));
    other = std::make_unique<RawConnection>(DatabaseFile());
    ASSERT_EQ(other->Exec("BEGIN IMMEDIATE"), 0);
    controller->Initialize(true, true, false);
    EXPECT_FALSE(controller->UpdateTask().HasUpdateTask());
    EXPECT_TRUE(controller->UpdateTask().IsWaitingForUpdate());

    // Still held: the poll's claim is refused again and nothing starts.
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_FALSE(controller->UpdateTask().HasUpdateTask());
    EXPECT_TRUE(controller->UpdateTask().IsWaitingForUpdate());

    ASSERT_EQ(other->Exec("ROLLBACK"), 0);
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    ASSERT_TRUE(controller->UpdateTask().HasUpdateTask());
    EXPECT_EQ(Count("The database update whose claim found the file busy is claimed now"), 1u);
    ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(30)));
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    EXPECT_FALSE(KeyOf(path).empty());
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
    EXPECT_FALSE(controller->UpdateTask().IsWaitingForUpdate());
}
} // namespace
