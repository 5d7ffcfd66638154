/*
 * Drives a real message popup inside a 900 by 540 root, pressing its buttons through mouse events
 * and checking text, visibility and callbacks. The tests configure the popup first, then open it,
 * then press.
 */
#include "ViewsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
class MessagePopupTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 900, 540);
        mPopup = Add(*mRoot, new MessagePopup("MessagePopup"));
        mPopup->setBounds(0, 0, 400, 200);
        mPopup->setVisible(false);
        mPopup->UpdateAfterChildrenLoading();
    }
    // The ASSERT leaves only this helper when the button is missing; the calling test carries on
    // with the failure recorded.
    void Press(size_t index)
    {
        SmartComponent* button = mPopup->GetButton(index);
        ASSERT_NE(button, nullptr);
        button->mouseUp(SmartTest::MouseAt(*button, 1, 1));
    }
    MessagePopup* mPopup = nullptr;
};

TEST_F(MessagePopupTest, AButtonRunsItsCallbackThenClosesOnlyWhenSetTo)
{
    std::vector<std::string> calls;
    mPopup->ShowInfo();
    // Both callbacks return false, so the last argument alone explains why "Keep" leaves the popup
    // open and "Go" closes it.
    mPopup->SetButton(0, "Keep", [&] { calls.push_back("keep"); return false; }, true, false);
    mPopup->SetButton(1, "Go", [&] { calls.push_back("go"); return false; }, true, true);
    mPopup->OpenComponent(std::string());
    EXPECT_TRUE(mPopup->GetTransparentPanel().isVisible()) << "opened over the editor";
    // (900 - 400) / 2 = 250 and (540 - 200) / 2 = 170.
    EXPECT_EQ(mPopup->getPosition(), juce::Point<int>(250, 170)) << "centred";
    Press(0);
    EXPECT_TRUE(mPopup->isVisible());
    Press(1);
    EXPECT_FALSE(mPopup->isVisible()) << "closed whatever the callback answered";
    EXPECT_FALSE(mPopup->GetTransparentPanel().isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"keep", "go"}));

    // There are three buttons, so 3 is the first index out of range.
    EXPECT_THAT([&] { mPopup->SetButton(3, "No", nullptr, true, true); },
                testing::ThrowsMessage<std::out_of_range>(testing::StrEq("array::at")));
}

TEST_F(MessagePopupTest, ShowInfoRestoresTheResetFormAfterAQuestion)
{
    int runs = 0;
    mPopup->SetTitleText("Overwrite ?");
    mPopup->SetMessage("Sure ?");
    // Each button gets a text, a callback and the stay-open setting, so anything ShowInfo fails to
    // reset on one of them shows up below.
    for (size_t i = 0; i < 3; ++i)
        mPopup->SetButton(i, "B" + std::to_string(i), [&] { ++runs; return true; }, true, false);
    mPopup->ShowInfo();
    EXPECT_EQ(mPopup->GetTitleText(), "Info");
    EXPECT_EQ(mPopup->GetMessageText(), "");
    ASSERT_EQ(mPopup->GetButtonCount(), 3u);
    EXPECT_EQ(mPopup->GetButton(0)->GetText(), "Ok");
    EXPECT_TRUE(mPopup->GetButton(0)->isVisible());
    for (size_t i : {1u, 2u})
    {
        EXPECT_EQ(mPopup->GetButton(i)->GetText(), "");
        EXPECT_FALSE(mPopup->GetButton(i)->isVisible());
    }
    mPopup->OpenComponent(std::string());
    Press(0);
    EXPECT_EQ(runs, 0) << "the old callbacks are gone";
    // Button 0 was set to stay open before ShowInfo; closing now shows that this setting was reset
    // as well.
    EXPECT_FALSE(mPopup->isVisible());
}
} // namespace
