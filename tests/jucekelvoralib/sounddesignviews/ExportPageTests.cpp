// The Export page in the window: its layout and colours, the folder chooser and the exports its
// buttons start.

#include "SoundDesignViewsSupport.h"

#include "AnsweringFileChooser.h"
#include "PixelChecks.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/sounddesign/Views/TabExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using namespace SoundDesignViewsTest;
using GuiTestSupport::AnsweringFileChooser;

// Exercises the Export page inside the whole window, with a file chooser that the test answers and
// a temporary folder to export to. OpenPage() writes two presets, selects their pack and brings
// the page to the front; a click then starts a task, and EndTask() must run before the status or
// the written files are read. The last test builds its own window because it needs the shipped
// presets.
class ExportPageTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        mFolder = mDir.File("export");
        std::filesystem::create_directories(mFolder);
    }
    // The window over pack P, its Export page in front with the answering chooser.
    TabExport& OpenPage()
    {
        WritePreset("P", "Alpha");
        WritePreset("P", "Beta");
        InstallBrowser();
        mBrowser->Categories().SetSelectedPacks({"P"});
        MakeContent();
        mContent->setSize(800, 640);
        ShowTab("Export");
        Tab& tabs = mContent->GetTabs();
        // Found by the tab's name, so the page's place among the tabs does not matter.
        auto* page = dynamic_cast<TabExport*>(tabs.getTabContentComponent(tabs.getTabNames().indexOf("Export")));
        EXPECT_NE(page, nullptr);
        auto chooser = std::make_unique<AnsweringFileChooser>();
        // The page takes ownership on the next line; this plain pointer is kept for the test and
        // is valid only as long as the page keeps the chooser.
        mChooser = chooser.get();
        page->SetFileChooser(std::move(chooser));
        return *page;
    }
    // The bar's timer ends a finished task while the loop runs: the task is over once idle.
    void EndTask()
    {
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Mode().GetTaskState() == Controller::kTaskIdle; }))
            << Mode().GetStatus().mText;
        // Handles the completion the worker posted, so that it is not left in the queue for a
        // later step.
        mQueue.Deliver();
    }
    // Read in binary so that line ends compare exactly. A file that cannot be opened gives an
    // empty string.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    std::string mFolder;
    AnsweringFileChooser* mChooser = nullptr;
};

TEST_F(ExportPageTest, TheLabelAndTheSixButtonsTakeTheirBandsInThePageColours)
{
    TabExport& page = OpenPage();
    // At 500 wide the label and the folder button share the top band, 250 each, and the five
    // export buttons below get 100 each.
    page.setSize(500, 320);
    EXPECT_EQ(page.GetFolderLabel().getBounds(), juce::Rectangle<int>(0, 0, 250, 10));
    EXPECT_EQ(page.GetSelectFolderButton().getBounds(), juce::Rectangle<int>(250, 0, 250, 10));
    int x = 0;
    for (juce::TextButton* button : {&page.GetExportYamlButton(), &page.GetExportInAppButton(),
                                     &page.GetExportCsvButton(), &page.GetExportCommentsButton(),
                                     &page.GetSpellIssuesButton()})
    {
        SCOPED_TRACE(button->getButtonText().toStdString());
        EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(x, 20, 100, 20));
        x += 100;
    }
    const juce::Image image = page.createComponentSnapshot(page.getLocalBounds());
    const juce::Rectangle<int> csv = page.GetExportCsvButton().getBounds();
    // Below the buttons the page colour; inside a button, clear of its text, the button colour.
    EXPECT_EQ(image.getPixelAt(250, 320 / 2), juce::Colour(TabExport::kBackgroundColour));
    // The CSV button is the third, so it starts at x 200 and the point read is (204, 24), near its
    // corner. The comparison allows a small difference in colour.
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(csv.getX() + 4, csv.getY() + 4), juce::Colour(TabExport::kButtonColour)));
}

