// The modulation manager: cells addressed by source and destination, the selected source
// rebinding the destinations and the selected destination the sources, hover shown after its
// delay, source colours and assigned flags, the remove popup answered later, widgets deleted
// under the manager, and the layout errors.

#include "ModulationManagerTestSupport.h"

namespace
{
using namespace ModulationTest;
using ActionTest::kCtrl;
using ActionTest::kLeft;
using ActionTest::kRight;
using ActionTest::MouseWith;
using DispatchersTest::Invoke;

// Sources, destinations and cells count from 0, while the selection parameters and the events keep
// 0 for "none" and count from 1. Selecting source 2 is therefore reported as "FocusedSrc 3". The
// same offset holds for the destination events further down.
TEST_F(ModulationManagerTest, TheSelectedSourceRebindsEveryDestinationToItsCells)
{
    ASSERT_TRUE(BuildMatrix(Standard())) << Error();
    ModulationManager& manager = *Manager();
    // A literal id, so the manager's arithmetic is held against a fixed number and not only
    // against the Cell helper. Three sources by four destinations make twelve cells, offsets 0 to
    // 11, and source 2 with destination 3 is the last of them.
    EXPECT_EQ(manager.AmountCell(2, 3), 1011u);
    for (int d = 0; d < kDestinations; ++d)
        EXPECT_EQ(Dest(d).mDestIndices, (std::vector<uint64_t>{static_cast<uint64_t>(d)}));
    // The buttons stand for their source's value of the selection.
    EXPECT_FLOAT_EQ(Source(0).mStateOnValue, 1.0f / 3.0f);
    // The selection has four values, none plus three sources, spread over 0 to 1. Source s sits at
    // (s + 1) / 3, so source 0 is at 1/3 and source 2 at 3/3.
    EXPECT_FLOAT_EQ(Source(2).mStateOnValue, 1.0f);
    // Drops what the build itself reported, so the exact comparison below sees only the events of
    // the selection.
    TakeEvents();

    SelectSource(2);
    EXPECT_EQ(manager.GetCurrentSrc(), 2u);
    for (int d = 0; d < kDestinations; ++d)
    {
        // Position 1 of a destination widget carries the amount cell and position 2 the activated
        // cell. Both have to move together, or a widget would show one source's amount beside
        // another source's switch.
        EXPECT_EQ(Dest(d).BoundAt(1), Cell(kAmount, 2, d)) << d;
        EXPECT_EQ(Dest(d).BoundAt(2), Cell(kActivated, 2, d)) << d;
        EXPECT_EQ(Dest(d).mHasModulation.back(), true) << d;
    }
    // The literal again, this time read back from the widget: the id computed by the manager is
    // the one that reached the binding.
    EXPECT_EQ(Dest(3).BoundAt(1), 1011u);
    EXPECT_EQ(TakeEvents(), (Events{"FocusedSrc 3"}));

    // Goes from one source straight to another, without passing through "none", and expects a
    // single event for the step.
    SelectSource(1);
    EXPECT_EQ(Dest(2).BoundAt(1), Cell(kAmount, 1, 2));
    EXPECT_EQ(TakeEvents(), (Events{"FocusedSrc 2"}));

    // No source: the displays go off and the bindings stay.
    mModel.Change(kSrcSelect, 0.0f);
    for (int d = 0; d < kDestinations; ++d)
        EXPECT_EQ(Dest(d).mHasModulation.back(), false) << d;
    EXPECT_EQ(TakeEvents(), (Events{"FocusedSrc 0"}));
}

// An index one past the end of either axis gives kNoParam. Source 3 and destination 4 are the
// first invalid ones, as the valid ranges are 0 to 2 and 0 to 3.
TEST_F(ModulationManagerTest, CellsOutsideTheMatrixAreNoParameter)
{
    ASSERT_TRUE(BuildMatrix(Standard())) << Error();
    EXPECT_EQ(Manager()->AmountCell(3, 0), ModulationManager::kNoParam);
    EXPECT_EQ(Manager()->AmountCell(0, 4), ModulationManager::kNoParam);
    // One error per failed lookup, in call order. The source and the destination have their own
    // texts, so a mixed-up argument order would show here.
    EXPECT_EQ(LoggedTexts("param", "error"),
              (std::vector<std::string>{"ModulationManager: out of range src index.",
                                        "ModulationManager: out of range dest index."}));
}

// At most one side is selected at a time. The manager keeps this by writing 0 to the other
// selection parameter, so the model is checked as well as the manager's own getters.
TEST_F(ModulationManagerTest, SelectingASourceDeselectsTheDestinationAndTheReverse)
{
    ASSERT_TRUE(BuildMatrix(Standard())) << Error();
    SelectDest(1);
    EXPECT_EQ(Manager()->GetCurrentDest(), 1u);
    SelectSource(0);
    EXPECT_EQ(Value(kDestSelect), 0.0f);
    EXPECT_EQ(Manager()->GetCurrentDest(), ModulationManager::kNone);
    EXPECT_EQ(Manager()->GetCurrentSrc(), 0u);

    // The reverse direction starts with source 0 still selected from the step above, so there is
    // something to clear.
    SelectDest(2);
    EXPECT_EQ(Value(kSrcSelect), 0.0f);
    EXPECT_EQ(Manager()->GetCurrentSrc(), ModulationManager::kNone);
    EXPECT_EQ(Manager()->GetCurrentDest(), 2u);
}

TEST_F(ModulationManagerTest, TheSelectedDestinationRebindsTheSourcesWidgets)
{
    ASSERT_TRUE(BuildMatrix(Standard())) << Error();
    SelectDest(2);
    // The mirror of the source case: the destination is now fixed and the source varies from knob
    // to knob, so knob s gets cell (s, 2).
    for (int s = 0; s < kSources; ++s)
        EXPECT_EQ(AmountKnob(s).GetControlledParams()[0].mParamId, Cell(kAmount, s, 2)) << s;
    EXPECT_EQ(Manager()->GetCurrentDest(), 2u);
}

// Indexes are counted per element and list entries per widget. The two only agree when each
// element names exactly one widget, so code that walks the lists must use mIndex and not the
// position in the list.
TEST_F(ModulationManagerTest, RepeatedSourceAndDestinationWidgetsShareTheirIndex)
{
    // The first element names two titles but one amount, and the last element is empty. The empty
    // one yields no entry, yet it stands for a source: the element count has to match the values
    // of the selection parameter.
    const std::string srcs = R"(<src title="S0" title="S1" amount="A0"/><src title="S2"/><src/>)";
    // Here the two widgets come from one attribute split at the semicolon, whereas the sources
    // above repeat the attribute. Both spellings give several entries with one index.
    const std::string dsts = R"(<dest title="D0;D1" select="Sel0"/><dest title="D2"/><dest title="D3"/><dest/>)";
    ASSERT_TRUE(BuildMatrix(Manager("", Params() + srcs + dsts)))
        << Error();
    const auto& sources = Manager()->GetSources();
    // Two entries from the first element, one from the second and none from the empty one.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].mIndex, 0u);
    EXPECT_EQ(sources[1].mIndex, 0u);
    // The single amount knob goes to the first entry of its element. The second entry keeps a null
    // amount, which code walking the sources has to allow for.
    EXPECT_EQ(sources[0].mAmount.View(), &AmountKnob(0));
    EXPECT_EQ(sources[1].mAmount.View(), nullptr);
    EXPECT_EQ(sources[1].mTitle.Get(), &Source(1));
    EXPECT_EQ(sources[2].mIndex, 1u);

    const auto& dests = Manager()->GetDestinations();
    ASSERT_EQ(dests.size(), 4u);
    EXPECT_EQ(dests[0].mIndex, 0u);
    EXPECT_EQ(dests[1].mIndex, 0u);
    // The select button pairs with the first widget in the same way, and the second entry is left
    // without one.
    EXPECT_EQ(dests[0].mSelect.getComponent(), &Select(0));
    EXPECT_EQ(dests[1].mSelect.getComponent(), nullptr);
    EXPECT_EQ(Dest(0).mDestIndices, (std::vector<uint64_t>{0}));
    EXPECT_EQ(Dest(1).mDestIndices, (std::vector<uint64_t>{0}));
    EXPECT_EQ(Dest(2).mDestIndices, (std::vector<uint64_t>{1}));
}

// A destination has three group slots. Missing ones are filled with 0, so "1,2" becomes {1, 2, 0}
// and no group attribute gives {0, 0, 0}. A fourth group is a layout error, tested below.
TEST_F(ModulationManagerTest, DestinationGroupsFillUpToThree)
{
    ASSERT_TRUE(BuildMatrix(Manager("", Params() + Sources() + R"(<dest title="D0" group="1,2"/><dest title="D1"/>)" +
                                            R"(<dest title="D2"/><dest title="D3"/>)")))
        << Error();
    EXPECT_EQ(Manager()->GetDestinations()[0].mGroups, (std::array<int32_t, 3>{{1, 2, 0}}));
    EXPECT_EQ(Manager()->GetDestinations()[1].mGroups, (std::array<int32_t, 3>{{0, 0, 0}}));
}

TEST_F(ModulationManagerTest, LayoutErrorsNameTheManager)
{
    // One element more than the 256 that are accepted, generated here because it is too long to
    // write out.
    std::string manySources;
    for (int i = 0; i < 257; ++i)
        manySources += "<src/>";
    // Each row is a layout that must fail to build, with a part of the message it must give. "M"
    // at the front of most texts is how the message says which manager is at fault, so a layout
    // with several can be corrected.
    const struct
    {
        std::string mActions;
        std::string mError;
    } cases[] = {
        {Manager("", Param("first-amount", kAmount) + Param("current-mod-src", kSrcSelect) + Sources() + "<src/>" +
                         Destinations()),
         "M: modulationmanager has 4 sources, but the param for current mod source has 4 discrete values. It "
         "should have 5 values. (counting the value 0 for no src)"},
        {Manager("", Params() + Sources() + R"(<dest title="D0" group="1,2,3,4"/>)"),
         "M: dests are currently limited to 3 groups maximum."},
        {Manager("src-color-assigned=\"0x00FFFFFF\"", Params() + Sources() + Destinations()),
         "Cannot use transparentwhite colour for attribute src-color-assigned on component Mas it is the default "
         "value"},
        {Manager("src-color-default=\"0x00FFFFFF\"", Params() + Sources() + Destinations()),
         "Cannot use transparentwhite colour for attribute src-color-default on component Mas it is the default "
         "value"},
        {Manager("", Param("current-mod-src", kSrcSelect)),
         "M: ModulationManager requires at least 2 parameters: first mod amount and current mod src"},
        {Manager("", Param("first-amount", kAmount) + Param("first-activated", kActivated)),
         "M: Missing required parameter ."},
        {Manager("", Params() + R"(<src title="A0"/>)"), "M: src: Component A0 not a buttoncontrolled."},
        {Manager("", Params() + R"(<src title="Nope"/>)"), "M: src: Component Nope not found."},
        {Manager("", Params() + R"(<src amount="Row"/>)"), "M: Amount Component Row doesn't control a parameter."},
        {Manager("", Params() + Sources() + R"(<dest title="A0"/>)"),
         "M: Component A0 doesn't have a parameter for modulation amount."},
        {Manager("", Params() + Sources() + R"(<dest select="Nope"/>)"), "M: Component Nope not found."},
        {Manager("", Params() + Sources() + R"(<dest select="A0"/><dest/><dest/><dest/>)"),
         "M: dest 0: 'select' component A0 should be a buttoncontrolled connected to the current-mod-dest param."},
        {Manager("", Params() + Sources() + R"(<misc title="Nope" group="1"/>)"), "M: misc: Component Nope not found."},
        {Manager("", Params() + manySources), "attribute src too big: 257 (max 256)"},
        {Manager("", Param("first-amount", 2147483640u) + Param("current-mod-src", kSrcSelect) + Sources() +
                         Destinations()),
         "M: matrix cells out of range"},
    };
    // The last row is about the end of the matrix, not its start: 2147483640 still fits a signed
    // 32-bit int, but the twelfth cell would be 2147483651, above the maximum of 2147483647. The
    // slots receive their ids as int, so the whole range has to fit.
    for (const auto& test : cases)
    {
        EXPECT_FALSE(BuildMatrix(test.mActions)) << test.mError;
        EXPECT_NE(Cause().find(test.mError), std::string::npos) << test.mError << "\n  got: " << Cause();
    }

    // Three sources against three values.
    mModel.mParams[kSrcSelect].mItems = {"None", "LFO 1", "LFO 2"};
    // Kept after the table because the shortened item list stays in the model. Run earlier, it
    // would make the other layouts fail on the source count instead of on their own error.
    EXPECT_FALSE(BuildMatrix(Standard()));
    EXPECT_NE(Cause().find("M: modulationmanager has 3 sources, but the param for current mod source has 3 discrete "
                           "values. It should have 4 values. (counting the value 0 for no src)"),
              std::string::npos)
        << Cause();
}

// Entering a button records the hovered source at once, but the widgets follow only when timer 0
// fires. The test calls timerCallback itself, so it never waits for the real delay.
TEST_F(ModulationManagerTest, HoverShowsTheSourceOnlyOnceTheDelayPassed)
{
    ASSERT_TRUE(BuildMatrix(Standard("hover-on-src=\"1\""))) << Error();
    ModulationManager& manager = *Manager();
    SelectSource(0);
    TakeEvents();

    // In and out before the delay: the selected source stays.
    Source(1).mouseEnter(MouseWith(Source(1), 0));
    EXPECT_EQ(manager.GetHoveredSrc(), 1u);
    EXPECT_TRUE(manager.isTimerRunning(0));
    Source(1).mouseExit(MouseWith(Source(1), 0));
    // The pointer has already left when the timer fires, so the callback finds nothing hovered and
    // must keep source 0. It also has to leave the timer stopped, or it would go on firing.
    manager.timerCallback(0);
    EXPECT_FALSE(manager.isTimerRunning(0));
    EXPECT_EQ(Dest(3).BoundAt(1), Cell(kAmount, 0, 3));
    // How many events arrive is left open, even none. What matters is that source 1, which was
    // only brushed, is never reported: its event would be "FocusedSrc 2".
    for (const std::string& event : TakeEvents())
        EXPECT_EQ(event, "FocusedSrc 1");

    // Held: the hovered source is shown, then leaving restores the selected one.
    Source(2).mouseEnter(MouseWith(Source(2), 0));
    manager.timerCallback(0);
    EXPECT_EQ(Dest(3).BoundAt(1), Cell(kAmount, 2, 3));
    EXPECT_EQ(TakeEvents(), (Events{"FocusedSrc 3"}));
    // Leaving also takes effect through the timer, so a second callback is needed before the
    // selected source is back.
    Source(2).mouseExit(MouseWith(Source(2), 0));
    manager.timerCallback(0);
    EXPECT_EQ(Dest(3).BoundAt(1), Cell(kAmount, 0, 3));
    // Only the last event is fixed, since the listener is left with the state it reports. A
    // repeated report before it would do no harm.
    const Events back = TakeEvents();
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), "FocusedSrc 1");
}

