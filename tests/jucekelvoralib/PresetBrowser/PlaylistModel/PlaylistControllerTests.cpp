// Whole playlists on a real database and real folders: names made unique, refused names,
// positions, deletion with its copies (and without, while another connection holds the
// file), selection with its loads, autosave and refusals, and program changes.

#include "PlaylistFixture.h"

namespace
{
using namespace PlaylistTest;

// Adds nothing to the fixture; it names the suite for whole-list tests and is the base of the
// deletion and selection fixtures.
class PlaylistListsTest : public PlaylistFixture
{
};

TEST_F(PlaylistListsTest, UntitledPlaylistsAreNumberedFromOne)
{
    // The first name stays bare and the count starts with the second, so three calls end at "(2)".
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Playlists().CreateUntitledPlaylist());
    EXPECT_EQ(PlaylistNames(),
              (std::vector<std::string>{"0 Untitled Song", "1 Untitled Song (1)", "2 Untitled Song (2)"}));
    for (const char* name : {"Untitled Song", "Untitled Song (1)", "Untitled Song (2)"})
        EXPECT_TRUE(fs::is_directory(PlaylistFolder(name))) << name;
    // Every reload marks the project modified.
    EXPECT_TRUE(mController->GetProjectController().IsModified());
}

TEST_F(PlaylistListsTest, AUniqueNameDropsItsNumberFirst)
{
    // Index -1 appends, and true asks for a unique name. "Song (3)" is cut to "Song", which is
    // free. The second call is cut the same way, finds "Song" taken and becomes "Song (1)", not
    // "Song (4)".
    EXPECT_TRUE(Playlists().CreatePlaylist("Song (3)", -1, true));
    EXPECT_TRUE(Playlists().CreatePlaylist("Song (3)", -1, true));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 Song", "1 Song (1)"}));
    // Names are one in any letter case.
    EXPECT_FALSE(Playlists().CreatePlaylist("song", -1, false));
    EXPECT_EQ(CountRows("Playlists"), 2u);
    EXPECT_FALSE(fs::exists(PlaylistFolder("song")));
}

TEST_F(PlaylistListsTest, APlaylistInsertedAtAnIndexMovesTheLaterOnes)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(Playlists().CreatePlaylist(name, -1, false));
    // Taking index 1 moves B from 1 to 2 and C from 2 to 3.
    EXPECT_TRUE(Playlists().CreatePlaylist("New", 1, false));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 A", "1 New", "2 B", "3 C"}));
    // An index past the end appends: with four playlists, 9 becomes 4.
    EXPECT_TRUE(Playlists().CreatePlaylist("Last", 9, false));
    EXPECT_EQ(PlaylistNames().back(), "4 Last");
}

