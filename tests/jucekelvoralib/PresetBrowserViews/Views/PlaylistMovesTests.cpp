// The playlist view deletes, moves and copies rows: where a drop or a paste lands, what a
// move or copy makes of the playlists, and the confirmed deletion.

#include "PlaylistViewTestSupport.h"

#include "../../../support/CoreTestSupport.h"

#include <filesystem>

namespace PlaylistViewTest
{
namespace
{
// Drives the playlist view against a real library database and checks playlists, presets and
// messages afterwards. The fixture's rows are 0 for A, 1 to 7 for a1 to a7, 8 for B, 9 and 10 for
// b1 and b2, and 11 for C, each 20 pixels high. Insert asks where a drop would land and changes
// nothing. MoveItems posts its work, so Move pumps the queue before a test looks at the result.
// Tests that call MoveItems directly use the gap before the pump to change the database or destroy
// the view.
class PlaylistMovesTest : public PlaylistViewFixture
{
protected:
    void SetUp() override
    {
        PlaylistViewFixture::SetUp();
        Build();
    }
    // The answer is the row the items would follow: -1 means before the first row and -2 means the
    // drop is refused. The copy flag matters because a copy is allowed or refused by other rules
    // than a move.
    int Insert(const std::set<int>& rows, juce::Point<int> at, bool copy = false)
    {
        return mView->GetInsertIndexAt(at, rows, copy);
    }
    // Runs the posted task.
    void Move(int target, const std::set<int>& rows, bool copy = false, bool refill = false)
    {
        mView->MoveItems(target, rows, copy, refill);
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    std::vector<std::string> A() { return Names(0); }
};

TEST_F(PlaylistMovesTest, TheRowUnderAPoint)
{
    struct SCase
    {
        int x, y;
        bool upperHalfBefore;
        int row;
    };
    // With the flag set, the upper half of a row counts as the row above it, so y 5 gives -1 and y
    // 15 gives 0; without it y 5 is row 0. A point far below the rows gives the last one, 11,
    // while x 210 lies beside them and gives -1.
    const std::vector<SCase> cases{
        {10, 5, true, -1}, {10, 15, true, 0}, {10, 5, false, 0}, {10, 500, true, 11}, {210, 50, true, -1}};
    for (const SCase& at : cases)
        EXPECT_EQ(mView->GetItemIndexAt(at.x, at.y, at.upperHalfBefore), at.row) << at.x << ", " << at.y;
}

TEST_F(PlaylistMovesTest, WherePresetsMayGo)
{
    // Onto itself, or right after the row above it.
    EXPECT_EQ(Insert({3}, Lower(3)), -2);
    // The upper half of row 3 means after row 2, where a3 already stands, so nothing would move.
    EXPECT_EQ(Insert({3}, Upper(3)), -2);
    // Rows 2 to 4 are one unbroken block, so landing after row 1 or after one of its own rows
    // changes nothing; row 5 is the first real move.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(Insert({2, 3, 4}, Lower(row)), -2) << row;
    EXPECT_EQ(Insert({2, 3, 4}, Lower(5)), 5);
    // Rows 5 and 7 have a gap between them, so a drop after row 4 is a real move although row 5
    // already follows it: a7 joins a5 ahead of a6.
    EXPECT_EQ(Insert({5, 7}, Lower(4)), 4);
    // Above row 0 there is no playlist that could take a preset.
    EXPECT_EQ(Insert({3}, Upper(0)), -2);
    EXPECT_EQ(Insert({3}, Lower(9)), 9);
}

TEST_F(PlaylistMovesTest, AFullPlaylistTakesNoPresetFromElsewhere)
{
    // A now fills rows 1 to 128, which puts B at 129 and b1 and b2 at 130 and 131.
    FillA(128);
    EXPECT_EQ(Insert({130}, Lower(5)), -2);
    // A move inside the full playlist leaves its count at 128, so it is still allowed.
    EXPECT_EQ(Insert({3}, Lower(5)), 5);
    // A copy counts every preset.
    EXPECT_EQ(Insert({3}, Lower(5), true), -2);
    // Only the receiving playlist's size counts: B holds two presets, so it can take a copy while
    // A is full.
    EXPECT_EQ(Insert({130}, Lower(131), true), 131);
}

TEST_F(PlaylistMovesTest, PlaylistsLandOnPlaylistBoundaries)
{
    // B over the upper half of A's block goes before A.
    EXPECT_EQ(Insert({8}, {10, 30}), -1);
    // A over the upper half of B's block would stay where it is; over its lower half it goes after B.
    EXPECT_EQ(Insert({0}, {10, 170}), -2);
    // A's block spans y 0 to 160 and B's 160 to 220, with its middle at 190. So y 170 means before
    // B, and y 205 means after B's last row, 10.
    EXPECT_EQ(Insert({0}, {10, 205}), 10);
    // C below itself.
    EXPECT_EQ(Insert({11}, {10, 235}), -2);
}

TEST_F(PlaylistMovesTest, MovedPresetsGatherAfterTheTargetInTheirOrder)
{
    Move(4, {5, 7});
    EXPECT_EQ(A(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a7", "a6"}));
}

TEST_F(PlaylistMovesTest, APresetMovedIntoAnotherPlaylistTakesThePlaceAfterTheTarget)
{
    // Row 8 is B's header, so following it means becoming B's first preset.
    Move(8, {1});
    EXPECT_EQ(Names(1), (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(A().front(), "a2");
    // Now rows 7 B, 8 a1, 9 b1: a2 after b1.
    Move(9, {1});
    EXPECT_EQ(Names(1), (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST_F(PlaylistMovesTest, AMoveWhoseRowsChangeBeforeItRunsStillLandsAfterItsTarget)
{
    // Posted: a1 after b1 (row 9); a3 leaves A before the task runs, so row 9 is b2 by then.
    mView->MoveItems(9, {1}, false, false);
    // The second statement closes the gap a3 leaves, so the idx values of A run from 0 without a
    // hole again before the reload.
    for (const char* sql : {"DELETE FROM Preset_Playlists WHERE idx = 2 AND playlist_key = "
                            "(SELECT key_id FROM Playlists WHERE name = 'A')",
                            "UPDATE Preset_Playlists SET idx = idx - 1 WHERE idx > 2 AND playlist_key = "
                            "(SELECT key_id FROM Playlists WHERE name = 'A')"})
        ASSERT_EQ(Db().execute(sql, nullptr, nullptr), 0) << sql;
    Playlists().LoadPlaylists();
    ASSERT_EQ(A(), (std::vector<std::string>{"a1", "a2", "a4", "a5", "a6", "a7"}));
    // The task must find its target by something other than the row number: a1 taken after the new
    // row 9 would end up behind b2.
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Names(1), (std::vector<std::string>{"b1", "a1", "b2"}));
    EXPECT_EQ(A(), (std::vector<std::string>{"a2", "a4", "a5", "a6", "a7"}));
}

TEST_F(PlaylistMovesTest, APlaylistMovesAfterAnotherInOneStep)
{
    Move(10, {0});
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(Names(1).size(), 7u);
    // Two playlists sharing an idx could still load in a plausible order, so the distinct values
    // are counted in the table itself.
    const uint64_t distinct =
        Db().ExecuteCount("SELECT COUNT(DISTINCT idx) FROM Playlists WHERE instrument_id = 51");
    EXPECT_EQ(distinct, 3u);
    // After the first move C is still the last row, 11, and target -1 puts it ahead of every
    // playlist.
    Move(-1, {11});
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(PlaylistMovesTest, APlaylistMoveRefusedByABusyDatabaseLeavesEveryPlaylistInPlace)
{
    {
        JuceKelvoraLib::Database other(DatabaseFile(), ShortBusyOptions());
        // Holds the write lock until it is rolled back.
        JuceKelvoraLib::Database::Transaction held(other);
        ASSERT_TRUE(held.IsOpen());
        Move(10, {0});
    }
    EXPECT_EQ(Db().ExecuteCount("SELECT COUNT(DISTINCT idx) FROM Playlists WHERE instrument_id = 51"), 3u);
    // Reloading makes the names come from the database, so an order changed only in memory, or
    // only half written, would show here.
    Playlists().LoadPlaylists();
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PlaylistMovesTest, ACopiedPlaylistFollowsTheTargetWithItsPresetsAndCanBePastedAgain)
{
    // The last argument asks for the clipboard to be filled again once the copy is done.
    Move(10, {0}, true, true);
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "A (1)", "C"}));
    EXPECT_EQ(Names(2), A());
    // The clipboard holds A again, and Paste is offered.
    ASSERT_EQ(mView->GetClipboard(), std::set<int>{0});
    EXPECT_NE(mView->GetInsertIndexAt(Lower(10), mView->GetClipboard(), true), -2);
}

TEST_F(PlaylistMovesTest, CopiedPresetsGoRightAfterTheTargetPreset)
{
    Move(9, {1, 2}, true);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"b1", "a1", "a2", "b2"}));
    Move(8, {3}, true);
    EXPECT_EQ(Names(1).front(), "a3");
    // Copies leave their source as it was, so A keeps its seven presets after giving three.
    EXPECT_EQ(A().size(), 7u);
}

TEST_F(PlaylistMovesTest, APasteWhoseTargetPresetIsGoneGoesToTheEndOfItsPlaylist)
{
    // Posted after B's last preset (row 10); B's rows go before the task runs.
    ASSERT_EQ(Playlists().mRows.size(), 12u);
    mView->MoveItems(10, {1, 2}, true, false);
    ASSERT_EQ(Db().execute("DELETE FROM Preset_Playlists WHERE playlist_key = "
                           "(SELECT key_id FROM Playlists WHERE name = 'B')",
                           nullptr, nullptr),
              0);
    Playlists().LoadPlaylists();
    // B still exists but is empty, so its end is also its start and the pasted presets become its
    // only rows.
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(A(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
}

TEST_F(PlaylistMovesTest, APasteWhosePlaylistIsGonePastesNothingAndWarnsOnce)
{
    mView->MoveItems(10, {1, 2}, true, false);
    for (const char* sql : {"DELETE FROM Preset_Playlists WHERE playlist_key = "
                            "(SELECT key_id FROM Playlists WHERE name = 'B')",
                            "DELETE FROM Playlists WHERE name = 'B'", "UPDATE Playlists SET idx = 1 WHERE name = 'C'"})
        ASSERT_EQ(Db().execute(sql, nullptr, nullptr), 0) << sql;
    Playlists().LoadPlaylists();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "C"}));
    // C has taken index 1 from B, so a paste that went by the old index would have landed here.
    EXPECT_TRUE(Names(1).empty());
    EXPECT_EQ(A(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
    EXPECT_EQ(Count("Paste: the playlist B is gone, nothing pasted"), 1u);
}

TEST_F(PlaylistMovesTest, AFailedPlaylistCopyIsToldOnce)
{
    const std::string root = Playlists().GetFolder();
    // A plain file in place of the playlist folder makes it impossible to create folders for the
    // copies.
    std::filesystem::remove_all(root);
    CoreTest::WriteFile(root, "not a folder");
    Move(10, {0, 8}, true);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitleText(), "Copy/Paste Error");
    EXPECT_EQ(mPopup->GetMessageText(), "An error occured while copying playlists.");
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PlaylistMovesTest, ATaskOfAViewThatIsGoneDoesNothing)
{
    mView->MoveItems(4, {5, 7}, false, false);
    mView->MoveItems(10, {0}, true, false);
    // Destroying the root takes the view with it while both tasks are still queued; the controller
    // and database live on to be checked.
    mRoot.reset();
    mView = nullptr;
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(A(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PlaylistMovesTest, TheDeletionNamesWhatItDeletes)
{
    // Presets that lie in a selected playlist go with it and are not counted: rows 0, 1 and 2 are
    // one Song, whereas b1 and b2 beside A count as two Presets.
    const std::vector<std::pair<std::set<int>, std::string>> cases{
        {{0, 1, 2}, "Are you sure you want to delete 1 Song ?"},
        {{0, 9, 10}, "Are you sure you want to delete 1 Song and 2 Presets ?"},
        {{0, 8}, "Are you sure you want to delete 2 Songs ?"},
        {{3, 9}, "Are you sure you want to delete 2 Presets ?"}};
    for (const auto& [rows, message] : cases)
    {
        Select(rows);
        mView->DeleteCurrentSelection();
        EXPECT_TRUE(mPopup->isVisible());
        EXPECT_EQ(mPopup->GetMessageText(), message);
        // Button 1 cancels and button 0 confirms.
        PressPopupButton(1);
        EXPECT_FALSE(mPopup->isVisible());
    }
    // Cancel changed nothing.
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(A().size(), 7u);
    // With nothing selected there is nothing to ask, so no question opens.
    mView->SetSelectedRow(-1);
    mView->DeleteCurrentSelection();
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(PlaylistMovesTest, OkDeletesThePlaylistsHighestFirst)
{
    Select({0, 8});
    mView->DeleteCurrentSelection();
    PressPopupButton(0);
    EXPECT_EQ(PlaylistNames(), std::vector<std::string>{"C"});
    const std::vector<std::string> lines = Lines("Delete Playlist ");
    ASSERT_EQ(lines.size(), 2u);
    // Deleting index 0 first would move B down to 0, and the following delete of index 1 would hit
    // C.
    EXPECT_NE(lines[0].find("Delete Playlist 1"), std::string::npos);
    EXPECT_NE(lines[1].find("Delete Playlist 0"), std::string::npos);
}

TEST_F(PlaylistMovesTest, OkDeletesPresetsOfOtherPlaylists)
{
    Select({3, 9});
    mView->DeleteCurrentSelection();
    PressPopupButton(0);
    EXPECT_EQ(A(), (std::vector<std::string>{"a1", "a2", "a4", "a5", "a6", "a7"}));
    EXPECT_EQ(Names(1), std::vector<std::string>{"b2"});
}

TEST_F(PlaylistMovesTest, OkDeletesThePlaylistAskedForEvenAfterARenumbering)
{
    Select({8});
    mView->DeleteCurrentSelection();
    // A goes by another path while the question is open: B and C move up.
    std::vector<int32_t> first{0};
    Playlists().DeletePlaylists(first);
    // B is now at index 0 and C at index 1, so an index remembered from when the question opened
    // would delete C instead of B.
    PressPopupButton(0);
    EXPECT_EQ(PlaylistNames(), std::vector<std::string>{"C"});
}
} // namespace
} // namespace PlaylistViewTest
