#pragma once

// The editor the plug-in hands to the host: at once the VST3 plug-in view and the base view
// of the editor window, whose child is the root view with the built interface. It puts its
// window into the host's X window, keeps the host's view the size of the root view, tells
// the controller whether the editor is visible, answers the keyboard shortcuts and the
// computer keyboard, and rebuilds the interface on request.

#include "wrapperlib/src/GUI/HostRunLoop.h"
#include "wrapperlib/src/GUI/IComputerKeyboard.h"
#include "wrapperlib/src/GUI/IEditorViewHost.h"
#include "wrapperlib/src/GUI/StandaloneHostNotifier.h"
#include "wrapperlib/src/GUI/X11HolderWindow.h"
#include "wrapperlib/src/GUI/X11MapWatcher.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <string>

namespace WrapperLib
{
class IStandaloneHostListener;

class JucedBaseView : public Steinberg::Vst::EditorView,
                      public JuceKelvoraLib::DeclarativeUI::BaseView,
                      public StandaloneHostNotifier,
                      public juce::Timer
{
public:
    static constexpr int kTimerMs = 100;
    static constexpr int kTooltipHideDelayMs = 50;
    static constexpr int kUndoMessageMs = 2000;
    // How long an editor attached into a host window that is not shown yet waits for the host to
    // show it before it sleeps as a hidden editor does.
    static constexpr int kFirstShowWaitMs = 1000;
    static constexpr const char* kStandaloneWrapper = "Standalone Kelvora";

    // The view rectangle starts as the root view's size.
    JucedBaseView(IEditorViewHost& host, bool buildSucceeded);
    ~JucedBaseView() override;

    // ---- IPlugView ----
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // ---- Keys and focus ----
    bool HandleKeyPressed(const JuceKelvoraLib::DeclarativeUI::SKeyPress& key) override;
    // The place of a letter key on the keyboard, from the X server's layout.
    int NativeKeyCode(const juce::KeyPress& key) const override;
    bool keyStateChanged(bool isKeyDown) override;
    void focusLost(juce::Component::FocusChangeType cause) override;
    void focusOfChildComponentChanged(juce::Component::FocusChangeType cause) override;

    // ---- Visibility and key window ----
    // Heard from the X server (the host's window mapped or unmapped, the key focus in or out of
    // the holder); the timer polls them only where no holder or watcher could be made.
    void timerCallback() override;
    void visibilityChanged() override;
    // The timer polls the window's state (no holder, or no watcher of the host's window).
    bool IsPolling() const { return isTimerRunning(); }

    // ---- BaseView ----
    void LayoutChildren() override;
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;
    bool Rebuild() override;
    bool ShouldRenderOpenGL() override { return mWindowVisible.load(); }
    bool ShouldPaintNativeView() override;
    void SetSizeFromRoot(int width, int height) override;

    void OpenAboutBox();
    void SetStandaloneHostListener(IStandaloneHostListener* listener);
    IStandaloneHostListener* GetStandaloneHostListener() const { return mStandaloneListener; }

    // Makes the host's view the size of the root view (and the toolbar), through the frame.
    void ResizeHostWindow(bool force);

    bool IsWindowVisible() const { return mWindowVisible.load(); }
    bool IsWindowKey() const { return mWindowIsKey.load(); }
    bool IsResizingFromRoot() const { return mResizingFromRoot; }
    // The host's window is unmapped: the editor's OpenGL context and its timers are gone, its
    // tree is out of the window and the window itself is gone from the holder the host keeps,
    // until the host shows its window again.
    bool IsAsleep() const { return mAsleep; }
    // The plain X window that the host's window holds and the editor's window lives in; 0
    // while removed, or where none could be made (the editor's window is then the host's child).
    unsigned long GetHolderWindow() const { return mHolder.Handle(); }
    IComputerKeyboard* GetComputerKeyboard() const { return mComputerKeyboard.get(); }
    // Ticks of this view's timer since it was made.
    int GetTimerTickCount() const { return mTimerTicks; }
    Steinberg::IPlugFrame* GetFrame() const { return plugFrame; }
    HostRunLoop& GetHostRunLoop() { return mRunLoop; }

    // The window checks of the timer (the X window's map state, the peer's focus).
    static bool IsEditorVisible(juce::Component& component);
    static bool IsEditorKeyWindow(juce::Component& component);

    // The SDK's editor view and the toolkit component both count references and names;
    // the host's references decide the life of this object.
    using Steinberg::Vst::EditorView::addRef;
    using Steinberg::Vst::EditorView::release;

protected:
    // The editor's window ticks only while it has something to draw.
    juce::ComponentPeer* createNewPeer(int styleFlags, void* parentWindow) override;

private:
    // Sleeps or wakes with the host's window, then follows the editor's own visibility and
    // whether its window has the key focus; a change that comes of it is handled after it.
    void OnWindowChange();
    void RefreshVisibility();
    void RefreshKeyWindow();
    void PollIfNeeded();
    void RequestSizeUpdate();
    void Sleep();
    void Wake();
    // Whether this editor counts among the process's awake ones (DesktopMousePoll).
    void CountAwake(bool awake);
    void ReturnTree();
    // The editor's own window into the holder (or the host's window without one).
    void AddWindow();
    void FitHolder();
    bool HandleUndoRedo(const juce::KeyPress& key);
    // The host-facing calls catch everything: one bad call must not end the host.
    template <class Call>
    Steinberg::tresult Guarded(const char* operation, Call&& call);

    IEditorViewHost& mHost;
    // The X window the host handed to attached; none while removed.
    void* mHostView = nullptr;
    bool mResizingFromRoot = false;
    std::atomic<bool> mWindowVisible{true};
    std::atomic<bool> mWindowIsKey{true};
    std::unique_ptr<IComputerKeyboard> mComputerKeyboard;
    IStandaloneHostListener* mStandaloneListener = nullptr;
    HostRunLoop mRunLoop;
    int mTimerTicks = 0;
    bool mAsleep = false;
    bool mCountedAwake = false;
    bool mAttaching = false;
    bool mInWindowChange = false;
    bool mWindowChangedAgain = false;
    // Since attached: whether the host's window was shown, and whether the wait for its first
    // showing is over. Hosts attach into a window they map right after (the map request may not
    // even have reached the X server yet): sleeping then would throw the new window away and make
    // it again a moment later, before the first frame.
    bool mHostShownSinceAttach = false;
    bool mFirstShowWaitOver = false;
    class FirstShowWait : public juce::Timer
    {
    public:
        explicit FirstShowWait(JucedBaseView& owner) : mOwner(owner) {}
        void timerCallback() override;

    private:
        JucedBaseView& mOwner;
    };
    FirstShowWait mFirstShowWait{*this};
    X11HolderWindow mHolder{[this] { OnWindowChange(); }};
    // Declared last: it goes first, before anything its callback touches.
    X11MapWatcher mMapWatcher{[this] { OnWindowChange(); }, [this] { RequestSizeUpdate(); }};
};
} // namespace WrapperLib
