// The update task writing on its own connection while the message thread of this instance,
// and another process, write favourites and opening times: nothing of either is lost.

#include "BrowserControllerTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

namespace
{
using namespace BrowserTest;

class BrowserConcurrencyTest : public BrowserFixture
{
protected:
    static constexpr int kOld = 200;
    static constexpr int kNew = 2000;

    // kOld presets already in the database, kNew new files for the next scan.
    std::vector<std::string> MakeLibrary()
    {
        WriteManyPresets("Old", kOld, 50);
        Make()->Initialize(true, false, false);
        EXPECT_EQ(CountRows("Preset_Id"), static_cast<size_t>(kOld));
        WriteManyPresets("New", kNew, 200);
        return List("SELECT key_id FROM Preset_Id ORDER BY key_id");
    }
};

TEST_F(BrowserConcurrencyTest, TheMessageThreadWritesWhileTheTaskScans)
{
    const std::vector<std::string> keys = MakeLibrary();
    Configure("LogInRelease 1\ndatabase warning\n");
    auto controller = Make();
    controller->Initialize(true, true, false);
    Database& db = controller->GetModel().mDatabase;
    int failures = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        Database::Transaction transaction(db);
        const SqlValues values{std::to_string(1'700'000'000 + i), keys[i]};
        if (!transaction.IsOpen() ||
            db.executeValues("UPDATE Preset_Id SET favorite = 1, time_last_open = ? WHERE key_id = ?", values, nullptr,
                             nullptr) != 0 ||
            transaction.Commit() != 0)
            ++failures;
        // The message loop's timer, as the host would run it.
        controller->timerCallback(PresetBrowserController::kUpdateTimer);
    }
    // The loop's timer calls may have taken up the task's end already.
    if (controller->UpdateTask().HasUpdateTask())
    {
        ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(120)));
        controller->timerCallback(PresetBrowserController::kUpdateTimer);
    }
    EXPECT_FALSE(controller->UpdateTask().HasUpdateTask());

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(CountRows("Preset_Id"), static_cast<size_t>(kOld + kNew));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1 AND time_last_open != '0'"),
              std::to_string(kOld));
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
}

TEST_F(BrowserConcurrencyTest, AnotherProcessWritesWhileTheTaskScans)
{
    const std::vector<std::string> keys = MakeLibrary();
    auto controller = Make();
    controller->Initialize(true, true, false);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        execl(VEXO_FAVOURITE_WRITER, VEXO_FAVOURITE_WRITER, DatabaseFile().c_str(), keys.front().c_str(),
              keys.back().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(controller->UpdateTask().WaitForUpdateTask(std::chrono::seconds(120)));
    controller->timerCallback(PresetBrowserController::kUpdateTimer);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(CountRows("Preset_Id"), static_cast<size_t>(kOld + kNew));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1"), std::to_string(kOld));
    EXPECT_EQ(Status(kStatusDbUpdate), "0");
}
} // namespace
