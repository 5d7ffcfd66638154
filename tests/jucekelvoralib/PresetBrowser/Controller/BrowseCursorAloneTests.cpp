// The browse cursor over playlists whose rows are set by hand: its steps over the preset rows,
// the group steps past empty playlists, and the texts it gives of the browse row and of the
// selected row.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowseCursor.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace BrowserTest;

class BrowseCursorAloneTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        mBrowser = Make();
        // The playlist controller takes its hooks from mBrowser, so the browser controller has to
        // be built first.
        mPlaylists = std::make_unique<PlaylistController>(&mBrowser->HooksAs<IPlaylistHooks>(), nullptr,
                                                          DatabaseFile(), PresetsFolder() + "/playlists",
                                                          PresetsFolder() + "/playlists/concert.xml");
        // Rows: 0 "One" (1 a, 2 b), 3 "Empty", 4 "Two" (5 c).
        for (const auto& [name, presets] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"One", {"a", "b"}}, {"Empty", {}}, {"Two", {"c"}}})
        {
            SPlaylist playlist;
            // Taken before the push, so the playlists get 0, 1 and 2.
            playlist.mIdx = static_cast<int32_t>(mPlaylists->mPlaylists.size());
            playlist.mName = name;
            for (const std::string& preset : presets)
                playlist.mPresets.push_back(
                    {static_cast<int32_t>(playlist.mPresets.size()), "/presets/" + preset + ".kpreset", preset});
            mPlaylists->mPlaylists.push_back(playlist);
            SPlaylistRow header;
            header.mIsPlaylist = true;
            // The list and the header row each hold their own copy of the playlist, so a later
            // change to one does not show in the other.
            header.mPlaylist = playlist;
            mPlaylists->mRows.push_back(header);
            for (const SPlaylistPreset& preset : playlist.mPresets)
            {
                SPlaylistRow row;
                row.mPreset = preset;
                mPlaylists->mRows.push_back(row);
            }
        }
    }
    void TearDown() override
    {
        // The playlists go first, while the browser controller whose hooks they were given still
        // exists.
        mPlaylists.reset();
        mBrowser.reset();
        BrowserFixture::TearDown();
    }

    std::unique_ptr<TestController> mBrowser;
    std::unique_ptr<PlaylistController> mPlaylists;
    // Built while mPlaylists is still null, yet the tests see what SetUp puts there, since the
    // cursor refers to the pointer itself.
    BrowseCursor mCursor{mPlaylists};
};

TEST_F(BrowseCursorAloneTest, StepsPassTheHeadersAndStopAtTheEnds)
{
    const std::pair<std::string, std::string> first = mCursor.StepCursor(1);
    // The number is the preset's index in its playlist, not its row: row 5 reads "0 - c".
    EXPECT_EQ(first, (std::pair<std::string, std::string>{"One", "0 - a"}));
    EXPECT_EQ(mCursor.StepCursor(1).second, "1 - b");
    EXPECT_EQ(mCursor.StepCursor(1), (std::pair<std::string, std::string>{"Two", "0 - c"}));
    EXPECT_EQ(mPlaylists->mBrowseRow, 5);
    // No preset row follows row 5, so the step stays there and gives the same text again.
    EXPECT_EQ(mCursor.StepCursor(1).second, "0 - c");
    mCursor.StepPlaylistCursor(-1);
    // Going back from row 5 passes the headers 4 and 3 and lands on row 2, the last preset of
    // "One".
    EXPECT_EQ(mPlaylists->mBrowseRow, 2);
}

TEST_F(BrowseCursorAloneTest, GroupStepsPassTheEmptyPlaylist)
{
    mPlaylists->mBrowseRow = 1;
    mCursor.StepPlaylistGroup(1);
    // The playlist at row 3 has no presets, so the step goes on to the first preset of "Two". The
    // way back lands on the first preset of "One", row 1.
    EXPECT_EQ(mPlaylists->mBrowseRow, 5);
    mCursor.StepPlaylistGroup(-1);
    EXPECT_EQ(mPlaylists->mBrowseRow, 1);
}

TEST_F(BrowseCursorAloneTest, TheSelectedRowIsDescribedByItsPlaylistAndFile)
{
    struct SCase
    {
        int32_t mRow;
        std::pair<std::string, std::string> mTexts;
    };
    // Row -1 gives two empty texts, while -2 gives "No preset" without a playlist name. Row 3 is a
    // header, so the name is there but no file. Row 2 shows the file name from the preset's path,
    // not its bare name "b".
    for (const SCase& item : {SCase{-1, {}}, SCase{-2, {"", "No preset"}}, SCase{3, {"Empty", "No preset"}},
                              SCase{2, {"One", "b.kpreset"}}})
    {
        mPlaylists->mCurrentRow = item.mRow;
        EXPECT_EQ(BrowseCursor::DescribePlaylistSelection(*mPlaylists), item.mTexts) << item.mRow;
    }
}

TEST_F(BrowseCursorAloneTest, WithoutPlaylistsTheBrowseRowHasNoText)
{
    mPlaylists.reset();
    EXPECT_EQ(mCursor.DescribePlaylistItem(), "");
}
} // namespace
