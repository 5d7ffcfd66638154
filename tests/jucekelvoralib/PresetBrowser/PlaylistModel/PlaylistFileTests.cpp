// The playlist file: what the writer prints, what the reader accepts, the backups of files
// that fail, and the load of the file into the database with its refusals.

#include "FailingNextCommit.h"
#include "HeldWriteLock.h"
#include "PlaylistFileFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistPaths.h"

#include <optional>

namespace
{
using namespace PlaylistTest;

class PlaylistFileTest : public PlaylistFileFixture
{
};

// Ends in a newline, so the expected texts go on directly with the root element.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

TEST_F(PlaylistFileTest, TheWriterPrintsPlaylistsAndPresetsInTheirOrderWithTheLastFourPartsOfAbsolutePaths)
{
    // The lists are filled directly, with no database rows or files behind them. The entry without
    // a path and the one without a name are there to be left out: "One" is written with two of its
    // three presets and "Two" with one of its two. "/a/G.x" has fewer than four parts and keeps
    // both, as "a/G.x".
    Playlists().mPlaylists = {
        {0, "One", "", {{0, "/a/b/c/D/E/F/G.x", "G"}, {1, "D/E/F/H.x", "H"}, {2, "", "no path"}}},
        {1, "Two", "n", {{0, "/a/G.x", "short"}, {1, "/x/y/z/w/v.x", ""}}},
        {2, "Empty", "", {}}};
    ASSERT_TRUE(Playlists().SaveToFile());
    EXPECT_EQ(CoreTest::ReadFile(ConcertFile()),
              std::string(kDeclaration) +
                  "<rootnode>\n"
                  "\t<playlist name=\"One\" notes=\"\">\n"
                  "\t\t<preset name=\"G\" path=\"D/E/F/G.x\"/>\n"
                  "\t\t<preset name=\"H\" path=\"D/E/F/H.x\"/>\n"
                  "\t</playlist>\n"
                  "\t<playlist name=\"Two\" notes=\"n\">\n"
                  "\t\t<preset name=\"short\" path=\"a/G.x\"/>\n"
                  "\t</playlist>\n"
                  "\t<playlist name=\"Empty\" notes=\"\"/>\n"
                  "</rootnode>\n\n");
}

TEST(PlaylistPathsTest, WrittenPathsAndAcceptedPresetPaths)
{
    CoreTest::TempDir dir;
    const std::string root = dir.File("Playlist");
    fs::create_directories(root + "/Live/u/User/Pack");
    fs::create_directories(dir.File("outside"));
    CoreTest::WriteFile(root + "/Live/u/User/Pack/ok", "x");
    CoreTest::WriteFile(dir.File("outside/secret"), "x");
    fs::create_symlink(dir.File("outside/secret"), root + "/Live/u/User/Pack/link");
    fs::create_directory_symlink(dir.File("outside"), root + "/Live/away");
    // A second way to the same root. Stored paths go through the real folder, so comparing the two
    // as plain text would miss that a preset lies below the playlist.
    fs::create_directory_symlink(root, dir.File("linked"));

    // Below the playlist's folder at any depth (its links resolved where they must be):
    // relative to it; elsewhere the last four parts.
    for (const auto& [stored, written] : std::vector<std::pair<std::string, std::string>>{
             {"/a/b/c/D/E/F/G.x", "D/E/F/G.x"}, {"D/E/F/G.x", "D/E/F/G.x"}, {"/a/G.x", "a/G.x"}, {"/G.x", "G.x"},
             {root + "/Live/u/User/Pack/ok", "u/User/Pack/ok"}, {root + "/Live/ok", "ok"},
             {root + "/Live/Basics/ok", "Basics/ok"}, {root + "/Livelier/a/b/ok", "Livelier/a/b/ok"}})
    {
        EXPECT_EQ(WrittenPlaylistPresetPath(root, "Live", stored), written) << stored;
        EXPECT_EQ(WrittenPlaylistPresetPath(dir.File("linked"), "Live", stored), written) << stored;
    }
    EXPECT_EQ(ResolvePlaylistPresetPath(root, "Live", "u/User/Pack/ok"), root + "/Live/u/User/Pack/ok");
    // The first entry and the two through links lead to a file that exists, so a mere test for
    // existence would accept them. "u/User/Pack/ok/../ok" names the accepted file again but
    // contains a "..", and is refused as well. A refusal is an empty string.
    for (const std::string& refused : {"../../outside/secret", "/etc/hostname", "u/User/Pack/link", "away/secret",
                                       "u/User/Pack/ok/../ok", "a/b/c/d/e", "u/User/Pack/missing", ""})
        EXPECT_EQ(ResolvePlaylistPresetPath(root, "Live", refused), "") << refused;
    // With ".." as the playlist's name the base would become the root's parent, from which this
    // path does reach an existing file. The name has to be refused too, not just the preset's
    // path.
    EXPECT_EQ(ResolvePlaylistPresetPath(root, "..", "Playlist/Live/u/User/Pack/ok"), "");
}

TEST_F(PlaylistFileTest, ARootWithoutPlaylistsEmptiesTheInstrumentsPlaylists)
{
    FillPlaylists(Playlists(), {{"Live", {WritePreset("Pack", "a")}}});
    CoreTest::WriteFile(ConcertFile(), std::string(kDeclaration) + "<rootnode/>\n");
    // The stale entry shows that the reader replaces what the vector held instead of adding to it.
    std::vector<SPlaylist> read{{7, "stale", "", {}}};
    EXPECT_TRUE(PlaylistController::ParseFromFile(read, ConcertFile()));
    EXPECT_TRUE(read.empty());

    // A root without playlists is a valid file that says there are none, unlike a missing or
    // broken one. The load therefore deletes the instrument's rows and makes no backup.
    Playlists().InitFromFile();
    EXPECT_TRUE(Playlists().mPlaylists.empty());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlists WHERE instrument_id = 51"), "0");
    // The second newline at the end comes from the writer: the file was written anew after the
    // load.
    EXPECT_EQ(CoreTest::ReadFile(ConcertFile()), std::string(kDeclaration) + "<rootnode/>\n\n");
    EXPECT_TRUE(Backups().empty());
}

TEST_F(PlaylistFileTest, APresetWithoutNameTakesItsFileNameAndMissingNotesReadEmpty)
{
    // The first preset has no name and the second has a path of a single part. The unknown element
    // beside the playlist is passed over without failing the parse.
    CoreTest::WriteFile(ConcertFile(), "<rootnode><playlist name=\"L\"><preset path=\"D/E/F/G.x\"/>"
                                       "<preset name=\"N\" path=\"plain\"/></playlist><other/></rootnode>");
    std::vector<SPlaylist> read;
    ASSERT_TRUE(PlaylistController::ParseFromFile(read, ConcertFile()));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].mName, "L");
    EXPECT_EQ(read[0].mNotes, "");
    ASSERT_EQ(read[0].mPresets.size(), 2u);
    EXPECT_EQ(read[0].mPresets[0].mName, "G.x");
    EXPECT_EQ(read[0].mPresets[0].mFilePath, "D/E/F/G.x");
    EXPECT_EQ(read[0].mPresets[1].mIdx, 1);
    EXPECT_EQ(read[0].mPresets[1].mName, "N");
}

