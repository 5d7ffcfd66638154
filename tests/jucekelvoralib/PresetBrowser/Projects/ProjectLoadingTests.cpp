// Opening, reverting, importing and exporting project archives, and the demo project, on the
// store's temporary user data folder; archives from elsewhere are made here, some by hand.

#include "CraftedArchives.h"
#include "CutZip64Records.h"
#include "ProjectStoreFixture.h"

#include <stdexcept>

namespace ProjectStoreTest
{
namespace
{
using CraftedArchives::Entries;

// A module whose data cannot be found: its path raises the standard out-of-range error.
class LostModule : public IProjectModule
{
public:
    LostModule() : IProjectModule("Lost") {}
    bool Reload() override
    {
        ++mReloads;
        return true;
    }
    bool Clear(bool) override { return true; }
    bool Save() override { return true; }
    // Throws where other modules answer with a path, so a load has to deal with the error for this
    // module alone to reach the rest.
    std::string GetPath() const override { throw std::out_of_range("map::at"); }
    std::string GetFileName() const override { return "Data"; }
    int mReloads = 0;
};

class ProjectLoadingTest : public ProjectStoreFixture
{
protected:
    // A stored project whose playlist file holds text.
    void Store(const std::string& name, const std::string& text)
    {
        // The text has to be set first, because creating the project saves the module and archives
        // what it wrote. Afterwards the new project is the current one and the live folder holds
        // the same text; after storing A and then B, B is current.
        mModule->mText = text;
        ASSERT_TRUE(Projects().CreateNewProject(name, true, true));
    }
    // Reads the file on disk and not mText, so it shows what a load put in place.
    std::string Live() const { return CoreTest::ReadFile(mModule->mLive + "/Sub/playlist.xml"); }
    std::string Outside(const std::string& name) const { return mDir.File("out/" + name); }
    std::string Crafted(const std::string& name, const Entries& entries) const
    {
        fs::create_directories(mDir.File("out"));
        CraftedArchives::MakeArchiveRenaming(Outside(name), entries);
        return Outside(name);
    }
    std::vector<std::string> Listed() { return Projects().ListProjects(); }
    // The shipped demo in place, its playlist file reading "pristine".
    void PlacePristineDemo()
    {
        Store("Demo Playlist", "pristine");
        fs::create_directories(Folder() + "/reserved");
        // Moving the archive leaves the ordinary name free, so that a test can store a user's
        // project called "Demo Playlist" beside the shipped one.
        fs::rename(Archive("Demo Playlist"), Folder() + "/reserved/Demo Playlist.kplst");
    }
};

TEST_F(ProjectLoadingTest, TheCurrentProjectIsReadAgainOnlyWhenForced)
{
    Store("A", "stored");
    // Makes the live file differ from the archive, so the text tells whether the project was read
    // again.
    CoreTest::WriteFile(mModule->mLive + "/Sub/playlist.xml", "edited");
    Projects().SetModified(true);
    mModule->mCalls.clear();
    // A is already current and the second argument does not force it, so the answer is false and
    // the edit survives.
    EXPECT_FALSE(Projects().LoadProject("A", false, true, false));
    EXPECT_TRUE(mModule->mCalls.empty());
    EXPECT_EQ(Live(), "edited");

    EXPECT_TRUE(Projects().ReloadCurrentProject());
    // Reading the project again costs the module one reload, with no clear or save before it.
    EXPECT_EQ(mModule->mCalls, std::vector<std::string>{"reload"});
    EXPECT_EQ(Live(), "stored");
    EXPECT_FALSE(Projects().IsModified());
}

TEST_F(ProjectLoadingTest, ALoadRestoresTheDataMakesTheProjectCurrentAndTellsTheList)
{
    Store("A", "a");
    Store("B", "b");
    RecordingList list;
    Projects().SetProjectList(&list);
    // Drops whatever attaching the list recorded, so the sequence below holds just what the load
    // reports.
    list.mCalls.clear();
    EXPECT_TRUE(Projects().LoadProject("A", false, true, true));
    EXPECT_EQ(Live(), "a");
    EXPECT_EQ(Projects().GetCurrentProjectName(), "A");
    EXPECT_EQ(Count("Project A successfully loaded"), 1u);
    EXPECT_FALSE(fs::exists(Folder() + "/tmp_loadproject"));
    // The dropped presets are released last, once the project is selected and its view is open.
    EXPECT_EQ(list.mCalls, (std::vector<std::string>{"select A", "refresh", "open", "pending 1"}));
    // The switch is also written to project_info.xml. The closing quote in the search keeps a
    // longer name from matching.
    EXPECT_NE(Info().find("<current name=\"A\""), std::string::npos);
}

TEST_F(ProjectLoadingTest, LoadsThatCannotHappenAnswerFalse)
{
    RecordingList list;
    Projects().SetProjectList(&list);
    EXPECT_FALSE(Projects().LoadProject("X", false, true, false));
    EXPECT_EQ(Count("Impossible to load project X. File not found: " + Archive("X")), 1u);
    // The list is told even though nothing was loaded, so presets waiting for this load are not
    // left pending.
    EXPECT_EQ(list.mCalls, std::vector<std::string>{"pending 0"});

    // A load asked for while one runs (from the module's reload).
    Store("A", "a");
    Store("B", "b");
    // Starts as true, so the false found later shows that the nested call ran and was turned away.
    bool inner = true;
    // The nested load is forced and B exists, so neither a missing file nor an already current
    // project can explain its refusal. Only the load in progress can.
    mModule->mOnReload = [&] { inner = Projects().LoadProject("B", true, true, false); };
    EXPECT_TRUE(Projects().LoadProject("A", false, true, false));
    EXPECT_FALSE(inner);
    EXPECT_EQ(Live(), "a");
}

TEST_F(ProjectLoadingTest, TheArchivesRootIsRenamedAfterTheProject)
{
    fs::create_directories(Folder());
    // The root folder is named neither after the project nor with the usual extension. The load
    // must take it as it is and still find the Playlist folder below it.
    CraftedArchives::MakeArchive(Archive("X"), {{"Other.qdconcert/Playlist/Sub/playlist.xml", "theirs"}});
    EXPECT_TRUE(Projects().LoadProject("X", false, true, false));
    EXPECT_EQ(Live(), "theirs");
}

TEST_F(ProjectLoadingTest, AModuleWhoseDataIsNotFoundLetsTheOthersLoad)
{
    Store("A", "a");
    auto lost = std::make_unique<LostModule>();
    // The controller's list takes ownership below, so a plain pointer is kept for reading the
    // counter.
    LostModule* module = lost.get();
    Projects().GetModules().push_back(std::move(lost));
    mModule->mText = "changed";
    // Saves to the live folder only, not to the archive. Without this change the folder would read
    // "a" before the load and the check below would prove nothing.
    mModule->Save();
    EXPECT_TRUE(Projects().LoadProject("A", true, true, false));
    EXPECT_EQ(Count("Error in project openning: Data not found in archive."), 1u);
    EXPECT_EQ(Live(), "a");
    // The module whose data was not found is reloaded like the others.
    EXPECT_EQ(module->mReloads, 1);
}

TEST_F(ProjectLoadingTest, AnArchiveWithoutThePlaylistsLoadsAsAnEmptyProject)
{
    Store("A", "a");
    fs::create_directories(Folder());
    // The archive has a valid root but no Playlist folder in it, which counts as a project without
    // playlists and not as an error.
    CraftedArchives::MakeArchive(Archive("X"), {{"X.kplst/Other/file", "x"}});
    mModule->mCalls.clear();
    EXPECT_TRUE(Projects().LoadProject("X", false, true, false));
    EXPECT_EQ(Projects().GetCurrentProjectName(), "X");
    // Emptied and written before the reload: A's playlists neither stay nor come back.
    EXPECT_EQ(mModule->mCalls, (std::vector<std::string>{"clear empty", "save", "reload"}));
}

TEST_F(ProjectLoadingTest, APlaylistFolderThatCannotBePutInPlaceEndsTheLoadAndChangesNothing)
{
    RecordingView view;
    Projects().SetProjectComponent(&view);
    Store("A", "a");
    fs::create_directories(Folder());
    // "Playlist" as a file where the project keeps a folder: it cannot replace the live one.
    CraftedArchives::MakeArchive(Archive("X"), {{"X.kplst/Playlist", "not a folder"}});
    // Storing A has already called the module. Clearing the record lets the check for an empty
    // list speak for the refused load alone.
    mModule->mCalls.clear();
    EXPECT_FALSE(Projects().LoadProject("X", false, true, false));
    EXPECT_EQ(Projects().GetCurrentProjectName(), "A");
    EXPECT_EQ(Live(), "a");
    EXPECT_TRUE(mModule->mCalls.empty()) << "no module touched";
    // Stops the test here if no refusal was shown, since the next check reads the first element.
    ASSERT_EQ(view.mRefusals.size(), 1u);
    EXPECT_EQ(view.mRefusals[0],
              "The Playlist \"X\" could not be loaded: its data could not be put in place. Nothing was changed: "
              "\"A\" is kept as it was.");
    // The refused load must also release the guard that turns away nested loads. If it stayed set,
    // this call would answer false.
    EXPECT_TRUE(Projects().LoadProject("A", true, true, false)) << "the next load runs";
}

TEST_F(ProjectLoadingTest, ACorruptArchiveThrowsAndTheNextLoadRuns)
{
    Store("A", "a");
    // Begins with the signature of a zip entry, so the damage shows only once the reader goes on
    // to the bytes behind it.
    PlaceArchive("Bad", "PK\x03\x04 not a zip at all");
    RecordingList list;
    Projects().SetProjectList(&list);
    list.mCalls.clear();
    // A damaged archive throws, whereas a missing one answers false. The list hears "pending 0" in
    // both cases.
    EXPECT_THROW(Projects().LoadProject("Bad", false, true, false), std::runtime_error);
    EXPECT_EQ(list.mCalls, std::vector<std::string>{"pending 0"});
    EXPECT_TRUE(Projects().LoadProject("A", true, true, false));
}

TEST_F(ProjectLoadingTest, LeavingAModifiedProjectAsksFirst)
{
    RecordingView view;
    Projects().SetProjectComponent(&view);
    Store("A", "a");
    Store("B", "b");
    Projects().SetModified(true);
    // The answer true means that the question was put, not that A was loaded: B stays current
    // until the stored action runs.
    EXPECT_TRUE(Projects().LoadProject("A", false, false, false));
    EXPECT_EQ(view.mPrompts, std::vector<std::string>{"Do you want to save changes on Playlist B before closing it ?"});
    EXPECT_EQ(Projects().GetCurrentProjectName(), "B");
    EXPECT_TRUE(view.mAction());
    EXPECT_EQ(Projects().GetCurrentProjectName(), "A");
    EXPECT_EQ(Live(), "a");
}

TEST_F(ProjectLoadingTest, ALoadsQuestionDismissedReleasesTheDroppedPresetsAndLoadsNothing)
{
    RecordingView view;
    RecordingList list;
    Projects().SetProjectComponent(&view);
    Store("A", "a");
    Store("B", "b");
    Projects().SetProjectList(&list);
    Projects().SetModified(true);
    list.mCalls.clear();
    EXPECT_TRUE(Projects().LoadProject("A", false, false, false));
    ASSERT_TRUE(view.mCancelled);
    // Dismissing the question is the last chance to release presets dropped for this load, because
    // the load itself will not run.
    view.mCancelled();
    EXPECT_EQ(list.mCalls, std::vector<std::string>{"pending 0"});
    EXPECT_EQ(Projects().GetCurrentProjectName(), "B");
}

TEST_F(ProjectLoadingTest, AnImportTakesTheFirstFreeNumberedName)
{
    RecordingList list;
    Projects().SetProjectList(&list);
    Store("Live", "mine");
    const std::string source = Outside("Live.kplst");
    fs::create_directories(mDir.File("out"));
    // The copy has the same name as the stored project, so the import cannot use it unchanged.
    fs::copy_file(Archive("Live"), source);
    list.mCalls.clear();
    EXPECT_TRUE(Projects().ImportProject(source));
    // The list is refreshed before the new item is selected, since the item is not in it earlier.
    EXPECT_EQ(list.mCalls, (std::vector<std::string>{"refresh", "item Live (1)"}));
    EXPECT_TRUE(Projects().ImportProject(source));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Live", "Live (1)", "Live (2)"}));
    // An import adds a project without opening it.
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Live");
    EXPECT_FALSE(HasTemporaries());
    // Only the archive file gets the number. The root folder inside keeps "Live.kplst", which a
    // load accepts under any project name.
    EXPECT_EQ(ArchiveEntries(Archive("Live (1)")).count("Live.kplst/Playlist/Sub/playlist.xml"), 1u);

    // Names differing in letter case collide.
    ASSERT_TRUE(Projects().DeleteProject("Live (1)"));
    ASSERT_TRUE(Projects().DeleteProject("Live (2)"));
    // With both numbered copies gone, "live" is the only project left. "Live" is then free as an
    // exact file name but still counts as taken, so the import becomes "Live (1)" again.
    fs::rename(Archive("Live"), Archive("live"));
    EXPECT_TRUE(Projects().ImportProject(source));
    EXPECT_TRUE(fs::exists(Archive("Live (1)")));
}

TEST_F(ProjectLoadingTest, ImportsThatCannotHappenAnswerFalse)
{
    // A well-formed archive, so the copies made from it can be refused for their file names alone.
    const std::string good = Crafted("Good.kplst", {{"Good.kplst/Playlist/x", "x"}});
    for (const char* other : {"Good.KPLST", "Good.zip"})
    {
        fs::copy_file(good, Outside(other));
        EXPECT_FALSE(Projects().ImportProject(Outside(other))) << other;
    }
    // A wrong extension, including one in capitals, is turned away without a log line, unlike the
    // failures below.
    EXPECT_TRUE(SinkLines().empty());

    const std::string empty = Crafted("Empty.kplst", {});
    EXPECT_FALSE(Projects().ImportProject(empty));
    EXPECT_EQ(Count("Cannot prepare and import project " + empty + " to " + Archive("Empty") + ": "), 1u);
    EXPECT_EQ(Count("Directory is empty !"), 1u);

    // The only entry is a file at the top level, so there is no root folder to take as the
    // project.
    const std::string file = Crafted("File.kplst", {{"readme", "x"}});
    EXPECT_FALSE(Projects().ImportProject(file));
    EXPECT_EQ(Count("Path doesn't exsists or is not a directory"), 1u);

    // One name begins with a space and the other has nothing before the extension.
    for (const char* name : {" x.kplst", ".kplst"})
    {
        fs::copy_file(good, Outside(name));
        EXPECT_FALSE(Projects().ImportProject(Outside(name))) << name;
    }
    EXPECT_EQ(Count("Cannot import project " + Outside(" x.kplst") + ": invalid project name"), 1u);
    EXPECT_EQ(Listed(), std::vector<std::string>{});
}

TEST_F(ProjectLoadingTest, UnsafeArchivesWriteNothingOutsideTheWorkFolderAndLeaveNone)
{
    // The process id keeps test runs on the same machine from seeing each other's file in /tmp.
    const std::string escape = "vexo-escaped-" + std::to_string(::getpid());
    Entries many;
    // Each entry holds a single byte, so the refusal comes from their number and not from the size
    // of the data.
    for (int i = 0; i < 10001; ++i)
        many.emplace_back("Many.kplst/f" + std::to_string(i), "x");
    struct SCase
    {
        const char* mLabel;
        Entries mEntries;
        // The entry to alter after the archive is written, empty for none. mLink then chooses
        // between marking it as a link and declaring a huge size for it.
        std::string mMarked;
        bool mLink;
        std::string mRefusal;
    };
    const std::vector<SCase> cases{
        {"climbing", {{"A.kplst/x", "x"}, {"../" + escape, "x"}}, "", false, "../" + escape},
        {"absolute", {{"A.kplst/x", "x"}, {"/tmp/" + escape, "x"}}, "", false, "/tmp/" + escape},
        {"link", {{"A.kplst/link", "/etc"}}, "A.kplst/link", true, "A.kplst/link"},
        {"many", many, "", false, "too large"},
        {"huge", {{"A.kplst/huge", "x"}}, "A.kplst/huge", false, "too large"},
    };
    for (const SCase& item : cases)
    {
        const std::string path = Crafted(std::string(item.mLabel) + ".kplst", item.mEntries);
        if (!item.mMarked.empty())
            ASSERT_TRUE(item.mLink ? CraftedArchives::MarkAsLink(path, item.mMarked)
                                   : CraftedArchives::DeclareHuge(path, item.mMarked));
        try
        {
            Projects().ImportProject(path);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << item.mLabel << " was imported";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()), "Unsafe project archive: " + item.mRefusal) << item.mLabel;
        }
        EXPECT_FALSE(fs::exists(Folder() + "/tmp")) << item.mLabel;
        // Covers the places the escaping names could reach: the folders around the work folder for
        // the climbing one and /tmp for the absolute one.
        for (const std::string& folder : {mDir.Path(), Folder(), std::string("/tmp"), UserData()})
            EXPECT_FALSE(fs::exists(folder + "/" + escape)) << item.mLabel << " " << folder;
    }
    EXPECT_EQ(Listed(), std::vector<std::string>{});
}

