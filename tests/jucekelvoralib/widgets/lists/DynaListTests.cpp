// The dynamic list built from small layouts: a template "row" 20 high holding a "label" and a
// button "btn", copied into numbered items stacked in a column or flowed into a grid, grown and
// shrunk through its slots, with the template's connections made again inside every copy.

#include "../../DeclarativeUI/LayoutTestSupport.h"
#include "../../DeclarativeUI/SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/effects/Shadower.h"
#include "jucekelvoralib/src/widgets/indicators/Spinner.h"
#include "jucekelvoralib/src/widgets/lists/DynaList.h"
#include "jucekelvoralib/src/widgets/meters/StatusBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace LayoutSupport;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::DynaList;
using JuceKelvoraLib::DynaListAttributes;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// The label fills the upper 10 pixels and the button the lower 10. An item's height is therefore
// 20, and every expected top below is a sum of 20s and paddings.
const char* const kRow = R"(<smartcomponent title="row" x="0" y="0" w="50" h="20">)"
                         R"(<smartcomponent title="label" x="0" y="0" w="50" h="10"/>)"
                         R"(<button title="btn" x="0" y="10" w="20" h="10"/></smartcomponent>)";

// Calls a list's slot as a connected signal does.
class SlotCaller : public UI::Signals
{
public:
    // The names given here are the ones the two Call overloads hand to Connect, so a renamed
    // signal must be changed in both places.
    SlotCaller()
    {
        RegisterSignal("Int", UI::e_void_int, &mInt);
        RegisterSignal("Void", UI::e_void_void, &mVoid);
    }
    // Connects by name through the SignalConnector, so an unknown slot name fails here with the
    // name printed. The ASSERT leaves only this helper: the calling test goes on and fails at its
    // next check.
    static void Call(UI::Slots& target, const std::string& slot, int value)
    {
        // Caller and signal live for this one call. Each call makes a fresh connection, so calling
        // the same slot twice runs it once per call.
        SlotCaller caller;
        ASSERT_TRUE(UI::SignalConnector(&caller, &target).Connect("Int", slot)) << slot;
        caller.mInt(value);
    }
    static void Call(UI::Slots& target, const std::string& slot)
    {
        SlotCaller caller;
        ASSERT_TRUE(UI::SignalConnector(&caller, &target).Connect("Void", slot)) << slot;
        caller.mVoid();
    }

private:
    // Both signals are registered by address, so they must stay in place while a connector uses
    // their owner.
    UI::SignalOf<UI::e_void_int> mInt;
    UI::SignalOf<UI::e_void_void> mVoid;
};

