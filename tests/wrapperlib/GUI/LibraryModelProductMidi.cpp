// The MIDI assignment operations of the stateful library test, as a user does them in the
// editor: MIDI learn from the Output panel's switch and a knob, the MIDI panel's list.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "tests/support/RecordingMenuPresenter.h"

#include <chrono>
#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Learns, removes and changes MIDI assignments through the editor's own widgets, and reads them
// back. WithMidiList opens the panel, tells the list it is showing, runs an operation on it and
// undoes both; removing, changing the mode and reading the shown rows all go through it.
// MidiAssignmentsOf reads a configuration and ShownMidiAssignments the list, and both pass each
// entry through AddIfTheSteps, so their maps can be compared directly.
juce::MouseEvent MidiPressAt(juce::Component& component, juce::Point<float> at, juce::ModifierKeys keys)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, keys, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, at, now, 1, false);
}

// A click at the middle of the component, the pointer over it (a button takes a release only
// under the pointer).
void ClickMidiWidget(JuceKelvoraLib::DeclarativeUI::SmartComponent& component)
{
    const juce::Point<float> middle = component.getLocalBounds().getCentre().toFloat();
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    component.SetForcedHover(true);
    component.mouseDown(MidiPressAt(component, middle, left));
    component.mouseUp(MidiPressAt(component, middle, left));
    component.SetForcedHover(false);
}

// The steps' controllers, and whatever drives one of the steps' knobs (another channel's
// controller counted past 1000 for each channel).
void AddIfTheSteps(SMidiAssignments& assignments, int controller, int channel, const std::string& knob, bool relative)
{
    // Controller 7 on channel 0 has the key 7, on channel 2 the key 2007. MIDI controller numbers
    // stay far below 1000, so channels do not collide. Off channel 0, an entry is kept only for a
    // steps' knob.
    if ((channel == 0 && IsMidiController(controller)) || IsMidiKnob(knob))
        assignments[controller + 1000 * channel] = {knob, relative};
}

// Looks at channel 0 only and gives -1 when there is no row. A row marked mRemoved is still found,
// so callers that care must test the mark.
int RowOfController(const JuceKelvoraLib::MidiAssigmentResultList& list, int controller)
{
    for (size_t row = 0; row < list.mRows.size(); ++row)
        if (list.mRows[row].mCC == controller && list.mRows[row].mChannel == 0)
            return static_cast<int>(row);
    return -1;
}
} // namespace

void LibraryModelProduct::PrepareResources(const std::string& resources)
{
    ProductEditorHostTest::PrepareResources(resources);
    // Runs after the base class has prepared the folder. An existing file is replaced, and a
    // failed copy throws, as no error code is passed.
    std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "plugin.prefmidi.xml",
                               std::filesystem::path(resources) / "plugin.prefmidi.xml",
                               std::filesystem::copy_options::overwrite_existing);
}

uint32_t LibraryModelProduct::MidiControllerParam(int controller)
{
    // The controllers' parameters follow one another, so the number is an offset: if the first
    // index were 5000, controller 7 would be 5007.
    return mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) + static_cast<uint32_t>(controller);
}

bool LibraryModelProduct::LearnMidiControl(const std::string& knob, int controller)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* panel = builder != nullptr ? builder->FindComponent("MidiPanel") : nullptr;
    auto* learn = builder != nullptr ? builder->FindComponent("MidiLearn") : nullptr;
    auto* widget = builder != nullptr ? builder->FindComponent("Knob_" + knob) : nullptr;
    if (panel == nullptr || learn == nullptr || widget == nullptr)
        return false;
    panel->OpenComponent(std::string());
    // The switch toggles, so it is clicked only while learning is off; a click while it is on
    // would end it.
    if (!mController->GetMidiLearn().IsMidiAssignOn())
        ClickMidiWidget(*learn);
    const bool on = mController->GetMidiLearn().IsMidiAssignOn();
    // Learning has to be on by now, so that this click picks the knob for the controller moved
    // next.
    ClickMidiWidget(*widget);
    // What a host hands over for the controller's move.
    mController->setParamNormalized(MidiControllerParam(controller), 100.0 / 127.0);
    TestWaits::PumpQueued();
    // Clicked only if learning is still on, so the step never leaves it on or turns it on again.
    if (mController->GetMidiLearn().IsMidiAssignOn())
        ClickMidiWidget(*learn);
    panel->CloseComponent(std::string());
    int32_t found = -1;
    int32_t channel = -1;
    // A failure to turn learning on is reported only here, after the panel is closed and the
    // product has settled. FindControllerForParam fills found and channel, so the comparisons must
    // come after it.
    return WaitUntilSettled() && on &&
           mController->GetMidiLearn().GetCurrentConfig(false).FindControllerForParam(IdOf(knob), found, channel) &&
           found == controller && channel == 0;
}

