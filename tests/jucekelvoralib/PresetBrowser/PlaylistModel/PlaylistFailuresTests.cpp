// Playlist changes the library refuses: a deletion of a playlist, a move across playlists, a
// copy's delete, an added preset and a new playlist, each under another connection's write lock and with a
// commit that fails, answer false, leave the playlists, their rows, their files and the
// playlists file as they were, and tell the user in the popup.

#include "FailingNextCommit.h"
#include "HeldWriteLock.h"
#include "PlaylistFixture.h"

#include <functional>
#include <optional>

namespace
{
using namespace PlaylistTest;

class PlaylistFailuresTest : public PlaylistFixture
{
protected:
    void SetUp() override
    {
        PlaylistFixture::SetUp();
        mController->setBrowserComponent(&mView);
        FillPlaylists(Playlists(), {{"A", {WritePreset("Pack", "a")}}, {"B", {WritePreset("Pack", "b")}}});
        mExtra = ReadPreset(WritePreset("Pack", "c"));
        mSecondExtra = ReadPreset(WritePreset("Pack", "d"));
        mView.mPopups.clear();
    }
    std::string Everything() { return PlaylistsAsKept(Playlists(), Db()); }
    std::string CopyKey(int32_t playlist)
    {
        return Text("SELECT key_id FROM Preset_Id WHERE file_path = ?", {PresetPath(playlist, 0)});
    }

    PresetData mExtra;
    PresetData mSecondExtra;
    RecordingView mView;
};

TEST_F(PlaylistFailuresTest, ARefusedChangeLeavesEverythingAndSaysSo)
{
    struct SRoad
    {
        const char* mWhat;
        std::function<bool()> mRun;
    };
    const SRoad roads[] = {
        {"a playlist deleted",
         [&] {
             std::vector<int32_t> first{0};
             return Playlists().DeletePlaylists(first);
         }},
        {"an entry moved across playlists", [&] { return Playlists().MovePreset(0, 0, 1, -1); }},
        {"a copy deleted", [&] { return mController->DeletePreset(CopyKey(0), PresetPath(0, 0)); }},
        {"a preset added", [&] { return Playlists().AddPresetsToPlaylist({mExtra}, 1, -1); }},
        {"a new playlist", [&] { return Playlists().CreatePlaylist("C", -1, false); }},
    };
    for (const bool locked : {true, false})
        for (const SRoad& road : roads)
        {
            SCOPED_TRACE(std::string(road.mWhat) + (locked ? ", another connection's lock" : ", a failing commit"));
            const std::string before = Everything();
            mView.mPopups.clear();
            bool done = true;
            {
                std::optional<CoreTest::HeldWriteLock> held;
                std::optional<CoreTest::FailingNextCommit> failing;
                if (locked)
                {
                    held.emplace(DatabaseFile());
                    ASSERT_TRUE(held->IsHeld());
                    Playlists().GetDatabase().SetBusyTimeout(20);
                    mController->GetModel().mDatabase.SetBusyTimeout(20);
                }
                else
                {
                    failing.emplace(Playlists().GetDatabase());
                    ASSERT_TRUE(failing->IsSet());
                }
                done = road.mRun();
                if (failing)
                    EXPECT_TRUE(failing->HasFired());
            }
            Playlists().GetDatabase().SetBusyTimeout(1000);
            mController->GetModel().mDatabase.SetBusyTimeout(1000);
            EXPECT_FALSE(done);
            EXPECT_EQ(Everything(), before);
            ASSERT_EQ(mView.mPopups.size(), 1u);
            EXPECT_NE(mView.mPopups[0].find("could not be"), std::string::npos) << mView.mPopups[0];
        }
}

// Two presets dropped together are added both or neither: whichever of the add's commits fails
// (the first ones let through), the playlist, its rows and files are as before and the popup
// says so, or both copies are in with no popup.
TEST_F(PlaylistFailuresTest, TwoPresetsAddedTogetherGoInBothOrNeither)
{
    int refused = 0;
    for (int passing = 0; passing < 6; ++passing)
    {
        SCOPED_TRACE("commits let through before the failing one: " + std::to_string(passing));
        const std::string before = Everything();
        const size_t held = Playlists().GetPlaylist(1).mPresets.size();
        mView.mPopups.clear();
        bool done = false;
        {
            CoreTest::FailingNextCommit failing(Playlists().GetDatabase(), passing);
            ASSERT_TRUE(failing.IsSet());
            done = Playlists().AddPresetsToPlaylist({mExtra, mSecondExtra}, 1, -1);
        }
        if (done)
        {
            EXPECT_TRUE(mView.mPopups.empty());
            EXPECT_EQ(Playlists().GetPlaylist(1).mPresets.size(), held + 2);
            continue;
        }
        ++refused;
        EXPECT_EQ(Everything(), before);
        ASSERT_EQ(mView.mPopups.size(), 1u);
        EXPECT_NE(mView.mPopups[0].find("left as it was"), std::string::npos) << mView.mPopups[0];
    }
    EXPECT_GT(refused, 1) << "a failing commit of either copy";
}
} // namespace
