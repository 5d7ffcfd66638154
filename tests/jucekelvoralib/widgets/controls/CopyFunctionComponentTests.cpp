// The copy-to-function button: its menu, shown through a recording presenter, and the signals
// a chosen item emits.
#include "ButtonTestSupport.h"
#include "../../UiTestSupport.h"
#include "tests/support/Waits.h"

#include "jucekelvoralib/src/widgets/controls/CopyFunctionComponent.h"

#include <gmock/gmock.h>

using namespace ButtonTest;
using JuceKelvoraLib::Vexo::CopyFunctionComponent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
class RecordingMenuPresenter : public JuceKelvoraLib::IMenuPresenter
{
public:
    using IMenuPresenter::Show;
    void Show(juce::Component& target, const std::vector<JuceKelvoraLib::SMenuItem>& items,
              std::function<void(int)> onChosen, const JuceKelvoraLib::SMenuOptions&) override
    {
        mTarget = &target;
        mShown.clear();
        for (const JuceKelvoraLib::SMenuItem& item : items)
            mShown.push_back(std::to_string(item.mId) + " " + item.mText);
        mOnChosen = std::move(onChosen);
        ++mShowCount;
    }
    void Choose(int id) { mOnChosen(id); }

    juce::Component* mTarget = nullptr;
    std::vector<std::string> mShown;
    std::function<void(int)> mOnChosen;
    int mShowCount = 0;
};

class CopyFunctionTest : public ButtonFixture
{
protected:
    std::unique_ptr<CopyFunctionComponent> MakeCopyButton(int32_t index, bool on = true)
    {
        auto button = std::make_unique<CopyFunctionComponent>("Copy", index);
        button->setBounds(0, 0, 60, 20);
        button->SetMenuPresenter(mPresenter);
        if (on)
            button->SetToggleState(true);
        return button;
    }

    // A popup press on the button; the menu it shows, empty when none.
    std::vector<std::string> PopupClick(CopyFunctionComponent& button, juce::ModifierKeys mods = RightButton())
    {
        mPresenter->mShown.clear();
        button.mouseDown(MouseAt(button, mods));
        return mPresenter->mShown;
    }

    std::shared_ptr<RecordingMenuPresenter> mPresenter = std::make_shared<RecordingMenuPresenter>();
    Recorder mRecorder;
};

TEST_F(CopyFunctionTest, TheMenuOffersTheOtherThreeFunctions)
{
    const struct
    {
        int32_t mIndex;
        std::vector<std::string> mItems;
    } cases[] = {
        {0, {"1 Copy to Function 2", "2 Copy to Function 3", "3 Copy to Function 4"}},
        {1, {"1 Copy to Function 1", "2 Copy to Function 3", "3 Copy to Function 4"}},
        {2, {"1 Copy to Function 1", "2 Copy to Function 2", "3 Copy to Function 4"}},
        {3, {"1 Copy to Function 1", "2 Copy to Function 2", "3 Copy to Function 3"}},
        {7, {"1 Copy to Function 1", "2 Copy to Function 2", "3 Copy to Function 3"}},
    };
    for (const auto& c : cases)
    {
        auto button = MakeCopyButton(c.mIndex);
        EXPECT_EQ(PopupClick(*button), c.mItems) << c.mIndex;
        EXPECT_EQ(mPresenter->mTarget, button.get());
        // A Ctrl click is a popup click too.
        EXPECT_EQ(PopupClick(*button, CtrlLeftButton()), c.mItems) << c.mIndex;
    }
}

TEST_F(CopyFunctionTest, OnlyAPopupClickOnAButtonThatIsOnAfterThePressShowsTheMenu)
{
    auto off = MakeCopyButton(0, false);
    EXPECT_THAT(PopupClick(*off), IsEmpty());
    auto on = MakeCopyButton(0);
    EXPECT_THAT(PopupClick(*on, LeftButton()), IsEmpty());

    // A button that switches at the press: the press turns it off, so no menu.
    JuceKelvoraLib::ButtonAttributes atPress;
    atPress.triggerOnMouseDown = true;
    Button::SetToggleAttributes(*on, atPress);
    on->SetToggleState(true);
    EXPECT_THAT(PopupClick(*on), IsEmpty());
    EXPECT_FALSE(on->GetToggleState());
    // ... and a press that turns it on shows it.
    EXPECT_EQ(PopupClick(*on).size(), 3u);

    on->setEnabled(false);
    on->SetToggleState(true);
    EXPECT_THAT(PopupClick(*on), IsEmpty());
    EXPECT_EQ(mPresenter->mShowCount, 1);
}

