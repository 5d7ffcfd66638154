// The message manager's notification: timed messages, the font that follows the parent's
// width, its slots and its refusal of a parent that is no smart component.
#include "TooltipTestSupport.h"

#include "basictools/Exception.h"

#include <cmath>

namespace TipTest
{
namespace
{
using SmartTest::MouseAt;

class MessageManagerTest : public TooltipRig
{
protected:
    float NotificationFontHeight() const { return mMessages->GetNotification().GetFont().getHeight(); }

    // The caller names the slot's type, since the entry holds it inside a boost::any. A type that
    // differs from the stored one makes the cast throw.
    template <UI::FunctionType kType, class... Args>
    void CallSlot(const std::string& name, Args... args)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(mMessages->GetSlot(name, entry)) << name;
        boost::any_cast<UI::SlotOf<kType>>(entry.object)(args...);
    }
};

// A timed message has priority over hover texts until its own timer ends it. Hover texts come and
// go with the mouse and start no timer.
TEST_F(MessageManagerTest, ATimedMessageOutlivesHoversAndGoesOnlyWithItsTimer)
{
    MessageManager& messages = MakeMessages();
    // Without the popup the notification shows names and values together, which is the text
    // expected at the end.
    messages.mPopupActive = false;
    LinesControl& filter = MakeFilter();

    messages.ShowMessage("hover");
    EXPECT_EQ(Shown(), "hover");
    EXPECT_FALSE(messages.isTimerRunning(MessageManager::kTimedMessageTimer)) << "a hover text has no timer";

    messages.ShowTimedMessage("saved", 2000);
    EXPECT_TRUE(messages.isTimerRunning(MessageManager::kTimedMessageTimer));
    filter.mouseEnter(MouseAt(filter, 1, 1));
    // The tooltip manager's tick would normally refresh the hover text, so it is run here to show
    // that the refresh does not replace the message either.
    mParamTips->timerCallback();
    EXPECT_EQ(Shown(), "saved") << "hovering a knob does not replace it";
    filter.mouseExit(MouseAt(filter, 1, 1));
    EXPECT_EQ(Shown(), "saved") << "leaving it does not hide it";

    // Called by hand in place of waiting the 2000 ms.
    messages.timerCallback(MessageManager::kTimedMessageTimer);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(messages.isTimerRunning(MessageManager::kTimedMessageTimer));
    filter.mouseEnter(MouseAt(filter, 1, 1));
    EXPECT_EQ(Shown(), "Cutoff: 5024 Hz, Res: 10 %") << "hovers show again";
}

// A new width takes effect with the next different text. Repeating "a" after the resize keeps the
// old font, and "b" then gets twice the height at a parent width of 800.
TEST_F(MessageManagerTest, TheFontFollowsTheParentsWidthAtTheNextNewText)
{
    MessageManager& messages = MakeMessages();
    messages.ShowMessage("a");
    EXPECT_FLOAT_EQ(NotificationFontHeight(), kFontHeight);
    EXPECT_EQ(messages.GetNotification().getBounds(), messages.getBounds());

    mParent->setSize(800, 100);
    messages.ShowMessage("a");
    EXPECT_FLOAT_EQ(NotificationFontHeight(), kFontHeight) << "the same text keeps its font";
    messages.ShowMessage("b");
    EXPECT_FLOAT_EQ(NotificationFontHeight(), 2 * kFontHeight);
    EXPECT_EQ(messages.GetNotification().getBounds(), juce::Rectangle<int>(20, 40, 400, 48));

    // Close to the largest int, 2147483647, but still within it. The font that follows from this
    // width is far above the limit, so the limit of 10000 decides.
    mParent->setSize(2000000000, 100);
    messages.ShowMessage("c");
    EXPECT_FLOAT_EQ(NotificationFontHeight(), 10000.0f) << "the height never exceeds 10000";
}

// The font is kept as a ratio to the parent's width, which cannot be worked out from a width of 0.
// The ratio stays 0 until the parent has a width.
TEST_F(MessageManagerTest, AParentWithoutWidthAtLoadMakesNoInfiniteBounds)
{
    mParent->setSize(0, 100);
    MessageManager& messages = MakeMessages();
    EXPECT_EQ(messages.GetFontRatio(), 0.0f) << "unset, not infinite";
    messages.ShowMessage("a");
    const juce::Rectangle<int> bounds = messages.GetNotification().getBounds();
    // A bounds calculation with an infinite ratio would give a huge or negative width; abs catches
    // both.
    EXPECT_LE(std::abs(bounds.getWidth()), 200);
    EXPECT_TRUE(std::isfinite(NotificationFontHeight()));

    // The first width above 0 becomes the reference, so at 400 the font has its plain height and
    // is not scaled up from 0.
    mParent->setSize(400, 100);
    messages.ShowMessage("b");
    EXPECT_FLOAT_EQ(NotificationFontHeight(), kFontHeight) << "measured at the first width";
    EXPECT_EQ(messages.GetNotification().getBounds(), messages.getBounds());
}

// The type of the parent is checked in UpdateAfterChildrenLoading, not when the component is
// added, so adding it to a plain component passes and the later call throws.
TEST_F(MessageManagerTest, AParentThatIsNoSmartComponentIsRefused)
{
    juce::Component plain;
    MessageManager messages("Status");
    plain.addAndMakeVisible(messages);
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { messages.UpdateAfterChildrenLoading(); })),
              "The parent component of toplevel Status should be a smartcomponent");
    // The manager still exists after the throw, so a message sent to it must be dropped without a
    // crash.
    messages.ShowMessage("nothing");
    EXPECT_FALSE(messages.GetNotification().isVisible()) << "without a parent nothing shows";
}

// The slots are reached by name, as a layout's connections reach them.
TEST_F(MessageManagerTest, TheSlotsShowAMessageOrSwitchTheMode)
{
    MessageManager& messages = MakeMessages();
    CallSlot<UI::e_void_string>("show-msg-window", std::string("window"));
    // The window slot must leave the notification empty; the notif slot below is the one that
    // fills it.
    EXPECT_EQ(Shown(), "");
    CallSlot<UI::e_void_string>("show-msg-notif", std::string("from a slot"));
    EXPECT_EQ(Shown(), "from a slot");
    CallSlot<UI::e_void_int>("ShowDescription", 2);
    EXPECT_EQ(messages.mShowDescription, 2);
}

TEST_F(MessageManagerTest, TheNotificationLivesInThePrefixedFrontChildOfTheParent)
{
    MessageManager& messages = MakeMessages();
    UI::SmartComponent& notification = messages.GetNotification();
    EXPECT_EQ(notification.getName(), "Message Manager_Notif");
    EXPECT_EQ(notification.getParentComponent(), mParent.get());
    // JUCE paints children in index order, so the last index is the one in front of its siblings.
    EXPECT_EQ(mParent->getIndexOfChildComponent(&notification), mParent->getNumChildComponents() - 1);
    EXPECT_FALSE(notification.isVisible()) << "hidden until a text comes";
}
} // namespace
} // namespace TipTest
