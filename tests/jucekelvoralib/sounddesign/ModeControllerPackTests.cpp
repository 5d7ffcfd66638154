// The mode controller's pack: the selected pack, its presets or the result list's, the pack
// loading with its statuses and notifications, the snapshot a task takes, and the observers.

#include "ModeControllerTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using namespace ModeControllerTest;

// Records the mode's status when the browser is asked for a pack's presets.
class StatusProbe : public TestController
{
public:
    using TestController::TestController;
    // The status is copied before the query is passed on, which catches a text that is replaced
    // before observers are notified. Queries made while mMode is null, such as those during the
    // browser's setup, are not recorded.
    std::vector<PresetDataId> QueryPresetNames(int mode, const std::string& pack, int bank, const std::string& type,
                                               uint32_t instrumentKey) override
    {
        if (mMode != nullptr)
            mStatuses.push_back(mMode->GetStatus());
        return TestController::QueryPresetNames(mode, pack, bank, type, instrumentKey);
    }
    // Not owned. The test sets it once the controller exists, which is after the browser has been
    // built.
    Controller* mMode = nullptr;
    std::vector<Controller::SStatus> mStatuses;
};

class ModeControllerPackTest : public ModeControllerFixture
{
protected:
    std::vector<std::string> Names(const std::vector<PresetDataId>& ids)
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : ids)
            names.push_back(id.mName);
        return names;
    }
    // Writes the result list straight into the browser's model, without a search. Only the path of
    // each row is filled in, and the files need not exist. A browser has to be installed first.
    void SetRows(const std::vector<std::string>& paths)
    {
        mBrowser->GetModel().mEntries.clear();
        for (const std::string& path : paths)
        {
            PresetBrowserEntry entry;
            entry.filePath = path;
            mBrowser->GetModel().mEntries.push_back(entry);
        }
    }
};

// With no pack selected the work falls to the result list, here empty. The query itself sets the
// error status and notifies; taking the snapshot reports it again, hence two notifications in all.
TEST_F(ModeControllerPackTest, NoPackAndNoResultRowsReportTheEmptyResultList)
{
    InstallBrowser();
    MakeMode();
    RecordingObserver& observer = AddObserver("a");
    SetRows({});

    EXPECT_TRUE(mMode->QueryBankPresets().empty());
    ASSERT_EQ(observer.mSeen.size(), 1u);
    EXPECT_EQ(observer.mSeen[0].mCall, "state");
    EXPECT_EQ(observer.mSeen[0].mText, "No Preset in bank Result List");
    EXPECT_EQ(observer.mSeen[0].mKind, Controller::kStatusError);

    const SPackSnapshot snapshot = mMode->MakePackSnapshot();
    EXPECT_TRUE(snapshot.mResultList);
    EXPECT_EQ(snapshot.mPack, "Result List");
    EXPECT_EQ(observer.Notifications(), 2u);
}

TEST_F(ModeControllerPackTest, LoadingAPackWithoutPresetsOfTheInstrumentReportsItTwice)
{
    SPresetFields other;
    other.mInstrument = 13;
    // The pack's only preset lies in the folder of instrument 13, while the browser below is set
    // up for this instrument, so pack X exists on disk but counts as empty.
    WritePreset("X", "Elsewhere", other, PresetsFolder() + "/" + GetInstrumentFullName(13));
    auto browser = std::make_unique<StatusProbe>(
        DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, MakeOptions());
    browser->Initialize(true, false, false);
    // Clears what Initialize counted, so that the zero refilters expected at the end speak of
    // LoadPack alone.
    browser->ResetCounts();
    // Taken before the move below hands the browser to the manager; the raw pointers stay usable
    // while the manager keeps it.
    StatusProbe* probe = browser.get();
    mBrowser = probe;
    mManager.SetPresetBrowserController(std::move(browser));
    MakeMode();
    probe->mMode = mMode.get();
    RecordingObserver& first = AddObserver("a");
    AddObserver("b");

    mMode->LoadPack("X");

    // The loading text is set before the presets are asked for but gets no notification of its
    // own, so only the probe sees it.
    ASSERT_EQ(probe->mStatuses.size(), 1u);
    EXPECT_EQ(probe->mStatuses[0].mText, "Loading Pack X");
    EXPECT_EQ(probe->mStatuses[0].mKind, Controller::kStatusSuccess);
    // Three rounds reach both observers in the order they were added: state, list, state. By the
    // first round the status already holds the error, so each of the three entries carries that
    // text and none the loading one.
    const std::vector<std::string> calls{"a state", "b state", "a list", "b list", "a state", "b state"};
    EXPECT_EQ(mCalls, calls);
    ASSERT_EQ(first.mSeen.size(), 3u);
    for (const SSeen& seen : first.mSeen)
    {
        EXPECT_EQ(seen.mText, "No Preset in bank X") << seen.mCall;
        EXPECT_EQ(seen.mKind, Controller::kStatusError) << seen.mCall;
    }
    EXPECT_EQ(probe->Categories().GetSelectedPacks(), std::vector<std::string>{"X"});
    EXPECT_EQ(probe->mRefilters, 0) << "an empty pack is not refiltered";
}

