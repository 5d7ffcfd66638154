// The Validation page over the mode controller on a real browser: its panels and groups as laid
// out, the groups' order, buttons and titles, selection and folding, "Fix" and "Fix All" with
// the rebuild after the click, the exported text, the buttons while a task runs, and the rows'
// text that selects and loads.

#include "ValidationTestSupport.h"

#include "AnsweringFileChooser.h"
#include "FileSizeLimit.h"
#include "CoreTestSupport.h"
#include "UnremovableFolder.h"

#include "jucekelvoralib/src/sounddesign/Views/TabPresetValidator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <thread>

namespace
{
using namespace ValidationTest;
using GuiTestSupport::AnsweringFileChooser;
namespace fs = std::filesystem;

// Tests put findings straight into mErrors and mWarnings of the mode controller, call Refresh,
// then read the page's groups and rows. A rebuild makes the groups anew, so group and row pointers
// must be fetched again after one.
class ValidationPageTest : public ValidationFixture
{
protected:
    void TearDown() override
    {
        // The page was built on the mode controller, so it goes before the base fixture's
        // teardown.
        mPage.reset();
        ValidationFixture::TearDown();
    }
    TabPresetValidator& MakePage(int width = 400, int height = 600)
    {
        // Tests that need a browser install it before this call, so the mode controller is made
        // with the browser in place.
        if (!mMode)
            MakeMode();
        // The page is told a display 1280 wide, whatever the real one is. Half of it, 640, is the
        // width from which the two panels stand side by side.
        mPage = std::make_unique<TabPresetValidator>(*mMode, 1280.0f);
        mPage->setSize(width, height);
        return *mPage;
    }
    // The notification on the Validation tab and the rebuild it asks for.
    void Refresh()
    {
        mPage->OnStateChanged(Controller::kTabValidation);
        // The notification only schedules the rebuild. This runs it at once, where it would
        // otherwise wait for the message loop.
        mPage->handleUpdateNowIfNeeded();
    }
    // The bank P, type Pad and designer Ann appear again in the export tests' expected lines, so a
    // change here changes those as well.
    static PresetData Preset(const std::string& name)
    {
        PresetData preset;
        preset.mId = PresetDataId("P", name, "Pad", "Ann", 0);
        preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        return preset;
    }
    // The kind decides which group a finding lands in. Each finding is about a preset of its own,
    // p0, p1 and so on, so a count of 3 gives one group with three rows.
    void AddFindings(PresetCheckResultContainer& container, int32_t kind, int count)
    {
        for (int i = 0; i < count; ++i)
            container.AddResult(kind, "finding " + std::to_string(i), Preset("p" + std::to_string(i)), i);
    }
    static std::vector<std::string> Titles(const std::vector<GroupPresetToValidate*>& groups)
    {
        std::vector<std::string> titles;
        for (GroupPresetToValidate* group : groups)
            titles.push_back(group->GetTitleLabel().getText().toStdString());
        return titles;
    }
    static LinePresetToValidate* Row(GroupPresetToValidate& group, int row)
    {
        // A list box has components only for the rows in view, so a row scrolled out gives null,
        // as does a component of another type. Callers check the result before using it.
        return dynamic_cast<LinePresetToValidate*>(group.GetListBox().getComponentForRowNumber(row));
    }
    // The page over a browser, showing a kind-7 finding (a user preset to move into Factory)
    // about the preset in the file: its group and row.
    void ShowInvalidFactory(const std::string& path, GroupPresetToValidate*& group, LinePresetToValidate*& row)
    {
        InstallBrowser();
        MakePage();
        PresetData record;
        // A failed assertion leaves this helper only and the two output pointers stay null, so
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(ReadPresetFile(path, record, false, false, true));
        mMode->mErrors.AddResult(7, "Invalid Factory for file", record, 0);
        Refresh();
        // The group and row belong to the page and last until its next rebuild.
        group = mPage->GroupsOf(true).at(0);
        row = Row(*group, 0);
        ASSERT_NE(row, nullptr);
    }

