// The project save popup in a real window (an X server: scripts/xvfb-run-with-atoms): the
// name field takes the peer's focus when the timer fires; keys and presses through the peer
// (whose focus loss ends the field's edit first) commit the name only on Return or Ok.

#include "ProjectSavePopupFixture.h"

#include "../../support/DisplayLock.h"
#include "../../support/Waits.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ProjectSaveTest;
using JuceKelvoraLib::ProjectSavePopup;

namespace
{
class ProjectSavePopupWindowTest : public ProjectSavePopupTest
{
protected:
    void TearDown() override
    {
        if (mRoot != nullptr)
            mRoot->removeFromDesktop();
        mDisplay.reset();
        ProjectSavePopupTest::TearDown();
    }

    // The root on screen with the input focus; false without an X server.
    bool Show()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        if (!mDisplay)
            mDisplay.emplace();
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(0);
        mRoot->setVisible(true);
        juce::ComponentPeer* peer = mRoot->getPeer();
        return peer != nullptr && TestWaits::PumpUntil([&] {
                   peer->grabFocus();
                   return peer->isFocused();
               });
    }

    // The press goes through the peer, so the desktop's mouse listener ends the field's edit
    // as a real press does; the popup's children do not take the peer's clicks here (the
    // popup keeps them), so the button then gets its click directly.
    void PressOn(juce::Component& target)
    {
        const juce::Point<int> at = mRoot->getLocalPoint(&target, target.getLocalBounds().getCentre());
        for (bool down : {true, false})
        {
            juce::Desktop::setMousePosition(mRoot->localPointToGlobal(at));
            mRoot->getPeer()->handleMouseEvent(
                juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++mTime);
        }
        Click(target);
    }

    void Key(int code) { mRoot->getPeer()->handleKeyPress(juce::KeyPress(code)); }

    std::optional<UiTest::DisplayLock> mDisplay;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};
} // namespace

TEST_F(ProjectSavePopupWindowTest, ThroughThePeerOnlyReturnOrOkCommitsNeedsDisplay)
{
    enum EStep
    {
        kOk,
        kCancel,
        kReturn,
        kEscape,
        kTitle,
    };
    const struct
    {
        const char* mAction;
        std::vector<EStep> mSteps;
        size_t mCalls;
        bool mOpen;
    } rows[] = {
        {"Ok", {kOk}, 1, false},          {"Cancel", {kCancel}, 0, false},        {"Return", {kReturn}, 1, false},
        {"Return, then Ok", {kReturn, kOk}, 1, false}, {"Escape", {kEscape}, 0, false}, {"title", {kTitle}, 0, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mAction);
        ProjectSavePopup* popup = BuildPopup();
        ASSERT_NE(popup, nullptr) << Error();
        ASSERT_TRUE(Show()) << "needs an X server (scripts/xvfb-run-with-atoms)";
        popup->SetNameAndTitle("My Song", "");
        mSaved.clear();
        Open(*popup);
        popup->timerCallback();
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return popup->GetNameEditor()->EditorHasFocus(); }))
            << "the field takes the focus";
        for (const EStep step : row.mSteps)
        {
            if (step == kReturn)
                Key(juce::KeyPress::returnKey);
            else if (step == kEscape)
                Key(juce::KeyPress::escapeKey);
            else
                PressOn(step == kOk ? *popup->GetOkButton() : step == kCancel ? *popup->GetCancelButton() : *popup->GetTitle());
            // The editor posts its Return and Escape to itself.
            ASSERT_TRUE(TestWaits::PumpQueued());
        }
        if (!row.mOpen)
            EXPECT_TRUE(TestWaits::PumpUntil([&] { return !popup->isVisible(); }));
        EXPECT_EQ(mSaved.size(), row.mCalls);
        if (!mSaved.empty())
            EXPECT_EQ(mSaved[0], "My Song");
        EXPECT_EQ(popup->isVisible(), row.mOpen);
        mRoot->removeFromDesktop();
    }
}
