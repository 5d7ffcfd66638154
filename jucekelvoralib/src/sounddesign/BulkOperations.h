#pragma once

// The Utilities tab's operations on every preset of the current list: affixes, capitalised
// names, the instrument, one parameter's value, the macros, the conversion to host multis and
// the effects of a base preset; and the filter that lists the presets whose value of one
// parameter matches a comparison, in the browser's result list and a CSV file. Each rewrite
// saves the changed preset first and removes the old one only when the save placed it
// elsewhere, so no preset is lost or written over; the browser is reached only with the
// message thread held.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
enum ParameterComparison : int32_t
{
    kEqual = 0,
    kLessOrEqual = 1,
    kGreaterOrEqual = 2,
    kLess = 3,
    kGreater = 4,
    kNotEqual = 5,
};

// The whole text reads as a number in the classic locale, leading blanks refused.
bool IsNumber(const std::string& text);
// The number as a parameter value, whatever the process's locale; none when the text is no
// number, or not finite or beyond the float range. A value too small for a float gives 0.
std::optional<float> ToParameterValue(const std::string& text);
// x (the preset's value) compared with v; another comparison matches nothing.
bool MatchesComparison(float x, ParameterComparison comparison, float v);

// "AAA BBB" -> "Aaa Bbb": capitals after the first of a word (blanks and underscores part
// words) become small.
std::string FormatPresetName(const std::string& name);
// Adds the affix in front or behind; removing erases its first occurrence, wherever it is.
std::string AffixPresetName(const std::string& name, const std::string& affix, bool prefix, bool add);
// The key of a parameter of a host multi's first part.
std::string HostMultiParameterKey(const std::string& name);

// What an operation takes at the click.
struct SBulkInputs
{
    SPackSnapshot mSnapshot;
    // Only the filter writes there.
    std::string mExportFolder;
    bool mHostMulti = false;
    std::function<bool(const std::string& path, PresetData& preset)> mReadPreset;
};

// Message thread; std::runtime_error without a browser. withExportFolder: also the export
// folder (which sets its status when no folder is stored).
SBulkInputs TakeBulkInputs(SoundDesignerModeController& controller, bool withExportFolder);

using BulkJob = SoundDesignerModeController::Job;

BulkJob AddOrRemoveAffix(SoundDesignerModeController& controller, SBulkInputs inputs, std::string affix, bool prefix,
                         bool add);
BulkJob FormatPresetNames(SoundDesignerModeController& controller, SBulkInputs inputs);
// instrument: the catalogue index every preset gets.
BulkJob SetInstrumentId(SoundDesignerModeController& controller, SBulkInputs inputs, int32_t instrument);
BulkJob SetParameterOnAllPresets(SoundDesignerModeController& controller, SBulkInputs inputs, std::string name,
                                 std::string value, bool addMissing);
BulkJob FilterPresetsByParameter(SoundDesignerModeController& controller, SBulkInputs inputs, std::string name,
                                 ParameterComparison comparison, float value);
BulkJob ConvertPresetsToMulti(SoundDesignerModeController& controller, SBulkInputs inputs);
BulkJob DuplicateFxFromBasePreset(SoundDesignerModeController& controller, SBulkInputs inputs, std::string baseName);
// On the message thread, through the running plug-in; refused while a task runs. The first
// form takes the current list itself.
void ResetMacros(SoundDesignerModeController& controller);
void ResetMacros(SoundDesignerModeController& controller, SBulkInputs inputs);
} // namespace JuceKelvoraLib::SoundDesignManager
