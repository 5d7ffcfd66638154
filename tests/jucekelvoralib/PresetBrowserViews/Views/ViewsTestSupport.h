/*
 * Lets view tests run real widgets and a real controller while the outward effects end up in plain
 * vectors and maps. SetUp writes presets, starts the controller and then hands it to the manager;
 * Build puts a component tree over both, and Fill places entries in the model and refreshes the
 * panel. What the widgets ask for comes back through ViewController, which logs it in mCalls in
 * order of arrival and passes just some of it on to the real controller. The widgets refer to the
 * controller and the controller to the manager, so they must be destroyed in that order.
 */
#pragma once

// The browser panel built by hand over a browser controller on real SQLite: its result list,
// its header with both toggles, a search bar and a message popup at a root, and a preset
// manager that holds the controller, stores preferences and records its statistics.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "../../DeclarativeUI/SmartComponentTestSupport.h"
#include "../../PresetBrowser/BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <functional>
#include <map>

namespace ViewsTest
{
using namespace BrowserTest;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using SmartTest::SignalRecorder;

// An in-memory manager. Tests reach its state directly, for example to turn on sound design mode
// or to take the browser controller away.
class ViewManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override
    {
        // The toolbar tests compare this text word for word.
        if (mBrowser == nullptr)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        return *mBrowser;
    }
    bool GetPreferenceFloat(const std::string& key, float& value) override
    {
        const auto found = mPreferences.find(key);
        // For an unknown key value is left untouched, so a default the caller put there survives.
        if (found == mPreferences.end())
            return false;
        value = found->second;
        return true;
    }
    // The third argument is ignored; the value lands in the map at once and replaces an earlier
    // one for the same key.
    void SetPreferenceFloat(const std::string& key, float value, bool) override { mPreferences[key] = value; }
    void IncrementStatistic(const std::string& section, const std::string& property) override
    {
        // Repeats are kept, so a test can check how often and in which order statistics were
        // counted.
        mStatistics.push_back(section + " / " + property);
    }
    bool GetSoundDesignMode() const override { return mSoundDesign; }
    using IPresetManager::EditedPreset;

    // Not owned. SetUp points it at the fixture's controller, and null means that no controller
    // has been created.
    PresetBrowserController* mBrowser = nullptr;
    bool mSoundDesign = false;
    std::map<std::string, float> mPreferences;
    std::vector<std::string> mStatistics;
};

// Records the refilters and the listener calls it is given.
class ViewController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Tasks are stopped here because the overrides and mCalls are gone once the base destructor
    // runs, and a task still running could call into them.
    ~ViewController() override { StopBackgroundTasks(); }
    bool AllowsInfoViewerUpdate() override { return mAllowsInfoViewerUpdate; }
    bool mAllowsInfoViewerUpdate = true;

    // Logs "refilter rebuild select" for (true, true) and "refilter keep" for (false, false). The
    // log entry comes before the hook, so when the hook throws the call is still recorded but the
    // real refilter does not run.
    void Refilter(bool rebuild, bool selectCurrent) override
    {
        mCalls.push_back(std::string("refilter ") + (rebuild ? "rebuild" : "keep") + (selectCurrent ? " select" : ""));
        if (mDuringRefilter)
            mDuringRefilter();
        PresetBrowserController::Refilter(rebuild, selectCurrent);
    }
    // Reports success without loading anything, so the edited preset stays as the test set it.
    bool LoadEntry(int32_t index) override
    {
        mCalls.push_back("load " + std::to_string(index));
        return true;
    }
    // Recorded and not passed on, so a click on the star leaves the stored favourites alone.
    void OnFavoriteClicked(int32_t row, const SBrowserRow& record) override
    {
        mCalls.push_back("favourite " + std::to_string(row) + (record.mFavorite ? " on" : " off"));
    }
    // Rows 0 and 2 give "selection 0 2", and an empty selection gives the bare word. Unlike the
    // favourite and featured calls, this one goes on to the real controller.
    void OnSelectionChanged(const std::vector<int32_t>& rows) override
    {
        std::string text = "selection";
        for (int row : rows)
            text += " " + std::to_string(row);
        mCalls.push_back(text);
        PresetBrowserController::OnSelectionChanged(rows);
    }
    void OnFavoritesToggled(bool on, bool refresh) override
    {
        mCalls.push_back(std::string("favourites ") + (on ? "on" : "off") + (refresh ? " rebuild" : ""));
    }
    void OnFeaturedToggled(bool on, bool refresh) override
    {
        mCalls.push_back(std::string("featured ") + (on ? "on" : "off") + (refresh ? " rebuild" : ""));
    }
    // The filters keep their values, because the base is not called.
    void ResetFilters(bool refilter) override { mCalls.push_back(std::string("reset") + (refilter ? " refilter" : "")); }

    // Nothing here clears the log; a test that wants the effect of one step clears it just before
    // that step.
    std::vector<std::string> mCalls;
    // Runs at each refilter's start; it may throw.
    std::function<void()> mDuringRefilter;
};

class ProjectPanel : public SmartComponent, public IProjectView
{
public:
    ProjectPanel() : SmartComponent("Project Main Panel") {}
};

// The editor's root: rows are dragged inside it.
class Root : public SmartComponent, public juce::DragAndDropContainer
{
public:
    Root() : SmartComponent("root") {}
};

