/*
 * Checks what a filter panel does when its values are clicked, selected, filled again or
 * recoloured: the state of the items, the names it reports and the signals it sends. A click goes
 * from the item to the panel, which toggles the value and then emits its signals; a SignalLog
 * connected beforehand keeps them as text until Take returns and clears them. Where a test
 * switches an item or a flag directly and then checks how the items look, it calls UpdateItem
 * first, since that call brings the look in line with the state. Two panel subclasses enter
 * through the builder's mCustomWidget hook, one with a value that does not match and one that
 * records the command state.
 */
#include "FilterPanelTestSupport.h"

#include "tests/support/PixelChecks.h"

#include <algorithm>

#include <set>
#include <stdexcept>

using namespace FilterPanelTest;

namespace
{
// Values other filters leave without results: "f" only.
class MatchingPanel : public SimpleFilledComponent
{
public:
    using SimpleFilledComponent::SimpleFilledComponent;
    // Replaces the panel's own answer, so the not-matching modes can be tested without setting up
    // other filters.
    bool IsMatching(const std::string& name) override { return name != "f"; }
};

class FilterPanelSelection : public FilterPanelFixture
{
protected:
    // A panel whose "f" does not match, built from the element "matchingpanel".
    MatchingPanel* BuildMatchingPanel(const std::string& attributes)
    {
        // The hook must be on the builder before BuildPanel reads the element. It answers null for
        // any other element name, so no other element becomes a MatchingPanel.
        NewBuilder().mCustomWidget = [this](const XmlTools::Node* element,
                                            const std::string& name) -> UI::SmartComponent* {
            if (std::string(element->name()) != "matchingpanel")
                return nullptr;
            return new MatchingPanel(name,
                                     SimpleFilledComponent::GetFilledComponentData(element, mLayout->GetShared()));
        };
        // Null when the build gave no MatchingPanel; the tests assert on it before going on.
        return dynamic_cast<MatchingPanel*>(BuildPanel(attributes, "matchingpanel"));
    }

    // Switches the item itself, without a click and without SelectNames.
    static void Toggle(SimpleFilledComponent& panel, size_t index, bool on)
    {
        panel.GetItem(index)->SetToggleState(on);
    }
};

// The four items switched on hold "b", "a", "b" and " + ". The duplicate is merged, the names are
// sorted and " + " is left out, while GetItemNames keeps the order, the duplicate and " + ".
TEST_F(FilterPanelSelection, SelectedNamesAreSortedUniqueAndNeverTheAdditionalElement)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"b", "a", "b", " + ", "c"}), false, true);
    for (size_t i = 0; i < 4; ++i)
        Toggle(*panel, i, true);
    EXPECT_EQ(panel->GetSelectedNames(), Names({"a", "b"}));
    const JuceKelvoraLib::IFilterPanel& asPanel = *panel;
    EXPECT_EQ(asPanel.GetSelectedNames(), Names({"a", "b"}));
    EXPECT_EQ(asPanel.GetItemNames(), Names({"b", "a", "b", " + ", "c"}));
}

// "c" was selected in the third item, which the shorter fill hides but keeps. Its toggle has to be
// cleared as well, or the next value shown in that item would start out selected.
TEST_F(FilterPanelSelection, AShorterFillForgetsTheHiddenNames)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c"}), false, true);
    panel->SelectNames(Names({"c"}), true);
    panel->FillWithNames(Names({"a", "b"}), false, true);
    EXPECT_TRUE(panel->GetSelectedNames().empty());
    EXPECT_FALSE(panel->GetItem(2)->GetToggleState());

    // "d" is not among the values and "c" does not come back; what follows "b" is the additional
    // element.
    panel->AddName("d");
    EXPECT_EQ(panel->GetNames(), Names({"a", "b", " + "}));
}

