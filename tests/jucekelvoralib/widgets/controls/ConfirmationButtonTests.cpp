/*
 * Checks a button that asks for confirmation in a message popup before it acts. A press only opens
 * the popup; Ok then plays a press and release on the button, and Cancel drops it. The fixture
 * follows the parameter writes, the MouseUpVoid signal and the listener events, so that a test can
 * show both that a click took effect and that nothing leaked out early. The later tests cover
 * disabled buttons, a button deleted while the popup is open, and a layout without a popup.
 */
#include "../samples/SampleWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/controls/ConfirmationButton.h"

using namespace SampleWidgetTest;
using ButtonTest::LeftButton;
using ButtonTest::MouseAt;
using ButtonTest::Recorder;
using JuceKelvoraLib::ButtonControlled;
using JuceKelvoraLib::ConfirmationButton;

namespace
{
// Two parameters, so that the writes of the reference click stay apart from those of the button
// under test.
constexpr uint32_t kReset = 5;
constexpr uint32_t kPlain = 6;

// The presses and releases the button passes to its listeners, with their positions.
class PressLog : public UI::ISmartComponentListener
{
public:
    PressLog() : ISmartComponentListener("PressLog") {}
    // Plain clicks are not recorded; the tests compare only presses and releases.
    void onSmartComponentClicked(UI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(UI::SmartComponent*, const juce::MouseEvent& event) override
    {
        mEvents.push_back("down " + At(event));
    }
    void onSmartComponentMouseUp(UI::SmartComponent*, const juce::MouseEvent& event) override
    {
        mEvents.push_back("up " + At(event));
    }
    static std::string At(const juce::MouseEvent& event)
    {
        return juce::String(event.position.x).toStdString() + "," + juce::String(event.position.y).toStdString();
    }
    std::vector<std::string> mEvents;
};

class ConfirmationButtonTest : public SampleWidgetFixture
{
protected:
    void SetUp() override
    {
        SampleWidgetFixture::SetUp();
        mBuilder->Add(kReset, "Reset");
        mBuilder->Add(kPlain, "Plain");
    }
    void TearDown() override
    {
        // The listener is a member of this fixture and is destroyed before the members of the base
        // class, so the button must let go of it first. A null mButton means the test has already
        // done so or never made one.
        if (mButton != nullptr)
            mButton->RemoveListener(&mPresses);
        SampleWidgetFixture::TearDown();
    }

    ConfirmationButton* Confirm(const std::string& attributes = "info-text=\"Reset?\"")
    {
        // The component tree takes the button over, so mButton is only a pointer to it and goes
        // stale once the button is removed from mRoot.
        mButton = Adopt(Make<ConfirmationButton>("<confirmationbutton param=\"Reset\" " + attributes + "/>",
                                                 [&](const XmlTools::Node* node, const std::string& name,
                                                     UI::SShared& shared) {
                                                     return ConfirmationButton::Create(node, name, &mMidi, shared);
                                                 },
                                                 60, 20));
        mButton->AddListener(&mPresses);
        mSignals.Watch(*mButton, "MouseUpVoid");
        return mButton;
    }

    void Press(float x = 3, float y = 4) { mButton->mouseDown(MouseAt(*mButton, LeftButton(), x, y)); }

    // What an ordinary click on a bound monostable button writes.
    std::vector<float> PlainClickWrites()
    {
        auto plain = Make<ButtonControlled>("<buttoncontrolled param=\"Plain\" monostable=\"1\"/>",
                                            [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                                                return ButtonControlled::Create(node, name, &mMidi, shared);
                                            },
                                            60, 20);
        const juce::MouseEvent click = MouseAt(*plain, LeftButton(), 3, 4);
        plain->mouseDown(click);
        plain->mouseUp(click);
        return mBuilder->mParams[kPlain].mWrites;
    }