// A ZIP64 end record whose size runs past the end of the file: the archive reader would
// allocate that size before reading (an exabyte here); the archive is refused as damaged.
TEST_F(ProjectLoadingTest, AZip64EndRecordClaimingMoreThanTheFileHoldsIsRefusedAsDamaged)
{
    const std::string path = Crafted("Big.kplst", {{"Big.kplst/x", "x"}});
    std::string bytes = CoreTest::ReadFile(path);
    // 22 bytes is the length of a zip end record without a comment. The file must be longer, or
    // the insert position below would wrap around.
    ASSERT_GT(bytes.size(), 22u);
    // Before the end record, where a reader walking the archive meets it after the directory.
    bytes.insert(bytes.size() - 22, std::string("PK\x06\x06", 4) + std::string(7, '\xff') + std::string(1, '\x0f'));
    CoreTest::WriteFile(path, bytes);
    try
    {
        Projects().ImportProject(path);
        ADD_FAILURE() << "imported";
    }
    catch (const std::runtime_error& error)
    {
        // Finding the text at position 0 makes this a prefix check, which leaves the rest of the
        // message free.
        EXPECT_EQ(std::string(error.what()).rfind("Unsafe project archive: damaged", 0), 0u) << error.what();
    }
    EXPECT_FALSE(fs::exists(Folder() + "/tmp"));
    EXPECT_EQ(Listed(), std::vector<std::string>{});
}

