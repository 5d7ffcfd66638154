// The project store on a temporary user data folder: the info file, the listing, the names,
// the modified flag, saving (and a save that fails half-way), the save prompt, creating,
// deleting, and the first start with the project list.

#include "ProjectStoreFixture.h"

#include "Waits.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <locale>
#include <stdexcept>
#include <thread>

namespace ProjectStoreTest
{
namespace
{
bool SameXml(const std::string& actual, const std::string& expected)
{
    // Text that does not parse gives a null pointer, and the result is then false, so a damaged
    // file never counts as equal. The false passed to isEquivalentTo makes the order of attributes
    // matter, while layout between the tags does not.
    const std::unique_ptr<juce::XmlElement> a = juce::parseXML(juce::String::fromUTF8(actual.c_str()));
    const std::unique_ptr<juce::XmlElement> b = juce::parseXML(juce::String::fromUTF8(expected.c_str()));
    return a != nullptr && b != nullptr && a->isEquivalentTo(b.get(), false);
}

std::string Declaration(const std::string& text)
{
    // The declaration is cut out as text because the parsed comparison does not see it. Without a
    // "?>" the sum npos + 2 wraps round to 1 and one character at most is returned, which still
    // fails the comparison.
    return text.substr(0, text.find("?>") + 2);
}

class ProjectStoreTest : public ProjectStoreFixture
{
};

TEST_F(ProjectStoreTest, ANewProjectIsRecordedAsCurrentAndClean)
{
    // The second argument, when true, lets the creation go ahead without the save prompt. The
    // third picks how the module is cleared: true shows up as "clear" in the recorded calls, false
    // as "clear empty".
    ASSERT_TRUE(Projects().CreateNewProject("A", true, true));
    EXPECT_EQ(Declaration(Info()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_TRUE(SameXml(Info(), "<rootnode><project name=\"A\" date=\"100\"/>"
                                "<current name=\"A\" set-as-changed=\"0\"/></rootnode>"))
        << Info();
    // The order counts: the module is emptied first and then saved, so the new project stores the
    // cleared state and not the previous project's data.
    EXPECT_EQ(mModule->mCalls, (std::vector<std::string>{"clear", "save"}));
    EXPECT_EQ(Projects().GetCurrentProjectDate(), "100");
}

TEST_F(ProjectStoreTest, DatesAreWrittenWithoutTheHostsDigitGrouping)
{
    std::locale german;
    // std::locale throws runtime_error when the host does not have the named locale. The test is
    // then skipped, since nothing would be grouped.
    try
    {
        german = std::locale("de_DE.utf8");
    }
    catch (const std::runtime_error&)
    {
        GTEST_SKIP() << "no de_DE.utf8 locale here";
    }
    // std::locale::global returns the locale it replaces. It is put back before the first
    // assertion, because a failing ASSERT leaves the function at once and the later tests would
    // run under the German locale.
    const std::locale previous = std::locale::global(german);
    // Long enough to be grouped: a stream using this locale would write 1.700.000.000. The three
    // digits of 100 would show no difference.
    mNow = 1700000000;
    const bool created = Projects().CreateNewProject("A", true, true);
    std::locale::global(previous);
    ASSERT_TRUE(created);
    EXPECT_NE(Info().find("date=\"1700000000\""), std::string::npos) << Info();
}

TEST_F(ProjectStoreTest, KnownProjectsComeFirstAndTheOthersAreRecordedOnceWithoutADate)
{
    // The recorded order B, Gone, A is neither alphabetical nor by date, so the expected B, A can
    // only come from the order in the file.
    WriteInfo("<project name=\"B\" date=\"5\"/><project name=\"Gone\" date=\"3\"/><project name=\"A\" date=\"4\"/>"
              "<current name=\"\" set-as-changed=\"0\"/>");
    for (const char* name : {"A", "B", "C"})
        PlaceArchive(name);
    // An entry with a project's file name counts even when it is a folder. The two files after it
    // do not: one has another extension, the other a further suffix behind the project's.
    fs::create_directory(Archive("D"));
    CoreTest::WriteFile(Folder() + "/E.zip", "zip");
    CoreTest::WriteFile(Folder() + "/F.kplst.tmp", "half");

    // The first listing records C and D; the second finds them already recorded and must not add
    // them again.
    for (int listing = 0; listing < 2; ++listing)
    {
        const std::vector<std::string> names = Projects().ListProjects();
        ASSERT_EQ(names.size(), 4u) << listing;
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), (std::vector<std::string>{"B", "A"}));
        // C and D are found by reading the folder, which promises no order, so both orders are
        // accepted.
        EXPECT_TRUE((names[2] == "C" && names[3] == "D") || (names[2] == "D" && names[3] == "C")) << names[2];
        // One undated entry each, and the entry whose archive is gone stays.
        for (const char* entry : {"<project name=\"C\" date=\"\"/>", "<project name=\"D\" date=\"\"/>",
                                  "name=\"Gone\""})
        {
            const std::string info = Info();
            // A second search from just behind the first hit finds a duplicate. If the first
            // search fails, first + 1 wraps to 0 and the second search covers the whole text
            // again.
            const size_t first = info.find(entry);
            EXPECT_NE(first, std::string::npos) << entry;
            EXPECT_EQ(info.find(entry, first + 1), std::string::npos) << entry;
        }
    }
    // Undated entries are not read back as dated ones.
    Projects().SetCurrentProjectName("C");
    EXPECT_EQ(Projects().GetCurrentProjectDate(), "");
}

TEST_F(ProjectStoreTest, AStoreOfAnotherThreadListsWithoutForgettingTheCurrentProject)
{
    ASSERT_TRUE(Projects().CreateNewProject("Live", true, false));
    Projects().SetModified(true);
    // A store of its own on the same folder, off the message thread, which never read the file
    // (as the browser's first-lists reader has), finds new archives while this one writes.
    ProjectController reader("Playlist", UserData());
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i < 20; ++i)
        {
            PlaceArchive("Other " + std::to_string(i));
            reader.ListProjects();
        }
        done = true;
    });
    // Runs as long as the other thread does, and at least twice. The flag is already true, so the
    // first pass changes nothing and writes nothing; the second sets it to false, which guarantees
    // a real write even if the other thread is finished by then.
    for (int flips = 0; !done.load() || flips < 2; ++flips)
        Projects().SetModified(flips % 2 == 0);
    other.join();
    // The loop may stop on either value, so the flag is set to a known one before it is read back.
    Projects().SetModified(true);

    // The name and the flag are checked on a store started anew, so they come from the info file
    // and not from the memory of the one that wrote them.
    Make();
    Projects().Initialize();
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Live") << Info();
    EXPECT_TRUE(Projects().IsModified());
    // Entries added by the reader must survive the flag's writes, just as the current project must
    // survive the reader's. Either side writing back an older reading of the file would lose one
    // of them.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(Info().find("<project name=\"Other " + std::to_string(i) + "\" date=\"\"/>"), std::string::npos) << i;
}

