// The tooltip managers' registrations and mouse handling: shown at once, refreshed every
// 50 ms, hidden on exit, on a combo box's click and with a deleted component.
#include "TooltipTestSupport.h"

namespace TipTest
{
namespace
{
using SmartTest::MouseAt;

class TooltipManagerTest : public TooltipRig
{
protected:
    // A knob bound to parameter 3 with the controllers' own lines ("P shown: <value> units").
    ViewTest::BoundWidget& MakeKnob()
    {
        mModel.Param(3).mName = "P";
        mModel.Param(3).mValue = 0.5f;
        auto knob = std::make_unique<ViewTest::BoundWidget>(&mAnswering, std::vector<uint32_t>{3}, mJournal, "Knob");
        knob->setBounds(100, 40, 50, 20);
        mParent->addAndMakeVisible(*knob);
        // The reference is taken before the pointer moves into mControls. The knob itself stays
        // where it is on the heap, so the reference holds until Reset() clears mControls.
        ViewTest::BoundWidget& made = *knob;
        ParamTooltipManager::AddComponent(mParamTips.get(), &made, &made);
        mControls.push_back(std::move(knob));
        return made;
    }

    std::vector<std::string> mJournal;
};

TEST_F(TooltipManagerTest, EnterShowsAtOnceTheRefreshFollowsTheValueAndExitHides)
{
    // Without the popup the value is part of the notification, where Shown() can read it.
    MakeMessages().mPopupActive = false;
    ViewTest::BoundWidget& knob = MakeKnob();
    knob.mouseEnter(MouseAt(knob, 1, 1));
    EXPECT_EQ(Shown(), "P shown: 0.5 units");
    EXPECT_TRUE(mParamTips->isTimerRunning());
    EXPECT_EQ(mParamTips->getTimerInterval(), 50);

    // Written straight into the model with no call to the knob, so the new text can only come from
    // the refresh reading the value again.
    mModel.Param(3).mValue = 0.75f; // a wheel turn
    mParamTips->timerCallback();
    EXPECT_EQ(Shown(), "P shown: 0.75 units") << "within one tick";

    knob.mouseExit(MouseAt(knob, 1, 1));
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(mParamTips->isTimerRunning());
    EXPECT_EQ(mParamTips->GetHovered(), nullptr);
}

TEST_F(TooltipManagerTest, AClickOnAComboBoxHidesTheDisplay)
{
    MessageManager& messages = MakeMessages();
    ComboLike combo;
    // Registered without data: such a component has no lines to give, but its clicks still reach
    // the manager.
    ParamTooltipManager::AddComponent(mParamTips.get(), &combo, nullptr);
    UI::SmartComponent plain("Plain");
    ParamTooltipManager::AddComponent(mParamTips.get(), &plain, nullptr);

    // The plain component goes first so that a tooltip is up and a component is hovered; otherwise
    // the combo box's click would have nothing to clear.
    mParamTips->onSmartComponentClicked(&plain, MouseAt(plain, 1, 1));
    EXPECT_TRUE(messages.isVisible()) << "another component's click shows its tooltip";
    EXPECT_EQ(mParamTips->GetHovered(), &plain);

    mParamTips->onSmartComponentClicked(&combo, MouseAt(combo, 1, 1));
    EXPECT_FALSE(messages.isVisible());
    EXPECT_EQ(mParamTips->GetHovered(), nullptr);
    EXPECT_FALSE(mParamTips->isTimerRunning());
}

TEST_F(TooltipManagerTest, ARegistrationKeepsItsFirstDataAndNeedsAManagerAndAnOwner)
{
    MakeMessages();
    ViewTest::BoundWidget& knob = MakeKnob();
    LinesControl& filter = MakeFilter();
    // The knob is already registered with itself as data. This second call offers the filter
    // instead and must change nothing.
    ParamTooltipManager::AddComponent(mParamTips.get(), &knob, &filter);
    EXPECT_EQ(mParamTips->FindRegisteredData(&knob), &knob);
    EXPECT_TRUE(knob.HasListener(mParamTips.get()));
    // A null manager or a null owner is ignored, so the count stays at 2: the knob and the filter.
    ParamTooltipManager::AddComponent(nullptr, &knob, &knob);
    ParamTooltipManager::AddComponent(mParamTips.get(), nullptr, &knob);
    EXPECT_EQ(mParamTips->GetRegisteredCount(), 2u);

    // Keeps the address for the check after the manager is destroyed; the test uses it only to
    // look for a leftover listener.
    const UI::ISmartComponentListener* textTips = mTextTips.get();
    mTextTips->AddComponent(&knob, &knob);
    mTextTips.reset();
    EXPECT_FALSE(knob.HasListener(const_cast<UI::ISmartComponentListener*>(textTips)));
    EXPECT_TRUE(knob.HasListener(mParamTips.get())) << "a destroyed manager leaves only its own registrations";
}

TEST_F(TooltipManagerTest, DeletingTheShownComponentHidesItAndForgetsIt)
{
    MakeMessages().mPopupActive = false;
    // Held here and not in mControls, so that the test can delete the knob while its tooltip is
    // showing.
    auto knob = std::make_unique<ViewTest::BoundWidget>(&mAnswering, std::vector<uint32_t>{3}, mJournal, "Gone");
    mParent->addAndMakeVisible(*knob);
    ParamTooltipManager::AddComponent(mParamTips.get(), knob.get(), knob.get());
    knob->mouseEnter(MouseAt(*knob, 1, 1));
    ASSERT_NE(Shown(), "");

    knob.reset();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(mParamTips->GetRegisteredCount(), 0u);
    EXPECT_EQ(mParamTips->GetHovered(), nullptr);
    // A tick after the deletion must not look the knob up again, or it would log the "not found in
    // map" line.
    mParamTips->timerCallback();
    EXPECT_FALSE(Logged("gui", "not found in map"));
}

TEST_F(TooltipManagerTest, AHoveredComponentMissingFromTheMapIsLogged)
{
    MakeMessages();
    UI::SmartComponent stray("Stray");
    // Adding the listener directly goes round AddComponent(): the manager receives the stray's
    // events but has no map entry for it.
    stray.AddListener(mParamTips.get());
    mParamTips->onSmartComponentDoubleClicked(&stray, MouseAt(stray, 1, 1));
    EXPECT_TRUE(Logged("gui", "Component Stray not found in map, should never happen"));
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(mParamTips->isTimerRunning()) << "the refresh keeps running";
    // Undone by hand, to match the direct AddListener() above.
    stray.RemoveListener(mParamTips.get());
}

TEST_F(TooltipManagerTest, TheTextManagerShowsTheTooltipTextAndHidesOnClick)
{
    MessageManager& messages = MakeMessages();
    // The text tooltips have their own popup switch, apart from the mPopupActive that the
    // parameter tooltips use.
    messages.mTextPopupActive = true;
    Tipped about("About", "About Vexo V");
    mParent->addAndMakeVisible(about);
    about.setBounds(300, 10, 30, 30);
    mTextTips->AddComponent(&about, &about);

    about.mouseEnter(MouseAt(about, 1, 1));
    EXPECT_EQ(Shown(), "About Vexo V");
    EXPECT_TRUE(messages.mPopupShown);
    EXPECT_TRUE(messages.GetPopup().isTimerRunning());
    // Same order as EndShowDelay(), but with the text manager: the popup's timer ends the delay
    // first, then the manager's refresh opens the popup. Swapped, the refresh would come while the
    // delay still runs.
    messages.GetPopup().timerCallback();
    mTextTips->timerCallback();
    EXPECT_EQ(PopupLine(), "About Vexo V");

    // Releasing the button completes the click, which takes down both the notification and the
    // popup.
    about.mouseUp(MouseAt(about, 1, 1));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(PopupLine(), "none");
}
} // namespace

namespace
{
// Counts how often the log formats it.
struct SCountedName
{
    // Mutable because the stream operator receives the name as const and still has to count.
    mutable int mFormatted = 0;
};
std::ostream& operator<<(std::ostream& stream, const SCountedName& name)
{
    ++name.mFormatted;
    return stream << "X";
}
} // namespace

TEST_F(TooltipManagerTest, TheMissingComponentLineNamesItsPlaceAndIsFormattedOnlyWhenEnabled)
{
    const SCountedName name;
    JuceKelvoraLib::TooltipManagerBase::LogMissingComponent("Tooltip", ':', 186, name);
    // The first three arguments are joined as the line's place: "Tooltip", ':' and 186 become
    // "Tooltip:186".
    EXPECT_EQ(CountLogged("gui", "error", "Tooltip:186 [ timerCallback ] Component X not found in map, should never happen"),
              1);
    EXPECT_EQ(name.mFormatted, 1);
    // With the category at except, an error line is dropped. The count staying at 1 shows that the
    // name was not even streamed, so a disabled line costs no formatting.
    Configure("LogInRelease 1\ngui except\n");
    JuceKelvoraLib::TooltipManagerBase::LogMissingComponent("Tooltip", ':', 186, name);
    EXPECT_EQ(name.mFormatted, 1) << "nothing formatted at except";
}
} // namespace TipTest
