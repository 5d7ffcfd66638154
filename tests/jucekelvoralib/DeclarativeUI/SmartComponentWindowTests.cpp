// Smart components in a real window (an X server: scripts/xvfb-run-with-atoms): mouse
// events come through the window's peer as the toolkit delivers them, so a drag runs through
// the toolkit's drag-and-drop container and hovering repaints through the peer.

#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "tests/support/Waits.h"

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
        mDisplay.reset();
        SmartComponentTest::TearDown();
    }

    // The window on screen; false without an X server.
    bool Open()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        mWindow.setTopLeftPosition(40, 40);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        return mWindow.getPeer() != nullptr;
    }

    // The main mouse at (x, y) of the window, its button held or not: the pointer moves
    // there (the toolkit reads the live position) and the window hears it.
    void Mouse(int x, int y, bool down)
    {
        juce::Desktop::setMousePosition(mWindow.localPointToGlobal(juce::Point<int>(x, y)));
        const juce::ModifierKeys buttons = down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys();
        mWindow.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                            {static_cast<float>(x), static_cast<float>(y)}, buttons,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation,
                                            ++mTime);
    }

    std::optional<UiTest::DisplayLock> mDisplay;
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
    const auto over = [&] { return mEvents.empty() ? std::string() : mEvents.back(); };
    const struct
    {
        const char* where;
        int x, y;
        bool over;
        const char* lastSignal;
    } steps[] = {
        {"into the group", 120, 20, true, "ItemDragIsOverGroup 1"},
        {"onto the nested target", 220, 120, true, "ItemDragIsOverGroup 1"},
        {"back onto the group", 140, 40, true, "ItemDragIsOverGroup 1"},
        {"out to no target", 30, 30, false, "ItemDragIsOverGroup 0"},
        {"straight onto the nested target", 225, 125, true, "ItemDragIsOverGroup 1"},
        {"from the nested target out to no target", 40, 190, false, "ItemDragIsOverGroup 0"},
        {"onto the nested target again", 230, 130, true, "ItemDragIsOverGroup 1"},
    };
    for (const auto& step : steps)
    {
        Mouse(step.x, step.y, true);
        EXPECT_EQ(group.IsDragOver(), step.over) << step.where;
        EXPECT_EQ(over(), step.lastSignal) << step.where;
    }
    EXPECT_EQ(mEvents.size(), 10u) << "one entry and one counted exit per crossing: " << ::testing::PrintToString(mEvents);
    Mouse(230, 130, false); // dropped on the nested target
    EXPECT_EQ(nested.mDrops, 1);
    EXPECT_TRUE(group.IsDragOver()) << "a drop does not change the state";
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
    // Painted only when the whole window is: the server's expose of the new window can come
    // late on a busy machine, and a round it falls in says nothing about the mouse.
    CountingComponent probe("probe");
    probe.setBounds(0, 150, 50, 50);
    mWindow.addAndMakeVisible(component);
    mWindow.addAndMakeVisible(sentinel);
    mWindow.addAndMakeVisible(probe);
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const auto settle = [&] {
        const int seen = sentinel.mPaints;
        sentinel.repaint();
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return sentinel.mPaints > seen; })) << "the window never painted";
    };
    const auto paintsAfterEnteringAndLeaving = [&](juce::Colour hover) {
        component.GetAttributesMap().GetEntry("hover-color").mSetter(component, JuceKelvoraLib::AttributeValue(hover));
        Mouse(150, 150, false);
        settle();
        int paints = 0;
        for (int round = 0; round < 5; ++round)
        {
            const int before = component.mPaints;
            const int probed = probe.mPaints;
            Mouse(50, 50, false);
            Mouse(150, 150, false);
            settle();
            paints = component.mPaints - before;
            if (probe.mPaints == probed)
                break;
        }
        return paints;
    };
    EXPECT_GE(paintsAfterEnteringAndLeaving(juce::Colour(0xFF00FF00u)), 1);
    EXPECT_EQ(component.GetHoverColour().getARGB(), 0xFF00FF00u);
    EXPECT_EQ(paintsAfterEnteringAndLeaving(juce::Colour(0x00FFFFFFu)), 0);
    mWindow.removeAllChildren();
}
} // namespace
} // namespace SmartTest
