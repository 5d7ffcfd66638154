// Smart filter panels bound to the browser's categories: the category's data shown, the
// selection handed over, the description popup of a hovered item, the keyboard highlight,
// the default selection and typed names.

#include "SmartPanelTestSupport.h"

#include <gtest/gtest.h>

namespace SmartPanelTest
{
namespace
{
// Builds filter panels from attribute strings, binds them to the fixture's categories and checks
// both ends of the link: what the panel shows and what the category, controller and view recorded.
// A selection is followed from a click or a typed name into the category's selected values and
// back into the panel's names. Highlights and renamed values go the other way, from the category
// into the items. Hover tests call the mouse handlers and the timer tick directly, so nothing
// waits for real time. Categories, view and controller are shared by the cases of one test, so
// loops clear or reset what an earlier case left behind.
constexpr const char* kGrid = R"(item-h="20" elem-by-row="3" padding="2")";
// Differs from the plain grid by one-row-only alone, which is what makes a hovered item start the
// description timer in the tests below.
constexpr const char* kPaged = R"(item-h="20" elem-by-row="3" padding="2" one-row-only="1")";

// Static and typed on the base panel, the helper runs the same steps on a plain and on a smart
// panel, so the two results can be compared line by line.
class SmartFilterPanelTest : public SmartPanelFixture
{
protected:
    // What a user of the panel sees after a few operations, as text.
    static std::vector<std::string> Transcript(SimpleFilledComponent& panel)
    {
        std::vector<std::string> lines;
        auto state = [&](const char* step) {
            std::string line = step;
            // A selected name gets a plus and one that does not match gets a question mark, so a
            // selected Keys reads " Keys+" and a non-matching one " Keys?".
            for (const std::string& name : panel.GetNames())
                line += " " + name + (panel.IsSelected(name) ? "+" : "") + (panel.IsMatching(name) ? "" : "?");
            // The selected names are listed a second time from the panel's own list, so a
            // disagreement between that list and IsSelected shows up in the text.
            for (const std::string& name : panel.GetSelectedNames())
                line += " [" + name + "]";
            // Item 1 is the one clicked below, so its colour follows the selection; the text
            // includes the alpha digits.
            line += " bg1=" + panel.GetItemBackgroundColour(1, false).toDisplayString(true).toStdString();
            lines.push_back(line);
        };
        panel.FillWithNames({"Bass", "Keys", "Pad"}, false, true);
        state("fill");
        ClickItem(*panel.GetItem(1));
        state("click");
        panel.SetNamesToggled({"Pad"}, false, true);
        state("names");
        panel.ClearSelection();
        state("clear");
        panel.AddName("Warm");
        state("add");
        return lines;
    }
};

TEST_F(SmartFilterPanelTest, AnUnboundSmartPanelBehavesAsThePlainPanel)
{
    // Neither panel is bound to a category. The plain one supplies the expected text, so this test
    // pins equality and not any particular wording.
    auto* plain = Read<SimpleFilledComponent>(kGrid, "Plain");
    auto* smart = Read<SmartFilledComponent>(kGrid, "Smart");
    plain->InitAfterAllGUILoaded(mRoot.get());
    smart->InitAfterAllGUILoaded(mRoot.get());
    const std::vector<std::string> expected = Transcript(*plain);
    EXPECT_EQ(Transcript(*smart), expected);
    // An unbound panel has no category to ask for descriptions, hence no controller and no running
    // timer.
    EXPECT_EQ(smart->GetController(), nullptr);
    EXPECT_FALSE(smart->isTimerRunning());
}

TEST_F(SmartFilterPanelTest, BoundPanelShowsTheCategoryAndHandsItTheSelection)
{
    auto* panel = Read<SmartFilledComponent>(kGrid, "Types Filter");
    Bind({panel});
    ASSERT_EQ(panel->GetController(), &Types());
    EXPECT_EQ(Texts(*panel), (std::vector<std::string>{"Bass", "Keys", "Pad"}));
    ClickItem(*panel->GetItem(1));
    EXPECT_EQ(Sorted(Types().mSelectedValues), std::vector<std::string>{"Keys"});
    EXPECT_EQ(panel->GetSelectedNames(), std::vector<std::string>{"Keys"});
    EXPECT_TRUE(panel->GetItem(1)->GetToggleState());
    // One click costs one refilter and hides the description once. The refilter count is checked
    // again after the clear, which must leave it at 1.
    EXPECT_EQ(mController->mRefilters, 1);
    EXPECT_EQ(mView.mHides, 1);
    // Clearing on the panel also has to empty the category's set; otherwise the next update from
    // the category would bring Keys back.
    panel->ClearSelection();
    EXPECT_TRUE(Types().mSelectedValues.empty());
    EXPECT_FALSE(panel->GetItem(1)->GetToggleState());
    EXPECT_EQ(mController->mRefilters, 1) << "clearing does not filter again";
}

TEST_F(SmartFilterPanelTest, ItemsMadeWhenBoundBeforeTheLayoutTakeThePanelsFontOnceLaidOut)
{
    constexpr const char* kTitled =
        R"(item-h="40" elem-by-row="1" fontsize="14" display-title-out-of-element="1" title-bounds="8,2,80,18")";
    // Bound as the browser view binds, while the panel has no height yet.
    auto* early = Read<SmartFilledComponent>(kTitled, "Types Filter", 200);
    // The steps of binding are written out by hand so that the height is still 0 when the items
    // are made; the real size arrives afterwards and before the interface counts as loaded.
    early->setSize(200, 0);
    mView.mPanels["Types Filter"] = early;
    mController->setBrowserComponent(&mView);
    early->setSize(200, 120);
    early->InitAfterAllGUILoaded(mRoot.get());
    // The same names filled once laid out.
    auto* late = Read<SimpleFilledComponent>(kTitled, "Late", 200);
    late->setSize(200, 120);
    late->InitAfterAllGUILoaded(mRoot.get());
    late->FillWithNames({"Bass", "Keys", "Pad"}, false, true);

    // The reference comes from a panel filled at its final size, so the test does not fix a font
    // height of its own.
    const float expected = late->GetItem(0)->GetFont().getHeight();
    // Guards the comparison below: two panels that both ended up with a collapsed font would
    // otherwise agree.
    ASSERT_GT(expected, 1.0f);
    EditableButton& item = *early->GetItem(0);
    EXPECT_FLOAT_EQ(item.GetFont().getHeight(), expected);
    // A title is found by a name made of the panel's name, " title " and the item's name, so the
    // same lookup on the other panel is "Late title Bass".
    const DeclarativeUI::SmartComponent* title = item.FindOptionalChild("Types Filter title Bass", false);
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->GetFont().getHeight(),
                    late->GetItem(0)->FindOptionalChild("Late title Bass", false)->GetFont().getHeight());
}

TEST_F(SmartFilterPanelTest, HoveringAPagedItemShowsItsDescriptionOnce)
{
    // The expected image scale is ten times the layout scale, 10 at 1.0 and 15 at 1.5. With
    // element-resize it is 100, although the layout scale is 1.5 there as well.
    const struct
    {
        const char* attributes;
        float scale;
        float imageScale;
    } cases[] = {
        {kPaged, 1.0f, 10},
        {kPaged, 1.5f, 15},
        {R"(item-h="20" elem-by-row="3" one-row-only="1" element-resize="1" element-bounds="0,0,50,20")", 1.5f,
         100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // The view outlives each case, so the popups it recorded are dropped before the next panel
        // is hovered.
        mView.mShown.clear();
        auto* panel = Read<SmartFilledComponent>(c.attributes, "Types Filter");
        Bind({panel});
        // The width sets the layout scale: 300 gives 1.0 and 450 gives 1.5. The assertion stops
        // the case early if that relation no longer holds.
        panel->setSize(static_cast<int>(300 * c.scale), 20);
        ASSERT_FLOAT_EQ(panel->GetLayoutScale(), c.scale);
        EditableButton& item = *panel->GetItem(0);
        panel->onSmartComponentMouseEnter(&item, MouseOn(item, {}));
        EXPECT_TRUE(panel->isTimerRunning());
        EXPECT_EQ(panel->getTimerInterval(), 500);
        // Called by hand in place of waiting for the 500 ms to pass.
        panel->timerCallback();
        ASSERT_EQ(mView.mShown.size(), 1u);
        EXPECT_EQ(mView.mShown[0].mTitle, item.GetFullText());
        EXPECT_FLOAT_EQ(mView.mShown[0].mImageScale, c.imageScale);
        EXPECT_FALSE(panel->isTimerRunning());
        // A further tick without a new hover must not show the popup again, so the count stays at
        // 1.
        panel->timerCallback();
        EXPECT_EQ(mView.mShown.size(), 1u);
        // Releases this case's panel before the next one is read and bound under the same name.
        mPanels.pop_back();
    }
}

TEST_F(SmartFilterPanelTest, NoDescriptionWithoutPagingOrAfterTheMouseLeft)
{
    auto* grid = Read<SmartFilledComponent>(kGrid, "Types Filter");
    auto* paged = Read<SmartFilledComponent>(kPaged, "Packs Filter");
    // Both panels share one binding, so the differing outcome comes from their attributes and not
    // from how they were set up.
    Bind({grid, paged});
    grid->onSmartComponentMouseEnter(grid->GetItem(0), MouseOn(*grid->GetItem(0), {}));
    EXPECT_FALSE(grid->isTimerRunning());
    paged->onSmartComponentMouseEnter(paged->GetItem(0), MouseOn(*paged->GetItem(0), {}));
    // Leaving before the tick stops the timer, so the pending description is dropped and not
    // merely ignored later.
    paged->onSmartComponentMouseExit(paged->GetItem(0), MouseOn(*paged->GetItem(0), {}));
    EXPECT_FALSE(paged->isTimerRunning());
    EXPECT_TRUE(mView.mShown.empty());
}

TEST_F(SmartFilterPanelTest, EnteringASecondItemRestartsTheWaitForIt)
{
    auto* panel = Read<SmartFilledComponent>(kPaged, "Types Filter");
    Bind({panel});
    EditableButton& first = *panel->GetItem(0);
    EditableButton& second = *panel->GetItem(1);
    panel->onSmartComponentMouseEnter(&first, MouseOn(first, {}));
    // No exit is sent for the first item. The second enter alone must replace the pending one, so
    // that a single tick shows the second item's text.
    panel->onSmartComponentMouseEnter(&second, MouseOn(second, {}));
    EXPECT_TRUE(panel->isTimerRunning());
    EXPECT_EQ(panel->getTimerInterval(), 500);
    panel->timerCallback();
    ASSERT_EQ(mView.mShown.size(), 1u);
    EXPECT_EQ(mView.mShown[0].mTitle, second.GetFullText());
}

TEST_F(SmartFilterPanelTest, AFailingDescriptionPopupIsLoggedAndLeavesTheTimerStopped)
{
    // Replaces the popup call with a throw, to show that an exception raised inside a timer tick
    // does not leave the panel.
    class ThrowingView : public DescriptionView
    {
    public:
        void ShowFilterHover(SmartFilledController& /*category*/, const SFilterHover& /*hover*/) override
        {
            throw std::runtime_error("no popup");
        }
    } view;
    auto* panel = Read<SmartFilledComponent>(kPaged, "Types Filter");
    // The local view has to be the one that receives the hover, so the panel is registered with it
    // and the controller is pointed at it by hand.
    view.mPanels["Types Filter"] = panel;
    mController->setBrowserComponent(&view);
    panel->InitAfterAllGUILoaded(mRoot.get());
    panel->onSmartComponentMouseEnter(panel->GetItem(0), MouseOn(*panel->GetItem(0), {}));
    EXPECT_NO_THROW(panel->timerCallback());
    // The timer has to be stopped even when the popup throws; a running one would repeat the
    // failure at each tick.
    EXPECT_FALSE(panel->isTimerRunning());
    bool logged = false;
    // Both fragments must be in the same line, so the error text logged under another channel does
    // not count.
    for (const std::string& line : SinkLines())
        logged = logged || (line.find("no popup") != std::string::npos && line.find(" | gui ") != std::string::npos);
    EXPECT_TRUE(logged);
    // The view is a local that ends with this body, while the fixture's panels would live on; they
    // are released while it still exists.
    mPanels.clear();
}

TEST_F(SmartFilterPanelTest, AHoveredTitleDeletedBeforeTheTickShowsNothing)
{
    auto* panel = Read<SmartFilledComponent>(
        R"(item-h="40" elem-by-row="3" one-row-only="1" display-title-out-of-element="1" title-bounds="8,2,80,18")",
        "Types Filter");
    Bind({panel});
    // The mouse enters the title here and not the item, because the title is the component that
    // gets replaced when the item changes its name.
    DeclarativeUI::SmartComponent* title = panel->GetItem(0)->FindOptionalChild("Types Filter title Bass", false);
    ASSERT_NE(title, nullptr);
    // A SafePointer turns null when its component is deleted, which proves the deletion without
    // touching the dead object.
    juce::Component::SafePointer<juce::Component> watched(title);
    panel->onSmartComponentMouseEnter(title, MouseOn(*title, {}));
    // Item 0 goes from Bass to Drums, and updating the views then deletes the title "Bass" while
    // its hover is still pending.
    Types().mValues = {"Drums", "Keys", "Pad"};
    Types().mAvailableValues = {"Drums", "Keys", "Pad"};
    Types().UpdateViews();
    ASSERT_EQ(watched, nullptr) << "the update replaces the title of a renamed item";
    // The tick must notice that the hovered component is gone, show nothing and still stop the
    // timer.
    panel->timerCallback();
    EXPECT_TRUE(mView.mShown.empty());
    EXPECT_FALSE(panel->isTimerRunning());
}

TEST_F(SmartFilterPanelTest, TheHighlightShowsOneItemHoveredAndAClickClosesTheFilterPanels)
{
    auto* panel = Read<SmartFilledComponent>(kGrid, "Types Filter");
    Bind({panel});
    // Indexes count the shown names from 0, so 1 is Keys; -1 below means no highlight.
    Types().SetHighlightedIndex(1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(panel->GetItem(i)->IsHovered(), i == 1) << i;
    Types().SetHighlightedIndex(-1);
    EXPECT_FALSE(panel->GetItem(1)->IsHovered());

    ClickItem(*panel->GetItem(0));
    EXPECT_EQ(mView.mCloses, 1);
    // With Ctrl held the click leaves the filter panels open, so the count stays where the plain
    // click put it.
    ClickItem(*panel->GetItem(1), juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(mView.mCloses, 1) << "Ctrl held";

    // What the view throws stays at the list's boundary, logged under "gui".
    mView.mThrowOnClose = true;
    EXPECT_NO_THROW(ClickItem(*panel->GetItem(2)));
    // The count rises although the call threw, which shows that the view was really asked to
    // close.
    EXPECT_EQ(mView.mCloses, 2);
    bool logged = false;
    for (const std::string& line : SinkLines())
        logged = logged || (line.find("close failed") != std::string::npos && line.find(" | gui ") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST_F(SmartFilterPanelTest, TheHighlightedItemIsDrawnInTheHoverColour)
{
    // Without item-hover-color the highlight is white at alpha 0x66, which is 102 of 255 or 40
    // percent; with the attribute the given colour is used as it stands.
    const struct
    {
        const char* hover;
        juce::uint32 expected;
    } cases[] = {{"", 0x66FFFFFFu}, {R"(item-hover-color="FF3366CC")", 0xFF3366CCu}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hover);
        auto* panel = Read<SmartFilledComponent>(std::string(kGrid) + R"( item-bg-color="FF101010" )" + c.hover,
                                                 "Types Filter");
        Bind({panel});
        Types().SetHighlightedIndex(2);
        // The update follows the highlight on purpose: refreshing the items must not paint the
        // hover colour away.
        Types().UpdateViews();
        EXPECT_EQ(panel->GetItem(2)->GetBgColour().getARGB(), c.expected);
        EXPECT_EQ(panel->GetItem(1)->GetBgColour().getARGB(), 0xFF101010u);
        // The category is shared by the cases, so the highlight is taken off before the panel
        // goes.
        Types().SetHighlightedIndex(-1);
        mPanels.pop_back();
    }
    // The browse tree selects the highlighted name through the category.
    auto* panel = Read<SmartFilledComponent>(kGrid, "Types Filter");
    Bind({panel});
    Types().SetHighlightedIndex(1);
    Types().SelectHighlighted();
    EXPECT_EQ(panel->GetSelectedNames(), std::vector<std::string>{"Keys"});
    // There are three names, so index 7 points past the end; selecting then has to leave Keys
    // selected and not clear it.
    Types().SetHighlightedIndex(7);
    Types().SelectHighlighted();
    EXPECT_EQ(panel->GetSelectedNames(), std::vector<std::string>{"Keys"}) << "beyond the names: nothing";
}

TEST_F(SmartFilterPanelTest, TheDefaultSelectionIsAppliedOnceTheInterfaceIsLoaded)
{
    auto* panel = Read<SmartFilledComponent>(std::string(kGrid) + R"( default-selected="Bass")", "Types Filter");
    FilterPanelTest::SignalLog signals;
    // Listening starts before the binding, because the default selection is applied during it and
    // its signal would otherwise be missed.
    signals.Listen(*panel, "SelectedNames");
    signals.Listen(*panel, "IsEmpty");
    // Zeroes the counters so that the single refilter expected below belongs to the default
    // selection.
    mController->ResetCounts();
    Bind({panel});
    EXPECT_EQ(Sorted(Types().mSelectedValues), std::vector<std::string>{"Bass"});
    EXPECT_TRUE(panel->GetItem(0)->GetToggleState());
    EXPECT_EQ(mController->mRefilters, 1);
    const std::vector<std::string> events = signals.Take({"SelectedNames"});
    EXPECT_EQ(events, std::vector<std::string>{"SelectedNames:Bass"});
}

TEST_F(SmartFilterPanelTest, TheEmptyNameAndThePlusAreNeverSelected)
{
    auto* panel = Read<SmartFilledComponent>(kGrid, "Types Filter");
    Bind({panel});
    mController->ResetCounts();
    // " + " is the label of the element for typing a new name, not a value. Asking for either name
    // must change no selection and start no refilter.
    for (const char* name : {"", " + "})
    {
        panel->SetNameToggled(true, name, false, true);
        EXPECT_TRUE(Types().mSelectedValues.empty()) << '"' << name << '"';
        EXPECT_TRUE(panel->GetSelectedNames().empty());
    }
    EXPECT_EQ(mController->mRefilters, 0);
}

TEST_F(SmartFilterPanelTest, SetNamesToggledReplacesTheSelectionOrWithTheCommandKeyAddsToIt)
{
    // Without the command key the names replace the selection: Bass, then Keys leaves Keys. With
    // it they are added, giving Bass and Keys, and naming a selected Bass again keeps it. Doubled
    // names collapse to one. Give each case at least one name, since the failure text reads the
    // first.
    const struct
    {
        std::vector<std::string> before;
        std::vector<std::string> names;
        bool command;
        std::vector<std::string> after;
    } cases[] = {
        {{"Bass"}, {"Bass"}, false, {"Bass"}},
        {{"Pad"}, {"Bass", "Keys"}, false, {"Bass", "Keys"}},
        {{}, {"Keys", "Keys"}, false, {"Keys"}},
        {{"Bass"}, {"Keys"}, true, {"Bass", "Keys"}},
        {{"Bass"}, {"Keys"}, false, {"Keys"}},
        {{"Bass"}, {"Bass"}, true, {"Bass"}},
    };
    auto* panel = Read<SmartFilledComponent>(kGrid, "Types Filter");
    Bind({panel});
    // Some cases end with two names, so the category is set to allow more than one selected value.
    Types().mCategory.multipleSelection = true;
    for (const auto& c : cases)
    {
        // The starting selection is written straight into the category, so no case depends on the
        // result of the one before.
        Types().mSelectedValues = {c.before.begin(), c.before.end()};
        panel->SetNamesToggled(c.names, c.command, true);
        EXPECT_EQ(Sorted(Types().mSelectedValues), c.after) << c.names.front() << " command " << c.command;
        EXPECT_EQ(panel->GetSelectedNames(), c.after) << c.names.front() << " command " << c.command;
    }
}

TEST_F(SmartFilterPanelTest, ThePlusElementWidensToTheEditWidthWhileEdited)
{
    // With no attribute the width is 100, and text that is not a number reads as 0.
    const struct
    {
        const char* attribute;
        int width;
    } cases[] = {{"", 100}, {R"(edit-width="140")", 140}, {R"(edit-width="abc")", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        auto* panel = Read<EditableSmartFilledComponent>(std::string(R"(item-h="20" )") + c.attribute);
        panel->InitAfterAllGUILoaded(mRoot.get());
        EXPECT_EQ(panel->GetEditWidth(), c.width);
        panel->FillWithNames({"Bass", " + "}, false, true);
        EditableButton& plus = *panel->GetItem(1);
        // Toggling the plus on starts the edit, and the width is measured while it is still on.
        plus.SetToggleState(true);
        // The unreadable value gives 0, for which the element's width is not checked; that case
        // covers the parsed number alone.
        if (c.width >= 100)
            EXPECT_EQ(plus.getWidth(), c.width);
        mPanels.pop_back();
    }
    // Out of range: the builder is told.
    EXPECT_THROW(Read<EditableSmartFilledComponent>(R"(item-h="20" edit-width="5000")"), std::exception);
}

TEST_F(SmartFilterPanelTest, ATypedNameBecomesASelectedValueOfTheCategory)
{
    auto* panel = Read<EditableSmartFilledComponent>(
        R"(item-h="20" last-element="1" last-element-name=" + " not-matching="obscure")", "Types Filter");
    Bind({panel});
    // Keys and Pad stop matching but stay in the list, because not-matching is "obscure"; the plus
    // therefore remains at index 3.
    Types().mAvailableValues = {"Bass"};
    Types().UpdateViews();
    ASSERT_EQ(Texts(*panel), (std::vector<std::string>{"Bass", "Keys", "Pad", " + "}));
    EditableButton& plus = *panel->GetItem(3);
    // Toggling on opens the edit, the text is typed, and toggling off commits it.
    plus.SetToggleState(true);
    plus.SetText("Warm");
    plus.SetToggleState(false);
    // The new value goes in before the plus, which moves from index 3 to 4.
    EXPECT_EQ(Texts(*panel), (std::vector<std::string>{"Bass", "Keys", "Pad", "Warm", " + "}));
    EXPECT_EQ(Sorted(Types().mSelectedValues), std::vector<std::string>{"Warm"});
    // Keys and Pad did not match before the name was typed; after it all four names do.
    for (const char* name : {"Bass", "Keys", "Pad", "Warm"})
        EXPECT_TRUE(panel->IsMatching(name)) << name;

    EditableButton& next = *panel->GetItem(4);
    next.SetToggleState(true);
    // Committing an empty text adds no value: the element gets its label back and the category
    // still has four values.
    next.SetText("");
    next.SetToggleState(false);
    EXPECT_EQ(next.GetFullText(), " + ");
    EXPECT_EQ(Types().mValues.size(), 4u);
}
} // namespace
} // namespace SmartPanelTest