// The typed name itself is not inserted. If the last item already holds it, that item stays and "
// + " is added behind it, as with "new"; otherwise the last item becomes " + ", so a, b, c with
// "a" typed ends as a, b, " + ".
TEST_F(FilterPanelSelection, AddNameEndsTheValuesWithOneAdditionalElement)
{
    struct SCase
    {
        std::vector<std::string> mBefore;
        std::string mTyped;
        std::vector<std::string> mAfter;
    };
    const std::vector<SCase> cases = {
        {{"a", "b", " + "}, "x", {"a", "b", " + "}},
        {{"a", "b", "c"}, "a", {"a", "b", " + "}},
        {{"a", "b", "new"}, "new", {"a", "b", "new", " + "}},
        {{"a"}, "a", {"a", " + "}},
        {{}, "z", {" + "}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mTyped);
        Fresh();
        SimpleFilledComponent* panel = BuildPanel(R"(item-h="20")");
        ASSERT_NE(panel, nullptr);
        panel->FillWithNames(test.mBefore, false, true);
        panel->AddName(test.mTyped);
        EXPECT_EQ(panel->GetNames(), test.mAfter);
    }
}

// The order is fixed: first the clicked name with its new state, then the whole selection in
// sorted order, then the bare click. A receiver of the first signal can rely on the toggle having
// happened.
TEST_F(FilterPanelSelection, AClickTogglesThenReportsTheNameTheSelectionAndTheClick)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20" nb-char-before-ellipsize="3")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"abcdef", "b", "c"}), false, true);
    panel->SelectNames(Names({"b"}), true);
    SignalLog log;
    log.ListenAll(*panel);
    // Below five characters no leading ones fit: the last four stay after the ellipsis.
    EXPECT_EQ(panel->GetItem(0)->GetDisplayedText(), "...cdef");
    EXPECT_EQ(panel->GetItem(0)->GetText(), "abcdef");

    Click(*panel->GetItem(0));
    EXPECT_EQ(log.Take(), Names({"AddOrRemoveNames:abcdef,1", "SelectedNames:abcdef,b", "ElementClicked"}));
    Click(*panel->GetItem(1));
    EXPECT_EQ(log.Take(), Names({"AddOrRemoveNames:b,0", "SelectedNames:abcdef", "ElementClicked"}));
}

// Three conditions must hold together: the panel allows command clicks, the attribute is "1" and
// the key is down. The rows after the first drop one condition each.
TEST_F(FilterPanelSelection, CommandReachesTheTogglesOnlyWhenBothFlagsAllowIt)
{
    // Records the command state each toggle is given.
    class CommandPanel : public SimpleFilledComponent
    {
    public:
        using SimpleFilledComponent::SimpleFilledComponent;
        // Notes the flag and then calls the base, so the toggle still takes place.
        void SetNameToggled(bool toggled, const std::string& name, bool commandDown, bool notify) override
        {
            mCommand.push_back(commandDown);
            SimpleFilledComponent::SetNameToggled(toggled, name, commandDown, notify);
        }
        std::vector<bool> mCommand;
    };
    struct SCase
    {
        bool mAllow;
        const char* mAttribute;
        bool mCtrl;
        bool mCommand;
    };
    for (const SCase& test : {SCase{true, "1", true, true}, SCase{false, "1", true, false},
                              SCase{true, "0", true, false}, SCase{true, "1", false, false}})
    {
        SCOPED_TRACE(std::to_string(test.mAllow) + test.mAttribute + std::to_string(test.mCtrl));
        Fresh();
        mLayout->mCustomWidget = [this](const XmlTools::Node* element,
                                        const std::string& name) -> UI::SmartComponent* {
            return new CommandPanel(name, SimpleFilledComponent::GetFilledComponentData(element, mLayout->GetShared()));
        };
        auto* panel = dynamic_cast<CommandPanel*>(BuildPanel(
            std::string(R"(item-h="20" multiple-selection-using-command=")") + test.mAttribute + "\"", "cmdpanel"));
        ASSERT_NE(panel, nullptr);
        panel->SetAllowCommandClick(test.mAllow);
        panel->FillWithNames(Names({"a"}), false, true);
        // JUCE treats Ctrl as the command key outside Apple platforms, which is why ctrlModifier
        // stands for it here.
        Click(*panel->GetItem(0), test.mCtrl ? juce::ModifierKeys::ctrlModifier : 0);
        // Comparing the whole vector also proves that one click leads to one toggle.
        EXPECT_EQ(panel->mCommand, std::vector<bool>{test.mCommand});
    }
}

