#pragma once

// The plug-in's editor view in a window of the test's own (an X server:
// scripts/xvfb-run-with-atoms): a parent X window made by the test, a plug frame that offers
// the Linux run loop and serves it only when the test says so, a controller that records the
// editor's calls, and a root view with an OpenGL-drawn probe.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../jucekelvoralib/UiTestSupport.h"

#include "wrapperlib/src/GUI/IComputerKeyboard.h"
#include "wrapperlib/src/GUI/IEditorViewHost.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"

#include "jucekelvoralib/src/DeclarativeUI/IDebugToolbar.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <juce_opengl/juce_opengl.h>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace EditorViewTest
{
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::ViewComp;
using WrapperLib::JucedBaseView;

using HostFakes::FakeFrame;
using HostFakes::ParentWindow;

// Records what the editor view tells the SDK's controller.
class RecordingController : public Steinberg::Vst::EditController
{
public:
    void editorAttached(Steinberg::Vst::EditorView*) override { mEvents.push_back("attached"); }
    void editorRemoved(Steinberg::Vst::EditorView*) override { mEvents.push_back("removed"); }
    void editorDestroyed(Steinberg::Vst::EditorView*) override { mEvents.push_back("destroyed"); }
    std::vector<std::string> mEvents;
};

// Drawn through the shared context: fills its clip with a colour and runs the test's probe.
class GLProbe : public SmartComponent
{
public:
    explicit GLProbe(const std::string& name) : SmartComponent(name) { mOpenGLRendered = true; }
    void RenderOpenGLWithinParentContext() override
    {
        using namespace juce::gl;
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        std::function<void(OpenGLRenderState&)> probe;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            probe = std::move(mProbe);
            mProbe = nullptr;
        }
        if (probe)
        {
            probe(*GetOpenGLRenderState());
            mProbesRun = mProbesRun + 1;
        }
        if (mSnapshotsUpdated.exchange(false))
            ++mRendersAfterUpdate;
        ++mRenders;
    }
    // The pre-frame hook of the tree: counted, with the thread it ran on.
    void UpdateSnapshots() override
    {
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++mOffThreadUpdates;
        ++mUpdates;
        mSnapshotsUpdated = true;
        SmartComponent::UpdateSnapshots();
    }
    void SetProbe(std::function<void(OpenGLRenderState&)> probe)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mProbe = std::move(probe);
    }
    std::atomic<int> mRenders{0};
    std::atomic<int> mProbesRun{0};
    std::atomic<int> mUpdates{0};
    std::atomic<int> mOffThreadUpdates{0};
    std::atomic<int> mRendersAfterUpdate{0};
    std::atomic<bool> mSnapshotsUpdated{false};

private:
    std::mutex mMutex;
    std::function<void(OpenGLRenderState&)> mProbe;
};

// A root view whose paints on the message thread are counted (the software paints).
class TestRoot : public ViewComp
{
public:
    explicit TestRoot(int width = 400, int height = 300) : ViewComp("JUCED_VIEW_COMP")
    {
        setBounds(0, 0, width, height);
        mProbe = new GLProbe("Probe");
        mProbe->setBounds(0, 0, width, height);
        AddChildWithRelativeBounds(mProbe);
        addAndMakeVisible(mProbe);
        mProbe->AttachToOpenGLRenderState();
    }
    void PaintBackground(juce::Graphics& graphics) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++mMessageThreadPaints;
        ViewComp::PaintBackground(graphics);
    }
    GLProbe* mProbe = nullptr;
    std::atomic<int> mMessageThreadPaints{0};
};

class FakeToolbar : public JuceKelvoraLib::DeclarativeUI::IDebugToolbar,
                    public JuceKelvoraLib::DeclarativeUI::ISmartComponentListener
{
public:
    FakeToolbar() : mComponent("DebugToolbar") { mComponent.setSize(100, 30); }
    SmartComponent& GetComponent() override { return mComponent; }
    ISmartComponentListener& GetViewComponentListener() override { return *this; }
    void SetRootComponent(SmartComponent*) override {}
    SmartComponent* GetCurrentComponent() const override { return nullptr; }
    void SaveGuiXml(const std::function<void(SmartComponent&)>&) override {}
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}

private:
    SmartComponent mComponent;
};

class NoControllerBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    explicit NoControllerBuilder(SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

// The controller's side of the editor view.
class FakeHost : public WrapperLib::IEditorViewHost
{
public:
    FakeHost() : mController(new RecordingController()), mRoot(std::make_unique<TestRoot>()) {}
    ~FakeHost() override { mController->release(); }

    Steinberg::Vst::EditController* GetEditController() override { return mController; }
    JuceKelvoraLib::DeclarativeUI::UIBuilder* GetSlotUIBuilder(uint32_t slot) override
    {
        return slot == 0 ? mBuilder : nullptr;
    }
    ViewComp* GetRootView() override { return mRoot.get(); }
    std::string GetWrapperName() const override { return mWrapperName; }
    int32_t GetHostKind() const override { return 0; }
    WrapperLib::UndoSystem* GetUndoSystem() override { return nullptr; }
    void SetEditorVisible(bool visible) override { mVisibleCalls.push_back(visible); }
    bool HasPresetManager() override { return true; }
    bool HasPresetBrowserController() override { return true; }
    void ForgetBrowserViews() override {}
    void ClearSlotGui(uint32_t) override {}
    // A new view component, as the controller's build makes, with the open base view on it.
    bool LoadGui(bool) override
    {
        auto root = std::make_unique<TestRoot>();
        if (mView != nullptr)
        {
            mView->SetRootView(root.get());
            root->SetContentView(mView);
        }
        mRoot = std::move(root);
        ++mBuilds;
        return true;
    }
    std::unique_ptr<WrapperLib::IComputerKeyboard> CreateComputerKeyboard() override { return nullptr; }
    std::unique_ptr<JuceKelvoraLib::DeclarativeUI::IDebugToolbar> CreateDebugToolbar() override
    {
        return mWithToolbar ? std::make_unique<FakeToolbar>() : nullptr;
    }
    void ShowEditorMessage(const std::string&, int) override {}
    void HideParameterTooltip(int) override {}

    // As the controller's createView: the view, then the root view shows in it.
    JucedBaseView* CreateView()
    {
        mView = new JucedBaseView(*this, true);
        mRoot->SetContentView(mView);
        return mView;
    }

    TestRoot* Root() { return static_cast<TestRoot*>(mRoot.get()); }

    RecordingController* mController;
    std::unique_ptr<ViewComp> mRoot;
    JuceKelvoraLib::DeclarativeUI::UIBuilder* mBuilder = nullptr;
    JucedBaseView* mView = nullptr;
    std::string mWrapperName = "VST3 Host";
    std::vector<bool> mVisibleCalls;
    bool mWithToolbar = false;
    int mBuilds = 0;
};

} // namespace EditorViewTest