// A filter panel the controller attaches by name.
class FakeFilterPanel : public SmartComponent, public IFilterPanel
{
public:
    using SmartComponent::SmartComponent;
    // Keeps the items and drops the other two arguments, so a test sees which values the panel was
    // offered but not which were selected.
    void SetItems(const std::vector<std::string>& items, int, bool) override { mItems = items; }
    int GetItemCount() const override { return static_cast<int>(mItems.size()); }
    void UpdateItem(int) override {}
    void RebuildItems() override {}
    // Does nothing, so the panel stays in the tree and mPacks stays usable.
    void RemoveFromParent() override {}
    // An image per value, as a panel with an image folder finds one.
    std::string GetItemImagePath(const std::string& name, bool hover) override
    {
        return "/images/" + name + (hover ? "_hover" : "") + ".png";
    }
    std::vector<std::string> mItems;
};

// A derived fixture supplies its presets by overriding WritePresetFiles. Build is not part of
// SetUp, so a test or derived fixture calls it, or builds a tree of its own under mRoot.
class ViewsFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ngui info\ninternal info\n");
        // Must come before Initialize, which receives mScan: the override both writes the files
        // and sets that flag.
        WritePresetFiles();
        mController = std::make_unique<ViewController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(mScan, false, false);
        // Set last, so the manager reports no controller until Initialize has returned.
        mManager.mBrowser = mController.get();
    }
    // Presets written before the controller starts, scanned when mScan is set.
    virtual void WritePresetFiles() {}

    void TearDown() override
    {
        // The result list holds a reference to the controller, so the tree goes first. The
        // controller goes before the base fixture cleans up, since it works on that fixture's
        // database file.
        mRoot.reset();
        mController.reset();
        BrowserFixture::TearDown();
    }

    static SResultListInfos ListInfos()
    {
        SResultListInfos infos;
        infos.mRowHeight = 20.0f;
        return infos;
    }
    // Returns the child with its own type, so a widget can be created, added and stored in one
    // expression.
    template <class T>
    T* Add(SmartComponent& parent, T* child)
    {
        // As the layout builder adds them.
        parent.addAndMakeVisible(child);
        parent.AddChildWithRelativeBounds(child);
        return child;
    }
    // A root holding the project view, the popup, the search bar and the panel; the panel's
    // layout hooks have run when it returns.
    void Build(bool withSearchBar = true, bool withPopup = true)
    {
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 400, 400);
        Add(*mRoot, new ProjectPanel());
        if (withPopup)
            MessagePopupFixture::AddMessagePopup(*mRoot);
        mPanel = Add(*mRoot, new PresetBrowser("Preset Browser", mManager));
        mPanel->setBounds(0, 0, 400, 400);
        if (withSearchBar)
            mSearchBar = Add(*mPanel, new SmartComponent("searchbar"));
        mClear = Add(*mPanel, new Button("clear_searchbar_button", false));
        mHeader = Add(*mPanel, new PresetBrowserResultListHeader("PRL Header", ListInfos()));
        mFavourites = Add(*mHeader, new Button("PRL Header Favorites Button", true));
        mFeatured = Add(*mHeader, new Button("PRL Header Featured Button", true));
        mList = Add(*mPanel, new PresetBrowserResultList("PRL Body", ListInfos(), *mController));
        // The list is 20 high and ListInfos gives rows of 20, so one row fits.
        mList->SetLayoutBounds({0, 0, 400, 20});
        mList->setBounds(0, 0, 400, 20);
        mHoverPanel = Add(*mPanel, new SmartComponent("Filter Hover Panel"));
        mPacks = Add(*mPanel, new FakeFilterPanel("Packs Filter"));
        mHome = Add(*mPanel, new Button("Home Page Button", true));
        // The hooks run once the tree is complete, with the panel last, after the list and header
        // inside it have been set up.
        mList->UpdateAfterChildrenLoading();
        mHeader->UpdateAfterChildrenLoading();
        mPanel->UpdateAfterChildrenLoading();
    }
    // Replaces the model's entries behind the controller's back. The panel is not told, so a
    // caller has to update the view itself, as Fill does.
    void SetEntries(std::vector<PresetBrowserEntry> entries) { mController->GetModel().mEntries = std::move(entries); }
    // Without a path, "P0" gets "/P0.vxp". No file is written, so such entries suit tests that do
    // not read the preset.
    static PresetBrowserEntry Entry(const std::string& name, const std::string& path = "")
    {
        PresetBrowserEntry entry;
        entry.id.mName = name;
        entry.id.mPack = "Pack";
        entry.id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        entry.filePath = path.empty() ? "/" + name + ".vxp" : path;
        return entry;
    }
    // Fill(3) shows P0, P1 and P2, and Fill(0) empties the list. Build must have run, because
    // mPanel is used.
    void Fill(int count)
    {
        std::vector<PresetBrowserEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(Entry("P" + std::to_string(i)));
        SetEntries(entries);
        mPanel->UpdateView(false);
    }

    bool mScan = false;
    // Declared before the controller, which keeps its address, so that it is also destroyed after
    // it.
    ViewManager mManager;
    std::unique_ptr<ViewController> mController;
    std::unique_ptr<Root> mRoot;
    // This pointer and those below lead into the tree under mRoot. They are null until Build sets
    // them and must not be used after TearDown.
    PresetBrowser* mPanel = nullptr;
    PresetBrowserResultList* mList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    Button* mFavourites = nullptr;
    Button* mFeatured = nullptr;
    Button* mClear = nullptr;
    SmartComponent* mSearchBar = nullptr;
    SmartComponent* mHoverPanel = nullptr;
    FakeFilterPanel* mPacks = nullptr;
    Button* mHome = nullptr;
};
} // namespace ViewsTest
