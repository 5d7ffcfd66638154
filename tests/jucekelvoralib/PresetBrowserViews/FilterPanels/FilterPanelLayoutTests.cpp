/*
 * Builds filter panels from strings of XML attributes, fills them with names, and checks where the
 * items land, which of them show and how high the panel becomes. A test goes from BuildPanel to
 * FillWithNames and then reads bounds, visibility or recorded signals, because the items get their
 * names and places from the fill, not from the build. Tests that build several panels call Fresh
 * between them and fetch the panel again, and a SignalLog has to be connected before the call
 * whose signals it checks. Expected numbers are worked out for a panel 300 pixels wide. The last
 * two tests render the panel and read pixels, so they cover drawing as well as geometry.
 */
#include "FilterPanelTestSupport.h"

#include <cmath>

using namespace FilterPanelTest;

namespace
{
// Adds nothing to the fixture; TEST_F takes the suite's name from a class, so the suite needs one
// of its own.
class FilterPanelLayout : public FilterPanelFixture
{
};

// Three columns leave two gaps of 10, so a cell is (300 - 20) / 3 = 93.33 wide and the columns
// start at 0, 103.33 and 206.67. Adding up whole cells of 93 would put the third column at 206
// instead of 207, so the position has to stay a fraction until it is rounded.
TEST_F(FilterPanelLayout, GridColumnsFillTheWidthAndRowsStackByItemHeightAndGap)
{
    SimpleFilledComponent* panel = BuildPanel(R"(elem-by-row="3" padding="10" item-h="20")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d", "e", "f"}), false, true);

    const int xs[] = {0, 103, 207};
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        // Names run along the rows: i % 3 is the column, and the second row starts at 20 + 10 =
        // 30.
        EXPECT_EQ(BoundsOf(*panel, i), juce::Rectangle<int>(xs[i % 3], i < 3 ? 0 : 30, 93, 20));
    }
    // The second row ends at 50, so 20 of these 70 pixels are free space below the items.
    EXPECT_EQ(panel->getHeight(), 70) << "2 rows of 20 and 3 paddings of 10";
    EXPECT_EQ(panel->getWidth(), 300);
}

// Four names in two columns make two rows. Each of the three paddings counts as 10 instead of 5
// and half an item is added: 2 * 20 + 3 * 10 + 10 = 80.
TEST_F(FilterPanelLayout, BottomPaddingDoublesThePaddingAndAddsHalfAnItem)
{
    SimpleFilledComponent* panel = BuildPanel(R"(elem-by-row="2" padding="5" item-h="20" bottom-padding="1")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d"}), false, true);
    EXPECT_EQ(panel->getHeight(), 80);
}

// Without elem-by-row each item is as wide as its text needs and the items flow into rows. The
// expected places are computed from each item's own font, because text widths can differ between
// machines.
TEST_F(FilterPanelLayout, WrappingRowsBreakWhereTheNextItemWouldPassTheWidth)
{
    struct SCase
    {
        const char* mAttributes;
        bool mCross;
    };
    for (const SCase& test : {SCase{R"(item-h="20" padding="4")", false},
                              SCase{R"(item-h="20" padding="4" cross="1" last-element="1" last-element-name="all")",
                                    true}})
    {
        SCOPED_TRACE(test.mAttributes);
        Fresh();
        SimpleFilledComponent* panel = BuildPanel(test.mAttributes);
        ASSERT_NE(panel, nullptr);
        const std::vector<std::string> names = Names({"i", "Strings", "Bass", "Synth Lead", "Keys", "Pad",
                                                      "Sound Effects", "Organ"});
        panel->FillWithNames(names, false, true);
        const size_t count = panel->GetNbItems();
        // The last element is an item of its own behind the eight names, so the second case has
        // nine.
        ASSERT_EQ(count, names.size() + (test.mCross ? 1 : 0));

        // What the rows must be, from the widths of the texts in the items' font.
        const float g = 4;
        int x = 0;
        int row = 0;
        for (size_t i = 0; i < count; ++i)
        {
            SCOPED_TRACE(i);
            const EditableButton& item = *panel->GetItem(i);
            const int text = static_cast<int>(
                std::ceil(item.GetFont().getStringWidthFloat(juce::String(item.GetFullText()))));
            // The text gets 10 pixels of room, and a short one such as "i" is raised to twice the
            // item height, 40.
            int w = std::max(text + 10, 2 * 20);
            // The cross is added after the minimum, so the shortest value is 40 + 30 = 70 wide.
            // The last element gets no room for a cross, hence the test on i + 1.
            if (test.mCross && i + 1 < count)
                w += 30;
            // The gap behind the item counts too, and the comparison is strict: at x 250 an item
            // of 46 still fits, since 250 + 46 + 4 = 300, while one of 47 starts a new row.
            if (static_cast<float>(x + w) + g > 300)
            {
                ++row;
                x = 0;
            }
            EXPECT_EQ(BoundsOf(*panel, i), juce::Rectangle<int>(x, row * 24, w, 20));
            x += w + 4;
        }
        EXPECT_GT(row, 0) << "the names need more than one row";
        EXPECT_EQ(panel->GetItem(0)->getWidth(), test.mCross ? 70 : 40) << "never narrower than twice the height";
    }
}

