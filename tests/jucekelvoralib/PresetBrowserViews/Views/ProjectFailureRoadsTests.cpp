// What the project views tell the user when an action writes nothing: an export refused or
// failed (from the panel's menu and from the list's row menu, each proposing the same file the
// import takes), a save that fails before the action it was asked for, and a question about a
// dropped-on project dismissed without an answer; Save As, rename and delete in a projects
// folder that cannot be written, or on a disk that takes no more bytes.

#include "FileSizeLimit.h"
#include "ProjectComponentTestSupport.h"
#include "UnremovableFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace ProjectPanelTest
{
namespace
{
namespace fs = std::filesystem;

// Destinations that are refused or cannot be written, and the reason the popup gives.
struct SRefusedExport
{
    // Names the case in the trace of a failure; it is not used otherwise.
    const char* mWhat;
    // Relative to the test's own folder.
    const char* mDestination;
    // A part of the popup's text, looked for after the fixed beginning that names the destination.
    const char* mReason;
};

// Shared by the row test and the panel test, so both ways are held to the same reasons. The first
// two need "out" to exist, or the missing folder could be the reason given; "missing" must not be
// created by the tests.
const SRefusedExport kRefusedExports[] = {
    {"a name with #", "out/Set #1.kplst", "is not allowed"},
    {"a name with :", "out/a:b.kplst", "is not allowed"},
    {"a folder that does not exist", "missing/Set.kplst", "its folder does not exist."},
};

// Works on the project list without the panel around it, so the export is started from a row's own
// menu.
class ProjectListExportTest : public ProjectListFixture
{
protected:
    // The right click opens the row's menu at the presenter, and the choice then opens the file
    // chooser. A caller answers that chooser afterwards; until then nothing has been exported.
    void ExportRow(size_t row)
    {
        Click(row, juce::ModifierKeys::rightButtonModifier);
        mPresenter->Choose(JuceKelvoraLib::ProjectList::kExportItem);
    }
    // Title and message joined by ": ", which is why the expected texts begin with "Action
    // canceled: ". A popup that is absent and one that is hidden read the same.
    std::string Shown() const
    {
        return mPopup != nullptr && mPopup->isVisible() ? mPopup->GetTitleText() + ": " + mPopup->GetMessageText()
                                                        : std::string("no popup");
    }
};

// Adds nothing to the panel fixture; the separate type gives these tests a suite name of their
// own.
class ProjectFailureRoadsTest : public ProjectPanelFixture
{
};

TEST_F(ProjectListExportTest, ARefusedExportFromARowSaysWhyAndWritesNothing)
{
    MakeProjects({"A"});
    ASSERT_TRUE(Build()) << mError;
    fs::create_directories(mDir.File("out"));
    for (const SRefusedExport& c : kRefusedExports)
    {
        SCOPED_TRACE(c.mWhat);
        ExportRow(0);
        const std::string destination = mDir.File(c.mDestination);
        mChooser->Choose(destination);
        EXPECT_THAT(Shown(), ::testing::StartsWith("Action canceled: Nothing was written to " + destination + ": "));
        EXPECT_THAT(Shown(), ::testing::HasSubstr(c.mReason));
        // symlink_status does not follow links, so even a link that points nowhere would count as
        // something written.
        EXPECT_FALSE(fs::exists(fs::symlink_status(destination)));
        // Counts every entry in the folder, so a leftover under some other name is noticed too.
        EXPECT_EQ(std::distance(fs::directory_iterator(mDir.File("out")), fs::directory_iterator()), 0);
        // Closed before the next round, so that the text read there belongs to a new refusal.
        mPopup->CloseComponent(std::string());
    }
}

TEST_F(ProjectFailureRoadsTest, ARefusedExportFromThePanelSaysWhyAndWritesNothing)
{
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    fs::create_directories(mDir.File("out"));
    for (const SRefusedExport& c : kRefusedExports)
    {
        SCOPED_TRACE(c.mWhat);
        Choose(ProjectComponent::kExportItem);
        const std::string destination = mDir.File(c.mDestination);
        mChooser->Choose(destination);
        EXPECT_THAT(Refusal(), ::testing::StartsWith("Action canceled: Nothing was written to " + destination + ": "));
        EXPECT_THAT(Refusal(), ::testing::HasSubstr(c.mReason));
        EXPECT_FALSE(fs::exists(fs::symlink_status(destination)));
        ClosePopups();
    }
    // A write that fails on its way: the archive's stream cannot be opened.
    Store().SetArchiveStreamFactory([](const std::string&) { return std::unique_ptr<std::ostream>(); });
    Choose(ProjectComponent::kExportItem);
    // Name and folder are fine this time. The refusal can only come from the stream that was not
    // opened.
    const std::string destination = mDir.File("out/Live.kplst");
    mChooser->Choose(destination);
    EXPECT_THAT(Refusal(), ::testing::StartsWith("Action canceled: Nothing was written to " + destination + ": "));
    EXPECT_TRUE(fs::is_empty(mDir.File("out"))) << "no half-written file";
}

TEST_F(ProjectFailureRoadsTest, BothRoadsProposeTheNamedArchiveInTheLastExportsFolderAndItImportsBack)
{
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    const std::string home = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName().toStdString();
    Choose(ProjectComponent::kExportItem);
    EXPECT_EQ(mChooser->mRequest.mInitialLocation, home + "/Live.kplst") << "before any export: the home folder";

    const std::string folder = mDir.File("exports");
    fs::create_directories(folder);
    // Choosing a file here does two things the test relies on: it writes the archive and makes its
    // folder the next proposal.
    mChooser->Choose(folder + "/Live.kplst");
    ASSERT_TRUE(fs::is_regular_file(folder + "/Live.kplst"));
    Choose(ProjectComponent::kExportItem);
    EXPECT_EQ(mChooser->mRequest.mInitialLocation, folder + "/Live.kplst") << "the last export's folder";

    // What the export proposed, the import takes.
    ASSERT_TRUE(Store().ImportProject(folder + "/Live.kplst"));
    // "Live" is taken, so the imported archive gets a number and the existing one is left alone.
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Live (1).kplst", "Live.kplst"}));
}

TEST_F(ProjectListExportTest, TheRowsExportProposesTheLastExportsFolder)
{
    MakeProjects({"A", "B"});
    ASSERT_TRUE(Build()) << mError;
    const std::string folder = mDir.File("exports");
    fs::create_directories(folder);
    // Row 0 exports A into the folder, then row 1 is asked for its proposal: the folder is
    // remembered across rows, while the file name is that of the row, B.
    ExportRow(0);
    mChooser->Choose(folder + "/A.kplst");
    ExportRow(1);
    EXPECT_EQ(mChooser->mRequest.mInitialLocation, folder + "/B.kplst");
}

TEST_F(ProjectFailureRoadsTest, AFailedSaveBeforeANewProjectStopsItAndSaysSo)
{
    MakeProjects({"Live", "Gig"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    Store().SetModified(true);
    // Replaced only now, after the archives have been made and the panel built, so the save in the
    // question is the one that fails.
    Store().SetArchiveStreamFactory([](const std::string&) { return std::unique_ptr<std::ostream>(); });
    int runs = 0;
    mProject->PromptSaveBeforeAction("Save first?", [&] { return ++runs > 0; });
    AnswerPopup(0);
    // The counter goes up only inside the action, so 0 means that it was not called at all.
    EXPECT_EQ(runs, 0) << "nothing runs after a failed save";
    EXPECT_THAT(Refusal(), ::testing::StartsWith("Action canceled: The Playlist \"Live\" could not be saved"));
    EXPECT_THAT(Refusal(), ::testing::HasSubstr("Nothing else was done"));
    EXPECT_EQ(Store().GetCurrentProjectName(), "Live");
    EXPECT_TRUE(Store().IsModified()) << "the playlists' changes are still unsaved, and say so";
}

TEST_F(ProjectFailureRoadsTest, DroppedPresetsWhoseQuestionIsDismissedGoToNoProject)
{
    MakeProjects({"A", "B", "C"});
    Store().SetCurrentProjectName("A");
    ASSERT_TRUE(Playlists().CreatePlaylist("Set", -1, false));
    ASSERT_TRUE(BuildPanel()) << mError;
    // Without pending changes there would be no question to dismiss.
    Store().SetModified(true);
    ProjectListTest::FakeDragSource source;
    source.mPresets = Presets({"Sub Bass", "Saw Lead"});
    // Enter, move and drop in the order a real drag delivers them, all over row 1, which is B.
    mList->itemDragEnter(Over(source, 1));
    mList->itemDragMove(Over(source, 1));
    mList->itemDropped(Over(source, 1));
    // The question appears only once the queued messages have run.
    ASSERT_TRUE(PumpQueued());
    ASSERT_TRUE(mPopup->isVisible()) << "the question about A's changes";
    // The two presets wait in the list while the question is open. They must not outlive it.
    EXPECT_EQ(mList->GetPendingPresetCount(), 2u);

    // A click on the panel around the popup closes it without choosing a button.
    mPopup->onSmartComponentClicked(&mPopup->GetTransparentPanel(),
                                    ClickOn(mPopup->GetTransparentPanel(), juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mList->GetPendingPresetCount(), 0u) << "the dismissed question called the drop off";
    EXPECT_EQ(Store().GetCurrentProjectName(), "A");

    // Cleared so that the click on C loads it without asking again.
    Store().SetModified(false);
    Click(2);
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(Store().GetCurrentProjectName(), "C");
    // Had the presets stayed pending, the next project to be loaded would have received them.
    EXPECT_TRUE(LastPlaylist().empty()) << "C takes none of the presets dropped on B";
}

// Each road under each failure: the archives, the current name and the list are as the popup
// says. Only a deletion on a full disk is done: it writes nothing but the list file.
TEST_F(ProjectFailureRoadsTest, SaveAsRenameAndDeleteThatCannotWriteKeepWhatThePopupSays)
{
    MakeProjects({"B", "Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    SetDisplayActiveness(1);
    struct SCase
    {
        const char* mWhat;
        bool mFullDisk;
        std::function<void()> mRun;
        // Null means that no popup is expected: the action succeeds.
        const char* mPopup;
        // Also gives the rows the list must show, each being an archive's name without its
        // extension.
        std::vector<std::string> mArchives;
    };
    const std::vector<std::string> both{"B.kplst", "Live.kplst"};
    // The order matters, since all cases work on the same store. The first five must leave both
    // archives in place; the one that really removes B comes last. A failed rename names "Live"
    // when the folder refuses it, but "Gig" when the new archive is what could not be written.
    const SCase cases[] = {
        {"Save As, the folder read-only", false, [&] { Choose(ProjectComponent::kSaveAsItem); AnswerName("Gig"); },
         "\"Gig\" could not be saved", both},
        {"Save As, the disk full", true, [&] { Choose(ProjectComponent::kSaveAsItem); AnswerName("Gig"); },
         "\"Gig\" could not be saved", both},
        {"rename, the folder read-only", false, [&] { Choose(ProjectComponent::kRenameItem); AnswerName("Gig"); },
         "\"Live\" could not be renamed", both},
        {"rename, the disk full", true, [&] { Choose(ProjectComponent::kRenameItem); AnswerName("Gig"); },
         "\"Gig\" could not be saved", both},
        {"delete, the folder read-only", false, [&] { mList->DeleteProject("B", false); AnswerPopup(0); },
         "\"B\" could not be deleted", both},
        {"delete, the disk full", true, [&] { mList->DeleteProject("B", false); AnswerPopup(0); }, nullptr,
         {"Live.kplst"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // A popup left from the round before would be read as this round's answer.
        ClosePopups();
        {
            // Both guards live in this inner block, so the folder is writable and files may grow
            // again before the queue is run and the results are read.
            std::optional<CoreTest::UnremovableFolder> readOnly;
            std::optional<TestSupport::ScopedFileSizeLimit> full;
            if (c.mFullDisk)
                full.emplace(64);
            else
            {
                readOnly.emplace(Store().GetProjectsFolder());
                // A user whom permissions do not bind could still write there, and the case would
                // prove nothing.
                if (!readOnly->IsSet())
                    GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
            }
            // A fatal assertion inside a helper leaves only that helper. This wrapper ends the
            // test as well, so the checks below do not run on a half-done action.
            ASSERT_NO_FATAL_FAILURE(c.mRun());
        }
        ASSERT_TRUE(PumpQueued());
        if (c.mPopup != nullptr)
            EXPECT_THAT(Refusal(), ::testing::HasSubstr(c.mPopup));
        else
            EXPECT_EQ(Refusal(), "no popup");
        EXPECT_EQ(Archives(), c.mArchives);
        // Holds for the deletion too, as B is not the current project.
        EXPECT_EQ(Store().GetCurrentProjectName(), "Live");
        EXPECT_EQ(mName->GetText(), "Live");
        std::vector<std::string> rows;
        for (const std::string& archive : c.mArchives)
            rows.push_back(fs::path(archive).stem().string());
        EXPECT_EQ(RowNames(), rows);
    }
}
} // namespace
} // namespace ProjectPanelTest
