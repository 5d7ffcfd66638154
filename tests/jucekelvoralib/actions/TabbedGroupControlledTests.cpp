// Tabbed groups bound to a discrete parameter: the parameter's item selects the tab, a click
// writes the tab inside one gesture, slots write and select, a frozen group stops following,
// and tabs that do not match the parameter are reported without stopping the build.

#include "TabbedGroupTestSupport.h"

#include "jucekelvoralib/src/actions/layout/ResizableTabbedGroupControlled.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroupControlled.h"

namespace
{
using namespace TabbedGroupSupport;
using DispatchersTest::Invoke;
using JuceKelvoraLib::ResizableTabbedGroupControlled;
using JuceKelvoraLib::DeclarativeUI::e_void_int;
using JuceKelvoraLib::DeclarativeUI::e_void_void;

// The single-toggle test spells this id out as 40 in its layout and in its expected journal, so
// they change together.
constexpr uint32_t kTwo = 40;
constexpr uint32_t kFour = 41;

class TabbedGroupControlledTest : public TabbedGroupTestBase
{
protected:
    void SetUp() override
    {
        TabbedGroupTestBase::SetUp();
        // Both parameters must be in the model before BuildGroup runs, because the build compares
        // their item count with the number of tabs.
        mModel.mParams[kTwo] = {"Two", {"off", "on"}, 0.0f, false, {}};
        mModel.mParams[kFour] = {"Four", {"a", "b", "c", "d"}, 0.0f, false, {}};
    }
    // The attributes go into the opening tag as they stand, so they bring their own quotes. With
    // tabs above 3 the controllers would name buttons and pages that the support layout does not
    // have.
    static std::string Bound(const std::string& attributes = "", uint32_t param = kThree, int tabs = 3)
    {
        return "<tabbed_group title=\"G\" " + attributes + ">" + Controllers(tabs) + "<default param=\"" +
               std::to_string(param) + "\"/></tabbed_group>";
    }
};

TEST_F(TabbedGroupControlledTest, TheParametersItemSelectsTheTab)
{
    ASSERT_TRUE(BuildGroup(Bound())) << Error();
    // The uneven values show that the range is split into equal thirds, not rounded to the nearest
    // step: 0.3 * 3 = 0.9 gives tab 0, although 0.3 lies nearer to 0.5, the step of tab 1, and
    // 0.66 * 3 = 1.98 gives tab 1.
    const std::pair<float, const char*> cases[] = {{0.5f, "010"}, {1.0f, "001"}, {0.3f, "100"}, {0.66f, "010"}};
    for (const auto& [value, shown] : cases)
    {
        mModel.Change(kThree, value);
        EXPECT_EQ(Shown(), shown) << value;
        EXPECT_EQ(Toggles(), shown) << value;
    }
    // Slots that name a tab give way to the parameter.
    mModel.Change(kThree, 0.0f);
    Invoke<e_void_int>(Group(), "SetActive", 2);
    EXPECT_EQ(Shown(), "100");
}

TEST_F(TabbedGroupControlledTest, AClickSwitchesThenWritesItsTabInsideOneGesture)
{
    ASSERT_TRUE(BuildGroup(Bound())) << Error();
    ListenToSignals();
    // Empties the journal, so that what is compared below starts with the click.
    mModel.TakeWrites();
    Click(ButtonAt(2));
    // A tab is written as index / (items - 1): tab 2 of three gives 2 / 2 = 1, and tab 1 below
    // gives 0.5.
    EXPECT_EQ(mModel.TakeWrites(), (Events{"begin 3", "set 3 1 notify", "end 3"}));
    const Events events = TakeEvents();
    // Guards the begin() + 3 below; signals after the first three are not compared.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(Events(events.begin(), events.begin() + 3),
              (Events{"SwitchVisibleByClick 2", "SwitchVisible 2", "ChangeFinishedForComponent 2"}));
    EXPECT_EQ(Shown(), "001");
    Click(ButtonAt(1));
    EXPECT_EQ(mModel.TakeWrites(), (Events{"begin 3", "set 3 0.5 notify", "end 3"}));
}

TEST_F(TabbedGroupControlledTest, ActivatingATabWritesItAndAnIndexPastTheTabsWritesNothing)
{
    ASSERT_TRUE(BuildGroup(Bound("no-change-after-init=\"1\""))) << Error();
    mModel.TakeWrites();
    Invoke<e_void_void>(Group(), "ActivateParameterIdx_1");
    EXPECT_EQ(mModel.TakeWrites(), (Events{"begin 3", "set 3 0.5 notify", "end 3"}));
    EXPECT_EQ(Shown(), "010") << "the slot selects even a frozen group";

    // Index 5 has to be refused before the gesture opens: the empty journal rules out even a begin
    // without its end.
    Invoke<e_void_int>(Group(), "ActivateParameter", 5);
    EXPECT_TRUE(mModel.TakeWrites().empty());
    EXPECT_EQ(Errors("Idx 5 not valid for tabbed button group G"), 1);
    EXPECT_EQ(Shown(), "010");
}

