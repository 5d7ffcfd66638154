// The MIDI assignments compared between the model and the product.

#include "LibraryModelInvariantsMidi.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Checks the MIDI assignments found in the product against those the model expects and reports the
// first difference with both sides as text. CheckMidiAssignments goes from what the list and the
// toolbar show to the stored configurations, one name at a time, and leaves each map comparison to
// CompareConfig. Describe writes the assignments of both sides in the same form. An empty result
// means that nothing compared here differed.
constexpr const char* kMidiAssignments = "I6 MIDI assignments";

// A name that was not found is compared as an empty map, so a missing configuration passes when no
// assignments are expected of it. When the comparison fails, the report tells a missing
// configuration from one with other contents.
std::optional<SBroken> CompareConfig(const std::string& where, const SMidiAssignments& expected,
                               const std::map<std::string, SMidiAssignments>& found, const std::string& name)
{
    const auto it = found.find(name);
    const SMidiAssignments shown = it == found.end() ? SMidiAssignments{} : it->second;
    if (shown == expected)
        return std::nullopt;
    return SBroken{0, kMidiAssignments, where + " \"" + name + "\": " + Describe(expected),
                   it == found.end() ? "no such configuration" : Describe(shown)};
}

SMidiAssignments AssignmentsNamed(const std::map<std::string, SMidiAssignments>& assignments, const std::string& name)
{
    const auto it = assignments.find(name);
    return it == assignments.end() ? SMidiAssignments{} : it->second;
}
} // namespace

std::string Describe(const SMidiAssignments& assignments)
{
    std::string text;
    for (const auto& [controller, assignment] : assignments)
        text += (text.empty() ? "" : ", ") + std::to_string(controller) + "->" + assignment.mKnob +
                (assignment.mRelative ? "(relative)" : "");
    return text.empty() ? "none" : text;
}

std::optional<SBroken> CheckMidiAssignments(const SState& model, const SFound& found)
{
    if (found.mMidiShown != model.mMidiWorking)
        return SBroken{0, kMidiAssignments, "the MIDI list shows " + Describe(model.mMidiWorking),
                       Describe(found.mMidiShown)};
    const std::string label = model.mMidiCurrent + (model.mMidiModified ? "*" : "");
    // With no current configuration in the model, the toolbar's text is left unchecked. A modified
    // "Live" is expected as "Live*".
    if (!model.mMidiCurrent.empty() && found.mMidiShownName != label)
        return SBroken{0, kMidiAssignments, "the MIDI toolbar names \"" + label + "\"", "\"" + found.mMidiShownName + "\""};
    for (uint32_t i = 0; i < 3; ++i)
    {
        const std::string& name = MidiConfigNameOf(i);
        if (model.mMidiConfigs.count(name))
            if (auto broken = CompareConfig("the instance's configuration", AssignmentsNamed(model.mMidiAssignments, name),
                                      found.mMidiAssignments, name))
                return broken;
        // The file is not compared while the model marks it as behind, nor for a name the model
        // does not keep in it.
        if (model.mMidiFileBehind || !model.mMidiConfigsInFile.count(name))
            continue;
        if (auto broken = model.mMidiFileDamaged
                              ? CompareConfig("beside the damaged user file", AssignmentsNamed(model.mMidiAssignmentsInFile, name),
                                        found.mMidiAssignmentsBeside, name)
                              : CompareConfig("in the user file", AssignmentsNamed(model.mMidiAssignmentsInFile, name),
                                        found.mMidiAssignmentsInFile, name))
            return broken;
    }
    return std::nullopt;
}
} // namespace LibraryModel
#endif