// Builds one list per layout text and reads it back by name. A test that builds a second layout
// calls Fresh() in between; List() and Item() then reach the new list.
class DynaListTest : public LayoutTestBase
{
protected:
    // A list "list" 100 high (its template fits) with the attributes, the template and the "signals" child.
    bool BuildList(const std::string& attributes, const std::string& templateXml = kRow,
                   const std::string& signals = "", int width = 200)
    {
        // The list always asks for the template "row", so templateXml needs a direct child of that
        // title or the build fails. The height of 100 is only a start: layout replaces it with the
        // height of the items and paddings.
        return Build(R"(<components x="0" y="0" w="PW" h="PH"><dynalist title="list" x="0" y="0" w=")" +
                     std::to_string(width) + R"(" h="100" template-comp="row" )" + attributes + ">" + templateXml +
                     signals + "</dynalist></components>");
    }
    // Looked up again at each call, so no pointer to an earlier build is kept. It needs a
    // successful BuildList first, because the cast's result is dereferenced.
    DynaList& List() { return *dynamic_cast<DynaList*>(Find("list")); }
    SmartComponent& Item(size_t index)
    {
        // The index must be below GetItemCount(); the expectation prints the index when no item is
        // there.
        SmartComponent* item = List().GetItem(index);
        EXPECT_NE(item, nullptr) << index;
        return *item;
    }
    // Corners are relative to the item's parent and come in item order. Hidden items are included,
    // so the result has GetItemCount() entries whatever is shown.
    std::vector<juce::Point<int>> Positions()
    {
        std::vector<juce::Point<int>> positions;
        for (size_t i = 0; i < List().GetItemCount(); ++i)
            positions.push_back(Item(i).getPosition());
        return positions;
    }
    std::vector<std::string> ItemNames()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < List().GetItemCount(); ++i)
            names.push_back(Item(i).getName().toStdString());
        return names;
    }
    // Makes one connect element, which callers wrap in a signals element. The values are pasted in
    // without escaping, so they must be plain names.
    static std::string Connect(const std::string& src, const std::string& signal, const std::string& dest,
                               const std::string& slot)
    {
        return R"(<connect src=")" + src + R"(" signal=")" + signal + R"(" dest=")" + dest + R"(" slot=")" + slot +
               R"("/>)";
    }
    // Counts each log line that holds the text anywhere in it, so a short prefix such as "list:
    // Resize" covers every message that begins with it.
    size_t GuiErrorLines(const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    static void Click(SmartComponent& component)
    {
        component.mouseDown(SmartTest::MouseAt(component, 2, 2));
        // The press may already have deleted it; a release then has nothing to reach.
        juce::Component::SafePointer<juce::Component> alive(&component);
        if (alive != nullptr)
            component.mouseUp(SmartTest::MouseAt(component, 2, 2));
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
};

TEST_F(DynaListTest, ColumnAndGridPlaceTheVisibleItems)
{
    ASSERT_TRUE(BuildList(R"(padding="5" initial-nb-elem="3")")) << Error();
    // The padding comes before each item: 5, then 5 + 20 + 5 = 30, then 30 + 20 + 5 = 55.
    EXPECT_EQ(Positions(), (std::vector<juce::Point<int>>{{0, 5}, {0, 30}, {0, 55}}));
    // One more padding follows the last item: 55 + 20 + 5 = 80.
    EXPECT_EQ(List().getHeight(), 80);
    EXPECT_EQ(Item(0).getWidth(), 200) << "a column's items take the list's width";

    Item(1).setVisible(false);
    // The hidden item keeps its index but takes neither height nor padding. The tops are then 5
    // and 30, and the list ends at 30 + 20 + 5 = 55.
    List().UpdateLayoutFrom(0);
    EXPECT_EQ(Item(2).getY(), 30) << "the third takes the hidden second's place";
    EXPECT_EQ(List().getHeight(), 55);

    Fresh();
    ASSERT_TRUE(BuildList(R"(padding="4" initial-nb-elem="3" display="grid")", kRow, "", 120)) << Error();
    // In a width of 120 the second item starts at 4 + 50 + 4 = 58 and ends at 108. A third would
    // begin at 112 and end at 162, so it wraps to the next line at 4 + 20 + 4 = 28.
    EXPECT_EQ(Positions(), (std::vector<juce::Point<int>>{{4, 4}, {58, 4}, {4, 28}}));
    EXPECT_EQ(List().getHeight(), 52);
    EXPECT_EQ(Item(0).getWidth(), 50) << "a grid keeps the template's width";

    Fresh();
    // The value differs from "grid" only in its capital letter and gives a column, with x at 0 and
    // tops 24 apart.
    ASSERT_TRUE(BuildList(R"(padding="4" initial-nb-elem="3" display="Grid")", kRow, "", 120)) << Error();
    EXPECT_EQ(Positions(), (std::vector<juce::Point<int>>{{0, 4}, {0, 28}, {0, 52}})) << "exact match only";
}

TEST_F(DynaListTest, ResizeRemakesTheNumberedCopies)
{
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="5")")) << Error();
    SlotCaller::Call(List(), "Resize", 2);
    // An item is named by its index followed by the template's name, and shrinking removes from
    // the back, so the numbers left are still 0 to count - 1.
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"0row", "1row"}));
    EXPECT_EQ(List().getHeight(), 40);
    SlotCaller::Call(List(), "Resize", 5);
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"0row", "1row", "2row", "3row", "4row"}));
    // Sub-components get their item's number too, which keeps their names distinct between copies:
    // the label of item 3 is "3label".
    SmartComponent* label = Item(3).FindOptionalChild("3label", false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParentComponent(), &Item(3));
    EXPECT_NE(Item(3).FindOptionalChild("3btn", false), nullptr);
    // The template stays in the list as a hidden component. A copy must not inherit that hidden
    // state, or no item would show.
    EXPECT_FALSE(List().GetTemplate()->isVisible());
    EXPECT_TRUE(Item(3).isVisible());
    EXPECT_TRUE(label->isVisible()) << "the sub-components keep the template's visibility";
    // Five items of 20 with no padding make 100; the hidden template adds nothing.
    EXPECT_EQ(List().getHeight(), 100);
}

