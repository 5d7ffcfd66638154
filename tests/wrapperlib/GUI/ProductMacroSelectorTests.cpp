// The four macros of the product's Output panel: each knob's name and first target shown by
// parameter selectors, the target chosen from a menu, cleared or assigned by touch, and a
// click on a name selecting the macro for editing.
#include "ProductMacroFixture.h"

#include "wrapperlib/src/GUI/ParamSelector.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "PixelChecks.h"
#include "RecordingMenuPresenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using WrapperLib::ParamSelector;
using WrapperLib::SelectorMenuItem;

// Index n - 1 holds the name of "Macro n", so the loops that count macros from 1 to 4 subtract one
// before looking it up.
const std::vector<std::string> kMacroNames = {"Brightness", "Timbre", "Time", "Movement"};
// The order here is the order of the menu, and a row's id is its position plus one: Detune is 1,
// Cutoff is 2, Volume is 8. MainRows builds its ids this way and the tests pass such ids to
// Choose, so a reordered list changes which target Choose(2) must give.
const std::vector<std::string> kTargets = {"Detune", "Cutoff", "Resonance", "Attack",
                                           "Decay",  "Sustain", "Release", "Volume"};

class ProductMacroSelectorTest : public ProductLayoutSupport::ProductMacroFixture
{
protected:
    // Throws for a missing name as well as for a component of another type, so a test stops there
    // instead of using a null pointer. The reference belongs to the built layout and must not be
    // used once mBuilder and mRoot are reset.
    ParamSelector& Selector(const std::string& name)
    {
        auto* selector = dynamic_cast<ParamSelector*>(mBuilder->FindComponent(name));
        if (selector == nullptr)
            throw std::runtime_error("no selector " + name);
        return *selector;
    }
    // Calls mouseDown directly at the component's middle, in its own coordinates. No mouse-up
    // follows, so what the tests see comes from the press alone.
    void Press(SmartComponent& component)
    {
        const juce::Point<float> middle = component.getLocalBounds().getCentre().toFloat();
        component.mouseDown(ProductLayoutSupport::PressEvent(component, middle, middle));
    }
    // Pressed with a recording presenter in place of the toolkit's menu.
    std::shared_ptr<MenuTest::RecordingPresenter> PressRecorded(ParamSelector& selector)
    {
        // A fresh presenter for each press keeps its rows and show count free of earlier menus.
        // The caller holds it too, so it can answer the menu later, even after the selector is
        // gone.
        auto presenter = std::make_shared<MenuTest::RecordingPresenter>();
        // Set before the press, since the press itself may show the menu.
        selector.SetMenuPresenter(presenter);
        Press(selector);
        return presenter;
    }
};

// The menu's rows for a plain list of the eight targets, "Cutoff" shown.
std::vector<std::string> MainRows(const std::string& ticked)
{
    // The rows follow the recorder's text form: a "sub" heading, then two spaces, the id, the name
    // and a tick mark. For "Cutoff" the third entry is "  2 Cutoff ticked"; a name outside the
    // list leaves all eight rows without a tick.
    std::vector<std::string> rows = {"sub Main"};
    for (size_t k = 0; k < kTargets.size(); ++k)
        rows.push_back("  " + std::to_string(k + 1) + " " + kTargets[k] + (kTargets[k] == ticked ? " ticked" : ""));
    return rows;
}