// The panel's title "Types Filter" is what sets it apart: the second half builds the same
// attributes under the title "P" and gets titles that are no buttons.
TEST_F(FilterPanelSelection, TheTypesPanelsTitlesAreButtonsWhoseClicksToggleTheirValue)
{
    SimpleFilledComponent* panel =
        BuildPanel(R"(item-h="20" display-title-out-of-element="1" title-bounds="0,20,40,10")", "simplefilledcomponent",
                   "Types Filter");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"Bass", "Keys"}), false, true);
    auto* title =
        dynamic_cast<JuceKelvoraLib::Button*>(panel->GetItem(1)->FindOptionalChild("Types Filter title Keys", false));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParentComponent(), panel) << "drawn outside its item";
    // The title's bounds count from its item, so its y is the item's y plus the 20 of
    // title-bounds.
    EXPECT_EQ(title->getY(), panel->GetItem(1)->getY() + 20);
    SignalLog log;
    log.ListenAll(*panel);
    // No pointer is over the title during a test, so the hover is forced before the press and the
    // release are sent by hand.
    title->SetForcedHover(true);
    title->mouseDown(ClickOn(*title, juce::ModifierKeys::leftButtonModifier));
    title->mouseUp(ClickOn(*title, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(log.Take({"AddOrRemoveNames", "ElementClicked"}), Names({"AddOrRemoveNames:Keys,1", "ElementClicked"}));

    // A plain panel's titles take no clicks.
    Fresh();
    panel = BuildPanel(R"(item-h="20" display-title-out-of-element="1" title-bounds="0,20,40,10")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"Bass"}), false, true);
    UI::SmartComponent* plain = panel->GetItem(0)->FindOptionalChild("P title Bass", false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::Button*>(plain), nullptr);
    // Both start as true, so the checks fail if the call leaves them untouched.
    bool self = true;
    bool children = true;
    plain->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
}

// With two names the last element is item 2. Its click sends a signal of its own and neither
// AddOrRemoveNames nor SelectedNames.
TEST_F(FilterPanelSelection, TheLastElementButtonOnlySaysItWasClicked)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20" last-element="1" last-element-name="More")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b"}), false, true);
    SignalLog log;
    log.ListenAll(*panel);
    Click(*panel->GetItem(2));
    EXPECT_EQ(log.Take(), Names({"LastAdditionalElementClicked"}));
    EXPECT_TRUE(panel->GetSelectedNames().empty()) << "the last element is never a value";
}

