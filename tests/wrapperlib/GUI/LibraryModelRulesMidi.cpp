// The MIDI assignment steps' rules.

#include "LibraryModelRulesMidi.h"

#include <iterator>

namespace LibraryModel
{
bool MidiAssignmentAt(const SState& model, uint32_t index, int& controller, SMidiAssignment& assignment)
{
    if (model.mMidiWorking.empty())
        return false;
    // The empty check above also keeps the modulo from dividing by zero. Any index wraps round:
    // with three assignments, index 7 takes 7 % 3 = 1, the second one.
    auto it = model.mMidiWorking.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index % model.mMidiWorking.size()));
    controller = it->first;
    assignment = it->second;
    return true;
}

int RelearnController(const SState& model, const SStep& step)
{
    int own = -1;
    SMidiAssignment assignment;
    MidiAssignmentAt(model, step.mA, own, assignment);
    const int controller = MidiControllerOf(step.mB);
    // LearnInModel changes nothing for a controller that already drives the knob, so a match with
    // the knob's own moves on to the controller of the next number.
    return controller != own ? controller : MidiControllerOf(step.mB + 1);
}

bool AppliesMidiAssignmentStep(const SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kLearnMidiControl:
        return true;
    case EStepKind::kRelearnMidiControl:
    case EStepKind::kRemoveMidiAssignment:
    case EStepKind::kSwitchMidiAssignmentMode:
        // ApplyMidiAssignmentStep ignores MidiAssignmentAt's result and relies on this check: with
        // an empty working copy the controller would stay -1, and a mode switch would insert an
        // entry under it.
        return !model.mMidiWorking.empty();
    default:
        return false;
    }
}

namespace
{
// The first change of "Default" names the working copy after the first free "User" name.
void MarkMidiModified(SState& model)
{
    // A working copy that already has a name keeps it. With "User1" and "User3" taken, the loop
    // stops at "User2".
    if (!model.mMidiModified && model.mMidiCurrent.empty())
        for (int n = 1; model.mMidiCurrent.empty(); ++n)
            if (!model.mMidiConfigs.count("User" + std::to_string(n)))
                model.mMidiCurrent = "User" + std::to_string(n);
    model.mMidiModified = true;
}

// A knob takes one controller, a controller drives one knob; a new learn starts absolute.
void LearnInModel(SState& model, const std::string& knob, int controller)
{
    // The controller that drives the knob already: nothing changes, its mode stays.
    const auto own = model.mMidiWorking.find(controller);
    if (own != model.mMidiWorking.end() && own->second.mKnob == knob)
        return;
    // Frees the knob's former controller. With 7 on knob A and 10 on knob B, learning A on 10
    // erases 7 here, then overwrites 10 below, which leaves B without a controller.
    for (auto it = model.mMidiWorking.begin(); it != model.mMidiWorking.end();)
        it = it->second.mKnob == knob ? model.mMidiWorking.erase(it) : std::next(it);
    model.mMidiWorking[controller] = {knob, false};
    MarkMidiModified(model);
}
} // namespace

void ApplyMidiAssignmentStep(SState& model, const SStep& step)
{
    int controller = -1;
    SMidiAssignment assignment;
    switch (step.mKind)
    {
    case EStepKind::kLearnMidiControl:
        LearnInModel(model, MidiKnobOf(step.mA), MidiControllerOf(step.mB));
        return;
    case EStepKind::kRelearnMidiControl:
        MidiAssignmentAt(model, step.mA, controller, assignment);
        // The knob's name comes from a copy, so it outlives the erasure of its old entry in
        // LearnInModel. The moved assignment becomes absolute, even if it was relative.
        LearnInModel(model, assignment.mKnob, RelearnController(model, step));
        return;
    case EStepKind::kRemoveMidiAssignment:
        MidiAssignmentAt(model, step.mA, controller, assignment);
        model.mMidiWorking.erase(controller);
        MarkMidiModified(model);
        return;
    case EStepKind::kSwitchMidiAssignmentMode:
        MidiAssignmentAt(model, step.mA, controller, assignment);
        model.mMidiWorking[controller].mRelative = !assignment.mRelative;
        MarkMidiModified(model);
        return;
    default:
        return;
    }
}

void SaveMidiAssignmentsAs(SState& model, const std::string& name)
{
    model.mMidiAssignments[name] = model.mMidiWorking;
    model.mMidiCurrent = name;
    model.mMidiModified = false;
}

void DeleteMidiAssignments(SState& model, const std::string& name)
{
    model.mMidiAssignments.erase(name);
    // Runs whichever configuration was deleted, so unsaved changes in the working copy are dropped
    // too.
    StartMidiAssignments(model);
}

void WriteMidiAssignments(SState& model, const std::set<std::string>& written, const std::set<std::string>& own)
{
    // Built apart because the loop still reads both old maps. Names that are not in written drop
    // out of both; with "User1" and "User2" written and only "User1" own, "User2" comes from the
    // file's side.
    std::map<std::string, SMidiAssignments> assignments;
    for (const std::string& name : written)
        assignments[name] = own.count(name) ? model.mMidiAssignments[name] : model.mMidiAssignmentsInFile[name];
    model.mMidiAssignmentsInFile = assignments;
    model.mMidiAssignments = assignments;
    model.mMidiCurrentInFile = model.mMidiCurrent;
}

SMidiAssignments SecondInstancesMidiWorkingCopy(const SState& model)
{
    const auto it = model.mMidiAssignmentsInFile.find(model.mMidiCurrentInFile);
    // A current name without stored assignments, such as the empty one of "Default", gives an
    // empty copy.
    return it == model.mMidiAssignmentsInFile.end() ? SMidiAssignments{} : it->second;
}

void StoreMidiWorkingCopyAtClose(SState& model)
{
    if (!model.mMidiModified || model.mMidiCurrent.empty())
        return;
    model.mMidiAssignments[model.mMidiCurrent] = model.mMidiWorking;
    // A name given by MarkMidiModified may not be listed yet; without this, RestartMidiAssignments
    // would fall back to "Default".
    model.mMidiConfigs.insert(model.mMidiCurrent);
}

void RestartMidiAssignments(SState& model)
{
    // The file names the configuration current at its write, which the next start chooses.
    if (model.mMidiCurrent.empty() || !model.mMidiConfigs.count(model.mMidiCurrent))
    {
        StartMidiAssignments(model);
        return;
    }
    // Replaces the working copy with the stored one, so changes survive only if
    // StoreMidiWorkingCopyAtClose ran before.
    model.mMidiWorking = model.mMidiAssignments[model.mMidiCurrent];
    model.mMidiModified = false;
}

void StartMidiAssignments(SState& model)
{
    model.mMidiWorking.clear();
    // The empty name stands for "Default", which lets the next change pick a "User" name.
    model.mMidiCurrent.clear();
    model.mMidiModified = false;
}
} // namespace LibraryModel