TEST_F(ProductMacroSelectorTest, TheMacrosShowTheirNamesAndFirstTargetsUnderTheirKnobs)
{
    const std::vector<std::string> firstTargets = {"Cutoff", "Detune", "Attack", "Volume"};
    for (int n = 1; n <= 4; ++n)
    {
        const std::string macro = "Macro " + std::to_string(n);
        EXPECT_EQ(Selector("Selector_" + macro).GetText(), kMacroNames[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(Selector("Target_" + macro).GetText(), firstTargets[static_cast<size_t>(n - 1)]);
        EXPECT_TRUE(Selector("Target_" + macro).IsParamDefined());
    }
    // Each cell: the knob, then the name and the target under it, in the Oscillator panel
    // under its rows; the fourth cell is the second of the second row.
    const juce::Point<int> cell(14 + 88, 284 + 92);
    SmartComponent& panel = *mBuilder->FindComponent("Panel_Oscillator");
    // A component's bounds are relative to its own parent, which may be nested in the panel, so
    // they are converted to the panel's coordinates before being compared with the cell.
    auto inPanel = [&](const std::string& name) {
        SmartComponent& component = *mBuilder->FindComponent(name);
        return panel.getLocalArea(component.getParentComponent(), component.getBounds());
    };
    // The cell starts at (102, 376) and is 88 wide: the 56-pixel knob has 16 on either side, the
    // 80-pixel selectors 4.
    EXPECT_EQ(inPanel("Knob_Macro 4"), juce::Rectangle<int>(cell.x + 16, cell.y, 56, 56));
    EXPECT_EQ(inPanel("Selector_Macro 4"), juce::Rectangle<int>(cell.x + 4, cell.y + 56, 80, 18));
    EXPECT_EQ(inPanel("Target_Macro 4"), juce::Rectangle<int>(cell.x + 4, cell.y + 74, 80, 18));
    // The target ends the 92-pixel cell: 376 + 74 + 18 = 468.
    EXPECT_EQ(inPanel("Target_Macro 4").getBottom(), 468);
    EXPECT_LE(inPanel("Target_Macro 4").getBottom(), panel.getHeight());
    // Clear of the last row.
    EXPECT_GE(inPanel("Knob_Macro 1").getY(), inPanel("Row_Detune").getBottom());
}

TEST_F(ProductMacroSelectorTest, EachMacrosTargetMenuOffersTheEightContinuousParameters)
{
    // What a user meets under each knob: the same eight targets, the shown one ticked.
    const std::vector<std::string> shown = {"Cutoff", "Detune", "Attack", "Volume"};
    for (int n = 1; n <= 4; ++n)
    {
        const std::string macro = "Macro " + std::to_string(n);
        auto presenter = PressRecorded(Selector("Target_" + macro));
        ASSERT_EQ(presenter->mShowCount, 1) << macro;
        const std::vector<std::string> rows = presenter->Rows();
        const std::vector<std::string> main = MainRows(shown[static_cast<size_t>(n - 1)]);
        // Stops here if the menu is too short, because the range built next would run past the end
        // of the rows.
        ASSERT_GE(rows.size(), main.size()) << macro;
        EXPECT_THAT(std::vector<std::string>(rows.begin(), rows.begin() + static_cast<long>(main.size())),
                    ElementsAreArray(main))
            << macro;
        // Id 0 is a menu closed without a choice, so the macro keeps its target while the loop
        // goes on to the next one.
        presenter->Choose(0);
    }
}

TEST_F(ProductMacroSelectorTest, TheTargetsMenuOffersTheFamilyGroupedByPartWithTheShownTargetTicked)
{
    ParamSelector& target = Selector("Target_Macro 1");
    auto presenter = PressRecorded(target);
    ASSERT_EQ(presenter->mShowCount, 1);
    EXPECT_EQ(presenter->mTarget, &target);
    // The eight targets are all in the main group, so the two part submenus appear as headings
    // with no rows of their own before the clear and assign entries.
    std::vector<std::string> expected = MainRows("Cutoff");
    for (const char* row : {"sub Part 1", "sub Part 2", "-1 -", "-2 Assign"})
        expected.push_back(row);
    EXPECT_THAT(presenter->Rows(), ElementsAreArray(expected));

    // The selector gone before the menu closed: the choice does nothing.
    auto late = PressRecorded(Selector("Target_Macro 2"));
    // The reset destroys the selector, so the reference taken above is dead from here on. The
    // presenter survives through the test's own pointer, and the mapping is read without the
    // editor.
    mBuilder.reset();
    mRoot.reset();
    late->Choose(1);
    EXPECT_EQ(TargetOf("Macro 2"), IdOf("Detune"));
}

TEST_F(ProductMacroSelectorTest, TheMenuOfEachPartHoldsItsOwnGroupsAndTicksOnlyTheShownText)
{
    // The first field is the group, and ids count candidates by position, whatever their group:
    // Cutoff 1, Far 2, A 3 and "-" 4. Far's group 3 has no submenu, which is why the expected rows
    // go from 1 to 3.
    const std::vector<SelectorMenuItem> candidates = {{0, "Cutoff", "Cutoff"}, {3, "Far", "Far"}, {1, "A", "A"},
                                                      {2, "-", "-"}};
    struct SCase
    {
        uint32_t mPart;
        std::string mShown;
        std::vector<std::string> mRows;
    };
    // Part 0 offers both part submenus, while part 1 or 2 offers its own beside Main. Shown text
    // "-" ticks the candidate of that name and the clear row alike; "- " with a trailing space
    // ticks nothing, as the texts must match exactly.
    const std::vector<SCase> cases = {
        {0, "Cutoff",
         {"sub Main", "  1 Cutoff ticked", "sub Part 1", "  3 A", "sub Part 2", "  4 -", "-1 -", "-2 Assign"}},
        {1, "A", {"sub Main", "  1 Cutoff", "sub Part 1", "  3 A ticked", "-1 -", "-2 Assign"}},
        {2, "-", {"sub Main", "  1 Cutoff", "sub Part 2", "  4 - ticked", "-1 - ticked", "-2 Assign"}},
        {0, "- ", {"sub Main", "  1 Cutoff", "sub Part 1", "  3 A", "sub Part 2", "  4 -", "-1 -", "-2 Assign"}},
    };
    for (const SCase& entry : cases)
        EXPECT_THAT(MenuTest::RecordingPresenter::RowsOf(ParamSelector::BuildMenu(candidates, entry.mPart, entry.mShown)),
                    ElementsAreArray(entry.mRows))
            << "part " << entry.mPart << ", shown \"" << entry.mShown << "\"";
    // The fourth group is left out with one log line a menu, its id used up.
    EXPECT_EQ(Logged("Slot id = 3, should never happened"), cases.size());
}

TEST_F(ProductMacroSelectorTest, AChoiceMapsTheTargetOrClearsIt)
{
    ParamSelector& target = Selector("Target_Macro 2");
    ASSERT_EQ(TargetOf("Macro 2"), IdOf("Detune"));

    // Closing the menu without a choice must leave both the text and the mapping alone.
    PressRecorded(target)->Choose(0);
    EXPECT_EQ(target.GetText(), "Detune");
    EXPECT_EQ(TargetOf("Macro 2"), IdOf("Detune"));

    PressRecorded(target)->Choose(2);
    EXPECT_EQ(target.GetText(), "Cutoff");
    EXPECT_EQ(TargetOf("Macro 2"), IdOf("Cutoff"));
    // One line in all: the menu closed without a choice before this one logged no update.
    EXPECT_EQ(Logged("[param selector] update text to  Cutoff"), 1u);

    // Cleared, the cell shows the macro's next target, which keeps its own mapping; cleared
    // again, that one goes and the cell is empty.
    PressRecorded(target)->Choose(ParamSelector::kClearId);
    EXPECT_EQ(target.GetText(), "Sustain");
    EXPECT_EQ(TargetOf("Macro 2"), WrapperLib::kInvalidParamId);
    // The second target stays at index 1 and does not move up into the emptied index 0; the
    // selector shows the first mapping that is left.
    EXPECT_EQ(TargetOf("Macro 2", 1), IdOf("Sustain"));
    EXPECT_EQ(Logged("[param selector] reset"), 1u);
    // The selector counts as defined while the macro has some target left, so it takes the second
    // clearing to turn this false.
    EXPECT_TRUE(target.IsParamDefined());
    PressRecorded(target)->Choose(ParamSelector::kClearId);
    EXPECT_EQ(target.GetText(), "-");
    EXPECT_EQ(TargetOf("Macro 2", 1), WrapperLib::kInvalidParamId);
    EXPECT_FALSE(target.IsParamDefined());
}

TEST_F(ProductMacroSelectorTest, AssignOnAnEmptySelectorMapsEmptyAndWaitsForAControl)
{
    ParamSelector& target = Selector("Target_Macro 4");
    PressRecorded(target)->Choose(ParamSelector::kClearId);
    target.SetText(std::string());
    PressRecorded(target)->Choose(ParamSelector::kAssignId);
    EXPECT_EQ(target.GetText(), "");
    // Assigning is visible in two places, the parameter and the manager's state, and both have to
    // agree.
    EXPECT_GT(Value("MapAssignModeOn"), 0.0f);
    EXPECT_TRUE(Manager().IsMappingInProgress());
    // The mapped "Empty" is no target.
    EXPECT_EQ(TargetOf("Macro 4"), WrapperLib::kInvalidParamId);

    // A press while assigning leaves the mode first, then offers the menu.
    auto presenter = PressRecorded(target);
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f);
    EXPECT_EQ(presenter->mShowCount, 1);
}

TEST_F(ProductMacroSelectorTest, APressOnAMacrosNameSelectsItForEditingWithoutAMenu)
{
    ParamSelector& name = Selector("Selector_Macro 3");
    int downs = 0;
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    // The entry must be filled before the cast below, which throws unless it names the exact
    // signal type stored in it.
    ASSERT_TRUE(name.GetSignal("MouseDownVoid", entry));
    boost::any_cast<JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_void>*>(entry.object)
        ->connect([&downs] { ++downs; });
    auto presenter = PressRecorded(name);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(presenter->mShowCount, 0);
    // Four macros spread over 0 to 1 lie a third apart, so the third one, index 2, is at 2/3.
    EXPECT_NEAR(Value("Macro Edited"), 2.0f / 3.0f, 1e-6f);
    EXPECT_FALSE(Manager().IsMacroChosenAfterConversion());
}

TEST_F(ProductMacroSelectorTest, WithoutAPopupAPressOnlyLeavesMappingMode)
{
    // Built by hand outside the layout, with the first attribute false so that a press offers no
    // menu.
    ParamSelector selector("Quiet", Manager(), "Macro 1", ParamSelector::SAttributes{false, 0, 0, false, {}});
    auto presenter = std::make_shared<MenuTest::RecordingPresenter>();
    selector.SetMenuPresenter(presenter);
    // Mapping mode has to be on before the press, otherwise finding it at 0 afterwards would prove
    // nothing.
    SetValue("MapAssignModeOn", 1.0f);
    ASSERT_TRUE(Manager().IsMappingInProgress());
    Press(selector);
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f);
    EXPECT_EQ(presenter->mShowCount, 0);
    EXPECT_EQ(Logged("[param selector] do not show popup"), 1u);
}

