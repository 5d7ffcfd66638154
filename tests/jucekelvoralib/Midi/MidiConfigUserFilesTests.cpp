// The user's MIDI configuration files: a user file that cannot be read is left as it is and
// the saves go beside it until it loads again, and two processes saving at the same time keep
// each other's configurations.
#include "MidiTestSupport.h"

#include "ConditionWaits.h"
#include "FileSizeLimit.h"

#include <gmock/gmock.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace JuceKelvoraLib;
using namespace MidiTest;
using EUserSave = MidiConfigManager::EUserSave;

namespace
{
namespace fs = std::filesystem;

class UserFilesTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        fs::create_directories(mDir.File("tmp"));
    }
    // A manager started on the user's files, as the controller's start opens them.
    std::unique_ptr<Manager> Open()
    {
        auto manager = std::make_unique<Manager>();
        manager->OpenUserFiles(mUser, mBeside);
        return manager;
    }
    static void Add(MidiConfigManager& manager, const std::string& name, int32_t controller)
    {
        MidiConfig config(name);
        config.AssignCC(controller, 0, 4);
        manager.AddConfig(name, config, false);
    }
    // The names a fresh manager reads from a file.
    static bool Holds(const std::string& path, const std::string& name)
    {
        MidiConfigManager read;
        return read.LoadPluginConfigs(path) && read.HasConfig(name);
    }

    const std::string mUser = mDir.File("tmp/plugin.prefmidi.xml");
    const std::string mBeside = mDir.File("tmp/plugin.prefmidi.recovered.xml");
};

TEST_F(UserFilesTest, AnUnreadableUserFileIsLeftAsItIsAndTheSavesGoBesideUntilItLoadsAgain)
{
    const std::string damaged = "<rootnode><midiconfig name=\"Mine\"><assignment controller=\"20\"";
    CoreTest::WriteFile(mUser, damaged);
    {
        auto manager = Open();
        Add(*manager, "A", 21);
        EXPECT_EQ(manager->SaveUserConfigs(false), EUserSave::kSavedBeside) << "the first save says so";
        Add(*manager, "B", 22);
        EXPECT_EQ(manager->SaveUserConfigs(false), EUserSave::kSaved) << "once";
        EXPECT_EQ(manager->CloseUserFiles(), EUserSave::kSaved);
    }
    EXPECT_EQ(CoreTest::ReadFile(mUser), damaged);
    EXPECT_TRUE(Holds(mBeside, "A"));
    EXPECT_TRUE(Open()->HasConfig("B")) << "the next start reads the file beside";

    // The user puts the damaged file away: the next save writes the user file, with what was
    // saved beside, and the file beside goes (read after the user file, it would undo saves).
    fs::remove(mUser);
    auto manager = Open();
    ASSERT_TRUE(manager->HasConfig("A"));
    Add(*manager, "C", 23);
    EXPECT_EQ(manager->SaveUserConfigs(false), EUserSave::kSaved);
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(Holds(mUser, name)) << name;
    EXPECT_FALSE(fs::exists(mBeside));
}

TEST_F(UserFilesTest, WhenNeitherFileCanBeReadNeitherIsWritten)
{
    CoreTest::WriteFile(mUser, "not xml");
    CoreTest::WriteFile(mBeside, "<rootnode>");
    auto manager = Open();
    Add(*manager, "A", 21);
    EXPECT_EQ(manager->SaveUserConfigs(false), EUserSave::kUnreadable);
    EXPECT_EQ(manager->CloseUserFiles(), EUserSave::kUnreadable);
    EXPECT_EQ(CoreTest::ReadFile(mUser), "not xml");
    EXPECT_EQ(CoreTest::ReadFile(mBeside), "<rootnode>");
}