TEST_F(DynaListTest, AnEmptyListIsAsHighAsItsPadding)
{
    // Without initial-nb-elem the list starts with no items.
    ASSERT_TRUE(BuildList(R"(padding="10")")) << Error();
    EXPECT_EQ(List().GetItemCount(), 0u);
    // The asked height of 300 does not last, since the layout run by the resize sets the height
    // from the items, here a single padding of 10.
    List().setSize(150, 300);
    EXPECT_EQ(List().getHeight(), 10) << "the list's own resize lays out the empty list";
    // Deleting from an empty list must leave count and height as they are.
    SlotCaller::Call(List(), "DeleteBack");
    EXPECT_EQ(List().getHeight(), 10);
    EXPECT_EQ(List().GetItemCount(), 0u);
}

TEST_F(DynaListTest, ThePaddingFollowsTheUiScale)
{
    // The base's layout is dropped before its root is replaced, and NewBuilder() runs once the new
    // root is in place, so BuildList works under the scaled view.
    mLayout.reset();
    auto view = std::make_unique<UI::ViewComp>("root");
    view->GetRenderState().mUIScale = 1.5f;
    mRoot = std::move(view);
    mRoot->setSize(800, 600);
    NewBuilder();
    ASSERT_TRUE(BuildList(R"(padding="5" initial-nb-elem="2")")) << Error();
    EXPECT_EQ(List().GetScaledPadding(), 7) << "7.5 truncated";
    EXPECT_EQ(Item(0).getY(), 7);
    // Only the padding is scaled here; the item's height stays 20, which puts the second top at 34
    // and not at 7 + 30 + 7.
    EXPECT_EQ(Item(1).getY(), 7 + 20 + 7);
}

TEST_F(DynaListTest, BuildErrors)
{
    // Each pair is the list's children and a text that must occur somewhere in the build's cause.
    // In the first pair "row" exists but sits inside "holder", so a search that went deeper than
    // direct children would wrongly accept it.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<smartcomponent title="holder" x="0" y="0" w="50" h="20">)" + std::string(kRow) + "</smartcomponent>",
         "list: can't find template_comp 'row'. Must be a direct child of list."},
        {std::string(kRow) + R"(<signals><connect src="btn" signal="ToggleOn" dest="label"/></signals>)",
         "connect: Attribute (slot) required not defined"},
    };
    for (const auto& [children, message] : cases)
    {
        Fresh();
        EXPECT_FALSE(BuildList(R"(initial-nb-elem="1")", children)) << message;
        EXPECT_NE(Cause().find(message), std::string::npos) << Cause();
    }
    Fresh();
    // The attribute is refused when above the limit, whereas the Resize slot clamps such a number
    // and logs it.
    EXPECT_FALSE(BuildList(R"(initial-nb-elem="5000")"));
    EXPECT_NE(Cause().find("attribute initial-nb-elem too big: 5000 (max 1024)"), std::string::npos) << Cause();
    Fresh();
    EXPECT_FALSE(BuildList(R"(padding="20000")"));
    EXPECT_NE(Cause().find("attribute padding too big: 20000 (max 16384)"), std::string::npos) << Cause();
}

