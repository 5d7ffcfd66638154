/*
 * Builds a small preset library on disk and a controller over it, and records what the code under
 * test asks of its surroundings. CategoryFixture writes the presets before it constructs and
 * initializes the controller, then refills the categories and clears the counters, so a test
 * starts from known lists and zero counts. The fakes answer from public members that a test sets
 * or reads directly. The view is not connected until a test calls AttachView.
 */
#pragma once

// Recording fakes of a filter list, the browser view and the preset manager, and a browser on
// user banks "Mine", "Bob's" and "Drafts" and the factory bank "Basics".

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include <set>

namespace FilterCategoryTesting
{
using namespace BrowserTest;

class RecordingPanel : public IFilterPanel
{
public:
    void SetItems(const std::vector<std::string>& items, int, bool) override { mItems = items; }
    int GetItemCount() const override { return static_cast<int>(mItems.size()); }
    void UpdateItem(int index) override { mUpdated.push_back(index); }
    void RebuildItems() override {}
    void RemoveFromParent() override {}
    std::vector<std::string> GetItemNames() const override { return mItems; }
    std::vector<std::string> GetSelectedNames() const override { return mSelected; }
    void SetHighlighted(int index) override { mHighlights.push_back(index); }
    // The same rectangle answers for every index, so a test places an item by setting mItemBounds.
    SScreenRect GetItemScreenBounds(int) const override { return mItemBounds; }
    bool IsNameDisabled(const std::string& name) override { return mDisabled.count(name) != 0; }

    std::vector<std::string> mItems;
    std::vector<std::string> mSelected;
    std::vector<int> mUpdated;
    std::vector<int> mHighlights;
    SScreenRect mItemBounds;
    std::set<std::string> mDisabled;
};

class HoverView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    IProjectView* FindProjectView(const std::string& name) override
    {
        // One name is known; a lookup of another project view gets null.
        return name == "Project Main Panel" ? &mProject : nullptr;
    }
    SScreenRect GetScreenBounds() const override { return mBounds; }
    SFilterHoverLayout GetFilterHoverLayout() const override { return mLayout; }
    void ShowFilterHover(SmartFilledController& category, const SFilterHover& hover) override
    {
        mShown.push_back(hover);
        // Keeps the address of the category, not a copy, so it is valid only until TearDown
        // destroys the controller.
        mHovering = &category;
    }
    void CloseFilterPanel() override { ++mCloses; }

    IProjectView mProject;
    SScreenRect mBounds{0, 0, 800, 600};
    SFilterHoverLayout mLayout{200, 100, 0.0f};
    std::vector<SFilterHover> mShown;
    SmartFilledController* mHovering = nullptr;
    int mCloses = 0;
};

class CategoryManager : public IPresetManager
{
public:
    void IncrementStatistic(const std::string& section, const std::string& property) override
    {
        mCounted.push_back(section + " / " + property);
    }
    // Answers the flag as it is at the call, so a test can switch the mode after the controller
    // was built.
    bool GetSoundDesignMode() const override { return mSoundDesign; }
    std::vector<std::string> mCounted;
    bool mSoundDesign = false;
};

class CategoryFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields user;
        WritePreset("Mine", "apple", user);
        WritePreset("Mine", "Banana", user);
        WritePreset("Bob's", "Tune", user);
        // The type is set after the banks Mine and Bob's were written, so among the user presets
        // Draft alone carries Keys and Soft Keys.
        user.mType = "Keys";
        user.mSubtype = "Soft Keys";
        WritePreset("Drafts", "Draft", user);
        // A fresh set of fields, so that the factory preset does not inherit Draft's type and
        // subtype.
        SPresetFields factory;
        factory.mFactory = true;
        WritePreset("Basics", "Sub", factory);
        mController = std::make_unique<TestController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(true, false, false);
        // The qualified name runs PresetBrowserController's own update, without dispatch to an
        // override in TestController.
        mController->PresetBrowserController::UpdateSmartFilledControllers(false);
        // Tests compare counters such as mRefilters with absolute values, so what the set-up
        // itself counted must not remain.
        mController->ResetCounts();
    }
    void TearDown() override
    {
        // The controller works on the fixture's database file, so it goes before the base class
        // tears down.
        mController.reset();
        BrowserFixture::TearDown();
    }
    SmartFilledController& Category(size_t index) { return *mController->Categories().GetFilterControllers()[index]; }
    SmartFilledController& Banks() { return Category(0); }
    SmartFilledController& Types() { return Category(1); }
    // The cast is unchecked and relies on the order of the filter controllers: 0 banks, 1 types, 2
    // subtypes. A new category put before these needs new indexes here.
    FilterSubtypesController& Subtypes() { return static_cast<FilterSubtypesController&>(Category(2)); }
    PacksController& Packs() { return static_cast<PacksController&>(Category(0)); }
    void AttachView()
    {
        mController->setBrowserComponent(&mView);
    }
    static std::vector<std::string> NamesOf(const std::vector<PresetDataId>& ids)
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : ids)
            names.push_back(id.mName);
        return names;
    }

    // The manager and the view are declared before the controller, so they are destroyed after it
    // and its pointers to them stay valid.
    CategoryManager mManager;
    HoverView mView;
    std::unique_ptr<TestController> mController;
};

} // namespace FilterCategoryTesting
