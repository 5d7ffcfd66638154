// The parameter filter: the matches in the browser's result list and the CSV file, and what
// stays when nothing matches or the file name is unsafe.

#include "FileSizeLimit.h"
#include "BulkTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace BulkTest;

// Stands in for the browser's view and notes each refresh in order, so a test can tell whether the
// rows were redrawn and whether the count followed. It has no filter panels and knows one project
// view by name.
class CountingView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    IProjectView* FindProjectView(const std::string& name) override
    {
        return name == "Project Main Panel" ? &mProject : nullptr;
    }
    void UpdateView(bool selectCurrent) override { mCalls.push_back(selectCurrent ? "update current" : "update"); }
    void UpdateSelectionInfo() override { mCalls.push_back("recount"); }
    std::vector<std::string> mCalls;
    IProjectView mProject;
};

// Opens a bank of small presets with the recording view attached, then runs the filter on inputs
// taken beforehand.
class BulkFilterTest : public BulkFixture
{
protected:
    void TearDown() override
    {
        // The browser holds a pointer to mView, a member of this fixture, so it is detached before
        // the base class tears down. The checks cover a test that never opened a browser or
        // attached another view.
        if (mBrowser != nullptr && mBrowser->GetBrowserView() == &mView)
            mBrowser->DetachView(&mView);
        BulkFixture::TearDown();
    }
    // A 0.5, B 0.4, C without Cutoff.
    void OpenThree()
    {
        mA = WritePreset("Mine", "A", WithValues({{"Cutoff", 0.5f}}));
        mB = WritePreset("Mine", "B", WithValues({{"Cutoff", 0.4f}}));
        mC = WritePreset("Mine", "C");
        Open();
        // The view is attached after Open, and the inputs and rows are taken last, so they include
        // all three presets.
        mBrowser->setBrowserComponent(&mView);
        mInputs = Inputs();
        mRowsBefore = Paths();
    }
    std::vector<std::string> Paths()
    {
        std::vector<std::string> paths;
        for (const PresetBrowserEntry& entry : mBrowser->GetModel().mEntries)
            paths.push_back(entry.filePath);
        return paths;
    }
    void Filter(const std::string& name, ParameterComparison comparison, float value)
    {
        Run(FilterPresetsByParameter(*mMode, mInputs, name, comparison, value));
    }
    // Turns the first letter into a position: "A" is 0, "B" is 1. This holds only while the
    // snapshot lists the presets in name order starting at A; at() throws for a letter beyond the
    // list.
    std::string PathOf(const std::string& name) { return mInputs.mSnapshot.mPaths.at(name[0] - 'A'); }

    CountingView mView;
    SBulkInputs mInputs;
    std::string mA, mB, mC;
    std::vector<std::string> mRowsBefore;
};

TEST_F(BulkFilterTest, TheMatchesReplaceTheRowsAndGoIntoTheFile)
{
    OpenThree();
    // A pending row from the old list, which must be gone once the rows are replaced; it is
    // expected back at -1.
    mBrowser->GetModel().mPendingIndex = 2;
    // A sits exactly on the limit and matches, B at 0.4 does not, and C has no value to compare.
    Filter("Cutoff", kGreaterOrEqual, 0.5f);
    EXPECT_EQ(Exported("Cutoff.csv"), "Preset,Value\n" + PathOf("A") + ",0.5\n");
    const std::vector<PresetBrowserEntry>& rows = mBrowser->GetModel().mEntries;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].filePath, PathOf("A"));
    EXPECT_EQ(rows[0].id.mName, "A");
    EXPECT_EQ(std::to_string(rows[0].key), Key(PathOf("A")));
    EXPECT_TRUE(rows[0].featured);
    EXPECT_FALSE(rows[0].quodeckFactory);
    EXPECT_EQ(mBrowser->GetModel().mPendingIndex, -1);
    // One refresh that does not select the current preset, then the recount.
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"update", "recount"}));
    ExpectStatus("1 presets match. See the result list", Controller::kStatusSuccess);
}

// The file system refuses the file's bytes (a full disk): the matches still show, the
// status says the file failed, and no part of it stays.
TEST_F(BulkFilterTest, AFilterFileThatCannotBeWrittenIsNamedAndRemoved)
{
    OpenThree();
    {
        // Eight bytes are fewer than the 13 of the header line "Preset,Value" with its line break,
        // so the file cannot be completed. The inner scope lifts the limit before the checks.
        const TestSupport::ScopedFileSizeLimit full(8);
        Filter("Cutoff", kGreaterOrEqual, 0.5f);
    }
    EXPECT_EQ(mBrowser->GetModel().mEntries.size(), 1u);
    ExpectStatus("1 presets match. See the result list. Error when writing file Cutoff.csv", Controller::kStatusError);
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/Cutoff.csv"));
}

TEST_F(BulkFilterTest, NotEqualToZeroMatchesEveryHolderOfAnotherValue)
{
    OpenThree();
    // C has no Cutoff and stays out: a missing value is not treated as a value different from 0.
    Filter("Cutoff", kNotEqual, 0.0f);
    EXPECT_EQ(Exported("Cutoff.csv"), "Preset,Value\n" + PathOf("A") + ",0.5\n" + PathOf("B") + ",0.4\n");
    ExpectStatus("2 presets match. See the result list", Controller::kStatusSuccess);
}

TEST_F(BulkFilterTest, NoMatchWritesNothingAndKeepsTheBrowsersRows)
{
    OpenThree();
    // The highest Cutoff is 0.5, so nothing passes. The old rows stay and the view is not called
    // at all.
    Filter("Cutoff", kGreater, 0.9f);
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/Cutoff.csv"));
    EXPECT_EQ(Paths(), mRowsBefore);
    EXPECT_TRUE(mView.mCalls.empty());
    ExpectStatus("No preset match", Controller::kStatusBusy);
}

TEST_F(BulkFilterTest, AHostMultiBankLooksUpTheFirstPartsParameter)
{
    // Only the slot's value passes the limit of 0.5; the plain Cutoff at 0.1 would fail. A match
    // therefore proves that the prefixed key was looked up, and the file is named after that key.
    WritePreset("Mine", "A", WithValues({{"_Slot1_Cutoff", 0.7f}, {"Cutoff", 0.1f}}));
    Open();
    mBrowser->setBrowserComponent(&mView);
    mMode->mHostMulti = true;
    mInputs = Inputs();
    Filter("Cutoff", kGreater, 0.5f);
    EXPECT_EQ(Exported("_Slot1_Cutoff.csv"), "Preset,Value\n" + PathOf("A") + ",0.7\n");
}

TEST_F(BulkFilterTest, AKeyThatWouldLeaveTheExportFolderWritesNoFileButShowsTheMatches)
{
    WritePreset("Mine", "A", WithValues({{"../x", 0.7f}}));
    Open();
    mBrowser->setBrowserComponent(&mView);
    mInputs = Inputs();
    Filter("../x", kGreater, 0.5f);
    // With ".csv" added, "../x" would point to the folder above the export folder, so both places
    // are checked.
    EXPECT_FALSE(std::filesystem::exists(mDir.File("x.csv")));
    EXPECT_TRUE(Files(mFolder).empty());
    EXPECT_EQ(Paths(), (std::vector<std::string>{PathOf("A")}));
    // The status does not mention the file that was left out; the match count alone is reported.
    ExpectStatus("1 presets match. See the result list", Controller::kStatusSuccess);
}
} // namespace