    UiTest::FakeMidiAssignmentManager mMidi;
    ConfirmationButton* mButton = nullptr;
    PressLog mPresses;
    Recorder mSignals;
};

TEST_F(ConfirmationButtonTest, APressAsksAndOnlyOkPlaysTheClick)
{
    Confirm();
    // There is no mouse-up here. The press alone has to bring up the popup, and nothing may reach
    // the parameter or the listeners until it is answered.
    Press();
    EXPECT_EQ(Message(), "Warning / Reset?");
    EXPECT_EQ(ButtonText(0), "Ok");
    EXPECT_EQ(ButtonText(1), "Cancel");
    EXPECT_TRUE(mBuilder->mParams[kReset].mWrites.empty()) << "the press does not reach the button";
    EXPECT_TRUE(mPresses.mEvents.empty());

    // Button 0 is Ok and button 1 is Cancel, as the texts above confirm.
    ClickPopupButton(0);
    const std::vector<float> click = PlainClickWrites();
    // Two empty lists would also compare equal, so the reference must hold at least one write.
    ASSERT_FALSE(click.empty());
    EXPECT_EQ(mBuilder->mParams[kReset].mWrites, click) << "the same writes as a click";
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"MouseUpVoid"});
    // The listeners see the press and the release at the place of the original press, not at that
    // of the click on Ok.
    EXPECT_EQ(mPresses.mEvents, (std::vector<std::string>{"down 3,4", "up 3,4"}));
    EXPECT_EQ(Message(), "") << "Ok closes the popup";
}

TEST_F(ConfirmationButtonTest, CancelLeavesEverythingAsItWas)
{
    Confirm();
    Press();
    ClickPopupButton(1);
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(mBuilder->mParams[kReset].mWrites.empty());
    EXPECT_TRUE(mPresses.mEvents.empty());
    EXPECT_TRUE(mSignals.Take().empty());
}

TEST_F(ConfirmationButtonTest, OkPlaysTheLastPressInWholePixels)
{
    Confirm();
    Press(3, 4);
    // A second press while the popup is open replaces the position kept from the first. It is
    // rounded to whole pixels, 10.6 to 11 and 7.2 to 7.
    Press(10.6f, 7.2f);
    ClickPopupButton(0);
    ASSERT_FALSE(mPresses.mEvents.empty());
    EXPECT_EQ(mPresses.mEvents.front(), "down 11,7");
}

TEST_F(ConfirmationButtonTest, ADisabledButtonAsksNothing)
{
    Confirm();
    mButton->setEnabled(false);
    Press();
    EXPECT_EQ(Message(), "");

    mButton->setEnabled(true);
    // In JUCE a component counts as enabled only if its parents are too, so the button's own flag
    // is not enough.
    mRoot->setEnabled(false);
    Press();
    EXPECT_EQ(Message(), "") << "nor one under a disabled parent";
}

TEST_F(ConfirmationButtonTest, TheButtonIsMonostableWhateverTheLayoutSays)
{
    // The argument replaces the default attributes, so this button has no info-text either; the
    // message below ends after the separator.
    EXPECT_FALSE(Confirm("monostable=\"0\"")->IsToggle());
    Press();
    EXPECT_EQ(Message(), "Warning / ") << "no info-text, an empty message";
}

TEST_F(ConfirmationButtonTest, OkAfterTheButtonWentDoesNothing)
{
    Confirm();
    Press();
    // The listener comes off while the button still exists, and mButton is cleared so that
    // TearDown does not use it. The popup stays open, so Ok arrives for a button that is gone.
    mButton->RemoveListener(&mPresses);
    mRoot->RemoveChildWithRelativeBounds(mButton);
    mButton = nullptr;
    ClickPopupButton(0);
    EXPECT_TRUE(mBuilder->mParams[kReset].mWrites.empty());
    EXPECT_TRUE(mPresses.mEvents.empty());
}

TEST_F(ConfirmationButtonTest, WithoutAPopupAPressIsLoggedAndDoesNothing)
{
    // This button is not put into the tree. It is owned here, so mButton stays null and TearDown
    // has nothing to undo.
    auto button = Make<ConfirmationButton>("<confirmationbutton param=\"Reset\"/>",
                                           [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                                               return ConfirmationButton::Create(node, name, &mMidi, shared);
                                           },
                                           60, 20);
    UI::SmartComponent bare("bare");
    // The search for the popup starts at the given component, which has no children, and throws.
    // The button is still usable afterwards, and the press below must cope with having no popup.
    EXPECT_EQ(UITest::ThrownText([&] { button->InitAfterAllGUILoaded(&bare); }),
              "Mandatory component MessagePopup not found");
    button->mouseDown(MouseAt(*button, LeftButton()));
    EXPECT_TRUE(LogHas("ConfirmationButton m: no MessagePopup"));
    EXPECT_TRUE(mBuilder->mParams[kReset].mWrites.empty());
}
} // namespace
