// The shared hover group driven through its listener, the pending update delivered by hand:
// what the group reports for the pointer's ways over a component and its children.

#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/MouseEnterGroup.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SmartTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::MouseEnterGroup;

// A 200 x 100 owner with three 50 x 60 children at (20, 20), (80, 20) and (140, 20). Each
// hook writes "enter x,y by <origin>" into the shared log.
class Owner : public juce::Component, public MouseEnterGroup
{
public:
    explicit Owner(std::vector<std::string>& log) : juce::Component("owner"), MouseEnterGroup(static_cast<juce::Component&>(*this)), mLog(log)
    {
        setBounds(0, 0, 200, 100);
        for (int i = 0; i < 3; ++i)
        {
            auto child = std::make_unique<juce::Component>("child" + juce::String(i));
            child->setBounds(20 + 60 * i, 20, 50, 60);
            addAndMakeVisible(child.get());
            mChildren.push_back(std::move(child));
        }
    }
    void OnMouseEnteredGroup(const juce::MouseEvent& event) override { Note("enter", event); }
    void OnMouseLeftGroup(const juce::MouseEvent& event) override { Note("exit", event); }

    std::vector<std::unique_ptr<juce::Component>> mChildren;

private:
    void Note(const char* what, const juce::MouseEvent& event)
    {
        // Reads the origin: a freed one would be a use after free.
        mLog.push_back(std::string(what) + " " + std::to_string(event.x) + "," + std::to_string(event.y) + " by " +
                       event.originalComponent->getName().toStdString());
    }
    std::vector<std::string>& mLog;
};

class MouseEnterGroupTest : public SmartComponentTest
{
protected:
    void SetUp() override
    {
        SmartComponentTest::SetUp();
        mOwner = std::make_unique<Owner>(mEvents);
    }
    void TearDown() override
    {
        mOwner.reset();
        SmartComponentTest::TearDown();
    }

    // An event on the component at (x, y) of its own, as the toolkit hands it to listeners.
    static juce::MouseEvent At(juce::Component& component, int x, int y)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> position(static_cast<float>(x), static_cast<float>(y));
        return juce::MouseEvent(source, position, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                &component, now, position, now, 0, false);
    }
    void Enter(juce::Component& component, int x = 5, int y = 5) { mOwner->GetGroupListener().mouseEnter(At(component, x, y)); }
    void Exit(juce::Component& component, int x = 5, int y = 5) { mOwner->GetGroupListener().mouseExit(At(component, x, y)); }
    void Update() { mOwner->GetGroupListener().handleUpdateNowIfNeeded(); }
    juce::Component& Child(size_t i) { return *mOwner->mChildren.at(i); }

    std::unique_ptr<Owner> mOwner;
};

TEST_F(MouseEnterGroupTest, MovingBetweenTheOwnerAndAChildCallsNoHook)
{
    Enter(*mOwner);
    Update();
    mEvents.clear();
    Exit(*mOwner);
    Enter(Child(0));
    Update();
    Exit(Child(0));
    Enter(*mOwner);
    Update();
    EXPECT_TRUE(mEvents.empty());
    EXPECT_TRUE(mOwner->IsMouseInGroup());
}

TEST_F(MouseEnterGroupTest, EnteringAcrossThreeChildrenCallsOneEnter)
{
    Enter(*mOwner, 1, 1);
    for (size_t i = 0; i < 3; ++i)
    {
        Exit(i == 0 ? static_cast<juce::Component&>(*mOwner) : Child(i - 1));
        Enter(Child(i), 10, 10);
    }
    Update();
    // The last notification's event, in the owner's coordinates.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"enter 150,30 by child2"}));
}

TEST_F(MouseEnterGroupTest, AQuickPassCallsNoHookAndLeavesTheGroupOutside)
{
    Enter(Child(1));
    Exit(Child(1));
    Update();
    EXPECT_TRUE(mEvents.empty());
    EXPECT_FALSE(mOwner->IsMouseInGroup());
}

TEST_F(MouseEnterGroupTest, AnExitComesInTheOwnersCoordinates)
{
    Enter(Child(0));
    Update();
    Exit(Child(0), 5, 5);
    Update();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"enter 25,25 by child0", "exit 25,25 by child0"}));
    EXPECT_FALSE(mOwner->IsMouseInGroup());
}

TEST_F(MouseEnterGroupTest, DestroyedWithAnUpdatePendingCallsNoHook)
{
    Enter(Child(2));
    mOwner.reset();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(MouseEnterGroupTest, AChildDeletedBeforeTheUpdateIsReplacedByTheOwnerAsTheOrigin)
{
    Enter(Child(1));
    Update();
    Exit(Child(1), 10, 10);
    mOwner->mChildren.at(1).reset();
    Update();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"enter 85,25 by child1", "exit 90,30 by owner"}));
}
} // namespace
} // namespace SmartTest
