// The product's editor in a window of its own: clicks and keys go to the window's peer, which
// routes them to whatever lies under them, as a user's reach it.
#pragma once

#include "ProductEditorFixture.h"

#include "tests/support/DisplayLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductLayoutSupport
{
class ProductEditorWindowTest : public ProductEditorTest
{
protected:
    void TearDown() override
    {
        if (mEditor != nullptr && mEditor->isOnDesktop())
            mEditor->removeFromDesktop();
        mEditor = nullptr;
        mDisplay.reset();
        ProductEditorTest::TearDown();
    }

    // False without an X server.
    bool OpenWindow()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        mEditor = Find("About")->getTopLevelComponent();
        mEditor->setTopLeftPosition(40, 40);
        mEditor->addToDesktop(0);
        mEditor->setVisible(true);
        return mEditor->getPeer() != nullptr;
    }

    void Mouse(int x, int y, bool down)
    {
        juce::Desktop::setMousePosition(mEditor->localPointToGlobal(juce::Point<int>(x, y)));
        const juce::ModifierKeys buttons = down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys();
        mEditor->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                             {static_cast<float>(x), static_cast<float>(y)}, buttons,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, ++mTime);
    }
    void ClickAt(int x, int y)
    {
        Mouse(x, y, false);
        Mouse(x, y, true);
        Mouse(x, y, false);
    }
    // A point of the component (its centre by default), in the window's coordinates.
    juce::Point<int> InWindow(juce::Component& component, std::optional<juce::Point<int>> at = std::nullopt) const
    {
        return mEditor->getLocalPoint(&component, at.value_or(component.getLocalBounds().getCentre()));
    }
    void ClickOn(juce::Component& component, std::optional<juce::Point<int>> at = std::nullopt)
    {
        const juce::Point<int> point = InWindow(component, at);
        ClickAt(point.x, point.y);
    }

    juce::Component* mEditor = nullptr;
    std::optional<HostFakes::DisplayLock> mDisplay;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};
} // namespace ProductLayoutSupport
#endif