TEST_F(ExportPageTest, TheLabelShowsTheFolderAndLeavesTheOpeningStatus)
{
    // No preference: the Desktop, and the window opens without a status.
    TabExport& page = OpenPage();
    // The default folder is shown with a closing slash, unlike a chosen one, which is shown as it
    // was given.
    EXPECT_EQ(page.GetFolderLabel().getText().toStdString(), "Export Folder: " + mDir.Path() + "/Desktop/");
    EXPECT_EQ(Mode().GetStatus().mText, "");
}

TEST_F(ExportPageTest, AChosenFolderIsStoredUnsavedAndAnnounced)
{
    TabExport& page = OpenPage();
    RecordingObserver& observer = Observe("o");
    const std::string statusBefore = Mode().GetStatus().mText;
    // The click only records the request; the answer comes later through the stored callback. The
    // request can therefore be checked before anything is chosen.
    page.buttonClicked(&page.GetSelectFolderButton());
    EXPECT_EQ(mChooser->mRequest.mTitle, "Choose a directory...");
    EXPECT_EQ(mChooser->mRequest.mWildcard, "*");
    EXPECT_EQ(mChooser->mRequest.mFlags,
              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories);
    EXPECT_EQ(mChooser->mRequest.mInitialLocation, std::filesystem::current_path().string());

    // Cancelled: nothing changes.
    mChooser->mCallback({});
    EXPECT_EQ(page.GetFolderLabel().getText().toStdString(), "Export Folder: " + mDir.Path() + "/Desktop/");
    // An empty answer must store no preference as well as leave the label alone.
    EXPECT_TRUE(mManager.mStoredPreferences.empty());
    EXPECT_EQ(Mode().GetStatus().mText, statusBefore);
    EXPECT_EQ(observer.Notifications(), 0u);

    mChooser->Choose(mFolder);
    // The label's wording changes too, from "Export Folder: " to "Export path: ".
    EXPECT_EQ(page.GetFolderLabel().getText().toStdString(), "Export path: " + mFolder);
    // The list holds every store so far, so this also shows that the folder was stored once, and
    // without a save.
    EXPECT_EQ(mManager.mStoredPreferences,
              std::vector<std::string>{std::string(JuceKelvoraLib::kPrefSoundDesignExportFolderPath) + "=" + mFolder +
                                       " not saved"});
    EXPECT_EQ(Mode().GetStatus().mText, "New path : " + mFolder);
    EXPECT_EQ(Mode().GetStatus().mKind, Controller::kStatusSuccess);
    EXPECT_EQ(observer.Notifications(), 1u);

    // The next export writes there.
    page.buttonClicked(&page.GetExportCsvButton());
    // The export runs as a task, so the file is complete only after this wait.
    EndTask();
    EXPECT_EQ(Bytes(mFolder + "/P.csv"),
              "Preset,Designer,Bank,Instrument,Type,Comment,Styles\nAlpha,Ann,P,Vexo,Bass,\nBeta,Ann,P,Vexo,Bass,\n");
}