// The item receives the double click, but the listener is given the panel as the source, so it
// need not know the items.
TEST_F(FilterPanelSelection, DoubleClicksReachThePanelsListenersAsThePanelsOwn)
{
    struct SListener : UI::ISmartComponentListener
    {
        void onSmartComponentClicked(UI::SmartComponent*, const juce::MouseEvent&) override {}
        void onSmartComponentDoubleClicked(UI::SmartComponent* component, const juce::MouseEvent&) override
        {
            mFrom.push_back(component);
        }
        std::vector<UI::SmartComponent*> mFrom;
    } listener;
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a"}), false, true);
    panel->AddListener(&listener);
    EditableButton& item = *panel->GetItem(0);
    item.mouseDoubleClick(ClickOn(item, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(listener.mFrom, std::vector<UI::SmartComponent*>{panel});
    // The listener is a local of this test, so it is taken off the panel before it goes out of
    // scope.
    panel->RemoveListener(&listener);
}

// Exceptions stop at the edge where events enter: a click and a slot call log them, while a direct
// call such as UpdateItem with a bad index still throws to its caller.
TEST_F(FilterPanelSelection, WhatASlotOrAClickThrowsIsLoggedAndGoesNoFurther)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a"}), false, true);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(panel->GetSignal("SelectedNames", entry));
    auto connection = boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect(
        [](const std::string&) { throw std::runtime_error("receiver failed"); });

    EXPECT_NO_THROW(Click(*panel->GetItem(0)));
    EXPECT_TRUE(Logged("receiver failed"));

    UI::SignalSlotEntry slot;
    ASSERT_TRUE(panel->GetSlot("FillWithNames", slot));
    // The throwing receiver is still connected during this call and is disconnected after it. The
    // empty part between the commas is skipped.
    EXPECT_NO_THROW(boost::any_cast<UI::SlotOf<UI::e_void_string>>(slot.object)("x,,y"));
    connection.disconnect();
    EXPECT_EQ(panel->GetNames(), Names({"x", "y"}));
    EXPECT_EQ(panel->GetSelectedNames(), Names({"x", "y"})) << "a fill through the slot selects what it shows";
    EXPECT_THROW(panel->UpdateItem(size_t{5}), std::out_of_range);
}

// No not-matching attribute is given, so the panel obscures. Alpha 0x66 is 40 percent of 0xFF.
TEST_F(FilterPanelSelection, ObscureDimsAndDisablesAValueThatNeitherMatchesNorIsSelected)
{
    MatchingPanel* panel = BuildMatchingPanel(R"(item-h="20" text-color="FFFFFFFF")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"e", "f"}), false, true);
    EditableButton& f = *panel->GetItem(1);
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(f.GetToggledOffTextColour().getAlpha(), 0x66);
    EXPECT_TRUE(panel->GetItem(0)->isEnabled());
    EXPECT_EQ(panel->GetItem(0)->GetToggledOffTextColour().getAlpha(), 0xFF);
    EXPECT_TRUE(panel->IsDisabled("f"));

    f.SetToggleState(true);
    // Selection wins over not matching: once "f" is on, the update enables it again and restores
    // the full alpha.
    panel->UpdateItem(size_t{1});
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.GetToggledOffTextColour().getAlpha(), 0xFF);
}

// Drawn as dimmed, not as chosen: an obscured value keeps its own background (no light veil
// over it) and its text is fainter than a matching value's.
TEST_F(FilterPanelSelection, AnObscuredValueKeepsItsBackgroundAndShowsDimmerText)
{
    MatchingPanel* panel =
        BuildMatchingPanel(R"(w="200" h="60" item-h="20" text-color="FFFFFFFF" item-bg-color="FF203040" fontsize="14")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"e", "f"}), false, true);
    ASSERT_FALSE(panel->GetItem(1)->isEnabled());
    const juce::Colour background(0xFF203040u);
    // The text is white on a dark background, so the brightest pixel measures how strongly the
    // text is drawn.
    const auto brightest = [](const juce::Image& image) {
        float most = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = std::max(most, image.getPixelAt(x, y).getBrightness());
        return most;
    };
    std::vector<float> ink;
    for (size_t i = 0; i < 2; ++i)
    {
        EditableButton& item = *panel->GetItem(i);
        const juce::Image image = item.createComponentSnapshot(item.getLocalBounds(), true, 1.0f);
        // Taken close to the left edge at half height, so that it reads the background and not the
        // text.
        const juce::Colour corner = image.getPixelAt(2, image.getHeight() / 2);
        EXPECT_TRUE(PixelChecks::NearColour(corner, background, 2))
            << item.GetFullText() << "'s background is " << corner.toDisplayString(true);
        ink.push_back(brightest(image));
    }
    // White at 40 percent over this background reaches a brightness of about 0.55 instead of 1,
    // which leaves room for the margin of 0.2.
    EXPECT_LT(ink[1], ink[0] - 0.2f) << "the obscured value's text is dimmer";
}

// Unlike obscure, where a selected value stays usable, hide drops the selection too, so no
// invisible value goes on filtering.
TEST_F(FilterPanelSelection, HideSwitchesOffAndHidesASelectedValueThatStopsMatching)
{
    MatchingPanel* panel = BuildMatchingPanel(R"(item-h="20" not-matching="hide")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"e", "f"}), false, true);
    Toggle(*panel, 1, true);
    panel->UpdateItem(size_t{1});
    EXPECT_FALSE(panel->GetItem(1)->isVisible());
    EXPECT_FALSE(panel->GetItem(1)->GetToggleState());
    EXPECT_TRUE(panel->GetItem(0)->isVisible());
}

// SetShowOnlySelected sets the rule and UpdateItem applies it, so every item is updated before the
// check. In show mode the unselected items stay visible all the same.
TEST_F(FilterPanelSelection, ShowSelectedOnlyKeepsTheToggledItemsExceptInShowMode)
{
    for (const char* mode : {"obscure", "hide", "show"})
    {
        SCOPED_TRACE(mode);
        Fresh();
        SimpleFilledComponent* panel =
            BuildPanel(std::string(R"(elem-by-row="3" item-h="20" not-matching=")") + mode + "\"");
        ASSERT_NE(panel, nullptr);
        panel->FillWithNames(Names({"a", "b", "c"}), false, true);
        panel->SelectNames(Names({"b"}), true);
        panel->SetShowOnlySelected(true);
        for (size_t i = 0; i < 3; ++i)
            panel->UpdateItem(i);
        const bool show = std::string(mode) == "show";
        EXPECT_EQ(panel->GetItem(0)->isVisible(), show);
        EXPECT_TRUE(panel->GetItem(1)->isVisible());
        EXPECT_EQ(panel->GetItem(2)->isVisible(), show);
    }
}

// The cell of item 1 starts at 103,0, and element-bounds is added to it, giving 108,4. If an
// update started from the item's current place instead, each call would push it another 5 right
// and 4 down.
TEST_F(FilterPanelSelection, ElementBoundsComeFromTheCellSoUpdatesDoNotMoveTheItem)
{
    SimpleFilledComponent* panel =
        BuildPanel(R"(elem-by-row="3" padding="10" item-h="20" element-resize="1" element-bounds="5,4,60,12")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d"}), false, true);
    const juce::Rectangle<int> expected(103 + 5, 4, 60, 12);
    EXPECT_EQ(BoundsOf(*panel, 1), expected);
    panel->UpdateItem(size_t{1});
    panel->UpdateItem(size_t{1});
    EXPECT_EQ(BoundsOf(*panel, 1), expected);
}

TEST_F(FilterPanelSelection, TheActiveColourSlotRecoloursTheSelectionAndTellsTheListeners)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20" text-color="FF123456")");
    ASSERT_NE(panel, nullptr);
    SignalLog log;
    log.Listen(*panel, "UpdateListenersColor");
    panel->FillWithNames(Names({"a", "b"}), false, true);
    // With nothing selected the panel reports the plain text colour, already during the fill.
    EXPECT_EQ(log.Take(), Names({"UpdateListenersColor:FF123456"})) << "no selection, no title colour";

    UI::SignalSlotEntry slot;
    ASSERT_TRUE(panel->GetSlot("SetTextColorActive", slot));
    auto setColour = boost::any_cast<UI::SlotOf<UI::e_void_string>>(slot.object);
    panel->SelectNames(Names({"a"}), true);
    // Listeners get the active colour now that "a" is selected; the item that is off keeps the
    // text colour.
    setColour("FF00FF00");
    EXPECT_EQ(log.Take(), Names({"UpdateListenersColor:FF00FF00"}));
    EXPECT_EQ(panel->GetItem(0)->GetTextColour().getARGB(), 0xFF00FF00u) << "toggled on: green";
    EXPECT_EQ(panel->GetItem(1)->GetTextColour().getARGB(), 0xFF123456u);

    // Colours are read as hexadecimal text, so a colour word counts as unset.
    setColour("green");
    EXPECT_EQ(log.Take(), Names({"UpdateListenersColor:00FFFFFF"})) << "unset, and its fallback unset as well";
}

