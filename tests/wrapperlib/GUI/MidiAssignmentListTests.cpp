// The MIDI assignment list in an editor the product's controller built from a small layout:
// its rows follow the working configuration, a parameter is learned from the list's menu or
// a row, a row's menu makes an assignment relative, Delete removes the selected ones, and
// MIDI learn follows the list's visibility.

#include "../VST3/EditorTestSupport.h"
#include "ProductLayoutFixture.h"

#include "tests/support/RecordingMenuPresenter.h"

#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"
#include "jucekelvoralib/src/widgets/sliders/UncontrolledSlider.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::MidiAssigmentResultList;
using JuceKelvoraLib::ResultList;
using Row = std::vector<std::string>;

// 2^32 as a float. The largest 32-bit id, 4294967295, rounds up to this when stored in a float.
// Compare it as a float: it lies outside uint32_t, so casting it back as the tests do with real
// ids would be undefined.
constexpr float kNoSelection = 4294967296.0f;

// Adds a view of the MIDI manager's listener count, which the repeated open-and-close test
// compares before and after.
class ListenedController : public EditorTest::EditorController
{
public:
    size_t MidiListenerCount() const { return GetMidiLearn().GetListenerCount(); }
};

// %TEXT% is a slot that ListElement fills or empties. Until that replacement has run, this string
// is not well-formed XML.
const std::string kList = R"(<midiassignmentresultlist title="MidiList" x="8" y="132" w="410" h="304" row-height="24"
  slider-margin="4" slider-empty-color="FF4A5360" slider-fill-color="FF4FC3F7" slider-border-color="FFB8C0CC"
  slider-border-thickness="1" %TEXT% slider-background-transparency="0"/>)";

// Without the colour, the slot becomes an empty string and the element stays valid XML, so a test
// sees a missing attribute rather than a parse error.
std::string ListElement(bool withTextColour = true)
{
    return std::regex_replace(kList, std::regex("%TEXT%"), withTextColour ? "slider-text-color=\"FFF2F4F7\"" : "");
}

// Places the header at y 108 with height 24, so it ends at 132, where the list begins. The list
// thus starts with row 0 at its own top edge, which Click relies on.
std::string Layout(bool withButton = true, bool withTextColour = true)
{
    return EditorTest::LayoutWith(
        (withButton ? R"(<button title="Midi Assign From List" x="8" y="76" w="200" h="24" text="Learn"/>)" : "") +
        std::string(R"(<midiassignmentresultlistheader title="MidiListHeader" x="8" y="108" w="410" h="24"/>)") +
        ListElement(withTextColour));
}

