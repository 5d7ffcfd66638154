// The browser in a window on the display: a picked sample gives it the keyboard focus, and the
// down key that the window receives steps to the next sample.
#include "SampleBrowserTestSupport.h"

#include "DisplayLock.h"

using namespace SampleBrowserSupport;
using TestWaits::PumpUntil;

namespace
{
class SampleBrowserWindowTest : public BrowserFixture
{
};
} // namespace

TEST_F(SampleBrowserWindowTest, APickTakesTheFocusAndTheDownKeyStepsNeedsDisplay)
{
    HostFakes::DisplayLock display;
    mParams[kSampleParam].mValue = Path("Factory/Basic/b3.wav");
    ASSERT_TRUE(BuildBrowser(R"(default-sample="")")) << Error();
    juce::ComponentPeer* peer = ShowRootOnDesktop();
    ASSERT_NE(peer, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    Browser()->OpenComponent("");
    ASSERT_TRUE(PumpUntil([&] { return Browser()->isShowing(); }));
    peer->grabFocus();

    EXPECT_FALSE(Browser()->getWantsKeyboardFocus());
    Click(*Row(SampleRows(), Path("Factory/Basic/b1.wav")));
    EXPECT_EQ(Value(), Path("Factory/Basic/b1.wav"));
    EXPECT_TRUE(Browser()->getWantsKeyboardFocus());
    ASSERT_TRUE(PumpUntil([&] { return Browser()->hasKeyboardFocus(false); })) << "the picked sample took the focus";

    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(Value(), Path("Factory/Basic/b2.wav"));
    EXPECT_EQ(Highlighted(), Path("Factory/Basic/b2.wav"));

    Browser()->CloseComponent("");
    EXPECT_FALSE(Browser()->getWantsKeyboardFocus());
    mRoot->removeFromDesktop();
}