    std::unique_ptr<TabPresetValidator> mPage;
};

TEST_F(ValidationPageTest, GroupsAndPanelsAreLaidOutByTheirCounts)
{
    MakePage(400, 600);
    AddFindings(mMode->mErrors, 0, 3);
    // Twelve rows of 25 would need 300, but the list stops at 135, which with the 20 high title
    // makes 155. Three rows need 75; their list is 77 high and their group 100.
    AddFindings(mMode->mErrors, 9, 12);
    Refresh();
    const std::vector<GroupPresetToValidate*> groups = mPage->GroupsOf(true);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->getHeight(), 100);
    EXPECT_EQ(groups[0]->GetListBox().getHeight(), 77);
    EXPECT_EQ(groups[1]->getHeight(), 155);
    EXPECT_EQ(groups[1]->GetListBox().getHeight(), 135);
    EXPECT_EQ(groups[1]->getY(), 100);
    const int w = groups[0]->getWidth();
    EXPECT_EQ(groups[0]->GetCollapseButton().getBounds(), juce::Rectangle<int>(0, 4, 12, 12));
    ASSERT_NE(groups[0]->GetFixAllButton(), nullptr);
    EXPECT_EQ(groups[0]->GetFixAllButton()->getBounds(), juce::Rectangle<int>(w - 40, 0, 40, 20));
    // The title begins after the 12 wide fold button and ends before the 40 wide "Fix All" at the
    // right edge.
    EXPECT_EQ(groups[0]->GetTitleLabel().getBounds(), juce::Rectangle<int>(12, 0, w - 80, 20));
    LinePresetToValidate* row = Row(*groups[0], 0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getHeight(), 25);
    ASSERT_NE(row->GetFixButton(), nullptr);
    EXPECT_EQ(row->GetFixButton()->getBounds(), juce::Rectangle<int>(row->getWidth() - 30, 1, 30, 22));

    // Only errors: their panel takes the page above "Export".
    EXPECT_EQ(mPage->GetBox(true).getBounds(), juce::Rectangle<int>(0, 0, 400, 560));
    // The box, viewport and container of a panel show and hide together, so with no warnings all
    // three of that side are hidden.
    for (const bool errors : {true, false})
    {
        EXPECT_EQ(mPage->GetBox(errors).isVisible(), errors);
        EXPECT_EQ(mPage->GetViewport(errors).isVisible(), errors);
        EXPECT_EQ(mPage->GetContainer(errors).isVisible(), errors);
    }
    EXPECT_EQ(mPage->GetExportButton().getBounds(), juce::Rectangle<int>(0, 560, 400, 40));

    AddFindings(mMode->mWarnings, 12, 1);
    Refresh();
    // Narrower than half the display: stacked.
    EXPECT_EQ(mPage->GetBox(true).getBounds(), juce::Rectangle<int>(0, 0, 400, 280));
    EXPECT_EQ(mPage->GetBox(false).getBounds(), juce::Rectangle<int>(0, 280, 400, 280));
    // Exactly half the display already counts as wide enough, and the new size alone moves the
    // panels, without a rebuild.
    mPage->setSize(640, 600);
    EXPECT_EQ(mPage->GetBox(true).getBounds(), juce::Rectangle<int>(0, 0, 320, 560));
    EXPECT_EQ(mPage->GetBox(false).getBounds(), juce::Rectangle<int>(320, 0, 320, 560));
}