// The current project's load, as a start without a playlist file makes it: an archive whose
// end cuts off a ZIP64 end record's size is refused by name, before the zip library would
// allocate what the short field spells; nothing is unpacked and the live data stays.
TEST_F(ProjectLoadingTest, AnArchiveWhoseEndCutsAZip64EndRecordsSizeIsRefusedByNameWithBoundedMemory)
{
    // Serves twice: its archive supplies the valid bytes the cases are cut from, and its live data
    // must survive each refusal.
    Store("Good", "good");
    const std::string valid = CoreTest::ReadFile(Archive("Good"));
    for (const CutZip64Records::SCase& item : CutZip64Records::Cases(valid))
    {
        SCOPED_TRACE(item.mLabel);
        // Replaces the same archive for each case, so the cases share one project name.
        PlaceArchive("Evil", item.mBytes);
        // The lambda turns the result or the exception into text, so a load that wrongly succeeds
        // shows up in the report as "loaded".
        const CutZip64Records::SReaderRun read = CutZip64Records::RunReader(mDir.File("report"), [&] {
            try
            {
                return std::string(Projects().LoadProject("Evil", true, true, false) ? "loaded" : "not loaded");
            }
            catch (const std::exception& error)
            {
                return std::string(error.what());
            }
        });
        ASSERT_TRUE(read.mRun.mExited);
        EXPECT_EQ(read.mRun.mCode, 0);
        EXPECT_EQ(read.mReport.rfind("Unsafe project archive: damaged", 0), 0u) << read.mReport;
        // A general message about damage is not enough: the text must also name the record that
        // was cut.
        EXPECT_NE(read.mReport.find(CutZip64Records::kNamed), std::string::npos) << read.mReport;
        EXPECT_LT(read.mRun.mGrowthBytes, CutZip64Records::kGrowthLimit);
        EXPECT_FALSE(fs::exists(Projects().GetLoadFolder()));
        EXPECT_EQ(Live(), "good");
    }
}

