#pragma once

// The two reporters through which every sound-design rule files its findings, and the rules
// that only make sense for one instrument's parameter set: the modulation slots of the
// instrument 13, the editor rules of the instrument 48 and the effect-slot test of the
// instrument 14.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
// "[" + catalogue name + "] " + preset name + " - " + text + ".", logged under "common" at
// warning and filed as a guideline. The catalogue name is empty for an index outside it.
void AddGuideline(PresetCheckResultContainer& target, const PresetData& preset, const std::string& text,
                  int32_t presetIndex);
// The same with " (failed). " in place of " - ".
void AddFailedGuideline(PresetCheckResultContainer& target, const PresetData& preset, const std::string& text,
                        int32_t presetIndex);

// One row per effect: its on/off parameter and the value "FX " + n takes when slot n holds it.
using OrgeloFxTable = std::vector<std::pair<std::string, float>>;

// The five effects in the order the slot values run.
OrgeloFxTable MakeOrgeloFxTable();

struct OrgeloFxContext
{
    PresetData& mPreset;
    const OrgeloFxTable& mEffects;
    PresetCheckResultContainer& mWarnings;
    int32_t mPresetIndex;
};

// True when slot 1..5 holds an effect of the table that is switched on. A slot value that
// is no effect of the table files an (untitled) finding in the warnings and answers false.
bool IsOrgeloFxSlotActive(const OrgeloFxContext& context, int slot);

// Envelope on the filter, envelope on VCA2 and LFO on the cutoff; the first and the last
// repair the record when an envelope or LFO and a slot are free. Nothing for another
// instrument. Sets repaired on a repair, never clears it.
void CheckQuorrelModulation(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings,
                            PresetData& preset, int32_t presetIndex, bool& repaired);

// Master cutoffs, controllers routed into an unused matrix source, half-way and unrouted
// mixer levels and the styles. Reads only what the preset has; never changes it.
void CheckDunmarchEditorRules(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings,
                              const PresetData& preset, int32_t presetIndex);

// Whether one of the 64 matrix connections has the source.
bool IsMatrixSourceConnected(const PresetData& preset, int source);
} // namespace JuceKelvoraLib::SoundDesignManager