// The items are walked in their own order, not in that of the list, and each one is followed by a
// report: nothing after "a", "b" after "b" and again after "c", then "b,d" and "b,d,e".
TEST_F(FilterPanelSelection, ANotSilentSelectionIsReportedAfterEachItem)
{
    SimpleFilledComponent* panel = BuildPanel(R"(elem-by-row="3" item-h="20")");
    ASSERT_NE(panel, nullptr);
    panel->FillWithNames(Names({"a", "b", "c", "d", "e"}), false, true);
    SignalLog log;
    log.Listen(*panel, "SelectedNames");
    panel->SelectNames(Names({"e", "b", "d"}), false);
    EXPECT_EQ(log.Take(), Names({"SelectedNames:", "SelectedNames:b", "SelectedNames:b", "SelectedNames:b,d",
                                 "SelectedNames:b,d,e"}));
    panel->SelectNames({}, true);
    EXPECT_TRUE(log.Take().empty()) << "silent";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(panel->GetItem(i)->GetToggleState()) << "an empty list switches every item off";
}

TEST_F(FilterPanelSelection, TheNameSlotsAndTheBorderedActiveColour)
{
    SimpleFilledComponent* panel =
        BuildPanel(R"(item-h="20" border="1" border-thickness="2" border-color="FF000000")");
    ASSERT_NE(panel, nullptr);
    UI::SignalSlotEntry fill;
    UI::SignalSlotEntry select;
    UI::SignalSlotEntry colour;
    ASSERT_TRUE(panel->GetSlot("FillWithNames", fill));
    ASSERT_TRUE(panel->GetSlot("SelectedNames", select));
    ASSERT_TRUE(panel->GetSlot("SetTextColorActive", colour));
    auto call = [](UI::SignalSlotEntry& entry, const std::string& text) {
        boost::any_cast<UI::SlotOf<UI::e_void_string>>(entry.object)(text);
    };
    call(fill, "");
    EXPECT_TRUE(panel->GetNames().empty());
    call(fill, "a,,b");
    EXPECT_EQ(panel->GetSelectedNames(), Names({"a", "b"}));
    // SelectedNames replaces the selection instead of adding to it, so a list without a known name
    // clears it.
    call(select, "nobody");
    EXPECT_TRUE(panel->GetSelectedNames().empty()) << "an unknown name selects nothing";
    // Item 1 has to be on for the last of the colour checks, which reads the border as shown.
    call(select, "b");

    // With a border the active colour goes to the text and the border alike, and the hover border
    // takes it at alpha 0x99, 60 percent.
    call(colour, "FF112233");
    EXPECT_EQ(panel->GetItem(1)->GetToggledOnTextColour().getARGB(), 0xFF112233u);
    EXPECT_EQ(panel->GetItem(1)->GetToggledOnBorderColour().getARGB(), 0xFF112233u);
    EXPECT_EQ(panel->GetItem(1)->GetHoverBorderColour().getARGB(), 0x99112233u);
    EXPECT_EQ(panel->GetItem(1)->GetBorderColour().getARGB(), 0xFF112233u) << "on: shown at once";
    call(colour, "zz");
    // Item 0 is off, yet its toggled-on colour changes too, so it is ready for the next toggle.
    EXPECT_EQ(panel->GetItem(0)->GetToggledOnTextColour().getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(panel->GetAdditionalElementText(), " + ");
}

// A path is the prefix, an optional "hover/", the name and ".png"; when that is not found,
// default.png is tried.
TEST_F(FilterPanelSelection, ImagePathsAreLookedUpOnceAndUnsafeNamesGetTheDefault)
{
    SimpleFilledComponent* panel = BuildPanel(R"(item-h="20" image-path="filters/")");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> asked;
    std::set<std::string> present;
    // Records each query, so the order and number of lookups can be checked. Both containers are
    // captured by reference, so filling present later changes what is found.
    panel->SetImageLookup([&](const std::string& name, std::string& path) {
        asked.push_back(name);
        if (present.count(name) == 0)
            return false;
        path = "/res/" + name;
        return true;
    });
    EXPECT_EQ(panel->GetItemImagePath("Bass", false), "");
    EXPECT_EQ(panel->GetItemImagePath("Bass", false), "");
    EXPECT_EQ(asked, Names({"filters/Bass.png", "filters/default.png"})) << "the miss is cached";

    asked.clear();
    present = {"filters/default.png", "filters/hover/Keys.png"};
    // The default is asked for again although it was missing for "Bass", so the remembered miss
    // belongs to that name and not to the default image.
    EXPECT_EQ(panel->GetItemImagePath("../x", false), "/res/filters/default.png");
    EXPECT_EQ(asked, Names({"filters/default.png"})) << "an unsafe name is never looked up";
    EXPECT_EQ(panel->GetItemImagePath("Keys", true), "/res/filters/hover/Keys.png");
}
} // namespace