TEST_F(ProductMacroSelectorTest, TheManagerTellsEachSelectorWhetherItHasATargetAndRenamesTheMacro)
{
    std::vector<int> defined;
    std::vector<int> macroDefined;
    // The lambda returns nothing because ASSERT_TRUE needs a void function, and a failure leaves
    // just the lambda, not the test. The connected slot keeps a reference to the vector, so the
    // vector must outlive any signal sent.
    auto listen = [](ParamSelector& selector, const std::string& signal, std::vector<int>& into) {
        JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(selector.GetSignal(signal, entry));
        boost::any_cast<JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_int>*>(
            entry.object)
            ->connect([&into](int value) { into.push_back(value); });
    };
    ParamSelector& first = Selector("Target_Macro 1");
    listen(first, "SetParamDefined", defined);
    listen(Selector("Selector_Macro 1"), "SetAssociatedMacroDefined", macroDefined);
    // Cleared before the listener is connected, so the values collected for this selector come
    // from the later notification.
    PressRecorded(Selector("Target_Macro 4"))->Choose(ParamSelector::kClearId);
    std::vector<int> cleared;
    listen(Selector("Target_Macro 4"), "SetParamDefined", cleared);

    // Ending the build makes the manager tell the selectors their state. Several values may
    // arrive, so the last one is checked, after making sure there is one, since back() on an empty
    // vector is undefined.
    Manager().SetBuildingEditor(true);
    Manager().SetBuildingEditor(false);
    ASSERT_FALSE(defined.empty());
    EXPECT_EQ(defined.back(), 1);
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back(), 0);
    ASSERT_FALSE(macroDefined.empty());
    EXPECT_EQ(macroDefined.back(), 1);

    // Macro names are parameters themselves; this is the id of the first macro's name in slot 0.
    const uint32_t nameId = Manager().GetSlot(0).mMacroNameParamIds.at(0);
    const std::string bright = "Bright";
    // The value is made from a pointer and a length, so the string is a named variable that lives
    // through the call.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, nameId,
                               WrapperLib::ParamValue(bright.data(), bright.size()));
    EXPECT_EQ(Selector("Selector_Macro 1").GetText(), "Bright");
}

