// Tabbed groups: the tab buttons and pages switch together by slot, click or mouse entry,
// single toggles switch between a page and an off page, a resizable group fits its base,
// failures at run time are logged and change nothing, and a destroyed page leaves no
// registration behind.

#include "TabbedGroupTestSupport.h"

#include "jucekelvoralib/src/actions/layout/ResizableTabbedGroup.h"

namespace
{
using namespace TabbedGroupSupport;
using DispatchersTest::Invoke;
using JuceKelvoraLib::DeclarativeUI::SignalConnector;
using JuceKelvoraLib::DeclarativeUI::e_void_int;
using JuceKelvoraLib::DeclarativeUI::e_void_void;

class TabbedGroupTest : public TabbedGroupTestBase
{
};

TEST_F(TabbedGroupTest, SlotsAndClicksSwitchButtonsPagesAndSignalsTogether)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\">" + Controllers(3) + "</tabbed_group>")) << Error();
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(Toggles(), "100");
    // Listening starts after the build, so the tab selected by the build leaves no event in the
    // lists compared below.
    ListenToSignals();

    Invoke<e_void_int>(Group(), "SetActive", 2);
    EXPECT_EQ(Shown(), "001");
    EXPECT_EQ(Toggles(), "001");
    // A slot reports the switch and its end. The click further down puts SwitchVisibleByClick in
    // front of the same pair, which is how a listener can tell a user's choice from a programmed
    // one.
    EXPECT_EQ(TakeEvents(), (Events{"SwitchVisible 2", "ChangeFinishedForComponent 2"}));

    Click(ButtonAt(1));
    EXPECT_EQ(Shown(), "010");
    EXPECT_EQ(Toggles(), "010");
    EXPECT_EQ(TakeEvents(), (Events{"SwitchVisibleByClick 1", "SwitchVisible 1", "ChangeFinishedForComponent 1"}));

    // The slot's suffix names the tab by its button. The events of this call and of ResetActive
    // are taken together, so their order is checked too.
    Invoke<e_void_void>(Group(), "SetActivePage_B2");
    Invoke<e_void_void>(Group(), "ResetActive");
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(TakeEvents(), (Events{"SwitchVisible 2", "ChangeFinishedForComponent 2", "SwitchVisible 0",
                                    "ChangeFinishedForComponent 0"}));
}

TEST_F(TabbedGroupTest, AClickThatTurnsTheActiveButtonOffSelectsTheAllOffTab)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\" all-off-idx=\"0\">" + Controllers(3) + "</tabbed_group>"))
        << Error();
    Invoke<e_void_int>(Group(), "SetActive", 2);
    ListenToSignals();
    // Tab 2 is active, so this press turns its button off. The group then selects tab 0, the
    // all-off index, and the signals carry 0 rather than the index of the pressed button.
    Click(ButtonAt(2));
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(Toggles(), "100");
    EXPECT_EQ(TakeEvents(), (Events{"SwitchVisibleByClick 0", "SwitchVisible 0", "ChangeFinishedForComponent 0"}));

    // Without an all-off tab the clicked tab comes back on.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\">" + Controllers(3) + "</tabbed_group>")) << Error();
    // The rebuilt group starts on tab 0, so this is again a press on the active button.
    Click(ButtonAt(0));
    EXPECT_EQ(Toggles(), "100");
}

TEST_F(TabbedGroupTest, AnIndexPastTheTabsThroughASignalIsLoggedAndChangesNothing)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\">" + Controllers(3) + "</tabbed_group>")) << Error();
    DispatchersTest::Calls calls;
    DispatchersTest::RecordingTarget source("Source", calls);
    // The index travels through a real connection, because a failure has to be caught and logged
    // on that path instead of reaching the code that emitted the signal.
    ASSERT_TRUE(SignalConnector(&source, &Group()).Connect("int", "SetActive"));
    ListenToSignals();
    // The two nearest wrong values: 3 is one past the last of three tabs, -1 is one below the
    // first. Their texts differ, so a count of one holds for each.
    for (int index : {3, -1})
    {
        EXPECT_NO_THROW(source.Emit<e_void_int>(index));
        EXPECT_EQ(Errors("Idx " + std::to_string(index) + " not valid for tabbed button group G"), 1) << index;
    }
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(Toggles(), "100");
    EXPECT_TRUE(TakeEvents().empty());
    // Called directly, the selection still throws.
    EXPECT_EQ(UITest::MessageOf(ActionTest::Thrown([&] { Group().SelectIndex(3, false); })),
              "Idx 3 not valid for tabbed button group G");
}

