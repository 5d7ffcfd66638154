// What the plug-in logs while the demo host opens its editor: the product's layout builds no
// placeholder but the browser's search bar and project view, and the search for the
// mini-view button it leaves out reports no miss; and what the start-up leaves of the project
// store on a new user's home.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "EditorInHostFixture.h"
#include "FirstStartSeed.h"
#include "ProjectSeeding.h"
#include "tests/support/Waits.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace EditorOpenLogTest
{
namespace
{
juce::String RunHostWithEditor(const juce::StringArray& arguments, int& exitCode)
{
    juce::ChildProcess process;
    exitCode = -1;
    if (!process.start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};
    const juce::String output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    exitCode = static_cast<int>(process.getExitCode());
    return output;
}

TEST(EditorOpenLog, TheProductsEditorLogsOnlyTheBrowsersPlaceholdersAndNoMissedMiniViewButtonNeedsDisplay)
{
    CoreTest::TempDir folder;
    CoreTest::ScopedEnv home("HOME", folder.File("home"));
    CoreTest::ScopedEnv data("XDG_DATA_HOME", folder.File("home/.local/share"));
    CoreTest::ScopedEnv config("XDG_CONFIG_HOME", folder.File("home/.config"));
    // The plug-in reads its log configuration from the product's data folder and logs to the
    // host's standard output.
    const std::string product = folder.File("home/.local/share/Kelvora/Vexo V");
    std::filesystem::create_directories(product);
    CoreTest::WriteFile(product + "/log.conf", "LogInRelease 1\ngui info\n");
    DemoHost::SeedNoFirstStartTour(product);

    int exitCode = -1;
    juce::String output;
    {
        UiTest::DisplayLock lock;
        output = RunHostWithEditor({VEXO_DEMO_HOST, "--plugin", juce::File(VEXO_BUNDLE_DIR).getFullPathName(),
                                    "--editor-screenshot", folder.File("editor.png")},
                                   exitCode);
    }
    ASSERT_EQ(exitCode, 0) << output;
    ASSERT_TRUE(output.contains("| gui ")) << "the plug-in's interface log reached the host's output:\n" << output;
    juce::StringArray lines;
    lines.addLines(output);
    for (const juce::String& line : lines)
        if (line.contains("Placeholder "))
            EXPECT_TRUE(line.contains("Placeholder ProjectComponent ")) << line;
    EXPECT_FALSE(output.contains("Child Toolbar_MiniView not found")) << output;
}

// A new user's first start makes the projects folder with no project in it and no work folder:
// only the shipped demo, installed as the pristine copy its "Demo" key opens. The set-up runs
// once the browser's first lists are shown, so the user keeps the editor open until it has run:
// its last step marks the playlists' import done in the preferences file.
class FirstStartInHostTest : public DemoHost::EditorInHostTest
{
};

TEST_F(FirstStartInHostTest, AFirstStartLeavesNoProjectButThePristineDemo)
{
    const std::filesystem::path product = DemoHost::ProductDataFolderIn(mHome / ".local/share");
    const std::filesystem::path projects = product / "projects";
    ASSERT_TRUE(OpenEditor());
    const bool setUp = TestWaits::PumpUntil([&] {
        return std::filesystem::exists(projects / "reserved/Demo Playlist.kplst") &&
               DemoHost::ReadText(DemoHost::PreferencesFileIn(product)).find("LegacyPlaylistV2AlreadyLoaded") !=
                   std::string::npos;
    });
    ASSERT_TRUE(setUp) << "the first start's project set-up did not run within the deadline";
    // Closed as a host closes it: whatever the close writes is on disk before the check.
    mEditor.reset();
    mWindow.reset();
    for (auto& plugin : mPlugins)
        plugin->releaseResources();
    mPlugins.clear();
    DemoHost::DeliverPendingMessages();

    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(projects))
        entries.push_back(std::filesystem::relative(entry.path(), projects).string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"reserved", "reserved/Demo Playlist.kplst"}));
    const std::string shipped = CoreTest::ReadFile(
        juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/projects/reserved/Demo Playlist.kplst").getFullPathName().toStdString());
    EXPECT_FALSE(shipped.empty());
    EXPECT_EQ(CoreTest::ReadFile((projects / "reserved/Demo Playlist.kplst").string()), shipped);
}
} // namespace
} // namespace EditorOpenLogTest