TEST_F(ValidationPageTest, KindsAscendWithTheirTitlesAndFixButtons)
{
    MakePage();
    // Added out of order on purpose: 29, 9, 26, 7, 0 must come out as 0, 7, 9, 26, 29.
    AddFindings(mMode->mErrors, 29, 1);
    AddFindings(mMode->mErrors, 9, 2);
    AddFindings(mMode->mErrors, 26, 1);
    AddFindings(mMode->mErrors, 7, 2);
    AddFindings(mMode->mErrors, 0, 1);
    Refresh();
    const std::vector<GroupPresetToValidate*> groups = mPage->GroupsOf(true);
    ASSERT_EQ(Titles(groups).size(), 5u);
    // The titles are compared whole, with the count of findings in brackets and the space after
    // it.
    EXPECT_EQ(Titles(groups)[2], "Guideline (2) ");
    EXPECT_EQ(Titles(groups)[3], "Invalid Header Boost for file (1) ");
    EXPECT_EQ(Titles(groups)[4], "Unknown check (1) ");
    // "Fix" depends on the kind, and "Fix All" also needs more than one finding. Kind 0 has one
    // finding here and so lacks it, while the three findings of the layout test get it. Kinds 9,
    // 26 and 29 offer neither, whatever their count.
    const struct
    {
        size_t mGroup;
        bool mFix;
        bool mFixAll;
    } cases[] = {{0, true, false}, {1, true, true}, {2, false, false}, {3, false, false}, {4, false, false}};
    for (const auto& c : cases)
    {
        LinePresetToValidate* row = Row(*groups[c.mGroup], 0);
        ASSERT_NE(row, nullptr) << c.mGroup;
        EXPECT_EQ(row->GetFixButton() != nullptr, c.mFix) << c.mGroup;
        EXPECT_EQ(groups[c.mGroup]->GetFixAllButton() != nullptr, c.mFixAll) << c.mGroup;
    }
}