TEST_F(ExportPageTest, EachButtonStartsItsExportAndARunningTaskRefusesTheNext)
{
    // Set before the page is opened, so that the exports go to the temporary folder without the
    // chooser.
    mManager.mPreferences[JuceKelvoraLib::kPrefSoundDesignExportFolderPath] = mFolder;
    TabExport& page = OpenPage();
    // Four of the files take their name from the pack, P; the spell issues go to a file with a
    // fixed name.
    const struct
    {
        juce::TextButton* mButton;
        const char* mFile;
        const char* mStatus;
    } cases[] = {
        {&page.GetExportYamlButton(), "P_info.yml", "Successfully exported to .YAML"},
        {&page.GetExportInAppButton(), "P_InApp.zip", "Successfully exported P to InApp"},
        {&page.GetExportCsvButton(), "P.csv", "Successfully exported to CSV"},
        {&page.GetExportCommentsButton(), "P_COMMENTS.txt", "Successfully exported comments to text"},
        {&page.GetSpellIssuesButton(), "preset_spell_issues.txt", "Successfully exported spell issues to text"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mFile);
        page.buttonClicked(row.mButton);
        // Each task must be over before the next row's click, which would otherwise be refused.
        EndTask();
        EXPECT_TRUE(std::filesystem::exists(mFolder + "/" + row.mFile));
        EXPECT_EQ(Mode().GetStatus().mText, row.mStatus);
    }

    // While a task runs, a click is refused and reads nothing.
    std::atomic<bool> release{false};
    // Holds the controller busy until release is set. The job refers to that local flag, so it has
    // to end before the test returns.
    Mode().RunJob([&](SJob&) { TestWaits::PollUntil([&] { return release.load(); }); });
    // The loop above has already written this file; without removing it, the last check could not
    // tell whether the refused click had exported.
    std::filesystem::remove(mFolder + "/P.csv");
    page.buttonClicked(&page.GetExportCsvButton());
    EXPECT_EQ(Mode().GetStatus().mText, "A task is running. Wait or cancel it");
    release = true;
    EndTask();
    // Looked at after the held task has ended, which shows that the refused click was not queued
    // for later either.
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/P.csv"));
}
// As a user meets it: the shipped "Basics", with one preset of the author's that breaks the
// conventions, validated, then exported for the app; the run's findings stay in the errors
// and make the export's verdict.
TEST_F(ExportPageTest, AfterAValidationWithFindingsTheInAppExportEndsInError)
{
    const std::filesystem::path shipped = std::filesystem::path(VEXO_SHIPPED_PRESETS_DIR) / "Vexo V" / "Factory";
    std::filesystem::create_directories(OwnFolder());
    // Works on a copy in the user's own folder, so the shipped presets stay untouched when the
    // extra one is written beside them.
    std::filesystem::copy(shipped, OwnFolder() + "/Factory", std::filesystem::copy_options::recursive);
    SPresetFields unfinished;
    // Only the factory flag is set; the designer, comment and values are left at their defaults,
    // which is what the validation objects to.
    unfinished.mFactory = true;
    WritePreset("Basics", "Unfinished", unfinished);
    mManager.mPreferences[JuceKelvoraLib::kPrefSoundDesignExportFolderPath] = mFolder;
    InstallBrowser();
    ContentWindow& content = MakeContent();
    content.setSize(480, 888);
    ComboBoxSoundDesigner& box = content.GetToolbar().GetPackBox();
    box.Refill();
    // Choosing the pack starts a task that loads its presets, and the synchronous notification
    // means it has been started when this call returns. It has to end before Validate is clicked.
    box.setText("Basics", juce::sendNotificationSync);
    EndTask();
    ToolbarSoundDesigner& toolbar = content.GetToolbar();
    toolbar.buttonClicked(&toolbar.GetValidateButton());
    EndTask();
    // Stops the test here if the validation passed, since everything below depends on its
    // findings.
    ASSERT_EQ(Mode().GetStatus().mText, "Basics is not valid");
    // The shipped presets pass; the author's one does not.
    size_t findings = 0;
    for (const auto& [kind, results] : Mode().mErrors.mResults)
        for (const PresetCheckResult& result : results)
        {
            // A finding on any other preset means that a shipped one broke a convention or a rule;
            // the message is printed to show which.
            EXPECT_EQ(result.mPreset.mId.mName, "Unfinished") << result.mMessage;
            ++findings;
        }
    // With no findings the comparison of the two counts further down would hold as 0 = 0 and prove
    // nothing.
    ASSERT_GT(findings, 0u);

    ShowTab("Export");
    Tab& tabs = content.GetTabs();
    auto* page = dynamic_cast<TabExport*>(tabs.getTabContentComponent(tabs.getTabNames().indexOf("Export")));
    ASSERT_NE(page, nullptr);
    page->buttonClicked(&page->GetExportInAppButton());
    EndTask();
    // The export makes its verdict from the errors the validation left behind, although it adds
    // none itself.
    EXPECT_EQ(Mode().GetStatus().mText, "Error BasicsCheck _CONVERSION_INVALID.txt");
    EXPECT_EQ(Mode().GetStatus().mKind, Controller::kStatusError);
    size_t after = 0;
    for (const auto& [kind, results] : Mode().mErrors.mResults)
        after += results.size();
    // Equal totals show that the export neither added to the validation's findings nor cleared
    // them.
    EXPECT_EQ(after, findings) << "the export itself found nothing";
    // Everything was exported all the same.
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/Basics_InApp.zip"));
}
} // namespace
