// The presets of playlists on a real database and real files: the identity and place of a
// copy, positions and the limit, the current preset kept through an insertion, moves within
// and across playlists (and a move whose folder cannot go), renames with the removal task,
// and the unique folder ids.

#include "PlaylistFixture.h"

#include <set>

namespace
{
using namespace PlaylistTest;

// Tests here act through the playlist controller and compare what must agree afterwards: loaded
// lists, database rows, files on disk, log lines. Two kinds of index occur. A position counts the
// presets of one playlist from 0; a row counts a flat list in which a playlist's header comes
// first and its entries follow. With one playlist holding A and B, row 0 is the header, row 1 is A
// (position 0) and row 2 is B. SelectPreset and mCurrentRow use rows; AddPresetsToPlaylist,
// MovePreset and RenamePreset take a playlist and a position.
class PlaylistPresetsTest : public PlaylistFixture
{
protected:
    // Writes a source file per name in the pack "Pack" and reads it back, so the tests add presets
    // that really exist on disk. The order of the names is kept, which the position checks rely
    // on.
    std::vector<PresetData> Presets(const std::vector<std::string>& names)
    {
        std::vector<PresetData> presets;
        for (const std::string& name : names)
            presets.push_back(ReadPreset(WritePreset("Pack", name)));
        return presets;
    }
    // Takes pairs of playlist name and preset names, in playlist order. An empty list of names
    // gives an empty playlist, which several tests use as a target.
    void Fill(const std::vector<std::pair<std::string, std::vector<std::string>>>& lists)
    {
        std::vector<SPlaylistFill> fills;
        for (const auto& list : lists)
        {
            std::vector<std::string> files;
            for (const std::string& name : list.second)
                files.push_back(WritePreset("Pack", name));
            fills.push_back({list.first, files});
        }
        FillPlaylists(Playlists(), fills);
    }
    // The copy folder (ten hexadecimal digits) of a preset of a playlist.
    std::string CopyFolder(int32_t playlist, int32_t index)
    {
        // A copy lies at <playlist>/<id>/User/<pack>/<name>, so the three steps up drop the name,
        // the pack and "User" and end at the id folder.
        return fs::path(PresetPath(playlist, index)).parent_path().parent_path().parent_path().string();
    }
};

TEST_F(PlaylistPresetsTest, AFactoryPresetBecomesAUserCopyInAFolderOfItsOwn)
{
    ASSERT_TRUE(Playlists().CreatePlaylist("Live", -1, false));
    SPresetFields fields;
    fields.mFactory = true;
    fields.mComment = "what I wrote";
    PresetData factory = ReadPreset(WritePreset("Factory", "Warm", fields));
    ASSERT_TRUE(factory.mId.mFactory);
    // Given a value first, so that finding it empty in the copy shows it was cleared and not
    // merely unset.
    factory.mId.mExtraText = "left behind";
    // The same preset goes in twice: both copies bear the name Warm, so only separate id folders
    // keep one file from replacing the other. Position -1 appends.
    Playlists().AddPresetsToPlaylist({factory, factory}, 0, -1);

    ASSERT_EQ(PresetNames(0), (std::vector<std::string>{"0 Warm", "1 Warm"}));
    // The playlist folder is a plain path used inside a pattern, so its special characters are
    // escaped first; a dot in it would otherwise match any character. In the rest of the pattern
    // the second "User" is the pack, which replaces "Factory".
    const std::regex layout(std::regex_replace(PlaylistFolder("Live"), std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                               R"(\$&)") +
                            "/[0-9a-f]{10}/User/User/Warm");
    for (int32_t index : {0, 1})
        EXPECT_TRUE(std::regex_match(PresetPath(0, index), layout)) << PresetPath(0, index);
    EXPECT_NE(CopyFolder(0, 0), CopyFolder(0, 1));

    PresetData copy;
    // Read from the disk and not from the loaded list, so the new identity is shown to be in the
    // file itself. The former pack and name survive only in the two original-name fields.
    ASSERT_TRUE(ReadPresetFile(PresetPath(0, 0), copy, false, false, false));
    EXPECT_EQ(copy.mId.mPack, "User");
    EXPECT_FALSE(copy.mId.mFactory);
    EXPECT_EQ(copy.mId.mOriginalPackName, "Factory");
    EXPECT_EQ(copy.mId.mOriginalPresetName, "Warm");
    EXPECT_EQ(copy.mId.mPlaylistPreset, 1);
    EXPECT_TRUE(copy.mId.mExtraText.empty());
    EXPECT_EQ(copy.mId.mComment, "what I wrote");
    // The copy is a preset row of its own.
    EXPECT_FALSE(KeyOf(PresetPath(0, 0)).empty());
}

// A copy is the playlist's own: its row is hidden from the browser's lists. A library that
// stored its copies visible has them hidden at the next reload of the playlists, and only
// them: a row the playlist folder holds without a link, a linked row elsewhere and one in a
// folder that merely begins like the playlist folder keep showing.
TEST_F(PlaylistPresetsTest, CopiesAreHiddenFromTheBrowserAndOnlyTheLinkedOnesOfThePlaylistFolderAreMended)
{
    Fill({{"Live", {"A"}}});
    const std::string copy = PresetPath(0, 0);
    ASSERT_EQ(Text("SELECT hide_in_browser FROM Preset_Id WHERE file_path = ?", {copy}), "1");

    const std::string source = KeyOf(copy);
    const std::string playlist = Text("SELECT key_id FROM Playlists WHERE idx = 0 AND instrument_id = 51");
    // Clones the copy's row under another path, made visible. A linked clone goes to position 9 of
    // the playlist, well behind the copy at 0, so the copy can still be found at position 0 after
    // the reload. A failed ASSERT in here leaves the lambda only, and the test runs on.
    const auto addRow = [&](const std::string& path, bool linked) {
        ASSERT_EQ(Db().executeValues("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, "
                                     "time_last_save, hide_in_browser) SELECT name, instrument_key, sound_designer, "
                                     "pack, ?, time_last_save, 0 FROM Preset_Id WHERE key_id = ?",
                                     {path, std::stoll(source)}, nullptr, nullptr),
                  0);
        if (linked)
            ASSERT_EQ(Db().executeValues("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, ?, 9)",
                                         {std::stoll(KeyOf(path)), std::stoll(playlist)}, nullptr, nullptr),
                      0);
    };
    // These three rows each miss one condition for being hidden: this one has no link, the next
    // lies outside the playlist folder, and the last is in a sibling folder whose path starts with
    // the same characters. A bare prefix comparison without the separator would wrongly hide that
    // last one.
    const std::string unlinked = PlaylistFolder("Live") + "/0123456789/User/Pack/Unlinked";
    const std::string elsewhere = WritePreset("Pack", "Elsewhere");
    const std::string alike = Playlists().GetFolder() + "Old/Live/0123456789/User/Pack/Alike";
    addRow(unlinked, false);
    addRow(elsewhere, true);
    addRow(alike, true);
    // Puts the copy in the state of a library that stored it visible; the reload has to turn it
    // back to 1.
    ASSERT_EQ(Db().executeValues("UPDATE Preset_Id SET hide_in_browser = 0 WHERE file_path = ?", {copy}, nullptr,
                                 nullptr),
              0);
    // Counted after the clones are in, so an equal count later means the reload neither dropped
    // nor added a row.
    const size_t rows = CountRows("Preset_Id");

    Playlists().LoadPlaylists();

    const struct
    {
        const std::string& mPath;
        const char* mHidden;
    } expected[] = {{copy, "1"}, {unlinked, "0"}, {elsewhere, "0"}, {alike, "0"}};
    for (const auto& row : expected)
        EXPECT_EQ(Text("SELECT hide_in_browser FROM Preset_Id WHERE file_path = ?", {row.mPath}), row.mHidden)
            << row.mPath;
    EXPECT_EQ(CountRows("Preset_Id"), rows);
    EXPECT_TRUE(fs::exists(copy));
    ASSERT_FALSE(Playlists().mPlaylists.empty());
    EXPECT_EQ(PresetPath(0, 0), copy);
}

TEST_F(PlaylistPresetsTest, CopiesGoInAtTheirPositionInTheirOrder)
{
    Fill({{"Live", {"A", "B"}}});
    // Three presets at position 1 push B from 1 to 4 and keep their own order.
    Playlists().AddPresetsToPlaylist(Presets({"x", "y", "z"}), 0, 1);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 A", "1 x", "2 y", "3 z", "4 B"}));
    // Playlist -1 ends up in the only playlist there is, and position 99, beyond the five presets,
    // is taken as the end: the new one gets 5.
    Playlists().AddPresetsToPlaylist(Presets({"end"}), -1, 99);
    EXPECT_EQ(PresetNames(0).back(), "5 end");
}

TEST_F(PlaylistPresetsTest, APlaylistHoldsAtMost128Presets)
{
    Fill({{"Live", {}}, {"Other", {"A"}}});
    LinkPresets(0, 127);
    // 127 and 2 make 129, one over the limit. The whole batch is refused, even though its first
    // preset would have fitted; the single one added afterwards brings the list to exactly 128.
    Playlists().AddPresetsToPlaylist(Presets({"x", "y"}), 0, -1);
    EXPECT_EQ(Playlists().mPlaylists[0].mPresets.size(), 127u);
    EXPECT_EQ(Count("Presets could not be inserted into playlist Live because it would exceed the maximum number "
                    "of presets inside a playlist"),
              1u);
    Playlists().AddPresetsToPlaylist(Presets({"x"}), 0, -1);
    EXPECT_EQ(Playlists().mPlaylists[0].mPresets.size(), 128u);
}

TEST_F(PlaylistPresetsTest, APresetWhosePackCannotBeAFolderIsSkipped)
{
    Fill({{"Live", {}}});
    std::vector<PresetData> presets = Presets({"a", "climber", "b"});
    // Used as a folder name, this pack would lead out of the copy's own folder. Only this preset
    // is dropped: b closes the gap and gets position 1, not 2.
    presets[1].mId.mPack = "../x";
    Playlists().AddPresetsToPlaylist(presets, 0, -1);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 a", "1 b"}));
    EXPECT_EQ(Count("Preset ../x/climber could not be written"), 1u);
    EXPECT_FALSE(fs::exists(Playlists().GetFolder() + "/x"));
}

TEST_F(PlaylistPresetsTest, AddingBeforeTheCurrentPresetKeepsItWithoutALoad)
{
    Fill({{"P0", {"A", "B"}}, {"P1", {"C"}}});
    ASSERT_TRUE(Playlists().SelectPreset(1, false, false));
    // The selection made calls of its own; the records are emptied so that whatever they hold
    // later comes from the insertion.
    LoaderCalls().clear();
    mManager.mCalls.clear();
    Playlists().AddPresetsToPlaylist(Presets({"X"}), 0, 0);
    EXPECT_TRUE(LoaderCalls().empty());
    EXPECT_TRUE(mManager.mCalls.empty());
    // A was row 1, behind the header. X takes that row, so the current row has to move to 2 to
    // stay on A.
    EXPECT_EQ(Playlists().mCurrentRow, 2);
    EXPECT_EQ(Playlists().GetCurrentPreset().mName, "A");
}

TEST_F(PlaylistPresetsTest, DroppedFilesThatCannotBeReadAreLeftOut)
{
    Fill({{"Live", {}}});
    const std::string broken = mDir.File("broken");
    CoreTest::WriteFile(broken, "not a preset");
    // The unreadable file sits between two good ones, so the test shows both that the drop goes on
    // after a failure and that the positions stay without a hole.
    Playlists().DropInConcert({WritePreset("Pack", "a"), broken, WritePreset("Pack", "b")}, 0, -1);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 a", "1 b"}));
    EXPECT_EQ(Count("Preset " + broken + " could not be read"), 1u);
}

TEST_F(PlaylistPresetsTest, MovesWithinAPlaylistKeepThePositionsDense)
{
    struct SCase
    {
        int32_t mFrom;
        int32_t mTo;
        std::vector<std::string> mNames;
    };
    // The target is the position the preset has once the move is done: A moved from 0 to 2 gives
    // B, C, A, D. A target past the end, such as 9, means the last position, and 2 to 2 leaves the
    // order alone.
    const SCase cases[] = {{0, 2, {"B", "C", "A", "D"}}, {0, 9, {"B", "C", "D", "A"}}, {2, 2, {"A", "B", "C", "D"}},
                           {3, 0, {"D", "A", "B", "C"}}};
    for (const SCase& item : cases)
    {
        // Moves are stored, so each case starts again from A, B, C, D.
        Playlists().DeleteAllPlaylists();
        Fill({{"Live", {"A", "B", "C", "D"}}});
        Playlists().MovePreset(0, item.mFrom, 0, item.mTo);
        std::vector<std::string> expected;
        for (size_t i = 0; i < item.mNames.size(); ++i)
            expected.push_back(std::to_string(i) + " " + item.mNames[i]);
        EXPECT_EQ(PresetNames(0), expected) << item.mFrom << " to " << item.mTo;
    }
}

TEST_F(PlaylistPresetsTest, AMoveAcrossPlaylistsTakesTheCopyFolderAlong)
{
    Fill({{"From", {"A", "B", "C"}}, {"To", {"D"}}});
    // Folder and id are noted before the move, since afterwards the preset's path already points
    // into the other playlist.
    const std::string folder = CopyFolder(0, 0);
    const std::string name = fs::path(folder).filename().string();
    ASSERT_TRUE(Playlists().SelectPreset(1, false, false));
    LoaderCalls().clear();
    Playlists().MovePreset(0, 0, 1, 1);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 B", "1 C"}));
    EXPECT_EQ(PresetNames(1), (std::vector<std::string>{"0 D", "1 A"}));
    EXPECT_FALSE(fs::exists(folder));
    // The id folder moves under its old name, so the copy's path changes in its playlist part
    // only. The database row has to follow, or the key lookup by the new path would find nothing.
    EXPECT_EQ(CopyFolder(1, 1), PlaylistFolder("To") + "/" + name);
    EXPECT_TRUE(fs::exists(PresetPath(1, 1)));
    EXPECT_FALSE(KeyOf(PresetPath(1, 1)).empty());
    // The moved current preset stays current from its new place.
    EXPECT_EQ(Playlists().GetCurrentPreset().mFilePath, PresetPath(1, 1));
    EXPECT_TRUE(LoaderCalls().empty());

    // A folder of that name in the target: the copy gets another one.
    const std::string taken = PlaylistFolder("From") + "/" + fs::path(CopyFolder(0, 0)).filename().string();
    // From now begins with B, whose id is made to exist already in To. The move must pick a new id
    // instead of mixing the two folders, and must still clear the old folder away.
    fs::create_directories(PlaylistFolder("To") + "/" + fs::path(taken).filename().string());
    Playlists().MovePreset(0, 0, 1, 0);
    EXPECT_EQ(PresetNames(1), (std::vector<std::string>{"0 B", "1 D", "2 A"}));
    EXPECT_NE(fs::path(CopyFolder(1, 0)).filename(), fs::path(taken).filename());
    EXPECT_TRUE(fs::exists(PresetPath(1, 0)));
    EXPECT_FALSE(fs::exists(taken));
}

TEST_F(PlaylistPresetsTest, AMoveIntoAFullPlaylistDoesNothing)
{
    Fill({{"From", {"A"}}, {"Full", {}}});
    LinkPresets(1, 128);
    const std::string path = PresetPath(0, 0);
    // The limit has to stop the move before the folder is touched; otherwise the file would be
    // gone from a playlist that still lists it.
    Playlists().MovePreset(0, 0, 1, 0);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 A"}));
    EXPECT_EQ(Playlists().mPlaylists[1].mPresets.size(), 128u);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PlaylistPresetsTest, AFolderThatCannotMoveLeavesTheDatabaseAndTheFile)
{
    Fill({{"From", {"A", "B"}}, {"To", {"C"}}});
    const std::string path = PresetPath(0, 0);
    // The target playlist's folder is a file: nothing can be moved into it.
    fs::remove_all(PlaylistFolder("To"));
    CoreTest::WriteFile(PlaylistFolder("To"), "in the way");
    // The folder move fails here, so the database must keep the old path and both lists their
    // order. A row already pointing into To would name a file that does not exist.
    Playlists().MovePreset(0, 0, 1, 0);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 A", "1 B"}));
    EXPECT_EQ(PresetNames(1), (std::vector<std::string>{"0 C"}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Text("SELECT file_path FROM Preset_Id WHERE file_path = ?", {path}), path);
    EXPECT_EQ(Count("Failed to copy preset in playlists: " + CopyFolder(0, 0) + " cannot be copied to "), 1u);
}

TEST_F(PlaylistPresetsTest, RenamingToTheSameNameOrAnUnusableOneChangesNothing)
{
    Fill({{"Live", {"A"}}});
    const std::string path = PresetPath(0, 0);
    // The name it already has counts as success, though nothing is done. The names below are
    // refused: a trailing dot, an empty name, a path separator and a device name reserved on
    // Windows.
    EXPECT_TRUE(Playlists().RenamePreset(0, 0, "A"));
    for (const char* name : {"x.", "", "a/b", "CON"})
        EXPECT_FALSE(Playlists().RenamePreset(0, 0, name)) << name;
    EXPECT_FALSE(Playlists().RenamePreset(0, 5, "B"));
    EXPECT_FALSE(Playlists().RenamePreset(3, 0, "B"));
    EXPECT_EQ(PresetPath(0, 0), path);
    // Exactly one entry in the copy's folder shows that no refused rename left a second file
    // behind.
    const fs::directory_iterator files(fs::path(path).parent_path());
    EXPECT_EQ(std::distance(fs::begin(files), fs::end(files)), 1);
    EXPECT_TRUE(LoaderCalls().empty());
}

TEST_F(PlaylistPresetsTest, TheRenamedCurrentPresetLoadsFromItsNewFile)
{
    Fill({{"Live", {"A", "B"}}});
    ASSERT_TRUE(Playlists().SelectPreset(1, false, false));
    const std::string old = PresetPath(0, 0);
    LoaderCalls().clear();
    EXPECT_TRUE(Playlists().RenamePreset(0, 0, "Renamed"));
    // The old file is removed by a task that may outlast RenamePreset, so the check that it is
    // gone has to wait for the task to end.
    Playlists().WaitForRenameTask();
    const std::string renamed = fs::path(old).parent_path().string() + "/Renamed";
    EXPECT_EQ(PresetPath(0, 0), renamed);
    EXPECT_EQ(Playlists().mCurrentRow, 1);
    // The current preset's file has changed its path, so it is loaded again, and the first loader
    // call must already carry the new one.
    EXPECT_EQ(LoaderCalls().front(), "init 0 " + renamed + " check");
    EXPECT_FALSE(fs::exists(old));
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(renamed, preset, false, false, false));
    EXPECT_EQ(preset.mId.mName, "Renamed");
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE file_path = ?", {renamed}), "Renamed");
}

TEST_F(PlaylistPresetsTest, RenamingAnotherPresetKeepsTheCurrentOneAndItsEdits)
{
    Fill({{"Live", {"A", "B"}}});
    mController->setToolbarComponent(&mToolbar);
    mManager.mPreferences[kPrefBypassPlaylistPresetAutosave] = 0.0f;
    ASSERT_TRUE(Playlists().SelectPreset(1, false, false));
    EditCopy(true);
    LoaderCalls().clear();
    mManager.mCalls.clear();
    // Position 1 is row 2, while the current preset is A in row 1. A reload of A would throw away
    // its unsaved edit, hence the checks for no loader call, no manager call and a modified flag
    // still set.
    EXPECT_TRUE(Playlists().RenamePreset(0, 1, "Other"));
    Playlists().WaitForRenameTask();
    EXPECT_TRUE(LoaderCalls().empty());
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_TRUE(mManager.EditedPreset().mModified);
    EXPECT_EQ(Playlists().mCurrentRow, 1);
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 A", "1 Other"}));
}

TEST_F(PlaylistPresetsTest, RenamingThereAndBackLeavesTheFile)
{
    Fill({{"Live", {"A"}}});
    const std::string path = PresetPath(0, 0);
    // Slow retries: the second rename must not race the first removal.
    Playlists().SetRenameRetryDelay(std::chrono::milliseconds(250));
    EXPECT_TRUE(Playlists().RenamePreset(0, 0, "B"));
    // A is the old file of the first rename and the new file of the second. A removal of A still
    // pending from the first would delete the file now in use; only B may go.
    EXPECT_TRUE(Playlists().RenamePreset(0, 0, "A"));
    Playlists().WaitForRenameTask();
    EXPECT_EQ(PresetPath(0, 0), path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path() / "B"));
    EXPECT_FALSE(KeyOf(path).empty());
}