TEST_F(ValidationPageTest, OneSelectedRowInThePageShownWhiteWithBlackText)
{
    MakePage();
    AddFindings(mMode->mErrors, 9, 2);
    AddFindings(mMode->mErrors, 12, 2);
    AddFindings(mMode->mWarnings, 12, 2);
    Refresh();
    GroupPresetToValidate& first = *mPage->GroupsOf(true)[0];
    GroupPresetToValidate& second = *mPage->GroupsOf(true)[1];
    GroupPresetToValidate& warning = *mPage->GroupsOf(false)[0];
    // Each of the three lists would keep a selection of its own. The page must clear the others at
    // every new one, across groups and across the two panels, so the last selection is the one
    // left.
    warning.GetListBox().selectRow(1);
    second.GetListBox().selectRow(0);
    first.GetListBox().selectRow(1);
    EXPECT_EQ(first.GetListBox().getSelectedRow(), 1);
    EXPECT_EQ(second.GetListBox().getNumSelectedRows(), 0);
    EXPECT_EQ(warning.GetListBox().getNumSelectedRows(), 0);
    LinePresetToValidate* row = Row(first, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetLabel().findColour(juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ(Row(first, 0)->GetLabel().findColour(juce::Label::textColourId), juce::Colours::white);
    const juce::Image image = first.GetListBox().createComponentSnapshot(first.GetListBox().getLocalBounds());
    const juce::Rectangle<int> bounds = first.GetListBox().getRowPosition(1, true);
    // The row is checked as painted, 2 pixels from its right edge and so away from the text. Kind
    // 9 has no "Fix" button that could cover this spot.
    EXPECT_EQ(image.getPixelAt(bounds.getRight() - 2, bounds.getCentreY()), juce::Colours::white);
}

TEST_F(ValidationPageTest, FoldingAGroupMovesTheGroupsBelowAndBack)
{
    MakePage();
    AddFindings(mMode->mErrors, 9, 3);
    AddFindings(mMode->mErrors, 12, 2);
    Refresh();
    GroupPresetToValidate& first = *mPage->GroupsOf(true)[0];
    GroupPresetToValidate& second = *mPage->GroupsOf(true)[1];
    ASSERT_EQ(second.getY(), 100);
    // The same button folds and unfolds. The group shrinks to its 20 high title and the next one
    // moves from 100 up to 20, at once and without a rebuild, so both references stay good.
    first.buttonClicked(&first.GetCollapseButton());
    EXPECT_EQ(first.getHeight(), 20);
    EXPECT_FALSE(first.GetListBox().isVisible());
    EXPECT_EQ(second.getY(), 20);
    first.buttonClicked(&first.GetCollapseButton());
    EXPECT_EQ(first.getHeight(), 100);
    EXPECT_EQ(first.GetListBox().getHeight(), 77);
    EXPECT_EQ(second.getY(), 100);
}

TEST_F(ValidationPageTest, AFixRebuildsThePageAfterItsClickWithoutTheFinding)
{
    const std::string path = WritePreset("Mine", "My Pad");
    GroupPresetToValidate* group = nullptr;
    LinePresetToValidate* row = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInvalidFactory(path, group, row));
    // The handler runs on the row itself, so a rebuild inside it would delete the object whose
    // code is still running. The page therefore only schedules the rebuild.
    row->buttonClicked(row->GetFixButton());
    // Still there: the page is rebuilt after the click.
    EXPECT_EQ(mPage->GroupsOf(true).size(), 1u);
    EXPECT_EQ(Row(*group, 0), row);
    EXPECT_EQ(mMode->GetStatus().mText, "Fixed My Pad");
    // From here on group and row point to deleted components and must not be used.
    mPage->handleUpdateNowIfNeeded();
    EXPECT_TRUE(mPage->GroupsOf(true).empty());
    // The preset has moved: it is found under Factory with the same pack and name, and its old
    // file is gone.
    EXPECT_TRUE(fs::exists(PathIn("Factory", "Mine", "My Pad")));
    EXPECT_FALSE(fs::exists(path));
}

// The old file cannot go: the fixed copy goes again, the page keeps the finding and the status
// says why.
TEST_F(ValidationPageTest, AFixWhoseOldFileCannotGoKeepsThePresetAndItsFinding)
{
    const std::string path = WritePreset("Mine", "My Pad");
    GroupPresetToValidate* group = nullptr;
    LinePresetToValidate* row = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInvalidFactory(path, group, row));
    // The bytes are kept from before the click, to show that the failed attempt left the old file
    // unchanged.
    const std::string bytes = FileBytes(path);
    {
        CoreTest::UnremovableFolder kept(fs::path(path).parent_path().string());
        // If the folder could still lose its files, the click would succeed and the test would say
        // nothing about the failure.
        ASSERT_TRUE(kept.IsSet());
        row->buttonClicked(row->GetFixButton());
    }
    EXPECT_EQ(mMode->GetStatus().mText,
              "Error when trying to fix My Pad: its old file could not be removed, so it is left as it was");
    // Any rebuild the click scheduled is run first, so the group counted below is not just one
    // left from before the click.
    mPage->handleUpdateNowIfNeeded();
    EXPECT_EQ(mPage->GroupsOf(true).size(), 1u) << "the finding stays";
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_FALSE(fs::exists(PathIn("Factory", "Mine", "My Pad")));
}

TEST_F(ValidationPageTest, FixAllFixesEveryFindingOfTheGroupWithOneCount)
{
    InstallBrowser();
    MakePage();
    for (const char* name : {"One", "Two", "Three", "Four"})
    {
        PresetData record;
        // The record is read back from the written file, so the finding describes a preset that is
        // really on the disk and can be moved.
        ASSERT_TRUE(ReadPresetFile(WritePreset("Mine", name), record, false, false, true));
        mMode->mErrors.AddResult(7, "Invalid Factory for file", record, 0);
    }
    Refresh();
    GroupPresetToValidate& group = *mPage->GroupsOf(true).at(0);
    ASSERT_NE(group.GetFixAllButton(), nullptr);
    group.buttonClicked(group.GetFixAllButton());
    // One status for the whole group, not "Fixed" with a name for each of the four.
    EXPECT_EQ(mMode->GetStatus().mText, "Fixed 4 Presets");
    mPage->handleUpdateNowIfNeeded();
    EXPECT_TRUE(mPage->GroupsOf(true).empty());
    for (const char* name : {"One", "Two", "Three", "Four"})
        EXPECT_TRUE(fs::exists(PathIn("Factory", "Mine", name))) << name;
}

