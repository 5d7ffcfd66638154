/*
 * Builds layouts with a confirmation button and checks its dependency on the layout's
 * MessagePopup, first without the popup and then with it. The second test presses the button and
 * reads the result from the popup.
 */
#include "MessagePopupFixture.h"
#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

using namespace LayoutSupport;

namespace
{
class ConfirmationPopupBuildTest : public LayoutTestBase
{
};

// The failure shows up in the return value and the error text, while the components already built
// can still be found. Both elements must keep their real classes.
TEST_F(ConfirmationPopupBuildTest, AMissingPopupFailsTheBuildWithItsReasonAndKeepsTheTree)
{
    EXPECT_FALSE(Build(R"(<components x="0" y="0" w="PW" h="PH"><confirmationbutton title="Ask" x="0" y="0" w="40" h="20" info-text="Reset?"/>
                          <button title="Other" x="50" y="0" w="40" h="20"/></components>)"));
    EXPECT_NE(Error().find("Mandatory component MessagePopup not found"), std::string::npos) << Error();
    EXPECT_EQ(ClassOf(Find("Ask")), "ConfirmationButton");
    EXPECT_EQ(ClassOf(Find("Other")), "Button");
    EXPECT_FALSE(Logged("Placeholder ConfirmationButton"));
}

TEST_F(ConfirmationPopupBuildTest, ThePopupOfTheLayoutAnswersAPress)
{
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH"><confirmationbutton title="Ask" x="0" y="0" w="40" h="20" info-text="Reset?"/>)" +
                      MessagePopupFixture::PopupElement("MessagePopup", 100, 100, 300, 200) + "</components>"))
        << Error();
    EXPECT_FALSE(Logged("Mandatory component"));
    auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    SmartComponent* ask = Find("Ask");
    const juce::Time now = juce::Time::getCurrentTime();
    // The press is sent straight to the component as a hand-made left-button event, so no window
    // or real pointer is needed. The popup must then be visible with the button's info-text as its
    // message and "Warning" as its title.
    ask->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2, 2},
                                    juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0, 0, 0, 0, 0, ask, ask,
                                    now, {2, 2}, now, 1, false));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Warning");
    EXPECT_EQ(popup->GetMessageText(), "Reset?");
}
} // namespace
