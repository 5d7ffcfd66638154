// Positioners: a discrete parameter's item chooses a named placement of components, kept as
// fractions of their parents' sizes; a relative positioner keeps a component beside another
// by the first of its rules that applies. Build errors, zero-sized and missing parents,
// deleted components and a decimal-comma locale.

#include "LayoutActionsTestSupport.h"

#include "jucekelvoralib/src/actions/layout/Positionner.h"
#include "jucekelvoralib/src/actions/layout/RelativePositionner.h"

#include <clocale>

namespace
{
using namespace LayoutActionsTest;
using DispatchersTest::FakeParamModel;
using DispatchersTest::Invoke;
using JuceKelvoraLib::Positionner;
using JuceKelvoraLib::RelativePositionner;
using JuceKelvoraLib::DeclarativeUI::e_void_void;

// Its item count, three, is what a positioner's layouts list has to match entry for entry, or the
// build is refused.
constexpr uint32_t kThree = FakeParamModel::kThree;

// "Panel" 400 x 300 holds W and V; "Watch" is a separate component to listen to.
std::string Panel()
{
    // W and V are children of Panel, so their fractions come from 400 x 300. Watch lies beside
    // Panel and holds neither, which lets a test make it the positioner's parent without changing
    // what the positions are measured against.
    return Box("Panel", 0, 0, 400, 300, "", Box("W", 100, 40, 50, 20) + Box("V", 0, 0, 50, 20)) +
           Box("Watch", 500, 0, 100, 100);
}

// Items a, b, a of parameter "Three": a puts W at (100, 30), b hides W at (200, 150) and puts
// V at (10, 10).
std::string Positioner(const std::string& parent = "Panel", const std::string& items = "abc")
{
    std::string list;
    // Each character adds one entry in item order, and a character other than 'b' selects layout
    // a. The default "abc" gives a, b, a, while "aab" gives a, a, b.
    for (char item : items)
        list += std::string("<item name=\"") + (item == 'b' ? "b" : "a") + "\"/>";
    // The coordinates are pixels at the size the components' parent has during the build: with
    // Panel at 400 x 300, x 100 is kept as 0.25 and y 30 as 0.1.
    return "<positionner title=\"P\" parent=\"" + parent + "\" param=\"" + std::to_string(kThree) +
           R"(">
        <layout name="a"><component name="W" x="100" y="30"/></layout>
        <layout name="b"><component name="W" x="200" y="150" hide="1"/><component name="V" x="10" y="10"/></layout>
        <layouts>)" +
           list + "</layouts></positionner>";
}

class PositionnerTest : public LayoutActionsTestBase
{
};

TEST_F(PositionnerTest, TheParametersItemChoosesThePlacement)
{
    ASSERT_TRUE(BuildWith(Panel(), Positioner())) << Error();
    // The build already applies the current item's layout, so W has left its own (100, 40) before
    // a parameter change is sent.
    EXPECT_EQ(Bounds("W"), "100 30 50 20");
    mModel.ChangeItem(kThree, 1);
    EXPECT_FALSE(Find("W")->GetRequestedVisible());
    // Hiding does not replace placing: layout b sets W's position as well as its visibility, so W
    // is already in place if it is shown later.
    EXPECT_EQ(Bounds("W"), "200 150 50 20");
    EXPECT_EQ(Bounds("V"), "10 10 50 20");

    // Without "hide" the component is shown; V, which layout a does not name, stays.
    Find("V")->setVisible(false);
    // Items 0 and 2 both name layout a, so this step returns from b to a rather than to a third
    // placement.
    mModel.ChangeItem(kThree, 2);
    EXPECT_TRUE(Find("W")->GetRequestedVisible());
    EXPECT_EQ(Bounds("W"), "100 30 50 20");
    EXPECT_FALSE(Find("V")->GetRequestedVisible());
    EXPECT_EQ(Bounds("V"), "10 10 50 20");
}

TEST_F(PositionnerTest, PositionsFollowTheParentsSize)
{
    ASSERT_TRUE(BuildWith(Panel(), Positioner())) << Error();
    // The panel scales W's size with its own; the positioner then sets W's position.
    Find("Panel")->setSize(600, 600);
    // No parameter change is sent; the resize alone triggers the placement. The fractions 0.25 and
    // 0.1 of 600 x 600 give (150, 60), and W's 50 x 20 becomes 75 x 40 because the panel grew by
    // 1.5 across and by 2 down.
    EXPECT_EQ(Bounds("W"), "150 60 75 40");
}