TEST_F(TabbedGroupTest, ShowPageShowsATabUntilTheNextSelection)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\">" + Controllers(3) + "</tabbed_group>")) << Error();
    Invoke<e_void_int>(Group(), "ShowPage", 1);
    // Page 0 stays shown beside page 1: ShowPage adds a page and does not deselect the current
    // one.
    EXPECT_EQ(Shown(), "110");
    EXPECT_TRUE(ButtonAt(1).GetRequestedVisible());
    // Page 2 was hidden already, so the effect to look for is on its button.
    Invoke<e_void_int>(Group(), "HidePage", 2);
    EXPECT_FALSE(ButtonAt(2).GetRequestedVisible());
    // Tab 0 was also the last tab selected before ShowPage. The selection must still be applied
    // again, or page 1 would stay shown.
    Invoke<e_void_int>(Group(), "SetActive", 0);
    EXPECT_EQ(Shown(), "100");
    EXPECT_TRUE(ButtonAt(1).GetRequestedVisible()) << "a selection hides the other pages, not their buttons";
}

TEST_F(TabbedGroupTest, ASingleToggleSwitchesBetweenItsPageAndTheOffPage)
{
    ASSERT_TRUE(BuildGroup(R"(<tabbed_group title="G"><controller control="B0" component="P0" component_off="P1"/>)"
                           "</tabbed_group>"))
        << Error();
    ListenToSignals();
    // With one toggle the slot's index acts as on or off and is not checked against a range: 7
    // turns the button on and -4 turns it off, neither with an error.
    Invoke<e_void_int>(Group(), "SetActive", 7);
    EXPECT_EQ(Shown().substr(0, 2), "10");
    EXPECT_TRUE(ButtonAt(0).GetToggleState());
    // Four signals are being listened to, so this single entry also shows that a lone toggle sends
    // no SwitchVisible and no ChangeFinishedForComponent.
    EXPECT_EQ(TakeEvents(), (Events{"ChangeFinished"}));
    Invoke<e_void_int>(Group(), "SetActive", -4);
    EXPECT_EQ(Shown().substr(0, 2), "01");
    EXPECT_FALSE(ButtonAt(0).GetToggleState());
    EXPECT_EQ(TakeEvents(), (Events{"ChangeFinished"}));

    // Index 1 is refused here, as the group has a single controller, yet SetActivePage_1 below
    // accepts the same index as "on".
    Invoke<e_void_void>(Group(), "HidePage_1");
    EXPECT_EQ(Errors("[ HidePage ] Inavlid index for TabbedGroup::HidePage \n[LOG] ## inIdx = 1\n[LOG] ## mName = G"),
              1);
    EXPECT_EQ(Shown().substr(0, 2), "01");
    Invoke<e_void_void>(Group(), "SetActivePage_1");
    EXPECT_EQ(Shown().substr(0, 2), "10");
    EXPECT_TRUE(ButtonAt(0).GetToggleState());
}

TEST_F(TabbedGroupTest, WiringAndDefaultErrorsStopTheBuild)
{
    struct SCase
    {
        std::string mGroup;
        std::string mError;
    };
    // A default without attributes ends up as index -1. 2147483647 is the largest 32-bit int, so a
    // range check that added one to it would overflow instead of refusing it.
    const SCase cases[] = {
        {R"(<tabbed_group title="G"><controller control="B0" component="P0" component_off="P2"/>)"
         R"(<controller control="B1" component="P1"/></tabbed_group>)",
         "Cannot add another connection when using a tabbed group controlled by one toggle for component G"},
        {"<tabbed_group title=\"G\">" + Controllers(3) + "<default/></tabbed_group>",
         "Idx -1 not valid for tabbed button group G"},
        {"<tabbed_group title=\"G\">" + Controllers(3) + "<default idx=\"2147483647\"/></tabbed_group>",
         "Idx 2147483647 not valid for tabbed button group G"},
    };
    for (const SCase& each : cases)
    {
        EXPECT_FALSE(BuildGroup(each.mGroup)) << each.mGroup;
        EXPECT_EQ(Cause(), each.mError);
    }
    // The page of a default, and a group that shows nothing first.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\">" + Controllers(3) + "<default component=\"P2\"/></tabbed_group>"))
        << Error();
    // The default names a page, and the group finds the tab that belongs to it.
    EXPECT_EQ(Shown(), "001");
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\" set-active-on-show=\"0\">" + Controllers(3) +
                           "<default component=\"P2\"/></tabbed_group>"))
        << Error();
    // With set-active-on-show at 0 the build does not go to the default's page P2, and page 0 is
    // the one shown.
    EXPECT_EQ(Shown(), "100");
}

