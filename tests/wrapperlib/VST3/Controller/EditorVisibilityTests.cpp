// The real controller's editor in a host window of the test's: what the host's window being
// shown, hidden and the editor taken off tells the reserved "GUI Visible" parameter.

#include "EditorTestSupport.h"

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace EditorTest;

namespace
{
class EditorVisibilityTest : public EditorFixture
{
protected:
    HostFakes::ParentWindow mParent{900, 700};
    HostFakes::FakeFrame mFrame;
};

TEST_F(EditorVisibilityTest, TheHostsWindowHiddenAndShownSetsGuiVisibleNeedsDisplay)
{
    ASSERT_TRUE(mParent.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const uint32_t visible = IdOf("GUI Visible");
    EXPECT_EQ(mController->GetParamValue(visible), 0.0f) << "no editor yet";
    WrapperLib::JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->setFrame(&mFrame), Steinberg::kResultOk);
    ASSERT_EQ(view->attached(mParent.Handle(), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
    EXPECT_TRUE(mFrame.ServeUntil([&] { return mController->GetParamValue(visible) == 1.0f; }));

    // Every change the controller is told of, while the host's window is unmapped and mapped:
    // served until the change has come, then a while longer for any that should not.
    std::vector<float> seen{1.0f};
    const auto record = [&] {
        const float now = mController->GetParamValue(visible);
        if (seen.back() != now)
            seen.push_back(now);
    };
    const auto watch = [&](size_t changes) {
        mFrame.ServeUntil([&] {
            record();
            return seen.size() >= changes;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end)
        {
            mFrame.ServeOnce(5);
            record();
        }
    };
    mParent.Map(false);
    watch(2);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f})) << "hidden once, and it stays so";
    mParent.Map(true);
    watch(3);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f, 1.0f}));

    EXPECT_EQ(view->removed(), Steinberg::kResultOk);
    EXPECT_EQ(mController->GetParamValue(visible), 0.0f) << "taken off";
    view->setFrame(nullptr);
}
} // namespace
#endif
