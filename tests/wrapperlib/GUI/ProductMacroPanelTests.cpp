// The macro panel over the Output panel: the edited macro's mappings as rows bound to their
// ranges and envelopes, a row selected for assignment and deleted by key or menu, assign mode
// entered and left, the children the panel cannot work without, and its lifetime against the
// mapping manager.
#include "MacroPanelLayout.h"
#include "ProductMacroFixture.h"

#include "wrapperlib/src/GUI/MacroContentPanel.h"
#include "wrapperlib/src/GUI/ParamSelector.h"
#include "wrapperlib/src/Macros/MappingContribution.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBoxControlled.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"

#include "CoreTestSupport.h"
#include "PixelChecks.h"
#include "RecordingMenuPresenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;
using DUI::SmartComponent;
using JuceKelvoraLib::Button;
using testing::ElementsAre;
using testing::ElementsAreArray;
using WrapperLib::MacroContentPanel;

using MacroPanelLayout::PanelXml;
using MacroPanelLayout::SPanelLayout;

using ProductLayoutSupport::ClickWith;
// Drives the macro panel of a built editor with clicks, keys, slots and manager calls, then checks
// the rows, the parameter ids they are bound to, the stored mappings and the drawn pixels. A test
// opens the product's panel on a macro, or builds a small layout in its place to vary the panel's
// children. Rows, macros and parameter names count from 1, while the manager's macro and mapping
// indices and the panel's row list count from 0. Closing the editor means resetting the builder
// and then the root; the controller and its manager stay, so mappings can still be read
// afterwards.
void Click(SmartComponent& component)
{
    ClickWith(component, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
}

void CallSlot(SmartComponent& component, const std::string& name)
{
    DUI::SignalSlotEntry entry;
    // A missing slot fails the test but returns from this helper alone; the caller runs on, so
    // callers that depend on the slot check its effect next. A slot of another signature makes the
    // any_cast throw.
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    boost::any_cast<DUI::SlotOf<DUI::e_void_void>>(entry.object)();
}

class ProductMacroPanelTest : public ProductLayoutSupport::ProductMacroFixture
{
protected:
    // The menu's deletion is logged at info level.
    ProductMacroPanelTest() { mGuiLevel = "info"; }

    template <class T = SmartComponent>
    T& Find(const std::string& name)
    {
        auto* found = dynamic_cast<T*>(mBuilder->FindComponent(name));
        // Covers both an unknown name and a component of another type. It throws because a gtest
        // ASSERT cannot be used in a function that returns a value; gtest reports the exception as
        // a failure of the running test.
        if (found == nullptr)
            throw std::runtime_error("no component " + name);
        return *found;
    }
    MacroContentPanel& Panel(const std::string& name = "MacroContentPanel") { return Find<MacroContentPanel>(name); }
    Button& Row(int n) { return Find<Button>("Macro Container " + std::to_string(n)); }

    // The small layout built in place of the product's; false when the build failed.
    bool BuildSmall(const SPanelLayout& layout)
    {
        // The old builder goes before the root it was given as a raw pointer. References a test
        // took from the previous editor are dangling from here on.
        mBuilder.reset();
        mRoot.reset();
        const std::string path = mDir.File(mResources + "panel_layout.xml");
        CoreTest::WriteFile(path, PanelXml(layout));
        mRoot = std::make_unique<WrapperLib::JucedViewComp>("root");
        mRoot->setSize(900, 652);
        mBuilder = std::make_unique<Vexo::VexoUIBuilder>(WrapperLib::GetUIBuilderParts(*mController), 0, mRoot.get());
        // Set between construction and BuildUI, so that the option is in force while the layout is
        // read.
        mBuilder->mOptions = WrapperLib::JucedUIBuilder::kStrictParamIdsOption;
        return mBuilder->BuildUI(path, "", false);
    }

    // Every component of the editor that has the panel as a listener.
    std::set<std::string> Listened(MacroContentPanel& panel)
    {
        std::set<std::string> names;
        // A std::function captured by reference, so that the lambda can call itself on each child.
        // Names go into a set: two listened components of the same name would count as one.
        std::function<void(juce::Component&)> walk = [&](juce::Component& component) {
            if (auto* smart = dynamic_cast<SmartComponent*>(&component); smart != nullptr && smart->HasListener(&panel))
                names.insert(smart->getName().toStdString());
            for (juce::Component* child : component.getChildren())
                walk(*child);
        };
        walk(*mRoot);
        return names;
    }

    // A data parameter's bytes.
    std::string Bytes(uint32_t id)
    {
        const void* data = nullptr;
        uint64_t size = 0;
        const WrapperLib::ParamValue value = mController->GetParamInterface(id)->GetValue();
        value.GetDataPointer(data, size);
        // Copied with its size while value is still alive, so the result keeps embedded zero bytes
        // and does not depend on the pointer. A caller that wants text has to cut it at the first
        // zero itself.
        return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
    }
    static uint32_t BoundId(DUI::IViewControlled& view, size_t index = 0)
    {
        // An index past the bound parameters throws, which fails the test instead of reading
        // beyond the list.
        return view.GetControlledParams().at(index).mParamId;
    }
    // The panel opened on a macro as a click on its name does.
    void OpenOn(int macro)
    {
        Panel().OpenComponent(std::string());
        // Macros are numbered from 1 in the tests and from 0 in the manager: OpenOn(3) edits index
        // 2, the macro named "Macro 3".
        Manager().SetEditedMacro(macro - 1);
    }
    std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        // A row that is not visible reads "(hidden)" whatever text it still holds, so stale text
        // cannot disturb a comparison. isVisible is the row's own flag and does not depend on its
        // parents being shown.
        for (int n = 1; n <= 4; ++n)
            texts.push_back(Row(n).isVisible() ? Row(n).GetText() : "(hidden)");
        return texts;
    }
};

