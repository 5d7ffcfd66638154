// The tips menu: its items, what each choice writes to the shared switches, the confirmed
// removal of every tip, the watched component's preview and the popup it cannot do without.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "HighlightTestSupport.h"

#include "../../../support/RecordingMenuPresenter.h"

#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/tooltips/HighlightMenu.h"

#include <gtest/gtest.h>

namespace
{
using namespace HighlightTest;
using JuceKelvoraLib::HighlightMenu;
using JuceKelvoraLib::MessagePopup;

// The menu needs a popup of exactly this name. The last test leaves this element out and gets a
// failed build.
const std::string kPopup = MessagePopupFixture::PopupElement("MessagePopup", 100, 100, 300, 200);
const std::string kWatched = R"(<smartcomponent title="Tips Help" x="400" y="0" w="40" h="20"/>)";
// The button attribute repeats the title of kWatched, and that is how the menu comes to watch that
// component. The three params bind the menu to the same switches that the container from Roles()
// uses.
const std::string kMenu = R"(<highlightmenu title="Tips" x="300" y="0" w="40" h="20" button="Tips Help">)"
                          R"(<multiple_params param="On" title="highlight-on"/>)"
                          R"(<multiple_params param="Edit" title="highlight-edit"/>)"
                          R"(<multiple_params param="Hover" title="highlight-hover"/></highlightmenu>)";

// BuildMenu must run before Press or Popup, because mMenu stays null until then.
class HighlightMenuTest : public TipFixture
{
protected:
    void BuildMenu(const std::string& actions = "")
    {
        // The popup stands after the menu in the layout, so this build passes only if the menu's
        // search for it does not depend on the order of the elements.
        ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")) + kWatched +
                              kMenu + kPopup,
                              actions))
            << Error();
        mMenu = dynamic_cast<HighlightMenu*>(Find("Tips"));
        ASSERT_NE(mMenu, nullptr);
        // The recording presenter takes the place of a real menu: it keeps the rows it was given
        // and answers when a test calls Choose. The fixture holds its own share of it, so a test
        // can still answer after the menu component has been removed.
        mMenu->SetMenuPresenter(mPresenter);
    }
    void Press() { mMenu->mouseDown(Event(*mMenu, {5, 5})); }
    // The cast is dereferenced unchecked, so this is for layouts that contain kPopup.
    MessagePopup& Popup() { return *dynamic_cast<MessagePopup*>(Find("MessagePopup")); }

    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    HighlightMenu* mMenu = nullptr;
};

// The edit switch changes after the build and before the press. The tick on row 2 therefore proves
// that the menu reads the switches when it opens, not when it is built.
TEST_F(HighlightMenuTest, ItemsAreTickedAsAtThePress)
{
    BuildMenu();
    mModel.SetValue(kEditId, 1.0f);
    Press();
    EXPECT_EQ(mPresenter->Rows(), std::vector<std::string>({"header Sound Design Tips", "1 Show Tips",
                                                            "2 (Advanced) Edit Tips ticked", "separator",
                                                            "3 Remove All"}));
    // Nothing acts before the answer.
    EXPECT_EQ(mModel.mValues[kEditId], 1.0f);
    // The model's own SetValue does not enter mWrites, so an empty list means that opening the
    // menu wrote nothing itself.
    EXPECT_TRUE(mModel.mWrites.empty());
}

// Show Tips flips the first switch and leaves the edit switch alone: (1, 1) becomes (0, 1). Edit
// Tips flips the edit switch, and turning it on turns the tips on as well: (0, 0) becomes (1, 1),
// while (1, 1) becomes (1, 0).
TEST_F(HighlightMenuTest, ChoicesWriteTheSwitches)
{
    const struct
    {
        // The item id given to Choose. 0 is the answer without a choice and must leave both
        // switches as they were.
        int chosen;
        float on, edit;
        float onAfter, editAfter;
    } cases[] = {
        {HighlightMenu::kShowTips, 0, 0, 1, 0}, {HighlightMenu::kShowTips, 1, 1, 0, 1},
        {HighlightMenu::kEditTips, 0, 0, 1, 1}, {HighlightMenu::kEditTips, 1, 1, 1, 0},
        {0, 1, 0, 1, 0},                        {0, 0, 1, 0, 1},
    };
    for (const auto& entry : cases)
    {
        // Each row gets a new root and layout, but the model lives on. Both switches are therefore
        // set again below, after the build.
        MakeBuilder();
        BuildMenu();
        mModel.SetValue(kOnId, entry.on);
        mModel.SetValue(kEditId, entry.edit);
        Press();
        mPresenter->Choose(entry.chosen);
        EXPECT_EQ(mModel.mValues[kOnId], entry.onAfter) << entry.chosen << " " << entry.on << entry.edit;
        EXPECT_EQ(mModel.mValues[kEditId], entry.editAfter) << entry.chosen << " " << entry.on << entry.edit;
    }
}

// The choice writes the first switch through the menu's controller, and the model passes it on to
// the container's view bound to the same id. The region is set first so that the container has a
// mark to light.
TEST_F(HighlightMenuTest, ShowTipsReachesTheContainers)
{
    BuildMenu();
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    Press();
    mPresenter->Choose(HighlightMenu::kShowTips);
    EXPECT_TRUE(ContainerNamed("C")->IsLit());
}

