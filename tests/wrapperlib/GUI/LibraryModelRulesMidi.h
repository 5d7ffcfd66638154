// What the MIDI assignment steps do to the model: the working copy the MIDI list shows, the
// configurations that keep it, and what their file holds.
#pragma once

#include "LibraryModelState.h"
#include "LibraryModelSteps.h"

#include <string>

namespace LibraryModel
{
bool AppliesMidiAssignmentStep(const SState& model, const SStep& step);
void ApplyMidiAssignmentStep(SState& model, const SStep& step);
// The working copy's assignment a step names (counted in controller order); false when none.
bool MidiAssignmentAt(const SState& model, uint32_t index, int& controller, SMidiAssignment& assignment);
// The controller a relearn moves the step's knob to: another than its own.
int RelearnController(const SState& model, const SStep& step);

// "Save Current Config As": the configuration takes the working copy and becomes current.
void SaveMidiAssignmentsAs(SState& model, const std::string& name);
// The configuration deleted: "Default" becomes current, with none of the steps' assignments.
void DeleteMidiAssignments(SState& model, const std::string& name);
// What a write of the list leaves: the file holds this instance's configurations and those
// another instance saved since its start (written: the names written), and the list takes them in.
void WriteMidiAssignments(SState& model, const std::set<std::string>& written, const std::set<std::string>& own);
// What a second instance starting on the file has in its working copy.
SMidiAssignments SecondInstancesMidiWorkingCopy(const SState& model);
// The close stores a changed working copy into the current configuration first.
void StoreMidiWorkingCopyAtClose(SState& model);
// "Default" current, with none of the steps' assignments: after a deletion, or at a start
// whose file is new or could not be read.
void StartMidiAssignments(SState& model);
// A start after a close: the configuration current at the close is current again.
void RestartMidiAssignments(SState& model);
} // namespace LibraryModel
