#pragma once

// The top-level component of an editor window: the root view is its child; above it the
// developer toolbar may be shown; it paints the overlay of a failed build and answers the
// developer buttons "Rebuild_Button" and "Save_Button" and the mini-view button
// "Toolbar_MiniView".

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/KeyPressWithNativeCode.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/NativePaintContext.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
class IBuildErrorPopup;
class IDebugToolbar;
class UIBuilder;
class ViewComp;

class BaseView : public SmartComponent, public ISmartComponentListener, public INativePaintPermission
{
public:
    // Rebuilds the interface once, 100 ms after its last start.
    class RebuildHelper : public juce::Timer
    {
    public:
        static constexpr int kDelayMs = 100;
        void Start(BaseView* owner);
        void timerCallback() override;

    private:
        BaseView* mOwner = nullptr;
    };

    BaseView(UIBuilder* builder, ViewComp* rootView, bool buildSucceeded);
    ~BaseView() override;

    // ---- Virtual operations of editor views ----
    virtual bool ShouldRenderOpenGL() { return true; }
    // The plug-in's editor view rebuilds its interface; false here.
    virtual bool Rebuild() { return false; }
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    // The toolkit's paint permission: asked before each software paint of the window.
    bool ShouldPaintNativeView() override { return true; }
    void OnNativePaintSuppressed() override { ++mSuppressedPaints; }
    // The root view resized itself: this view takes the size (the editor view then resizes
    // the host's window).
    virtual void SetSizeFromRoot(int width, int height) { setSize(width, height); }
    // Keys with their native code (NativeKeyCode's answer for JUCE's key presses).
    virtual bool HandleKeyPressed(const SKeyPress& key);
    // The position-based code of a press; -1 here, where no platform's table is known.
    virtual int NativeKeyCode(const juce::KeyPress& /*key*/) const { return -1; }

    // ---- SmartComponent ----
    void PaintOverlay(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnDisplayChanged() override;

    // ---- Toolkit ----
    bool keyPressed(const juce::KeyPress& key) override;
    void parentSizeChanged() override;

    // ---- Builder and toolbar ----
    void SetUIBuilder(UIBuilder* builder);
    UIBuilder* GetUIBuilder() const { return mBuilder; }
    // Installs the developer toolbar (none: no toolbar can be shown); applies SetUIBuilder again.
    void SetDebugToolbar(std::unique_ptr<IDebugToolbar> toolbar);
    IDebugToolbar* GetDebugToolbar() const { return mDebugToolbar.get(); }
    int GetToolbarHeight() const;
    bool IsToolbarShown() const { return mToolbarShown; }

    ViewComp* GetRootView() const { return mRootView; }
    void SetRootView(ViewComp* rootView) { mRootView = rootView; }
    void SetHideErrorOverlay(bool hide) { mHideErrorOverlay = hide; }
    bool IsErrorOverlayHidden() const { return mHideErrorOverlay; }
    void SetOpenGLVersion(const std::string& version) { mOpenGLVersion = version; }
    const std::string& GetOpenGLVersion() const { return mOpenGLVersion; }
    RebuildHelper& GetRebuildHelper() { return mRebuildHelper; }
    // Software paints of the window left out because OpenGL draws it.
    int GetSuppressedPaintCount() const { return mSuppressedPaints; }
    // Called once, by the first paint of the view (on the thread that paints it).
    void SetFirstPaintHook(std::function<void()> hook) { mFirstPaintHook = std::move(hook); }

protected:
    ViewComp* mRootView = nullptr;
    UIBuilder* mBuilder = nullptr;
    bool mHideErrorOverlay = false;
    std::string mOpenGLVersion;
    bool mToolbarShown = false;
    std::unique_ptr<IDebugToolbar> mDebugToolbar;
    RebuildHelper mRebuildHelper;
    int mSuppressedPaints = 0;
    std::function<void()> mFirstPaintHook;

private:
    // Save_Button: the component's bounds into the layout file; a failure is logged and shown.
    void SaveBounds(SmartComponent* component);
    // The root view's build-error popup, or none.
    IBuildErrorPopup* FindBuildErrorPopup() const;
};
} // namespace JuceKelvoraLib::DeclarativeUI