TEST_F(ProjectStoreTest, AMissingProjectsFolderIsMadeAndListsNothing)
{
    EXPECT_TRUE(Projects().ListProjects().empty());
    EXPECT_EQ(Count("Project folder does not exist, a new one will be created : " + Folder()), 1u);
    EXPECT_TRUE(fs::is_directory(Folder()));
}

TEST_F(ProjectStoreTest, NamesAreSafeFileNamesThatNoListedProjectHasInAnyCase)
{
    PlaceArchive("Live");
    // The refused names are empty, reserved device names in either case, a leading space, a
    // trailing dot, path separators of both kinds, the parent folder, and "live", which differs
    // from the stored "Live" in case alone.
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false},     {"CON", false}, {"com1", false}, {" A", false},   {"A.", false},
        {"live", false}, {"a/b", false}, {"..", false},   {"a\\b", false}, {"Live 2", true}};
    for (const auto& [name, available] : cases)
        EXPECT_EQ(Projects().IsProjectNameAvailable(name), available) << '"' << name << '"';
}

TEST_F(ProjectStoreTest, NameChecksIgnoreTheHostsLocale)
{
    // Only the ASCII letters change. The byte \xC4 must come through as it is, whereas lowering by
    // a Latin-1 locale would turn it into \xE4.
    EXPECT_EQ(JuceKelvoraLib::StringToLower("ABC Live-2 \xC4"), "abc live-2 \xC4");
}

