#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/X11KeyCodes.h"

#include "wrapperlib/src/GUI/DesktopMousePoll.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/X11WindowState.h"

#include "jucekelvoralib/src/DeclarativeUI/IDebugToolbar.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include "basictools/Log.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "basictools/PathTools.h"
#include "cmake/JuceIdleWindow.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace WrapperLib
{
using JuceKelvoraLib::DeclarativeUI::BaseView;
using JuceKelvoraLib::DeclarativeUI::ViewComp;

namespace
{
// Host kinds of the host detection.
constexpr int32_t kBitwig = 10;
constexpr int32_t kReaper = 21;
constexpr int32_t kFirstCubase = 22;
constexpr int32_t kLastCubase = 27;
constexpr int32_t kFirstWavelab = 32;
constexpr int32_t kLastWavelab = 36;
// The key code JUCE's X11 layer gives the keypad's minus.
constexpr int kKeypadMinusOnX11 = 0xAD;

Steinberg::ViewRect RootRect(IEditorViewHost& host)
{
    ViewComp* root = host.GetRootView();
    return root == nullptr ? Steinberg::ViewRect(0, 0, 0, 0) : Steinberg::ViewRect(0, 0, root->getWidth(), root->getHeight());
}

void LogFailure(const char* operation, const char* what)
{
    CLog::Instance()->Log("gui", CLog::kError, "JucedBaseView::", operation, " failed: ", what);
}
} // namespace

template <class Call>
Steinberg::tresult JucedBaseView::Guarded(const char* operation, Call&& call)
{
    try
    {
        return call();
    }
    catch (const std::exception& error)
    {
        LogFailure(operation, error.what());
    }
    catch (...)
    {
        LogFailure(operation, "unknown exception");
    }
    return Steinberg::kResultFalse;
}

JucedBaseView::JucedBaseView(IEditorViewHost& host, bool buildSucceeded)
    : Steinberg::Vst::EditorView(host.GetEditController(), nullptr),
      BaseView(host.GetSlotUIBuilder(0), host.GetRootView(), buildSucceeded), mHost(host),
      mComputerKeyboard(host.CreateComputerKeyboard())
{
    setRect(RootRect(host));
    SetDebugToolbar(host.CreateDebugToolbar());
}

JucedBaseView::~JucedBaseView()
{
    stopTimer();
    mFirstShowWait.stopTimer();
    CountAwake(false);
    // The render thread asks this view whether to draw: the context goes while it is whole.
    if (mRootView != nullptr && mRootView->GetContentView() == this)
        mRootView->ReleaseOpenGLContext();
    // The window goes before the holder it lives in.
    if (isOnDesktop())
        removeFromDesktop();
    mHolder.Close();
    mRunLoop.Detach();
    mComputerKeyboard.reset();
    // The base view goes next (its OpenGL context first); the SDK's editor view then tells
    // the controller that the editor is destroyed.
}

// ---- IPlugView ----
Steinberg::tresult PLUGIN_API JucedBaseView::isPlatformTypeSupported(Steinberg::FIDString type)
{
    return type != nullptr && std::strcmp(type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0 ? Steinberg::kResultTrue
                                                                                              : Steinberg::kResultFalse;
}

Steinberg::tresult PLUGIN_API JucedBaseView::attached(void* parent, Steinberg::FIDString type)
{
    return Guarded("attached", [&] {
        if (parent == nullptr || isPlatformTypeSupported(type) != Steinberg::kResultTrue)
            return Steinberg::kResultFalse;
        CLog::Instance()->Log("gui", CLog::kNotice, "In : ", "JucedBaseView::attached");
        // The window's state is read once it is all in place, below.
        struct SAttaching
        {
            bool& mFlag;
            ~SAttaching() { mFlag = false; }
        } attaching{mAttaching};
        mAttaching = true;
        if (isOnDesktop())
            removeFromDesktop();
        setOpaque(true);
        setVisible(false);
        mHostView = parent;
        mAsleep = false;
        mHostShownSinceAttach = false;
        mFirstShowWaitOver = false;
        mFirstShowWait.stopTimer();
        // Only our own windows are added into the host's; the host's window is left as it is.
        mHolder.Close();
        mHolder.Open(reinterpret_cast<unsigned long>(parent), std::max(1, getRight()), std::max(1, getBottom()));
        AddWindow();
        mMapWatcher.Watch(reinterpret_cast<unsigned long>(parent));
        Steinberg::Vst::EditorView::attached(parent, type); // tells the controller
        mRunLoop.Attach(plugFrame);
        setVisible(true);
        toFront(false);
        if (auto* root = dynamic_cast<JucedViewComp*>(mRootView))
            root->SetSizeUpdatesRunning(true);
        if (ViewComp* root = mRootView)
        {
            root->AttachToOpenGLRenderState();
            OnDisplayChanged();
            root->setVisible(true);
            setRect(Steinberg::ViewRect(0, 0, getWidth(), getHeight()));
            root->OptimizeSizeAtNextUpdate();
        }
        mAttaching = false;
        CountAwake(true);
        OnWindowChange();
        if (!mHostShownSinceAttach && mMapWatcher.IsWatching())
            mFirstShowWait.startTimer(kFirstShowWaitMs);
        PollIfNeeded();
        CLog::Instance()->Log("gui", CLog::kNotice, "Out : ", "JucedBaseView::attached");
        if (mHost.GetWrapperName() == kStandaloneWrapper)
            ResizeHostWindow(true);
        return Steinberg::kResultOk;
    });
}

Steinberg::tresult PLUGIN_API JucedBaseView::removed()
{
    return Guarded("removed", [&] {
        mMapWatcher.Watch(0);
        mFirstShowWait.stopTimer();
        if (mAsleep)
            ReturnTree();
        mAsleep = false;
        if (mRootView != nullptr)
            mRootView->ReleaseOpenGLContext();
        // Our windows leave the host's before the host destroys its own.
        if (isOnDesktop())
            removeFromDesktop();
        mHolder.Close();
        if (mRootView != nullptr)
            mRootView->setVisible(false);
        setVisible(false);
        mHostView = nullptr;
        // Out of the host's window: nothing is left to watch or to fit.
        stopTimer();
        CountAwake(false);
        if (auto* root = dynamic_cast<JucedViewComp*>(mRootView))
            root->SetSizeUpdatesRunning(false);
        RefreshVisibility();
        mRunLoop.Detach();
        Steinberg::Vst::EditorView::removed(); // tells the controller
        return Steinberg::kResultOk;
    });
}

Steinberg::tresult PLUGIN_API JucedBaseView::getSize(Steinberg::ViewRect* size)
{
    return Guarded("getSize", [&] {
        if (size == nullptr || mRootView == nullptr)
            return Steinberg::kResultFalse;
        *size = Steinberg::ViewRect(0, 0, mRootView->getWidth(), mRootView->getHeight() + GetToolbarHeight());
        return Steinberg::kResultOk;
    });
}

Steinberg::tresult PLUGIN_API JucedBaseView::checkSizeConstraint(Steinberg::ViewRect* rect)
{
    return Guarded("checkSizeConstraint", [&] {
        if (rect == nullptr || mRootView == nullptr)
            return Steinberg::kResultFalse;
        rect->right = rect->left + mRootView->getWidth();
        rect->bottom = rect->top + mRootView->getHeight() + GetToolbarHeight();
        return Steinberg::kResultOk;
    });
}

Steinberg::tresult PLUGIN_API JucedBaseView::canResize()
{
    // Sizes come from the editor itself (resolutions, zoom).
    return Steinberg::kResultFalse;
}

Steinberg::tresult PLUGIN_API JucedBaseView::onSize(Steinberg::ViewRect* newSize)
{
    return Guarded("onSize", [&] {
        if (newSize == nullptr)
            return Steinberg::kResultOk;
        setRect(*newSize);
        setSize(newSize->getWidth(), newSize->getHeight());
        return Steinberg::kResultOk;
    });
}

Steinberg::tresult PLUGIN_API JucedBaseView::setFrame(Steinberg::IPlugFrame* frame)
{
    return Guarded("setFrame", [&] {
        plugFrame = frame;
        mRunLoop.Attach(frame);
        if (mRootView != nullptr)
        {
            setSize(mRootView->getWidth(), mRootView->getHeight() + GetToolbarHeight());
            mRootView->LayoutChildren();
        }
        return Steinberg::kResultOk;
    });
}

// ---- Size ----
void JucedBaseView::SetSizeFromRoot(int width, int height)
{
    const bool previous = mResizingFromRoot;
    mResizingFromRoot = true;
    try
    {
        setSize(width, height);
        // An unchanged size lays nothing out: the host's window is still brought in step.
        ResizeHostWindow(false);
    }
    catch (...)
    {
        mResizingFromRoot = previous;
        throw;
    }
    mResizingFromRoot = previous;
}

void JucedBaseView::LayoutChildren()
{
    BaseView::LayoutChildren();
    if (mResizingFromRoot)
        ResizeHostWindow(false);
    else if (mRootView != nullptr)
        mRootView->setBounds(0, GetToolbarHeight(), getWidth(), getHeight() - GetToolbarHeight());
}

void JucedBaseView::resized()
{
    BaseView::resized();
    FitHolder();
}

void JucedBaseView::moved()
{
    BaseView::moved();
    FitHolder();
    RequestSizeUpdate();
}

void JucedBaseView::parentSizeChanged()
{
    // The toolkit tells the window of a change of the displays this way.
    BaseView::parentSizeChanged();
    RequestSizeUpdate();
}

void JucedBaseView::RequestSizeUpdate()
{
    try
    {
        if (auto* root = dynamic_cast<JucedViewComp*>(mRootView))
            root->RequestSizeUpdate();
    }
    catch (const std::exception& error)
    {
        LogFailure("RequestSizeUpdate", error.what());
    }
}

juce::ComponentPeer* JucedBaseView::createNewPeer(int styleFlags, void* parentWindow)
{
    return VexoJuce::CreateIdleWindowPeer(*this, styleFlags, parentWindow);
}

void JucedBaseView::FitHolder()
{
    // The holder covers the editor's window where it stands in the host's window.
    if (isOnDesktop())
        mHolder.SetSize(std::max(1, getRight()), std::max(1, getBottom()));
}

void JucedBaseView::AddWindow()
{
    if (mHostView == nullptr)
        return;
    void* parent = mHolder.IsOpen() ? reinterpret_cast<void*>(mHolder.Handle()) : mHostView;
    addToDesktop(0, parent);
    if (juce::ComponentPeer* peer = getPeer())
        mHolder.SetClient(reinterpret_cast<unsigned long>(peer->getNativeHandle()));
}

void JucedBaseView::ResizeHostWindow(bool force)
{
    if ((!mResizingFromRoot && !force) || mRootView == nullptr)
        return;
    const int width = mRootView->getWidth();
    const int height = mRootView->getHeight() + GetToolbarHeight();
    const int32_t kind = mHost.GetHostKind();
    // Our own window takes the size; the host's is resized by the host through its frame.
    if (isOnDesktop() && (getWidth() != width || getHeight() != height))
        setSize(width, height);
    if (plugFrame == nullptr)
        return;
    const int oldHeight = getRect().getHeight();
    Steinberg::ViewRect rect(0, 0, width, height);
    const Steinberg::tresult answer = plugFrame->resizeView(this, &rect);
    if (kind >= kFirstCubase && kind <= kLastCubase && answer == Steinberg::kResultFalse &&
        mHost.GetWrapperName() == "VST2 Wrapper")
        onSize(&rect);
    if (kind == kBitwig)
    {
        if (PathTools::GetHostExecutablePath().find("Application Support") != std::string::npos)
            setBounds(0, oldHeight - height, width, height);
    }
    else if (kind == kReaper || (kind >= kFirstWavelab && kind <= kLastWavelab))
    {
        if (mHost.GetWrapperName() == "VST3-AU Wrapper")
            mRootView->SetRepaintAtEachSizeUpdate(true);
        setBounds(0, 0, width, height);
    }
}

// ---- Visibility and key window ----
bool JucedBaseView::IsEditorVisible(juce::Component& component)
{
    juce::Component* top = &component;
    for (juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (!c->isVisible())
            return false;
        top = c;
    }
    juce::ComponentPeer* peer = top->getPeer();
    if (peer == nullptr || peer->isMinimised())
        return false;
    return IsX11WindowViewable(*top);
}

bool JucedBaseView::IsEditorKeyWindow(juce::Component& component)
{
    juce::ComponentPeer* peer = component.getPeer();
    if (peer != nullptr)
        return peer->isFocused();
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && (focused == &component || component.isParentOf(focused));
}

void JucedBaseView::Sleep()
{
    mAsleep = true;
    stopTimer();
    if (auto* root = dynamic_cast<JucedViewComp*>(mRootView))
        root->SetSizeUpdatesRunning(false);
    // The tree leaves the window meanwhile: its widgets neither paint nor tick, and they hear of
    // the change (and again when it comes back) as of any change of their parents.
    if (mRootView != nullptr)
    {
        mRootView->ReleaseOpenGLContext();
        if (mRootView->getParentComponent() == this)
            removeChildComponent(mRootView);
    }
    // The toolkit's window ticks its repaint timer at the display's rate for as long as it
    // lives, drawn or not: it goes, and the holder the host keeps stays. Without a holder the
    // window stays, since hosts that embed it take a child that goes for a closed editor.
    if (mHolder.IsOpen() && isOnDesktop())
    {
        mHolder.SetClient(0);
        removeFromDesktop();
    }
    CountAwake(false);
}

void JucedBaseView::ReturnTree()
{
    // Below the developer toolbar, as the build put it.
    if (mRootView != nullptr && mRootView->getParentComponent() != this)
        addChildComponent(mRootView, 0);
}

void JucedBaseView::CountAwake(bool awake)
{
    if (awake == mCountedAwake)
        return;
    mCountedAwake = awake;
    DesktopMousePoll::EditorAwake(awake);
}

void JucedBaseView::Wake()
{
    mAsleep = false;
    CountAwake(true);
    if (!isOnDesktop() && mHolder.IsOpen())
    {
        setVisible(false);
        AddWindow();
        setVisible(true);
        toFront(false);
    }
    if (auto* root = dynamic_cast<JucedViewComp*>(mRootView))
        root->SetSizeUpdatesRunning(true);
    ReturnTree();
    if (mRootView != nullptr && isOnDesktop())
        mRootView->AttachToOpenGLRenderState();
    PollIfNeeded();
}

void JucedBaseView::PollIfNeeded()
{
    // The X server tells of every change the timers would find, where both listeners stand.
    const bool heard = mHostView != nullptr && mHolder.IsOpen() && mMapWatcher.IsWatching();
    if (mHostView != nullptr && !heard && !mAsleep)
        startTimer(kTimerMs);
    else
        stopTimer();
    if (auto* root = dynamic_cast<JucedViewComp*>(mRootView))
        root->SetSizeChangesHeard(heard);
}

void JucedBaseView::OnWindowChange()
{
    // Sleeping or waking moves the window, which tells of changes of its own meanwhile: they
    // are read again once this one is handled.
    if (mInWindowChange)
    {
        mWindowChangedAgain = true;
        return;
    }
    if (mAttaching)
        return;
    mInWindowChange = true;
    try
    {
        for (int pass = 0; pass < 3; ++pass)
        {
            mWindowChangedAgain = false;
            RefreshVisibility();
            RefreshKeyWindow();
            if (!mWindowChangedAgain)
                break;
        }
    }
    catch (const std::exception& error)
    {
        LogFailure("OnWindowChange", error.what());
    }
    catch (...)
    {
        LogFailure("OnWindowChange", "unknown exception");
    }
    mInWindowChange = false;
}

void JucedBaseView::visibilityChanged()
{
    BaseView::visibilityChanged();
    OnWindowChange();
}

void JucedBaseView::RefreshKeyWindow()
{
    const bool key = !mAsleep && IsEditorKeyWindow(*this);
    if (key != mWindowIsKey.load())
    {
        mWindowIsKey = key;
        if (!key)
            mHost.HideParameterTooltip(kTooltipHideDelayMs);
    }
}

void JucedBaseView::RefreshVisibility()
{
    const bool hostShown = mMapWatcher.IsShown();
    if (hostShown && !mHostShownSinceAttach)
    {
        mHostShownSinceAttach = true;
        mFirstShowWait.stopTimer();
    }
    const bool maySleep = mHostShownSinceAttach || mFirstShowWaitOver;
    if (!hostShown && !mAsleep && mMapWatcher.IsWatching() && maySleep)
        Sleep();
    else if (hostShown && mAsleep)
        Wake();
    const bool visible = !mAsleep && IsEditorVisible(*this);
    if (visible != mWindowVisible.load())
    {
        mWindowVisible = visible;
        mHost.SetEditorVisible(visible);
        // Frames held back while hidden: the editor is drawn again, at once rather than at the
        // window's next tick (up to a display period away: the first frame of a new editor).
        if (visible && mRootView != nullptr)
            mRootView->RequestOpenGLFrame();
        if (visible)
            if (juce::ComponentPeer* peer = getPeer())
                VexoJuce::TickSoon(*peer);
    }
}

void JucedBaseView::FirstShowWait::timerCallback()
{
    stopTimer();
    mOwner.mFirstShowWaitOver = true;
    mOwner.OnWindowChange();
}

void JucedBaseView::timerCallback()
{
    ++mTimerTicks;
    OnWindowChange();
}

bool JucedBaseView::ShouldPaintNativeView()
{
    return mRootView == nullptr || !mRootView->IsFrameRendered();
}

// ---- Keys ----
bool JucedBaseView::HandleUndoRedo(const juce::KeyPress& key)
{
    UndoSystem* undo = mHost.GetUndoSystem();
    if (undo == nullptr || mHost.GetWrapperName() != kStandaloneWrapper)
        return false;
    const juce::ModifierKeys mods = key.getModifiers();
    if (!mods.isCommandDown() && !mods.isCtrlDown())
        return false;
    const int code = key.getKeyCode();
    const bool shift = mods.isShiftDown();
    const bool isUndo = code == 'Z' && !shift && undo->CanUndo();
    const bool isRedo = !isUndo && (code == 'Y' || (code == 'Z' && shift)) && undo->CanRedo();
    if (!isUndo && !isRedo)
        return false;
    const int32_t current = undo->GetCurrentTransactionNumber();
    const unsigned index = static_cast<unsigned>(isUndo ? current : current + 1);
    std::string text = "\"" + undo->GetTransactionDescription(index);
    if (text.size() > 150)
    {
        // Cut before a UTF-8 continuation byte would split a character.
        size_t cut = 147;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
            --cut;
        text = text.substr(0, cut) + "...";
    }
    text += isUndo ? "\" Undone !" : "\" Redone !";
    mHost.ShowEditorMessage(text, kUndoMessageMs);
    if (isUndo)
        undo->Undo();
    else
        undo->Redo();
    return true;
}

bool JucedBaseView::HandleKeyPressed(const JuceKelvoraLib::DeclarativeUI::SKeyPress& press)
{
    const juce::KeyPress& key = press.mKey;
    const int code = key.getKeyCode();
    const int mods = key.getModifiers().getRawFlags() &
                     (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                      juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier);
    const int command = juce::ModifierKeys::commandModifier;
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int shift = juce::ModifierKeys::shiftModifier;

    if ((code == 'F' || code == 'f') && (mods == command || mods == ctrl))
    {
        if (mBuilder != nullptr)
            mBuilder->FocusSearchBar();
        return true;
    }
    if (mods == 0 && key == juce::KeyPress(juce::KeyPress::escapeKey))
    {
        if (mRootView != nullptr)
            mRootView->EmitNamedSignal("KeyPressedEchap");
        return true;
    }
    if (HandleUndoRedo(key))
        return true;
    if (mComputerKeyboard != nullptr && mComputerKeyboard->KeyPressed(press))
        return true;
    if (((code == '+' || code == juce::KeyPress::numberPadAdd) && mods == command) ||
        (code == '+' && mods == (command | shift)))
    {
        if (mBuilder != nullptr)
            mBuilder->SelectNextResolution();
        return true;
    }
    // JUCE's X11 layer delivers the keypad's minus as 0xAD (the keysym of the soft hyphen), not
    // as numberPadSubtract; the keypad's plus arrives as '+'.
    if ((code == '-' || code == juce::KeyPress::numberPadSubtract || code == kKeypadMinusOnX11) && mods == command)
    {
        if (mBuilder != nullptr)
            mBuilder->SelectPreviousResolution();
        return true;
    }
    return false;
}

int JucedBaseView::NativeKeyCode(const juce::KeyPress& key) const
{
    return NativeKeyCodeOf(key);
}

bool JucedBaseView::keyStateChanged(bool isKeyDown)
{
    try
    {
        if (mComputerKeyboard != nullptr)
            mComputerKeyboard->KeyStateChanged(isKeyDown);
    }
    catch (const std::exception& error)
    {
        LogFailure("keyStateChanged", error.what());
    }
    return false;
}

void JucedBaseView::focusLost(juce::Component::FocusChangeType)
{
    try
    {
        if (mComputerKeyboard != nullptr)
            mComputerKeyboard->FocusLost();
    }
    catch (const std::exception& error)
    {
        LogFailure("focusLost", error.what());
    }
}

void JucedBaseView::focusOfChildComponentChanged(juce::Component::FocusChangeType)
{
    try
    {
        if (mComputerKeyboard != nullptr)
            mComputerKeyboard->FocusOfChildChanged();
    }
    catch (const std::exception& error)
    {
        LogFailure("focusOfChildComponentChanged", error.what());
    }
}

// ---- Commands ----
void JucedBaseView::OpenAboutBox()
{
    if (mBuilder != nullptr)
        mBuilder->OpenAboutBox();
}

void JucedBaseView::SetStandaloneHostListener(IStandaloneHostListener* listener)
{
    mStandaloneListener = listener;
    if (mRootView != nullptr)
        mRootView->EmitNamedSignal("SetAudioSettingsEnabled", 1);
}

bool JucedBaseView::Rebuild()
{
    if (!mHost.HasPresetManager())
        return false;
    if (!mHost.HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    mHost.ForgetBrowserViews();
    if (mRootView != nullptr && mRootView->GetContentView() == this)
    {
        mRootView->ReleaseOpenGLContext();
        mRootView->SetContentView(nullptr);
    }
    mRootView = nullptr;
    for (uint32_t slot = 1; slot <= 2; ++slot)
        if (mHost.GetSlotUIBuilder(slot) != nullptr)
            mHost.ClearSlotGui(slot);
    const bool built = mHost.LoadGui(false);
    mRootView = mHost.GetRootView();
    if (mRootView != nullptr)
    {
        ResizeHostWindow(true);
        if (mAsleep)
            Sleep(); // the new tree sleeps with the window until it is shown again
        else if (isOnDesktop())
            mRootView->AttachToOpenGLRenderState();
        if (mHostView != nullptr)
            PollIfNeeded();
        else if (auto* root = dynamic_cast<JucedViewComp*>(mRootView))
            root->SetSizeUpdatesRunning(false); // removed: nothing to fit until attached again
    }
    return built;
}
} // namespace WrapperLib