class MidiListTest : public EditorTest::EditorFixture
{
protected:
    // Controller() casts to ListenedController without a check, so this has to keep returning that
    // type or one derived from it.
    PresetPluginTest::PluginController* NewController() override
    {
        auto* controller = new ListenedController;
        controller->mDisplays = &mDisplays;
        return controller;
    }
    // The base runs first because the steps below replace or edit files in the resource folder it
    // prepares. The layout written here is the default; a test that needs another calls
    // WriteLayout again before it opens the editor.
    void PrepareResources(const std::string& resources) override
    {
        EditorFixture::PrepareResources(resources);
        WriteLayout(Layout());
        // The product's factory configurations ("Default": CC 74 drives Cutoff).
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "plugin.prefmidi.xml",
                                   std::filesystem::path(resources) / "plugin.prefmidi.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        // One parameter with a MIDI prefix.
        const std::string description = resources + "/Vexo V.xml";
        // The whole text is read and the stream closed before the same path is opened for writing,
        // as opening an ofstream truncates the file. If the pattern were not found, the text would
        // go back unchanged and the tests expecting "Osc Detune" would fail.
        std::ifstream in(description);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::ofstream(description) << std::regex_replace(text.str(), std::regex("<param name=\"Detune\""),
                                                         "<param name=\"Detune\" midiprefixname=\"Osc \"");
    }
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Log levels are set before a test opens an editor, because several tests search the log
        // for lines written while the editor is being built.
        Configure("LogInRelease 1\ninit notice\npreset error\ninternal error\ngui debug\ndescription error\n"
                  "midi error\n");
        mController->setComponentHandler(&mHost);
    }
    // mHost belongs to this class and is destroyed before the members of the base fixture, so the
    // controller has to let go of it first.
    void TearDown() override
    {
        mController->setComponentHandler(nullptr);
        EditorFixture::TearDown();
    }
    ListenedController& Controller() { return static_cast<ListenedController&>(*mController); }

    // A working configuration of (controller, channel, parameter) assignments.
    void UseConfig(const std::vector<std::tuple<int, int, std::string>>& assignments)
    {
        // Controllers and channels count from 0 here, while the list shows channels from 1: {74,
        // 1, "Cutoff"} appears as the row "2", "74", "Cutoff".
        JuceKelvoraLib::MidiConfig config("Mine");
        for (const auto& [cc, channel, name] : assignments)
            config.AssignCC(cc, channel, IdOf(name));
        // The order matters: the configuration must exist to be selected by name, and must be
        // selected before listeners are told to rebuild. Called with a list open, this replaces
        // its rows; called before OpenList, it decides what the list starts with.
        mController->GetMidiLearn().AddConfig("Mine", config, false);
        mController->GetMidiLearn().SelectConfig("Mine");
        // As the configuration toolbar publishes a selection.
        mController->GetMidiLearn().NotifyConfigsChanged();
    }
    // Returns null when the editor did not open or has no such list, so callers assert on the
    // result before using it.
    MidiAssigmentResultList* OpenList()
    {
        mView = Open();
        if (mView == nullptr)
            return nullptr;
        auto* list = dynamic_cast<MidiAssigmentResultList*>(mController->GetEditor().GetUIBuilder(0)->FindComponent("MidiList"));
        if (list != nullptr)
        {
            // The recording presenter and the test's clock go in before the list is told it is
            // showing, so no real menu appears and click timing follows mNow.
            list->SetMenuPresenter(mMenus);
            list->SetClock([this] { return mNow; });
            // As the panel's opening does.
            list->NotifyShowingChanged(true);
        }
        return list;
    }
    // Takes the first three columns: channel, controller and parameter name. The slider columns
    // are checked separately through HasSliders.
    static std::vector<Row> Rows(const MidiAssigmentResultList& list)
    {
        std::vector<Row> rows;
        for (int row = 0; row < static_cast<int>(list.GetRowCount()); ++row)
            rows.push_back({list.GetCellText(row, 0), list.GetCellText(row, 1), list.GetCellText(row, 2)});
        return rows;
    }
    // A click on a row, reported as the click timer does; a second second apart.
    void Click(MidiAssigmentResultList& list, int row, bool right = false)
    {
        // The clock is moved by hand so that two clicks on one row lie well apart without the test
        // having to wait.
        mNow += std::chrono::seconds(2);
        // Five pixels below the row's top edge: with a row height of 24, row 1 gives y = 29,
        // inside its span of 24 to 47. This holds for a list that is not scrolled.
        const juce::Point<float> at(150.0f, static_cast<float>(row * list.GetRowHeight() + 5));
        const juce::ModifierKeys mods(right ? juce::ModifierKeys::rightButtonModifier
                                            : juce::ModifierKeys::leftButtonModifier);
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &list, &list, juce::Time::getCurrentTime(), at,
                                     juce::Time::getCurrentTime(), 1, false);
        // Both mouse calls are needed before the timer callback, which is invoked directly so that
        // the click is reported at once, without a running message loop.
        list.mouseDown(event);
        list.mouseUp(event);
        list.timerCallback(ResultList::kClickTimer);
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test carries on
    // with whatever menu was recorded before.
    void PressAssignButton()
    {
        auto* button = mController->GetEditor().GetUIBuilder(0)->FindComponent("Midi Assign From List");
        ASSERT_NE(button, nullptr);
        ProductLayoutSupport::ClickWith(*button, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }
    // Chooses the menu's item of that text.
    void ChooseFromMenu(const std::string& text)
    {
        // Takes the first item with that text and returns straight after choosing, so the loop
        // does not go on over mItems once the choice has run its effects.
        for (const auto& item : mMenus->mItems)
            if (item.mText == text)
            {
                mMenus->Choose(item.mId);
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    // Gives the id of the hidden parameter through which the host delivers a controller. Each
    // channel takes a block of 130: controller 20 on channel 0 is the first index + 20, controller
    // 7 on channel 1 is the first index + 137.
    uint32_t Helper(int32_t controller, int32_t channel) const
    {
        return mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) +
               static_cast<uint32_t>(channel * 130 + controller);
    }
    // The selected parameter's id travels as a parameter value, hence a float. Tests cast it to
    // uint32_t when they expect an id and compare it as a float with kNoSelection.
    float Selected() { return mController->GetParamValue(IdOf("CurrentParamIdSelectedForMidiCCAssignment")); }
    static bool HasSliders(const MidiAssigmentResultList& list, size_t row)
    {
        // The bounds check comes first, so a row that does not exist counts as having no sliders
        // instead of being read.
        return row < list.mRows.size() && list.mRows[row].mLowerSlider != nullptr && list.mRows[row].mUpperSlider != nullptr;
    }

    // Shared with the list, and held here too, so a test can still answer a menu after the editor
    // that showed it has closed.
    std::shared_ptr<MenuTest::RecordingPresenter> mMenus = std::make_shared<MenuTest::RecordingPresenter>();
    ControllerTest::HostRecorder mHost;
    // The view OpenList opened last, kept so that a test can close the editor partway through.
    WrapperLib::JucedBaseView* mView = nullptr;
    std::chrono::steady_clock::time_point mNow = std::chrono::steady_clock::now();
};

// One configuration and the rows it should give. mAssignments has (controller, channel from 0,
// name), while mRows has the shown order: channel from 1, controller, name.
struct SConfigCase
{
    const char* mName;
    std::vector<std::tuple<int, int, std::string>> mAssignments;
    std::vector<Row> mRows;
};

// No UseConfig here: the row has to appear without the test announcing a configuration change.
TEST_F(MidiListTest, AListBuiltAfterTheConfigurationsWereLoadedShowsTheFactoryAssignment)
{
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Rows(*list), (std::vector<Row>{{"1", "74", "Cutoff"}}));
    EXPECT_TRUE(HasSliders(*list, 0));
}