TEST_F(DynaListTest, ConnectionsStayInsideEachCopy)
{
    // The connections use the template's own names, without numbers; each copy resolves them to
    // its own "0btn", "1btn" and so on.
    const std::string signals = "<signals>" + Connect("btn", "ToggleStateChanged", "label", "SetDisabled") +
                                Connect("btn", "ToggleStateChanged", "row", "SetHeight") + "</signals>";
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="3")", kRow, signals)) << Error();
    auto* button = dynamic_cast<Button*>(Item(2).FindOptionalChild("2btn", false));
    ASSERT_NE(button, nullptr);
    button->SetToggleState(true);
    // Only copy 2's button was switched, so only its label may be disabled. A connection shared
    // between copies would disable the others too.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Item(i).FindOptionalChild(std::to_string(i) + "label", false)->isEnabled(), i != 2) << i;
    // The button's on state reaches SetHeight as 1, which becomes the copy's height.
    EXPECT_EQ(Item(2).getHeight(), 1) << "src or dest equal to the template's name is the copy itself";
    EXPECT_EQ(Item(1).getHeight(), 20);
    // No layout is asked for by hand: 20 + 20 + 1 = 41 holds only if the list reacts to an item's
    // change of size.
    EXPECT_EQ(List().getHeight(), 20 + 20 + 1) << "the copy's resize re-laid out the list";
}

TEST_F(DynaListTest, AConnectionToAMissingSourceFailsAtTheFirstCopy)
{
    // The first connection names a source that does not exist and the second is valid, which shows
    // whether making connections goes on after a failure.
    const std::string signals = "<signals>" + Connect("btnx", "ToggleOn", "label", "SetDisabledVoid") +
                                Connect("btn", "ToggleStateChanged", "label", "SetDisabled") + "</signals>";
    EXPECT_FALSE(BuildList(R"(initial-nb-elem="3")", kRow, signals));
    // The name in the message already has the number 0, so the lookup happens inside the first
    // copy and not in the template.
    EXPECT_NE(Cause().find("list: can't find signal src 0btnx"), std::string::npos) << Cause();

    // From a slot the failure is logged under the list's name; the copy stays, unconnected.
    Fresh();
    // With no initial items the same wrong connection does not stop the build, because connections
    // are resolved only when a copy is made.
    ASSERT_TRUE(BuildList("", kRow, signals)) << Error();
    SlotCaller::Call(List(), "EmplaceBack");
    EXPECT_EQ(GuiErrorLines("list EmplaceBack: list: can't find signal src 0btnx"), 1u);
    ASSERT_EQ(List().GetItemCount(), 1u);
    auto* button = dynamic_cast<Button*>(Item(0).FindOptionalChild("0btn", false));
    ASSERT_NE(button, nullptr);
    // Had the second connection been made, this would disable the label.
    button->SetToggleState(true);
    EXPECT_TRUE(Item(0).FindOptionalChild("0label", false)->isEnabled()) << "the later connection is not made";
}

TEST_F(DynaListTest, ResizeOutsideTheRangeIsClamped)
{
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="3")")) << Error();
    // A negative size counts as 0 and is not logged, unlike a size above the limit.
    SlotCaller::Call(List(), "Resize", -1);
    EXPECT_EQ(List().GetItemCount(), 0u);
    EXPECT_EQ(GuiErrorLines("list: Resize"), 0u);
    SlotCaller::Call(List(), "Resize", 1000000);
    EXPECT_EQ(List().GetItemCount(), DynaList::kMaxItems);
    EXPECT_EQ(GuiErrorLines("list: Resize 1000000"), 1u);
    EXPECT_EQ(Item(1023).getName(), "1023row");
    // The items are still stacked without padding at the limit, so the last top is 1023 * 20 =
    // 20460.
    EXPECT_EQ(Item(1023).getY(), 1023 * 20);
}