TEST_F(PositionnerTest, ParameterChangesStillPlaceAfterTheWatchedParentIsGone)
{
    // The parent attribute names the component whose resizing is listened to, not the one that
    // positions are measured against. W and V still belong to Panel here.
    ASSERT_TRUE(BuildWith(Panel(), Positioner("Watch"))) << Error();
    SmartComponent* watch = Find("Watch");
    watch->FindSmartComponentParent()->RemoveChildWithRelativeBounds(watch);
    auto& positionner = *dynamic_cast<Positionner*>(mLayout->FindAction("P"));
    // The positioner gives up its pointer when the watched parent goes away, since keeping it
    // would leave it dangling.
    EXPECT_EQ(positionner.GetParent(), nullptr);
    mModel.ChangeItem(kThree, 1);
    // Half of Panel's 400 x 300 is (200, 150). Watch's size plays no part, which is why the
    // placement still works without it.
    EXPECT_EQ(Bounds("W"), "200 150 50 20");
}

TEST_F(PositionnerTest, APlacedComponentDeletedFirstIsSkipped)
{
    ASSERT_TRUE(BuildWith(Panel(), Positioner())) << Error();
    Find("Panel")->RemoveChildWithRelativeBounds(Find("W"));
    // Layout b names W first and V second, so the missing W has to be stepped over without ending
    // the pass, or V would stay at (0, 0).
    mModel.ChangeItem(kThree, 1);
    EXPECT_EQ(Bounds("V"), "10 10 50 20");
    Find("Panel")->setSize(200, 150);
    // V's fractions 10/400 and 10/300 give (5, 5) at 200 x 150, and its size halves with the
    // panel. The resize path has to skip W just as the parameter path does.
    EXPECT_EQ(Bounds("V"), "5 5 25 10");
    // Destroying the action while W is already gone also runs its teardown with a placed component
    // missing.
    DestroyAction("P");
}

TEST_F(PositionnerTest, AnItemPastTheListAfterTheParameterGrewIsClampedAndLogged)
{
    // The last entry differs from the first two, so clamping to the last layout can be told apart
    // from falling back to the first.
    ASSERT_TRUE(BuildWith(Panel(), Positioner("Panel", "aab"))) << Error();
    // The item is added after the build, when the number of layouts has already been checked
    // against three. With four items the value 1.0 selects item 3, one past the last layout index,
    // 2.
    mModel.Param(kThree).mItems.push_back("d");
    EXPECT_NO_THROW(mModel.Change(kThree, 1.0f));
    // Item 3 is clamped to 2, which is layout b in this list: W is hidden and sits at (200, 150).
    EXPECT_FALSE(Find("W")->GetRequestedVisible());
    EXPECT_EQ(Bounds("W"), "200 150 50 20");
    EXPECT_EQ(Logged("warning", "[Positionner] P : item 3 outside its 3 layouts, layout of item 2 applied"), 1);
}

