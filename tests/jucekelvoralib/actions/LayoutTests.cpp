// Rows and columns: items packed without gaps at their shares of the container, fixed and
// ratio-keeping items, least sizes and hidden items, resizes of items and of the container,
// the slots, a tabbed group's page changes, build errors, and deletions that leave no
// registration behind.

#include "LayoutActionsTestSupport.h"

namespace
{
using namespace LayoutActionsTest;
using DispatchersTest::Invoke;
using JuceKelvoraLib::DeclarativeUI::e_void_int;
using JuceKelvoraLib::DeclarativeUI::e_void_void;

class LayoutTest : public LayoutActionsTestBase
{
protected:
    // A container "Box" holding the items.
    bool BuildBox(int w, int h, const std::string& items, const std::string& layout, bool hosted = false)
    {
        // The items are nested inside Box because a layout accepts only direct children of its
        // container as items.
        return BuildWith(Box("Box", 0, 0, w, h, "", items), layout, hosted);
    }
    // Joins the bounds of several components into one text, each closed by a bar, so that one
    // comparison covers them all and a failure shows the whole arrangement.
    std::string Items(std::initializer_list<const char*> names) const
    {
        std::string text;
        for (const char* name : names)
            text += Bounds(name) + "|";
        return text;
    }
};

// Counts its packing passes, so that a page change shows how often it re-packs.
class CountingLayout : public Layout
{
public:
    using Layout::Layout;
    // Counts calls and leaves the work to the base class, so the layout packs as usual. A nested
    // pass is counted as well.
    void ResizeLayout(SmartComponent* component) override
    {
        ++mPacks;
        Layout::ResizeLayout(component);
    }
    // Counts each time an item is given bounds, whether or not they differ from those it had.
    void SetItemBounds(SmartComponent* component, int x, int y, int width, int height) override
    {
        ++mPlacements;
        Layout::SetItemBounds(component, x, y, width, height);
    }
    int mPacks = 0;
    int mPlacements = 0;
};

TEST_F(LayoutTest, AColumnFitsItsContainerOrStretchesItemsIntoAFixedHeight)
{
    const std::string items = Box("A", 0, 0, 100, 20) + Box("B", 0, 0, 100, 30) + Box("C", 0, 0, 100, 50);
    const std::string children = R"(<smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/>)";
    struct SCase
    {
        const char* mFixed;
        const char* mBox;
        const char* mItems;
    };
    // Without a fixed height the box shrinks from 200 to the sum of its items, 20 + 30 + 50 = 100.
    // With it the box keeps 200 and the items are stretched in proportion, here doubled to 40, 60
    // and 100. In both cases they take the full width of 300.
    const SCase cases[] = {
        {"0", "0 0 300 100", "0 0 300 20|0 20 300 30|0 50 300 50|"},
        {"1", "0 0 300 200", "0 0 300 40|0 40 300 60|0 100 300 100|"},
    };
    for (const SCase& each : cases)
    {
        ASSERT_TRUE(BuildBox(300, 200, items,
                             "<layout title=\"L\" component=\"Box\" fixed-height=\"" + std::string(each.mFixed) + "\">" +
                                 children + "</layout>"))
            << Error();
        EXPECT_EQ(Bounds("Box"), each.mBox) << each.mFixed;
        EXPECT_EQ(Items({"A", "B", "C"}), each.mItems) << each.mFixed;
    }
}

TEST_F(LayoutTest, ARowOfFixedWidthCarriesTheRoundingToTheNextItem)
{
    ASSERT_TRUE(BuildBox(100, 40, Box("A", 0, 0, 10, 40) + Box("B", 0, 0, 10, 40) + Box("C", 0, 0, 10, 40),
                         R"(<layout title="L" component="Box" horizontal="1" fixed-width="1">
                              <smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/></layout>)"))
        << Error();
    // Each item is due a third of 100, so the ideal edges are 33.3, 66.7 and 100, rounded to 33,
    // 67 and 100. Each width is the distance between rounded edges, which makes the middle one 34.
    // Three widths of 33 would leave a pixel uncovered at the end.
    EXPECT_EQ(Items({"A", "B", "C"}), "0 0 33 40|33 0 34 40|67 0 33 40|");
    EXPECT_EQ(Bounds("Box"), "0 0 100 40");
}

TEST_F(LayoutTest, ARatioKeepingItemFollowsTheRowsHeight)
{
    ASSERT_TRUE(BuildBox(200, 80, Box("R", 0, 0, 40, 80),
                         R"(<layout title="L" component="Box" horizontal="1"><smartcomponent title="R" keep-ratio="1"/></layout>)"))
        << Error();
    // The item is 40 x 80, a ratio of one half, so a row height of 40 gives it a width of 20.
    // Changing the container's size is enough to trigger this.
    Find("Box")->setSize(Find("Box")->getWidth(), 40);
    EXPECT_EQ(Bounds("R"), "0 0 20 40");
    // A second, explicit update must not shrink the item again; it leaves the container fitted to
    // the item's width of 20.
    LayoutNamed().UpdateLayout(true);
    EXPECT_EQ(Bounds("R"), "0 0 20 40");
    EXPECT_EQ(Bounds("Box"), "0 0 20 40");
}

TEST_F(LayoutTest, AnItemBelowItsLeastSizeGetsItAndTheNextStartsAtItsRealEnd)
{
    ASSERT_TRUE(BuildBox(100, 40, Box("A", 0, 0, 10, 40) + Box("B", 0, 0, 10, 40) + Box("C", 0, 0, 10, 40),
                         R"(<layout title="L" component="Box" horizontal="1" fixed-width="1">
                              <smartcomponent title="A" min-length="50"/><smartcomponent title="B"/>
                              <smartcomponent title="C"/></layout>)"))
        << Error();
    // A is due 33.3 but gets its least length of 50. B then starts at 50 and still ends at its own
    // edge of 67, leaving it 17, and C is untouched. The excess comes out of the next item, so the
    // row still adds up to 100.
    EXPECT_EQ(Items({"A", "B", "C"}), "0 0 50 40|50 0 17 40|67 0 33 40|");
}

TEST_F(LayoutTest, AHiddenItemKeepsItsSizeWhereItWouldStartAndTakesNoRoom)
{
    ASSERT_TRUE(BuildBox(300, 200, Box("A", 0, 0, 300, 20) + Box("B", 0, 0, 300, 30) + Box("C", 0, 0, 300, 50),
                         R"(<layout title="L" component="Box">
                              <smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/></layout>)"))
        << Error();
    // Changing the visibility repacks the column without any slot being called.
    Find("B")->setVisible(false);
    // B is parked at 20 with its height of 30 and C starts at the same 20. The box drops to 20 +
    // 50 = 70, and since B kept its size the first arrangement comes back when it is shown again.
    EXPECT_EQ(Items({"A", "B", "C"}), "0 0 300 20|0 20 300 30|0 20 300 50|");
    EXPECT_EQ(Bounds("Box"), "0 0 300 70");
    Find("B")->setVisible(true);
    EXPECT_EQ(Items({"A", "B", "C"}), "0 0 300 20|0 20 300 30|0 50 300 50|");
    EXPECT_EQ(Bounds("Box"), "0 0 300 100");
}

TEST_F(LayoutTest, ItemAttributesThatContradictTheLayoutFailToBuild)
{
    struct SCase
    {
        const char* mHorizontal;
        const char* mItem;
        std::string mError; // empty: accepted
    };
    // A min-length of 0 sets no limit and so does not clash with keep-ratio, while 5 does. In a
    // column min-width alone is refused, but it is accepted with a max-length beside it. The fixed
    // variants are refused by direction in the same way.
    const SCase cases[] = {
        {"0", R"(keep-ratio="1" min-length="5")",
         "Layout item  A: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"0", R"(keep-ratio="1" min-length="0")", ""},
        {"0", R"(keep-ratio="1" fixed-length="1")",
         "Layout item  A: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"0", R"(min-width="5" max-length="40")", ""},
        {"0", R"(min-width="5")",
         "Can't have items with min-width in a vertical layout. Prefer to use min-length instead of min-width or "
         "min-height."},
        {"1", R"(min-height="5")",
         "Can't have items with min-height in an horizontal layout. Prefer to use min-length instead of min-width or "
         "min-height."},
        {"0", R"(fixed-width="1")",
         "Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length instead of fixed-width or "
         "fixed-height."},
        {"1", R"(fixed-height="1")",
         "Can't have items with fixed-height in an horizontal layout. Prefer to use fixed-length instead of "
         "fixed-width or fixed-height."},
    };
    for (const SCase& each : cases)
    {
        const bool built = BuildBox(100, 100, Box("A", 0, 0, 10, 10),
                                    "<layout title=\"L\" component=\"Box\" horizontal=\"" +
                                        std::string(each.mHorizontal) + "\"><smartcomponent title=\"A\" " + each.mItem +
                                        "/></layout>");
        // An entry without an error text has to build, and one with a text has to fail. The cause
        // is read just after a failure and compared whole, including the two spaces before the
        // item's name in some messages.
        EXPECT_EQ(built, each.mError.empty()) << each.mItem;
        if (!built)
        {
            EXPECT_EQ(Cause(), each.mError) << each.mItem;
        }
    }
}

TEST_F(LayoutTest, LengthLimitsBeyondAnIntegerAreClampedAndNonFiniteOnesRefused)
{
    // The attributes are evaluated as expressions. The product is 10 to the power of 18, far
    // beyond an int, and is held at the largest int; the negative minimum becomes 0.
    ASSERT_TRUE(BuildBox(100, 100, Box("A", 0, 0, 10, 10),
                         R"(<layout title="L" component="Box"><smartcomponent title="A" min-length="-5" max-length="1000000 * 1000000 * 1000000"/></layout>)"))
        << Error();
    EXPECT_EQ(LayoutNamed().GetItems()[0].minLength, 0);
    EXPECT_EQ(LayoutNamed().GetItems()[0].maxLength, 2147483647);

    // The division yields no finite number, which no clamping can turn into a length, so the build
    // fails and names the item and the attribute.
    EXPECT_FALSE(BuildBox(100, 100, Box("A", 0, 0, 10, 10),
                          R"(<layout title="L" component="Box"><smartcomponent title="A" max-length="1 / 0"/></layout>)"));
    EXPECT_NE(Cause().find("Layout item A: max-length is not a finite number"), std::string::npos) << Cause();
}

TEST_F(LayoutTest, ChildrenOtherThanItemsGroupsAndReplacementsFailToBuild)
{
    // A group is the walk's: its copies are the items.
    NewModelBuilder();
    // The replacement runs from 1 to 2 and turns "ANUM" into the items A1 and A2. A2 then starts
    // at 10, right below A1, and takes the box's full width.
    ASSERT_TRUE(Build(R"(<constants><string name="NUM" value=""/></constants><components x="0" y="0" w="PW" h="PH">)" +
                      Box("Box", 0, 0, 100, 100, "", Box("A1", 0, 0, 10, 10) + Box("A2", 0, 0, 10, 20)) +
                      R"(</components><actions><layout title="L" component="Box"><group>
                          <replace src="NUM" from="1" to="2"/><smartcomponent title="ANUM"/></group></layout></actions>)"))
        << Error();
    EXPECT_EQ(Bounds("A2"), "0 10 100 20");
    // The title names a component that exists, so it is the kind of element that is refused.
    EXPECT_FALSE(BuildBox(100, 100, Box("A", 0, 0, 10, 10),
                          R"(<layout title="L" component="Box"><button title="A"/></layout>)"));
    EXPECT_EQ(Cause(), "[LAYOUT] Unknown node button");
    // A exists but sits one level deeper, inside Inner, and is therefore not found as an item.
    EXPECT_FALSE(BuildWith(Box("Box", 0, 0, 100, 100, "", Box("Inner", 0, 0, 50, 50, "", Box("A", 0, 0, 10, 10))),
                           R"(<layout title="L" component="Box"><smartcomponent title="A"/></layout>)"));
    EXPECT_EQ(Cause(), "The layout child component A has not been found. Must be a DIRECT child of layout component Box");
    EXPECT_FALSE(BuildBox(100, 100, "", R"(<layout title="L" component="Nowhere"/>)"));
    EXPECT_EQ(Cause(), "The layout component Nowhere has not been found.");
}

// A column of fixed height keeps its own width, and so do its items when it packs them: its
// one item narrows itself, or the box is widened and then packed by the slot.
TEST_F(LayoutTest, AFixedHeightColumnGivesItsItemsItsOwnWidth)
{
    struct SCase
    {
        const char* mWhat;
        std::vector<std::string> mItems;
        const char* mListen;
        std::function<void()> mChange;
        int mWidth;
    };
    // The changes look their components up when they are called, since each case builds a new set.
    // In the first the layout listens to its items and gives A back the width of 300. In the
    // second it does not listen, so the slot is called to hand the new width of 400 to all three
    // items.
    const SCase cases[] = {
        {"its item narrows itself", {"A"}, "1", [&] { Find("A")->setSize(120, Find("A")->getHeight()); }, 300},
        {"the box widened, then packed", {"A", "B", "C"}, "0",
         [&] {
             Find("Box")->setSize(400, 200);
             Invoke<e_void_void>(LayoutNamed(), "resizelayout");
         },
         400},
    };
    for (const SCase& each : cases)
    {
        std::string boxes;
        std::string children;
        for (const std::string& item : each.mItems)
        {
            boxes += Box(item, 0, 0, 100, 20);
            children += "<smartcomponent title=\"" + item + "\"/>";
        }
        ASSERT_TRUE(BuildBox(300, 200, boxes,
                             std::string(R"(<layout title="L" component="Box" fixed-height="1" listen-comps=")") +
                                 each.mListen + "\">" + children + "</layout>"))
            << Error();
        each.mChange();
        // The box is checked as well as the items: a column must not take over the width of an
        // item that narrowed itself.
        EXPECT_EQ(Find("Box")->getWidth(), each.mWidth) << each.mWhat;
        for (const std::string& item : each.mItems)
            EXPECT_EQ(Find(item)->getWidth(), each.mWidth) << each.mWhat << ": " << item << " " << Bounds(item);
    }
}

TEST_F(LayoutTest, AnItemResizedPastTheFixedWidthIsClampedAndTheOthersShrinkInProportion)
{
    ASSERT_TRUE(BuildBox(100, 40, Box("A", 0, 0, 10, 40) + Box("B", 0, 0, 10, 40) + Box("C", 0, 0, 20, 40),
                         R"(<layout title="L" component="Box" horizontal="1" fixed-width="1">
                              <smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/></layout>)"))
        << Error();
    // The row is 100 wide and A asks for 150. It is held at 99 so that something is left for the
    // others, and the three lengths still add up to 100.
    Find("A")->setSize(150, 40);
    const auto& items = LayoutNamed().GetItems();
    // The lengths are kept as fractions, which is why B and C can be narrower than a pixel while
    // A's drawn width is a whole 99.
    EXPECT_NEAR(items[0].length, 99.0f, 1e-3f);
    // B and C had 25 and 50 of the 100; they share the 1 left in that ratio.
    EXPECT_NEAR(items[1].length, 1.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(items[2].length, 2.0f / 3.0f, 1e-3f);
    EXPECT_EQ(Bounds("A"), "0 0 99 40");
    EXPECT_EQ(Bounds("Box"), "0 0 100 40");
}

TEST_F(LayoutTest, TheResizeSlotPacksARowAtItsItemsOwnSizes)
{
    ASSERT_TRUE(BuildBox(300, 40, Box("A", 0, 0, 10, 20) + Box("B", 0, 0, 20, 30) + Box("C", 0, 0, 30, 10),
                         R"(<layout title="L" component="Box" horizontal="1" listen-comps="0">
                              <smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/></layout>)"))
        << Error();
    // A row adds up the widths, 10 + 20 + 30 = 60, and takes the greatest height, 30.
    EXPECT_EQ(Bounds("Box"), "0 0 60 30");
    Find("A")->setSize(50, 45);
    Find("B")->setVisible(false);
    // The slot packs from the sizes the items have now. The visible widths give 50 + 30 = 80 and
    // A's height of 45 becomes the row's. The hidden B takes no room, yet it is placed at 50,
    // where C starts, and gets the new height too.
    Invoke<e_void_void>(LayoutNamed(), "resizelayout");
    EXPECT_EQ(Bounds("Box"), "0 0 80 45");
    EXPECT_EQ(Items({"A", "B", "C"}), "0 0 50 45|50 0 20 45|50 0 30 45|");
}

TEST_F(LayoutTest, AResizeEndIndexPastTheItemsIsIgnoredWithAWarning)
{
    ASSERT_TRUE(BuildBox(300, 200, Box("A", 0, 0, 300, 20) + Box("B", 0, 0, 300, 30) + Box("C", 0, 0, 300, 50),
                         R"(<layout title="L" component="Box">
                              <smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/></layout>)"))
        << Error();
    // Moves A without resizing it, which does not make the layout pack. A stays out of place as a
    // marker: if a refused index packed anyway, A would jump back to the origin.
    Find("A")->setBounds(5, 5, 300, 20);
    for (int index : {7, -1})
        EXPECT_NO_FATAL_FAILURE(Invoke<e_void_int>(LayoutNamed(), "resize-end", index));
    EXPECT_EQ(Bounds("A"), "5 5 300 20");
    // Each refused index is logged exactly once, with its value and the number of items.
    EXPECT_EQ(Logged("warning", "Layout L: resize-end index 7 outside its 3 items"), 1);
    EXPECT_EQ(Logged("warning", "Layout L: resize-end index -1 outside its 3 items"), 1);
    // The index 1 names B, but a valid index repacks the whole column, so A returns to its place
    // as well.
    Invoke<e_void_int>(LayoutNamed(), "resize-end", 1);
    EXPECT_EQ(Bounds("A"), "0 0 300 20");
}

TEST_F(LayoutTest, ALayoutWithoutItemsLeavesItsContainersSize)
{
    // L1 names no container and L2 has one but no items. Fitting a container to no items would
    // collapse it to nothing, so neither the build nor the slot may touch the size.
    ASSERT_TRUE(BuildWith(Box("Box", 0, 0, 300, 200), R"(<layout title="L1"/><layout title="L2" component="Box"/>)"))
        << Error();
    EXPECT_EQ(BoundsOf(*mRoot), "0 0 800 600");
    Invoke<e_void_void>(LayoutNamed("L2"), "resizelayout");
    EXPECT_EQ(Bounds("Box"), "0 0 300 200");
}

TEST_F(LayoutTest, APageChangeOfItsTabbedGroupRepacksOnce)
{
    CountingLayout* counting = nullptr;
    // The factory runs during Build, so the builder it reads the shared data from is the current
    // one by then. The pointer kept here serves to read the counters; the builder holds the
    // action.
    mCustomAction = [&](const XmlTools::Node* element, const std::string& title)
        -> JuceKelvoraLib::DeclarativeUI::ISmartComponentListener* {
        counting = new CountingLayout(title, Layout::GetLayoutAttribute(element, title, mLayout->GetShared()));
        return counting;
    };
    // NewModelBuilder copies the factory into the new builder, so the factory has to be set before
    // this call.
    NewModelBuilder();
    ASSERT_TRUE(Build(TabbedGroupSupport::Pages() + "<actions><tabbed_group title=\"G\">" +
                      TabbedGroupSupport::Controllers(3) +
                      R"(</tabbed_group><counting-layout title="L" component="Area" tabbed-group="G">
                          <smartcomponent title="P0"/><smartcomponent title="P1"/><smartcomponent title="P2"/>
                          </counting-layout></actions>)"))
        << Error();
    // The build has packed already, so the counters go back to 0 and count the page change alone.
    counting->mPacks = 0;
    counting->mPlacements = 0;
    Invoke<e_void_int>(Group(), "SetActive", 2);
    EXPECT_EQ(counting->mPacks, 1);
    // One packing pass and one distribution pass over the three pages, nothing nested.
    EXPECT_LE(counting->mPlacements, 6);
    // The active page starts at the top although two pages come before it in the list, because
    // hidden pages take no room. The area is as high as that one page.
    EXPECT_EQ(Page(2).getY(), 0);
    EXPECT_EQ(Page(2).getHeight(), 100);
    EXPECT_EQ(Find("Area")->getHeight(), 100);
}

TEST_F(LayoutTest, AGroupItCannotConnectToIsLoggedAndTheActionsAfterItStillStart)
{
    // A group whose page-change signal is gone.
    mCustomAction = [](const XmlTools::Node*, const std::string& title)
        -> JuceKelvoraLib::DeclarativeUI::ISmartComponentListener* {
        auto* group = new JuceKelvoraLib::TabbedGroup(title);
        // Without this signal the layout cannot connect its slot to the group, which is the
        // failure under test.
        group->UnregisterSignal("ChangeFinishedForComponent");
        return group;
    };
    // T starts at y = 300 and its positioner is declared after the layout. It can reach 20 only if
    // the layout has fitted Box to its item's height of 20 and the positioner was started after
    // that.
    ASSERT_TRUE(BuildWith(Box("Box", 0, 0, 300, 200, "", Box("A", 0, 0, 300, 20)) + Box("T", 0, 300, 10, 10),
                          R"(<odd-group title="G"/><layout title="L" component="Box" tabbed-group="G">
                               <smartcomponent title="A"/></layout>
                             <relative-positionner title="R" comp="T" reference_comp="Box" direction="bottom"/>)"))
        << Error();
    // The failed connection is reported once as an error, while the build itself succeeds.
    EXPECT_EQ(Logged("error", "Cannot connect signal ChangeFinishedForComponent from TabbedGroup to slot resize-end "
                              "from Layout"),
              1);
    EXPECT_EQ(Bounds("Box"), "0 0 300 20");
    EXPECT_EQ(Bounds("T"), "0 20 10 10") << "told after the layout";
}

TEST_F(LayoutTest, ALayoutSkippedInAHostedBuildDoesNothing)
{
    const std::string items = Box("A", 0, 0, 300, 20) + Box("B", 0, 0, 300, 30);
    // The last argument makes the build a hosted one, which together with ignore-if-hosted leaves
    // the layout without container and items.
    ASSERT_TRUE(BuildBox(300, 200, items,
                         R"(<layout title="L" component="Box" ignore-if-hosted="1">
                              <smartcomponent title="A"/><smartcomponent title="B"/></layout>)",
                         true))
        << Error();
    EXPECT_EQ(LayoutNamed().GetComponent(), nullptr);
    EXPECT_TRUE(LayoutNamed().GetItems().empty());
    // Both slots are still there and can be called; without a container they do nothing.
    Invoke<e_void_void>(LayoutNamed(), "resizelayout");
    Invoke<e_void_int>(LayoutNamed(), "resize-end", 0);
    Find("A")->setSize(300, 60);
    Find("B")->setVisible(false);
    // Box keeps its 200, A has just the size it was given here, and B stays at the origin under A,
    // where it was declared. Nothing was packed at the build or after the changes.
    EXPECT_EQ(Items({"Box", "A", "B"}), "0 0 300 200|0 0 300 60|0 0 300 30|");
    // Index 0 is outside an empty list, but a skipped layout ignores the call without the warning
    // that a working one logs.
    EXPECT_EQ(Logged("warning", "resize-end"), 0);

    // Not hosted, the same element lays out.
    ASSERT_TRUE(BuildBox(300, 200, items,
                         R"(<layout title="L" component="Box" ignore-if-hosted="1">
                              <smartcomponent title="A"/><smartcomponent title="B"/></layout>)"))
        << Error();
    EXPECT_EQ(Items({"Box", "A", "B"}), "0 0 300 50|0 0 300 20|0 20 300 30|");
}

TEST_F(LayoutTest, ADeletedItemOrContainerLeavesNoRegistrationBehind)
{
    const std::string layout = R"(<layout title="L" component="Box">
        <smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/></layout>)";
    const std::string items = Box("A", 0, 0, 300, 20) + Box("B", 0, 0, 300, 30) + Box("C", 0, 0, 300, 50);
    // Losing one item has the same effect as losing the container: the layout lets go of
    // everything at once, container and remaining items included.
    for (const char* deleted : {"B", "Box"})
    {
        ASSERT_TRUE(BuildBox(300, 200, items, layout)) << Error();
        // The pointers are taken before the removal, as the layout gives up its own. When Box is
        // the one deleted, box and a no longer point to live components, so they are used only in
        // the branch for B.
        Layout* action = &LayoutNamed();
        SmartComponent* box = Find("Box");
        SmartComponent* a = Find("A");
        if (std::string(deleted) == "B")
            box->RemoveChildWithRelativeBounds(Find("B"));
        else
            box->FindSmartComponentParent()->RemoveChildWithRelativeBounds(box);
        EXPECT_EQ(action->GetComponent(), nullptr) << deleted;
        EXPECT_TRUE(action->GetItems().empty()) << deleted;
        if (std::string(deleted) == "B")
        {
            // The listener has to be gone from the components that live on; a registration left
            // behind would call a destroyed action later.
            EXPECT_FALSE(a->HasListener(action));
            EXPECT_FALSE(box->HasListener(action));
            // The survivors go on without the layout.
            a->setSize(300, 70);
            a->setVisible(false);
            // The box still has the 20 + 30 + 50 it was fitted to. A working layout would have
            // changed it when A grew and was then hidden.
            EXPECT_EQ(box->getHeight(), 100);
        }
        // The slots and the destruction must also work on a layout that has already let go of its
        // components.
        Invoke<e_void_void>(*action, "resizelayout");
        Invoke<e_void_int>(*action, "resize-end", 0);
        DestroyAction("L");
        // The builder was made with a plain pointer to the root, so it is destroyed before the
        // root.
        mLayout.reset();
        mRoot.reset();
    }
}
} // namespace
