#pragma once

// Editor tests: the real plug-in with a test layout in place of the product's, a fixed set of
// displays, and a recorder of the view component's signals.

#include "PresetPluginTestSupport.h"

#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <array>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace EditorTest
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;

class FixedDisplays : public DUI::IDisplayList
{
public:
    std::vector<DUI::SDisplay> GetDisplays() const override { return mDisplays; }
    void SetOne(int width, int height, double scale = 1.0)
    {
        mDisplays = {DUI::SDisplay{{0, 0, width, height}, {0, 0, width, height}, scale}};
    }
    std::vector<DUI::SDisplay> mDisplays;
};

class EditorController : public PresetPluginTest::PluginController
{
public:
    using BaseController::mHostName;
    using BaseController::mResourcesVersion;

    void CreateViewComp() override
    {
        BaseController::CreateViewComp();
        ++mViewComps;
        GetEditor().GetViewComp()->SetDisplayList(mDisplays);
    }
    void CreateUIBuilder(uint32_t slot, const std::string& name, DUI::SmartComponent* root) override
    {
        BaseController::CreateUIBuilder(slot, name, root);
        ++mBuilders[slot];
        GetEditor().GetUIBuilder(slot)->SetDisplayList(mDisplays);
    }

    const DUI::IDisplayList* mDisplays = nullptr;
    int mViewComps = 0;
    std::array<int, 3> mBuilders{};
};

// Every emission of the view component's signals, as "name" or "name:argument".
class SignalRecorder : public DUI::Slots
{
public:
    void Listen(DUI::Signals& source)
    {
        DUI::SignalConnector connector(&source, this);
        for (const char* name : {"CurrentGuiNotActivated", "CurrentGuiBuildInvalid", "KeyPressedEchap", "GuiLoaded",
                                 "BaseViewLoaded"})
        {
            RegisterSlot<void()>(name, DUI::e_void_void, [this, name] { mEvents.push_back(name); });
            connector.Connect(name, name);
        }
        for (const char* name : {"CurrentSlotEdited", "SetAudioSettingsEnabled", "CanOptimizeSize"})
        {
            RegisterSlot<void(int)>(name, DUI::e_void_int,
                                    [this, name](int value) { mEvents.push_back(std::string(name) + ":" + std::to_string(value)); });
            connector.Connect(name, name);
        }
        RegisterSlot<void(const std::string&)>("CurrentGuiVariation", DUI::e_void_string, [this](const std::string& text) {
            mEvents.push_back("CurrentGuiVariation:" + text);
        });
        connector.Connect("CurrentGuiVariation", "CurrentGuiVariation");
    }
    int Count(const std::string& event) const
    {
        int count = 0;
        for (const std::string& each : mEvents)
            count += each == event ? 1 : 0;
        return count;
    }
    std::vector<std::string> mEvents;
};

// Three resolutions and an empty main area.
inline std::string LayoutWith(const std::string& components, const std::string& extra = "")
{
    return R"(<rootnode>
  <resolutions>
    <resolution name="50%" w="400" h="300"/>
    <resolution name="100%" w="800" h="600"/>
    <resolution name="200%" w="1600" h="1200"/>
  </resolutions>
  )" + extra + R"(
  <components x="0" y="0" w="800" h="600">)" +
           components + R"(</components>
</rootnode>)";
}

class EditorFixture : public PresetPluginTest::PluginFixture
{
protected:
    PresetPluginTest::PluginController* NewController() override
    {
        auto* controller = new EditorController;
        controller->mDisplays = &mDisplays;
        return controller;
    }

    void PrepareResources(const std::string& resources) override
    {
        mResourcesFolder = resources + "/";
        WriteLayout(LayoutWith(""));
    }

    void SetUp() override
    {
        mDisplays.SetOne(1280, 1024);
        PluginFixture::SetUp();
        Configure("LogInRelease 1\ninit notice\npreset error\ninternal error\ngui debug\ndescription error\n");
    }

    void TearDown() override
    {
        for (Steinberg::IPlugView* view : mViews)
            if (view != nullptr)
                view->release();
        mViews.clear();
        PluginFixture::TearDown();
    }

    void WriteLayout(const std::string& text, const std::string& name = "Vexo V_gui.xml")
    {
        CoreTest::WriteFile(mResourcesFolder + name, text);
    }

    EditorController& Editor() { return static_cast<EditorController&>(*mController); }

    // A view the fixture releases at the end unless the test does.
    WrapperLib::JucedBaseView* Open()
    {
        Steinberg::IPlugView* view = mController->createView("editor");
        mViews.push_back(view);
        return dynamic_cast<WrapperLib::JucedBaseView*>(view);
    }
    void Close(WrapperLib::JucedBaseView* view)
    {
        for (Steinberg::IPlugView*& each : mViews)
            if (each == view)
                each = nullptr;
        view->release();
    }

    FixedDisplays mDisplays;
    std::string mResourcesFolder;
    std::vector<Steinberg::IPlugView*> mViews;
};
} // namespace EditorTest
#endif
