#pragma once

// The sound-design rules of one preset: a fixed table of rule sets walked in order, each for
// one instrument (or for every one), and the reads every rule set shares.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"

#include <cstdint>
#include <string>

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
} // namespace JuceKelvoraLib::SoundDesignManager
