#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
// A declared parameter that stands for one of the host's reserved MIDI controllers.
struct SReservedController
{
    const char* mName;
    int32_t mController;
};

// A preset or filter navigation parameter the loader adds after the host section.
struct SNavigationParam
{
    const char* mName;
    const char* mDisplayName;
    bool mMidiAssignable;
    // Its name in the one product that does not navigate presets, or null.
    const char* mUnusedName;
};

// A family of per-channel expression parameters.
struct SMpeFamily
{
    const char* mPrefix;
    float mMin;
    int32_t mController;
};

namespace BuiltInParameterNames
{
// Applied in this order.
inline constexpr SReservedController kReservedControllers[] = {
    {"VST3_PitchBend", 129},          {"VST3_AfterTouch", 128},
    {"VST3_CtrlSustainOnOff", 64},    {"VST3_CtrlSustenutoOnOff", 66},
    {"VST3_CtrlSoftPedalOnOff", 67},  {"VST3_CtrlExpression", 11},
    {"VST3_CtrlModWheel", 1},         {"VST3_CtrlBreath", 2},
    {"VST3_CtrlAllNotesOff", 123},    {"VST3_CtrlAllSoundsOff", 120},
    {"VST3_CtrlOmniModeOff", 124},    {"VST3_CtrlOmniModeOn", 125},
    {"VST3_CtrlPolyModeOnOff", 126},  {"VST3_CtrlPolyModeOn", 127},
};

// In order of addition; from "Previous Preset" on the default is 0 instead of 0.5.
inline constexpr SNavigationParam kNavigationParams[] = {
    {"Select Preset Timeout", "Select Preset Timeout", false, nullptr},
    {"Browse Preset", "Navigate through presets", true, nullptr},
    {"Validate Preset", "Select Preset", true, nullptr},
    {"Browse Filter", "Navigate through filters", true, nullptr},
    {"Validate Filter", "Add/Remove selected filter", true, nullptr},
    {"Select Multi Filter", "Select Multi Filter", false, nullptr},
    {"Clear Filters", "Clear Filters", false, nullptr},
    {"Active Filter Preset", "Active Filter Preset", false, nullptr},
    {"Active Filter Category", "Active Filter Category", false, nullptr},
    {"SendValuesToMIDIController", "SendValuesToMIDIController", false, nullptr},
    {"Previous Preset", "Previous Preset", true, "Unused"},
    {"Next Preset", "Next Preset", true, "Unused2"},
    {"Select TastroTwo Filter", "Select TastroTwo Filter", false, nullptr},
    {"Oct Minus", "Oct Minus", false, nullptr},
    {"Oct Plus", "Oct Plus", false, nullptr},
};

inline constexpr SMpeFamily kMpeFamilies[] = {
    {"MPE_PitchBend_", -1.0f, 129},
    {"MPE_Aftertouch_", 0.0f, 128},
    {"MPE_Brightness_", 0.0f, 74},
};

// The items of "PluginHostType": the host-type numbers of the host detection.
std::vector<std::string> HostTypeNames();
} // namespace BuiltInParameterNames
} // namespace WrapperLib
