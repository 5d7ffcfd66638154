// Mouse groups, drop groups and the overlay container, with the message loop pumped.

#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

namespace SmartTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::DropComponentMouseGroup;
using JuceKelvoraLib::DeclarativeUI::SmartComponentMouseGroup;
using JuceKelvoraLib::DeclarativeUI::SmartComponentOver;

// The group's notices come through the message queue.
void Pump()
{
    // A fatal assertion leaves only this helper. The test is marked as failed, but the lines after
    // the call still run.
    ASSERT_TRUE(TestWaits::PumpQueued());
}

// A 200 x 100 group on the desktop with three children side by side; the pointer is moved
// through the window's peer, as the X server would.
class MouseGroupTest : public SmartComponentTest
{
protected:
    // The display lock comes first, before any window is made, and the recorder comes last, so
    // signals sent while the group is built and shown are not in mEvents.
    void SetUp() override
    {
        SmartComponentTest::SetUp();
        mDisplay.emplace();
        mGroup = std::make_unique<SmartComponentMouseGroup>("group");
        mGroup->setBounds(0, 0, 200, 100);
        for (int i = 0; i < 3; ++i)
        {
            auto* child = new SmartComponent("child" + std::to_string(i));
            // The children span x from 20 to 70, 80 to 130 and 140 to 190, and y from 20 to 80.
            // The strips between and around them belong to the group itself.
            child->setBounds(20 + 60 * i, 20, 50, 60);
            mGroup->addAndMakeVisible(child);
            mGroup->AddChildWithRelativeBounds(child);
        }
        mGroup->addToDesktop(0);
        mGroup->setVisible(true);
        mRecorder = std::make_unique<SignalRecorder>(mEvents);
        mRecorder->Listen(*mGroup, "MouseEnterVoid");
        mRecorder->Listen(*mGroup, "MouseExitVoid");
        mRecorder->Listen(*mGroup, "MouseIsOverGroup");
    }
    void TearDown() override
    {
        // Undone in reverse order: the recorder goes before the group it listens to, and the
        // window goes before the display lock.
        mRecorder.reset();
        mGroup.reset();
        mDisplay.reset();
        SmartComponentTest::TearDown();
    }

    void MoveTo(int x, int y)
    {
        // The peer exists only while the group is on the desktop, hence the fatal check before it
        // is used.
        juce::ComponentPeer* peer = mGroup->getPeer();
        ASSERT_NE(peer, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                               juce::Point<float>(static_cast<float>(x), static_cast<float>(y)), juce::ModifierKeys(),
                               0.0f, 0.0f, juce::Time::currentTimeMillis());
    }

    // Optional, so that SetUp can take the lock and TearDown can release it at a chosen point
    // instead of when the fixture is destroyed.
    std::optional<UiTest::DisplayLock> mDisplay;
    std::unique_ptr<SmartComponentMouseGroup> mGroup;
    std::unique_ptr<SignalRecorder> mRecorder;
};

TEST_F(MouseGroupTest, OneEnterAndOneExitPerCrossingOfTheGroup)
{
    MoveTo(5, 50);
    Pump();
    // The pointer starts on the group's own margin at 5, then visits the first child (30, 60), the
    // second (90, 120) and the third (150), and ends on the margin at 190. The queue is pumped
    // after every step, so a wrong exit between two children would be recorded.
    for (int x : {30, 60, 90, 120, 150, 190})
    {
        MoveTo(x, 50);
        Pump();
    }
    MoveTo(400, 400);
    Pump();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"MouseEnterVoid", "MouseIsOverGroup 1", "MouseExitVoid",
                                                 "MouseIsOverGroup 0"}));
}

TEST_F(MouseGroupTest, LeavingAndReenteringInOneTurnNotifiesNothing)
{
    MoveTo(5, 50);
    Pump();
    // Drops the signals of the first entry, leaving just what the next two moves cause.
    mEvents.clear();
    MoveTo(400, 400);
    // There is no pump between leaving and coming back. By the time the queue runs, the pointer is
    // inside again and the group finds nothing to report.
    MoveTo(30, 50);
    Pump();
    EXPECT_TRUE(mEvents.empty());
    EXPECT_TRUE(mGroup->IsMouseInGroup());
}

TEST_F(MouseGroupTest, TheBuildEndsWithNotOver)
{
    mGroup->InitAfterAllGUILoaded(nullptr);
    // The signal is expected without pumping, so it is sent during the call itself. No exit signal
    // comes with it, as the pointer was never inside.
    EXPECT_EQ(mEvents, std::vector<std::string>{"MouseIsOverGroup 0"});
}

TEST_F(SmartComponentTest, ASecondDragEnterEmitsNothingAndAnExitToNoTargetCounts)
{
    // No window is on screen: nothing under the pointer takes the drag.
    DropComponentMouseGroup group("drop");
    SignalRecorder recorder(mEvents);
    for (const char* signal : {"ItemDragEnterVoid", "ItemDragExitVoid", "ItemDragIsOverGroup"})
        ASSERT_TRUE(recorder.Listen(group, signal));
    const juce::DragAndDropTarget::SourceDetails details(juce::var("x"), nullptr, {5, 5});
    group.itemDragEnter(details);
    // The state is already "over", so the repeated enter adds no event. The second exit below is
    // ignored in the same way.
    group.itemDragEnter(details);
    EXPECT_TRUE(group.IsDragOver());
    group.itemDragExit(details);
    EXPECT_FALSE(group.IsDragOver());
    group.itemDragExit(details);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ItemDragEnterVoid", "ItemDragIsOverGroup 1", "ItemDragExitVoid",
                                                 "ItemDragIsOverGroup 0"}));
}

TEST_F(SmartComponentTest, DropGroupsAmongTheAncestorsHearTheDrag)
{
    DropComponentMouseGroup outer("outer");
    SmartComponent middle("middle");
    SmartComponent inner("inner");
    outer.addChildComponent(middle);
    middle.addChildComponent(inner);
    const juce::DragAndDropTarget::SourceDetails details(juce::var("x"), nullptr, {0, 0});
    // The notice starts at the innermost component and has to get past middle, which is no drop
    // group, to reach outer.
    DropComponentMouseGroup::NotifyAncestorsOfDragEnter(&inner, details);
    EXPECT_TRUE(outer.IsDragOver());
    DropComponentMouseGroup::NotifyAncestorsOfDragExit(&inner, details);
    EXPECT_FALSE(outer.IsDragOver());
    middle.removeChildComponent(&inner);
    outer.removeChildComponent(&middle);
}

TEST_F(SmartComponentTest, TheOverlayContainerPaintsItsBackgroundOverItsChildren)
{
    SmartComponentOver over("over");
    over.setSize(100, 40);
    over.SetBgColour(juce::Colour(0xFF0000FFu));
    SmartComponent child("child");
    child.setBounds(0, 0, 50, 40);
    child.SetBgColour(juce::Colour(0xFFFF0000u));
    over.addAndMakeVisible(child);
    const juce::Image image = over.createComponentSnapshot(over.getLocalBounds(), true, 1.0f);
    // The point lies inside the red child, which covers x from 0 to 50. Blue there means that the
    // container's colour was painted after the child.
    EXPECT_EQ(Pixel(image, 25, 20), 0xFF0000FFu);
    // An alpha of 0 makes the container's layer invisible, and the child's red shows at the same
    // point.
    over.SetBgColour(juce::Colour(0x00FFFFFFu));
    const juce::Image clear = over.createComponentSnapshot(over.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(Pixel(clear, 25, 20), 0xFFFF0000u);
    over.removeChildComponent(&child);
}
} // namespace
} // namespace SmartTest
