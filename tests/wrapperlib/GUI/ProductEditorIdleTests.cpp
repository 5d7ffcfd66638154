// The product's editor in a test-made X parent window while nothing changes: shown, it draws no
// frame of its own accord and the instance drains no queue; with the host's window unmapped, no timer of its tree runs and no
// frame is drawn, and it comes back when the window is mapped again.

#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/KelvoraProcessor/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::ViewComp;
using WrapperLib::JucedBaseView;

// The names of the running timers among the component and its descendants, of the editor's own
// timers that are no components, and of the instance's queue drain.
std::vector<std::string> RunningTimers(JucedBaseView& view, WrapperLib::ProcessDataManager* processData)
{
    std::vector<std::string> running;
    std::function<void(juce::Component&)> walk = [&](juce::Component& component) {
        if (auto* timer = dynamic_cast<juce::Timer*>(&component); timer != nullptr && timer->isTimerRunning())
            running.push_back(component.getName().toStdString() + " (" + typeid(component).name() + ")");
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
    if (processData != nullptr && processData->isTimerRunning())
        running.push_back("queue drain");
    return running;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "; ";
    return text;
}

class ProductEditorIdleTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void TearDown() override
    {
        if (mAttached && mView != nullptr)
        {
            mView->removed();
            mView->setFrame(nullptr);
        }
        ProductEditorTest::TearDown();
    }

    // The editor in the parent window, drawn once; null without an X server.
    JucedBaseView* AttachAndDraw()
    {
        auto* view = dynamic_cast<JucedBaseView*>(mView);
        if (view == nullptr || !mParent.IsOpen())
            return nullptr;
        mView->setFrame(&mFrame);
        if (mView->attached(mParent.Handle(), Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultOk)
            return nullptr;
        mAttached = true;
        ViewComp* root = view->GetRootView();
        if (!mFrame.ServeUntil([&] {
                if (root->GetRenderedFrameCount() > 0)
                    return true;
                root->RequestOpenGLFrame();
                return false;
            }))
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
        return RunningTimers(view, mController->GetProcessDataManager());
    }

    HostFakes::ParentWindow mParent{1400, 1000};
    HostFakes::FakeFrame mFrame;
    bool mAttached = false;
};

TEST_F(ProductEditorIdleTest, AShownEditorWithNothingChangingDrawsNoFrameNeedsDisplay)
{
    JucedBaseView* view = AttachAndDraw();
    ASSERT_NE(view, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ViewComp* root = view->GetRootView();
    ASSERT_NE(root->GetOpenGLContext(), nullptr);
    RecordProperty("timers_running_shown", Joined(Running(*view)));

    const int before = root->GetRenderedFrameCount();
    mFrame.Serve(1000);
    EXPECT_EQ(root->GetRenderedFrameCount(), before) << "frames drawn with nothing changing";
    EXPECT_FALSE(mController->GetProcessDataManager()->isTimerRunning()) << "the queue drain runs with nothing queued";
}

TEST_F(ProductEditorIdleTest, AHiddenEditorRunsNoTimerAndDrawsNoFrameUntilShownNeedsDisplay)
{
    JucedBaseView* view = AttachAndDraw();
    ASSERT_NE(view, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ViewComp* root = view->GetRootView();

    mParent.Map(false);
    ASSERT_TRUE(mFrame.ServeUntil([&] { return view->IsAsleep(); })) << "the host's unmapped window went unheard";
    EXPECT_FALSE(view->IsWindowVisible());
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
}
} // namespace
#endif