TEST_F(MidiListTest, RowsFollowTheWorkingConfigurationByChannelThenController)
{
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    // The first case is given out of order on purpose: channel 1 with controller 74 comes before
    // channel 0 with controller 1, and the rows must come out the other way round. The last case
    // checks that an empty configuration clears the rows of the one before.
    const std::vector<SConfigCase> cases = {
        {"two channels", {{74, 1, "Cutoff"}, {1, 0, "Resonance"}}, {{"1", "1", "Resonance"}, {"2", "74", "Cutoff"}}},
        {"a MIDI prefix", {{7, 0, "Detune"}}, {{"1", "7", "Osc Detune"}}},
        {"none", {}, {}},
    };
    // The same list stays open throughout, so rows left over from an earlier case would show up in
    // the next comparison.
    for (const SConfigCase& each : cases)
    {
        SCOPED_TRACE(each.mName);
        UseConfig(each.mAssignments);
        EXPECT_EQ(Rows(*list), each.mRows);
        for (size_t row = 0; row < list->mRows.size(); ++row)
            EXPECT_TRUE(HasSliders(*list, row));
    }
}

TEST_F(MidiListTest, CellTextsOutsideTheRowsAreEmptyAndABadColumnThrows)
{
    UseConfig({{1, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    // With one row, -1 and 1 are the nearest indices outside the valid range on either side. A bad
    // row gives empty text, whereas a bad column on a valid row throws.
    EXPECT_EQ(list->GetCellText(-1, 0), "");
    EXPECT_EQ(list->GetCellText(static_cast<int>(list->GetRowCount()), 0), "");
    try
    {
        list->GetCellText(0, 5);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::exception& error)
    {
        EXPECT_THAT(error.what(), testing::HasSubstr("Out of bound column index in MidiAssignmentResultList"));
    }
    // Painting asks only the list's columns and draws the sliders at their cells.
    EXPECT_EQ(list->getChildComponent(0)->getBounds().getWidth(), 82 - 8);
}

// Follows a pending row through its life: choosing an unassigned parameter adds it with "--" cells
// and no sliders, choosing an assigned one drops it and selects the existing row, and an incoming
// controller turns it into a full assignment.
TEST_F(MidiListTest, LearningFromTheMenuThenByAController)
{
    UseConfig({{74, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(mController->GetMidiLearn().IsMidiAssignOn()) << "the list shows";

    PressAssignButton();
    ASSERT_EQ(mMenus->mShowCount, 1);
    ChooseFromMenu("Volume");
    EXPECT_EQ(Rows(*list), (std::vector<Row>{{"1", "74", "Cutoff"}, {"--", "--", "Volume"}}));
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{1});
    EXPECT_FALSE(HasSliders(*list, 1));

    PressAssignButton();
    ChooseFromMenu("Volume");
    EXPECT_EQ(list->GetRowCount(), 2u) << "chosen again: no second pending row";

    // Cutoff already has a row, so that row is selected and the pending Volume row disappears.
    // Volume therefore has to be chosen again below before a controller can be learned for it.
    PressAssignButton();
    ChooseFromMenu("Cutoff");
    EXPECT_EQ(Rows(*list), (std::vector<Row>{{"1", "74", "Cutoff"}}));
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0});

    PressAssignButton();
    ChooseFromMenu("Volume");
    // The hardware control moved: CC 20 on the first channel.
    mController->setParamNormalized(Helper(20, 0), 0.5);
    EXPECT_EQ(Rows(*list), (std::vector<Row>{{"1", "74", "Cutoff"}, {"1", "20", "Volume"}}));
    EXPECT_TRUE(HasSliders(*list, 1));
    // The slider's name carries the parameter's id, which shows that the new row's slider was made
    // for Volume and not reused from Cutoff.
    EXPECT_EQ(list->mRows[1].mLowerSlider->getName().toStdString(),
              "Param_" + std::to_string(IdOf("Volume")) + "_Min_Slider");
}

TEST_F(MidiListTest, TheMenuListsTheAssignableParametersInTheManagersOrder)
{
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    PressAssignButton();
    std::vector<std::string> texts;
    for (size_t i = 0; i < mMenus->mItems.size(); ++i)
    {
        // Item ids start at 1 because JUCE popup menus report 0 when they are dismissed without a
        // choice.
        EXPECT_EQ(mMenus->mItems[i].mId, static_cast<int>(i + 1));
        texts.push_back(mMenus->mItems[i].mText);
    }
    EXPECT_THAT(texts, testing::Contains("Cutoff"));
    EXPECT_THAT(texts, testing::Contains("Next Preset"));
    EXPECT_THAT(texts, testing::Not(testing::Contains("MIDI Assign")));
    EXPECT_THAT(texts, testing::Not(testing::Contains("CurrentParamIdSelectedForMidiCCAssignment")));
    // A read-only meter and the editor's size are no sound a controller could play; the input's
    // level is, as is every knob.
    for (const char* offered : {"Volume", "Input Level"})
        EXPECT_THAT(texts, testing::Contains(offered));
    for (const char* hidden : {"Meter", "GUI Size"})
        EXPECT_THAT(texts, testing::Not(testing::Contains(hidden)));
    // The order of the preset manager's ids, the assignable ones kept.
    std::vector<std::string> expected;
    // GetParamName gives the name without its MIDI prefix, so the test adds "Osc " for Detune
    // itself. Comparing whole vectors makes a missing, extra or moved item fail.
    for (unsigned id : mController->GetPresetManager()->GetPresetParamIds(0))
        expected.push_back((mController->GetMidiLearn().GetParamName(id) == "Detune" ? "Osc " : "") + mController->GetMidiLearn().GetParamName(id));
    EXPECT_EQ(texts, expected);
    // Choosing after the list went does nothing.
    Close(mView);
    mMenus->Choose(1);
}

TEST_F(MidiListTest, ClicksSelectDeselectAndTheRowMenuSetsRelative)
{
    UseConfig({{74, 0, "Cutoff"}, {7, 1, "Resonance"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    const uint32_t cutoff = IdOf("Cutoff");

    // The first click selects the row and publishes its parameter id, the second on the same row
    // clears both, and the third selects again, leaving row 0 selected for the right click below.
    Click(*list, 0);
    EXPECT_EQ(static_cast<uint32_t>(Selected()), cutoff);
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0});
    Click(*list, 0);
    EXPECT_EQ(Selected(), kNoSelection);
    EXPECT_TRUE(list->GetSelectedRows().empty());
    Click(*list, 0);
    EXPECT_EQ(static_cast<uint32_t>(Selected()), cutoff);

    Click(*list, 0, true);
    ASSERT_EQ(mMenus->Rows(), (std::vector<std::string>{"1 Absolute ticked", "2 Relative"}));
    EXPECT_GE(mMenus->mOptions.mMinimumWidth, 200);
    // Cleared just before the choice, so the modified flag checked below can come from the switch
    // to Relative alone.
    mController->GetMidiLearn().GetCurrentConfig(false).mModified = false;
    mMenus->Choose(MidiAssigmentResultList::kRelativeItem);
    EXPECT_TRUE(mController->GetMidiLearn().IsAssignmentRelative(74, 0, false));
    EXPECT_TRUE(mController->GetMidiLearn().IsCurrentConfigModified(false));
    EXPECT_FALSE(Logged("Right-Click - Set Absolute/Relative").empty());

    // A menu answered after its row went does nothing.
    Click(*list, 1, true);
    // A controller of -1 takes the assignment away. The notification then rebuilds the list, so
    // the open menu belongs to a row that is gone by the time it is answered.
    mController->GetMidiLearn().SetMIDICCAssigned(IdOf("Resonance"), -1, 1, false, false);
    mController->GetMidiLearn().NotifyConfigsChanged();
    mMenus->Choose(MidiAssigmentResultList::kRelativeItem);
    EXPECT_FALSE(mController->GetMidiLearn().IsAssignmentRelative(7, 1, false));
}

// The configuration's "*" (unsaved) comes of a change only: the row menu's ticked choice and a
// range written as it stands leave it off.
TEST_F(MidiListTest, OnlyAChangeMarksTheConfigurationModified)
{
    UseConfig({{74, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    struct SCase
    {
        const char* mName;
        std::function<void()> mEdit;
        bool mModified;
    };
    // The order counts, as the cases share one configuration: those that must change nothing run
    // while the assignment is still absolute with the range 0 to 1. Controller 75 has no
    // assignment, so its new range has nothing to alter.
    const SCase cases[] = {
        {"the ticked Absolute chosen again",
         [&] {
             Click(*list, 0, true);
             mMenus->Choose(MidiAssigmentResultList::kAbsoluteItem);
         },
         false},
        {"the range as it stands", [&] { mController->GetMidiLearn().SetAssignmentRange(74, 0, false, 0.0f, 1.0f); }, false},
        {"a range of another controller", [&] { mController->GetMidiLearn().SetAssignmentRange(75, 0, false, 0.2f, 1.0f); }, false},
        {"a new lower end", [&] { mController->GetMidiLearn().SetAssignmentRange(74, 0, false, 0.2f, 1.0f); }, true},
        {"Relative chosen",
         [&] {
             Click(*list, 0, true);
             mMenus->Choose(MidiAssigmentResultList::kRelativeItem);
         },
         true},
    };
    for (const SCase& c : cases)
    {
        // Reset for each case, or the flag set by one edit would carry over into the next.
        mController->GetMidiLearn().GetCurrentConfig(false).mModified = false;
        c.mEdit();
        EXPECT_EQ(mController->GetMidiLearn().IsCurrentConfigModified(false), c.mModified) << c.mName;
    }
}

TEST_F(MidiListTest, DeleteRemovesTheSelectedAssignments)
{
    {
        UseConfig({});
        auto* list = OpenList();
        ASSERT_NE(list, nullptr);
        // With no rows the key is reported as not handled. With rows but no selection, further
        // down, it is handled and removes nothing.
        EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey))) << "no rows";
        Close(mView);
    }
    // Both selection orders must remove the same two assignments. Deleting by a stored row index
    // could go wrong: once row 0 is gone, index 1 points at Volume instead of Resonance.
    for (bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "selected last row first" : "selected in order");
        UseConfig({{74, 0, "Cutoff"}, {7, 1, "Resonance"}, {9, 2, "Volume"}});
        auto* list = OpenList();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey))) << "rows, none selected";
        EXPECT_EQ(list->GetRowCount(), 3u);
        // Drops the requests recorded so far, so the check below counts those of the deletion: one
        // for each of the two removed assignments.
        mHost.mRestarts.clear();
        list->SetSelectedRows(reversed ? std::vector<int>{1, 0} : std::vector<int>{0, 1}, false);
        EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
        EXPECT_EQ(Rows(*list), (std::vector<Row>{{"3", "9", "Volume"}}));
        EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{32, 32}));
        const JuceKelvoraLib::MidiConfig& config = mController->GetMidiLearn().GetCurrentConfig(false);
        EXPECT_EQ(config.FindCC(74), nullptr);
        // FindCC takes channel and controller in one number, channel * 130 + controller, so
        // controller 7 on channel 1 is 137.
        EXPECT_EQ(config.FindCC(130 + 7), nullptr);
        // Other keys are the list's own: the arrows move the selection.
        EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
        Close(mView);
    }
}

