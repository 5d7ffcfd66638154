/*
 * Drives the editor's toolbar through its menu, prompts and buttons, and checks what reaches the
 * disk, the controller and the name label. A test writes tutorials into the shipped or the user's
 * folder, opens the window, then answers the recorded menu by item id. OpenWindow takes its
 * snapshot of the shipped folder last, so shipped files written afterwards count as changes in
 * ShippedUnchanged. Edits made through the controller stay in memory until a toolbar command saves
 * them, which several tests use to show when a save happens.
 */
#include "TutoEditorWindowFixture.h"

#include <sys/stat.h>

namespace TutoEditorTest
{
namespace
{
using Rect = juce::Rectangle<int>;
namespace fs = std::filesystem;

const std::string kEmpty = TutoEditorToolbar::kEmptyTutorial;

class TutoEditorToolbarTest : public WindowTest
{
protected:
    // Intro in the shipped folder, Mine in the user's copy; Mine loaded.
    void OpenWithMine()
    {
        WriteTutorial(UserTutorialsFolder(), "Mine", Screen("M1") + Screen("M2"));
        OpenWindow({{"Intro", Screen("I1") + Screen("I2") + Screen("I3")}});
        LoadFromMenu("Mine");
        ASSERT_EQ(Controller().GetFilePath(), UserPath("Mine"));
    }
};

TEST_F(TutoEditorToolbarTest, TheStripAndItsPromptsFollowTheWidthNeedsDisplay)
{
    OpenWindow({});
    // The content is 900 wide by default and the toolbar has a third of it: 60 for the menu, 180
    // for the name and 60 for Save make 300. The title prompt's Cancel at 460 lies past that
    // strip, where the step editor sits until a prompt hides it.
    EXPECT_EQ(Toolbar().GetMenuButton().getBounds(), Rect(0, 0, 60, 30));
    EXPECT_EQ(Toolbar().GetNameLabel().getBounds(), Rect(60, 0, 180, 30));
    EXPECT_EQ(Toolbar().GetSaveButton().getBounds(), Rect(240, 0, 60, 30));
    EXPECT_EQ(Toolbar().GetTitleCancelButton().getX(), 460);
    EXPECT_EQ(Toolbar().GetDeleteNoButton().getX(), 260);
}

TEST_F(TutoEditorToolbarTest, TheMenuListsTheCommandsAndTheTutorialsNeedsDisplay)
{
    OpenWindow({{"A", Screen("a")}, {"B", Screen("b")}});
    Press(Toolbar().GetMenuButton());
    EXPECT_EQ(mMenu->mTarget, &Toolbar().GetMenuButton());
    EXPECT_EQ(mMenu->mOptions.mMinimumWidth, 60);
    // The commands take ids 1 to 6, so the tutorials are numbered from 7 in list order: A is 7 and
    // B is 8.
    EXPECT_EQ(mMenu->Rows(), (std::vector<std::string>{"1 New", "2 Duplicate", "sub Load", "  7 A", "  8 B", "separator",
                                                       "3 Delete", "4 Export", "5 Export All", "separator",
                                                       "6 Run Tuto"}));
    // The answer applies to the list the menu showed, not to a later one.
    WriteTutorial("0first", Screen("z"));
    // The reloaded list starts with 0first, so id 8 would now stand for A; the menu that is still
    // open must take it as B.
    mAction->ReloadTutorials(mLayout->GetShared());
    mMenu->Choose(8);
    EXPECT_EQ(Controller().GetFilePath(), TutorialPath("B"));
    EXPECT_EQ(NameLabel(), "B");
    // JUCE menus report 0 when they are dismissed without a choice.
    for (const int nothing : {5, 0})
    {
        Choose(nothing);
        EXPECT_EQ(Controller().GetFilePath(), TutorialPath("B"));
        EXPECT_EQ(Toolbar().GetMode(), TutoEditorToolbar::kNormal);
    }
}

TEST_F(TutoEditorToolbarTest, NewWritesTheEmptyTutorialIntoTheUserCopyAndLoadsItNeedsDisplay)
{
    OpenWindow({{"Intro", Screen("I1")}});
    Choose(TutoEditorToolbar::kNew);
    EXPECT_FALSE(StepEditor().isVisible());
    EXPECT_TRUE(Toolbar().GetTitleEditor().isVisible());
    Toolbar().GetTitleEditor().setText("Intro2", false);
    Press(Toolbar().GetTitleSaveButton());

    // The length is pinned apart from the file comparison, which would follow any change to the
    // constant unnoticed.
    EXPECT_EQ(kEmpty.size(), 75u);
    EXPECT_EQ(CoreTest::ReadFile(UserPath("Intro2")), kEmpty);
    EXPECT_EQ(NameLabel(), "Intro2");
    EXPECT_EQ(Toolbar().GetMode(), TutoEditorToolbar::kNormal);
    EXPECT_TRUE(StepEditor().isVisible());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Empty Title"}));
    Press(Toolbar().GetMenuButton());
    EXPECT_EQ(LoadEntries(), (std::vector<std::string>{"Intro", "Intro2"}));
    EXPECT_TRUE(ShippedUnchanged());
}

TEST_F(TutoEditorToolbarTest, DuplicateCopiesTheSavedTutorialOrWritesTheEmptyOneNeedsDisplay)
{
    OpenWithMine();
    // This edit is in memory only. Because the copy then holds "Edited" and equals Mine byte for
    // byte, duplicating must save Mine before it copies the file; a copy of the unsaved file would
    // bring back M1.
    Controller().SetStepTitle(*Controller().GetCurrentStep(), "Edited");
    Create(TutoEditorToolbar::kDuplicate, "Copy");
    EXPECT_EQ(CoreTest::ReadFile(UserPath("Copy")), CoreTest::ReadFile(UserPath("Mine")));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Edited", "M2"}));
    EXPECT_EQ(Controller().GetFilePath(), UserPath("Copy"));

    // With nothing loaded there is no file to copy, so the new tutorial starts from the empty one.
    Controller().Unload();
    Create(TutoEditorToolbar::kDuplicate, "Blank");
    EXPECT_EQ(CoreTest::ReadFile(UserPath("Blank")), kEmpty);
}

TEST_F(TutoEditorToolbarTest, RefusedNamesWriteNothingAndKeepThePromptOpenNeedsDisplay)
{
    WriteTutorial(UserTutorialsFolder(), "Mine", Screen("M1"));
    OpenWindow({{"Intro", Screen("I1")}});
    // The snapshot covers the whole temporary folder, because a name such as "../x" would put its
    // file beside the tutorials folder, where a look inside that folder would miss it.
    const std::map<std::string, std::string> before = FolderBytes(mDir.Path());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Intro", TutoEditorToolbar::kNameExists}, {"Mine", TutoEditorToolbar::kNameExists},
        {"../x", TutoEditorToolbar::kNameNotAllowed}, {"a/b", TutoEditorToolbar::kNameNotAllowed},
        {"", TutoEditorToolbar::kNameNotAllowed},     {".", TutoEditorToolbar::kNameNotAllowed},
        {"..", TutoEditorToolbar::kNameNotAllowed}};
    for (const auto& [name, message] : cases)
    {
        Create(TutoEditorToolbar::kNew, name);
        EXPECT_EQ(Toolbar().GetMode(), TutoEditorToolbar::kTitlePrompt) << name;
        EXPECT_TRUE(Toolbar().GetNameExistsLabel().isVisible()) << name;
        EXPECT_EQ(Toolbar().GetNameExistsLabel().getText().toStdString(), message) << name;
        EXPECT_EQ(FolderBytes(mDir.Path()), before) << name;
        // A refusal leaves the prompt open, so it has to be cancelled before the next round opens
        // the menu again.
        Press(Toolbar().GetTitleCancelButton());
        EXPECT_FALSE(Toolbar().GetNameExistsLabel().isVisible());
    }
    EXPECT_TRUE(ShippedUnchanged());
}

TEST_F(TutoEditorToolbarTest, SavingAShippedTutorialWritesTheUserCopyNeedsDisplay)
{
    OpenWindow({{"Intro", Screen("I1")}});
    LoadFromMenu("Intro");
    Controller().SetStepTitle(*Controller().GetCurrentStep(), "Changed");
    Press(Toolbar().GetSaveButton());
    EXPECT_TRUE(ShippedUnchanged());
    // Saving also moves the controller to the new path, so that the next save goes to the user's
    // copy and not back to the shipped file.
    EXPECT_EQ(Controller().GetFilePath(), UserPath("Intro"));
    EXPECT_NE(CoreTest::ReadFile(UserPath("Intro")).find("title=\"Changed\""), std::string::npos);
}

TEST_F(TutoEditorToolbarTest, DeleteRemovesAUserTutorialAndRefusesAShippedOneNeedsDisplay)
{
    OpenWithMine();
    Choose(TutoEditorToolbar::kDelete);
    EXPECT_TRUE(Toolbar().GetDeleteYesButton().isVisible());
    EXPECT_FALSE(StepEditor().isVisible());
    Press(Toolbar().GetDeleteYesButton());
    EXPECT_FALSE(fs::exists(UserPath("Mine")));
    EXPECT_TRUE(Controller().GetSteps().empty());
    EXPECT_FALSE(Controller().IsLoaded());
    EXPECT_EQ(Controller().GetTutoIndex(), -1);
    EXPECT_EQ(NameLabel(), "");
    Press(Toolbar().GetMenuButton());
    EXPECT_EQ(LoadEntries(), (std::vector<std::string>{"Intro", "Mine"}));
    mMenu->Choose(0);

    LoadFromMenu("Intro");
    Choose(TutoEditorToolbar::kDelete);
    Press(Toolbar().GetDeleteYesButton());
    EXPECT_TRUE(ShippedUnchanged());
    // The refusal takes the place of the tutorial's name in the label, while the tutorial itself
    // stays loaded.
    EXPECT_EQ(NameLabel(), TutoEditorToolbar::kBundledNotDeleted);
    EXPECT_TRUE(Controller().IsLoaded());
}

TEST_F(TutoEditorToolbarTest, ExportCopiesTheSavedFileIntoTheChosenFolderNeedsDisplay)
{
    OpenWithMine();
    const std::string folder = mDir.File("export");
    fs::create_directories(folder);
    CoreTest::WriteFile(folder + "/Mine.xml", "old");
    Choose(TutoEditorToolbar::kExport);
    EXPECT_EQ(mChooser->mRequest.mTitle, "Export current tutorial into: ");
    EXPECT_EQ(mChooser->mRequest.mFlags,
              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories);
    // This edit is made while the dialog is open. Finding it in the exported file shows that the
    // save happens when the folder is chosen, not when the menu item is.
    Controller().SetStepTitle(*Controller().GetCurrentStep(), "Exported");
    mChooser->Choose(folder);
    EXPECT_EQ(CoreTest::ReadFile(folder + "/Mine.xml"), CoreTest::ReadFile(UserPath("Mine")));
    EXPECT_NE(CoreTest::ReadFile(folder + "/Mine.xml").find("Exported"), std::string::npos);

    // A cancelled dialog saves nothing.
    Controller().SetStepTitle(*Controller().GetCurrentStep(), "Unsaved");
    Choose(TutoEditorToolbar::kExport);
    // An empty result stands for a cancelled dialog.
    mChooser->mCallback({});
    EXPECT_EQ(CoreTest::ReadFile(UserPath("Mine")).find("Unsaved"), std::string::npos);

    // A folder that cannot take the file.
    Choose(TutoEditorToolbar::kExport);
    mChooser->Choose(mDir.File("missing/folder"));
    EXPECT_EQ(NameLabel().rfind("Export failed: ", 0), 0u) << NameLabel();
}

TEST_F(TutoEditorToolbarTest, RunTutoPlaysTheEditedFileAfterTheReloadNeedsDisplay)
{
    // Closing this tutorial writes 0.5 to Mode, so the recorded writes count how often it was
    // closed.
    WriteTutorial(UserTutorialsFolder(), "Mine",
                  R"(<set_on_close><multiple_params param="Mode" title="x:0.5"/></set_on_close>)" + Screen("M1"));
    OpenWindow({});
    LoadFromMenu("Mine");
    ShowWindow();
    Controller().SetStepTitle(*Controller().GetCurrentStep(), "Played");
    // A new file sorts before it in the reloaded list.
    WriteTutorial(UserTutorialsFolder(), "AAA", Screen("other"));
    Choose(TutoEditorToolbar::kRunTuto);
    ASSERT_GE(mAction->GetCurrentTutorialIdx(), 0);
    // Mine was first in the list and AAA now precedes it, so its index goes from 0 to 1. The path
    // is compared because an index remembered from before the reload would play AAA.
    EXPECT_EQ(mAction->GetTutorial(mAction->GetCurrentTutorialIdx()).path, UserPath("Mine"));
    EXPECT_EQ(mAction->GetCurrentScreen()->content.title, "Played");

    // Running again closes the running one first, on its own record: its close settings once.
    Choose(TutoEditorToolbar::kRunTuto);
    // One write means one close: none would mean that the first run was not closed with its own
    // settings, two that it was closed twice.
    EXPECT_EQ(mParams[TutoActionTest::kMode].mWrites, std::vector<float>{0.5f});
    EXPECT_EQ(mAction->GetTutorial(mAction->GetCurrentTutorialIdx()).path, UserPath("Mine"));
}

TEST_F(TutoEditorToolbarTest, RunTutoOfABrokenEditShowsTheErrorAndPlaysNothingNeedsDisplay)
{
    OpenWithMine();
    ShowWindow();
    // A condition the reader does not know.
    XmlTools::AppendAttribute(Controller().GetDocument(), Controller().GetCurrentStep()->node, "cond", "nonsense");
    // The condition was put straight into the XML node, so it reaches the reader only because
    // running saves the document and reloads the list.
    Choose(TutoEditorToolbar::kRunTuto);
    EXPECT_EQ(NameLabel().rfind("Tutorial error: ", 0), 0u) << NameLabel();
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1);
}
} // namespace
} // namespace TutoEditorTest
