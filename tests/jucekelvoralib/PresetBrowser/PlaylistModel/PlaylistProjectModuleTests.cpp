// The playlists' project module on the real playlist controller: clearing for a new project,
// reloading after a load with the current preset current again, saving with the edited copy first,
// and its live folder.

#include "PlaylistFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

namespace
{
using namespace PlaylistTest;

// Notes, at the preset save, what the project and the playlist file looked like then.
class ObservingToolbar : public RecordingToolbar
{
public:
    void SavePreset() override
    {
        if (mOnSave)
            mOnSave();
    }
    std::function<void()> mOnSave;
};

class PlaylistModuleTest : public PlaylistFixture
{
protected:
    void SetUp() override
    {
        PlaylistFixture::SetUp();
        FillPlaylists(Playlists(), {{"One", {WritePreset("Pack", "a"), WritePreset("Pack", "b")}},
                                    {"Two", {WritePreset("Pack", "c")}}});
        mController->GetProjectController().SetModified(false);
        mModule = std::make_unique<PlaylistProjectModule>("Playlist", &Playlists());
    }

    PlaylistProjectModule& Module() { return *mModule; }

    std::unique_ptr<PlaylistProjectModule> mModule;
    ObservingToolbar mObservingToolbar;
};

TEST_F(PlaylistModuleTest, ClearLeavesOneUntitledPlaylistOrNone)
{
    EXPECT_TRUE(Module().Clear(false));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 Untitled Song"}));
    EXPECT_TRUE(Module().Clear(true));
    EXPECT_TRUE(PlaylistNames().empty());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlists WHERE instrument_id = 51"), "0");
}

TEST_F(PlaylistModuleTest, ReloadKeepsTheCurrentPresetCurrent)
{
    ASSERT_TRUE(Playlists().SaveToFile());
    Module().Reload();
    EXPECT_EQ(Playlists().mCurrentRow, -1) << "nothing was current, nothing is";
    EXPECT_TRUE(Loaded().empty());

    // Rows: 0 "One", 1 a, 2 b, 3 "Two", 4 c. The file keeps them; the live list then gains a
    // playlist in front, which the reload drops again.
    ASSERT_TRUE(Playlists().SelectPreset(4, false, false));
    const std::string path = Playlists().GetCurrentPreset().mFilePath;
    ASSERT_TRUE(Playlists().SaveToFile());
    const std::string file = CoreTest::ReadFile(Playlists().GetFilePath());
    ASSERT_TRUE(Playlists().CreatePlaylist("Zero", 0, false));
    ASSERT_EQ(Playlists().mCurrentRow, 5);
    CoreTest::WriteFile(Playlists().GetFilePath(), file);
    Module().Reload();
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 One", "1 Two"}));
    EXPECT_EQ(Playlists().mCurrentRow, 4);
    EXPECT_EQ(Playlists().GetCurrentPreset().mFilePath, path);
}

TEST_F(PlaylistModuleTest, SaveStoresTheEditedCopyAndMarksTheProjectBeforeWritingTheFile)
{
    mController->setToolbarComponent(&mObservingToolbar);
    ASSERT_TRUE(Playlists().SelectPreset(1, false, false));
    fs::remove(Playlists().GetFilePath());
    std::vector<std::string> seen;
    mObservingToolbar.mOnSave = [&] {
        seen.push_back(std::string("modified ") + (mController->GetProjectController().IsModified() ? "yes" : "no") +
                       ", file " + (fs::exists(Playlists().GetFilePath()) ? "written" : "absent"));
    };

    // Unedited: the file alone.
    EXPECT_TRUE(Module().Save());
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(mController->GetProjectController().IsModified());
    EXPECT_TRUE(fs::exists(Playlists().GetFilePath()));

    fs::remove(Playlists().GetFilePath());
    EditCopy(true);
    EXPECT_TRUE(Module().Save());
    EXPECT_EQ(seen, (std::vector<std::string>{"modified no, file absent"}));
    EXPECT_TRUE(mController->GetProjectController().IsModified());
    std::vector<SPlaylist> written;
    ASSERT_TRUE(PlaylistController::ParseFromFile(written, Playlists().GetFilePath()));
    EXPECT_EQ(written.size(), 2u);
}

TEST_F(PlaylistModuleTest, TheLiveDataIsThePlaylistFolderAndAProjectFileThereIsNoFolder)
{
    EXPECT_EQ(Module().GetPath(), Playlists().GetFolder());
    EXPECT_EQ(Module().GetFileName(), "");
    EXPECT_EQ(Module().GetName(), "Playlist");
    // A project's save takes the live folder, the playlist file written first, as "Playlist".
    fs::create_directories(mDir.File("work"));
    EXPECT_TRUE(ProjectController::SaveModuleFiles(Module(), mDir.File("work")));
    std::vector<SPlaylist> saved;
    ASSERT_TRUE(PlaylistController::ParseFromFile(saved, mDir.File("work/Playlist/plugin.concert.xml")));
    EXPECT_EQ(saved.size(), 2u);

    fs::create_directories(mDir.File("project"));
    CoreTest::WriteFile(mDir.File("project/Playlist"), "a file");
    Module().PrepareForImport(mDir.File("project"));
    EXPECT_EQ(Count("PlaylistProjectModule::PrepareForImport : 'Playlist' directory not found in " +
                    mDir.File("project")),
              1u);
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("project/Playlist")), "a file");
}
} // namespace
