#pragma once

// The sound-design rules of one preset: a fixed table of rule sets walked in order, each for
// one instrument (or for every one), and the reads every rule set shares.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"
#include "jucekelvoralib/src/sounddesign/PresetGuidelines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
// Runs every rule set whose instrument is the preset's. Findings go into the two
// containers; repairs change the record's values and set *repaired (never cleared).
void CheckPresetRules(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings, PresetData& preset,
                      int32_t presetIndex, bool* repaired);

// A parameter's value; a missing name is added with 0 and reads 0.
float ReadParam(PresetData& preset, const std::string& name);
bool HasParam(const PresetData& preset, const std::string& name);
// A metadata value up to its first NUL; "" for a missing key, which is not added.
std::string ReadMetadata(const PresetData& preset, const std::string& key);
// Fixed notation with six decimals whatever the process's locale ("0.250000").
std::string FormatValue(float value);

// trunc(value * factor) limited to 0..maximum, taken in single precision. The limit is
// applied before the conversion, so NaN (read as 0), infinities and huge values from a file
// give a defined count.
int32_t LimitedProduct(float value, float factor, int32_t maximum);

// What a rule set works on: the checker's arguments.
struct SRuleContext
{
    PresetCheckResultContainer& mErrors;
    PresetCheckResultContainer& mWarnings;
    PresetData& mPreset;
    int32_t mPresetIndex;
    bool& mRepaired;

    void Guideline(const std::string& text) const;
    void Failure(const std::string& text) const;
    // tag + preset name + " (modified)", under "common" at warning.
    void LogModified(const char* tag) const;
};

// The modulation and controller rule sets, one per instrument.
void CheckModWheelRule(const SRuleContext& context);
void CheckTovikRules(const SRuleContext& context);
void CheckDralmRules(const SRuleContext& context);
void CheckVantrelRules(const SRuleContext& context);
void CheckNorvexRules(const SRuleContext& context);
void CheckEnvelopeAmountRules(const SRuleContext& context);

// The switch names of the slots FX 1 to FX 5 whose effect is on, in slot order; a slot whose
// value is no effect of the table is passed over, an effect in two slots is listed twice.
std::vector<std::string> ListActiveEffects(const OrgeloFxTable& effects, PresetData& preset);

// The organ's effect slots, the section volumes, the equalizer and the pedal board.
void CheckOrgeloRules(const SRuleContext& context);
void CheckSectionVolumeRules(const SRuleContext& context);
void CheckKlavroRules(const SRuleContext& context);
void CheckPanPedalRules(const SRuleContext& context);

// The part slots, the macro names and this instrument's wheel, effect and voice rules.
void CheckFalstroRules(const SRuleContext& context);
void CheckDefaultMacroNameRules(const SRuleContext& context);
void CheckMacroAssignmentRules(const SRuleContext& context);
void CheckThisInstrumentRules(const SRuleContext& context);

// The highlighted parameters, modulation sources, version and effect slots of instrument 22.
void CheckHighlightedParameterRules(const SRuleContext& context);
} // namespace JuceKelvoraLib::SoundDesignManager