TEST_F(PositionnerTest, ElementsThatDoNotMatchTheParameterOrTheTreeFailToBuild)
{
    const std::string param = "param=\"" + std::to_string(kThree) + "\"";
    const std::string a = R"(<layout name="a"><component name="W" x="0" y="0"/></layout>)";
    const std::string threeItems = R"(<layouts><item name="a"/><item name="a"/><item name="a"/></layouts>)";
    // Pairs of an element and the text its failure must contain. An element departs from a
    // buildable one in a single respect, so another check does not hide the expected one; a new
    // case should keep to that.
    const std::pair<std::string, std::string> cases[] = {
        {"<positionner title=\"P\" parent=\"Panel\" " + param + ">" + a +
             R"(<layouts><item name="a"/><item name="a"/></layouts></positionner>)",
         "[Positionner] P : expected 3 layouts children"},
        {"<positionner title=\"P\" parent=\"Panel\" param=\"" + std::to_string(FakeParamModel::kLevel) + "\">" + a +
             threeItems + "</positionner>",
         "[Positionner] P : associated parameter should be discrete"},
        {"<positionner title=\"P\" parent=\"Nowhere\" " + param + ">" + a + threeItems + "</positionner>",
         "P: Component Nowhere not found."},
        {"<positionner title=\"P\" parent=\"Panel\" " + param + ">" + a + a + threeItems + "</positionner>",
         "[Positionner] P - layout a already found"},
        {"<positionner title=\"P\" parent=\"Panel\" " + param +
             R"(><layout name="a"><component name="W" x="0" y="0"/><component name="W" x="1" y="1"/></layout>)" +
             threeItems + "</positionner>",
         "[Positionner] P - layout a - component W already found"},
        {"<positionner title=\"P\" parent=\"Panel\" " + param +
             R"(><layout name="a"><component name="Q" x="0" y="0"/></layout>)" + threeItems + "</positionner>",
         "Component Q not found for Positionner P"},
        {"<positionner title=\"P\" parent=\"Panel\" " + param + ">" + a +
             R"(<layouts><item name="a"/><item name="z"/><item name="a"/></layouts></positionner>)",
         "[Positionner] P - layout z not found"},
        {"<positionner title=\"P\" parent=\"Panel\" " + param + ">" + a + "</positionner>",
         "Node (layouts) required not defined"},
    };
    for (const auto& [element, error] : cases)
    {
        EXPECT_FALSE(BuildWith(Panel(), element)) << element;
        // The text is looked for inside the cause instead of being compared whole, so wording
        // placed around it does not fail the test.
        EXPECT_NE(Cause().find(error), std::string::npos) << Cause();
    }
}

// Positioners made outside a build, over components a layout could not describe.
class PositionnerByHandTest : public LayoutActionsTestBase
{
protected:
    void SetUp() override
    {
        LayoutActionsTestBase::SetUp();
        NewModelBuilder();
        // Flat has height but no width, so a y fraction can be computed and an x fraction cannot.
        // Lone is never added to a parent.
        mFlat.setSize(0, 100);
        mFlat.addAndMakeVisible(mW);
        mW.setBounds(0, 0, 0, 10);
        // Create finds components by name in this shared map, so they must be entered before it is
        // called. The map holds plain addresses; the fixture keeps the ownership.
        auto& shared = mLayout->GetShared();
        shared.mComponents["Lone"] = &mLone;
        shared.mComponents["Flat"] = &mFlat;
        shared.mComponents["W"] = &mW;
    }
    // The caller owns the returned pointer. A component that cannot be used makes this throw
    // instead of returning null.
    Positionner* Create(const std::string& component)
    {
        // The text and the document are members so that both outlive this call. The parser is
        // given the string's own writable buffer, so the text must not be changed while the
        // document's nodes are in use.
        mText = "<positionner parent=\"Flat\" param=\"" + std::to_string(kThree) + "\"><layout name=\"a\"><component name=\"" +
                component + R"(" x="100" y="30"/></layout>
            <layouts><item name="a"/><item name="a"/><item name="a"/></layouts></positionner>)";
        mDocument.parse<0>(mText.data());
        return Positionner::Create(mDocument.first_node(), "P", mLayout->GetShared());
    }

    SmartComponent mFlat{"Flat"};
    SmartComponent mW{"W"};
    SmartComponent mLone{"Lone"};
    std::string mText;
    XmlTools::Document mDocument;
};

TEST_F(PositionnerByHandTest, AParentWithoutWidthStoresTheFractionZeroAndWarns)
{
    std::unique_ptr<Positionner> positionner(Create("W"));
    EXPECT_EQ(Logged("warning", "[Positionner] P - component W: its parent has no width"), 1);
    EXPECT_EQ(Logged("warning", "its parent has no height"), 0);
    // The stored fractions are 0 for x and 30/100 = 0.3 for y, so at 200 x 200 W lands at x 0 and
    // y 60. The x of 100 is lost, because no width was there to relate it to.
    mFlat.setSize(200, 200);
    EXPECT_EQ(mW.getX(), 0);
    EXPECT_EQ(mW.getY(), 60);
}

TEST_F(PositionnerByHandTest, AComponentWithoutAParentIsRefused)
{
    // Create throws before it returns, so the delete runs only if the refusal does not happen, and
    // then it prevents a leak.
    EXPECT_EQ(UITest::MessageOf(ActionTest::Thrown([&] { delete Create("Lone"); })),
              "Component Lone has no parent for Positionner P");
}

