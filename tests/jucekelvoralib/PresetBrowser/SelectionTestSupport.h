/*
 * Stands in for the parts around a PresetBrowserController and writes each recorded call as a
 * short string, so a test can compare a whole sequence at once. SelectionFixture hands its
 * manager, which owns the loader, to a SelectionController and initializes it before the test body
 * runs. Calls made through the loader, the manager, the view and the toolbar land in separate
 * lists, so order can be compared within one list but not between two. SetUp attaches neither the
 * view nor the toolbar; a test that needs them does so itself.
 */
#pragma once

// The surroundings of the browser's selection and loading: a preset loader scripted to
// answer 0, 1 or 2, a preset manager that records what the browser asks of it, and a
// browser view and toolbar that record their calls.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"

#include <deque>

namespace SelectionTest
{
using namespace BrowserTest;

class RecordingLoader : public PresetLoader
{
public:
    using PresetLoader::PresetLoader;

    // Answers are used up front to back, one per call, and an empty queue answers kPrepared. A
    // test that scripts nothing therefore gets a successful preparation each time.
    int InitPresetToLoad(unsigned slot, const std::string& path, bool check) override
    {
        mCalls.push_back("init " + std::to_string(slot) + " " + path + (check ? " check" : ""));
        const int answer = mAnswers.empty() ? kPrepared : mAnswers.front();
        if (!mAnswers.empty())
            mAnswers.pop_front();
        return answer;
    }
    // Does not call the base, so "apply" shows that a load was asked for while no preset is really
    // applied.
    void LoadPendingPreset() override { mCalls.push_back("apply"); }

    std::deque<int> mAnswers;
    std::vector<std::string> mCalls;
};

class SelectionManager : public IPresetManager
{
public:
    PresetLoader* GetPresetLoader() override { return &mLoader; }
    void BeginPresetChange(int32_t reason) override { mCalls.push_back("begin " + std::to_string(reason)); }
    void IncrementStatistic(const std::string& section, const std::string& property) override
    {
        mCalls.push_back("statistic " + section + " / " + property);
    }
    void SetPreferenceFloat(const std::string& key, float value, bool save) override
    {
        // The cast drops the fraction, so 0.75 is recorded as 0; values that differ only after the
        // point look the same here.
        mCalls.push_back("pref " + key + " " + std::to_string(static_cast<int>(value)) + (save ? " save" : ""));
    }
    void OnQuickTypeSelected(float number) override { mQuickTypes.push_back(number); }
    using IPresetManager::EditedPreset;

    // The loader receives the manager that owns it, so the two live and end together.
    RecordingLoader mLoader{*this};
    std::vector<std::string> mCalls;
    std::vector<float> mQuickTypes;
};

class RecordingView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    IProjectView* FindProjectView(const std::string& name) override
    {
        // Only this exact name finds a view; any other gets null, like a layout without that view.
        return name == "Project Main Panel" ? &mProject : nullptr;
    }
    // The second argument is left out of the record, so a test cannot tell its two values apart.
    void SelectSingleIndex(int32_t index, bool) override { mCalls.push_back("select " + std::to_string(index)); }
    void UpdateSelectionInfo() override { mCalls.push_back("selection info"); }
    bool HasHeader() const override { return true; }
    void ClearHeaderSelections(int32_t type) override { mCalls.push_back("clear " + std::to_string(type)); }
    void SetFeaturedToggle(bool on) override { mCalls.push_back(std::string("featured ") + (on ? "on" : "off")); }
    bool HasResultList() const override { return true; }
    void ScrollResultListToTop() override { mCalls.push_back("top"); }
    void SetResultRowFavorite(int64_t key, bool favorite) override
    {
        mCalls.push_back("heart " + std::to_string(key) + (favorite ? " on" : " off"));
    }
    void ShowFailure(const std::string& title, const std::string& text) override
    {
        mPopups.push_back(title + ": " + text);
    }

    std::vector<std::string> mCalls;
    // What the popup was asked to tell.
    std::vector<std::string> mPopups;
    IProjectView mProject;
};

class RecordingToolbar : public IBrowserToolbar
{
public:
    void ShowLoadResult(int result) override { mCalls.push_back("result " + std::to_string(result)); }
    void RefreshCurrentPreset() override { mCalls.push_back("refresh"); }

    std::vector<std::string> mCalls;
};

// Refilters are recorded with the sort state they ran with; the query runs only when asked.
class SelectionController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Stops the tasks while the overrides and members of this class still exist. By the time the
    // base destructor runs, mRefilters is gone and calls no longer reach this Refilter.
    ~SelectionController() override { StopBackgroundTasks(); }

    void Refilter(bool rebuild, bool updateView) override
    {
        // Refilter(true, false) with sort order 2 descending, then 0 ascending, gives "rebuild no
        // view order 2 desc then 0 asc". "no view" appears only when updateView is false.
        mRefilters.push_back(std::string(rebuild ? "rebuild" : "keep") + (updateView ? "" : " no view") + " order " +
                             std::to_string(Query().GetSortOrder()) + (Query().IsSortDescending() ? " desc" : " asc") +
                             " then " + std::to_string(Query().GetSecondarySortOrder()) +
                             (Query().IsSecondarySortDescending() ? " desc" : " asc"));
        // While mRunQuery is false the base is skipped, so a refilter leaves entries placed by
        // SetEntries untouched.
        if (mRunQuery)
            PresetBrowserController::Refilter(rebuild, updateView);
    }

    bool IsPlaylistLiveViewActive() const override { return mLiveView; }

    std::vector<std::string> mRefilters;
    bool mRunQuery = false;
    bool mLiveView = false;
};

class SelectionFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ndatabase notice\npreset notice\n");
        mController = std::make_unique<SelectionController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(false, false, false);
        // Drops whatever refilters Initialize caused, so a test finds only its own.
        mController->mRefilters.clear();
    }
    void TearDown() override
    {
        // The controller goes first, while the manager, the view and the toolbar are alive. mView
        // and mToolbar are declared after mController, so without this reset they would be
        // destroyed before it.
        mController.reset();
        BrowserFixture::TearDown();
    }

    // With the defaults an entry belongs to the one instrument the controller was created with;
    // pass another index to get an entry of a foreign instrument.
    static PresetBrowserEntry Entry(const std::string& name, const std::string& path,
                                    int32_t instrument = static_cast<int32_t>(kThisInstrumentId),
                                    const std::string& pack = "Pack")
    {
        PresetBrowserEntry entry;
        entry.id.mName = name;
        entry.id.mPack = pack;
        entry.id.mInstrumentIndex = instrument;
        entry.filePath = path;
        return entry;
    }
    // Writes the model's list directly, without a query. The pending index keeps its old value, so
    // a test that swaps lists must reset it if it matters.
    void SetEntries(std::vector<PresetBrowserEntry> entries) { mController->GetModel().mEntries = std::move(entries); }
    PresetBrowserModel& Model() { return mController->GetModel(); }
    std::vector<std::string>& LoaderCalls() { return mManager.mLoader.mCalls; }

    SelectionManager mManager;
    std::unique_ptr<SelectionController> mController;
    RecordingView mView;
    RecordingToolbar mToolbar;
};
} // namespace SelectionTest
