// A start of the built bundle and its editor in the demo host with no playlist file and a current project whose
// archive is 8 bytes: a ZIP64 end record's signature and half its size field, which the zip
// library would read as a size of gigabytes and allocate. The plug-in starts, its log names the
// project it could not load, the playlists load without it, and the host's memory stays that of
// a start.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "CoreTestSupport.h"
#include "FirstStartSeed.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace DamagedProjectStartTest
{
namespace
{
namespace fs = std::filesystem;

// A start takes about 100 MB; the damaged archive made it 4.2 GB.
constexpr long kPeakLimitKb = 1024 * 1024;

struct SHostRun
{
    int mStatus = -1;
    long mPeakKb = 0;
    std::string mOutput;
};

// The host in a process of its own, its output in a file, its peak resident size as the kernel
// kept it.
SHostRun RunHost(const std::vector<std::string>& arguments, const std::string& outputFile)
{
    SHostRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child)
    {
        run.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.mPeakKb = usage.ru_maxrss;
    }
    run.mOutput = CoreTest::ReadFile(outputFile);
    return run;
}

TEST(DamagedProjectStart, AnArchiveCutInsideAZip64EndRecordIsNamedAndThePlaylistsLoadWithBoundedMemoryNeedsDisplay)
{
    CoreTest::TempDir folder;
    CoreTest::ScopedEnv home("HOME", folder.File("home"));
    CoreTest::ScopedEnv data("XDG_DATA_HOME", folder.File("home/.local/share"));
    CoreTest::ScopedEnv config("XDG_CONFIG_HOME", folder.File("home/.config"));
    const fs::path product = DemoHost::ProductDataFolderIn(folder.File("home/.local/share"));
    fs::create_directories(product / "projects");
    DemoHost::SeedNoFirstStartTour(product);
    // The plug-in logs to the host's output.
    CoreTest::WriteFile((product / "log.conf").string(), "LogInRelease 1\npreset notice\n");
    CoreTest::WriteFile((product / "projects/Evil.kplst").string(), std::string("PK\x06\x06\xfa\xff\xff\xff", 8));
    CoreTest::WriteFile((product / "projects/project_info.xml").string(),
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><project name=\"Evil\" date=\"1\"/>"
                        "<current name=\"Evil\" set-as-changed=\"0\"/></rootnode>\n");

    SHostRun run;
    {
        // The browser reads its playlists once the editor opens.
        UiTest::DisplayLock lock;
        run = RunHost({VEXO_DEMO_HOST, "--plugin", VEXO_BUNDLE_DIR, "--editor-screenshot", folder.File("editor.png")},
                      folder.File("host.log"));
    }
    ASSERT_EQ(run.mStatus, 0) << run.mOutput;
    EXPECT_LT(run.mPeakKb, kPeakLimitKb);
    EXPECT_NE(run.mOutput.find("The project Evil could not be loaded: Unsafe project archive: damaged"),
              std::string::npos)
        << run.mOutput;
    EXPECT_NE(run.mOutput.find("the archive's end cuts off the size of a ZIP64 end record"), std::string::npos)
        << run.mOutput;
    EXPECT_EQ(run.mOutput.find("Playlists not loaded"), std::string::npos) << run.mOutput;
    EXPECT_EQ(run.mOutput.find("bad_alloc"), std::string::npos) << run.mOutput;
    // Nothing of the archive was unpacked.
    EXPECT_FALSE(fs::exists(product / "projects/tmp_loadproject"));
}
} // namespace
} // namespace DamagedProjectStartTest