// An empty fill hides the items but keeps them, which is why GetItem still answers for 0 and 1
// afterwards.
TEST_F(FilterPanelLayout, AnEmptyFillHidesEveryItemAndLeavesTheHeightOfTheScale)
{
    SimpleFilledComponent* panel = BuildPanel(R"(elem-by-row="3" item-h="20" padding="2")");
    ASSERT_NE(panel, nullptr);
    SignalLog log;
    log.Listen(*panel, "IsEmpty");
    panel->FillWithNames(Names({"a", "b"}), false, true);
    panel->FillWithNames({}, false, true);
    EXPECT_EQ(log.Take(), Names({"IsEmpty:0", "IsEmpty:1"}));
    EXPECT_FALSE(panel->GetItem(0)->isVisible());
    EXPECT_FALSE(panel->GetItem(1)->isVisible());
    EXPECT_EQ(panel->getHeight(), 1);

    Fresh();
    // A last element is shown even when there are no names, so this panel reports itself as not
    // empty.
    panel = BuildPanel(R"(item-h="20" last-element="1" last-element-name="More")");
    ASSERT_NE(panel, nullptr);
    SignalLog last;
    last.Listen(*panel, "IsEmpty");
    panel->FillWithNames({}, false, true);
    EXPECT_EQ(last.Take(), Names({"IsEmpty:0"}));
    EXPECT_EQ(panel->GetNames(), Names({"More"}));
    EXPECT_TRUE(panel->GetItem(0)->isVisible());
}

// Items are reused by index: a shorter fill hides the surplus ones and a longer one shows the same
// objects again with new names. The pointers taken after the first fill therefore have to match
// after the third.
TEST_F(FilterPanelLayout, ItemsAreCreatedOnceAndSurplusItemsHideAndReturn)
{
    SimpleFilledComponent* panel = BuildPanel(R"(elem-by-row="5" item-h="20")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d", "e"}), false, true);
    std::vector<EditableButton*> first;
    for (size_t i = 0; i < 5; ++i)
        first.push_back(panel->GetItem(i));

    panel->FillWithNames(Names({"a", "b", "c"}), false, true);
    EXPECT_EQ(panel->GetItemsHeld(), 5u);
    EXPECT_TRUE(panel->GetItem(2)->isVisible());
    EXPECT_FALSE(panel->GetItem(3)->isVisible());
    EXPECT_FALSE(panel->GetItem(4)->isVisible());

    panel->FillWithNames(Names({"v", "w", "x", "y", "z"}), false, true);
    EXPECT_EQ(panel->GetItemsHeld(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(panel->GetItem(i), first[i]) << i;
        EXPECT_TRUE(panel->GetItem(i)->isVisible()) << i;
    }
    // The component's name is made of the panel's title and the index, not of the value shown,
    // which is "z" here.
    EXPECT_EQ(panel->GetItem(4)->getName(), "P filters button4");
}