// Pins down what the export's title line depends on, the time zone, the locale and the clock, so
// its text can be compared literally.
class ValidationExportTest : public ValidationPageTest
{
protected:
    void SetUp() override
    {
        ValidationPageTest::SetUp();
        mTimeZone = std::make_unique<CoreTest::ScopedEnv>("TZ", "UTC");
        // The C library keeps the zone it last read, so it must be told to read TZ again after the
        // change.
        tzset();
        // Day and month names in the title follow the locale; the classic one gives the English
        // "Fri" and "Jan".
        std::locale::global(std::locale::classic());
    }
    void TearDown() override
    {
        ValidationPageTest::TearDown();
        // The variable gets its earlier value back first, and tzset then takes it over for the
        // tests that follow.
        mTimeZone.reset();
        tzset();
    }
    // The page's export answered with the path; the file's lines.
    std::vector<std::string> Export(const std::string& path)
    {
        auto chooser = std::make_unique<AnsweringFileChooser>();
        // The page owns the chooser after the move, so the reference is taken before it. It lasts
        // until the page is given another chooser.
        AnsweringFileChooser& answering = *chooser;
        mPage->SetFileChooser(std::move(chooser));
        // 86400 seconds are one day after the epoch, which in UTC is Friday, 2 January 1970,
        // 00:00:00.
        mPage->SetClock([] { return std::time_t(86400); });
        // The click only opens the dialog and records the request. Nothing is written until Choose
        // answers it below.
        mPage->buttonClicked(&mPage->GetExportButton());
        EXPECT_EQ(answering.mRequest.mTitle, "Export validation results");
        EXPECT_EQ(answering.mRequest.mWildcard, "*.csv");
        EXPECT_EQ(answering.mRequest.mFlags, juce::FileBrowserComponent::saveMode |
                                                 juce::FileBrowserComponent::canSelectFiles |
                                                 juce::FileBrowserComponent::warnAboutOverwriting);
        answering.Choose(path);
        std::vector<std::string> lines;
        juce::StringArray read;
        juce::File(path).readLines(read);
        for (const juce::String& line : read)
            lines.push_back(line.toStdString());
        // readLines gives a last empty line for the final line feed.
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }
    std::unique_ptr<CoreTest::ScopedEnv> mTimeZone;
};

TEST_F(ValidationExportTest, EmptyContainersGiveTheTitleHeaderAndEmptyLines)
{
    WritePreset("P", "x");
    InstallBrowser();
    // The selected pack supplies the bank name in the title line, "bank P".
    mBrowser->Categories().SetSelectedPacks(std::vector<std::string>{"P"});
    MakePage();
    const std::vector<std::string> lines = Export(mDir.File("results.csv"));
    // An empty line follows the title, and one ends the errors and the warnings each, even when
    // there are none. That makes the last two entries.
    EXPECT_EQ(lines, (std::vector<std::string>{"Validation of bank P on Fri Jan  2 00:00:00 1970", "",
                                               "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,"
                                               "Styles",
                                               "", ""}));
}