bool LibraryModelProduct::WithMidiList(const std::function<bool(JuceKelvoraLib::MidiAssigmentResultList&)>& operation)
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* panel = builder != nullptr ? builder->FindComponent("MidiPanel") : nullptr;
    auto* list = builder != nullptr ? dynamic_cast<JuceKelvoraLib::MidiAssigmentResultList*>(builder->FindComponent("MidiList"))
                                    : nullptr;
    if (panel == nullptr || list == nullptr)
        return false;
    panel->OpenComponent(std::string());
    // What the panel's showing tells the list (the editor is on no screen here).
    list->NotifyShowingChanged(true);
    // Becomes null if the operation destroys the list, which then gets no second notice.
    juce::Component::SafePointer<JuceKelvoraLib::MidiAssigmentResultList> alive(list);
    const bool done = operation(*list);
    if (alive != nullptr)
        list->NotifyShowingChanged(false);
    panel->CloseComponent(std::string());
    // Settles even when the operation failed; its result is joined in afterwards.
    return WaitUntilSettled() && done;
}

bool LibraryModelProduct::RemoveMidiAssignment(int controller)
{
    return WithMidiList([&](JuceKelvoraLib::MidiAssigmentResultList& list) {
        const int row = RowOfController(list, controller);
        if (row < 0)
            return false;
        list.SetSelectedRows({row}, false);
        list.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
        // The row may be gone or still there with its mark set; both count as removed. It is
        // looked up again because the key press may have changed the rows.
        return RowOfController(list, controller) < 0 || list.mRows[static_cast<size_t>(RowOfController(list, controller))].mRemoved;
    });
}

bool LibraryModelProduct::SetMidiAssignmentRelative(int controller, bool relative)
{
    return WithMidiList([&](JuceKelvoraLib::MidiAssigmentResultList& list) {
        const int row = RowOfController(list, controller);
        if (row < 0)
            return false;
        auto menu = std::make_shared<MenuTest::RecordingPresenter>();
        list.SetMenuPresenter(menu);
        // The menu's items are read straight after the mouse release with no messages pumped
        // between, so the click must act at once.
        list.SetDelayedClick(false);
        // Each step's click far from the last one: no two make a double click.
        list.SetClock([] {
            // Static, so the time runs on across calls: each reading is 10 seconds after the last,
            // also from one step to the next.
            static std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
            now += std::chrono::seconds(10);
            return now;
        });
        // The middle of the row: a row at y 40 with height 20 is pressed at 50.
        const juce::Point<float> at(10.0f, static_cast<float>(list.GetRowY(row) + list.GetRowHeight() / 2));
        const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
        list.mouseDown(MidiPressAt(list, at, right));
        list.mouseUp(MidiPressAt(list, at, right));
        const int item = relative ? JuceKelvoraLib::MidiAssigmentResultList::kRelativeItem
                                  : JuceKelvoraLib::MidiAssigmentResultList::kAbsoluteItem;
        const bool offered = std::any_of(menu->mItems.begin(), menu->mItems.end(),
                                         [&](const JuceKelvoraLib::SMenuItem& each) { return each.mId == item; });
        // An item the menu did not offer fails the step, as a user could not have chosen it.
        if (!offered)
            return false;
        menu->Choose(item);
        return mController->GetMidiLearn().IsAssignmentRelative(controller, 0, false) == relative;
    });
}

std::string LibraryModelProduct::MidiKnobOfParam(uint32_t paramId)
{
    for (uint32_t k = 0; k < 3; ++k)
        if (paramId == IdOf(MidiKnobOf(k)))
            return MidiKnobOf(k);
    // A parameter that is none of the three knobs keeps its number, such as "#512", so an
    // unexpected assignment on a steps' controller still shows up in a comparison.
    return "#" + std::to_string(paramId);
}

SMidiAssignments LibraryModelProduct::MidiAssignmentsOf(const JuceKelvoraLib::MidiConfig& config)
{
    SMidiAssignments assignments;
    for (const auto& [key, assignment] : config.mCCAssignments)
    {
        int32_t controller = -1;
        int32_t channel = -1;
        // The map's key holds both controller and channel; this call takes them apart.
        JuceKelvoraLib::MidiAssignmentConfig::SplitCCKey(key, controller, channel);
        AddIfTheSteps(assignments, controller, channel, MidiKnobOfParam(assignment.mParamId), assignment.mRelative != 0);
    }
    return assignments;
}

SMidiAssignments LibraryModelProduct::ShownMidiAssignments()
{
    SMidiAssignments shown;
    // The result is not used: with no panel or list the map stays empty.
    WithMidiList([&](JuceKelvoraLib::MidiAssigmentResultList& list) {
        for (const JuceKelvoraLib::MidiAssignmentRow& row : list.mRows)
        {
            // Rows without an assignment and rows marked as removed are left out, so the map holds
            // only what is in force.
            if (!row.HasAssignment() || row.mRemoved)
                continue;
            // The mode is asked of MIDI learn, while controller, channel and parameter come from
            // the row.
            AddIfTheSteps(shown, row.mCC, row.mChannel, MidiKnobOfParam(row.mParamId),
                          mController->GetMidiLearn().IsAssignmentRelative(row.mCC, row.mChannel, false));
        }
        return true;
    });
    return shown;
}

std::string LibraryModelProduct::ShownMidiConfigName()
{
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* label = builder != nullptr ? builder->FindComponent("Toolbar_MidiConfig_ConfigName") : nullptr;
    // The marker keeps a missing label apart from an empty name.
    return label != nullptr ? label->GetText() : "(no MIDI toolbar)";
}
} // namespace LibraryModel
#endif