TEST_F(DynaListTest, AnItemsResizeLaysOutFromItWithoutASecondPass)
{
    ASSERT_TRUE(BuildList(R"(padding="2" initial-nb-elem="3")")) << Error();
    // The counter tells one layout pass from several that end in the same positions, which the
    // coordinates alone could not show.
    const uint64_t before = List().GetLayoutPassCount();
    Item(0).setSize(Item(0).getWidth(), 30);
    // The first item now ends at 2 + 30 = 32, so the next tops are 34 and 34 + 20 + 2 = 56, and
    // the height is 56 + 20 + 2 = 78.
    EXPECT_EQ(Positions(), (std::vector<juce::Point<int>>{{0, 2}, {0, 34}, {0, 56}}));
    EXPECT_EQ(List().getHeight(), 78);
    EXPECT_EQ(List().GetLayoutPassCount(), before + 1) << "the list's height change inside the pass starts none";

    const uint64_t beforeOwnResize = List().GetLayoutPassCount();
    // Only the width changes. The pass it starts widens all three items, and their own resize
    // callbacks must not start further passes.
    List().setSize(300, List().getHeight());
    EXPECT_EQ(Item(2).getWidth(), 300);
    EXPECT_EQ(List().GetLayoutPassCount(), beforeOwnResize + 1) << "the items' new widths start none";
}

TEST_F(DynaListTest, CopiesPaintWhatTheTemplateIsGiven)
{
    ASSERT_TRUE(BuildList(R"(padding="4" initial-nb-elem="2")",
                          R"(<smartcomponent title="row" x="0" y="0" w="50" h="20" bg-color="0xFF00FF00"/>)"))
        << Error();
    // The second copy starts at 4 + 20 + 4 = 28, so the pixels read below are at 30, inside it,
    // and at 26, in the gap above it.
    SmartComponent& item = Item(1);
    const juce::Image shot = List().createComponentSnapshot(List().getLocalBounds(), true, 1.0f);
    EXPECT_EQ(shot.getPixelAt(item.getX() + 2, item.getY() + 2), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(shot.getPixelAt(item.getX() + 2, item.getY() - 2).getAlpha(), 0) << "the padding stays clear";
}

TEST_F(DynaListTest, EachKnownTypeIsCopiedAsItself)
{
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="1")", R"(<button title="row" x="0" y="0" w="50" h="20" monostable="1"/>)"))
        << Error();
    auto* button = dynamic_cast<Button*>(&Item(0));
    ASSERT_NE(button, nullptr);
    // The template is monostable, so this shows that the copy takes over the attribute as well as
    // the type.
    EXPECT_FALSE(button->IsToggle());

    Fresh();
    // The grid keeps the template's width of 50; a column would stretch the copy to 200, and the
    // two shadowers would differ in size.
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="1" display="grid")",
                          R"(<shadower title="row" x="0" y="0" w="50" h="20" radius="6" off-x="3" off-y="1" alpha="0.5">)"
                          R"(<smartcomponent title="c" x="5" y="2" w="40" h="16"/></shadower>)"))
        << Error();
    auto* shadower = dynamic_cast<JuceKelvoraLib::Shadower*>(&Item(0));
    auto* original = dynamic_cast<JuceKelvoraLib::Shadower*>(List().GetTemplate());
    ASSERT_NE(shadower, nullptr);
    ASSERT_EQ(shadower->getHeight(), original->getHeight());
    EXPECT_FLOAT_EQ(shadower->GetShadowRadius(), original->GetShadowRadius());
    EXPECT_FLOAT_EQ(shadower->GetShadowOffset().x, original->GetShadowOffset().x);
    EXPECT_FLOAT_EQ(shadower->GetShadowOffset().y, original->GetShadowOffset().y);
    // Fixed values are checked besides the comparison with the template, which would also pass if
    // both had lost the attributes.
    EXPECT_FLOAT_EQ(shadower->GetShadowAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(shadower->GetShadowRadius(), 6.0f);

    Fresh();
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="1")", R"(<spinner title="row" x="0" y="0" w="20" h="20" period="2"/>)"))
        << Error();
    auto* spinner = dynamic_cast<JuceKelvoraLib::Spinner*>(&Item(0));
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->GetStep(), dynamic_cast<JuceKelvoraLib::Spinner*>(List().GetTemplate())->GetStep());

    Fresh();
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="1")", R"(<progressbar title="row" x="0" y="0" w="50" h="20"/>)"))
        << Error();
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::ProgressBar*>(&Item(0)), nullptr);

    Fresh();
    ASSERT_TRUE(
        BuildList(R"(initial-nb-elem="1")", R"(<smartcomponentmousegroup title="row" x="0" y="0" w="50" h="20"/>)"))
        << Error();
    EXPECT_NE(dynamic_cast<UI::SmartComponentMouseGroup*>(&Item(0)), nullptr);
}