TEST_F(ProductMacroSelectorTest, BuildingTheEditorAgainLeavesTheRegistrationsAsTheyWere)
{
    // Adds up the components registered under all parameters of slot 0, so one left behind under
    // any of them shows in the total.
    auto registered = [&] {
        size_t count = 0;
        for (const auto& entry : Manager().GetSlot(0).mMappableComponents)
            count += entry.second.size();
        return count;
    };
    mBuilder.reset();
    mRoot.reset();
    // The baseline is taken with the editor gone, so it holds whatever is registered without one.
    const size_t before = registered();
    for (int i = 0; i < 100; ++i)
    {
        BuildProductLayout(true);
        ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
        // Eight more: a name selector and a target selector for each of the four macros. A
        // registration left over from an earlier round would raise the count in the next.
        EXPECT_EQ(registered(), before + 8);
        mBuilder.reset();
        mRoot.reset();
    }
    EXPECT_EQ(registered(), before);
}

TEST_F(ProductMacroSelectorTest, TheArrowIsDrawnAtTheRightEdgeOnlyWhileATargetCanBeChosen)
{
    const juce::Colour red(0xFFFF0000u);
    auto make = [&](juce::Colour arrow) {
        auto selector = std::make_unique<ParamSelector>("Arrow", Manager(), "Macro 1",
                                                        ParamSelector::SAttributes{true, 0, 0, false, arrow});
        // The size fixes the expected arrow: in 100 x 24 it spans 91 to 99 across and 10 to 14
        // down, centred on the middle height of 12.
        selector->setSize(100, 24);
        return selector;
    };
    auto pixel = [](ParamSelector& selector, int x, int y) {
        return selector.createComponentSnapshot(selector.getLocalBounds(), true, 1.0f).getPixelAt(x, y);
    };
    std::unique_ptr<ParamSelector> selector = make(red);
    const juce::Rectangle<float> bounds = selector->GetArrowPath().getBounds();
    EXPECT_EQ(bounds, juce::Rectangle<float>(91.0f, 10.0f, 8.0f, 4.0f));
    EXPECT_TRUE(PixelChecks::NearColour(pixel(*selector, 95, 11), red));
    // One pixel left of the arrow nothing is painted, so the alpha of 0 used below really means
    // that the arrow is absent.
    EXPECT_EQ(pixel(*selector, 90, 11).getAlpha(), 0);

    selector->SetParamDefined(false);
    EXPECT_EQ(pixel(*selector, 95, 11).getAlpha(), 0);
    // Defined again first, so that the next missing arrow is due to the clicks being off and not
    // to the target.
    selector->SetParamDefined(true);
    selector->SetInterceptsClicks(false);
    EXPECT_EQ(pixel(*selector, 95, 11).getAlpha(), 0);

    // A fully transparent arrow colour yields no path at all, not an invisible one.
    EXPECT_TRUE(make(juce::Colour(0x00FFFFFFu))->GetArrowPath().isEmpty());

    // The product's target: 80 x 18 gives the corners (74, 8), (80, 8) and (77, 11).
    EXPECT_EQ(Selector("Target_Macro 1").GetArrowPath().getBounds(), juce::Rectangle<float>(74.0f, 8.0f, 6.0f, 3.0f));
    EXPECT_TRUE(Selector("Selector_Macro 1").GetArrowPath().isEmpty());
}

TEST_F(ProductMacroSelectorTest, TurningTheFirstMacroUpMovesCutoffToTheTopOfItsRange)
{
    SetValue("Macro 1", 1.0f);
    EXPECT_NEAR(Value("Cutoff"), 1.0f, 1e-4f);
    // Back at 0 the macro adds nothing and Cutoff returns to 0.35, so the full turn covers 0.65 of
    // the range without shifting the base.
    SetValue("Macro 1", 0.0f);
    EXPECT_NEAR(Value("Cutoff"), 0.35f, 1e-4f);
}
} // namespace
#endif