TEST_F(ValidationExportTest, ALineDropsCommasAndEndsWithTheCharacteristics)
{
    InstallBrowser();
    MakePage();
    PresetData preset = Preset("Warm");
    // The commas in the comment and in the message must go, as each would start a new column:
    // "Warm, bright pad." is written as "Warm bright pad.".
    preset.mId.mComment = "Warm, bright pad.";
    // The values are written at the end of the line in order, Ambient, Bright, Warm, without the
    // names of their categories.
    preset.mId.mCharacteristics = {{"Genres", {"Ambient"}}, {"Styles", {"Bright", "Warm"}}};
    mMode->mErrors.AddResult(29, "odd, very", preset, 0);
    PresetData far = Preset("Far");
    // For this index the instrument column stays empty, but its comma is written, so the later
    // columns keep their places.
    far.mId.mInstrumentIndex = 62;
    mMode->mWarnings.AddResult(12, "no comment", far, 1);
    const std::vector<std::string> lines = Export(mDir.File("results.csv"));
    // Title, empty line, header, the error, empty line, the warning, empty line: the error is at
    // index 3 and the warning at 5.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], "Warm,Ann,P," + GetInstrumentName(kThisInstrumentId) +
                            ",Pad,Warm bright pad.,Unknown check,odd very, Ambient, Bright, Warm");
    // Without characteristics the line ends at the message, with no comma after it.
    EXPECT_EQ(lines[5], "Far,Ann,P,,Pad,,No comments,no comment");

    // A cancelled dialog writes nothing and says nothing; an unwritable path writes nothing and
    // says which file failed, as a write refused midway does, which leaves no file behind.
    mMode->SetStatus("before", Controller::kStatusBusy);
    auto chooser = std::make_unique<AnsweringFileChooser>();
    AnsweringFileChooser& answering = *chooser;
    // This replaces the chooser that Export handed over. The same one then answers all the dialogs
    // below.
    mPage->SetFileChooser(std::move(chooser));
    mPage->buttonClicked(&mPage->GetExportButton());
    // An empty answer is how the chooser reports a cancelled dialog.
    answering.mCallback({});
    EXPECT_EQ(mMode->GetStatus().mText, "before");
    mPage->buttonClicked(&mPage->GetExportButton());
    answering.Choose(mDir.File("missing/folder/results.csv"));
    // The export does not create the folders of the chosen path.
    EXPECT_FALSE(fs::exists(mDir.File("missing")));
    EXPECT_EQ(mMode->GetStatus().mText, "Error when writing file results.csv");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);

    // The status is reset, so the error below cannot be the one left by the previous attempt.
    mMode->SetStatus("before", Controller::kStatusBusy);
    mPage->buttonClicked(&mPage->GetExportButton());
    {
        // The limit holds for this block only. The answer must come inside it, because that is
        // when the file is written.
        const TestSupport::ScopedFileSizeLimit full(16);
        answering.Choose(mDir.File("full.csv"));
    }
    EXPECT_FALSE(fs::exists(mDir.File("full.csv")));
    EXPECT_EQ(mMode->GetStatus().mText, "Error when writing file full.csv");

    // Refused over the earlier export, which stays as it was.
    const std::string earlier = FileBytes(mDir.File("results.csv"));
    mPage->buttonClicked(&mPage->GetExportButton());
    {
        const TestSupport::ScopedFileSizeLimit full(16);
        answering.Choose(mDir.File("results.csv"));
    }
    EXPECT_EQ(mMode->GetStatus().mText, "Error when writing file results.csv");
    // Equal bytes show that a refused write does not first empty or cut the file it was to
    // replace.
    EXPECT_EQ(FileBytes(mDir.File("results.csv")), earlier);
}