// A list that copies every template it does not know as a marked component.
class MarkingList : public DynaList
{
public:
    // Adds nothing but a distinct type, which a dynamic_cast can tell from a plain copy.
    class Marked : public SmartComponent
    {
    public:
        using SmartComponent::SmartComponent;
    };
    using DynaList::DynaList;
    // The template argument is ignored and only the numbered name is used. A plain SmartComponent
    // template comes here too, as the next test shows.
    SmartComponent* CreateCustomItem(SmartComponent*, const std::string& name) override { return new Marked(name); }
};

TEST_F(DynaListTest, ADerivedListCopiesTheTypesItKnows)
{
    DynaListAttributes attributes;
    attributes.templateName = "row";
    attributes.initialCount = 2;
    MarkingList list("list", attributes);
    list.setBounds(0, 0, 100, 10);
    auto* row = new SmartComponent("row");
    row->setBounds(0, 0, 50, 20);
    list.addAndMakeVisible(row);
    list.AddChildWithRelativeBounds(row);
    // Makes the initial items from the child named in templateName, so "row" must already be added
    // and sized at this point.
    list.UpdateAfterChildrenLoading();
    ASSERT_EQ(list.GetItemCount(), 2u);
    EXPECT_NE(dynamic_cast<MarkingList::Marked*>(list.GetItem(1)), nullptr);
    EXPECT_EQ(list.GetItem(1)->getName(), "1row");
}

// A button inside an item that deletes that item from its own click.
TEST_F(DynaListTest, AButtonMayDeleteItsOwnItem)
{
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="3")")) << Error();
    SmartComponent* last = Item(2).FindOptionalChild("2btn", false);
    // DeleteBack runs from the button's own signal and destroys item 2, which holds that button,
    // while the button is still handling the mouse.
    ASSERT_TRUE(UI::SignalConnector(last, &List()).Connect("ToggleOn", "DeleteBack"));
    Click(*last);
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"0row", "1row"}));
    EXPECT_EQ(List().getHeight(), 40);

    SmartComponent* first = Item(0).FindOptionalChild("0btn", false);
    ASSERT_TRUE(UI::SignalConnector(first, &List()).Connect("ToggleStatus", "Resize"));
    // "ToggleStatus" carries 1 after the click turns the button on: first set it on, so the
    // click turns it off and resizes the list to 0.
    dynamic_cast<Button*>(first)->SetToggleState(true);
    // Switching on sent 1, so the list was resized to 1 and item 0 stayed.
    EXPECT_EQ(List().GetItemCount(), 1u);
    // The button is looked up again after the resize, so the click does not rely on the earlier
    // pointer.
    SmartComponent* again = Item(0).FindOptionalChild("0btn", false);
    Click(*again);
    EXPECT_EQ(List().GetItemCount(), 0u);
    EXPECT_EQ(List().getHeight(), 0);
}

TEST_F(DynaListTest, AListOfItemsIsDestroyedWithItsParent)
{
    const std::string signals = "<signals>" + Connect("btn", "ToggleStateChanged", "label", "SetDisabled") + "</signals>";
    ASSERT_TRUE(BuildList(R"(initial-nb-elem="20")", kRow, signals)) << Error();
    ASSERT_EQ(List().GetItemCount(), 20u);
    // Nothing is compared here: the check is that tearing down the layout and then the root, with
    // 20 connected items in the list, runs to the end.
    mLayout.reset();
    mRoot.reset();
    SUCCEED() << "no item called the destroyed list";
}
} // namespace
