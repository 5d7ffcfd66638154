// The product's editor as the controller builds it when the host asks for its view, with a
// recording host, and the clicks and the host's record the editor tests read.
#pragma once

#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "tests/support/Waits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductLayoutSupport
{
// The plug-in with a recording host, before the host asks for its view; the view it was
// given goes at the end, before the handler its widgets report to.
class ProductEditorHostTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        if (HasFatalFailure())
            return;
        ConnectHost();
    }

    void TearDown() override
    {
        CloseEditor();
        ProductLayoutFixture::TearDown();
    }

    void CloseEditor()
    {
        if (mView != nullptr)
            mView->release();
        mView = nullptr;
    }

    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(
            *mController->GetPresetManager()->GetUnpreparedPresetBrowserController());
    }

    // The editor closed, then the plug-in, once its update has ended: the session's end.
    void ClosePlugIn()
    {
        CloseEditor();
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            return !Browser().UpdateTask().HasUpdateTask() && !Browser().UpdateTask().IsWaitingForUpdate();
        }));
        mController->setComponentHandler(nullptr);
        mController->setProcessing(false);
        mController->setActive(false);
        mController->terminate();
        mController->release();
        mController = nullptr;
    }

    // A new instance on the same home, with the recording host, its view not asked for yet.
    void StartPlugIn()
    {
        mController = NewController();
        mController->LocateDescriptionFiles("Vexo V.so");
        ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk) << LoggedText();
        ConnectHost();
    }

    // The view the host asks for, and its first frame as a host shows it: the browser's lists
    // follow that frame.
    void OpenView()
    {
        mView = mController->createView("editor");
        ASSERT_NE(mView, nullptr) << LoggedText();
        ASSERT_TRUE(TestWaits::PumpQueued());
        if (auto* editor = dynamic_cast<juce::Component*>(mView))
            editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    }

    Steinberg::IPlugView* mView = nullptr;
};

// The editor the controller builds when the host asks for its view, with a recording host.
class ProductEditorTest : public ProductEditorHostTest
{
protected:
    void SetUp() override
    {
        ProductEditorHostTest::SetUp();
        if (HasFatalFailure())
            return;
        // What the editor's start queued has run before the tests clear the host's record.
        ASSERT_NO_FATAL_FAILURE(OpenView());
        ASSERT_NE(mController->GetEditor().GetUIBuilder(0), nullptr);
        mHost.mCalls.clear();
    }

    // The browser's update has handed its first lists over (the editor shows empty lists
    // until then, and its menus list nothing).
    bool WaitForTheBrowsersLists()
    {
        return TestWaits::PumpUntil([&] {
            auto* browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(
                mController->GetPresetManager()->GetUnpreparedPresetBrowserController());
            return browser != nullptr && !browser->UpdateTask().HasUpdateTask() && !browser->AreInitialListsPending();
        });
    }

    JuceKelvoraLib::DeclarativeUI::SmartComponent* Find(const std::string& name)
    {
        return mController->GetEditor().GetUIBuilder(0)->FindComponent(name);
    }

    static juce::MouseEvent LeftAt(juce::Component& component, juce::Point<float> at)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &component, &component, now, at, now, 1, false);
    }
    // A left click in the middle of the component, the pointer over it meanwhile (the editor
    // has no window here for a real pointer to enter).
    static void Click(JuceKelvoraLib::DeclarativeUI::SmartComponent& component)
    {
        const juce::Point<float> centre = component.getLocalBounds().getCentre().toFloat();
        // A click may free the component (an undo that rebuilds the editor).
        juce::Component::SafePointer<juce::Component> alive(&component);
        component.SetForcedHover(true);
        component.mouseDown(LeftAt(component, centre));
        if (alive != nullptr)
            component.mouseUp(LeftAt(component, centre));
        if (alive != nullptr)
            component.SetForcedHover(false);
    }
    // The values the host was given for the parameter, in order.
    std::vector<float> Performed(uint32_t id) const
    {
        std::vector<float> values;
        const std::string prefix = "perform " + std::to_string(id) + " ";
        for (const std::string& call : mHost.mCalls)
            if (call.rfind(prefix, 0) == 0)
                values.push_back(std::stof(call.substr(prefix.size())));
        return values;
    }
    // The fill, left of the centred text.
    static juce::Colour Fill(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f).getPixelAt(1, 3);
    }
};
} // namespace ProductLayoutSupport
#endif
