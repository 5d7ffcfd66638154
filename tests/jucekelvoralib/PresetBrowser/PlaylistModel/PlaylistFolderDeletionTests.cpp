// A deleted playlist's folder: one that cannot go refuses the deletion whole and says so; one
// whose content cannot all go leaves its name free for the next playlist, and the rest goes at
// the next start; a deletion cut short after its folder went aside gets the folder back.

#include "PlaylistFileFixture.h"
#include "UnremovableFolder.h"

#include <memory>

namespace
{
using namespace PlaylistTest;

class PlaylistFolderDeletionTest : public PlaylistFileFixture
{
protected:
    void SetUp() override
    {
        PlaylistFileFixture::SetUp();
        WriteConcert({{"Gig", {"a", "b"}}, {"Tour", {"c"}}});
        Restart();
    }
    // A start of the plug-in: the playlists file loaded, the popups recorded.
    void Restart()
    {
        Start();
        mController->setBrowserComponent(&mView);
        Playlists().InitFromFile();
        mView.mPopups.clear();
    }
    bool DeleteGig()
    {
        std::vector<int32_t> gig{0};
        return Playlists().DeletePlaylists(gig);
    }
    // The folder of Gig's first copy (Gig/<copy>), which holds its bank and file.
    std::string CopyFolderOfGig()
    {
        return fs::path(Playlists().mPlaylists.at(0).mPresets.at(0).mFilePath).parent_path().parent_path().parent_path().string();
    }
    std::string SetAside() const { return Folder() + "/.Gig.deleting"; }

    RecordingView mView;
};

TEST_F(PlaylistFolderDeletionTest, AFolderThatCannotGoRefusesTheDeletionOrLeavesItsNameFree)
{
    struct SCase
    {
        const char* mWhat;
        // Else the playlists' folder, which Gig's folder cannot leave: nothing changes, the
        // popup names it. A copy's folder: Gig's folder goes aside, the copy's stays there
        // until the next start.
        bool mCopyFolder;
    };
    const SCase cases[] = {{"the playlists' folder", false}, {"a copy's folder", true}};
    for (const SCase& item : cases)
    {
        SCOPED_TRACE(item.mWhat);
        fs::remove_all(Folder());
        WriteConcert({{"Gig", {"a", "b"}}, {"Tour", {"c"}}});
        Restart();
        const std::string before = PlaylistsAsKept(Playlists(), Playlists().GetDatabase());
        const std::string unremovable = item.mCopyFolder ? CopyFolderOfGig() : Folder();
        bool done = false;
        {
            CoreTest::UnremovableFolder folder(unremovable);
            ASSERT_TRUE(folder.IsSet());
            done = DeleteGig();
            EXPECT_EQ(done, item.mCopyFolder);
            // The name is free at once, or still Gig's.
            std::string refusal;
            EXPECT_EQ(Playlists().RenamePlaylist(static_cast<int32_t>(Playlists().mPlaylists.size()) - 1, "Gig",
                                                 &refusal),
                      item.mCopyFolder)
                << refusal;
        }
        // The folder lets go again where the set-aside took it.
        if (done)
        {
            const std::string moved = SetAside() + "/" + fs::path(unremovable).filename().string();
            CoreTest::SetImmutableFlag(moved, false);
            std::error_code error;
            fs::permissions(moved, fs::perms::owner_all, fs::perm_options::add, error);
        }
        if (!item.mCopyFolder)
        {
            ASSERT_EQ(mView.mPopups.size(), 1u);
            EXPECT_EQ(mView.mPopups[0], "Playlists: The playlist \"Gig\" could not be deleted: its folder could not be "
                                        "removed. It is left as it was.");
            EXPECT_EQ(PlaylistsAsKept(Playlists(), Playlists().GetDatabase()), before);
            Restart();
            EXPECT_EQ(PlaylistsAsKept(Playlists(), Playlists().GetDatabase()), before);
            EXPECT_EQ(Names(), (std::vector<std::string>{"Gig:2", "Tour:1"}));
            continue;
        }
        EXPECT_TRUE(mView.mPopups.empty()) << mView.mPopups.front();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Gig:1"}));
        EXPECT_EQ(PresetNamesOf(0), (std::vector<std::string>{"0 c"}));
        EXPECT_TRUE(fs::is_directory(SetAside()));
        Restart();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Gig:1"}));
        EXPECT_TRUE(fs::is_regular_file(Playlists().mPlaylists.at(0).mPresets.at(0).mFilePath));
        EXPECT_FALSE(fs::exists(SetAside())) << "the leftover goes at the next start";
        // And a new playlist of the deleted one's first name is made in a folder of its own.
        EXPECT_TRUE(Playlists().CreatePlaylist("Tour", -1, false));
        EXPECT_TRUE(fs::is_directory(Folder() + "/Tour"));
        EXPECT_TRUE(fs::is_empty(Folder() + "/Tour"));
    }
}

TEST_F(PlaylistFolderDeletionTest, AFolderSetAsideIsSettledAtTheNextStart)
{
    struct SCase
    {
        const char* mWhat;
        // Gig still in the library (the host died before the commit), or gone.
        bool mListed;
    };
    for (const SCase& item : {SCase{"a deletion cut short before its commit", true},
                              SCase{"a deletion's leftover", false}})
    {
        SCOPED_TRACE(item.mWhat);
        fs::remove_all(Folder());
        WriteConcert({{"Gig", {"a", "b"}}, {"Tour", {"c"}}});
        Restart();
        if (!item.mListed)
        {
            ASSERT_TRUE(DeleteGig());
            ASSERT_TRUE(Playlists().CreatePlaylist("Encore", -1, false));
        }
        const std::string before = PlaylistsAsKept(Playlists(), Playlists().GetDatabase());
        mController.reset();
        if (item.mListed)
            fs::rename(Folder() + "/Gig", SetAside());
        else
        {
            // What a committed deletion leaves when its folder could not all be removed.
            fs::create_directories(SetAside() + "/0000000001/User/Pack");
            CoreTest::WriteFile(SetAside() + "/0000000001/User/Pack/stale", "stale");
        }
        Restart();
        EXPECT_FALSE(fs::exists(SetAside()));
        EXPECT_EQ(PlaylistsAsKept(Playlists(), Playlists().GetDatabase()), before);
        EXPECT_EQ(Names(), item.mListed ? (std::vector<std::string>{"Gig:2", "Tour:1"})
                                        : (std::vector<std::string>{"Tour:1", "Encore:0"}));
    }
}
} // namespace
