// The product's editor in a test-made X parent window while nothing changes: shown, it draws no
// frame of its own accord, the instance drains no queue and, with no audio played, no timer of
// its tree runs (the displays of the processor's streams rest); with the host's window unmapped, no
// timer of its tree runs (nor the browser's poll for what the editor lists), no frame is drawn and
// its own window (with the toolkit's repaint timer) is gone while the host's window keeps the same
// child, and it comes back when the window is mapped again, key focus and poll included.

#include "cmake/JuceIdleWindow.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/LookAndFeel/RestingCaret.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "wrapperlib/src/GUI/DesktopMousePoll.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "ProductEditorParentFixture.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::ViewComp;
using WrapperLib::JucedBaseView;

// The browser's idle poll of the instance's library, which serves what its editor shows.
bool BrowserPollRuns(JuceKelvoraLib::IPresetManager* presets)
{
    auto* browser = presets == nullptr ? nullptr
                                       : dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(
                                             presets->GetUnpreparedPresetBrowserController());
    return browser != nullptr && browser->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kUpdateTimer);
}

// The names of the running timers among the component and its descendants, of the editor's own
// timers that are no components, of the instance's queue drain and of its browser's poll.
std::vector<std::string> RunningTimers(JucedBaseView& view, WrapperLib::ProcessDataManager* processData,
                                       JuceKelvoraLib::IPresetManager* presets)
{
    std::vector<std::string> running;
    std::function<void(juce::Component&)> walk = [&](juce::Component& component) {
        if (auto* timer = dynamic_cast<juce::Timer*>(&component); timer != nullptr && timer->isTimerRunning())
            running.push_back(component.getName().toStdString() + " (" + typeid(component).name() + ")");
        // The caret's timer is a private base, out of the cast's reach.
        if (auto* caret = dynamic_cast<JuceKelvoraLib::RestingCaret*>(&component); caret != nullptr && caret->IsBlinking())
            running.push_back("caret blink");
        for (juce::Component* child : component.getChildren())
            walk(*child);
    };
    walk(view);
    if (ViewComp* root = view.GetRootView(); root != nullptr && root->getParentComponent() != &view)
        walk(*root);
    if (auto* root = dynamic_cast<WrapperLib::JucedViewComp*>(view.GetRootView()))
        if (root->GetSizeUpdater() != nullptr && root->GetSizeUpdater()->isTimerRunning())
            running.push_back("size updater");
    if (auto* keys = dynamic_cast<juce::Timer*>(view.GetComputerKeyboard()); keys != nullptr && keys->isTimerRunning())
        running.push_back("computer keyboard");
    if (ViewComp* root = view.GetRootView(); root != nullptr && root->GetFramePacer() != nullptr &&
                                             root->GetFramePacer()->IsPending())
        running.push_back("frame pacer");
    if (juce::ComponentPeer* peer = view.getPeer(); peer != nullptr && VexoJuce::IsWindowTimerRunning(*peer))
        running.push_back("window repaint timer");
    if (WrapperLib::DesktopMousePoll::IsPolling())
        running.push_back("desktop mouse poll");
    if (processData != nullptr && processData->isTimerRunning())
        running.push_back("queue drain");
    if (BrowserPollRuns(presets))
        running.push_back("browser poll");
    return running;
}