// Each case gives a layout, the expected error and the rows the panel should listen to by then.
// The set shows how far the panel's pass got: with {4, 3} it stops at the third row's button,
// having registered on rows 1 and 2; with {4, 0, 2} it stops at the second row's slider, having
// registered on row 1. The parent and slider count errors come after all four rows.
TEST_F(ProductMacroPanelTest, TheChildrenThePanelCannotWorkWithoutFailTheBuildByName)
{
    struct SCase
    {
        SPanelLayout mLayout;
        std::string mError;
        std::set<std::string> mListened;
    };
    const std::set<std::string> allRows = {"Macro Container 1", "Macro Container 2", "Macro Container 3",
                                           "Macro Container 4"};
    const std::vector<SCase> cases = {
        {{}, "", allRows},
        {{4, 3}, "Error in MacroContentPanel mButton", {"Macro Container 1", "Macro Container 2"}},
        {{4, 0, 2}, "Error in MacroContentPanel mMaxSlider", {"Macro Container 1"}},
        {{4, 0, 0, false}, "Error in MacroContentPanel parent", allRows},
        {{4, 0, 0, true, 1, 0}, "Error in MacroContentPanel mMacroBottomSliders and mMacroInfoSliders", allRows},
        {{4, 0, 0, true, 0, 0}, "", allRows},
        {{4, 0, 0, true, 4, 4}, "", allRows},
    };
    for (const SCase& entry : cases)
    {
        // The log keeps the lines of earlier cases, so a complete layout is judged by adding none
        // to this count, not by a count of zero.
        const size_t before = Logged("Error in MacroContentPanel");
        // The panel's pass after the tree fails the build with its reason; the panel stays.
        EXPECT_EQ(BuildSmall(entry.mLayout), entry.mError.empty()) << mBuilder->GetLastError();
        MacroContentPanel& panel = Panel("Panel");
        const std::string label = entry.mError.empty() ? "complete layout" : entry.mError;
        EXPECT_EQ(panel.IsInitialised(), entry.mError.empty()) << label;
        EXPECT_EQ(Listened(panel), entry.mListened) << label;
        EXPECT_EQ(panel.GetRows().size(), entry.mListened.size()) << label;
        if (entry.mError.empty())
            EXPECT_EQ(Logged("Error in MacroContentPanel"), before) << label;
        else
            EXPECT_THAT(mBuilder->GetLastError(), testing::HasSubstr(entry.mError)) << label;
        // Uninitialised, the manager's calls do nothing.
        Manager().SetEditedMacro(1);
        // The manager holds the panel even when its initialisation failed, so the call above does
        // reach a panel with missing children.
        EXPECT_EQ(Manager().GetMacroContentPanel(), &panel);
    }
    // The editor of the last case is still standing; its layout asked for four sliders of each
    // kind.
    EXPECT_EQ(Panel("Panel").GetMacroBottomSliders().size(), 4u);
    mBuilder.reset();
    mRoot.reset();
    // The manager outlives the editor, so the panel's end has to clear the pointer kept there.
    EXPECT_EQ(Manager().GetMacroContentPanel(), nullptr);
}