TEST_F(PlaylistPresetsTest, UniqueIdsAreHexadecimalDigitsInThePattern)
{
    const std::regex digits("[0-9a-f]{10}");
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i)
    {
        // Each percent sign becomes one hexadecimal digit and other characters stay, so "a-%-b"
        // keeps its five characters and a pattern without the sign comes back unchanged.
        const std::string id = Playlists().MakeUniqueId("%%%%%%%%%%");
        EXPECT_TRUE(std::regex_match(id, digits)) << id;
        ids.insert(id);
    }
    // Asks only that the ids vary, not that all twenty differ, since random ids may repeat.
    EXPECT_GT(ids.size(), 1u);
    EXPECT_EQ(Playlists().MakeUniqueId("no digits"), "no digits");
    EXPECT_EQ(Playlists().MakeUniqueId("a-%-b").size(), 5u);
    // One seed, one id.
    Playlists().SetIdSeedSource([] { return 7u; });
    // With a constant seed two calls agree, so no generator state carries over from one call to
    // the next. A caller needing a free folder name therefore has to check for an existing one.
    EXPECT_EQ(Playlists().MakeUniqueId("%%%%"), Playlists().MakeUniqueId("%%%%"));
}
} // namespace

namespace
{
TEST_F(PlaylistPresetsTest, TheCurrentRowStaysOnWhatItShowedThroughAnInsertion)
{
    // Rows: 0 header T, 1-5 its entries t0..t4 (positions 0-4), 6 header L, 7 its entry l0.
    struct SCase
    {
        const char* mLabel;
        int32_t mRow;
        int32_t mIndex;
        size_t mCount;
        int32_t mExpected;
    };
    // New presets go into T at mIndex. Rows behind the insertion shift by mCount: l0 goes from 7
    // to 9 and header L from 6 to 8, while header T stays at 0. Row 4 is t3 at position 3: an
    // insertion at 3 or 2 pushes it to 5, one at 4 lands behind it and leaves it at 4.
    const SCase cases[] = {
        {"entry of a later playlist", 7, 0, 2, 9},
        {"header of a later playlist", 6, 0, 2, 8},
        {"header of the target", 0, 0, 2, 0},
        {"entry 3, inserted at 3", 4, 3, 1, 5},
        {"entry 3, inserted at 4", 4, 4, 1, 4},
        {"entry 3, inserted at 2", 4, 2, 1, 5},
    };
    for (const SCase& item : cases)
    {
        ASSERT_TRUE(Playlists().DeleteAllPlaylists());
        Fill({{"T", {"t0", "t1", "t2", "t3", "t4"}}, {"L", {"l0"}}});
        // A selection keeps the row on a header: the row is set as a reload may leave it.
        Playlists().mCurrentRow = item.mRow;
        // Copied by value, because the insertion changes mRows and a reference could dangle or
        // show another row.
        const SPlaylistRow before = Playlists().mRows.at(static_cast<size_t>(item.mRow));
        std::vector<std::string> names;
        for (size_t i = 0; i < item.mCount; ++i)
            names.push_back("new" + std::to_string(i));
        Playlists().AddPresetsToPlaylist(Presets(names), 0, item.mIndex);
        EXPECT_EQ(Playlists().mCurrentRow, item.mExpected) << item.mLabel;
        const SPlaylistRow& after = Playlists().mRows.at(static_cast<size_t>(Playlists().mCurrentRow));
        // The number alone could be right by chance, so the name behind the row is compared too:
        // the playlist's for a header, the preset's for an entry.
        EXPECT_EQ(after.mIsPlaylist ? after.mPlaylist.mName : after.mPreset.mName,
                  before.mIsPlaylist ? before.mPlaylist.mName : before.mPreset.mName)
            << item.mLabel;
    }
}

TEST_F(PlaylistPresetsTest, APlaylistRowBeyondTheLoadedOnesIsNotWrittenTo)
{
    Fill({{"Only", {"a"}}});
    // A row another instance added since this one loaded its playlists.
    Db().executeValues("INSERT INTO Playlists (idx, name, instrument_id) VALUES (?, ?, ?)",
                       {int64_t{1}, std::string("Elsewhere"), int64_t{51}}, nullptr, nullptr);
    // The source files are written and read before the rows are counted, so a row that doing so
    // might add is not taken for one added by the refused insertion.
    const std::vector<PresetData> presets = Presets({"b"});
    const size_t rows = CountRows("Preset_Id");
    // Index 1 exists in the database but not in the loaded list, which holds only index 0. The
    // call must stop before it copies anything: no new preset row and no folder for the other
    // playlist.
    Playlists().AddPresetsToPlaylist(presets, 1, -1);
    EXPECT_EQ(Count("Could not find playlist with index 1 in database."), 1u);
    EXPECT_EQ(CountRows("Preset_Id"), rows);
    EXPECT_FALSE(fs::exists(PlaylistFolder("Elsewhere")));
}
} // namespace