// The X children of a window, read on a connection of the test's own.
std::vector<Window> Children(Display* display, Window window)
{
    std::vector<Window> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (display == nullptr || XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return found;
    found.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return found;
}

Window PeerWindow(juce::Component& component)
{
    juce::ComponentPeer* peer = component.getPeer();
    return peer == nullptr ? 0 : reinterpret_cast<Window>(peer->getNativeHandle());
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "; ";
    return text;
}

class ProductEditorIdleTest : public ProductLayoutSupport::ProductEditorParentTest
{
protected:
    void TearDown() override
    {
        Detach();
        if (mX != nullptr)
            XCloseDisplay(mX);
        ProductEditorParentTest::TearDown();
    }

    // Hides the host's window until the editor sleeps, then shows it until the editor has drawn
    // a frame in its window again.
    bool HideAndShow(JucedBaseView& view)
    {
        ViewComp* root = view.GetRootView();
        mParent.Map(false);
        if (!mFrame.ServeUntil([&] { return view.IsAsleep(); }))
            return false;
        const int hidden = root->GetRenderedFrameCount();
        mParent.Map(true);
        return mFrame.ServeUntil([&] {
            if (view.IsAsleep() || !view.IsWindowVisible())
                return false;
            root->RequestOpenGLFrame();
            return root->GetRenderedFrameCount() > hidden;
        });
    }

    // The editor in the parent window, drawn once; null without an X server.
    JucedBaseView* AttachAndDraw()
    {
        JucedBaseView* view = Attach();
        if (view == nullptr)
            return nullptr;
        ViewComp* root = view->GetRootView();
        if (!ServeUntilFirstFrame(*root))
            return nullptr;
        // What the opening asked for has been drawn: no frame for one and a half seconds, within
        // a deadline of twenty. A loaded machine may draw the opening's last frames late: the
        // OpenGL widgets (the filter screen, the spectrum) ask for theirs only once the context
        // has been judged, a message later.
        mFrame.ServeUntil([&] { return root->GetFramePacer() == nullptr || !root->GetFramePacer()->IsPending(); });
        const juce::uint32 deadline = juce::Time::getMillisecondCounter() + 20000;
        for (int drawn = -1; drawn != root->GetRenderedFrameCount() && juce::Time::getMillisecondCounter() < deadline;)
        {
            drawn = root->GetRenderedFrameCount();
            mFrame.Serve(1500);
        }
        return view;
    }

    std::vector<std::string> Running(JucedBaseView& view)
    {
        return RunningTimers(view, mController->GetProcessDataManager(), mController->GetPresetManager());
    }

    Display* mX = XOpenDisplay(nullptr);
};

TEST_F(ProductEditorIdleTest, AShownEditorWithNothingChangingDrawsNoFrameNeedsDisplay)
{
    JucedBaseView* view = AttachAndDraw();
    ASSERT_NE(view, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ViewComp* root = view->GetRootView();
    ASSERT_NE(root->GetOpenGLContext(), nullptr);
    RecordProperty("timers_running_shown", Joined(Running(*view)));
    EXPECT_FALSE(view->IsPolling()) << "the view polls its window's state while the X server tells of it";
    auto* juced = dynamic_cast<WrapperLib::JucedViewComp*>(root);
    ASSERT_NE(juced, nullptr);
    EXPECT_FALSE(juced->GetSizeUpdater()->isTimerRunning()) << "the size updater polls with nothing changing";
    EXPECT_FALSE(juced->IsOptimizeSizePending()) << "the opening's size optimization was never applied";
    EXPECT_EQ(juced->GetCanOptimizeSize(),
              std::min(juced->GetAvailableDisplayHeight(), juced->GetRequestedHeight()) > juced->getHeight())
        << "what the layout is told of a taller editor is stale after the size check";
    // The toolkit's window ticks at the display's rate unless it rests with nothing to draw.
    EXPECT_TRUE(mFrame.ServeUntil([&] { return !VexoJuce::IsWindowTimerRunning(*view->getPeer()); }))
        << "the editor's window ticks with nothing to draw";

    // A window of another test process opening over this one makes the X server ask for a
    // redraw, which is drawn: one quiet second of three is enough, as an editor that keeps
    // drawing draws in every one of them.
    int drawnInSecond = 0;
    for (int second = 0; second < 3; ++second)
    {
        const int before = root->GetRenderedFrameCount();
        mFrame.Serve(1000);
        drawnInSecond = root->GetRenderedFrameCount() - before;
        if (drawnInSecond == 0)
            break;
    }
    EXPECT_EQ(drawnInSecond, 0) << "frames drawn with nothing changing";
    EXPECT_FALSE(mController->GetProcessDataManager()->isTimerRunning()) << "the queue drain runs with nothing queued";

    // No audio plays: no timer of the tree runs at the end of one second of three (a redraw the X
    // server asks for runs the window's timer for a few ticks). The desktop's mouse poll is the
    // toolkit's, for every global mouse listener of the process, and runs while an editor is awake.
    std::vector<std::string> running;
    for (int second = 0; second < 3; ++second)
    {
        mFrame.Serve(1000);
        running = Running(*view);
        running.erase(std::remove(running.begin(), running.end(), "desktop mouse poll"), running.end());
        // The browser's poll serves what a shown editor lists.
        running.erase(std::remove(running.begin(), running.end(), "browser poll"), running.end());
        if (running.empty())
            break;
    }
    EXPECT_EQ(running, std::vector<std::string>{}) << "timers running shown with nothing changing: " << Joined(running);
}

TEST_F(ProductEditorIdleTest, AHiddenEditorRunsNoTimerAndDrawsNoFrameUntilShownNeedsDisplay)
{
    JucedBaseView* view = AttachAndDraw();
    ASSERT_NE(view, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ViewComp* root = view->GetRootView();
    const Window host = reinterpret_cast<Window>(mParent.Handle());
    const std::vector<Window> held = Children(mX, host);
    ASSERT_EQ(held.size(), 1u) << "the host's window holds one child of the editor's";
    EXPECT_EQ(held.front(), view->GetHolderWindow());
    EXPECT_EQ(Children(mX, held.front()), std::vector<Window>{PeerWindow(*view)}) << "the editor's window in it";

    // The browser polls its library for other instances' changes while the editor shows.
    auto* browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(
        mController->GetPresetManager()->GetUnpreparedPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    browser->startTimer(JuceKelvoraLib::PresetBrowserController::kUpdateTimer,
                        JuceKelvoraLib::PresetBrowserController::kIdlePollMs);
    mParent.Map(false);
    ASSERT_TRUE(mFrame.ServeUntil([&] { return view->IsAsleep(); })) << "the host's unmapped window went unheard";
    EXPECT_FALSE(view->IsWindowVisible());
    // The toolkit's window ticks its repaint timer for as long as it lives: it is gone, and the
    // host's window keeps the same child.
    EXPECT_EQ(view->getPeer(), nullptr) << "the editor's window stays while hidden";
    EXPECT_EQ(Children(mX, host), held) << "the host's window lost or changed its child";
    EXPECT_EQ(Children(mX, held.front()), std::vector<Window>{}) << "a window is left in the holder";
    EXPECT_EQ(Running(*view), std::vector<std::string>{}) << Joined(Running(*view));
    EXPECT_EQ(root->GetOpenGLContext(), nullptr) << "the context is kept while hidden";
    const int hidden = root->GetRenderedFrameCount();
    root->RequestOpenGLFrame();
    root->repaint();
    mFrame.Serve(1000);
    EXPECT_EQ(root->GetRenderedFrameCount(), hidden) << "a frame was drawn while hidden";
    EXPECT_EQ(Running(*view), std::vector<std::string>{}) << "a timer started while hidden";

    mParent.Map(true);
    EXPECT_TRUE(mFrame.ServeUntil([&] {
        if (view->IsAsleep() || !view->IsWindowVisible())
            return false;
        root->RequestOpenGLFrame();
        return root->GetRenderedFrameCount() > hidden;
    })) << "the editor did not come back when its window was mapped again";
    EXPECT_TRUE(root->isShowing());
    EXPECT_TRUE(BrowserPollRuns(mController->GetPresetManager())) << "the browser's poll did not start again";
    EXPECT_EQ(Children(mX, host), held) << "the host's window holds the same child";
    ASSERT_NE(view->getPeer(), nullptr);
    EXPECT_EQ(Children(mX, held.front()), std::vector<Window>{PeerWindow(*view)}) << "the editor's window is back in it";
}

// The host takes the view out of its window (closing its editor window, the view kept): no
// timer of its tree runs and nothing is drawn, whatever asks for a frame.
TEST_F(ProductEditorIdleTest, ARemovedEditorRunsNoTimerAndDrawsNoFrameNeedsDisplay)
{
    JucedBaseView* view = AttachAndDraw();
    ASSERT_NE(view, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ViewComp* root = view->GetRootView();
    ASSERT_EQ(mView->removed(), Steinberg::kResultOk);
    mAttached = false;
    EXPECT_EQ(Running(*view), std::vector<std::string>{}) << Joined(Running(*view));
    const int drawn = root->GetRenderedFrameCount();
    root->RequestOpenGLFrame();
    root->repaint();
    mFrame.Serve(1000);
    EXPECT_EQ(root->GetRenderedFrameCount(), drawn) << "a frame was drawn after removed";
    EXPECT_EQ(Running(*view), std::vector<std::string>{}) << "a timer started after removed: " << Joined(Running(*view));
    mView->setFrame(nullptr);
}

// The host gives its key focus to the child it holds, as an embedding host does when its window
// is activated or its plug-in area clicked: the keys go to the editor's own window inside, and
// still after the window went and came back with a hide and show of the host's window.
TEST_F(ProductEditorIdleTest, TheKeyFocusTheHostGivesItsChildReachesTheEditorAfterAHideAndShowNeedsDisplay)
{
    JucedBaseView* view = AttachAndDraw();
    ASSERT_NE(view, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_NE(mX, nullptr);
    const Window host = reinterpret_cast<Window>(mParent.Handle());
    const auto focusedWindow = [&] {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(mX, &focused, &revert);
        return focused;
    };
    for (const bool cycled : {false, true})
    {
        if (cycled)
        {
            ASSERT_TRUE(HideAndShow(*view)) << "the editor did not come back";
        }
        const std::vector<Window> held = Children(mX, host);
        ASSERT_EQ(held.size(), 1u);
        XSetInputFocus(mX, held.front(), RevertToParent, CurrentTime);
        XSync(mX, False);
        EXPECT_TRUE(mFrame.ServeUntil([&] { return view->getPeer() != nullptr && view->getPeer()->isFocused(); }))
            << (cycled ? "after a hide and show, " : "") << "the focus stayed on the holder: window "
            << focusedWindow() << ", the editor's " << PeerWindow(*view);
        EXPECT_EQ(focusedWindow(), PeerWindow(*view));
        EXPECT_TRUE(mFrame.ServeUntil([&] { return view->IsWindowKey(); })) << "the view did not hear it";
        // The host takes the focus back to its own window: the editor no longer has it, and
        // the view hears it without polling.
        XSetInputFocus(mX, host, RevertToParent, CurrentTime);
        XSync(mX, False);
        EXPECT_TRUE(mFrame.ServeUntil([&] { return !view->getPeer()->isFocused() && !view->IsWindowKey(); }));
        EXPECT_FALSE(view->IsPolling());
    }
}
} // namespace
#endif