TEST_F(ProductMacroPanelTest, TheEditedMacrosMappingsAreBoundRowByRow)
{
    OpenOn(1);
    MacroContentPanel& panel = Panel();
    ASSERT_TRUE(panel.IsInitialised());
    const WrapperLib::SlotMappings& slot = Manager().GetSlot(0);
    const WrapperLib::FamilyMappings& family = slot.mFamilyMappings.at("Macro1_Mapped");
    ASSERT_EQ(panel.GetRows().size(), 4u);
    // Macro 1 drives two targets, so two rows are checked. Parameter names count from 1: i = 1
    // expects Macro1_Min2, Macro1_Max2 and the Macro1_Env2_ group.
    for (size_t i = 0; i < 2; ++i)
    {
        const WrapperLib::MacroRow& row = panel.GetRows()[i];
        const std::string k = std::to_string(i + 1);
        EXPECT_EQ(BoundId(*row.mMinSlider), IdOf("Macro1_Min" + k));
        EXPECT_EQ(BoundId(*row.mMaxSlider), IdOf("Macro1_Max" + k));
        EXPECT_EQ(BoundId(*row.mMacroViewSlider), IdOf("Macro 1"));
        std::vector<uint32_t> envelope;
        for (const DUI::SControlledParam& entry : row.mMacroEnv->GetControlledParams())
            envelope.push_back(entry.mParamId);
        const std::string prefix = "Macro1_Env" + k + "_";
        // The order matters as well as the ids: three X and Y pairs take positions 0 to 5 and
        // Steps comes last, which is why other checks read the steps parameter at index 6.
        EXPECT_THAT(envelope, ElementsAre(IdOf(prefix + "X1"), IdOf(prefix + "Y1"), IdOf(prefix + "X2"),
                                          IdOf(prefix + "Y2"), IdOf(prefix + "X3"), IdOf(prefix + "Y3"),
                                          IdOf(prefix + "Steps")));
        EXPECT_EQ(envelope[6], static_cast<uint32_t>(family.mEnvelopes[i].mStepsParamId));
    }
    EXPECT_THAT(RowTexts(), ElementsAre("Cutoff", "Resonance", "(hidden)", "(hidden)"));
    EXPECT_TRUE(panel.GetMacroSlider()->isEnabled());
    EXPECT_EQ(BoundId(*panel.GetMacroSlider()), slot.mMacroParamIds[0]);
    EXPECT_EQ(panel.GetMacroName()->GetText(), "Brightness");

    // Another macro: the same rows, bound to its parameters.
    Manager().SetEditedMacro(2);
    EXPECT_THAT(RowTexts(), ElementsAre("Attack", "Decay", "Release", "(hidden)"));
    // Row index 2 is the third mapping, hence the names ending in Min3 and Env3. Macro 1 left this
    // row hidden, so it had to be both shown and bound anew.
    EXPECT_EQ(BoundId(*panel.GetRows()[2].mMinSlider), IdOf("Macro3_Min3"));
    EXPECT_EQ(BoundId(*panel.GetRows()[2].mMacroEnv, 0), IdOf("Macro3_Env3_X1"));
    EXPECT_EQ(BoundId(*panel.GetRows()[2].mMacroEnv, 6), IdOf("Macro3_Env3_Steps"));
    EXPECT_EQ(BoundId(*panel.GetMacroName()), slot.mMacroNameParamIds[2]);
    EXPECT_EQ(panel.GetMacroName()->GetText(), "Time");
}

// An envelope row shows the points its mapping reads: as many as the mapping's active steps
// give (its steps parameter times its three points, plus one), at the mapping's values, when
// shown, after a point is removed and after the row is bound to another macro's mapping.
TEST_F(ProductMacroPanelTest, AnEnvelopeRowShowsThePointsItsMappingReadsAfterAnEditAndARebinding)
{
    using Points = std::vector<std::pair<float, float>>;
    // Computes the expected points from the parameters alone, without asking the editor. With
    // Steps at 1 the test expects three points, so ActiveSteps has to give 2 there; one active
    // step gives two points.
    const auto mapped = [&](const std::string& prefix) {
        const size_t count = WrapperLib::ActiveSteps(Value(prefix + "Steps"), 3) + 1;
        Points points;
        for (size_t i = 1; i <= count; ++i)
            points.emplace_back(Value(prefix + "X" + std::to_string(i)), Value(prefix + "Y" + std::to_string(i)));
        return points;
    };
    // Three points, the mapping's steps saying so, as a preset gives them.
    const auto threePoints = [&](const std::string& prefix, float middleY) {
        for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
                 {"X1", 0.0f}, {"Y1", 0.1f}, {"X2", 0.5f}, {"Y2", middleY}, {"X3", 1.0f}, {"Y3", 0.9f}, {"Steps", 1.0f}})
            SetValue(prefix + name, value);
    };
    threePoints("Macro1_Env1_", 0.7f);
    threePoints("Macro2_Env1_", 0.3f);
    OpenOn(1);
    JuceKelvoraLib::BasicMultiPointEnvelopEditor& editor = *Panel().GetRows()[0].mMacroEnv;
    // Reads the same list from the editor, whose points count from 0 where the parameter names
    // count from 1. The two lists are compared as exact floats, so the editor must hold the stored
    // values without rounding.
    const auto shown = [&] {
        Points points;
        for (int i = 0; i < editor.GetNbPoints(); ++i)
            points.emplace_back(editor.GetX(i), editor.GetY(i));
        return points;
    };
    // Fixes the starting size first; otherwise two lists that are equally short would compare as
    // equal.
    ASSERT_EQ(mapped("Macro1_Env1_").size(), 3u);
    EXPECT_EQ(shown(), mapped("Macro1_Env1_")) << "shown";

    // The middle point removed, as its release after a right press removes it: the mapping
    // reads two points, the ends.
    editor.RemovePoint(1, true);
    EXPECT_EQ(editor.GetNbPoints(), 2);
    EXPECT_EQ(shown(), mapped("Macro1_Env1_")) << "after the removal";
    EXPECT_EQ(shown(), (Points{{0.0f, 0.1f}, {1.0f, 0.9f}}));

    // Bound to the second macro's first mapping, three points again; back on the first, two.
    Manager().SetEditedMacro(1);
    // The middle points were given different heights, 0.7 for the first macro and 0.3 for the
    // second, so points left over from the other macro would show up in the comparison.
    EXPECT_EQ(BoundId(editor, 6), IdOf("Macro2_Env1_Steps"));
    EXPECT_EQ(shown(), mapped("Macro2_Env1_")) << "after the rebinding";
    EXPECT_EQ(editor.GetNbPoints(), 3);
    Manager().SetEditedMacro(0);
    EXPECT_EQ(shown(), mapped("Macro1_Env1_")) << "bound back";
    EXPECT_EQ(editor.GetNbPoints(), 2);
    // Showing the rows wrote no point.
    EXPECT_EQ(mapped("Macro2_Env1_"), (Points{{0.0f, 0.1f}, {0.5f, 0.3f}, {1.0f, 0.9f}}));
}