TEST_F(PlaylistFileTest, AFileThatFailsToParseIsBackedUpOnceWhileItStaysTheSame)
{
    FillPlaylists(Playlists(), {{"Live", {WritePreset("Pack", "a")}}});
    // Well-formed XML, but the preset lacks its path, which the reader requires. The parse as a
    // whole fails; the entry is not just skipped.
    const std::string broken = "<rootnode><playlist name=\"L\"><preset name=\"x\"/></playlist></rootnode>";
    CoreTest::WriteFile(ConcertFile(), broken);
    Playlists().InitFromFile();
    // The time in the name is the fixture's clock, which the test moves through mClockShift.
    EXPECT_EQ(Backups(), std::vector<std::string>{"plugin.concert.xml.bck_2024_03_05-09h07_02"});
    EXPECT_EQ(Count("[ParseFromFile][XML] Error on parse playlist file " + ConcertFile() +
                    " : Attribute (path) required not defined"),
              1u);
    EXPECT_EQ(Count("Failed to parse playlist file."), 1u);
    // The database and the lists stay as they were; so does the file.
    EXPECT_EQ(Names(), std::vector<std::string>{"Live:1"});
    EXPECT_EQ(CoreTest::ReadFile(ConcertFile()), broken);
    EXPECT_EQ(CoreTest::ReadFile(Folder() + "/" + Backups()[0]), broken);

    // With the clock moved on, a second backup would get a name of its own and be counted. Still
    // finding one shows that the unchanged file is recognised even after a new start.
    mClockShift = 60;
    Start();
    Playlists().InitFromFile();
    EXPECT_EQ(Backups().size(), 1u);

    // One space at the end makes this a different file that fails in the same way, so it gets its
    // own backup.
    CoreTest::WriteFile(ConcertFile(), broken + " ");
    mClockShift = 120;
    Playlists().InitFromFile();
    EXPECT_EQ(Backups().size(), 2u);
}

