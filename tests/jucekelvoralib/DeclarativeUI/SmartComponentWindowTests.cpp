// Smart components in a real window (an X server: scripts/xvfb-run-with-atoms): mouse
// events come through the window's peer as the toolkit delivers them, so a drag runs through
// the toolkit's drag-and-drop container and hovering repaints through the peer.

#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponentMouseGroup.h"

#include <gtest/gtest.h>

namespace SmartTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::DropComponentMouseGroup;

// The editor's top level: where drags are started and their image shown.
class Window : public juce::Component, public juce::DragAndDropContainer
{
public:
    Window() { setSize(300, 200); }
};

// Starts a drag of "item" as soon as the mouse moves with its button down.
class DragSource : public juce::Component
{
public:
    void mouseDrag(const juce::MouseEvent&) override
    {
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this))
            container->startDragging("item", this);
    }
};

// A drop target inside a group that passes the drag state up, as the product's do.
class NestedTarget : public juce::Component, public juce::DragAndDropTarget
{
public:
    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails& details) override
    {
        DropComponentMouseGroup::NotifyAncestorsOfDragEnter(this, details);
    }
    void itemDragExit(const SourceDetails& details) override
    {
        DropComponentMouseGroup::NotifyAncestorsOfDragExit(this, details);
    }
    void itemDropped(const SourceDetails&) override { ++mDrops; }
    int mDrops = 0;
};

// Counts its paints.
class CountingComponent : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void paint(juce::Graphics& graphics) override
    {
        ++mPaints;
        SmartComponent::paint(graphics);
    }
    int mPaints = 0;
};

class SmartWindowTest : public SmartComponentTest
{
protected:
    void TearDown() override
    {
        mWindow.removeFromDesktop();
        SmartComponentTest::TearDown();
    }

    // The window on screen; false without an X server.
    bool Open()
    {
        mWindow.setTopLeftPosition(40, 40);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        return mWindow.getPeer() != nullptr;
    }

    // The main mouse at (x, y) of the window, its button held or not.
    void Mouse(int x, int y, bool down)
    {
        const juce::ModifierKeys buttons = down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys();
        mWindow.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                            {static_cast<float>(x), static_cast<float>(y)}, buttons,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation,
                                            ++mTime);
    }

    Window mWindow;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

TEST_F(SmartWindowTest, ARealDragOntoATargetNestedInTheGroupKeepsItOverNeedsDisplay)
{
    DragSource source;
    source.setBounds(0, 0, 50, 50);
    DropComponentMouseGroup group("drop");
    group.setBounds(100, 0, 200, 200);
    NestedTarget nested;
    nested.setBounds(100, 100, 50, 50);
    group.addAndMakeVisible(nested);
    mWindow.addAndMakeVisible(source);
    mWindow.addAndMakeVisible(group);
    SignalRecorder recorder(mEvents);
    for (const char* signal : {"ItemDragEnterVoid", "ItemDragExitVoid", "ItemDragIsOverGroup"})
        ASSERT_TRUE(recorder.Listen(group, signal));
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";

    Mouse(10, 10, false);
    Mouse(10, 10, true);
    Mouse(20, 20, true);
    ASSERT_TRUE(mWindow.isDragAndDropActive()) << "the drag did not start";
    Mouse(120, 20, true); // into the group
    EXPECT_TRUE(group.IsDragOver());
    Mouse(220, 120, true); // onto the nested target
    EXPECT_TRUE(group.IsDragOver());
    Mouse(140, 40, true); // back onto the group itself
    EXPECT_TRUE(group.IsDragOver());
    Mouse(225, 125, true);
    Mouse(225, 125, false); // dropped on the nested target
    EXPECT_EQ(nested.mDrops, 1);
    EXPECT_TRUE(group.IsDragOver()) << "a drop does not change the state";
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ItemDragEnterVoid", "ItemDragIsOverGroup 1"}));
    group.removeChildComponent(&nested);
    mWindow.removeAllChildren();
}

TEST_F(SmartWindowTest, AnUnsetHoverColourStopsRepaintsOnMouseActivityNeedsDisplay)
{
    CountingComponent component("c");
    component.setBounds(0, 0, 100, 100);
    // Repainted on purpose after the mouse moves: once its paint has come through the
    // window, any repaint the mouse asked for has come through too.
    CountingComponent sentinel("sentinel");
    sentinel.setBounds(200, 0, 50, 50);
    mWindow.addAndMakeVisible(component);
    mWindow.addAndMakeVisible(sentinel);
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const auto settle = [&] {
        const int seen = sentinel.mPaints;
        sentinel.repaint();
        for (int turn = 0; turn < 200 && sentinel.mPaints == seen; ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        ASSERT_GT(sentinel.mPaints, seen) << "the window never painted";
    };
    const auto paintsAfterEnteringAndLeaving = [&](juce::Colour hover) {
        component.GetAttributesMap().GetEntry("hover-color").mSetter(component, JuceKelvoraLib::AttributeValue(hover));
        Mouse(150, 150, false);
        settle();
        const int before = component.mPaints;
        Mouse(50, 50, false);
        Mouse(150, 150, false);
        settle();
        return component.mPaints - before;
    };
    EXPECT_GE(paintsAfterEnteringAndLeaving(juce::Colour(0xFF00FF00u)), 1);
    EXPECT_EQ(component.GetHoverColour().getARGB(), 0xFF00FF00u);
    EXPECT_EQ(paintsAfterEnteringAndLeaving(juce::Colour(0x00FFFFFFu)), 0);
    mWindow.removeAllChildren();
}
} // namespace
} // namespace SmartTest