// A save the disk refuses keeps its configuration for the close: the next merge must not take
// it for one the file held and another process removed since.
TEST_F(UserFilesTest, AConfigurationWhoseSaveFailedIsWrittenAtTheClose)
{
    auto manager = Open();
    Add(*manager, "B", 22);
    ASSERT_EQ(manager->SaveUserConfigs(false), EUserSave::kSaved);
    Add(*manager, "A", 21);
    {
        const TestSupport::ScopedFileSizeLimit full(16);
        EXPECT_EQ(manager->SaveUserConfigs(false), EUserSave::kFailed);
    }
    EXPECT_FALSE(Holds(mUser, "A"));
    EXPECT_EQ(manager->CloseUserFiles(), EUserSave::kSaved);
    EXPECT_TRUE(Holds(mUser, "A"));
    EXPECT_TRUE(Holds(mUser, "B"));
}

#if defined(VEXO_MIDI_MERGE_CHILD)
// A child process that saves one configuration, held between its read and its write.
struct SChild
{
    pid_t mPid = -1;
    int mReport = -1;
    int mRelease = -1;
    bool mRead = false;
};

SChild Spawn(const std::string& user, const std::string& beside, const std::string& name, int controller)
{
    int report[2];
    int release[2];
    SChild child;
    if (pipe(report) != 0 || pipe(release) != 0)
        return child;
    std::fflush(stdout);
    std::fflush(stderr);
    child.mPid = fork();
    if (child.mPid == 0)
    {
        close(report[0]);
        close(release[1]);
        const std::string reportFd = std::to_string(report[1]);
        const std::string releaseFd = std::to_string(release[0]);
        const std::string cc = std::to_string(controller);
        execl(VEXO_MIDI_MERGE_CHILD, VEXO_MIDI_MERGE_CHILD, user.c_str(), beside.c_str(), name.c_str(), cc.c_str(),
              reportFd.c_str(), releaseFd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    close(release[0]);
    child.mReport = report[0];
    child.mRelease = release[1];
    return child;
}

// Whether the child reported its read, without waiting.
bool ReportedRead(SChild& child)
{
    pollfd ready{child.mReport, POLLIN, 0};
    char read = 0;
    if (!child.mRead && poll(&ready, 1, 0) == 1 && ::read(child.mReport, &read, 1) == 1)
        child.mRead = true;
    return child.mRead;
}

// Whether the kernel lists the process as waiting for an flock lock.
bool WaitsForALock(pid_t pid)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line))
    {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, mode, owner;
        if (fields >> number >> arrow >> kind >> advisory >> mode >> owner && arrow == "->" && kind == "FLOCK" &&
            owner == std::to_string(pid))
            return true;
    }
    return false;
}

// Two hosts closing together on one home: each has read the file before either writes, or
// waits for the other's write; released together, the file keeps both configurations.
TEST_F(UserFilesTest, TwoProcessesSavingTogetherKeepBothConfigurations)
{
    SChild a = Spawn(mUser, mBeside, "A", 21);
    SChild b = Spawn(mUser, mBeside, "B", 22);
    ASSERT_GT(a.mPid, 0);
    ASSERT_GT(b.mPid, 0);
    const auto held = [&](SChild& child) { return ReportedRead(child) || WaitsForALock(child.mPid); };
    const bool bothHeld = TestWaits::PollUntil([&] {
        const bool aHeld = held(a);
        const bool bHeld = held(b);
        return aHeld && bHeld && (a.mRead || b.mRead);
    });
    const char go = 'g';
    for (SChild* child : {&a, &b})
    {
        EXPECT_EQ(::write(child->mRelease, &go, 1), 1);
        close(child->mRelease);
    }
    for (SChild* child : {&a, &b})
    {
        int status = 0;
        ASSERT_EQ(waitpid(child->mPid, &status, 0), child->mPid);
        close(child->mReport);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ASSERT_TRUE(bothHeld) << "a child neither read nor waited for the lock";
    EXPECT_TRUE(Holds(mUser, "A"));
    EXPECT_TRUE(Holds(mUser, "B"));
}
#endif
} // namespace