TEST_F(PlaylistListsTest, NamesThatCannotBeAFolderOfTheirOwnAreRefused)
{
    const std::string root = Playlists().GetFolder();
    // Besides names that are no plain folder name, this covers names reserved in the playlists'
    // folder, such as that of the playlist file kept there, in several letter cases.
    for (const char* name : {"", "a/b", "..", "CON", " x", "x.", "tmp", "__TMP__", "Tmp", "Plugin.Concert.xml.bck_1",
                             "plugin.concert.xml"})
    {
        EXPECT_FALSE(Playlists().CreatePlaylist(name, -1, false)) << name;
        // Asking for a unique name does not rescue a refused one: "tmp" is not turned into "tmp
        // (1)".
        EXPECT_FALSE(Playlists().CreatePlaylist(name, -1, true)) << name;
    }
    EXPECT_EQ(CountRows("Playlists"), 0u);
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(PlaylistListsTest, AFolderThatCannotBeMadeLeavesNoRow)
{
    const std::string root = Playlists().GetFolder();
    fs::remove_all(root);
    // With a regular file where the root folder was, no folder can be made below it.
    CoreTest::WriteFile(root, "not a folder");
    EXPECT_FALSE(Playlists().CreatePlaylist("Live", -1, false));
    EXPECT_EQ(CountRows("Playlists"), 0u);
    EXPECT_EQ(Count("Playlist folder " + root + "/Live could not be created"), 1u);
}

// Four playlists filled from one preset file: A, B and D hold one copy each, C holds two. The
// tests delete A and C, so both a neighbour between them and one after them has to survive.
class PlaylistDeletionTest : public PlaylistListsTest
{
protected:
    void SetUp() override
    {
        PlaylistListsTest::SetUp();
        SPresetFields fields;
        fields.mCharacteristics = {{"Styles", {"Ambient"}}};
        const std::string preset = WritePreset("Pack", "p", fields);
        FillPlaylists(Playlists(), {{"A", {preset}}, {"B", {preset}}, {"C", {preset, preset}}, {"D", {preset}}});
        // The keys are collected now because KeyOf needs the paths and rows that the deletion
        // removes. One copy in A and two in C make three.
        for (int32_t playlist : {0, 2})
            for (const SPlaylistPreset& copy : Playlists().mPlaylists[static_cast<size_t>(playlist)].mPresets)
                mDeletedKeys.push_back(KeyOf(copy.mFilePath));
        ASSERT_EQ(mDeletedKeys.size(), 3u);
    }
    // Runs the statement once for each collected key and adds up the counts, so sql needs exactly
    // one placeholder, for the key.
    uint64_t RowsOfDeletedCopies(const std::string& sql)
    {
        uint64_t rows = 0;
        for (const std::string& key : mDeletedKeys)
            rows += Db().ExecuteCount(sql, {std::stoll(key)});
        return rows;
    }
    std::vector<std::string> mDeletedKeys;
};

TEST_F(PlaylistDeletionTest, DeletedPlaylistsTakeTheirCopiesAndFolders)
{
    // Shows that the copies have such rows to begin with; without this the zero checked after the
    // deletion would prove nothing.
    EXPECT_GT(RowsOfDeletedCopies("SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = ?"), 0u);
    // Both indices mean positions before the deletion. If removing 0 shifted the list first, index
    // 2 would hit D instead of C.
    std::vector<int32_t> indices{0, 2};
    Playlists().DeletePlaylists(indices);
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 B", "1 D"}));
    EXPECT_FALSE(fs::exists(PlaylistFolder("A")));
    EXPECT_FALSE(fs::exists(PlaylistFolder("C")));
    EXPECT_TRUE(fs::is_directory(PlaylistFolder("B")));
    EXPECT_EQ(RowsOfDeletedCopies("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?"), 0u);
    EXPECT_EQ(RowsOfDeletedCopies("SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = ?"), 0u);
    EXPECT_EQ(RowsOfDeletedCopies("SELECT COUNT(*) FROM Preset_Playlists WHERE preset_key = ?"), 0u);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 p"}));
    // D has moved up from index 3 to 1, and its copy is still on disk although it came from the
    // same preset as the deleted ones.
    EXPECT_TRUE(fs::exists(PresetPath(1, 0)));
}

TEST_F(PlaylistDeletionTest, ABusyDatabaseDeletesNothingAndKeepsTheFolders)
{
    // Keeps the wait for the lock short, as the other connection does not let go until the call is
    // over.
    Playlists().GetDatabase().SetBusyTimeout(10);
    DatabaseTest::RawConnection other(DatabaseFile());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write of its own, so the
    // deletion cannot get it.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), 0);
    std::vector<int32_t> indices{0, 2};
    Playlists().DeletePlaylists(indices);
    ASSERT_EQ(other.Exec("ROLLBACK"), 0);
    // Reads the lists again, so the names below come from the database and not from what memory
    // still held.
    Playlists().LoadPlaylists();
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 A", "1 B", "2 C", "3 D"}));
    for (const char* name : {"A", "C"})
        EXPECT_TRUE(fs::is_directory(PlaylistFolder(name))) << name;
    EXPECT_EQ(RowsOfDeletedCopies("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?"), 3u);
    // The second copy in C; its file must stay as long as its row does.
    EXPECT_TRUE(fs::exists(PresetPath(2, 1)));
}

TEST_F(PlaylistDeletionTest, DeletingAllEmptiesTheList)
{
    EXPECT_TRUE(Playlists().DeleteAllPlaylists());
    EXPECT_TRUE(Playlists().mRows.empty());
    EXPECT_EQ(CountRows("Playlists"), 0u);
    // Only the playlist file stays, now without playlists.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Playlists().GetFolder()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"plugin.concert.xml"});
    EXPECT_EQ(CoreTest::ReadFile(Playlists().GetFilePath()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n\n");
}

TEST_F(PlaylistListsTest, ClearingBeforeAFileLoadKeepsTheRowsOfTheCopiesTheFileNames)
{
    FillPlaylists(Playlists(), {{"Live", {WritePreset("Pack", "a"), WritePreset("Pack", "b")}}});
    const std::string kept = PresetPath(0, 0);
    const std::string dropped = PresetPath(0, 1);
    // Row 1 is the first preset below the header. It is set by hand so that the reset to -1 can be
    // seen.
    Playlists().mCurrentRow = 1;
    // Describes the playlist as a file would, with the path relative to the playlist's folder, and
    // names only the first of its two presets.
    const SPlaylist keep{0, "Live", "", {{0, fs::path(kept).lexically_relative(PlaylistFolder("Live")).string(), "a"}}};
    Playlists().ClearPlaylistsInDatabase({keep});
    EXPECT_TRUE(Playlists().mRows.empty());
    EXPECT_EQ(Playlists().mCurrentRow, -1);
    EXPECT_EQ(CountRows("Playlists"), 0u);
    // The links go for both presets, even for the one whose own row is kept.
    EXPECT_EQ(CountRows("Preset_Playlists"), 0u);
    EXPECT_FALSE(KeyOf(kept).empty());
    EXPECT_TRUE(KeyOf(dropped).empty());
    // No file goes: the file load that follows decides.
    EXPECT_TRUE(fs::exists(dropped));
}

TEST_F(PlaylistListsTest, APlaylistOutOfRangeIsLoggedAndEmpty)
{
    Playlists().LoadPlaylists();
    EXPECT_TRUE(Playlists().mRows.empty());
    EXPECT_TRUE(Playlists().GetPlaylist(0).mName.empty());
    EXPECT_EQ(Count("[PlaylistController] Error : GetPlaylist() called with argument 0 when there is only 0 "
                    "playlists."),
              1u);
}

TEST_F(PlaylistListsTest, NotesAreKeptWithTheirPlaylist)
{
    ASSERT_TRUE(Playlists().CreatePlaylist("Live", -1, false));
    // The apostrophe would end a quoted SQL string if the note were pasted into the statement
    // unescaped.
    Playlists().SetPlaylistNotes(0, "it's loud");
    // There is only playlist 0, so this call must change nothing; the checks below would show it
    // if the note went to the wrong row.
    Playlists().SetPlaylistNotes(1, "nowhere");
    EXPECT_EQ(Playlists().GetPlaylist(0).mNotes, "it's loud");
    EXPECT_EQ(Text("SELECT notes FROM Playlists"), "it's loud");
}

// Rows: 0 "One", 1 a, 2 b, 3 "Two", 4 c, 5 d.
class PlaylistSelectionTest : public PlaylistListsTest
{
protected:
    void SetUp() override
    {
        PlaylistListsTest::SetUp();
        FillPlaylists(Playlists(), {{"One", {WritePreset("Pack", "a"), WritePreset("Pack", "b")}},
                                    {"Two", {WritePreset("Pack", "c"), WritePreset("Pack", "d")}}});
        mController->setToolbarComponent(&mToolbar);
        // Filling the playlists may already have made the views record calls, so the tests start
        // from empty lists.
        mFirstView.mCalls.clear();
        mSecondView.mCalls.clear();
    }
};

TEST_F(PlaylistSelectionTest, RowsOutsideTheListAreRefused)
{
    // The nearest refused values on both sides: -1 is valid and means no row, and the rows run
    // from 0 to 5.
    for (const int32_t row : {-2, 6})
        EXPECT_FALSE(Playlists().SelectPreset(row, false, false)) << row;
    EXPECT_EQ(Playlists().mCurrentRow, -1);
    EXPECT_TRUE(mFirstView.mCalls.empty());
    EXPECT_TRUE(LoaderCalls().empty());
}

TEST_F(PlaylistSelectionTest, EachRowNamesItsPlaylistAndPosition)
{
    ASSERT_TRUE(Playlists().CreatePlaylist("Three", -1, false));
    // Rows: 0 One, 1 a, 2 b, 3 Two, 4 c, 5 d, 6 Three (empty).
    const struct
    {
        int32_t row;
        int32_t playlist;
        // Counts from 0 below the header and is -1 for a header or a row outside the list. Row 5
        // lies two below header 3, so its position is 1.
        int32_t position;
    } cases[] = {{-1, -1, -1}, {0, 0, -1}, {1, 0, 0}, {2, 0, 1}, {3, 1, -1},
                 {5, 1, 1},    {6, 2, -1}, {7, -1, -1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Playlists().GetPlaylistOfRow(c.row), c.playlist) << c.row;
        EXPECT_EQ(Playlists().GetPresetPositionOfRow(c.row), c.position) << c.row;
    }
    EXPECT_EQ(Playlists().FindHeaderRow(0), 0);
    EXPECT_EQ(Playlists().FindHeaderRow(1), 3);
    // An empty playlist still has its header row, directly after the last preset of the one
    // before.
    EXPECT_EQ(Playlists().FindHeaderRow(2), 6);
    EXPECT_EQ(Playlists().FindHeaderRow(3), -1);
}

TEST_F(PlaylistSelectionTest, APresetRowLoadsOnceAndAHeaderKeepsTheRow)
{
    EXPECT_TRUE(Playlists().SelectPreset(1, false, false));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin 0"}));
    EXPECT_EQ(Playlists().GetCurrentPreset().mName, "a");
    // The same file again: nothing loads.
    EXPECT_TRUE(Playlists().SelectPreset(1, false, false));
    EXPECT_EQ(Loaded().size(), 1u);
    mFirstView.mCalls.clear();
    mSecondView.mCalls.clear();
    // Choosing a header succeeds without moving: the views are told row 1 again, so they can go
    // back to it.
    EXPECT_TRUE(Playlists().SelectPreset(3, false, false));
    EXPECT_EQ(Playlists().mCurrentRow, 1);
    for (const RecordingPlaylistView* view : {&mFirstView, &mSecondView})
        EXPECT_EQ(view->mCalls, (std::vector<std::string>{"scroll 1", "current 1"}));
    // -1 clears the current row; the views hear of it, but nothing is loaded.
    EXPECT_TRUE(Playlists().SelectPreset(-1, false, false));
    EXPECT_EQ(mFirstView.mCalls.back(), "current -1");
    EXPECT_EQ(Loaded().size(), 1u);
}

// The browser leaves the playlist's navigation alone: while a row is current, next and
// previous step through the playlist's presets; without one they leave the playlist be.
TEST_F(PlaylistSelectionTest, NextAndPreviousStayInThePlaylistWhileARowIsCurrent)
{
    ASSERT_TRUE(Playlists().SelectPreset(1, false, false));
    // The answer is -1 although a preset was chosen; the step shows only in the playlist, which
    // goes from row 1 to row 2.
    EXPECT_EQ(mController->SelectNextPreset(), -1);
    EXPECT_EQ(Playlists().GetCurrentPreset().mName, "b");
    EXPECT_EQ(mController->SelectPreviousPreset(), -1);
    EXPECT_EQ(Playlists().GetCurrentPreset().mName, "a");

    ASSERT_TRUE(Playlists().SelectPreset(-1, false, false));
    mController->SelectNextPreset();
    EXPECT_EQ(Playlists().mCurrentRow, -1);
}

TEST_F(PlaylistSelectionTest, AModifiedCopyIsSavedBeforeTheNextLoadOnlyWhenAutosaveIsOn)
{
    struct SCase
    {
        const char* mLabel;
        bool mSet;
        float mBypass;
        std::vector<std::string> mEvents;
    };
    // The preference is a bypass, so 1 turns autosave off and 0 turns it on, while a missing one
    // counts as off. In the "on" case nothing is saved before b, when no row was current yet; the
    // save comes between b and c.
    const SCase cases[] = {
        {"absent", false, 0.0f, {"init 0 b", "init 0 c"}},
        {"bypassed", true, 1.0f, {"init 0 b", "init 0 c"}},
        {"on", true, 0.0f, {"init 0 b", "save", "init 0 c"}},
    };
    for (const SCase& item : cases)
    {
        mManager.mPreferences.clear();
        if (item.mSet)
            mManager.mPreferences[kPrefBypassPlaylistPresetAutosave] = item.mBypass;
        // Clears the row left by the case before, so that each case starts without a current
        // preset.
        Playlists().SelectPreset(-1, true, true);
        EditCopy(true);
        LoaderCalls().clear();
        Playlists().SelectPreset(2, false, false);
        Playlists().SelectPreset(4, false, false);
        // Reduces the recorded calls to saves and loads: "apply" is dropped, and a load is
        // rewritten with the bare file name so that it matches the table.
        std::vector<std::string> events;
        for (const std::string& call : LoaderCalls())
            if (call == "save")
                events.push_back(call);
            else if (call != "apply")
                events.push_back("init 0 " + fs::path(call.substr(0, call.rfind(' '))).filename().string());
        EXPECT_EQ(events, item.mEvents) << item.mLabel;
    }
}

TEST_F(PlaylistSelectionTest, ARefusedLoadKeepsTheLoadedRow)
{
    ASSERT_TRUE(Playlists().SelectPreset(1, false, false));
    mManager.mCalls.clear();
    mFirstView.mCalls.clear();
    // Makes the loader answer the next load with 1, which the controller takes as a refusal.
    mManager.mLoader.mAnswers = {1};
    EXPECT_FALSE(Playlists().SelectPreset(4, false, false));
    EXPECT_EQ(Playlists().mCurrentRow, 1);
    // The change had already been announced by "begin", so a refused load has to be closed by
    // "cancel".
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin 0", "cancel"}));
    EXPECT_EQ(mFirstView.mCalls, (std::vector<std::string>{"scroll 1", "current 1"}));
}

TEST_F(PlaylistSelectionTest, ProgramChangesCountFromTheProgramChangePlaylist)
{
    struct SCase
    {
        int32_t mPlaylist;
        int32_t mProgram;
        bool mSelected;
        int32_t mRow;
    };
    // Programs count presets from the start of the chosen playlist and run on into the next, with
    // -1 counting from the first. One holds programs 0 and 1, so program 2 from there is c in row
    // 4, and program 4 is past the last of four presets. The cases build on each other: a refused
    // one expects the row the case before it left.
    const SCase cases[] = {{-1, 0, true, 1}, {0, 2, true, 4}, {0, 4, false, 4}, {1, 0, true, 4}, {1, 1, true, 5},
                           {1, 2, false, 5}, {0, -1, false, 5}};
    for (const SCase& item : cases)
    {
        Playlists().mProgramChangePlaylist = item.mPlaylist;
        EXPECT_EQ(Playlists().SelectPresetByProgram(item.mProgram), item.mSelected) << item.mProgram;
        EXPECT_EQ(Playlists().mCurrentRow, item.mRow) << item.mProgram;
    }
    // The program of the current preset loads it again: a program change brings back its sound.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"a", "c", "c", "d"}));
    // The host's bank select names a playlist only when there is one.
    Playlists().SetCurrentBank(2);
    EXPECT_EQ(Playlists().mProgramChangePlaylist, 0);
    Playlists().SetCurrentBank(1);
    EXPECT_EQ(Playlists().mProgramChangePlaylist, 1);
    EXPECT_EQ(Playlists().GetBankCount(), 2);
    // Two headers and four presets.
    EXPECT_EQ(Playlists().GetRowCount(), 6);
}

TEST_F(PlaylistSelectionTest, AReloadFindsTheCurrentPresetByItsFile)
{
    ASSERT_TRUE(Playlists().SelectPreset(4, false, false));
    // The new playlist is empty and adds just its header in front, which moves c from row 4 to row
    // 5. The preset stays the current one, so it is not loaded a second time.
    ASSERT_TRUE(Playlists().CreatePlaylist("First", 0, false));
    EXPECT_EQ(Playlists().mCurrentRow, 5);
    EXPECT_EQ(Playlists().GetCurrentPreset().mName, "c");
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(Playlists().FindPresetRowByPath(Playlists().GetCurrentPreset().mFilePath), 5);
    // An empty path must match no row, headers included.
    EXPECT_EQ(Playlists().FindPresetRowByPath(""), -1);
}
} // namespace

namespace
{
// A view whose handler does something of its own while the selection runs.
class ActingPlaylistView : public RecordingPlaylistView
{
public:
    void OnCurrentRowChanged(int32_t row) override
    {
        // The call is recorded before the action runs, so it is kept even when the action throws.
        RecordingPlaylistView::OnCurrentRowChanged(row);
        if (mAct)
            mAct();
    }
    // Runs inside SelectPreset, while that selection is still under way. Left empty, the view only
    // records.
    std::function<void()> mAct;
};

TEST_F(PlaylistSelectionTest, EachSelectionTellsTheViewsAndPublishesThePosition)
{
    // Rows: 0 header One, 1 a, 2 b, 3 header Two, 4 c, 5 d.
    struct SCase
    {
        int32_t mRow;
        bool mSelectOnly;
        int32_t mCurrent;
        std::vector<std::string> mLoaded;
        std::vector<std::string> mViewCalls;
        std::vector<float> mPositions;
    };
    // The cases run in order on one controller, so the header case finds row 1 current from the
    // two before it. A select-only choice moves the row and publishes it without a load. Clearing
    // the row tells the views but publishes no position.
    const SCase cases[] = {
        {1, false, 1, {"a"}, {"scroll 1", "current 1"}, {1.0f}},
        // The same preset again: nothing loads, the rest happens again.
        {1, false, 1, {}, {"scroll 1", "current 1"}, {1.0f}},
        // A header keeps the row.
        {3, false, 1, {}, {"scroll 1", "current 1"}, {1.0f}},
        {5, true, 5, {}, {"scroll 5", "current 5"}, {5.0f}},
        {-1, false, -1, {}, {"current -1"}, {}},
    };
    for (const SCase& item : cases)
    {
        LoaderCalls().clear();
        mFirstView.mCalls.clear();
        mManager.mPositions.clear();
        EXPECT_TRUE(Playlists().SelectPreset(item.mRow, false, item.mSelectOnly)) << item.mRow;
        EXPECT_EQ(Playlists().mCurrentRow, item.mCurrent) << item.mRow;
        EXPECT_EQ(Loaded(), item.mLoaded) << item.mRow;
        EXPECT_EQ(mFirstView.mCalls, item.mViewCalls) << item.mRow;
        EXPECT_EQ(mManager.mPositions, item.mPositions) << item.mRow;
    }
}

TEST_F(PlaylistSelectionTest, ASelectionFromAViewsHandlerIsRefused)
{
    ActingPlaylistView view;
    // Starts as true, so false can come only from the refused inner call.
    bool inner = true;
    view.mAct = [&] { inner = Playlists().SelectPreset(4, false, false); };
    Playlists().AddView(&view);
    EXPECT_TRUE(Playlists().SelectPreset(1, false, false));
    // The view is a local, and the controller keeps its address, so it has to be taken off the
    // list before the test ends.
    Playlists().RemoveView(&view);
    EXPECT_FALSE(inner);
    // The outer selection goes through to its end, and row 4 is neither chosen nor loaded.
    EXPECT_EQ(Playlists().mCurrentRow, 1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"a"}));
}

TEST_F(PlaylistSelectionTest, ASelectionThatThrowsDoesNotRefuseTheNextOnes)
{
    ActingPlaylistView view;
    // Throws an int, so a handler that catches only std::exception would not stop it.
    view.mAct = [] { throw 7; };
    Playlists().AddView(&view);
    EXPECT_ANY_THROW(Playlists().SelectPreset(1, false, false));
    // Without this the view would throw again during the next selection.
    Playlists().RemoveView(&view);
    // Selections made during another are refused, so the mark of a running selection has to be
    // cleared when an exception leaves SelectPreset; otherwise this call would answer false.
    EXPECT_TRUE(Playlists().SelectPreset(4, false, false));
    EXPECT_EQ(Playlists().GetCurrentPreset().mName, "c");
}
} // namespace
