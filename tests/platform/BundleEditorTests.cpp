// The installed bundle's editor as a Linux host opens it: the view from the factory's instance,
// attached to an X window of the host's (the test's), its frames and timers running only while
// the host's run loop serves the plug-in's descriptors, taken off, attached again and released.
#include "BundleInstance.h"
#include "FirstStartSeed.h"
#include "LayoutConstants.h"
#include "ScreenColour.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <sstream>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

using namespace Steinberg;

namespace
{
constexpr unsigned long kParentBackground = 0xFFFFFFul; // XCreateSimpleWindow's white

bool Same(const ViewRect& a, const ViewRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class BundleEditorTest : public BundleTest::InstalledBundle
{
protected:
    void SetUp() override
    {
        BundleTest::InstalledBundle::SetUp();
        // The editor's background is read: the first-start tour's prompt would darken it.
        DemoHost::SeedNoFirstStartTour(DemoHost::ProductDataFolderIn(mDir.File("xdg")));
        juce::String error;
        mLayout = DemoHost::ReadLayoutConstants(juce::File(mResources + "/Vexo V_gui.xml"), error);
        ASSERT_TRUE(mLayout.has_value()) << error;
        mComponent = CreateInstance();
        ASSERT_NE(mComponent, nullptr) << Log();
        ASSERT_EQ(mComponent->initialize(&mHost), kResultOk) << Log();
        mController = Query<Vst::IEditController>(mComponent);
        ASSERT_NE(mController, nullptr);
    }
    void TearDown() override
    {
        if (mComponent != nullptr)
        {
            EXPECT_EQ(mComponent->terminate(), kResultOk);
            mController = nullptr;
            mComponent->release();
        }
        BundleTest::InstalledBundle::TearDown();
    }

    // The layout's background beside the first panel, in the pixels of the view's resolution.
    juce::Point<int> BackgroundPoint(const ViewRect& size) const
    {
        const DemoHost::SLayoutConstants& c = *mLayout;
        const double scale = size.getWidth() / c.Number("EDITOR_W");
        return {static_cast<int>(c.Number("GAP") / 2 * scale),
                static_cast<int>((c.Number("PANEL_TOP") + c.Number("PANEL_H") / 2) * scale)};
    }
    unsigned long BackgroundPixel(const ViewRect& size) const
    {
        const juce::Point<int> point = BackgroundPoint(size);
        return mParent.ReadPixel(point.x, point.y);
    }
    bool ShowsTheLayout(const ViewRect& size) const { return BundleTest::ScreenShows(BackgroundPixel(size), mLayout->Colour("BG_EDITOR")); }
    // Lines of the plug-in's log with the text (and the other text too, when given).
    int CountInLog(const std::string& text, const std::string& also = "") const
    {
        std::istringstream log(Log());
        int count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find(text) != std::string::npos && line.find(also) != std::string::npos ? 1 : 0;
        return count;
    }

    HostFakes::ParentWindow mParent{1000, 700};
    HostFakes::FakeFrame mFrame;
    std::optional<DemoHost::SLayoutConstants> mLayout;
    Vst::IComponent* mComponent = nullptr;
    IPtr<Vst::IEditController> mController;
};

TEST_F(BundleEditorTest, TheEditorDrawsInTheHostsWindowOnlyThroughItsRunLoopNeedsDisplay)
{
    ASSERT_TRUE(mParent.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr) << Log();
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    ASSERT_GT(size.getWidth(), 0);
    EXPECT_NEAR(size.getHeight(), size.getWidth() * mLayout->Number("EDITOR_H") / mLayout->Number("EDITOR_W"), 1.0)
        << "one of the layout's resolutions";
    ViewRect constraint(10, 20, 500, 500);
    ASSERT_EQ(view->checkSizeConstraint(&constraint), kResultOk);
    EXPECT_TRUE(Same(constraint, ViewRect(10, 20, 10 + size.getWidth(), 20 + size.getHeight())));

    // Attached while the host's loop stands still: the window is there, nothing is drawn yet.
    ASSERT_EQ(view->setFrame(&mFrame), kResultOk);
    ASSERT_EQ(view->attached(mParent.Handle(), kPlatformTypeX11EmbedWindowID), kResultOk) << Log();
    EXPECT_FALSE(mFrame.mHandlers.empty()) << "the plug-in's descriptors go to the host's run loop";
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(ShowsTheLayout(size)) << "drawn without the host's run loop";
    ASSERT_TRUE(mFrame.ServeUntil([&] { return ShowsTheLayout(size); }))
        << "the layout never showed: " << std::hex << BackgroundPixel(size) << std::dec << "; windows above: "
        << mParent.WindowsAbove(BackgroundPoint(size).x, BackgroundPoint(size).y) << "\n"
        << Log();
    EXPECT_TRUE(mFrame.ServeUntil([&] { return CountInLog("Found OpenGl version : ") > 0; }));
    EXPECT_EQ(CountInLog("Found OpenGl version : 4"), 1) << "Mesa's compatibility context";

    // Taken off: the host's own window shows again and the descriptors are given back.
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(mFrame.mHandlers.empty());
    EXPECT_TRUE(mFrame.ServeUntil([&] { return BackgroundPixel(size) == kParentBackground; }))
        << std::hex << BackgroundPixel(size);

    ASSERT_EQ(view->attached(mParent.Handle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE(mFrame.ServeUntil([&] { return ShowsTheLayout(size); })) << "attached again";
    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    EXPECT_EQ(CountInLog("[ editorDestroyed ]", "In : "), 0);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(CountInLog("[ editorDestroyed ]", "In : "), 1) << "the host's last release";

    // Opened again: a new view, the same layout.
    IPlugView* again = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(again, nullptr);
    ViewRect second;
    ASSERT_EQ(again->getSize(&second), kResultOk);
    EXPECT_TRUE(Same(second, size));
    ASSERT_EQ(again->setFrame(&mFrame), kResultOk);
    ASSERT_EQ(again->attached(mParent.Handle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE(mFrame.ServeUntil([&] { return ShowsTheLayout(size); }));
    EXPECT_EQ(again->removed(), kResultOk);
    again->setFrame(nullptr);
    again->release();
}
} // namespace
