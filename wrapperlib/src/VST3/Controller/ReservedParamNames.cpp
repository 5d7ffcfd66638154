/*
 * Holds the three constant name tables in which a name's position is its reserved index, the entry
 * its parameter id takes in the matching per-slot id table.
 */
#include "wrapperlib/src/VST3/Controller/ReservedParamNames.h"

namespace WrapperLib
{
namespace ReservedParamNames
{
// By mandatory entry; entry 6 has no parameter of its own.
const char* const kMandatory[ParametersModifierData::kMandatoryCount] = {
    "KeyboardNote1", "NoteColor1", "SlotActive1", "ControllerTabSelect1",
    "PresetLoading", "PresetMode", nullptr,
    "GUI Size", "Anti-aliasing", "FrameLimiter", "Mono", "MonoInput", "MonoOutput",
    "MapAssignModeOn", "MapControllerTab", "Macro Edited", "MacroMinMaxMode",
    "CurrentMapAssignTargetParamId", "MacroAssignedParamIdChanged",
    "FirstPlayableNote", "MIDITakeOverMode", "MultiCore", "Split Mode",
    "Split Point", "Bass On/Off", "Grey Keys", "Lower Split", "Upper Split", "MIDI Mode",
    "Slot1_LowNote", "Slot1_HighNote", "Slot1_MidiChannel", "Slot1_Transpose", "Slot1_TransposeOctave",
    "Slot2_LowNote", "Slot2_HighNote", "Slot2_MidiChannel", "Slot2_Transpose", "Slot2_TransposeOctave",
    "MPE_Enabled", "MPE_GlobalChannel", "MPE_NoteChannelsNb", "MPE_SlideCC", "MPE_SlideMode",
    "LatencyUpdated", "Firmware Update",
};

// Order counts, not kinship: "MPE_GlobalBrightness" is entry 19, apart from the MPE names at 0 to
// 2, and a name inserted midway shifts those after it. With the size fixed, one string too many
// does not compile, while one too few leaves a null at the end.
const char* const kHost[ParametersModifierData::kMidiAndBrowseCount] = {
    "MPE_PitchBend_0", "MPE_Aftertouch_0", "MPE_Brightness_0", "VST_ProgramChange_0",
    "Select Preset Timeout", "Browse Preset", "Validate Preset", "Browse Filter",
    "Validate Filter", "Select Multi Filter", "Clear Filters", "Active Filter Preset",
    "Active Filter Category", "SendValuesToMIDIController", "Previous Preset", "Next Preset",
    "Oct Minus", "Oct Plus", "Select TastroTwo Filter", "MPE_GlobalBrightness",
};

// The header's extern declarations give these const arrays external linkage; without that include
// they would be local to this file. Counting from 0, "CPU" is index 6.
const char* const kInternal[ParametersModifierData::kControllerInternalCount] = {
    "__Mapped__0", "__HW_Mapped__0", "MIDI Assign", "CurrentParamIdSelectedForMidiCCAssignment",
    "ParamIdMidiAssignmentChanged", "MIDI Channel", "CPU", "MIDI Controller",
    "MidiControllerName", "Hardware Display", "Preview Mode", "Hardware TastroTwo Filter Mode",
    "Hardware TastroTwo Filter Display", "GUI Visible", "Minimalistic View", "PluginHostType",
};
} // namespace ReservedParamNames
} // namespace WrapperLib