// Each row's envelope is small (90 x 36): its points are discs that fit inside it apart from
// each other, a point of a higher value is drawn higher, and a pointer moved up means a higher
// value.
TEST_F(ProductMacroPanelTest, EachRowsEnvelopeDrawsItsPointsInsideItTheRightWayUp)
{
    // Macro 1 drives two targets, yet the loop further down takes in each row the panel holds,
    // hidden ones too, so all four envelopes are given three points.
    for (int row = 1; row <= 4; ++row)
    {
        const std::string prefix = "Macro1_Env" + std::to_string(row) + "_";
        for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
                 {"X1", 0.0f}, {"Y1", 0.0f}, {"X2", 0.5f}, {"Y2", 1.0f}, {"X3", 1.0f}, {"Y3", 0.5f}, {"Steps", 1.0f}})
            SetValue(prefix + name, value);
    }
    OpenOn(1);
    for (const auto& shownRow : Panel().GetRows())
    {
        ASSERT_NE(shownRow.mMacroEnv, nullptr);
        JuceKelvoraLib::BasicMultiPointEnvelopEditor& editor = *shownRow.mMacroEnv;
        SCOPED_TRACE(editor.getName().toStdString());
        ASSERT_EQ(editor.GetNbPoints(), 3);
        const int disc = editor.PointSize();
        EXPECT_GT(disc, 2) << "a point to grab";
        // For a box 36 high the limit is 12. Such a disc is 6 from centre to edge, so the vertical
        // checks below then allow centres from 6 to 30.
        EXPECT_LE(disc, editor.getHeight() / 3) << "in a box " << editor.getHeight() << " high";
        for (int i = 0; i < 3; ++i)
        {
            const juce::Point<int> centre = editor.PointCentre(i);
            // Ends sit on the box's sides, half out as in every envelope; up and down, whole.
            EXPECT_TRUE(centre.x >= 0 && centre.x <= editor.getWidth()) << "point " << i << " at " << centre.toString();
            EXPECT_GE(centre.y - disc / 2, 0) << "point " << i;
            EXPECT_LE(centre.y + disc / 2, editor.getHeight()) << "point " << i;
        }
        // Pixel rows count downwards, so the higher value must have the smaller y. The points hold
        // 0, 1 and 0.5 in that order: point 1 lies highest, point 2 between, point 0 lowest.
        EXPECT_LT(editor.PointCentre(1).y, editor.PointCentre(2).y) << "1 above 0.5";
        EXPECT_LT(editor.PointCentre(2).y, editor.PointCentre(0).y) << "0.5 above 0";
        // The reverse direction, from pointer to value: in a box 36 high, y = 9 must give more
        // than y = 27.
        EXPECT_GT(editor.PixelToNormY(editor.getHeight() / 4), editor.PixelToNormY(editor.getHeight() * 3 / 4))
            << "up is more";
    }
}

TEST_F(ProductMacroPanelTest, AMacroWithoutTargetsHidesEveryRowAndDisablesItsKnob)
{
    OpenOn(4);
    // The macro must start with a target, or the hidden rows below would prove nothing.
    ASSERT_THAT(RowTexts(), ElementsAre("Volume", "(hidden)", "(hidden)", "(hidden)"));
    Find<WrapperLib::ParamSelector>("Target_Macro 4").SetText(std::string());
    // Mapping 0 is the one this macro has, so setting it to the invalid id leaves the macro with
    // nothing to drive.
    Manager().SetMappedParameterModel(IdOf("Macro 4"), WrapperLib::kInvalidParamId, 0);
    EXPECT_THAT(RowTexts(), ElementsAre("(hidden)", "(hidden)", "(hidden)", "(hidden)"));
    EXPECT_FALSE(Panel().GetMacroSlider()->isEnabled());
}

