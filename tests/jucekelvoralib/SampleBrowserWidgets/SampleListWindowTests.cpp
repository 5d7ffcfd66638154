// The remove button under the real pointer of a window on the display: shown when the pointer
// comes over the row, kept while it moves onto the button, hidden when it leaves the row.
#include "SampleListsTestSupport.h"

#include "DisplayLock.h"

using namespace SampleListsSupport;
using TestWaits::PumpUntil;

namespace
{
class SampleListWindowTest : public ListFixture
{
};
} // namespace

TEST_F(SampleListWindowTest, ThePointerShowsAndHidesTheRemoveButtonNeedsDisplay)
{
    HostFakes::DisplayLock display;
    MakeFolders("User", {"Alpha"});
    ASSERT_TRUE(BuildBankList()) << Error();
    SampleBankList& list = SetUpBanks(false, true);
    list.SetFolder(mSamples, false, false, false);
    SampleBrowserItem& row = *list.GetItem(1);
    ASSERT_EQ(row.getName().toStdString(), "Alpha");
    Button& remove = *row.GetRemoveButton();

    // The real pointer away from the window, so that the server's own crossings do not move
    // the pointer the test drives.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition({5.0f, 5.0f});
    juce::ComponentPeer* peer = ShowRootOnDesktop();
    ASSERT_NE(peer, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    TestWaits::PumpQueued();
    const auto move = [&](juce::Component& over, int x, int y) {
        const juce::Point<float> at = mRoot->getLocalPoint(&over, juce::Point<int>(x, y)).toFloat();
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, {}, 0.0f, 0.0f,
                               juce::Time::currentTimeMillis());
    };
    move(*mRoot, 790, 590);
    move(row, 20, row.getHeight() / 2);
    EXPECT_TRUE(PumpUntil([&] { return remove.isVisible(); })) << "the pointer over the row";
    EXPECT_TRUE(row.IsHovered());

    move(remove, remove.getWidth() / 2, remove.getHeight() / 2);
    TestWaits::PumpQueued();
    EXPECT_TRUE(remove.isVisible()) << "the pointer over the button";
    EXPECT_TRUE(row.IsHovered());

    move(list, row.getWidth() + 10, row.getBottom() + 2);
    EXPECT_TRUE(PumpUntil([&] { return !remove.isVisible(); })) << "the pointer beside the row";
    EXPECT_FALSE(row.IsHovered());
    mRoot->removeFromDesktop();
}