// Destinations use timer 1, apart from timer 0 of the sources. No destination is selected here, so
// the binding of the knob can only come from the hover.
TEST_F(ModulationManagerTest, HoveringADestinationShowsItOnTheSources)
{
    ASSERT_TRUE(BuildMatrix(Standard("hover-on-src=\"1\""))) << Error();
    ModulationManager& manager = *Manager();
    TakeEvents();
    Dest(1).mouseEnter(MouseWith(Dest(1), 0));
    EXPECT_EQ(manager.GetHoveredDest(), 1u);
    manager.timerCallback(1);
    EXPECT_EQ(AmountKnob(2).GetControlledParams()[0].mParamId, Cell(kAmount, 2, 1));
    // Destination 1 is sent as 2, and leaving sends 0 because nothing is hovered any more.
    EXPECT_EQ(TakeEvents(), (Events{"HoveredDest 2"}));
    Dest(1).mouseExit(MouseWith(Dest(1), 0));
    manager.timerCallback(1);
    EXPECT_EQ(TakeEvents(), (Events{"HoveredDest 0"}));
}

// Without hover-on-src the enter must leave no trace at all: neither a hovered source nor a timer
// that would later rebind the widgets.
TEST_F(ModulationManagerTest, WithoutHoverTheSourceButtonsAreNotWatched)
{
    ASSERT_TRUE(BuildMatrix(Standard())) << Error();
    Source(1).mouseEnter(MouseWith(Source(1), 0));
    EXPECT_EQ(Manager()->GetHoveredSrc(), ModulationManager::kNone);
    EXPECT_FALSE(Manager()->isTimerRunning(0));
}

