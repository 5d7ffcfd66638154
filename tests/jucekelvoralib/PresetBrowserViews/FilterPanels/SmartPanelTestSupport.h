/*
 * Gives smart panel tests a browser controller over four written presets, a view that stands in
 * for the real browser view, and a root component with a popup. SetUp builds these in that order,
 * and a test then calls Read once per panel and Bind once for the panels it wants connected. Bind
 * enters the panels in the view by name, so the controller reaches them through FindPanel.
 * Whatever the panels ask the view to show, hide or close is recorded there for the test to check.
 */
#pragma once

// Smart filter panels read from small elements and bound to a browser controller on a
// temporary database, under a root that holds the message popup; a browser view that
// records the description popups.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "FilterPanelTestSupport.h"
#include "PresetBrowser/BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SmartPanelTest
{
using namespace JuceKelvoraLib;
using FilterPanelTest::ClickItem;
using FilterPanelTest::MouseOn;

class DescriptionView : public IBrowserView
{
public:
    struct SShown
    {
        std::string mTitle;
        float mImageScale;
    };
    IFilterPanel* FindPanel(const std::string& name, EChild /*kind*/) override
    {
        const auto panel = mPanels.find(name);
        // A name that was never bound gives null, not a failure.
        return panel != mPanels.end() ? panel->second : nullptr;
    }
    IProjectView* FindProjectView(const std::string& /*name*/) override { return &mProject; }
    void ShowFilterHover(SmartFilledController& /*category*/, const SFilterHover& hover) override
    {
        mShown.push_back({hover.title, hover.imageScale});
    }
    void HideFilterDescription() override { ++mHides; }
    void CloseFilterPanel() override
    {
        // Counted before the throw, so a test still sees the attempt when mThrowOnClose makes it
        // fail.
        ++mCloses;
        if (mThrowOnClose)
            throw std::runtime_error("close failed");
    }

    // Borrowed pointers: the fixture's own mPanels owns the components.
    std::map<std::string, IFilterPanel*> mPanels;
    IProjectView mProject;
    std::vector<SShown> mShown;
    int mHides = 0;
    int mCloses = 0;
    bool mThrowOnClose = false;
};

class SmartPanelFixture : public BrowserTest::BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ngui info\ndatabase notice\n");
        juce::MessageManager::getInstance();
        BrowserTest::SPresetFields fields;
        // The one fields object is reused, so each write inherits what the earlier ones set. "Own
        // Pad" is still a "Pad" of subtype "Warm Pad" and differs from "Air" only in bank, name
        // and the factory flag.
        fields.mFactory = true;
        WritePreset("Basics", "Sub", fields);
        fields.mType = "Keys";
        fields.mSubtype = "E Piano";
        WritePreset("Factory", "Rhodes", fields);
        fields.mType = "Pad";
        fields.mSubtype = "Warm Pad";
        WritePreset("Factory", "Air", fields);
        fields.mFactory = false;
        WritePreset("Mine", "Own Pad", fields);
        mController = Make();
        mController->Initialize(true, false, false);
        // The qualified name calls the base class version directly, bypassing virtual dispatch to
        // the test controller.
        mController->PresetBrowserController::UpdateSmartFilledControllers(false);
        mController->ResetCounts();
        // Only a value with a description shows the hover panel.
        for (SmartFilledController* category : mController->Categories().GetFilterControllers())
            for (const std::string& value : category->mValues)
                category->mDescriptions[value] = "About " + value;

        mRoot = std::make_unique<DeclarativeUI::SmartComponent>("root");
        mRoot->setSize(800, 600);
        mPopup = MessagePopupFixture::AddMessagePopup(*mRoot, {0, 400, 300, 100});
    }

    void TearDown() override
    {
        // Panels are children of the root and are deleted first, then the root, and the controller
        // they were bound to goes last.
        mPanels.clear();
        mRoot.reset();
        mController.reset();
        BrowserFixture::TearDown();
    }

    // The panel of that class read from `<e attributes/>`, 300 wide, under the root.
    template <class Panel>
    Panel* Read(const std::string& attributes, const std::string& name = "P", int width = 300)
    {
        // The parser works in place and its nodes point into this string, so text and document
        // must stay put as long as the panel may read them. A std::list never moves its elements
        // when more are added.
        mTexts.push_back("<e " + attributes + "/>");
        mDocuments.emplace_back();
        mDocuments.back().parse<0>(mTexts.back().data());
        Panel* panel = Panel::Create(mDocuments.back().first_node(), name, mShared);
        // Ownership is taken here; addAndMakeVisible with a pointer only links the child.
        mPanels.emplace_back(panel);
        panel->setBounds(0, 0, width, 20);
        mRoot->addAndMakeVisible(panel);
        return panel;
    }

    // Binds the panels by name as the browser view does, then finishes loading them.
    void Bind(std::initializer_list<SimpleFilledComponent*> panels)
    {
        for (SimpleFilledComponent* panel : panels)
            mView.mPanels[panel->getName().toStdString()] = panel;
        // The view must know every panel by now, and the panels finish loading only once the
        // controller has its view.
        mController->setBrowserComponent(&mView);
        for (SimpleFilledComponent* panel : panels)
            panel->InitAfterAllGUILoaded(mRoot.get());
    }

    // Picked by position, so this depends on the order in which the controller lists its filters.
    SmartFilledController& Banks() { return *mController->Categories().GetFilterControllers()[0]; }
    SmartFilledController& Types() { return *mController->Categories().GetFilterControllers()[1]; }

    static std::vector<std::string> Texts(const SimpleFilledComponent& panel)
    {
        std::vector<std::string> texts;
        for (size_t i = 0; i < panel.GetNbItems(); ++i)
            texts.push_back(panel.GetItem(i)->GetFullText());
        return texts;
    }
    // A std::set already iterates in ascending order, so copying it is enough.
    static std::vector<std::string> Sorted(const std::set<std::string>& names) { return {names.begin(), names.end()}; }

    std::unique_ptr<BrowserTest::TestController> mController;
    DescriptionView mView;
    DeclarativeUI::SShared mShared;
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot;
    MessagePopup* mPopup = nullptr;
    std::list<std::string> mTexts;
    std::list<XmlTools::Document> mDocuments;
    std::vector<std::unique_ptr<SimpleFilledComponent>> mPanels;
};
} // namespace SmartPanelTest