TEST_F(PlaylistFileTest, AVanishedCopyIsDroppedAndTheOthersCloseUp)
{
    WriteConcert({{"Live", {"a", "b", "c"}}});
    std::vector<SPlaylist> read;
    ASSERT_TRUE(PlaylistController::ParseFromFile(read, ConcertFile()));
    // Paths in the file are relative to the playlist's own folder, so the copy's full path is put
    // together from the folder, the playlist's name and the entry.
    const std::string vanished = Folder() + "/Live/" + read[0].mPresets[1].mFilePath;
    fs::remove(vanished);
    const std::string before = CoreTest::ReadFile(ConcertFile());

    Playlists().InitFromFile();
    ASSERT_EQ(Playlists().mPlaylists.size(), 1u);
    // "c" moves from index 2 to 1, so the indices stay without a gap.
    EXPECT_EQ(PresetNamesOf(0), (std::vector<std::string>{"0 a", "1 c"}));
    EXPECT_EQ(Count("Preset file " + vanished + " not found or couldn't be read."), 1u);
    ASSERT_EQ(Backups().size(), 1u);
    // The load writes the file again without the lost entry, so the backup is what still holds the
    // list as it was.
    EXPECT_EQ(CoreTest::ReadFile(Folder() + "/" + Backups()[0]), before);
    const std::string after = CoreTest::ReadFile(ConcertFile());
    EXPECT_EQ(after.find(read[0].mPresets[1].mFilePath), std::string::npos);
    EXPECT_NE(after.find(read[0].mPresets[2].mFilePath), std::string::npos);
}

TEST_F(PlaylistFileTest, RefusedPlaylistsAreDroppedWithTheirPresets)
{
    // "song" differs from "Song" in case alone and is refused as a duplicate; the first one read
    // keeps the name. "tmp" is refused as a name. "Last" shows that the load goes on after a
    // refusal.
    WriteConcert({{"Song", {"a"}}, {"song", {"b"}}, {"tmp", {"c"}}, {"Last", {"d"}}});
    Playlists().InitFromFile();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Song:1", "Last:1"}));
    EXPECT_EQ(Count("[Playlist] Playlist song could not be created."), 1u);
    EXPECT_EQ(Count("[Playlist] Playlist tmp could not be created."), 1u);
    // Two playlists were refused in this load, yet the file is backed up once.
    EXPECT_EQ(Backups().size(), 1u);
    // The search minds case and includes the quotes, so the kept "Song" does not match.
    EXPECT_EQ(CoreTest::ReadFile(ConcertFile()).find("\"song\""), std::string::npos);
}

TEST_F(PlaylistFileTest, APlaylistLoadsAtMostItsLimitOfPresets)
{
    // Names run from p0 to p129. The first 128 are taken, ending with p127; p128 and p129 are
    // dropped, each with the same log line as a missing file, and the loss brings a backup.
    WriteConcert({{"Long", Numbered("p", 130)}});
    Playlists().InitFromFile();
    ASSERT_EQ(Playlists().mPlaylists.size(), 1u);
    EXPECT_EQ(Playlists().mPlaylists[0].mPresets.size(), 128u);
    EXPECT_EQ(Playlists().mPlaylists[0].mPresets.back().mName, "p127");
    EXPECT_EQ(Backups().size(), 1u);
    EXPECT_EQ(Count("not found or couldn't be read."), 2u);
}