TEST_F(ValidationPageTest, WhileATaskRunsTheButtonsAreOffAndAForcedClickIsRefused)
{
    InstallBrowser();
    MakePage();
    PresetData record;
    ASSERT_TRUE(ReadPresetFile(WritePreset("Mine", "My Pad"), record, false, false, true));
    mMode->mErrors.AddResult(7, "Invalid Factory for file", record, 0);
    // The same finding twice, because a group of one has no "Fix All" button and the test needs
    // it.
    mMode->mErrors.AddResult(7, "Invalid Factory for file", record, 0);
    Refresh();
    // Atomic, since the test's thread sets it while the task's thread reads it.
    std::atomic<bool> release{false};
    // The job spins until it is released, so the task is sure to be running through all the checks
    // below. It refers to a local of this test and so must end before the test does.
    mMode->RunJob([&](SJob&) {
        while (!release.load())
            std::this_thread::yield();
    });
    ASSERT_EQ(mMode->GetTaskState(), Controller::kTaskRunning);
    // The notification of the start: the committed findings, the buttons off.
    Refresh();
    GroupPresetToValidate& group = *mPage->GroupsOf(true).at(0);
    LinePresetToValidate* row = Row(group, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(mPage->GetExportButton().isEnabled());
    EXPECT_FALSE(group.GetFixAllButton()->isEnabled());
    EXPECT_FALSE(row->GetFixButton()->isEnabled());
    // The handlers are called directly, past the disabled buttons, to show that they refuse by
    // themselves and don't rely on the button's state.
    row->buttonClicked(row->GetFixButton());
    EXPECT_EQ(mMode->GetStatus().mText, "A task is running. Wait or cancel it");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusBusy);
    group.buttonClicked(group.GetFixAllButton());
    mPage->buttonClicked(&mPage->GetExportButton());
    // Neither "Fix" nor "Fix All" took a finding away.
    EXPECT_EQ(mMode->mErrors.mResults.at(7).size(), 2u);
    release = true;
    ASSERT_TRUE(TestWaits::PollUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
    // The task's end reaches the page through the queue. It is delivered here first, and only then
    // is there a rebuild for the next line to run.
    ASSERT_TRUE(mQueue.DeliverAfterJoin());
    mPage->handleUpdateNowIfNeeded();
    EXPECT_TRUE(mPage->GetExportButton().isEnabled());
    // The group is fetched again, since the rebuild replaced the one used above.
    EXPECT_TRUE(Row(*mPage->GroupsOf(true).at(0), 0)->GetFixButton()->isEnabled());
}

TEST_F(ValidationPageTest, ARowsTextSelectsAndItsDoubleClickLoadsThePreset)
{
    MakePage();
    AddFindings(mMode->mErrors, 12, 3);
    Refresh();
    GroupPresetToValidate& group = *mPage->GroupsOf(true).at(0);
    // Sends a press to the label of a row with a given click count. The label covers the row's
    // text, so it has to pass the selection on to the list itself.
    const auto press = [&](int row, int clicks, juce::ModifierKeys mods) {
        CustomLabelListener& label = Row(group, row)->GetLabel();
        const juce::Time now = juce::Time::getCurrentTime();
        label.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, mods, 0.0f,
                                         0.0f, 0.0f, 0.0f, 0.0f, &label, &label, now, {5.0f, 5.0f}, now, clicks,
                                         false));
    };
    press(0, 1, {});
    EXPECT_EQ(group.GetListBox().getSelectedRow(), 0);
    // Without a browser a double click's load fails into the status line.
    press(1, 2, {});
    // The row is selected even though the load fails.
    EXPECT_EQ(group.GetListBox().getSelectedRow(), 1);
    EXPECT_EQ(mMode->GetStatus().mText, "The preset Browser Controller hasn't been created yet");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
}

TEST_F(ValidationPageTest, ADoubleClickOnARowsTextLoadsItsPresetOnce)
{
    const std::string path = WritePreset("Mine", "My Pad");
    InstallBrowser();
    MakePage();
    PresetData record;
    ASSERT_TRUE(ReadPresetFile(path, record, false, false, true));
    mMode->mWarnings.AddResult(12, "No comments", record, 0);
    Refresh();
    CustomLabelListener& label = Row(*mPage->GroupsOf(false).at(0), 0)->GetLabel();
    const juce::Time now = juce::Time::getCurrentTime();
    // A real double click arrives as two presses with the counts 1 and 2. Both are sent, so a load
    // on the first press as well would show up as a second entry below.
    for (const int clicks : {1, 2})
        label.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, {}, 0.0f,
                                         0.0f, 0.0f, 0.0f, 0.0f, &label, &label, now, {5.0f, 5.0f}, now, clicks,
                                         false));
    EXPECT_EQ(mLoadRecorder->mFileLoads, (std::vector<std::string>{"0 " + path + " read"}));
}
} // namespace