// The first three rows concern item-h itself; the others give a valid item-h so that the attribute
// after it is what fails. The expected text is searched for inside Cause(), so the words around it
// are free to change.
TEST_F(FilterPanelLayout, BuilderErrorsNameWhatIsWrong)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mError;
    };
    for (const SCase& test : {SCase{R"(elem-by-row="2")", "Attribute (item-h) required not defined"},
                              SCase{R"(item-h="0")", "item-h too small"},
                              SCase{R"(item-h="5000")", "item-h too big"},
                              SCase{R"(item-h="20" elem-by-row="65")", "elem-by-row too big"},
                              SCase{R"(item-h="20" padding="-1")", "padding too small"},
                              SCase{R"(item-h="20" nb-char-before-ellipsize="2000")",
                                    "nb-char-before-ellipsize too big"},
                              SCase{R"(item-h="20" title-bounds="0,0,20000,4")", "title-bounds out of range"},
                              SCase{R"(item-h="20" image-type="../png")", "image-type"}})
    {
        SCOPED_TRACE(test.mAttributes);
        Fresh();
        EXPECT_FALSE(BuildComponents(std::string(kPopup) +
                                     R"(<simplefilledcomponent title="P" x="0" y="0" w="300" h="20" )" +
                           test.mAttributes + "/>"));
        EXPECT_NE(Cause().find(test.mError), std::string::npos) << Cause();
        // A rejected attribute leaves no panel behind, not one with default values.
        EXPECT_EQ(dynamic_cast<SimpleFilledComponent*>(Find("P")), nullptr);
    }
}

// The node has no item-h, which is required, so the build depends on the style supplying it. Both
// give a padding: the node's 6 makes the height 28, where the style's 3 would make it 22.
TEST_F(FilterPanelLayout, TheItemHeightMayComeFromThePredefinedStyle)
{
    ASSERT_TRUE(BuildComponents(
        std::string(kPopup) + R"(<simplefilledcomponent title="P" x="0" y="0" w="300" h="20")"
                              R"( predefined-style="filters" padding="6"/>)",
        R"(<predefined-styles><predefined-style title="filters" item-h="16" padding="3"/></predefined-styles>)"))
        << Error();
    auto* panel = dynamic_cast<SimpleFilledComponent*>(Find("P"));
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a"}), true, true);
    EXPECT_EQ(panel->GetItem(0)->getHeight(), 16);
    EXPECT_EQ(panel->getHeight(), 16 + 2 * 6) << "the node's padding wins over the style's";
}

TEST_F(FilterPanelLayout, BoundsNeedFourNumbersAndAnOptionWithoutThemActsAsOff)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20" title-bounds="1,2,3")");
    ASSERT_NE(panel, nullptr);
    // Three numbers do not fail the build; the bounds are simply absent.
    EXPECT_EQ(panel->GetTitleBounds(), nullptr);

    Fresh();
    panel = BuildPanel(R"(item-h="20" title-bounds="1,2,3" display-title-out-of-element="1")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b"}), false, true);
    const std::vector<std::string> lines = SinkLines();
    // Two items are filled but one line is expected, so the message comes once and not for each
    // item.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("display-title-out-of-element") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(panel->GetItem(0)->GetRelativeChildCount(), 0u) << "no title";

    Fresh();
    panel = BuildPanel(R"(item-h="20" title-bounds="1,2,30,10" display-title-out-of-element="1")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a"}), false, true);
    // The title is found through its item although its parent is the panel. Item 0 sits at 0,0,
    // which is why the title's bounds equal the attribute's numbers.
    auto* title = panel->GetItem(0)->FindOptionalChild("P title a", false);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParentComponent(), panel);
    EXPECT_EQ(title->getBounds(), juce::Rectangle<int>(1, 2, 30, 10));
    EXPECT_EQ(title->GetText(), "a");
}

// The modes are 0 for show, 1 for obscure and 2 for hide. Case matters: "Hide" is not recognised
// and ends as 1, just like "none".
TEST_F(FilterPanelLayout, NotMatchingKeepsObscureForAnyTextButTheThreeNames)
{
    struct SCase
    {
        const char* mText;
        int mMode;
    };
    for (const SCase& test : {SCase{"Hide", 1}, SCase{"hide", 2}, SCase{"show", 0}, SCase{"obscure", 1},
                              SCase{"none", 1}})
    {
        SCOPED_TRACE(test.mText);
        Fresh();
        SimpleFilledComponent* panel = BuildPanel(std::string(R"(item-h="20" not-matching=")") + test.mText + "\"");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetNotMatching(), test.mMode);
    }
}