TEST_F(ProjectStoreTest, TheSameModifiedValueWritesNothingAndTellsNoView)
{
    RecordingView view;
    RecordingList list;
    Projects().SetProjectComponent(&view);
    Projects().SetProjectList(&list);
    WriteInfo("<current name=\"A\" set-as-changed=\"0\"/>");
    // Compared as plain text and not through SameXml, since even a rewrite with the same meaning
    // would count as a write here.
    const std::string before = Info();
    Projects().SetModified(false);
    EXPECT_EQ(Info(), before);
    EXPECT_TRUE(view.mNames.empty());
    EXPECT_TRUE(list.mCalls.empty());
}

TEST_F(ProjectStoreTest, AChangedFlagRewritesOnlyItsAttribute)
{
    RecordingView view;
    RecordingList list;
    Projects().SetProjectComponent(&view);
    Projects().SetProjectList(&list);
    // The name is set before WriteInfo so that the file under test is exactly the one written
    // below, with its extra attribute and element.
    Projects().SetCurrentProjectName("A");
    WriteInfo("<project name=\"A\" date=\"7\"/><current name=\"A\" set-as-changed=\"0\" extra=\"x\"/><notes n=\"1\"/>");
    Projects().SetModified(true);
    // The attribute order in the expected text is deliberate: set-as-changed stood before extra
    // and now comes last, and SameXml is strict about that order. The unknown attribute and the
    // notes element have to survive the write.
    EXPECT_TRUE(SameXml(Info(), "<rootnode><project name=\"A\" date=\"7\"/><current name=\"A\" extra=\"x\" "
                                "set-as-changed=\"1\"/><notes n=\"1\"/></rootnode>"))
        << Info();
    EXPECT_EQ(Declaration(Info()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_EQ(view.mNames, std::vector<std::string>{"A"});
    EXPECT_EQ(list.mCalls, std::vector<std::string>{"select A"});
}

TEST_F(ProjectStoreTest, AMissingCurrentElementIsAppendedAndAMissingFileIsNotMade)
{
    Projects().SetCurrentProjectName("A");
    WriteInfo("<project name=\"A\" date=\"7\"/>");
    Projects().SetModified(true);
    EXPECT_TRUE(SameXml(Info(), "<rootnode><project name=\"A\" date=\"7\"/>"
                                "<current name=\"A\" set-as-changed=\"1\"/></rootnode>"))
        << Info();

    fs::remove(InfoPath());
    RecordingView view;
    Projects().SetProjectComponent(&view);
    // The flag goes from true to false, so this is a real change: the view is told although there
    // is no file to record it in.
    Projects().SetModified(false);
    EXPECT_FALSE(fs::exists(InfoPath()));
    EXPECT_EQ(view.mNames, std::vector<std::string>{"A"});
}

TEST_F(ProjectStoreTest, TheStartRestoresTheCurrentProjectAndItsFlag)
{
    // A current element without the flag is read as modified; only an explicit "0" makes the
    // project start clean.
    const std::vector<std::pair<std::string, bool>> cases{
        {"<current name=\"A\"/>", true}, {"<current name=\"A\" set-as-changed=\"0\"/>", false},
        {"<current name=\"A\" set-as-changed=\"1\"/>", true}};
    for (const auto& [current, modified] : cases)
    {
        WriteInfo(current);
        Make();
        RecordingView view;
        Projects().SetProjectComponent(&view);
        Projects().Initialize();
        EXPECT_EQ(Projects().GetCurrentProjectName(), "A") << current;
        EXPECT_EQ(Projects().IsModified(), modified) << current;
        EXPECT_EQ(view.mNames.front(), "A") << current;
        EXPECT_EQ(Projects().ReadProjectDescription(), "A");
    }
}

TEST_F(ProjectStoreTest, ADamagedInfoFileIsReportedAndTheStoreStillStarts)
{
    fs::create_directories(Folder());
    CoreTest::WriteFile(InfoPath(), "<rootnode><current name=\"A\" set-as");
    Projects().Initialize();
    EXPECT_TRUE(Projects().IsInitialized());
    EXPECT_EQ(Projects().GetCurrentProjectName(), "");
    // Initialize and ReadProjectDescription each log a text of their own. The strings differ, so
    // each count of one belongs to one of the two calls.
    EXPECT_EQ(Count("Cannot parse project_info.xml file. File is corrupted."), 1u);
    EXPECT_EQ(Projects().ReadProjectDescription(), "");
    EXPECT_EQ(Count("Cannot parse project_info.xml file. File is corupted."), 1u);
}

TEST_F(ProjectStoreTest, SavingWithoutACurrentProjectWritesNothing)
{
    EXPECT_FALSE(Projects().SaveProject());
    // The refusal comes before any preparation: not even the projects folder is made, and the
    // module is not asked to save.
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_TRUE(mModule->mCalls.empty());
}

TEST_F(ProjectStoreTest, ASaveZipsTheModulesDataUnderTheProjectsRoot)
{
    RecordingList list;
    Projects().SetProjectList(&list);
    ASSERT_TRUE(Projects().CreateNewProject("A", true, true));
    Projects().SetModified(true);
    // Moves the clock on from the creation's 100, so the date checked below proves that the save
    // dated the project again.
    mNow = 200;
    list.mCalls.clear();
    ASSERT_TRUE(Projects().SaveProject());
    // Entry names begin with the archive's own name as root folder. Folders end in a slash and are
    // stored without compression, while the file is deflated.
    EXPECT_EQ(ArchiveEntries(Archive("A")),
              (std::map<std::string, std::string>{{"A.kplst/", "stored"},
                                                  {"A.kplst/Playlist/", "stored"},
                                                  {"A.kplst/Playlist/Sub/", "stored"},
                                                  {"A.kplst/Playlist/Sub/playlist.xml", "deflated"}}));
    // Two, because creating the project already saved it once.
    EXPECT_EQ(Count("Project A successfully saved"), 2u);
    EXPECT_EQ(list.mCalls.front(), "refresh");
    EXPECT_FALSE(Projects().IsModified());
    EXPECT_EQ(Projects().GetCurrentProjectDate(), "200");
    EXPECT_NE(Info().find("set-as-changed=\"0\""), std::string::npos);
    EXPECT_FALSE(HasTemporaries());
}

TEST_F(ProjectStoreTest, AFailedSaveLeavesTheStoredProjectAsItWas)
{
    ASSERT_TRUE(Projects().CreateNewProject("A", true, true));
    const std::string stored = CoreTest::ReadFile(Archive("A"));
    // New data unlike what is stored, so an archive overwritten by the failing save would differ
    // from the bytes read above.
    mModule->mText = std::string(200000, 'x');
    Projects().SetModified(true);
    // Read after the flag was set, so it holds the modified state. A failed save that marked the
    // project clean or gave it a new date would change this text.
    const std::string info = Info();

    // The disk fills half-way through the archive.
    Projects().SetArchiveStreamFactory([](const std::string& path) -> std::unique_ptr<std::ostream> {
        return std::make_unique<FailingFileStream>(path, 300);
    });
    // A stream that fails lets an exception out of SaveProject, while module data that is missing
    // makes it return false, as the second half shows. The stored archive, the info file and the
    // flag must be unchanged after both.
    EXPECT_ANY_THROW(Projects().SaveProject());
    EXPECT_EQ(CoreTest::ReadFile(Archive("A")), stored);
    EXPECT_FALSE(HasTemporaries());
    EXPECT_EQ(Info(), info);
    EXPECT_TRUE(Projects().IsModified());

    // The module's data never reached the project.
    Projects().SetArchiveStreamFactory(nullptr);
    // The failing stream is out of play by now, so the second failure can only come from the
    // module's missing data.
    fs::remove_all(mModule->mLive);
    mModule->mMissing = true;
    EXPECT_FALSE(Projects().SaveProject());
    EXPECT_EQ(CoreTest::ReadFile(Archive("A")), stored);
    EXPECT_FALSE(HasTemporaries());
    EXPECT_EQ(Info(), info);
    EXPECT_TRUE(Projects().IsModified());
}

TEST_F(ProjectStoreTest, ACreationAsksFirstOnlyWhenAnotherProjectIsListed)
{
    RecordingView view;
    Projects().SetProjectComponent(&view);
    ASSERT_TRUE(Projects().CreateNewProject("A", true, true));
    Projects().SetModified(true);
    // The current project has changes and the call does not waive the question, but A is the one
    // project listed and it is the current one, so no prompt appears.
    ASSERT_TRUE(Projects().CreateNewProject("B", false, true));
    EXPECT_TRUE(view.mPrompts.empty());
    EXPECT_EQ(Projects().GetCurrentProjectName(), "B");

    Projects().SetModified(true);
    // Returns true although C does not exist yet. The creation has been handed to the view
    // together with the prompt, and B stays current until that action is run.
    ASSERT_TRUE(Projects().CreateNewProject("C", false, false));
    EXPECT_EQ(view.mPrompts,
              std::vector<std::string>{"Do you want to save changes on Playlist B before creating a new one ?"});
    EXPECT_EQ(Projects().GetCurrentProjectName(), "B");
    EXPECT_FALSE(fs::exists(Archive("C")));
    ASSERT_TRUE(view.mAction());
    EXPECT_EQ(Projects().GetCurrentProjectName(), "C");
    EXPECT_TRUE(fs::exists(Archive("C")));
    EXPECT_EQ(mModule->mCalls.back(), "save");
    // The deferred creation kept the false passed as third argument, so the module got "clear
    // empty", followed by the save.
    EXPECT_EQ(mModule->mCalls.at(mModule->mCalls.size() - 2), "clear empty");
}

TEST_F(ProjectStoreTest, ARefusedNameChangesNothing)
{
    ASSERT_TRUE(Projects().CreateNewProject("Live", true, true));
    const std::string info = Info();
    // Drops the calls of Live's creation, so the list checked at the end can hold only what a
    // refused name caused. A clear among them would have emptied the module's data for a project
    // that is never made.
    mModule->mCalls.clear();
    for (const char* name : {"", "con", " x", "x.", "LIVE", "live", "../x", "a/b"})
    {
        EXPECT_FALSE(Projects().CreateNewProject(name, true, true)) << name;
        // SaveProjectAs has to keep to the same naming rules as a creation, including the refusal
        // of the current project's own name in another case.
        EXPECT_FALSE(Projects().SaveProjectAs(name)) << name;
    }
    EXPECT_EQ(Projects().GetCurrentProjectName(), "Live");
    EXPECT_EQ(Info(), info);
    EXPECT_TRUE(mModule->mCalls.empty());
    EXPECT_EQ(Projects().ListProjects(), std::vector<std::string>{"Live"});
}

TEST_F(ProjectStoreTest, DeletingTheCurrentProjectLeavesNone)
{
    RecordingList list;
    Projects().SetProjectList(&list);
    ASSERT_TRUE(Projects().CreateNewProject("A", true, true));
    ASSERT_TRUE(Projects().CreateNewProject("B", true, true));
    list.mCalls.clear();
    // B was created last and is therefore the current project. Deleting it clears the current name
    // without moving on to A.
    ASSERT_TRUE(Projects().DeleteProject("B"));
    EXPECT_FALSE(fs::exists(Archive("B")));
    EXPECT_EQ(Projects().GetCurrentProjectName(), "");
    // No row is the current project's any more.
    EXPECT_EQ(list.mCalls, (std::vector<std::string>{"select ", "refresh"}));
    EXPECT_TRUE(SameXml(Info(), "<rootnode><project name=\"A\" date=\"100\"/>"
                                "<current name=\"\" set-as-changed=\"0\"/></rootnode>"))
        << Info();
    EXPECT_EQ(Projects().ListProjects(), std::vector<std::string>{"A"});
}

TEST_F(ProjectStoreTest, DeletingRemovesOnlyAProjectOfTheProjectsFolder)
{
    PlaceArchive("A");
    CoreTest::WriteFile(UserData() + "/x.kplst", "outside");
    fs::create_directory(mDir.File("elsewhere"));
    CoreTest::WriteFile(mDir.File("elsewhere/keep"), "kept");
    // The link carries a project's file name, so the listing rules alone do not rule it out.
    // Following it while deleting would remove the folder it points to.
    fs::create_directory_symlink(mDir.File("elsewhere"), Archive("Link"));

    EXPECT_FALSE(Projects().DeleteProject("Missing"));
    EXPECT_FALSE(Projects().DeleteProject("../x"));
    EXPECT_TRUE(fs::exists(UserData() + "/x.kplst"));
    // The result is left open on purpose; what counts is that the linked folder keeps its
    // contents.
    Projects().DeleteProject("Link");
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("elsewhere/keep")), "kept");
    EXPECT_TRUE(Projects().DeleteProject("A"));
}