TEST_F(PlaylistFileTest, PathsLeadingOutOfThePlaylistFolderAreDropped)
{
    const std::string outside = WritePreset("Pack", "outside");
    fs::create_directories(Folder() + "/Live/0000000001/User/Pack");
    fs::create_symlink(outside, Folder() + "/Live/0000000001/User/Pack/link");
    // The way up from the playlist's folder to a preset that really exists, so this entry cannot
    // be refused merely for a missing file.
    const std::string climb = fs::path(outside).lexically_relative(Folder() + "/Live").string();
    CoreTest::WriteFile(ConcertFile(), "<rootnode><playlist name=\"Live\">"
                                       "<preset path=\"../../x/y\"/><preset path=\"" + climb + "\"/>"
                                       "<preset path=\"" + outside + "\"/>"
                                       "<preset path=\"0000000001/User/Pack/link\"/></playlist></rootnode>");
    Playlists().InitFromFile();
    // The playlist itself is valid and stays, though all four of its entries are dropped.
    ASSERT_EQ(Playlists().mPlaylists.size(), 1u);
    EXPECT_TRUE(Playlists().mPlaylists[0].mPresets.empty());
    EXPECT_EQ(Count("not found or couldn't be read."), 4u);
    // The outside preset must not get a row in the library through the playlist either.
    EXPECT_TRUE(KeyOf(outside).empty());
    EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(PlaylistFileTest, WithoutAFileTheCurrentProjectIsLoadedAgain)
{
    RecordingProjects& projects = UseProjects();
    projects.mDescription = "P";
    // The recorded project answers that it loaded but brings no playlists, so what follows shows
    // what the load does by itself.
    projects.mLoadAnswer = true;
    Db().execute("INSERT INTO Playlists (name, idx, instrument_id) VALUES ('Kept', 0, 51)", nullptr, nullptr);
    Playlists().InitFromFile();
    EXPECT_EQ(projects.mCalls, std::vector<std::string>{"load P 110"});
    // Once the project's load has succeeded, the "Kept" row is not shown and no file is written
    // from it. The next test has no project to load and falls back on that row.
    EXPECT_TRUE(Playlists().mPlaylists.empty());
    EXPECT_FALSE(fs::exists(ConcertFile()));
    EXPECT_EQ(Count("[Playlist] Playlist XML File " + ConcertFile() + " could not be found ! Presets might have been lost."),
              1u);
}

TEST_F(PlaylistFileTest, WithoutAFileOrProjectTheDatabasePlaylistsAreKeptAndWritten)
{
    Db().execute("INSERT INTO Playlists (name, idx, instrument_id) VALUES ('Kept', 0, 51)", nullptr, nullptr);
    Playlists().InitFromFile();
    EXPECT_EQ(Names(), std::vector<std::string>{"Kept:0"});
    EXPECT_EQ(CoreTest::ReadFile(ConcertFile()),
              std::string(kDeclaration) + "<rootnode>\n\t<playlist name=\"Kept\" notes=\"\"/>\n</rootnode>\n\n");
}

TEST_F(PlaylistFileTest, BeforeTheFirstLoadAFileOnDiskIsNeverReplaced)
{
    WriteConcert({{"OnDisk", {"a"}}});
    const std::string before = CoreTest::ReadFile(ConcertFile());
    // A row made before the start-up load: its reload must not cost the file.
    ASSERT_TRUE(Playlists().CreatePlaylist("Early", -1, false));
    EXPECT_FALSE(Playlists().SaveToFile());
    EXPECT_EQ(CoreTest::ReadFile(ConcertFile()), before);
    // At least two: one from the save that follows the creation, one from the direct call.
    EXPECT_GE(Count("Cannot save playlist to file because playlist have not been initialized from file."), 2u);

    Playlists().InitFromFile();
    // The file wins over the rows: "Early" is gone once the file has been loaded.
    EXPECT_EQ(Names(), std::vector<std::string>{"OnDisk:1"});
}

TEST_F(PlaylistFileTest, AFailedWriteKeepsTheOldFile)
{
    WriteConcert({{"Live", {"a"}}});
    Playlists().InitFromFile();
    const std::string before = CoreTest::ReadFile(ConcertFile());
    // Makes the lists differ from the file, so a write that got through would change its content.
    Playlists().mPlaylists.push_back({1, "More", "", {}});
    if (::geteuid() != 0)
    {
        // The file itself stays writable; what is taken away is the right to create or replace
        // entries in its folder.
        fs::permissions(Folder(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(Playlists().SaveToFile());
        // Given back at once, as the steps below and the removal of the folder need it.
        fs::permissions(Folder(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(CoreTest::ReadFile(ConcertFile()), before);
        EXPECT_EQ(Count(" Failed to save playlist on file " + ConcertFile()), 1u);
    }
    // Where permissions do not hold (root), a folder in the file's place cannot be replaced.
    fs::remove(ConcertFile());
    // The entry inside keeps the folder from being empty, so neither a rename over it nor a simple
    // remove can clear the place.
    fs::create_directories(ConcertFile() + "/keep");
    EXPECT_FALSE(Playlists().SaveToFile());
    EXPECT_TRUE(fs::is_directory(ConcertFile() + "/keep"));
    EXPECT_GE(Count(" Failed to save playlist on file " + ConcertFile()), 1u);
}

// A file read into the library (at a start, at a project's load) is taken whole or not at all:
// whichever of its commits fails (the ones before let through), or under another connection's
// write lock, the playlists shown, their rows, the folders and the file stay as they were and no
// change is told to the other instances; or the file's playlists are all there and they are
// told. A read cut short would lose the file's playlists once the library's went back to it.
TEST_F(PlaylistFileTest, AFileReadIntoTheLibraryIsTakenWholeOrNotAtAll)
{
    // Value and timestamp are joined into one text, so a change to either shows as a difference.
    const auto counter = [this] { return Text("SELECT value || timestamp FROM Status WHERE name = ?", {kStatusUpdateCounter}); };
    // -1 stands for the lock; the other numbers say how many commits succeed before one fails.
    // Once the number reaches the count of commits a load makes, the failure is never met and the
    // load succeeds, which is why both outcomes are handled below.
    for (const int passing : {-1, 0, 1, 2, 3, 4, 5})
    {
        SCOPED_TRACE(passing < 0 ? std::string("another connection's lock")
                                 : "commit " + std::to_string(passing + 1) + " fails");
        Start();
        WriteConcert({{"Old", {"a"}}});
        ASSERT_TRUE(Playlists().InitFromFile(true));
        ASSERT_EQ(Names(), std::vector<std::string>{"Old:1"});
        // The file a project's load puts in place, its copies beside it.
        WriteConcert({{"One", {"b", "c"}}, {"Two", {"d"}}});
        // Taken after the new file is in place, so a refused load must leave "Old" in the library
        // and the new file on disk.
        const std::string before = PlaylistsAsKept(Playlists(), Db());
        const std::string counted = counter();
        // Gives any change told in this round a timestamp other than the one just read.
        ++mClockShift;
        bool taken = true;
        {
            // Both live in this inner block, so the lock or the pending failure is gone before the
            // state is compared and the next start loads the file.
            std::optional<CoreTest::HeldWriteLock> held;
            std::optional<CoreTest::FailingNextCommit> failing;
            if (passing < 0)
            {
                held.emplace(DatabaseFile());
                ASSERT_TRUE(held->IsHeld());
                // A short wait lets the locked load give up quickly; the longer one is set again
                // after the block.
                Playlists().GetDatabase().SetBusyTimeout(20);
            }
            else
            {
                failing.emplace(Playlists().GetDatabase(), passing);
                ASSERT_TRUE(failing->IsSet());
            }
            taken = Playlists().InitFromFile(true);
        }
        Playlists().GetDatabase().SetBusyTimeout(1000);
        if (taken)
        {
            EXPECT_EQ(Names(), (std::vector<std::string>{"One:2", "Two:1"}));
            EXPECT_NE(counter(), counted);
        }
        else
        {
            EXPECT_EQ(PlaylistsAsKept(Playlists(), Db()), before);
            EXPECT_EQ(counter(), counted);
        }
        // At the next start the file, kept as it was, is read whole.
        Start();
        ASSERT_TRUE(Playlists().InitFromFile());
        EXPECT_EQ(Names(), (std::vector<std::string>{"One:2", "Two:1"}));
    }
}
} // namespace