TEST_F(ProjectLoadingTest, AnExportReadsBackWithItsStoredRoot)
{
    RecordingView view;
    Projects().SetProjectComponent(&view);
    Store("A", "a");
    fs::create_directories(mDir.File("out"));
    EXPECT_TRUE(Projects().ExportProject("A", Outside("Show.kplst"), false));
    // The exported file is called Show.kplst, but the root inside keeps the name the project was
    // stored under.
    EXPECT_EQ(ArchiveEntries(Outside("Show.kplst")).count("A.kplst/Playlist/Sub/playlist.xml"), 1u);
    EXPECT_FALSE(HasTemporaries());

    // A target folder that does not exist makes the export answer false. It is not created, and
    // nothing is logged about it.
    EXPECT_FALSE(Projects().ExportProject("A", mDir.File("missing/Show.kplst"), true));
    EXPECT_FALSE(Projects().ExportProject("Gone", Outside("Gone.kplst"), true));
    EXPECT_FALSE(fs::exists(Outside("Gone.kplst")));
    EXPECT_FALSE(fs::exists(mDir.File("missing")));
    EXPECT_EQ(Count("Cannot prepare and export"), 0u);

    Store("B", "b");
    Projects().SetModified(true);
    // As with a load, true here means that the question was asked. The file appears only after the
    // action has run.
    EXPECT_TRUE(Projects().ExportProject("B", Outside("B.kplst"), false));
    EXPECT_EQ(view.mPrompts, std::vector<std::string>{"Do you want to save the current Playlist before exporting ?"});
    EXPECT_FALSE(fs::exists(Outside("B.kplst")));
    EXPECT_TRUE(view.mAction());
    EXPECT_TRUE(fs::exists(Outside("B.kplst")));
}