// The list's activation asks the controller back; it must find it unlocked.
TEST_F(ProjectStoreTest, TheListIsActivatedOnceWhicheverComesSecond)
{
    // The list can be set before or after the start, and the later of the two steps has to
    // activate it. Both orders run against a store made anew.
    for (const bool listFirst : {true, false})
    {
        Make();
        RecordingList list;
        bool initialized = false;
        list.mOnActivate = [&] {
            // These calls go back into the controller from inside the activation. If it still held
            // its lock, they would block and the thread below would not finish.
            list.SelectProject("");
            initialized = Projects().IsInitialized();
            Projects().ListProjects();
        };
        std::atomic<bool> done{false};
        // Runs on a thread of its own so that a deadlock shows up as a timeout in the poll and
        // does not hang the whole test run.
        std::thread start([&] {
            if (listFirst)
            {
                Projects().SetProjectList(&list);
                Projects().Initialize();
            }
            else
            {
                Projects().Initialize();
                Projects().SetProjectList(&list);
            }
            // Setting the same list once more must not activate it a second time, which is why the
            // count below stays at one.
            Projects().SetProjectList(&list);
            done = true;
        });
        const bool finished = TestWaits::PollUntil([&] { return done.load(); });
        if (!finished)
        {
            // Joining would wait for the blocked thread for ever, and destroying a thread that is
            // still joinable ends the process, so it is detached before the failure returns.
            start.detach();
            FAIL() << "the start hangs, list first: " << listFirst;
        }
        start.join();
        EXPECT_EQ(list.Count("activate"), 1u) << listFirst;
        EXPECT_TRUE(initialized) << listFirst;
        // The list lives for one round only, so the controller has to let go of it before it is
        // destroyed.
        Projects().SetProjectList(nullptr);
    }
}
} // namespace
} // namespace ProjectStoreTest