// One macro per target: Attack assigned in Brightness's panel is taken from Time, and the
// message line says so. Time's cell and rows then show what Time still drives, without the
// gap, each mapping at its stored index; a row's Delete removes the mapping it shows.
TEST_F(ProductMacroPanelTest, ATargetTakenFromAnotherMacroIsToldAndLeavesNoGapInItsCellAndRows)
{
    const uint32_t none = WrapperLib::kInvalidParamId;
    // Time has to own Attack beforehand, at index 0, or the assignment below would take nothing
    // from anyone.
    ASSERT_EQ(TargetOf("Macro 3", 0), IdOf("Attack"));
    OpenOn(1);
    CallSlot(Panel(), "EnterAssignMode");
    ASSERT_TRUE(Manager().IsMapAssignModeOn());
    // What a click on Attack's knob in assign mode does.
    Manager().AssignParamToMacro(IdOf("Attack"));
    // Cutoff and Resonance hold indices 0 and 1 of the first macro, so the new target lands at
    // index 2.
    EXPECT_EQ(TargetOf("Macro 1", 2), IdOf("Attack")) << "the move stays";
    // The stored mappings are not moved up: index 0 becomes empty while Decay stays at 1 and
    // Release at 2. Closing the gap is left to the display, so the cell shows Decay, the first
    // target still there.
    EXPECT_EQ(TargetOf("Macro 3", 0), none);
    EXPECT_EQ(TargetOf("Macro 3", 1), IdOf("Decay"));
    EXPECT_EQ(TargetOf("Macro 3", 2), IdOf("Release"));
    EXPECT_EQ(mBuilder->GetMessageManager()->GetNotification().GetText(), "Attack: taken from Time");
    EXPECT_EQ(Find<WrapperLib::ParamSelector>("Target_Macro 3").GetText(), "Decay");
    EXPECT_EQ(Find<WrapperLib::ParamSelector>("Target_Macro 1").GetText(), "Cutoff");
    EXPECT_THAT(RowTexts(), ElementsAre("Cutoff", "Resonance", "Attack", "(hidden)"));

    Manager().SetEditedMacro(2);
    EXPECT_THAT(RowTexts(), ElementsAre("Decay", "Release", "(hidden)", "(hidden)"));
    // Row 1 now shows stored index 1, whose parameters are numbered 2, and row 2 shows stored
    // index 2, numbered 3. Binding by row position would give Min1 and Env2 and edit the wrong
    // mapping.
    EXPECT_EQ(BoundId(*Panel().GetRows()[0].mMinSlider), IdOf("Macro3_Min2"));
    EXPECT_EQ(BoundId(*Panel().GetRows()[1].mMacroEnv, 0), IdOf("Macro3_Env3_X1"));
    Click(Row(1));
    // The row must be translated to its stored index: deleting at index 0 would hit the empty
    // place and leave Decay mapped.
    ASSERT_TRUE(Panel().keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(TargetOf("Macro 3", 1), none) << "Decay's own mapping removed";
    EXPECT_EQ(TargetOf("Macro 3", 2), IdOf("Release"));
    EXPECT_THAT(RowTexts(), ElementsAre("Release", "(hidden)", "(hidden)", "(hidden)"));
    EXPECT_EQ(Find<WrapperLib::ParamSelector>("Target_Macro 3").GetText(), "Release");
}

TEST_F(ProductMacroPanelTest, TheRowOfTheCurrentAssignTargetIsToggledOnAfterARefresh)
{
    OpenOn(1);
    // The selection is made through the manager, without a click, so the row's state has to be
    // derived from the selected id when the rows are refreshed. Passing -1 means no target.
    Manager().SetSelectedParamId(static_cast<int32_t>(IdOf("Resonance")));
    Panel().RefreshRows();
    EXPECT_FALSE(Row(1).GetToggleState());
    EXPECT_TRUE(Row(2).GetToggleState());
    Manager().SetSelectedParamId(-1);
    Panel().RefreshRows();
    EXPECT_FALSE(Row(2).GetToggleState());
}

TEST_F(ProductMacroPanelTest, ClickingARowSelectsItsTargetAndSwitchesTheOthersOff)
{
    OpenOn(3);
    Click(Row(1));
    ASSERT_TRUE(Row(1).GetToggleState());
    Click(Row(2));
    EXPECT_TRUE(Row(2).GetToggleState());
    EXPECT_FALSE(Row(1).GetToggleState());
    // The target's id travels in a float parameter, so it is compared as a float; with nothing
    // selected it holds -1.
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(IdOf("Decay")));
    // hasKeyboardFocus(false) asks about the panel itself, not its children. A component that is
    // not showing on screen cannot take the focus, so the check is satisfied in that case.
    EXPECT_TRUE(Panel().hasKeyboardFocus(false) || !Panel().isShowing())
        << "the panel takes the Delete key once a row is on";
    // A second click on the row that is on switches it off and clears the target, where a click on
    // another row moves the selection.
    Click(Row(2));
    EXPECT_FALSE(Row(2).GetToggleState());
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), -1.0f);
}