TEST_F(ModeControllerPackTest, LoadingAPackSelectsItAloneRefiltersAndListsItsPresets)
{
    WritePreset("Mine", "banana");
    WritePreset("Mine", "Apple");
    SPresetFields factory;
    factory.mFactory = true;
    WritePreset("Basics", "Sub", factory);
    InstallBrowser();
    MakeMode();
    RecordingObserver& observer = AddObserver("a");
    // Two other packs are selected beforehand, to show that loading replaces the selection and
    // does not add to it.
    mBrowser->Categories().SetSelectedPacks(std::vector<std::string>{"Basics", "Other"});

    mMode->LoadPack("Mine");

    EXPECT_EQ(mBrowser->Categories().GetSelectedPacks(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(mBrowser->mRefilters, 1);
    // Two notifications come here against three for an empty pack, since no error is reported on
    // the way. The selected text is checked on the last one.
    ASSERT_EQ(observer.mSeen.size(), 2u);
    EXPECT_EQ(observer.mSeen[1].mText, "Selected Pack Mine");
    EXPECT_EQ(observer.mSeen[1].mKind, Controller::kStatusSuccess);
    // The files were written with banana first; the query returns them sorted by name.
    EXPECT_EQ(Names(mMode->QueryBankPresets()), (std::vector<std::string>{"Apple", "banana"}));
}

// The choice does not depend on the order in which packs were selected: b, a gives a. Bytes are
// compared, so capitals precede small letters, and b, B gives B. With nothing selected the name is
// empty.
TEST_F(ModeControllerPackTest, TheFirstSelectedPackInByteOrderIsTheOneWorkedOn)
{
    InstallBrowser();
    MakeMode();
    EXPECT_EQ(mMode->GetSelectedPack(), "");
    mBrowser->Categories().SetSelectedPacks(std::vector<std::string>{"b", "a"});
    EXPECT_EQ(mMode->GetSelectedPack(), "a");
    mBrowser->Categories().SetSelectedPacks(std::vector<std::string>{"b", "B"});
    EXPECT_EQ(mMode->GetSelectedPack(), "B");
}

TEST_F(ModeControllerPackTest, TheEmptyPackNameWorksOnTheResultRowsReadFromTheirFiles)
{
    const std::string apple = WritePreset("Mine", "Apple");
    const std::string pear = WritePreset("Mine", "Pear");
    InstallBrowser();
    MakeMode();
    RecordingObserver& observer = AddObserver("a");
    // The rows are deliberately out of name order, with a path in the middle that has no file.
    SetRows({pear, OwnFolder() + "/User/Mine/Gone", apple});

    mMode->LoadPack("");

    EXPECT_EQ(mBrowser->Categories().GetSelectedPacks(), std::vector<std::string>{""});
    EXPECT_EQ(observer.mSeen.back().mText, "Selected Pack ");
    // Rows keep their own order, unlike a pack's sorted presets, and the row without a file is
    // skipped.
    EXPECT_EQ(Names(mMode->QueryBankPresets()), (std::vector<std::string>{"Pear", "Apple"}));

    SPackSnapshot snapshot = mMode->MakePackSnapshot();
    EXPECT_TRUE(snapshot.mResultList);
    EXPECT_TRUE(snapshot.mPresets.empty()) << "the task reads the files";
    // The snapshot copies all three paths, the missing file's included, because nothing has been
    // read yet.
    ASSERT_EQ(snapshot.mPaths.size(), 3u);
    // Fills in the presets and removes the path that could not be read, going from three paths to
    // two, so that presets and paths match index by index again.
    ReadResultListPresets(snapshot);
    EXPECT_EQ(Names(snapshot.mPresets), (std::vector<std::string>{"Pear", "Apple"}));
    EXPECT_EQ(snapshot.mPaths, (std::vector<std::string>{pear, apple}));
}

// For a named pack the presets are known at once, and the path at each index belongs to the preset
// at the same index. The Drafts preset stays out, and a snapshot that finds presets notifies
// nobody.
TEST_F(ModeControllerPackTest, ASnapshotOfAPackHoldsEachPresetsFile)
{
    const std::string apple = WritePreset("Mine", "Apple");
    const std::string banana = WritePreset("Mine", "banana");
    WritePreset("Drafts", "Draft");
    InstallBrowser();
    MakeMode();
    RecordingObserver& observer = AddObserver("a");
    mBrowser->Categories().SetSelectedPacks(std::vector<std::string>{"Mine"});

    const SPackSnapshot snapshot = mMode->MakePackSnapshot();

    EXPECT_FALSE(snapshot.mResultList);
    EXPECT_EQ(snapshot.mPack, "Mine");
    EXPECT_EQ(Names(snapshot.mPresets), (std::vector<std::string>{"Apple", "banana"}));
    EXPECT_EQ(snapshot.mPaths, (std::vector<std::string>{apple, banana}));
    EXPECT_TRUE(observer.mSeen.empty());
}

TEST_F(ModeControllerPackTest, WithoutABrowserControllerEveryPackOperationThrows)
{
    MakeMode();
    // No browser is installed in this test, so each call has to throw before it does any work.
    const std::vector<std::function<void()>> operations{
        [&] { mMode->GetSelectedPack(); },
        [&] { mMode->QueryBankPresets(); },
        [&] { mMode->MakePackSnapshot(); },
        [&] { mMode->LoadPack("X"); },
    };
    for (size_t i = 0; i < operations.size(); ++i)
    {
        try
        {
            operations[i]();
            // Records the failure without leaving the loop, so the remaining operations are still
            // tried. An exception of another type is not caught here and ends the test as failed.
            ADD_FAILURE() << "operation " << i << " did not throw";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet") << i;
        }
    }
}

TEST_F(ModeControllerPackTest, ARemovedObserverIsToldNothingMore)
{
    InstallBrowser();
    MakeMode();
    RecordingObserver& kept = AddObserver("kept");
    {
        // Shares the call list with the kept observer, so the order between the two shows. It
        // leaves the controller when this block ends.
        RecordingObserver gone(*mMode, "gone", &mCalls);
        mMode->NotifyStateChanged();
    }
    mMode->LoadPack("X");
    mMode->NotifyStateChanged();
    // Only the first round names both. Loading the empty pack X then gives the kept observer
    // state, list, state, and the last call gives one more state.
    const std::vector<std::string> calls{"kept state", "gone state", "kept state", "kept list", "kept state",
                                         "kept state"};
    EXPECT_EQ(mCalls, calls);
    EXPECT_EQ(kept.mTabs.back(), Controller::kTabValidation);
}

TEST_F(ModeControllerPackTest, TheResultsRootIsTheBrowsersDatabaseFolder)
{
    InstallBrowser();
    MakeMode();
    EXPECT_EQ(mMode->mErrors.mPresetRoot, mManager.GetPresetRootFolder());
    EXPECT_EQ(mMode->mWarnings.mPresetRoot, mManager.GetPresetRootFolder());
    PresetData preset;
    preset.mId.mName = "N";
    preset.mId.mPack = "P";
    preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    // No preset file is written for this one: the source path is put together from the root, the
    // instrument, the pack and the name in the preset's id.
    mMode->mErrors.AddResult(14, "m", preset, 0);
    EXPECT_EQ(mMode->mErrors.mResults.at(14).at(0).mSourcePath, OwnFolder() + "/User/P/N");
}
} // namespace