// The popup wrapper is left out of the XML on purpose. Item 3 is the one checked because it opens
// the second row of a three-column grid, so any layout would have moved it down from 0,0.
TEST_F(FilterPanelLayout, WithoutTheMessagePopupTheBuildFailsAndNothingIsLaidOut)
{
    // The panel's final pass fails the build; the panel built stays.
    EXPECT_FALSE(BuildComponents(
        R"(<simplefilledcomponent title="P" x="0" y="0" w="300" h="20" elem-by-row="3" item-h="20"/>)"));
    EXPECT_TRUE(Logged("Mandatory component MessagePopup not found"));
    auto* panel = dynamic_cast<SimpleFilledComponent*>(Find("P"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetMessagePopup(), nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d"}), false, true);
    EXPECT_EQ(BoundsOf(*panel, 3), juce::Rectangle<int>(0, 0, 20, 20)) << "a square, unplaced";
    panel->setSize(600, 20);
    EXPECT_EQ(BoundsOf(*panel, 3), juce::Rectangle<int>(0, 0, 20, 20)) << "no reference width, no layout";
}

// A row shows four items and a step moves by three, so the last item of one page is the first of
// the next. Ten names give pages starting at 0, 3 and 6, and 6 is the last start because 6 + 4 =
// 10.
TEST_F(FilterPanelLayout, OneRowOnlyPagesByOneItemLessThanARow)
{
    SimpleFilledComponent* panel = BuildPanel(R"(elem-by-row="4" one-row-only="1" item-h="20")");
    ASSERT_NE(panel, nullptr);
    SignalLog log;
    log.Listen(*panel, "DisablePrevious");
    log.Listen(*panel, "DisableNext");
    std::vector<std::string> names;
    for (char c = 'a'; c < 'a' + 10; ++c)
        names.emplace_back(1, c);
    panel->FillWithNames(names, false, true);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(panel->GetItem(i)->isVisible(), i < 4) << i;
    EXPECT_EQ(panel->getHeight(), 20);

    UI::SignalSlotEntry next;
    UI::SignalSlotEntry previous;
    ASSERT_TRUE(panel->GetSlot("ScrollNext", next));
    ASSERT_TRUE(panel->GetSlot("ScrollPrevious", previous));
    // The entry holds its slot in a boost::any, so the cast must name the exact slot type or it
    // throws.
    auto call = [](UI::SignalSlotEntry& entry) { boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)(); };

    struct SStep
    {
        UI::SignalSlotEntry* mSlot;
        int mFirst;
        std::vector<std::string> mEvents;
    };
    // Both signals are sent at each step, even one that does not move: the third is already on the
    // last page and stays at 6.
    const std::vector<SStep> steps = {
        {&next, 3, {"DisablePrevious:0", "DisableNext:0"}},    {&next, 6, {"DisablePrevious:0", "DisableNext:1"}},
        {&next, 6, {"DisablePrevious:0", "DisableNext:1"}},    {&previous, 3, {"DisablePrevious:0", "DisableNext:0"}},
        {&previous, 0, {"DisablePrevious:1", "DisableNext:0"}},
    };
    for (const SStep& step : steps)
    {
        call(*step.mSlot);
        EXPECT_EQ(panel->GetFirstVisibleIndex(), step.mFirst);
        EXPECT_EQ(log.Take(), step.mEvents);
    }
    // One step from the first page shows items 3 to 6; the items before the page are hidden as
    // well as those after it.
    call(next);
    log.Take();
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(panel->GetItem(i)->isVisible(), i >= 3 && i < 7) << i;
    EXPECT_EQ(BoundsOf(*panel, 3).getX(), 0) << "the page's first item in the first column";

    Fresh();
    panel = BuildPanel(R"(elem-by-row="4" one-row-only="1" item-h="20")");
    ASSERT_NE(panel, nullptr);
    SignalLog few;
    few.Listen(*panel, "DisableNext");
    panel->FillWithNames(Names({"a", "b", "c"}), false, true);
    ASSERT_TRUE(panel->GetSlot("ScrollNext", next));
    // Three names do not fill a row of four, so there is no further page to move to.
    call(next);
    EXPECT_EQ(panel->GetFirstVisibleIndex(), 0);
    EXPECT_EQ(few.Take(), Names({"DisableNext:0"}));
}

// Each part has its own colour (selected red, others blue, separator green, panel almost black),
// so a single pixel tells what was drawn there.
TEST_F(FilterPanelLayout, SnapshotShowsCellsGapsAndSeparatorsInTheirColours)
{
    SimpleFilledComponent* panel =
        BuildPanel(R"(elem-by-row="3" padding="10" item-h="20" separator="1" bg-color="FF000010")"
                   R"( item-active-color="FFFF0000" item-bg-color="FF0000FF" separator-color="FF00FF00")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d", "e", "f"}), false, true);
    panel->SelectNames(Names({"b", "f"}), true);
    const juce::Image image = panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f);
    const int xs[] = {0, 103, 207};
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const bool selected = i == 1 || i == 5;
        // Three pixels into the cell is y 33 in the second row, just below the separator, which
        // covers the top of the cells at 30 and 31.
        EXPECT_EQ(image.getPixelAt(xs[i % 3] + 3, (i < 3 ? 0 : 30) + 3).getARGB(),
                  selected ? 0xFFFF0000u : 0xFF0000FFu);
    }
    EXPECT_EQ(image.getPixelAt(97, 10).getARGB(), 0xFF000010u) << "the gap shows the panel";
    EXPECT_EQ(image.getPixelAt(150, 30).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(150, 31).getARGB(), 0xFF00FF00u);
    EXPECT_NE(image.getPixelAt(150, 32).getARGB(), 0xFF00FF00u) << "2 pixels high";
}
} // namespace