TEST_F(ProductMacroPanelTest, DeleteRemovesTheMappingOfTheRowThatIsOn)
{
    OpenOn(1);
    MacroContentPanel& panel = Panel();
    const juce::KeyPress del(juce::KeyPress::deleteKey);
    // The return value tells JUCE whether the key was used. With no row on, Delete must be
    // refused, so that it can go on to other components, and nothing may be removed.
    EXPECT_FALSE(panel.keyPressed(del)) << "no row on";
    EXPECT_EQ(TargetOf("Macro 1", 1), IdOf("Resonance"));

    Click(Row(2));
    // Row 2 is on here, so the refusal is down to the key: Backspace does not count as Delete.
    EXPECT_FALSE(panel.keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
    EXPECT_TRUE(panel.keyPressed(del));
    EXPECT_EQ(TargetOf("Macro 1", 1), WrapperLib::kInvalidParamId);
    EXPECT_EQ(TargetOf("Macro 1", 0), IdOf("Cutoff"));
    EXPECT_THAT(RowTexts(), ElementsAre("Cutoff", "(hidden)", "(hidden)", "(hidden)"));
    // Removing the mapping also clears the selection, so Resonance does not remain the assign
    // target after its row has gone.
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), -1.0f);
}

TEST_F(ProductMacroPanelTest, TheRowMenusDeleteRemovesItsMappingAndADismissedMenuNothing)
{
    OpenOn(1);
    MacroContentPanel& panel = Panel();
    // The presenter records the menu instead of opening it, and the test delivers the choice later
    // through Choose. The test shares ownership, so the presenter is still there when the editor
    // has been destroyed.
    auto presenter = std::make_shared<MenuTest::RecordingPresenter>();
    panel.SetMenuPresenter(presenter);
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    // Control with the left button is to open the menu just as the right button does.
    const juce::ModifierKeys control(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

    ClickWith(Row(2), right);
    ASSERT_EQ(presenter->mShowCount, 1);
    EXPECT_EQ(presenter->mTarget, &Row(2));
    EXPECT_THAT(presenter->Rows(), ElementsAre("1 Delete"));
    EXPECT_GE(presenter->mOptions.mMinimumWidth, Row(2).getWidth());
    EXPECT_FALSE(Row(2).GetToggleState()) << "a right click selects nothing";
    // The result 0 stands for a menu closed without a choice, so the mapping must still be there.
    presenter->Choose(0);
    EXPECT_EQ(TargetOf("Macro 1", 1), IdOf("Resonance"));

    ClickWith(Row(2), control);
    ASSERT_EQ(presenter->mShowCount, 2);
    presenter->Choose(MacroContentPanel::kDeleteId);
    // The logged number counts from 1: "Mapping 2" is stored index 1. The line is kept because the
    // fixture's constructor lowers the gui level to info.
    EXPECT_EQ(Logged("Right-Click - Delete Mapping 2"), 1u);
    EXPECT_EQ(TargetOf("Macro 1", 1), WrapperLib::kInvalidParamId);
    EXPECT_THAT(RowTexts(), ElementsAre("Cutoff", "(hidden)", "(hidden)", "(hidden)"));

    // The editor gone before the choice: nothing.
    ClickWith(Row(1), right);
    // The menu is still open while its panel is destroyed. The late choice must notice that and
    // not touch the dead panel, and Cutoff, read through the surviving manager, must still be
    // mapped.
    mBuilder.reset();
    mRoot.reset();
    presenter->Choose(MacroContentPanel::kDeleteId);
    EXPECT_EQ(TargetOf("Macro 1", 0), IdOf("Cutoff"));
}

TEST_F(ProductMacroPanelTest, AssignModeIsEnteredAndLeftByTheSlotsAndLeftWhenThePanelHides)
{
    OpenOn(1);
    MacroContentPanel& panel = Panel();
    // A target is selected first, so that the -1 after entering shows a reset and not just an
    // initial value.
    Manager().SetSelectedParamId(static_cast<int32_t>(IdOf("Cutoff")));
    CallSlot(panel, "EnterAssignMode");
    EXPECT_TRUE(Manager().IsMapAssignModeOn());
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), -1.0f);
    CallSlot(panel, "QuitAssignMode");
    EXPECT_FALSE(Manager().IsMapAssignModeOn());

    CallSlot(panel, "EnterAssignMode");
    // No quit slot is called this time: closing the panel alone has to end the mode, or clicks on
    // knobs would go on assigning with no panel in view.
    panel.CloseComponent(std::string());
    EXPECT_FALSE(Manager().IsMapAssignModeOn());
    const std::string message = Bytes(IdOf("MacroAssignedParamIdChanged"));
    ASSERT_EQ(message.size(), 8u);
    // Starts with values that differ from both expected ones, so neither check can pass unless the
    // bytes were copied. memcpy is used because the string's data is bare bytes and need not be
    // aligned for int32_t.
    int32_t record[2] = {0, 1};
    std::memcpy(record, message.data(), sizeof record);
    EXPECT_EQ(record[0], -1);
    EXPECT_EQ(record[1], 0);
}