// A source counts as assigned to the shown destination when its amount is away from the centre
// value 0.5. The same decision drives both the colour of its button and the flag sent to
// listeners, so the two are checked side by side.
TEST_F(ModulationManagerTest, TheShownDestinationColoursTheSourcesAndSignalsTheirFlags)
{
    // Set before the build so that source 0 is the one assigned source for destination 2. The
    // other two keep their starting amounts.
    mModel.Param(Cell(kAmount, 0, 2)).mValue = 0.7f;
    ASSERT_TRUE(BuildMatrix(Standard(R"(signal-assigned-to-dst="1" src-color-assigned="0xFF00FF00" )"
                                     R"(src-color-default="0xFF202020")")))
        << Error();
    TakeEvents();
    SelectDest(2);
    EXPECT_EQ(Source(0).GetColourOverride(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(Source(1).GetColourOverride(), juce::Colour(0xFF202020u));
    EXPECT_EQ(Source(2).GetColourOverride(), juce::Colour(0xFF202020u));
    // The numbers in a flag event are the flag and then the source, so "1 0" reads "source 0 is
    // assigned". HoveredDest comes first, with 0 because the destination is selected and not
    // hovered.
    EXPECT_EQ(TakeEvents(), (Events{"HoveredDest 0", "SrcAssignedToCurrentDst 1 0", "SrcAssignedToCurrentDst 0 1",
                                    "SrcAssignedToCurrentDst 0 2"}));

    // The row as drawn.
    SmartComponent& row = *Find("Row");
    // The override alone does not prove that anything is painted with it. One pixel is read in
    // each of the three source buttons, left to right, from a rendering of their parent.
    const juce::Image image = row.createComponentSnapshot(row.getLocalBounds(), false);
    EXPECT_EQ(image.getPixelAt(20, 20).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(60, 20).getARGB(), 0xFF202020u);
    EXPECT_EQ(image.getPixelAt(100, 20).getARGB(), 0xFF202020u);

    // An amount edit recolours its source and signals it for the shown destination.
    Invoke<UI::e_void_int_float>(*Manager(), "SrcAmountChanged", static_cast<int>(Cell(kAmount, 1, 2)), 0.9f);
    // Only the edited source is signalled, not all three as on a selection. Source 1 goes to the
    // assigned colour because 0.9 is away from the centre.
    EXPECT_EQ(Source(1).GetColourOverride(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(TakeEvents(), (Events{"SrcAssignedToCurrentDst 1 1"}));
    // An id outside the cells is ignored.
    for (int id : {static_cast<int>(kAmount) - 1, static_cast<int>(Cell(kAmount, 0, 4)), -1})
        Invoke<UI::e_void_int_float>(*Manager(), "SrcAmountChanged", id, 0.9f);
    // Each of these ids must be turned away before it is used as an index. Taking one for a cell
    // would recolour the wrong source or reach past the list.
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Source(0).GetColourOverride(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(Source(2).GetColourOverride(), juce::Colour(0xFF202020u));

    // No destination: every source takes the default colour and no flag.
    mModel.Change(kDestSelect, 0.0f);
    EXPECT_EQ(Source(0).GetColourOverride(), juce::Colour(0xFF202020u));
    // Flags are still sent for all sources when nothing is shown, so that a listener can clear
    // what it displayed for the previous destination.
    EXPECT_EQ(TakeEvents(), (Events{"HoveredDest 0", "SrcAssignedToCurrentDst 0 0", "SrcAssignedToCurrentDst 0 1",
                                    "SrcAssignedToCurrentDst 0 2"}));
}

// A title built from the layout keeps its state colours for itself: the assigned colour
// stays painted through its toggles.
TEST_F(ModulationManagerTest, TheAssignedColourSurvivesTheTitlesToggle)
{
    mModel.Param(Cell(kAmount, 0, 2)).mValue = 0.7f;
    // The two state colours differ from each other and from both colours of the manager, so the
    // pixel read below tells exactly which one was painted.
    const std::string title =
        R"(<buttoncontrolled title="T0" param="900" x="200" y="0" w="40" h="40" bg-color="FF303030" )"
        R"(bg-active-color="FF0000FF"/>)";
    // T0 takes the place of the usual first title, so this button is source 0, the one assigned to
    // destination 2.
    const std::string sources = R"(<src title="T0" amount="A0" group="1"/><src title="S1" amount="A1" group="2"/>)"
                                R"(<src title="S2" amount="A2" group="3"/>)";
    ASSERT_TRUE(BuildMatrix(Manager(R"(src-color-assigned="0xFF00FF00" src-color-default="0xFF202020")",
                                    Params() + sources + Destinations()),
                            title))
        << Error();
    auto& button = *dynamic_cast<ButtonControlled*>(Find("T0"));
    // Reads the centre pixel of a fresh rendering and not the stored override, because the toggle
    // may change what is painted while the override stays as it was.
    const auto shown = [&button] {
        const juce::Image image = button.createComponentSnapshot(button.getLocalBounds(), false);
        return image.getPixelAt(button.getWidth() / 2, button.getHeight() / 2);
    };
    SelectDest(2);
    EXPECT_EQ(shown(), juce::Colour(0xFF00FF00u));
    // Toggled on, the button's own colour would be FF0000FF, and off it would be FF303030. Seeing
    // green both times shows that the override wins over each state.
    for (bool on : {true, false})
    {
        button.SetToggleState(on);
        EXPECT_EQ(shown(), juce::Colour(0xFF00FF00u)) << "toggle " << on;
    }
    SelectDest(1);
    EXPECT_EQ(shown(), juce::Colour(0xFF202020u)) << "not assigned to destination 1";
}

// A source can be assigned to a destination in a second way: as the sidechain of another source's
// cell. The flag then goes to the source that is named, not to the one that owns the cell.
TEST_F(ModulationManagerTest, ASidechainMarksTheSourceItNames)
{
    // Source 1's sidechain on destination 2 names source 2 (item 3).
    mModel.Param(Cell(kSidechain, 1, 2)).mValue = 1.0f;
    const std::string params =
        Params(Param("first-sidechain", kSidechain) + Param("first-sidechain-amount", kScAmount));
    // The amount that means "no effect" depends on the direction of the parameter: 0 normally and
    // 1 when it is reversed. A value of 0.25 has an effect either way, so it gives the flag in
    // both directions.
    const struct
    {
        float mAmount;
        bool mReversed;
        const char* mFlag;
    } cases[] = {{0.25f, true, "1"}, {0.0f, false, "0"}, {1.0f, true, "0"}, {0.25f, false, "1"}};
    for (const auto& test : cases)
    {
        mModel.Param(Cell(kScAmount, 1, 2)).mValue = test.mAmount;
        // The set outlives each build, so a reversed entry from the previous row has to go before
        // the next one is tried.
        mReversed.clear();
        if (test.mReversed)
            mReversed.insert(Cell(kScAmount, 1, 2));
        ASSERT_TRUE(BuildMatrix(Manager("signal-assigned-to-dst=\"1\"", params + Sources() + Destinations())))
            << Error();
        TakeEvents();
        SelectDest(2);
        const Events events = TakeEvents();
        // One HoveredDest event and three flags, in source order, so index 3 is source 2 and index
        // 2 is source 1.
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[3], std::string("SrcAssignedToCurrentDst ") + test.mFlag + " 2")
            << test.mAmount << " reversed " << test.mReversed;
        // Source 1 owns the sidechain, but its own amount assigns nothing, so it must stay
        // unflagged whatever the row says about source 2.
        EXPECT_EQ(events[2], "SrcAssignedToCurrentDst 0 1");
    }
    // A sidechain edit of the shown destination signals every flag again.
    Invoke<UI::e_void_int_float>(*Manager(), "SrcSCChanged", static_cast<int>(Cell(kSidechain, 1, 2)), 1.0f);
    // Unlike an amount edit, which touches one source, a sidechain edit can move the mark from one
    // source to another. All three flags are sent, one event each.
    EXPECT_EQ(TakeEvents().size(), 3u);
    // The cell belongs to destination 1 while destination 2 is shown, so nothing on display
    // changes and nothing is sent.
    Invoke<UI::e_void_int_float>(*Manager(), "SrcSCAmountChanged", static_cast<int>(Cell(kScAmount, 1, 1)), 1.0f);
    EXPECT_TRUE(TakeEvents().empty());
}

// Row ids count from 1 over the rows offered and do not follow the source index: with sources 0
// and 2 assigned, source 2 is row 2. "Remove All" takes the next id and appears only when there is
// more than one source to remove.
TEST_F(ModulationManagerTest, TheRemovePopupListsTheAssignedSources)
{
    const struct
    {
        std::vector<int> mAssigned;
        std::vector<std::string> mRows;
    } cases[] = {
        {{}, {"1 No modulation assigned disabled"}},
        {{1}, {"header Modulators", "1 Remove LFO 2"}},
        {{0, 2}, {"header Modulators", "1 Remove LFO 1", "2 Remove Env", "separator", "3 Remove All"}},
    };
    for (const auto& test : cases)
    {
        // Every source goes back to the centre first, as the model keeps the amounts of the
        // previous row and an old assignment would add entries to the popup.
        for (int s = 0; s < kSources; ++s)
            mModel.Param(Cell(kAmount, s, 1)).mValue = 0.5f;
        for (int s : test.mAssigned)
            mModel.Param(Cell(kAmount, s, 1)).mValue = 0.8f;
        ASSERT_TRUE(BuildMatrix(Standard("allow-rm-popup=\"1\""))) << Error();
        // The presenter's count runs on across the rows, so each check compares with the count
        // just before its click.
        const int shown = mPresenter->mShowCount;
        Manager()->onSmartComponentClicked(&Select(1), MouseWith(Select(1), kRight));
        ASSERT_EQ(mPresenter->mShowCount, shown + 1);
        EXPECT_EQ(mPresenter->Rows(), test.mRows);
        EXPECT_EQ(mPresenter->mTarget, &Select(1));
        EXPECT_EQ(Manager()->GetCurrentDest(), 1u) << "the popup selects its destination";
        // Answers with 0, which is no row, so the popup is closed without removing anything before
        // the next build.
        mPresenter->Choose(0);
    }
    // A left click opens nothing; ctrl does.
    const int shown = mPresenter->mShowCount;
    // The button mask alone decides: right, or left with ctrl, opens the popup.
    Manager()->onSmartComponentClicked(&Select(2), MouseWith(Select(2), kLeft));
    EXPECT_EQ(mPresenter->mShowCount, shown);
    Manager()->onSmartComponentClicked(&Select(2), MouseWith(Select(2), kLeft | kCtrl));
    EXPECT_EQ(mPresenter->mShowCount, shown + 1);
}

// Removing has to reset each parameter of the cell, not just the amount. A sidechain or a
// switched-off flag left behind would come back to life with the next amount set there.
TEST_F(ModulationManagerTest, RemovingResetsTheCellsAndShowsTheDestinationAgain)
{
    const std::string params =
        Params(Param("first-sidechain", kSidechain) + Param("first-sidechain-amount", kScAmount));
    // Each of the four parameters starts away from its reset value, so one that is skipped by the
    // removal is noticed.
    for (int s : {0, 2})
    {
        mModel.Param(Cell(kAmount, s, 1)).mValue = 0.8f;
        mModel.Param(Cell(kActivated, s, 1)).mValue = 0.0f;
        mModel.Param(Cell(kSidechain, s, 1)).mValue = 1.0f;
        mModel.Param(Cell(kScAmount, s, 1)).mValue = 0.9f;
    }
    ASSERT_TRUE(BuildMatrix(Manager(R"(allow-rm-popup="1" src-color-assigned="0xFF00FF00")",
                                    params + Sources() + Destinations())))
        << Error();
    Manager()->onSmartComponentClicked(&Select(1), MouseWith(Select(1), kRight));
    EXPECT_EQ(Source(0).GetColourOverride(), juce::Colour(0xFF00FF00u));
    // Empties the list of writes, so the check further down covers only those made by the answer.
    mModel.TakeWrites();
    // Two sources are assigned, so rows 1 and 2 remove one each and row 3 is "Remove All".
    mPresenter->Choose(3);
    for (int s : {0, 2})
    {
        EXPECT_EQ(Value(Cell(kAmount, s, 1)), 0.5f) << s;
        EXPECT_EQ(Value(Cell(kActivated, s, 1)), 1.0f) << s;
        EXPECT_EQ(Value(Cell(kSidechain, s, 1)), 0.0f) << s;
        EXPECT_EQ(Value(Cell(kScAmount, s, 1)), 0.5f) << s;
    }
    // The resets must reach the model without a notifying write. This is why the manager has to
    // show the destination again by itself, which the colour check after the loop confirms.
    for (const std::string& write : mModel.TakeWrites())
        EXPECT_EQ(write.find("notify"), std::string::npos) << write;
    // This layout sets no src-color-default, so the colour falls back to transparent white, the
    // value that stands for "none given". That is also why the layout may not use it for either
    // colour attribute.
    EXPECT_EQ(Source(0).GetColourOverride(), juce::Colour(0x00FFFFFFu)) << "shown again: no source is assigned";

    // One item removes its source only.
    mModel.Param(Cell(kAmount, 0, 1)).mValue = 0.8f;
    mModel.Param(Cell(kAmount, 2, 1)).mValue = 0.8f;
    Manager()->onSmartComponentClicked(&Select(1), MouseWith(Select(1), kRight));
    // Row 2 is source 2 here, because source 1 is not assigned and gets no row. Taking the row
    // number for a source index would remove the wrong one.
    mPresenter->Choose(2);
    EXPECT_EQ(Value(Cell(kAmount, 0, 1)), 0.8f);
    EXPECT_EQ(Value(Cell(kAmount, 2, 1)), 0.5f);
}

// The popup is answered asynchronously, so the answer can arrive when the manager and its widgets
// are gone. The callback must notice this before it reaches for either.
TEST_F(ModulationManagerTest, AnAnswerAfterTheEditorWentDoesNothing)
{
    mModel.Param(Cell(kAmount, 0, 1)).mValue = 0.8f;
    ASSERT_TRUE(BuildMatrix(Standard("allow-rm-popup=\"1\""))) << Error();
    Manager()->onSmartComponentClicked(&Select(1), MouseWith(Select(1), kRight));
    // Destroys the editor while the popup is still open. The presenter and the model belong to the
    // fixture and live on, so the late answer can be given and its writes, if there were any,
    // would be seen.
    mLayout.reset();
    mRoot.reset();
    mModel.TakeWrites();
    mPresenter->Choose(1);
    EXPECT_TRUE(mModel.TakeWrites().empty());
    EXPECT_EQ(Value(Cell(kAmount, 0, 1)), 0.8f);
}

// On a destination with only-one-src, a click keeps the selected source and sets the amounts of
// the others back to 0.5.
TEST_F(ModulationManagerTest, OnlyOneSourceClearsTheOthersOnAClick)
{
    for (int s = 0; s < kSources; ++s)
        mModel.Param(Cell(kAmount, s, 2)).mValue = 0.9f;
    ASSERT_TRUE(BuildMatrix(Manager("", Params() + Sources() + R"(<dest title="D0"/><dest title="D1"/>)" +
                                            R"(<dest title="D2" only-one-src="1"/><dest title="D3"/>)")))
        << Error();
    // Without a selected source a click changes nothing.
    Dest(2).mouseDown(MouseWith(Dest(2), kLeft));
    // With no source selected there is none to keep, and clearing then would wipe all three
    // amounts.
    Dest(2).mouseUp(MouseWith(Dest(2), kLeft));
    EXPECT_EQ(Value(Cell(kAmount, 0, 2)), 0.9f);

    SelectSource(1);
    // Source 1 is selected, so it keeps its 0.9 while sources 0 and 2 are cleared.
    Manager()->onSmartComponentClicked(&Dest(2), MouseWith(Dest(2), kLeft));
    EXPECT_EQ(Value(Cell(kAmount, 0, 2)), 0.5f);
    EXPECT_EQ(Value(Cell(kAmount, 1, 2)), 0.9f);
    EXPECT_EQ(Value(Cell(kAmount, 2, 2)), 0.5f);
}

// The manager does not own the widgets, so a rebuild can delete them at any time. Each later walk
// over the lists has to cope with a widget that has gone.
TEST_F(ModulationManagerTest, DeletedWidgetsAreNeverTouchedAgain)
{
    ASSERT_TRUE(BuildMatrix(Standard("hover-on-src=\"1\""))) << Error();
    // A part rebuild deletes an amount knob, a source button and a destination.
    Remove(AmountKnob(1));
    Remove(Source(2));
    Remove(Dest(3));
    // Both selections are made, as each one walks the other side's list: the destination rebinds
    // the knobs and the source rebinds the destinations.
    SelectDest(1);
    SelectSource(0);
    // Fires both timers by hand, because a hover callback may still be due when the widgets
    // disappear.
    Manager()->timerCallback(0);
    Manager()->timerCallback(1);
    // The knob still holds the cell of destination 1 although selecting source 0 has deselected
    // it. Losing the selection does not undo a binding.
    EXPECT_EQ(AmountKnob(0).GetControlledParams()[0].mParamId, Cell(kAmount, 0, 1));
    EXPECT_EQ(Dest(2).BoundAt(1), Cell(kAmount, 0, 2));
    // Source 1 lost only its amount knob and keeps its entry, while source 2 lost its button and
    // is dropped. That leaves two.
    EXPECT_EQ(Manager()->GetSources().size(), 2u);
    EXPECT_EQ(Manager()->GetDestinations().size(), 3u);
}

TEST_F(ModulationManagerTest, TheSlotsUnselectAndReportTheSource)
{
    ASSERT_TRUE(BuildMatrix(Standard())) << Error();
    SelectSource(1);
    TakeEvents();
    // The slot repeats the current state on request. The selection has not changed, yet the event
    // is sent, so a listener that arrives late can ask for it.
    Invoke<UI::e_void_void>(*Manager(), "NotifyFocusedSrc");
    EXPECT_EQ(TakeEvents(), (Events{"FocusedSrc 2"}));
    Invoke<UI::e_void_void>(*Manager(), "UnselectModSrc");
    // Unselecting goes through the parameter, so the model and the manager agree afterwards.
    EXPECT_EQ(Value(kSrcSelect), 0.0f);
    EXPECT_EQ(Manager()->GetCurrentSrc(), ModulationManager::kNone);
}

// There is one assigned parameter per destination and not one per cell, so its id is the first
// plus d. It does not depend on a source, which is why it is bound, at position 3, before anything
// is selected.
TEST_F(ModulationManagerTest, TheAssignedParameterOfADestinationIsBoundAtBuild)
{
    ASSERT_TRUE(BuildMatrix(Manager("", Params(Param("first-dest-assigned", kAssigned)) + Sources() + Destinations())))
        << Error();
    for (int d = 0; d < kDestinations; ++d)
        EXPECT_EQ(Dest(d).BoundAt(3), kAssigned + static_cast<uint32_t>(d)) << d;
}
} // namespace

namespace
{
using namespace ModulationTest;

// A wrong position is only a warning, unlike the layout errors above: the build succeeds and the
// rest of the matrix works.
TEST_F(ModulationManagerTest, ASidechainAmountPositionOutsideTheWidgetIsReportedAtBuild)
{
    const std::string params = Params(Param("first-sidechain-amount", kScAmount));
    ASSERT_TRUE(BuildMatrix(Manager("", params + R"(<src title="S0" sc-amount="A0" sc-amount-param-index="3"/>)" +
                                            R"(<src title="S1" sc-amount="A1"/><src title="S2"/>)" + Destinations())))
        << Error();
    EXPECT_EQ(LoggedTexts("gui", "warning"),
              (std::vector<std::string>{"M: sc-amount-param-index 3 is outside the parameters of A0"}));
    // The position that exists is rebound; the missing one is left alone.
    SelectDest(2);
    // S1 gives no index and uses position 0, where its knob now carries the sidechain amount of
    // cell (1, 2).
    EXPECT_EQ(AmountKnob(1).GetControlledParams()[0].mParamId, Cell(kScAmount, 1, 2));
    // Knob A0 still has the cell it was laid out with. Falling back to another position would have
    // overwritten an unrelated parameter.
    EXPECT_EQ(AmountKnob(0).GetControlledParams()[0].mParamId, Cell(kAmount, 0, 0));
}
} // namespace

namespace
{
using namespace ModulationTest;

// The manager's element and its style are read together. Attributes can come from the style, and
// so can the src records, provided that the element has none of its own.
TEST_F(ModulationManagerTest, APredefinedStyleGivesAttributesAndTheRecordsTheElementLacks)
{
    const std::string styled = "<predefined-styles><predefined-style title=\"Matrix\" hover-on-src=\"1\">" + Sources() +
                               "</predefined-style></predefined-styles>";
    ASSERT_TRUE(BuildMatrix(Manager("predefined-style=\"Matrix\"", Params() + Destinations()), "", styled)) << Error();
    // The element itself holds only destinations, so all three sources must come from the style.
    EXPECT_EQ(Manager()->GetSources().size(), 3u);
    EXPECT_EQ(Manager()->GetSources()[2].mTitle.Get(), &Source(2));
    Source(1).mouseEnter(ActionTest::MouseWith(Source(1), 0));
    EXPECT_EQ(Manager()->GetHoveredSrc(), 1u) << "hover-on-src read on the style";

    // Now both places hold src records. As the index of a source follows from its order, joining
    // the two lists would leave the numbering unclear, so the build is refused.
    EXPECT_FALSE(BuildMatrix(Manager("predefined-style=\"Matrix\"", Params() + Sources() + Destinations()), "", styled));
    EXPECT_NE(Cause().find("M: can't have src nodes in the predefined-style if there are srcs in the modulationmanager "
                           "node. (the order would be ambiguous)"),
              std::string::npos)
        << Cause();
}
} // namespace

namespace
{
using namespace ModulationTest;
using DispatchersTest::Invoke;

// Widgets that exist but control no parameter. They separate "found, but of the wrong kind" from
// "not found", which have different messages.
const char* const kPlainWidgets = R"(<button title="Plain" x="0" y="200" w="20" h="20"/>)"
                                  R"(<label title="Text" x="30" y="200" w="20" h="20"/>)";

TEST_F(ModulationManagerTest, ReadingTextsOfTheChildren)
{
    // The style holds destinations this time, to reach the dest side of the ambiguity error.
    const std::string styled = "<predefined-styles><predefined-style title=\"Matrix\">" + Destinations() +
                               "</predefined-style></predefined-styles>";
    const std::string scParams = Params(Param("first-sidechain-amount", kScAmount));
    const struct
    {
        std::string mActions;
        std::string mStyles;
        std::string mError;
    } cases[] = {
        {Manager("", Params() + R"(<src title="Plain"/>)"), "", "M: src: Component Plain not a buttoncontrolled."},
        {Manager("", Params() + R"(<src title="Gone"/>)"), "", "M: src: Component Gone not found."},
        {Manager("", Params() + R"(<src title="S0" amount="Text"/>)"), "",
         "M: Amount Component Text doesn't control a parameter."},
        {Manager("", scParams + R"(<src title="S0" sc-amount="Text"/>)"), "",
         "M: sc-amount Component Text doesn't control a parameter."},
        {Manager("", Params() + Sources() + R"(<dest title="D0;A1"/>)"), "",
         "M: Component A1 doesn't have a parameter for modulation amount."},
        {Manager("predefined-style=\"Matrix\"", Params() + Sources() + Destinations()), styled,
         "M: can't have dest nodes in the predefined-style if there are dests in the modulationmanager node. (the "
         "order would be ambiguous)"},
    };
    // In the row with "D0;A1" the first name is valid and the second is not, so each name of a
    // list has to be checked and the message must give the failing one.
    for (const auto& test : cases)
    {
        EXPECT_FALSE(BuildMatrix(test.mActions, kPlainWidgets, test.mStyles)) << test.mError;
        EXPECT_NE(Cause().find(test.mError), std::string::npos) << test.mError << "\n  got: " << Cause();
    }
}

// A destination may consist of select buttons alone. Its entries then have a null component, so
// code that walks the destinations must test for it before binding.
TEST_F(ModulationManagerTest, ADestinationOfSelectButtonsOnlyGivesSelectOnlyEntriesOfOneIndex)
{
    ASSERT_TRUE(BuildMatrix(Manager("", Params() + Sources() + R"(<dest select="Sel0" select="Sel1"/>)" +
                                            R"(<dest title="D1"/><dest title="D2"/><dest title="D3"/>)")))
        << Error();
    const auto& dests = Manager()->GetDestinations();
    // Two entries for the first element and one for each of the other three.
    ASSERT_EQ(dests.size(), 5u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(dests[i].mIndex, 0u) << i;
        EXPECT_EQ(dests[i].mComponent.mComponent.getComponent(), nullptr) << i;
        EXPECT_EQ(dests[i].mSelect.getComponent(), &Select(static_cast<int>(i))) << i;
    }
    // The third entry is destination 1: the index advances once per element, even though the first
    // one gave two entries.
    EXPECT_EQ(dests[2].mIndex, 1u);
    EXPECT_EQ(dests[2].mComponent.mComponent.getComponent(), &Dest(1));
}

// The slots are run against chosen combinations of hovered and selected items. For
// NotifyFocusedSrc the hovered source comes before the selected one, and 0 is sent when there is
// neither.
TEST_F(ModulationManagerTest, SlotCases)
{
    const std::string params = Params(Param("first-sidechain", kSidechain) + Param("first-sidechain-amount", kScAmount));
    const struct
    {
        const char* mName;
        // In the three index fields -1 means that the step is skipped. No row sets both a source
        // and a destination, since selecting one would clear the other.
        int mHovered;
        int mCurrentSrc;
        int mCurrentDest;
        std::function<void(ModulationManager&)> mRun;
        Events mEvents;
        // The selection parameter expected afterwards, which shows that reporting does not alter
        // it: source 1 stays at 2/3 even while source 2 is hovered.
        float mSrcSelection;
    } cases[] = {
        {"hovered 2, current 1", 2, 1, -1,
         [](ModulationManager& m) { Invoke<UI::e_void_void>(m, "NotifyFocusedSrc"); }, {"FocusedSrc 3"}, 2.0f / 3.0f},
        {"none hovered, current 1", -1, 1, -1,
         [](ModulationManager& m) { Invoke<UI::e_void_void>(m, "NotifyFocusedSrc"); }, {"FocusedSrc 2"}, 2.0f / 3.0f},
        {"neither", -1, -1, -1, [](ModulationManager& m) { Invoke<UI::e_void_void>(m, "NotifyFocusedSrc"); },
         {"FocusedSrc 0"}, 0.0f},
        {"unselect", -1, 2, -1, [](ModulationManager& m) { Invoke<UI::e_void_void>(m, "UnselectModSrc"); },
         {"FocusedSrc 0"}, 0.0f},
        {"sidechain of a destination not shown", -1, -1, 2,
         [](ModulationManager& m) {
             Invoke<UI::e_void_int_float>(m, "SrcSCChanged", static_cast<int>(Cell(kSidechain, 0, 1)), 1.0f);
         },
         {}, 0.0f},
        {"sidechain of the shown destination", -1, -1, 2,
         [](ModulationManager& m) {
             Invoke<UI::e_void_int_float>(m, "SrcSCChanged", static_cast<int>(Cell(kSidechain, 0, 2)), 1.0f);
         },
         {"SrcAssignedToCurrentDst 0 0", "SrcAssignedToCurrentDst 0 1", "SrcAssignedToCurrentDst 0 2"}, 0.0f},
    };
    for (const auto& test : cases)
    {
        // The model outlives each build, so a selection from the previous row would otherwise be
        // carried into this one.
        mModel.Param(kSrcSelect).mValue = 0.0f;
        mModel.Param(kDestSelect).mValue = 0.0f;
        ASSERT_TRUE(BuildMatrix(Manager(R"(hover-on-src="1" signal-assigned-to-dst="1")",
                                        params + Sources() + Destinations())))
            << Error();
        if (test.mCurrentSrc >= 0)
            SelectSource(test.mCurrentSrc);
        if (test.mCurrentDest >= 0)
            SelectDest(test.mCurrentDest);
        // The timer is not fired, so the slot must go by the hovered source itself and not by what
        // the widgets show so far.
        if (test.mHovered >= 0)
            Source(test.mHovered).mouseEnter(ActionTest::MouseWith(Source(test.mHovered), 0));
        // Selecting and hovering send events of their own. They are dropped here, leaving only
        // those of the slot.
        TakeEvents();
        test.mRun(*Manager());
        EXPECT_EQ(TakeEvents(), test.mEvents) << test.mName;
        EXPECT_FLOAT_EQ(Value(kSrcSelect), test.mSrcSelection) << test.mName;
    }
}

// No sources at all is a valid layout as long as the selection parameter has just the value
// "None": zero sources plus one. There are then no cells, so even the first amount id is out of
// range.
TEST_F(ModulationManagerTest, AnEmptyMatrixIgnoresEveryAmountChange)
{
    mModel.mParams[kSrcSelect].mItems = {"None"};
    ASSERT_TRUE(BuildMatrix(Manager(R"(signal-assigned-to-dst="1" src-color-assigned="0xFF00FF00")",
                                    Params(Param("first-sidechain", kSidechain) +
                                           Param("first-sidechain-amount", kScAmount)) +
                                        Destinations())))
        << Error();
    SelectDest(0);
    TakeEvents();
    // Each slot is given ids from its own block and from the other two, 36 calls in all. Offset 11
    // would be the last cell with three sources, and -1 lies just before the block.
    for (const char* slot : {"SrcAmountChanged", "SrcSCAmountChanged", "SrcSCChanged"})
        for (uint32_t first : {kAmount, kSidechain, kScAmount})
            for (int offset : {0, 1, 11, -1})
                Invoke<UI::e_void_int_float>(*Manager(), slot, static_cast<int>(first) + offset, 0.9f);
    EXPECT_TRUE(TakeEvents().empty());
}
} // namespace
