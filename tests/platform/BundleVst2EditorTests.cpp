// The installed bundle's editor in a VST2 host on Linux: the host asks the rectangle, opens the
// editor in an X window of its own and drives it by its idle calls alone; what shows is the
// layout the VST3 editor shows.
#include "BundleInstance.h"
#include "FirstStartSeed.h"
#include "LayoutConstants.h"
#include "ScreenColour.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <thread>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

using namespace Steinberg;

namespace
{

intptr_t EditorVst2Host(Vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == Vst2::kHostVersion ? 2400 : 0;
}

class BundleVst2EditorTest : public BundleTest::InstalledBundle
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
    }
    void TearDown() override
    {
        if (mEffect != nullptr)
            mEffect->dispatcher(mEffect, Vst2::kEffClose, 0, 0, nullptr, 0.0f);
        BundleTest::InstalledBundle::TearDown();
    }
    double N(const char* name) const { return mLayout->Number(name); }
    intptr_t Dispatch(int32_t opcode, void* ptr = nullptr)
    {
        return mEffect->dispatcher(mEffect, opcode, 0, 0, ptr, 0.0f);
    }
    // Idle calls every 20 ms, as VST2 hosts make them, until the condition holds.
    bool IdleUntil(const std::function<bool()>& condition)
    {
        return TestWaits::WaitUntil(
            condition,
            [this] {
                Dispatch(Vst2::kEffEditIdle);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            },
            TestWaits::kDeadline);
    }

    std::optional<DemoHost::SLayoutConstants> mLayout;
    Vst2::Effect* mEffect = nullptr;
};
} // namespace

TEST_F(BundleVst2EditorTest, TheEditorShowsTheLayoutThroughTheHostsIdleCallsNeedsDisplay)
{
    // Loads the module; its VST3 instance comes later, for the comparison.
    IComponent* unused = CreateInstance();
    ASSERT_NE(unused, nullptr) << Log();
    unused->release();
    auto main = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    ASSERT_NE(main, nullptr);
    mEffect = main(&EditorVst2Host);
    ASSERT_NE(mEffect, nullptr) << Log();
    ASSERT_NE(mEffect->flags & Vst2::kFlagHasEditor, 0) << Log();

    Vst2::Rect* rect = nullptr;
    ASSERT_EQ(Dispatch(Vst2::kEffEditGetRect, &rect), 1);
    ASSERT_NE(rect, nullptr);
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    ASSERT_GT(width, 0);
    EXPECT_NEAR(height, width * N("EDITOR_H") / N("EDITOR_W"), 1.0) << "one of the layout's resolutions";
    const double scale = width / N("EDITOR_W");

    const juce::Point<int> background(static_cast<int>(N("GAP") / 2 * scale),
                                      static_cast<int>((N("PANEL_TOP") + N("PANEL_H") / 2) * scale));
    const juce::Point<int> oscillator(static_cast<int>((N("OSC_LEFT") + N("LABEL_LEFT") / 2) * scale), background.y);
    const juce::Point<int> header(width / 2, static_cast<int>(N("HEADER_H") / 2 * scale));

    unsigned long headerPixel = 0;
    {
        HostFakes::ParentWindow window(width, height);
        ASSERT_TRUE(window.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
        ASSERT_EQ(Dispatch(Vst2::kEffEditOpen, window.Handle()), 1) << Log();
        const auto shows = [&] { return BundleTest::ScreenShows(window.ReadPixel(background.x, background.y), mLayout->Colour("BG_EDITOR")); };
        ASSERT_TRUE(IdleUntil(shows)) << std::hex << window.ReadPixel(background.x, background.y) << std::dec << "\n"
                                      << Log();
        EXPECT_TRUE(IdleUntil([&] { return BundleTest::ScreenShows(window.ReadPixel(oscillator.x, oscillator.y), mLayout->Colour("BG_OSC")); }))
            << std::hex << window.ReadPixel(oscillator.x, oscillator.y);
        headerPixel = window.ReadPixel(header.x, header.y);
        EXPECT_EQ(Dispatch(Vst2::kEffEditClose), 1);
    }

    // The VST3 editor of the same module, in a host's window of the same size.
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
    {
        IPtr<Vst::IEditController> controller = Query<Vst::IEditController>(component);
        ASSERT_NE(controller, nullptr);
        HostFakes::ParentWindow window(width, height);
        HostFakes::FakeFrame frame;
        IPlugView* view = controller->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->setFrame(&frame), kResultOk);
        ASSERT_EQ(view->attached(window.Handle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        EXPECT_TRUE(frame.ServeUntil([&] { return BundleTest::ScreenShows(window.ReadPixel(background.x, background.y), mLayout->Colour("BG_EDITOR")); }));
        EXPECT_TRUE(frame.ServeUntil([&] { return window.ReadPixel(header.x, header.y) == headerPixel; }))
            << std::hex << window.ReadPixel(header.x, header.y) << " against " << headerPixel;
        view->removed();
        view->setFrame(nullptr);
        view->release();
    }
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
}