TEST_F(ProductMacroPanelTest, MidiLearnEnablesEveryMacroSliderAssignedOrNot)
{
    // Four bottom and four info sliders, so that the list of states below has eight entries, the
    // bottom ones first.
    ASSERT_TRUE(BuildSmall({4, 0, 0, true, 4, 4}));
    MacroContentPanel& panel = Panel("Panel");
    // Leaves the fourth macro without a target. With MIDI Assign at 0, entries 4 and 8, its bottom
    // and info sliders, must be disabled; at 1 the missing target no longer matters and all eight
    // are enabled.
    Manager().SetMappedParameterModel(IdOf("Macro 4"), WrapperLib::kInvalidParamId, 0);
    SetValue("MIDI Assign", 0.0f);
    panel.UpdateEnablement();
    std::vector<bool> enabled;
    for (JuceKelvoraLib::ISlider* slider : panel.GetMacroBottomSliders())
        enabled.push_back(slider->isEnabled());
    for (JuceKelvoraLib::ISlider* slider : panel.GetMacroInfoSliders())
        enabled.push_back(slider->isEnabled());
    EXPECT_THAT(enabled, ElementsAre(true, true, true, false, true, true, true, false));

    SetValue("MIDI Assign", 1.0f);
    panel.UpdateEnablement();
    for (JuceKelvoraLib::ISlider* slider : panel.GetMacroBottomSliders())
        EXPECT_TRUE(slider->isEnabled()) << slider->getName();
    for (JuceKelvoraLib::ISlider* slider : panel.GetMacroInfoSliders())
        EXPECT_TRUE(slider->isEnabled()) << slider->getName();
}

TEST_F(ProductMacroPanelTest, TheNameBoxShowsAPartPrefixAndStoresOnlyTheName)
{
    OpenOn(1);
    JuceKelvoraLib::TextBoxControlled& name = *Panel().GetMacroName();
    name.SetDisplayPrefix("P2 ");
    EXPECT_EQ(name.GetText(), "P2 Brightness");
    // The text goes in with the prefix, as someone editing the shown text would leave it. The box
    // has to strip it before storing and add it again for display; storing it would give "P2 P2
    // Bright".
    name.SetText("P2 Bright");
    const uint32_t nameId = Manager().GetSlot(0).mMacroNameParamIds.at(0);
    // c_str() ends the comparison at the first zero byte, so padding after the name in the stored
    // data does not count.
    EXPECT_EQ(std::string(Bytes(nameId).c_str()), "Bright");
    EXPECT_EQ(name.GetText(), "P2 Bright");
    // The selector shows the stored name, so it follows the edit at once and without the box's
    // prefix.
    EXPECT_EQ(Find<WrapperLib::ParamSelector>("Selector_Macro 1").GetText(), "Bright");
    name.SetDisplayPrefix("");
    EXPECT_EQ(name.GetText(), "Bright");
}

TEST_F(ProductMacroPanelTest, ClosingTheEditorAgainAndAgainLeavesTheManagerNoPanel)
{
    // Many rounds, so that a pointer left over from any one close is likely to be met. The
    // assertions are fatal, which stops the loop at the first bad round.
    for (int i = 0; i < 100; ++i)
    {
        mBuilder.reset();
        mRoot.reset();
        ASSERT_EQ(Manager().GetMacroContentPanel(), nullptr) << "close " << i;
        // What the manager does with a panel, after the close.
        Manager().SetEditedMacro(i % 4);
        BuildProductLayout(true);
        // BuildProductLayout reports through mBuilt, so this is checked before Panel() looks for a
        // component in the new editor.
        ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
        ASSERT_EQ(Manager().GetMacroContentPanel(), &Panel());
    }
}