TEST_F(HighlightMenuTest, RemoveAllAsksAndOkRemovesEveryConnectedMark)
{
    // The layout itself joins the menu's signal to the container's slot, so the cleared region at
    // the end shows the whole path from the OK button to the parameter.
    BuildMenu(R"(<actions><connect title="rm" src="Tips" signal="RemoveAll" dest="C" slot="RemoveHighlight"/></actions>)");
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(mMenu->GetSignal("RemoveAll", entry));
    int sent = 0;
    // The entry holds a pointer to the signal inside a boost::any, and the cast throws unless the
    // signature matches exactly. This counter listens next to the connection made by the layout.
    boost::any_cast<UI::Signal<void()>*>(entry.object)->connect([&] { ++sent; });
    Press();
    mPresenter->Choose(HighlightMenu::kRemoveAll);
    EXPECT_EQ(Popup().GetTitleText(), "Remove Tips");
    EXPECT_EQ(Popup().GetMessageText(),
              "Are you sure you want to remove all Sound Design Tips from this preset ?");
    ASSERT_NE(Popup().GetButton(1), nullptr);
    EXPECT_EQ(Popup().GetButton(1)->GetText(), "Cancel");
    // Choosing the item just opens the question; the signal waits for the OK button.
    EXPECT_EQ(sent, 0);
    Click(*Popup().GetButton(0));
    EXPECT_EQ(sent, 1);
    // (-1, -1) is the value of a region without a mark, the same one the fixture starts with.
    EXPECT_EQ(mModel.Region(kRegionId), std::make_pair(-1.0f, -1.0f));
}

// The first half answers with Cancel, the second with OK after the menu has left the layout. In
// both the counter must stay at 0.
TEST_F(HighlightMenuTest, CancelSendsNothingAndAGoneMenuSendsNothing)
{
    BuildMenu();
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(mMenu->GetSignal("RemoveAll", entry));
    int sent = 0;
    boost::any_cast<UI::Signal<void()>*>(entry.object)->connect([&] { ++sent; });
    Press();
    mPresenter->Choose(HighlightMenu::kRemoveAll);
    Click(*Popup().GetButton(1));
    EXPECT_EQ(sent, 0);

    Press();
    mPresenter->Choose(HighlightMenu::kRemoveAll);
    // The menu goes before the answer.
    auto* parent = dynamic_cast<SmartComponent*>(mMenu->getParentComponent());
    ASSERT_NE(parent, nullptr);
    parent->RemoveChildWithRelativeBounds(mMenu);
    // The popup is still in the layout and takes the click below, so its answer has to cope with
    // the menu being gone.
    mMenu = nullptr;
    Click(*Popup().GetButton(0));
    EXPECT_EQ(sent, 0);
}

// Here the menu goes while its item list is still open. With the menu in place, this choice would
// write the first switch, so an empty mWrites shows that the late answer was dropped.
TEST_F(HighlightMenuTest, MenuGoneBeforeTheChoiceTouchesNothing)
{
    BuildMenu();
    Press();
    auto* parent = dynamic_cast<SmartComponent*>(mMenu->getParentComponent());
    parent->RemoveChildWithRelativeBounds(mMenu);
    mPresenter->Choose(HighlightMenu::kShowTips);
    EXPECT_TRUE(mModel.mWrites.empty());
}

// The handlers are called directly, as the watched component would call its listeners. Entering
// writes 1 to the hover switch and sends 1; leaving writes and sends 0.
TEST_F(HighlightMenuTest, WatchedComponentPreviewsTheTips)
{
    BuildMenu();
    SmartComponent* watched = Find("Tips Help");
    EXPECT_EQ(mMenu->GetWatchedComponent(), watched);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(mMenu->GetSignal("DiscreteParameterValueChanged", entry));
    std::vector<int> sent;
    boost::any_cast<UI::Signal<void(int)>*>(entry.object)->connect([&](int value) { sent.push_back(value); });
    mMenu->onSmartComponentMouseEnter(watched, Event(*watched, {2, 2}));
    EXPECT_EQ(mModel.mValues[kHoverId], 1.0f);
    mMenu->onSmartComponentMouseExit(watched, Event(*watched, {2, 2}));
    EXPECT_EQ(mModel.mValues[kHoverId], 0.0f);
    EXPECT_EQ(sent, std::vector<int>({1, 0}));
    mMenu->onSmartComponentMouseEnter(watched, Event(*watched, {2, 2}));
    // A click ends the preview too, without waiting for the mouse to leave.
    mMenu->onSmartComponentClicked(watched, Event(*watched, {2, 2}));
    EXPECT_EQ(mModel.mValues[kHoverId], 0.0f);
    // Another component is ignored.
    mMenu->onSmartComponentMouseEnter(Find("T"), Event(*Find("T"), {2, 2}));
    // The switch was already 0 before this enter, so a preview started by the wrong component
    // would show up as 1.
    EXPECT_EQ(mModel.mValues[kHoverId], 0.0f);

    auto* parent = dynamic_cast<SmartComponent*>(watched->getParentComponent());
    parent->RemoveChildWithRelativeBounds(watched);
    // The menu must let go of the pointer once the watched component is removed.
    EXPECT_EQ(mMenu->GetWatchedComponent(), nullptr);
}

TEST_F(HighlightMenuTest, WithoutMessagePopupTheMenusPassFailsTheBuild)
{
    EXPECT_FALSE(BuildTips(Overlay() + kWatched + kMenu));
    // The text is searched for inside the error, so other words around it do not matter.
    EXPECT_NE(mLayout->GetLastError().find("Mandatory component MessagePopup not found"), std::string::npos)
        << mLayout->GetLastError();
}
} // namespace
