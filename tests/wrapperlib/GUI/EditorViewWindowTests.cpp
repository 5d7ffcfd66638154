// The plug-in's editor view in a test-made X parent window, its JUCE messages and timers run
// only by the fake host's run loop: the view's answers to the host, its timers, its
// visibility, its OpenGL frames and render state, and repeated attach, remove and rebuild.

#include "EditorViewTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/DirectRendering.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/GLShaderSources.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverProbe.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace EditorViewTest
{
namespace
{
using namespace juce::gl;

// Holds one reference to the view. Attach makes the view on first use, Remove leaves it alive for
// another Attach, and Release drops it so that the next Attach makes a new one on the same root.
// The view is built with a reference to mHost, so a test releases it before the fixture's members
// go.
class EditorViewWindowTest : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // The tests count notices of the category "gui", so that category has to be logged at this
        // level.
        Configure("LogInRelease 1\ngui notice\n");
    }
    void TearDown() override
    {
        // These settings belong to no object of the fixture and would outlive the test. They are
        // put back here because a test that stops at a failed ASSERT does not reach its own last
        // lines.
        ViewComp::SetOpenGLVersionOverride("");
        JuceKelvoraLib::DeclarativeUI::ResetSoftwareRasteriserAccepted();
        UiTest::JuceUiTest::TearDown();
    }

    // The "gui" notices logged so far that start with prefix.
    int NoticesStartingWith(const std::string& prefix) const
    {
        int count = 0;
        // The whole chain of && is the condition of the ?:, so a line adds 1 only when category,
        // level and prefix all match. rfind from position 0 can match only at the start of the
        // text.
        for (const auto& line : Logged())
            count += line.mCategory == "gui" && line.mLevel == "notice" && line.mText.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    // The view attached to the parent with the frame; false without an X server.
    bool Attach()
    {
        // Checked before a view is made, so without a server nothing is left to release.
        if (!mParent.IsOpen())
            return false;
        if (mView == nullptr)
            mView = mHost.CreateView();
        // The frame comes first because it is what offers the host's run loop: attached registers
        // JUCE's descriptors there.
        mView->setFrame(&mFrame);
        return mView->attached(mParent.Handle(), Steinberg::kPlatformTypeX11EmbedWindowID) == Steinberg::kResultOk;
    }
    void Remove()
    {
        // The frame is taken away only after removed, which still needs its run loop to unregister
        // the descriptors.
        mView->removed();
        mView->setFrame(nullptr);
    }
    // The host's last reference: the view and its window go.
    void Release()
    {
        if (mView == nullptr)
            return;
        // A test may have called Remove itself; the view is then off the desktop and removed is
        // not called a second time.
        if (mView->isOnDesktop())
            Remove();
        // The fake host keeps a plain pointer to the same view and would put it on the next root
        // in LoadGui, so both pointers are cleared after the reference is dropped.
        mView->release();
        mView = nullptr;
        mHost.mView = nullptr;
    }
    bool WaitForFrames(int count)
    {
        // The root is looked up once per call. A rebuild replaces the root, so it has to be
        // finished before this is called, or the wait would watch the old one.
        TestRoot* root = mHost.Root();
        return mFrame.ServeUntil([&] {
            // The count is the root's total, not the number of further frames. To wait for one
            // more frame, pass the present count plus one; a new root after a rebuild starts
            // again, so 1 is enough there.
            if (root->GetRenderedFrameCount() >= count)
                return true;
            root->RequestOpenGLFrame();
            return false;
        });
    }
    // Runs a probe inside the next frame of the OpenGL-drawn child; false when none ran.
    bool Probe(std::function<void(OpenGLRenderState&)> probe)
    {
        GLProbe* child = mHost.Root()->mProbe;
        // Read before the probe is handed over. The probe may run on the render thread at once,
        // and a count taken afterwards could already include it, leaving the wait without an end
        // to reach.
        const int before = child->mProbesRun.load();
        child->SetProbe(std::move(probe));
        child->repaint();
        // GLProbe raises the count after the probe has returned, so when this gives true the
        // locals the probe wrote through its references are complete and can be read on the test's
        // thread.
        return mFrame.ServeUntil([&] {
            mHost.Root()->RequestOpenGLFrame();
            return child->mProbesRun.load() > before;
        });
    }

    // Members are destroyed in reverse order: the host goes first, then the frame, then the X
    // window the view was attached to.
    ParentWindow mParent{900, 700};
    FakeFrame mFrame;
    FakeHost mHost;
    JucedBaseView* mView = nullptr;
};

struct SGlState
{
    juce::Rectangle<int> mScissor;
    juce::Rectangle<int> mViewport;
};

// Asks the current OpenGL context, so it has a meaning only inside a probe. Both boxes come back
// as x, y, width and height, the order juce::Rectangle takes.
SGlState ReadGlState()
{
    GLint scissor[4] = {};
    GLint viewport[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {{scissor[0], scissor[1], scissor[2], scissor[3]}, {viewport[0], viewport[1], viewport[2], viewport[3]}};
}

TEST_F(EditorViewWindowTest, TheViewAnswersTheHostsQuestionsNeedsDisplay)
{
    NoControllerBuilder builder(mHost.mRoot.get());
    // The developer toolbar needs both the flag in the builder's shared state and a host that
    // makes one; both are in place before the view is created.
    builder.GetShared().mDebugToolbar = true;
    mHost.mBuilder = &builder;
    mHost.mWithToolbar = true;
    mHost.mRoot->setSize(800, 600);
    JucedBaseView* view = mHost.CreateView();
    // Handed to the fixture so that Attach uses this view instead of making a second one, and
    // Release drops it.
    mView = view;

    EXPECT_EQ(view->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultTrue);
    for (const char* other : {Steinberg::kPlatformTypeNSView, Steinberg::kPlatformTypeHWND, "HIView"})
        EXPECT_EQ(view->isPlatformTypeSupported(other), Steinberg::kResultFalse) << other;
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), Steinberg::kResultFalse);
    EXPECT_EQ(view->canResize(), Steinberg::kResultFalse);

    Steinberg::ViewRect size;
    ASSERT_EQ(view->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.right - size.left, 800);
    // 600 for the root and 30 for FakeToolbar, which is 100 by 30; the width stays the root's 800.
    EXPECT_EQ(size.bottom - size.top, 630) << "the root view and the developer toolbar";
    EXPECT_EQ(view->getSize(nullptr), Steinberg::kResultFalse);

    mHost.mWithToolbar = false;
    view->SetDebugToolbar(nullptr);
    // The view keeps the corner the host proposes and puts its own size in place of the rest: 10 +
    // 800 = 810 and 20 + 600 = 620, now without the toolbar's 30.
    Steinberg::ViewRect constraint(10, 20, 500, 500);
    ASSERT_EQ(view->checkSizeConstraint(&constraint), Steinberg::kResultOk);
    EXPECT_EQ(constraint.left, 10);
    EXPECT_EQ(constraint.top, 20);
    EXPECT_EQ(constraint.right, 810);
    EXPECT_EQ(constraint.bottom, 620);

    ASSERT_TRUE(mParent.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    // One attach without a parent and one with a platform type the view does not support: each is
    // refused on its own account, the other argument being good.
    EXPECT_EQ(view->attached(nullptr, Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultFalse);
    EXPECT_EQ(view->attached(mParent.Handle(), Steinberg::kPlatformTypeNSView), Steinberg::kResultFalse);
    EXPECT_FALSE(view->isOnDesktop()) << "a refused attach changes nothing";
    ASSERT_TRUE(Attach());
    EXPECT_TRUE(view->isOnDesktop());
    Remove();
    EXPECT_FALSE(view->isOnDesktop());
    ASSERT_TRUE(Attach()) << "removed and attached again";
    EXPECT_TRUE(view->isOnDesktop());
    Release();
    // The two refused attaches left no event. Each accepted one gives a pair, and "destroyed"
    // comes from the last reference going in Release.
    EXPECT_EQ(mHost.mController->mEvents,
              (std::vector<std::string>{"attached", "removed", "attached", "removed", "destroyed"}));
    // The builder is a local and goes before the fixture's host, which must not keep pointing at
    // it.
    mHost.mBuilder = nullptr;
}

TEST_F(EditorViewWindowTest, TheEditorsTimersRunOnlyWhileTheHostsRunLoopServesNeedsDisplay)
{
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    EXPECT_FALSE(mFrame.mHandlers.empty()) << "JUCE's descriptors are registered with the host";
    // The view itself polls nothing where the X server tells it of its window's changes: a
    // timer of the editor's stands for them all.
    struct STicks : juce::Timer
    {
        std::atomic<int> mTicks{0};
        void timerCallback() override { ++mTicks; }
    } ticks;
    ticks.startTimer(JucedBaseView::kTimerMs);
    mFrame.Serve(50);
    const int before = ticks.mTicks;
    // The test's thread sleeps here without serving the frame. JUCE delivers timer callbacks
    // through its message loop, and that loop is driven here by the frame alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(ticks.mTicks, before) << "nothing runs while the run loop is stopped";
    // Two more ticks, because one alone could be a callback left waiting from the pause.
    EXPECT_TRUE(mFrame.ServeUntil([&] { return ticks.mTicks >= before + 2; }));
    ticks.stopTimer();

    // A descriptor JUCE adds later is handed to the host's run loop too.
    int pipeFds[2] = {-1, -1};
    // A pipe gives a descriptor that becomes readable exactly when the test writes to it.
    ASSERT_EQ(::pipe(pipeFds), 0);
    int calls = 0;
    juce::LinuxEventLoop::registerFdCallback(pipeFds[0], [&](int fd) {
        char byte = 0;
        // The byte has to be read out, or the descriptor would stay readable and the callback
        // would be called again and again. The counter can be a plain int because the callback
        // runs on this thread, from within ServeUntil.
        if (::read(fd, &byte, 1) == 1)
            ++calls;
    });
    const auto registered = [&] {
        for (const auto& entry : mFrame.mHandlers)
            if (entry.second == pipeFds[0])
                return true;
        return false;
    };
    EXPECT_TRUE(registered());
    ASSERT_EQ(::write(pipeFds[1], "x", 1), 1);
    EXPECT_TRUE(mFrame.ServeUntil([&] { return calls == 1; }));
    // Unregistered before the pipe is closed, so the run loop never holds a closed descriptor,
    // whose number the system may give to something else.
    juce::LinuxEventLoop::unregisterFdCallback(pipeFds[0]);
    EXPECT_FALSE(registered());
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);

    Remove();
    EXPECT_TRUE(mFrame.mHandlers.empty()) << "removed unregisters every descriptor";
    Release();
}

TEST_F(EditorViewWindowTest, TheRootViewsNewSizeReachesTheHostThroughItsFrameNeedsDisplay)
{
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    // Resizes asked for during the attach are dropped, so the last entry below comes from this
    // change.
    mFrame.mResizes.clear();
    mHost.Root()->setSize(500, 350);
    mView->SetSizeFromRoot(500, 350);
    ASSERT_FALSE(mFrame.mResizes.empty()) << "the host was not asked";
    const Steinberg::ViewRect asked = mFrame.mResizes.back();
    EXPECT_EQ(asked.getWidth(), 500);
    EXPECT_EQ(asked.getHeight(), 350);
    EXPECT_EQ(mView->getWidth(), 500);
    EXPECT_EQ(mView->getHeight(), 350);
    // The flag marks a size on its way from the root to the host; left raised, it would outlast
    // the change it stands for.
    EXPECT_FALSE(mView->IsResizingFromRoot());

    // A size from the host lays the root view out within the view.
    Steinberg::ViewRect fromHost(0, 0, 450, 320);
    // The opposite direction: the host gives the size and the root has to follow, from 0, 0 in the
    // view.
    EXPECT_EQ(mView->onSize(&fromHost), Steinberg::kResultOk);
    EXPECT_EQ(mHost.Root()->getBounds(), juce::Rectangle<int>(0, 0, 450, 320));
    Release();
}

TEST_F(EditorViewWindowTest, OpenGLTakesOverFromTheSoftwarePaintAtTheFirstFrameNeedsDisplay)
{
    // The product's look and feel makes the window's software paints.
    juce::LookAndFeel::setDefaultLookAndFeel(JuceKelvoraLib::KLookAndFeel::Instance());
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    EXPECT_TRUE(mView->ShouldPaintNativeView()) << "painted in software until OpenGL has drawn";
    ASSERT_TRUE(WaitForFrames(1)) << "no OpenGL frame was drawn";
    EXPECT_TRUE(mHost.Root()->IsFrameRendered());
    EXPECT_FALSE(mView->ShouldPaintNativeView());
    // The version may reach the view later than the first frame is drawn, so the run loop is
    // served until it is there.
    EXPECT_TRUE(mFrame.ServeUntil([&] { return !mView->GetOpenGLVersion().empty(); }));
    EXPECT_EQ(CountLogged("gui", "notice", "Found OpenGl version : 4"), 1) << mView->GetOpenGLVersion();
    EXPECT_NE(mHost.Root()->GetOpenGLContext(), nullptr);

    // An expose of the window now paints none of the tree in software.
    const int softwarePaints = mHost.Root()->mMessageThreadPaints.load();
    const int suppressed = mView->GetSuppressedPaintCount();
    // Goes through the window's peer rather than the component, so the whole window is invalidated
    // as an expose would do it.
    mView->getPeer()->repaint(mView->getLocalBounds());
    mView->getPeer()->performAnyPendingRepaintsNow();
    EXPECT_TRUE(mFrame.ServeUntil([&] { return mView->GetSuppressedPaintCount() > suppressed; }));
    EXPECT_EQ(mHost.Root()->mMessageThreadPaints.load(), softwarePaints);
    Release();
    // The default is taken back before the instance is deleted, or JUCE would keep a pointer to a
    // deleted look and feel. The view is released first because its window paints with it.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    JuceKelvoraLib::KLookAndFeel::DeleteInstance();
}

TEST_F(EditorViewWindowTest, AHiddenEditorDrawsNoFrameUntilItIsShownAgainNeedsDisplay)
{
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(WaitForFrames(1));
    // The loop is served for a while after the first frame so that a needless visibility call
    // would have time to show up.
    mFrame.Serve(250);
    EXPECT_TRUE(mHost.mVisibleCalls.empty()) << "the editor starts visible";

    mParent.Map(false);
    ASSERT_TRUE(mFrame.ServeUntil([&] { return !mHost.mVisibleCalls.empty(); }));
    // Served on after the first call, so a repeated one would be caught: the list must still hold
    // a single false.
    mFrame.Serve(300);
    EXPECT_EQ(mHost.mVisibleCalls, std::vector<bool>{false}) << "told once";
    EXPECT_FALSE(mView->ShouldRenderOpenGL());
    // Read once the view has stopped rendering, so a frame already under way when the window was
    // hidden is not held against it.
    const int hidden = mHost.Root()->GetRenderedFrameCount();
    // Each round asks in both ways, by a frame request and by a repaint of the OpenGL-drawn child,
    // and gives the loop time to act on them.
    for (int i = 0; i < 10; ++i)
    {
        mHost.Root()->RequestOpenGLFrame();
        mHost.Root()->mProbe->repaint();
        mFrame.Serve(40);
    }
    EXPECT_EQ(mHost.Root()->GetRenderedFrameCount(), hidden) << "a frame was drawn while hidden";

    mParent.Map(true);
    ASSERT_TRUE(mFrame.ServeUntil([&] { return mHost.mVisibleCalls.size() == 2; }));
    EXPECT_TRUE(mHost.mVisibleCalls.back());
    EXPECT_TRUE(WaitForFrames(hidden + 1)) << "frames resume once shown";
    Release();
}

// Hosts attach the editor into a window they map right after: the window the editor made at
// attach is the one shown, with no sleep (its window thrown away and made again) in between.
TEST_F(EditorViewWindowTest, AnEditorAttachedBeforeTheHostShowsItsWindowKeepsItsWindowNeedsDisplay)
{
    // Hidden before the attach, so the view starts its life in a window that is not shown.
    mParent.Map(false);
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    EXPECT_FALSE(mView->IsAsleep());
    ASSERT_NE(mView->getPeer(), nullptr);
    // The native handle identifies the window. A component that is taken off the desktop and put
    // back gets a new peer, which this comparison would reveal.
    void* const made = mView->getPeer()->getNativeHandle();
    mFrame.Serve(100);
    EXPECT_FALSE(mView->IsAsleep()) << "slept before the host could show its window";

    mParent.Map(true);
    ASSERT_TRUE(mFrame.ServeUntil([&] { return mView->IsWindowVisible(); }));
    ASSERT_NE(mView->getPeer(), nullptr);
    EXPECT_EQ(mView->getPeer()->getNativeHandle(), made) << "the editor's window was made again";
    // The host hears of the hidden state once and then of the showing. Being told that it is
    // hidden does not put the editor to sleep yet.
    EXPECT_EQ(mHost.mVisibleCalls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(WaitForFrames(1));
    Release();
}

// A host that never shows the window it attached the editor into has a hidden editor: it
// sleeps once the wait for the first showing is over, and wakes when shown.
TEST_F(EditorViewWindowTest, AnEditorWhoseHostNeverShowsItsWindowSleepsAfterTheWaitNeedsDisplay)
{
    mParent.Map(false);
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    // The opposite of the test before: the parent stays hidden while the loop is served, so the
    // wait for the first showing runs out.
    ASSERT_TRUE(mFrame.ServeUntil([&] { return mView->IsAsleep(); })) << "a never shown editor stayed awake";
    EXPECT_EQ(mView->getPeer(), nullptr) << "the window stays while hidden";

    mParent.Map(true);
    // Both are needed: waking makes a window again, and that window also has to be seen as visible
    // before frames can be expected.
    ASSERT_TRUE(mFrame.ServeUntil([&] { return !mView->IsAsleep() && mView->IsWindowVisible(); }));
    EXPECT_TRUE(WaitForFrames(1));
    Release();
}

TEST_F(EditorViewWindowTest, SetOpenGLRenderingOneStopsFramesAndZeroResumesThemNeedsDisplay)
{
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(WaitForFrames(1));
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(mHost.Root()->GetSlot("SetOpenGLRendering", slot));
    // The slot is stored as a boost::any, so the type named here must be exactly the one it was
    // stored with; any other makes any_cast throw.
    const auto set = boost::any_cast<JuceKelvoraLib::DeclarativeUI::SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_int>>(
        slot.object);
    set(1);
    // Read after drawing was switched off. The repaints below would raise it if one of them still
    // led to a frame.
    const int stopped = mHost.Root()->GetRenderedFrameCount();
    for (int i = 0; i < 8; ++i)
    {
        mHost.Root()->mProbe->repaint();
        mFrame.Serve(40);
    }
    EXPECT_EQ(mHost.Root()->GetRenderedFrameCount(), stopped);
    EXPECT_TRUE(mHost.Root()->IsFrameRendered()) << "keeps its value while drawing is off";
    set(0);
    EXPECT_TRUE(WaitForFrames(stopped + 1));
    Release();
}

TEST_F(EditorViewWindowTest, ClipsBecomePixelRectanglesInsideTheFrameNeedsDisplay)
{
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(WaitForFrames(1));
    std::vector<SGlState> seen;
    ASSERT_TRUE(Probe([&](OpenGLRenderState& state) {
        // The probe runs in the middle of a frame and shares its state, so the scale is remembered
        // here and put back at the end.
        const float scale = state.mRenderScale.load();
        // Sets the scale, pushes the clip and records what OpenGL then holds; the caller pops. The
        // scale counts at the push, so each call can use its own.
        const auto push = [&](juce::Rectangle<int> rectangle, float s) {
            state.mRenderScale = s;
            state.PushClip(rectangle);
            seen.push_back(ReadGlState());
        };
        // At scale 2 the corner 10 becomes 20 and the size 5 becomes 10.
        push({10, 10, 5, 5}, 2.0f);
        state.PopClip();
        // At 1.5 the clip runs from 1.5 to 3 on each axis. The pixel rectangle that holds it runs
        // from 1 to 3, so it has corner 1 and size 2: no partly covered pixel is lost.
        push({1, 1, 1, 1}, 1.5f);
        state.PopClip();
        push({10, 10, 5, 5}, 1.0f);
        // This clip covers 100 to 105 and the one below 10 to 15, so they share nothing. The
        // scissor becomes empty, while the viewport keeps the full rectangle: the viewport places
        // the drawing and the scissor limits it.
        push({100, 100, 5, 5}, 1.0f); // outside the one below
        state.PopClip();
        state.PopClip();
        // The child's and the root's own clips: the stacks run empty, the root's rectangle stays.
        state.mRenderScale = 1.0f;
        state.PopClip();
        state.PopClip();
        seen.push_back(ReadGlState());
        // The two clips taken off above are pushed again, root first and child on top, so the
        // stacks are as deep as the frame left them when it goes on.
        juce::Rectangle<int> root(0, 0, 400, 300);
        state.PushClip(root);
        juce::Rectangle<int> child(0, 0, 400, 300);
        state.PushClip(child);
        state.mRenderScale = scale;
    }));
    // One entry for each of the four pushes and one read after the stacks ran empty. Entry 2 is
    // the clip that entry 3 was laid over.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].mScissor, juce::Rectangle<int>(20, 20, 10, 10));
    EXPECT_EQ(seen[0].mViewport, juce::Rectangle<int>(20, 20, 10, 10));
    EXPECT_EQ(seen[1].mScissor, juce::Rectangle<int>(1, 1, 2, 2));
    EXPECT_EQ(seen[1].mViewport, juce::Rectangle<int>(1, 1, 2, 2));
    EXPECT_EQ(seen[3].mScissor, juce::Rectangle<int>(0, 0, 0, 0)) << "outside the clip draws nothing";
    EXPECT_EQ(seen[3].mViewport, juce::Rectangle<int>(100, 100, 5, 5));
    EXPECT_EQ(seen[4].mScissor, juce::Rectangle<int>(0, 0, 400, 300)) << "the last pop: the root's rectangle";
    EXPECT_EQ(seen[4].mViewport, juce::Rectangle<int>(0, 0, 400, 300));
    Release();
}

TEST_F(EditorViewWindowTest, BuiltInProgramsCompileUntranslatedOnTheCompatibilityContextNeedsDisplay)
{
    // A pass-through texture program of the test's own, in the legacy dialect.
    JuceKelvoraLib::GLUtils::ShaderTable& table = JuceKelvoraLib::GLUtils::GetShaderSources();
    // GetShaderSources hands out a reference to a shared table, so the entry is copied and put
    // back at the end.
    const JuceKelvoraLib::GLUtils::ShaderSource saved = table[3];
    // Replaced before the attach, so that the editor's context builds the program from this
    // source. gl_FragColor and gl_TexCoord do not exist in the core profile's language, so linking
    // it as it stands needs a compatibility context.
    table[3] = {"Texture Shader", JuceKelvoraLib::GLUtils::GetPassThroughVertexSource(),
                "uniform sampler2D texture0;\nvoid main() { gl_FragColor = texture2D(texture0, gl_TexCoord[0].st); }\n"};
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(WaitForFrames(1));
    // OpenGL gives no negative program names, so a value the probe did not fill in stands out.
    GLint initial = -1, afterSix = -1, afterThree = -1, afterZero = -1;
    int shaderAfterSix = -1, shaderAfterThree = -1, shaderAfterZero = -1;
    ASSERT_TRUE(Probe([&](OpenGLRenderState& state) {
        glGetIntegerv(GL_CURRENT_PROGRAM, &initial);
        // Tried first, while no program has been chosen through the state yet: an ignored number
        // must leave both the program in use and kNoShader as they were.
        state.UseShaderProgram(6);
        glGetIntegerv(GL_CURRENT_PROGRAM, &afterSix);
        shaderAfterSix = state.GetCurrentShader();
        state.UseShaderProgram(3);
        glGetIntegerv(GL_CURRENT_PROGRAM, &afterThree);
        shaderAfterThree = state.GetCurrentShader();
        // Number 0 stands for no program: OpenGL's current program becomes 0 and the state records
        // 0, which differs from kNoShader.
        state.UseShaderProgram(0);
        glGetIntegerv(GL_CURRENT_PROGRAM, &afterZero);
        shaderAfterZero = state.GetCurrentShader();
    }));
    EXPECT_EQ(afterSix, initial) << "6 is ignored";
    EXPECT_EQ(shaderAfterSix, OpenGLRenderState::kNoShader);
    EXPECT_NE(afterThree, 0) << "the texture program linked and is in use";
    EXPECT_EQ(shaderAfterThree, 3);
    EXPECT_EQ(afterZero, 0);
    EXPECT_EQ(shaderAfterZero, 0);
    Release();
    // Put back only after the view and its context are gone, so nothing of this test can still
    // build from the entry.
    table[3] = saved;
}

TEST_F(EditorViewWindowTest, TheEditorsContextHasAStencilBufferNeedsDisplay)
{
    // Stencil-masked fills (the filter screens' area under the curve) draw nothing without one.
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(WaitForFrames(1));
    // Starts at -1, so a query that gave no answer fails the check as well.
    GLint stencilBits = -1;
    ASSERT_TRUE(Probe([&](OpenGLRenderState&) { glGetIntegerv(GL_STENCIL_BITS, &stencilBits); }));
    EXPECT_GE(stencilBits, 8);
    Release();
}

TEST_F(EditorViewWindowTest, AnOldContextIsDroppedAndTheEditorPaintsInSoftwareNeedsDisplay)
{
    // Has to be in place before the attach, because the version is judged as soon as a context is
    // there.
    ViewComp::SetOpenGLVersionOverride("1.4");
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    // The driver is judged from the probe's context or from the editor's own.
    ASSERT_TRUE(mFrame.ServeUntil([&] { return CountLogged("gui", "notice", "Found OpenGl version : 1") > 0; }));
    // The notice can come before the context is taken down, so the two are waited for one after
    // the other.
    ASSERT_TRUE(mFrame.ServeUntil([&] { return mHost.Root()->GetOpenGLContext() == nullptr; }))
        << "the 1.x context was kept";
    EXPECT_EQ(CountLogged("gui", "notice", "Found OpenGl version : 1"), 1);
    EXPECT_EQ(mHost.Root()->GetRenderedFrameCount(), 0);
    EXPECT_TRUE(mView->ShouldPaintNativeView());
    // Counted before the repaint, so the paint waited for is a new one and not one from the
    // attach.
    const int paints = mHost.Root()->mMessageThreadPaints.load();
    mHost.Root()->repaint();
    EXPECT_TRUE(mFrame.ServeUntil([&] { return mHost.Root()->mMessageThreadPaints.load() > paints; }))
        << "the window is painted in software";
    Release();
}

TEST_F(EditorViewWindowTest, ACpuRasterisedDriverIsDroppedAndLaterOpeningsMakeNoContextNeedsDisplay)
{
    // Under Xvfb the driver is Mesa's llvmpipe, which the tests otherwise accept. The display is
    // taken for one with direct rendering: the driver must be loaded to be judged.
    JuceKelvoraLib::DeclarativeUI::SetSoftwareRasteriserAccepted(false);
    // A value given here overrides what the display reports; std::nullopt at the end of the test
    // hands the question back to the display.
    JuceKelvoraLib::DeclarativeUI::SetDisplayRendersOpenGLInSoftwareOnly(false);
    // Matched by its beginning because the text goes on after the name of the rasteriser.
    auto droppedNotices = [&] {
        return NoticesStartingWith("Painted in software: OpenGL is rasterised by the CPU (llvmpipe");
    };
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    // The driver is read on a thread of its own: the message thread makes no context meanwhile.
    EXPECT_EQ(mHost.Root()->GetOpenGLContext(), nullptr) << "a context was made before the driver was known";
    // The result of the driver's thread is taken up on the message thread, so it can arrive only
    // while the run loop is served.
    ASSERT_TRUE(mFrame.ServeUntil([&] { return droppedNotices() > 0; })) << "the driver was never judged";
    ASSERT_TRUE(mFrame.ServeUntil([&] { return mHost.Root()->GetOpenGLContext() == nullptr; }))
        << "the software rasteriser's context was kept";
    EXPECT_EQ(droppedNotices(), 1);
    EXPECT_EQ(mHost.Root()->GetRenderedFrameCount(), 0);
    EXPECT_TRUE(mView->ShouldPaintNativeView());
    const int paints = mHost.Root()->mMessageThreadPaints.load();
    mHost.Root()->repaint();
    EXPECT_TRUE(mFrame.ServeUntil([&] { return mHost.Root()->mMessageThreadPaints.load() > paints; }))
        << "the window is painted in software";
    Release();

    // The driver is known from the first context: a second opening makes none at all.
    ASSERT_TRUE(Attach());
    EXPECT_EQ(mHost.Root()->GetOpenGLContext(), nullptr) << "a context was made for a driver already left out";
    // No repaint is asked for this time: the newly shown window has to be painted by itself.
    const int reopened = mHost.Root()->mMessageThreadPaints.load();
    EXPECT_TRUE(mFrame.ServeUntil([&] { return mHost.Root()->mMessageThreadPaints.load() > reopened; }))
        << "the reopened window is not painted in software";
    EXPECT_EQ(mHost.Root()->GetRenderedFrameCount(), 0);
    // One notice for each opening that was left to software, the second without a context having
    // been made.
    EXPECT_EQ(droppedNotices(), 2);
    Release();

    // Accepted again, the same driver draws the next opening.
    JuceKelvoraLib::DeclarativeUI::SetSoftwareRasteriserAccepted(true);
    ASSERT_TRUE(Attach());
    // Checked right after the attach, with the loop not yet served: the driver is already known,
    // so the context no longer waits for a thread to read it.
    EXPECT_NE(mHost.Root()->GetOpenGLContext(), nullptr);
    EXPECT_TRUE(WaitForFrames(1)) << "no OpenGL frame was drawn";
    Release();
    JuceKelvoraLib::DeclarativeUI::SetDisplayRendersOpenGLInSoftwareOnly(std::nullopt);
}

// Xvfb offers no direct rendering: refused, the software rasteriser is known from the display
// alone, and no opening makes a context or reads the driver.
TEST_F(EditorViewWindowTest, ADisplayWithoutDirectRenderingIsPaintedInSoftwareWithNoContextNeedsDisplay)
{
    JuceKelvoraLib::DeclarativeUI::SetSoftwareRasteriserAccepted(false);
    JuceKelvoraLib::DeclarativeUI::SOpenGLDriverTexts texts;
    // A test before this one in the same process may have loaded it.
    const bool knownBefore = JuceKelvoraLib::DeclarativeUI::OpenGLDriverProbe::Known(texts);
    auto notices = [&] { return NoticesStartingWith("Painted in software: the display offers no direct rendering"); };
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    if (!JuceKelvoraLib::DeclarativeUI::DisplayRendersOpenGLInSoftwareOnly())
    {
        // GTEST_SKIP leaves the test at once, so the view has to be released before it.
        Release();
        JuceKelvoraLib::DeclarativeUI::ResetSoftwareRasteriserAccepted();
        GTEST_SKIP() << "this display offers direct rendering";
    }
    for (int opening = 1; opening <= 2; ++opening)
    {
        // The first opening was attached above, where the display is asked about its rendering;
        // only the second one attaches here.
        if (opening == 2)
            ASSERT_TRUE(Attach());
        EXPECT_EQ(mHost.Root()->GetOpenGLContext(), nullptr) << "opening " << opening;
        EXPECT_FALSE(JuceKelvoraLib::DeclarativeUI::OpenGLDriverProbe::IsRunning()) << "the driver is being loaded";
        const int paints = mHost.Root()->mMessageThreadPaints.load();
        mHost.Root()->repaint();
        EXPECT_TRUE(mFrame.ServeUntil([&] { return mHost.Root()->mMessageThreadPaints.load() > paints; }))
            << "opening " << opening << " is not painted in software";
        // Asked again after the loop was served and the window painted: a context made late would
        // show only here.
        EXPECT_EQ(mHost.Root()->GetOpenGLContext(), nullptr) << "opening " << opening;
        EXPECT_EQ(mHost.Root()->GetRenderedFrameCount(), 0);
        EXPECT_EQ(notices(), opening);
        Release();
    }
    // Says something only when no earlier test in this process had the driver read, as what is
    // known about it stays known.
    if (!knownBefore)
        EXPECT_FALSE(JuceKelvoraLib::DeclarativeUI::OpenGLDriverProbe::Known(texts))
            << "a driver was loaded: " << texts.mRenderer;
    JuceKelvoraLib::DeclarativeUI::ResetSoftwareRasteriserAccepted();
}

TEST_F(EditorViewWindowTest, ASnapshotOfAnOpenGLDrawnComponentHoldsItsOpenGLPixelsNeedsDisplay)
{
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(WaitForFrames(1));
    GLProbe* probe = mHost.Root()->mProbe;
    // Moved away from the root's corner: the snapshot must still use the component's own
    // coordinates. In the 60 by 40 image, 30, 20 is the centre, and 1, 1 and 58, 38 lie just
    // inside two opposite corners.
    probe->setBounds(100, 50, 60, 40);
    const juce::Image image = probe->RenderToImage();
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getPixelAt(30, 20).getARGB(), 0xFFFF0000u) << "the probe fills its clip with red";
    EXPECT_EQ(image.getPixelAt(1, 1).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(image.getPixelAt(58, 38).getARGB(), 0xFFFF0000u);

    // A part of it, as the cached image of an OpenGL-drawn widget renders what was invalidated.
    juce::Image target(juce::Image::ARGB, 60, 40, true);
    // The area starts at 10 and is 20 wide and high, so it covers pixels 10 to 29: 29, 29 is the
    // last one drawn and 31, 31 lies outside. The target starts out cleared, so an untouched pixel
    // reads 0.
    probe->CreateSnapshot(target, {10, 10, 20, 20});
    EXPECT_EQ(target.getPixelAt(15, 15).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(target.getPixelAt(29, 29).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(target.getPixelAt(5, 5).getARGB(), 0u) << "outside the area nothing changes";
    EXPECT_EQ(target.getPixelAt(31, 31).getARGB(), 0u);
    Release();
}

TEST_F(EditorViewWindowTest, TheFramePacerUpdatesTheTreesSnapshotsOnTheMessageThreadBeforeAFrameNeedsDisplay)
{
    ASSERT_TRUE(Attach()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(WaitForFrames(1));
    GLProbe* probe = mHost.Root()->mProbe;
    // The first frame already brought updates of its own, so only those above this count are taken
    // as new.
    const int updates = probe->mUpdates.load();
    // Frames the server's exposes start come without the pacer: wait for one the pacer asked for.
    TestRoot* root = mHost.Root();
    EXPECT_TRUE(mFrame.ServeUntil([&] {
        // UpdateSnapshots raises a flag, and the next render trades it for one count. A count
        // above zero thus means that a frame was drawn after an update, not merely that both
        // happened.
        if (probe->mUpdates.load() > updates && probe->mRendersAfterUpdate.load() > 0)
            return true;
        root->RequestOpenGLFrame();
        return false;
    })) << "a frame drawn after the hook ran";
    EXPECT_EQ(probe->mOffThreadUpdates.load(), 0) << "never on the render thread";
    Release();
}

TEST_F(EditorViewWindowTest, AHundredAttachRemoveAndRebuildCyclesDrawEveryTimeNeedsDisplay)
{
    // Missed frames are counted instead of ending the test, so the message tells how many of the
    // cycles failed.
    int failures = 0;
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        ASSERT_TRUE(Attach());
        // The root outlives the view and keeps its count from cycle to cycle, so each cycle waits
        // for one more than it finds.
        const int before = mHost.Root()->GetRenderedFrameCount();
        if (!WaitForFrames(before + 1))
            ++failures;
        if (cycle % 3 == 2)
        {
            // Rebuild has the host make a new root whose count starts at zero, so here the wait is
            // for frame 1.
            ASSERT_TRUE(mView->Rebuild());
            if (!WaitForFrames(1))
                ++failures;
        }
        Remove();
        if (cycle % 10 == 9)
            Release(); // and a new view next time, on the same root view
    }
    EXPECT_EQ(failures, 0) << "cycles without a frame";
    // Cycles 2, 5, 8 and so on up to 98 rebuild, which makes 33.
    EXPECT_EQ(mHost.mBuilds, 33);
    // Cycle 99 has already released the view, so this call finds none and returns at once.
    Release();
}
} // namespace
} // namespace EditorViewTest