TEST_F(TabbedGroupTest, MouseEntrySelectsInsteadOfTheClick)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\" select-on-mouse-entry=\"1\">" + Controllers(3) + "</tabbed_group>"))
        << Error();
    ListenToSignals();
    // The press must neither switch nor signal, since entry has taken over its role.
    Click(ButtonAt(1));
    EXPECT_EQ(Shown(), "100");
    EXPECT_TRUE(TakeEvents().empty());
    ButtonAt(2).mouseEnter(ActionTest::MouseWith(ButtonAt(2), 0));
    EXPECT_EQ(Shown(), "001");
    // Entry sends the same three signals as a click, SwitchVisibleByClick included, so listeners
    // need no second case.
    EXPECT_EQ(TakeEvents(), (Events{"SwitchVisibleByClick 2", "SwitchVisible 2", "ChangeFinishedForComponent 2"}));
}

TEST_F(TabbedGroupTest, AResizableGroupFitsItsBaseAroundTheSelectedPage)
{
    struct SCase
    {
        int mFlags;
        int mWidth;
        int mHeight;
    };
    // Bit 1 of the flags fits the width and bit 2 the height; a side that is not fitted keeps its
    // laid-out 1. For page 2 the sums are 100 + 10 = 110 and 50 + 4*5 = 70, so base-h is evaluated
    // as an expression.
    for (const SCase& each : {SCase{3, 110, 70}, SCase{2, 1, 70}, SCase{1, 110, 1}})
    {
        ASSERT_TRUE(BuildGroup(R"(<resizable_tabbed_group title="G" base-component="Base" base-w="10" base-h="4*5" )"
                               "resize-flags=\"" +
                               std::to_string(each.mFlags) + "\">" + Controllers(3) + "</resizable_tabbed_group>"))
            << Error();
        Page(2).setSize(100, 50);
        Invoke<e_void_int>(Group(), "SetActive", 2);
        EXPECT_EQ(Find("Base")->getBounds(), juce::Rectangle<int>(400, 300, each.mWidth, each.mHeight)) << each.mFlags;
    }
    // A resize of the shown page refits.
    Page(2).setSize(120, 60);
    // The group left by the loop has flags 1, so the width becomes 120 + 10 = 130, while the new
    // page height of 60 changes nothing.
    EXPECT_EQ(Find("Base")->getBounds(), juce::Rectangle<int>(400, 300, 130, 1));
}

// As an editor closes: the tree goes first, the builder holding the group after it. Whether
// the pages die inside the base or beside it, the group forgets the dead base and touches no
// freed component (the address-sanitizer build reports any).
TEST_F(TabbedGroupTest, AResizableGroupOutlivingItsTreeForgetsTheBase)
{
    // "Area" is the parent of the pages, so they die as part of the base; "Base" is their parent's
    // sibling, so base and pages die separately.
    for (const char* base : {"Area", "Base"})
    {
        ASSERT_TRUE(BuildGroup(std::string(R"(<resizable_tabbed_group title="G" base-component=")") + base +
                               R"(" base-h="20">)" + Controllers(3) + "</resizable_tabbed_group>"))
            << Error();
        auto& group = dynamic_cast<JuceKelvoraLib::ResizableTabbedGroup&>(Group());
        EXPECT_TRUE(Find(base)->HasListener(&group)) << base;
        // The group is still alive here, which is why the reference taken above may be read after
        // the tree is gone.
        mRoot.reset();
        EXPECT_EQ(group.GetBaseComponent(), nullptr) << base;
        EXPECT_TRUE(group.GetConnections().empty()) << base;
        mLayout.reset();
    }
}

TEST_F(TabbedGroupTest, ADestroyedPageEmptiesTheGroupAndLeavesNoRegistration)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\">" + Controllers(3) + "</tabbed_group>")) << Error();
    TabbedGroup* group = &Group();
    Find("Area")->RemoveChildWithRelativeBounds(&Page(1));
    // Losing one page drops every tab, not just tab 1. The survivors checked next leave out P1,
    // which no longer exists.
    EXPECT_TRUE(group->GetConnections().empty());
    for (const char* survivor : {"B0", "B1", "B2", "P0", "P2"})
        EXPECT_FALSE(Find(survivor)->HasListener(group)) << survivor;

    // With no tabs left even index 0 is out of range.
    Invoke<e_void_int>(*group, "SetActive", 0);
    EXPECT_EQ(Errors("Idx 0 not valid for tabbed button group G"), 1);
    // Hidden first, so that AllVisible would turn it visible again if the group still held the
    // page.
    Page(0).setVisible(false);
    Invoke<e_void_void>(*group, "AllVisible");
    EXPECT_FALSE(Page(0).GetRequestedVisible());

    // The group goes first, the components after it; a click then reaches no freed group.
    mLayout->GetShared().mActions.erase("G");
    // The entry is taken out of the action map before this, so that the map is not left pointing
    // at a deleted group.
    delete group;
    Click(ButtonAt(0));
    // B0 was on, so the press turns it off, and there is no group left to turn it on again.
    EXPECT_FALSE(ButtonAt(0).GetToggleState());
}
} // namespace