// Panel holds the target T (50 x 20), the reference Ref (60 x 30 at 100, 100), a second
// reference Ref2 and a gate.
std::string Relatives()
{
    // T starts at (0, 0), so an axis that a rule leaves alone shows up as 0. Ref spans 100 to 160
    // across and 100 to 130 down, the edges that the expected values are built from.
    return Box("Panel", 0, 0, 400, 300, "",
               Box("T", 0, 0, 50, 20) + Box("Ref", 100, 100, 60, 30) + Box("Ref2", 300, 200, 20, 20) +
                   Box("Gate", 0, 250, 10, 10));
}

class RelativePositionnerTest : public LayoutActionsTestBase
{
protected:
    // Looks the action up by title, so a layout with an action titled R must have been built
    // first; a null cast result would be dereferenced.
    RelativePositionner& Relative() const { return *dynamic_cast<RelativePositionner*>(mLayout->FindAction("R")); }
};

TEST_F(RelativePositionnerTest, EachDirectionPlacesTheTargetAgainstItsReference)
{
    struct SCase
    {
        const char* mRule;
        const char* mBounds;
    };
    // The offset is a fraction of T's own size along the direction: bottom gives 130 + 0.5 x 20 =
    // 140, top gives 80 + 10 = 90, left gives 50 - 0.1 x 50 = 45. With adapt_size the other axis
    // is taken from Ref: width 60 at x 100, or height 30 at y 100. Without a direction, top
    // applies.
    const SCase cases[] = {
        {R"(direction="bottom" offset="0.5")", "0 140 50 20"},
        {R"(direction="top")", "0 80 50 20"},
        {R"(direction="top" offset="0.5" adapt_size="1")", "100 90 60 20"},
        {R"(direction="left" offset="-0.1")", "45 0 50 20"},
        {R"(direction="right" adapt_size="1")", "160 100 50 30"},
        {"", "0 80 50 20"},
    };
    for (const SCase& each : cases)
    {
        // Building again for each case puts T back at (0, 0), so no position is carried over from
        // the case before.
        ASSERT_TRUE(BuildWith(Relatives(),
                              "<relative-positionner title=\"R\" comp=\"T\" reference_comp=\"Ref\" " +
                                  std::string(each.mRule) + "/>"))
            << Error();
        EXPECT_EQ(Bounds("T"), each.mBounds) << each.mRule;
    }
}

TEST_F(RelativePositionnerTest, TheOffsetReadsTheSameUnderADecimalCommaLocale)
{
    // The name is copied because a later setlocale call may overwrite the storage it returns.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const bool built = BuildWith(
        Relatives(), R"(<relative-positionner title="R" comp="T" reference_comp="Ref" direction="bottom" offset="0.5"/>)");
    // The locale belongs to the whole process, so it is restored before the assertion, which
    // leaves the test at once when it fails.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(built) << Error();
    // A conversion following the comma locale would stop at the dot and read 0, which would put T
    // at y 130.
    EXPECT_EQ(Bounds("T"), "0 140 50 20");
}

TEST_F(RelativePositionnerTest, TheFirstRuleWhoseGateIsVisibleWins)
{
    const std::string rules = R"(<relative-positionner title="R" comp="T">
        <condition reference_comp="Ref" direction="right" if_comp="Gate"/>
        <condition reference_comp="Ref" direction="bottom" if_comp="Ref2"/></relative-positionner>)";
    ASSERT_TRUE(BuildWith(Relatives(), rules)) << Error();
    // Both gates are visible, so document order decides: the first rule puts T at Ref's right
    // edge, 160, and does not touch y.
    EXPECT_EQ(Bounds("T"), "160 0 50 20");
    Find("Gate")->setVisible(false);
    // Hiding the gate is enough to place T again. The second rule sets only y, to Ref's bottom
    // 130, so x 160 remains from the first rule.
    EXPECT_EQ(Bounds("T"), "160 130 50 20");
    // No rule applies: the target stays.
    Find("Ref2")->setVisible(false);
    // Moving Ref gives the positioner another occasion to place T; with both gates hidden, T must
    // not follow.
    Find("Ref")->setTopLeftPosition(10, 10);
    EXPECT_EQ(Bounds("T"), "160 130 50 20");
}