namespace
{
// Items whose panel declares a drawable and an icon size, in a grid of three 93-pixel
// cells ((300 - 2 * 10) / 3), each item carrying an icon as a derived panel gives it.
TEST_F(FilterPanelLayout, EachItemDrawsTheDeclaredDrawableInItsCellAndItsIconAtTheScaledSize)
{
    ASSERT_TRUE(BuildComponents(
        std::string(kPopup) +
        R"(<simplefilledcomponent title="P" x="0" y="0" w="300" h="20" elem-by-row="3" padding="10" item-h="20")"
        R"( bg-color="FF000010" item-bg-color="FF0000FF" text-color="FF00FF00" icon-fontsize="12">)"
        R"(<graphics><drawable title="mark" x="76" y="4" w="10" h="12" bg-color="FFFFFF00"/></graphics>)"
        R"(</simplefilledcomponent>)"))
        << Error();
    auto* panel = dynamic_cast<SimpleFilledComponent*>(Find("P"));
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d"}), false, true);
    const float cellWidth = (300.0f - 2 * 10.0f) / 3.0f;
    const float itemHeight = 20.0f;
    // 300 is the layout's own width; 450 scales it by 1.5.
    for (const int width : {300, 450})
    {
        SCOPED_TRACE(width);
        panel->setSize(width, panel->getHeight());
        for (size_t i = 0; i < 4; ++i)
            panel->GetItem(i)->SetIcon("+", true);
        const float scale = static_cast<float>(width) / 300.0f;
        const juce::Image image = panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f);
        for (size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            const juce::Rectangle<int> cell = BoundsOf(*panel, i);
            // At 450 the gaps grow to 15, so a cell is (450 - 30) / 3 = 140 wide; at 300 the 93.33
            // is cut to 93.
            ASSERT_EQ(cell.getWidth(), static_cast<int>((width - 2 * 10 * scale) / 3));
            // The drawable's middle, (81, 10) of a cell at the layout's size, and a point of
            // the cell right of it.
            const auto at = [&](float cellX, float cellY) {
                // Turns a point given at the layout's size into one of the real cell: at 450, x 81
                // becomes 81 / 93.33 * 140 = 121, inside the drawable, which then spans 114 to
                // 129.
                return image.getPixelAt(cell.getX() + static_cast<int>(cellX / cellWidth * cell.getWidth()),
                                        cell.getY() + static_cast<int>(cellY / itemHeight * cell.getHeight()));
            };
            EXPECT_EQ(at(81, 10).getARGB(), 0xFFFFFF00u) << "the drawable inside the cell";
            EXPECT_EQ(at(90, 10).getARGB(), 0xFF0000FFu) << "the cell beside it";
            // The icon, at the item's left, in the text's colour.
            bool iconInk = false;
            // The search stops at a quarter of the cell because the drawable is yellow, which has
            // full green as well, and would be taken for the icon. The cell's blue has no green.
            for (int x = cell.getX(); x < cell.getX() + cell.getWidth() / 4; ++x)
                for (int y = cell.getY(); y < cell.getBottom(); ++y)
                    iconInk = iconInk || image.getPixelAt(x, y).getGreen() > 0x80;
            EXPECT_TRUE(iconInk) << "the icon inside the cell";
            // 12 on an item height of 20 is a ratio of 0.6, so a cell 30 high needs a font of 18.
            EXPECT_FLOAT_EQ(panel->GetItem(i)->GetIconFont().getHeight(),
                            12.0f / itemHeight * static_cast<float>(cell.getHeight()))
                << "the icon follows the item's side";
        }
    }
}
} // namespace