TEST_F(TabbedGroupControlledTest, AFrozenGroupFollowsTheParameterOnlyUntilTheEditorIsBuilt)
{
    // Set before the build, since the frozen group ignores changes that come after it.
    mModel.Param(kThree).mValue = 0.5f;
    ASSERT_TRUE(BuildGroup(Bound("no-change-after-init=\"1\""))) << Error();
    EXPECT_EQ(Shown(), "010") << "the default re-applied the parameter during the build";
    mModel.Change(kThree, 1.0f);
    EXPECT_EQ(Shown(), "010");
    Invoke<e_void_int>(Group(), "SetActive", 0);
    EXPECT_EQ(Shown(), "010");
    // The change to 1 did not move the group but stayed in the model, so the refresh goes to tab 2
    // and not back to the 0.5 of the build.
    Invoke<e_void_void>(Group(), "RefreshParameter");
    EXPECT_EQ(Shown(), "001");
}

TEST_F(TabbedGroupControlledTest, ASingleToggleWritesOnAndOff)
{
    ASSERT_TRUE(BuildGroup(R"(<tabbed_group title="G"><controller control="B0" component="P0" component_off="P1"/>)"
                           "<default param=\"40\"/></tabbed_group>"))
        << Error();
    // One button drives two pages, P0 when on and P1 when off. P2 is not wired to the group, so
    // its digit is cut off.
    EXPECT_EQ(Shown().substr(0, 2), "01");
    mModel.TakeWrites();
    Click(ButtonAt(0));
    EXPECT_EQ(mModel.TakeWrites(), (Events{"begin 40", "set 40 1 notify", "end 40"}));
    EXPECT_EQ(Shown().substr(0, 2), "10");
    Click(ButtonAt(0));
    EXPECT_EQ(mModel.TakeWrites(), (Events{"begin 40", "set 40 0 notify", "end 40"}));
    EXPECT_EQ(Shown().substr(0, 2), "01");
    // With two items the second one starts at 0.5 (0.5 * 2 = 1), so the halfway value counts as
    // on.
    mModel.Change(kTwo, 0.5f);
    EXPECT_EQ(Shown().substr(0, 2), "10");
    EXPECT_TRUE(ButtonAt(0).GetToggleState());
}

TEST_F(TabbedGroupControlledTest, TabsThatDoNotMatchTheParameterFailTheBuildWithTheReason)
{
    // A single toggle counts as two elements, on and off, even without a component_off, so it
    // needs a parameter of two items.
    const struct
    {
        std::string mGroup;
        const char* mError;
    } cases[] = {
        {Bound("", kFour), "There is not as many parameter id as buttons in the tabbed group 'G'. comp: 3 param: 4"},
        // A parameter of one item, which no group of tabs can show.
        {Bound("", FakeParamModel::kOne),
         "There is not as many parameter id as buttons in the tabbed group 'G'. comp: 3 param: 1"},
        {R"(<tabbed_group title="G"><controller control="B0" component="P0"/><default param="3"/></tabbed_group>)",
         "Parameter used for tabbed group 'G' with 2 elements should have 2 items instead of 3"},
    };
    for (const auto& each : cases)
    {
        EXPECT_FALSE(BuildGroup(each.mGroup)) << each.mGroup;
        EXPECT_NE(Error().find(each.mError), std::string::npos) << Error();
    }
}

TEST_F(TabbedGroupControlledTest, AnItemBeyondTheTabsIsLoggedAndNothingLeavesTheNotification)
{
    // Four items reach a group of three tabs through a parameter the check does not see.
    ASSERT_TRUE(BuildGroup(Bound("", kThree))) << Error();
    // Added after the build, whose count check would refuse four items for three tabs. Value 1 now
    // means item 3, one past the last tab.
    mModel.mParams[kThree].mItems.push_back("d");
    EXPECT_NO_THROW(mModel.Change(kThree, 1.0f));
    EXPECT_EQ(Errors("Idx 3 not valid for tabbed button group G"), 1);
    EXPECT_EQ(Shown(), "100");
}

TEST_F(TabbedGroupControlledTest, AResizableGroupRefitsItsBaseToTheParametersPage)
{
    ASSERT_TRUE(BuildGroup("<resizable_tabbed_group title=\"G\">" + Controllers(3) +
                           "<default param=\"3\"/></resizable_tabbed_group>"))
        << Error();
    auto* group = dynamic_cast<ResizableTabbedGroupControlled*>(&Group());
    ASSERT_NE(group, nullptr);
    group->SetBaseComponent(Find("Base"), 10, 20);
    EXPECT_TRUE(Find("Base")->HasListener(group));
    Page(2).setSize(100, 50);
    mModel.Change(kThree, 1.0f);
    // The height is the page's 50 plus the margin of 20. The width keeps its laid-out 1 despite
    // the 10 passed in, the same result as resize-flags 2. Going back to page 0 gives 100 + 20 =
    // 120.
    EXPECT_EQ(Find("Base")->getBounds(), juce::Rectangle<int>(400, 300, 1, 70));
    mModel.Change(kThree, 0.0f);
    EXPECT_EQ(Find("Base")->getBounds(), juce::Rectangle<int>(400, 300, 1, 120));
}
} // namespace
