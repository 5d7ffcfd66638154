#pragma once

// The featured page over a real browser on a temporary HOME with three presets of the pack
// "Basics", a preset manager whose loading state the test sets, the browser's file loads
// recorded, and drags played by calling the drop target's operations.

#include "ModeControllerTestSupport.h"

#include "AnsweringFileChooser.h"

#include "jucekelvoralib/src/sounddesign/Views/TabOrganize.h"

#include <memory>
#include <string>
#include <vector>

namespace FeaturedTest
{
using namespace ModeControllerTest;

class LoadingManager : public IPresetManager
{
public:
    bool IsPresetLoading() const override { return mLoading; }
    bool mLoading = false;
};

class FeaturedFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\n");
        mSawPath = WritePreset("Basics", "Saw Lead", Fields("Lead", "Ann"));
        mPluckPath = WritePreset("Basics", "Soft Pluck", Fields("Pluck", "Bob"));
        mSubPath = WritePreset("Basics", "Sub Bass", Fields("Bass", "Cy"));
    }
    void TearDown() override
    {
        mObserver.reset();
        mTab.reset();
        mMode.reset();
        mManager.SetPresetBrowserController(nullptr);
        BrowserFixture::TearDown();
    }
    static SPresetFields Fields(const std::string& type, const std::string& designer)
    {
        SPresetFields fields;
        fields.mType = type;
        fields.mSoundDesigner = designer;
        fields.mFactory = true;
        return fields;
    }
    void InstallBrowser()
    {
        auto browser = std::make_unique<LoadRecordingBrowser>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        browser->Initialize(true, false, false);
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
    }
    // The page 960 x 640 (lists of 300 x 610), observed, "Source" empty.
    TabOrganize& MakeTab(bool withBrowser = true)
    {
        if (withBrowser)
            InstallBrowser();
        SModeControllerOptions options;
        options.mPost = mQueue.Poster();
        mMode = std::make_unique<Controller>(mManager, std::move(options));
        mTab = std::make_unique<TabOrganize>(*mMode);
        mTab->setSize(960, 640);
        mObserver = std::make_unique<RecordingObserver>(*mMode, "observer");
        mMode->mActiveTab = Controller::kTabFeatured;
        return *mTab;
    }
    // The database's record of a preset file.
    PresetDataId Record(const std::string& path) { return mBrowser->GetPresetIdByFilePath(path); }
    std::vector<PresetDataId> Records() { return {Record(mSawPath), Record(mPluckPath), Record(mSubPath)}; }
    static PresetDataId Plain(const std::string& name, const std::string& type, const std::string& designer)
    {
        return PresetDataId("P", name, type, designer, 0);
    }
    static std::vector<std::string> Names(const std::vector<PresetDataId>& presets)
    {
        std::vector<std::string> names;
        for (const PresetDataId& preset : presets)
            names.push_back(preset.mName);
        return names;
    }
    // A drag of row `row` of the source list's vector entering the target at enterY and
    // dropped at dropY; the rows' reload that the drop defers is run.
    static void Drag(DraggableListBox& source, std::vector<PresetDataId>& presets, int row, DraggableListBox& target,
                     int enterY, int dropY)
    {
        DraggableListBoxItem item(source, presets, row);
        Drag(item, target, enterY, dropY);
    }
    static void Drag(juce::Component& item, DraggableListBox& target, int enterY, int dropY)
    {
        const juce::var description(DraggableListBox::kDragDescription);
        target.itemDragEnter({description, &item, {10, enterY}});
        target.itemDragMove({description, &item, {10, dropY}});
        target.itemDropped({description, &item, {10, dropY}});
        target.handleUpdateNowIfNeeded();
    }
    Controller::SStatus Status() const { return mMode->GetStatus(); }

    LoadingManager mManager;
    LoadRecordingBrowser* mBrowser = nullptr;
    PostQueue mQueue;
    std::unique_ptr<Controller> mMode;
    std::unique_ptr<TabOrganize> mTab;
    std::unique_ptr<RecordingObserver> mObserver;
    std::string mSawPath;
    std::string mPluckPath;
    std::string mSubPath;
};
} // namespace FeaturedTest