TEST_F(ProjectLoadingTest, AnExportThatFailsHalfWayLeavesTheExistingFile)
{
    Store("A", std::string(200000, 'x'));
    fs::create_directories(mDir.File("out"));
    CoreTest::WriteFile(Outside("Show.kplst"), "the user's file");
    // Replaces the way the archive is opened for writing. The stream gives out after 300 bytes, so
    // the archive breaks off before it is complete.
    Projects().SetArchiveStreamFactory([](const std::string& path) -> std::unique_ptr<std::ostream> {
        return std::make_unique<FailingFileStream>(path, 300);
    });
    std::vector<std::string> reports;
    EXPECT_FALSE(Projects().ExportProject("A", Outside("Show.kplst"), true,
                                          [&](const std::string& why) { reports.push_back(why); }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Nothing was written to " + Outside("Show.kplst") + ": ", 0), 0u) << reports[0];
    // The partial output must not have reached the target under its own name, and the .tmp file
    // beside it must be gone as well.
    EXPECT_EQ(CoreTest::ReadFile(Outside("Show.kplst")), "the user's file");
    EXPECT_FALSE(fs::exists(Outside("Show.kplst.tmp")));
}

TEST_F(ProjectLoadingTest, TheDemoIsSwappedInAndTheUsersOwnDemoComesBack)
{
    // Nothing lies in the reserved folder yet, so there is no demo to open.
    EXPECT_FALSE(Projects().LoadDemoProject());

    PlacePristineDemo();
    Store("Demo Playlist", "the user's demo");
    // Kept as bytes, so the check after the restore covers the whole archive and not just the
    // playlist text.
    const std::string users = CoreTest::ReadFile(Archive("Demo Playlist"));
    // Stored last and therefore current, which makes it the project to return to when the demo is
    // left.
    Store("Mine", "mine");

    EXPECT_FALSE(Projects().IsDemoProjectLoaded());
    EXPECT_TRUE(Projects().LoadDemoProject());
    EXPECT_EQ(Live(), "pristine");
    // Edited and opened again: back as shipped, the user's own still aside.
    mModule->mText = "edited demo";
    // Writes the edit into the demo project itself. Opening the demo again must then take the
    // reserved copy and not this one.
    ASSERT_TRUE(Projects().SaveProject());
    EXPECT_TRUE(Projects().LoadDemoProject());
    EXPECT_EQ(Live(), "pristine");
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Demo Playlist");
    EXPECT_TRUE(Projects().IsDemoProjectLoaded());

    RecordingList list;
    Projects().SetProjectList(&list);
    // Leaving the demo closes the playlist view first, then puts the user's own archive back under
    // the shared name and reopens "Mine".
    Projects().RestoreUserDemoProject();
    EXPECT_EQ(list.mCalls.front(), "close");
    EXPECT_EQ(CoreTest::ReadFile(Archive("Demo Playlist")), users);
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Mine");
    EXPECT_EQ(Live(), "mine");
    EXPECT_FALSE(Projects().IsDemoProjectLoaded());
    // The user's own demo, opened from the list, is no demo session: nothing offers to leave it.
    EXPECT_TRUE(Projects().LoadProject("Demo Playlist", false, true, false));
    EXPECT_FALSE(Projects().IsDemoProjectLoaded());
}

TEST_F(ProjectLoadingTest, TheDemoOpenedTwiceWithoutAnOwnDemoLeavesForTheProjectBeforeIt)
{
    PlacePristineDemo();
    Store("Mine", "mine");
    ASSERT_TRUE(Projects().LoadDemoProject());
    // The demo is current at this point. The second opening must not note the demo as the project
    // to return to, or the restore below would not reach "Mine".
    ASSERT_TRUE(Projects().LoadDemoProject());
    Projects().RestoreUserDemoProject();
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Mine");
    EXPECT_EQ(Live(), "mine");
    // The user had no demo of their own to put back, so the demo's archive leaves the list as
    // well.
    EXPECT_EQ(Listed(), std::vector<std::string>{"Mine"});
}

TEST_F(ProjectLoadingTest, WhatAnEarlierSessionLeftAsideIsTheUsersOwnDemo)
{
    PlacePristineDemo();
    Store("Demo Playlist", "the user's demo");
    // Sets up the state of a session that ended inside the demo: the user's archive lies aside
    // under the _tmp name.
    fs::rename(Archive("Demo Playlist"), Folder() + "/reserved/Demo Playlist_tmp.kplst");
    const std::string own = CoreTest::ReadFile(Folder() + "/reserved/Demo Playlist_tmp.kplst");
    Store("Demo Playlist", "that session's demo");
    Store("Mine", "mine");
    // The archive already set aside must not be replaced by "that session's demo", which now holds
    // the ordinary name. The restore compares against the older bytes.
    ASSERT_TRUE(Projects().LoadDemoProject());
    EXPECT_EQ(Live(), "pristine");
    Projects().RestoreUserDemoProject();
    EXPECT_EQ(CoreTest::ReadFile(Archive("Demo Playlist")), own);
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Mine");
}

TEST_F(ProjectLoadingTest, TheDemoAsksFirstAboutTheUsersUnsavedChangesButNotAboutTheDemos)
{
    PlacePristineDemo();
    Store("A", "a");
    Store("B", "b");
    RecordingView view;
    Projects().SetProjectComponent(&view);
    // With a view attached, opening the demo needs a selector. An empty one is enough here.
    Projects().SetDemoPresetSelector([] {});
    Projects().SetModified(true);
    EXPECT_TRUE(Projects().LoadDemoProject());
    EXPECT_EQ(view.mPrompts, std::vector<std::string>{"Do you want to save changes on Playlist B before closing it ?"});
    EXPECT_EQ(Projects().GetCurrentProjectName(), "B") << "nothing before the answer";
    // The stored action carries out the whole demo opening, not just the closing of B.
    ASSERT_TRUE(view.mAction());
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Demo Playlist");
    EXPECT_EQ(Live(), "pristine");
    // Inside the demo its own changes go without a question: it comes back as shipped.
    Projects().SetModified(true);
    EXPECT_TRUE(Projects().LoadDemoProject());
    EXPECT_EQ(view.mPrompts.size(), 1u);
    EXPECT_EQ(Live(), "pristine");
}

TEST_F(ProjectLoadingTest, AProjectOpenedFromTheListDuringTheDemoIsAskedAboutAndReturnedTo)
{
    PlacePristineDemo();
    Store("A", "a");
    Store("B", "b");
    RecordingView view;
    Projects().SetProjectComponent(&view);
    Projects().SetDemoPresetSelector([] {});
    ASSERT_TRUE(Projects().LoadDemoProject());
    // Opening a listed project ends the demo session, so A's changes count as the user's own and
    // the next demo opening asks about them.
    ASSERT_TRUE(Projects().LoadProject("A", false, true, false));
    EXPECT_FALSE(Projects().IsDemoProjectLoaded());
    Projects().SetModified(true);
    EXPECT_TRUE(Projects().LoadDemoProject());
    ASSERT_EQ(view.mPrompts, std::vector<std::string>{"Do you want to save changes on Playlist A before closing it ?"});
    ASSERT_TRUE(view.mAction());
    EXPECT_TRUE(Projects().IsDemoProjectLoaded());
    Projects().RestoreUserDemoProject();
    // The return goes to A, which was open before the second demo, and not to B, which was open
    // before the first.
    EXPECT_EQ(Projects().GetCurrentProjectName(), "A");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ProjectLoadingTest, TheShippedDemoIsInstalledWhenMissingOrChangedAndKeptWhenItShipsNone)
{
    const std::string pristine = Folder() + "/reserved/Demo Playlist.kplst";
    EXPECT_FALSE(Projects().InstallShippedDemoProject()) << "none ships";
    fs::create_directories(mDir.File("bundle"));
    const std::string shipped = mDir.File("bundle/Demo Playlist.kplst");
    CoreTest::WriteFile(shipped, "version 1");
    Projects().SetShippedDemoProject(shipped);
    // Initialize installs the shipped file on its own. The later steps call the installation
    // directly.
    Projects().Initialize();
    EXPECT_EQ(CoreTest::ReadFile(pristine), "version 1");
    CoreTest::WriteFile(shipped, "version two");
    EXPECT_TRUE(Projects().InstallShippedDemoProject());
    EXPECT_EQ(CoreTest::ReadFile(pristine), "version two");
    // The .part file beside the target must not outlive the installation.
    EXPECT_FALSE(fs::exists(pristine + ".part"));
    EXPECT_TRUE(Projects().InstallShippedDemoProject()) << "the same bytes stay";
    EXPECT_EQ(CoreTest::ReadFile(pristine), "version two");
    fs::remove(shipped);
    EXPECT_FALSE(Projects().InstallShippedDemoProject());
    EXPECT_EQ(CoreTest::ReadFile(pristine), "version two") << "a bundle without it takes nothing away";
}

TEST_F(ProjectLoadingTest, TheDemoWithAViewNeedsTheBrowsersPresetSelection)
{
    PlacePristineDemo();
    RecordingView view;
    Projects().SetProjectComponent(&view);
    // Without a view the demo opens with no selector, as the earlier tests do. With one, the
    // missing selector is an error.
    EXPECT_THROW(Projects().LoadDemoProject(), std::runtime_error);
    int selected = 0;
    Projects().SetDemoPresetSelector([&] { ++selected; });
    // Succeeds after the exception above, so the failed attempt does not block later loads. The
    // selector is called once for this opening.
    EXPECT_TRUE(Projects().LoadDemoProject());
    EXPECT_EQ(selected, 1);
}
} // namespace
} // namespace ProjectStoreTest