TEST_F(MidiListTest, ARemovedAssignmentKeepsItsRowUntilTheNextRebuild)
{
    UseConfig({{74, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Removing the assignment alone empties the row's cells and takes its sliders away; the row
    // itself goes with the rebuild that NotifyConfigsChanged causes.
    mController->GetMidiLearn().SetMIDICCAssigned(IdOf("Cutoff"), -1, 0, false, false);
    EXPECT_EQ(Rows(*list), (std::vector<Row>{{"--", "--", "Cutoff"}}));
    EXPECT_FALSE(HasSliders(*list, 0));
    EXPECT_EQ(list->getNumChildComponents(), 0) << "the sliders left the list";
    mController->GetMidiLearn().NotifyConfigsChanged();
    EXPECT_TRUE(Rows(*list).empty());
}

TEST_F(MidiListTest, OnlyARangeChangeBeyondAHundredthRefreshesTheSliderTexts)
{
    UseConfig({{74, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    // A reference into the row, valid while the row keeps its slider. A range change has to update
    // this slider in place; a rebuild would leave the reference dangling.
    JuceKelvoraLib::MidiMinMaxSlider& lower = *list->mRows[0].mLowerSlider;
    const std::string shown = lower.GetText();
    // A marker text: if it survives a range change, the text was not refreshed. Moving the lower
    // end from 0 to 0.003 stays under a hundredth and keeps it, while 0.05 replaces it.
    lower.SetText("stale");
    mController->GetMidiLearn().SetAssignmentRange(74, 0, false, 0.003f, 1.0f);
    EXPECT_EQ(lower.GetText(), "stale");
    mController->GetMidiLearn().SetAssignmentRange(74, 0, false, 0.05f, 1.0f);
    EXPECT_NE(lower.GetText(), "stale");
    EXPECT_NE(lower.GetText(), shown);
}

TEST_F(MidiListTest, HidingDropsThePendingRowAndEndsLearning)
{
    UseConfig({{74, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    PressAssignButton();
    ChooseFromMenu("Volume");
    ASSERT_EQ(list->GetRowCount(), 2u);
    // Hiding the list alone has to undo the learning state: the pending row goes, the selected
    // parameter is cleared and MIDI assign is switched off.
    list->setVisible(false);
    EXPECT_EQ(Rows(*list), (std::vector<Row>{{"1", "74", "Cutoff"}}));
    EXPECT_EQ(Selected(), kNoSelection);
    EXPECT_FALSE(mController->GetMidiLearn().IsMidiAssignOn());
}

TEST_F(MidiListTest, AControllerOrChannelOutsideTheTablesIsRefusedWithOneLogEach)
{
    UseConfig({{74, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Just past each table's end, and below zero: controllers run from 0 to 129 and channels from
    // 0 to 15. Controller -1 is left out because it stands for "not assigned" and is accepted.
    const std::vector<std::pair<int, int>> outside = {{130, 0}, {-2, 0}, {5, 16}, {5, -3}};
    // Calls the list's own callback directly, so the refusal tested is the list's and not one made
    // earlier by the manager.
    for (const auto& [cc, channel] : outside)
        list->OnMidiCCAssignmentChanged(IdOf("Volume"), cc, channel, 0.0f, 1.0f);
    EXPECT_EQ(Rows(*list), (std::vector<Row>{{"1", "74", "Cutoff"}}));
    EXPECT_EQ(Logged("refused").size(), outside.size());
}

TEST_F(MidiListTest, AMarginWiderThanHalfTheCellGivesSlidersOfNoWidth)
{
    // Rewritten before OpenList, since the editor takes its attributes from the layout when it is
    // built.
    WriteLayout(std::regex_replace(Layout(), std::regex("slider-margin=\"4\""), "slider-margin=\"50\""));
    UseConfig({{74, 0, "Cutoff"}});
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 1u);
    // A slider cell is 82 wide, a fifth of the list's 410. A margin of 4 on both sides leaves 74,
    // but 50 on both sides would leave -18, and the width must stop at 0.
    EXPECT_EQ(list->mRows[0].mLowerSlider->getWidth(), 0);
    EXPECT_EQ(list->mRows[0].mUpperSlider->getWidth(), 0);
}

TEST_F(MidiListTest, ALayoutWithoutTheAssignButtonLogsAndTheEditorOpens)
{
    WriteLayout(Layout(false));
    // OpenList also looks up the list, so a non-null result shows that the missing button kept
    // neither the editor nor the list from being built.
    EXPECT_NE(OpenList(), nullptr);
    EXPECT_FALSE(Logged("Mandatory component Midi Assign From List not found").empty());
}

TEST_F(MidiListTest, AMissingSliderAttributeIsNamed)
{
    WriteLayout(Layout(true, false));
    // The returned view is ignored, as the test is about the logged attribute name and not about
    // whether the editor opens.
    Open();
    EXPECT_FALSE(Logged("Attribute (slider-text-color) required not defined").empty());
}

TEST_F(MidiListTest, OpeningAndClosingTheEditorLeavesTheManagersListeners)
{
    UseConfig({{74, 0, "Cutoff"}});
    // One round before counting, so that listeners added once by the first opening and kept
    // afterwards are already part of the baseline.
    Close(Open());
    const size_t before = Controller().MidiListenerCount();
    // With 100 rounds, even one listener left behind per opening would raise the count by 100.
    for (int i = 0; i < 100; ++i)
    {
        auto* view = Open();
        ASSERT_NE(view, nullptr);
        Close(view);
    }
    EXPECT_EQ(Controller().MidiListenerCount(), before);
}
} // namespace
#endif