TEST_F(RelativePositionnerTest, AHiddenReferenceHidesTheTargetWhereItIs)
{
    // Neither rule has a gate, so the first applies throughout. Its hidden reference is passed on
    // to T and does not open the second rule, which would put T at y 200 - 20 = 180.
    ASSERT_TRUE(BuildWith(Relatives(), R"(<relative-positionner title="R" comp="T">
        <condition reference_comp="Ref" direction="bottom"/><condition reference_comp="Ref2" direction="top"/>
        </relative-positionner>)"))
        << Error();
    EXPECT_EQ(Bounds("T"), "0 130 50 20");
    Find("Ref")->setVisible(false);
    EXPECT_FALSE(Find("T")->GetRequestedVisible());
    EXPECT_EQ(Bounds("T"), "0 130 50 20");
    // Without adapting the visibility the target is placed whatever the reference shows.
    ASSERT_TRUE(BuildWith(Relatives(), R"(<relative-positionner title="R" comp="T" reference_comp="Ref"
        direction="bottom" adapt_visibility="0"/>)"))
        << Error();
    Find("Ref")->setVisible(false);
    Find("Ref")->setTopLeftPosition(100, 50);
    EXPECT_TRUE(Find("T")->GetRequestedVisible());
    // Ref's bottom edge is now 50 + 30 = 80, so T has followed a reference that is hidden.
    EXPECT_EQ(Bounds("T"), "0 80 50 20");
}

TEST_F(RelativePositionnerTest, OnceAListenedComponentIsDeletedNothingIsPlaced)
{
    ASSERT_TRUE(BuildWith(Relatives(), R"(<relative-positionner title="R" comp="T">
        <condition reference_comp="Ref" direction="bottom" if_comp="Gate"/></relative-positionner>)"))
        << Error();
    SmartComponent* ref = Find("Ref");
    Find("Panel")->RemoveChildWithRelativeBounds(Find("Gate"));
    // Losing one listened component retires the whole positioner, which also takes itself off Ref
    // although Ref still exists.
    EXPECT_TRUE(Relative().IsDead());
    EXPECT_FALSE(ref->HasListener(&Relative()));
    ref->setTopLeftPosition(100, 10);
    // The slot can still be called on a retired positioner and must do nothing; an active rule
    // would move T to y 10 + 30 = 40.
    Invoke<e_void_void>(Relative(), "reposition");
    EXPECT_EQ(Bounds("T"), "0 130 50 20");
    DestroyAction("R");
}

TEST_F(RelativePositionnerTest, ATargetDeletedFirstIsNotTouched)
{
    ASSERT_TRUE(BuildWith(Relatives(), R"(<relative-positionner title="R" comp="T" reference_comp="Ref" direction="bottom"/>)"))
        << Error();
    Find("Panel")->RemoveChildWithRelativeBounds(Find("T"));
    // Ref is still listened to, so moving it starts a placement that has to notice that T is gone;
    // the direct slot call below takes the same risk.
    Find("Ref")->setTopLeftPosition(100, 10);
    Invoke<e_void_void>(Relative(), "reposition");
    // Unlike a lost reference or gate, a lost target does not mark the positioner as dead.
    EXPECT_FALSE(Relative().IsDead());
}

TEST_F(RelativePositionnerTest, RulesThatCannotBePlacedFailToBuild)
{
    // Direction names are case-sensitive, so "Top" is refused. Giving an offset makes
    // reference_comp mandatory, although a rule with neither is accepted below.
    const std::pair<const char*, const char*> cases[] = {
        {R"(comp="T" reference_comp="Ref" direction="Top")", "Direction Top unknown for Positionner R"},
        {R"(comp="T" offset="0.5")", "reference_comp is mandatory for repositionner R"},
        {R"(comp="T" reference_comp="Nope")", "Component Nope not found for Positionner R"},
        {R"(comp="Nope")", "Component Nope not found for Positionner R"},
        {R"(reference_comp="Ref")", "Attribute (comp) required not defined"},
    };
    for (const auto& [attributes, error] : cases)
    {
        EXPECT_FALSE(BuildWith(Relatives(), "<relative-positionner title=\"R\" " + std::string(attributes) + "/>"))
            << attributes;
        EXPECT_EQ(Cause(), error) << attributes;
    }
    // A rule without reference or options is accepted and places nothing.
    ASSERT_TRUE(BuildWith(Relatives(), R"(<relative-positionner title="R" comp="T"/>)")) << Error();
    EXPECT_EQ(Bounds("T"), "0 0 50 20");
}
} // namespace