TEST_F(ProductMacroPanelTest, ThePanelLiesHiddenOverTheOutputPanelWithItsRowsApart)
{
    MacroContentPanel& panel = Panel();
    EXPECT_TRUE(panel.IsInitialised());
    EXPECT_FALSE(panel.isVisible());
    SmartComponent& output = Find("Panel_Output");
    // Both boxes are converted to the root's coordinates, because bounds relative to different
    // parents cannot be compared directly.
    const juce::Rectangle<int> outputBox = mRoot->getLocalArea(&output, output.getLocalBounds());
    EXPECT_EQ(mRoot->getLocalArea(&panel, panel.getLocalBounds()), outputBox);
    EXPECT_EQ(outputBox.getPosition(), juce::Point<int>(Pixels("OUT_LEFT"), Pixels("PANEL_TOP")));
    // Above the macro grid: a later child of the editor.
    EXPECT_GT(mRoot->getIndexOfChildComponent(&panel), mRoot->getIndexOfChildComponent(&Find("Group_Output")));

    // Starts with the title and grows by each row, so every row is compared with the title and
    // with all rows above it.
    std::vector<juce::Rectangle<int>> boxes = {Find("MacroPanel_Title").getBounds()};
    for (int n = 1; n <= 4; ++n)
    {
        const juce::Rectangle<int> row = Row(n).getBounds();
        // Rows start every 76 pixels and are 72 high, which leaves 4 between them: the tops are
        // 136, 212, 288 and 364, and the last row ends at 436.
        EXPECT_EQ(row, juce::Rectangle<int>(8, 136 + 76 * (n - 1), 189, 72));
        EXPECT_TRUE(panel.getLocalBounds().contains(row)) << n;
        for (const juce::Rectangle<int>& other : boxes)
            EXPECT_FALSE(row.intersects(other)) << "row " << n;
        boxes.push_back(row);
    }
    EXPECT_EQ(Logged("Placeholder MacroContentPanel"), 0u);
}

// A preset that gives the first macro its own targets, once loaded: the panel lists them, and
// in assign mode the knobs they name are tinted as assigned while the others are tinted as
// free. No knob meets a mapping message it cannot read on the way.
TEST_F(ProductMacroPanelTest, APresetsMacroTargetsAreListedAndTintedInAssignModeAfterItsLoad)
{
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = "Two Targets";
    preset.mId.mPack = "User Pack";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mInstrumentVersion = "1.0.0";
    // Two voices: the Detune knob is shown.
    preset.mValues = {{"Unison", 1.0f / 3.0f}, {"Detune", 0.3f}, {"Cutoff", 0.5f}, {"Resonance", 0.2f}};
    const uint32_t none = WrapperLib::kInvalidParamId;
    // Detune in place of Cutoff, which the macro drives in a preset without targets.
    const uint32_t targets[4] = {IdOf("Detune"), IdOf("Resonance"), none, none};
    for (int k = 0; k < 4; ++k)
        preset.mStringValues["Macro1_Mapped" + std::to_string(k + 1)] = JuceKelvoraLib::WriteMappedBytes(targets[k]);
    ASSERT_TRUE(mController->GetPresetManager()->Load(preset, 0));
    // A successful Load does not mean the preset is in place yet, so messages are pumped until the
    // controller has finished. Snapshots and rows read earlier could still show the old state.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    // Taken after the load and before assign mode, so the knobs show the same values in both
    // images and differ at the probed points by the tint.
    const juce::Image plain = mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f);

    OpenOn(1);
    EXPECT_THAT(RowTexts(), ElementsAre("Detune", "Resonance", "(hidden)", "(hidden)"));
    CallSlot(Panel(), "EnterAssignMode");
    ASSERT_TRUE(Manager().IsMapAssignModeOn());
    const juce::Image image = mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f);
    // Inside the top of the knob's ring, on its vertical axis, outside the band in its middle
    // where a macro's span is drawn.
    const auto ringTop = [&](const juce::Image& shot, const std::string& parameter) {
        SmartComponent& knob = Find("Knob_" + parameter);
        // Found in the knob's own coordinates, halfway across and 2 pixels down, then converted to
        // the root's. The snapshots cover the root at scale 1, so root coordinates are pixel
        // positions.
        const juce::Point<int> at = mRoot->getLocalPoint(&knob, juce::Point<int>(knob.getWidth() / 2, 2));
        return shot.getPixelAt(at.x, at.y);
    };
    // Both tints have alpha 0x7F, about half, so the colour beneath shows through. The expected
    // pixel is therefore the plain one with the tint laid over it, not a fixed colour.
    const juce::Colour assigned(0x7FFF0000u);
    const juce::Colour free(0x7F8A2BE2u);
    for (const char* parameter : {"Detune", "Resonance"})
        EXPECT_TRUE(PixelChecks::NearColour(ringTop(image, parameter), ringTop(plain, parameter).overlaidWith(assigned)))
            << parameter;
    // Cutoff was the macro's first target until the preset put Detune there, so a free tint here
    // also shows that the old mapping was dropped.
    EXPECT_TRUE(PixelChecks::NearColour(ringTop(image, "Cutoff"), ringTop(plain, "Cutoff").overlaidWith(free)));
    EXPECT_EQ(Logged("data value size is wrong"), 0u);
}
} // namespace
#endif