TEST_F(CopyFunctionTest, AChosenItemEmitsTheNumberThenTheTargetsOwnSignal)
{
    auto button = MakeCopyButton(0);
    for (const char* name : {"CopyTo", "CopyTo1", "CopyTo2", "CopyTo3", "CopyTo4"})
        mRecorder.Watch(*button, name);
    PopupClick(*button);
    mPresenter->Choose(2);
    EXPECT_THAT(mRecorder.Take(), ElementsAre("CopyTo 3", "CopyTo3"));
    // The menu dismissed: nothing.
    PopupClick(*button);
    mPresenter->Choose(0);
    EXPECT_THAT(mRecorder.Take(), IsEmpty());
    // The button gone before the answer came: nothing either.
    PopupClick(*button);
    button.reset();
    mPresenter->Choose(1);
    EXPECT_THAT(mRecorder.Take(), IsEmpty());
}

TEST_F(CopyFunctionTest, OnlyTheSignalsTheLayoutAskedForExist)
{
    auto button = MakeCopyButton(3);
    mRecorder.Watch(*button, "CopyTo2");
    PopupClick(*button);
    mPresenter->Choose(1);
    mPresenter->Choose(2);
    mPresenter->Choose(3);
    EXPECT_THAT(mRecorder.Take(), ElementsAre("CopyTo2"));
    // The button's own state signals are not offered.
    UI::SignalSlotEntry entry;
    EXPECT_FALSE(button->GetSignal("ToggleStateChanged", entry));
}

TEST_F(CopyFunctionTest, RegisteringASignalAgainEndsTheFirstOnesConnections)
{
    auto button = MakeCopyButton(1);
    mRecorder.Watch(*button, "CopyTo");
    ASSERT_TRUE(button->RegisterSignalImpl("CopyTo"));
    PopupClick(*button);
    mPresenter->Choose(1);
    EXPECT_THAT(mRecorder.Take(), IsEmpty());
    mRecorder.Watch(*button, "CopyTo");
    mPresenter->Choose(3);
    EXPECT_THAT(mRecorder.Take(), ElementsAre("CopyTo 4"));
}
} // namespace

namespace
{
// The toolkit's open menu: its window holds the modal state while it is open.
juce::Component* OpenMenu()
{
    return juce::Component::getCurrentlyModalComponent();
}

// Dismisses the open menu and runs the message loop until its window is gone: the toolkit
// deletes the window and delivers the menu's answer in the same turn. False when no menu was
// open or its window stayed.
bool DismissOpenMenu()
{
    juce::Component::SafePointer<juce::Component> menu(OpenMenu());
    if (menu == nullptr || !juce::PopupMenu::dismissAllActiveMenus())
        return false;
    return TestWaits::PumpUntil([&] { return menu == nullptr; });
}

// No message-loop turn runs between a press and the dismissal: the toolkit closes a menu by
// itself at its first tick when the process has never had the keyboard focus (no window
// manager gives it under Xvfb), and a loaded machine can let that tick come in any turn.
TEST_F(CopyFunctionTest, TheToolkitsMenuOpensWithoutHoldingThePressAndADismissalChoosesNothingNeedsDisplay)
{
    // The menu is a window of its own: no other test's window may take its events.
    UiTest::DisplayLock lock;
    auto button = std::make_unique<CopyFunctionComponent>("Copy", 0);
    button->setBounds(100, 100, 60, 20);
    button->addToDesktop(0);
    button->setVisible(true);
    // The toolkit shows a menu only for a target that is on the screen.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return button->isShowing(); }))
        << "needs an X server (scripts/xvfb-run-with-atoms)";
    button->SetToggleState(true);
    mRecorder.Watch(*button, "CopyTo");

    // The press returns with the menu open: no loop inside the handler waits for the choice.
    button->mouseDown(MouseAt(*button, RightButton()));
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_TRUE(DismissOpenMenu());
    EXPECT_THAT(mRecorder.Take(), IsEmpty());

    // A menu still open when the button goes answers nobody.
    button->mouseDown(MouseAt(*button, RightButton()));
    ASSERT_NE(OpenMenu(), nullptr);
    button.reset();
    EXPECT_TRUE(DismissOpenMenu());
    EXPECT_THAT(mRecorder.Take(), IsEmpty());
}
} // namespace
