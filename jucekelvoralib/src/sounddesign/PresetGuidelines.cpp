/*
 * Compares the parameter values of one preset with rules for particular instruments and turns a
 * broken rule into a finding that is both logged and stored. The rules for instrument 13 look for
 * certain source and destination pairs in the modulation slots and may write a missing pair into
 * the record, so a later rule sees what an earlier one wrote. The rules for instrument 48 only
 * read, and pass over a parameter the preset lacks. Both groups word their findings through the
 * same two reporters, while the effect-slot test stores its finding directly and leaves the log
 * alone.
 */
#include "jucekelvoralib/src/sounddesign/PresetGuidelines.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include "basictools/Log.h"

#include <array>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr int32_t kQuorrelInstrument = 13;
constexpr int32_t kDunmarchInstrument = 48;
constexpr int32_t kOrgeloUnknownEffect = 29;

// Kind k of a choice of 28 (sources) or 48 (destinations), as the instrument stores it.
constexpr float Choice(int k, int count)
{
    // Dividing by count - 1 spreads the choices over 0 to 1 inclusive: Choice(11, 28) is 11 / 27,
    // about 0.4074, and choice 0 is exactly 0, the value FreeSlot takes as no source.
    return static_cast<float>(k) / static_cast<float>(count - 1);
}

constexpr int kQuorrelSlots = 40;
constexpr int kQuorrelSources = 5;
// Position i holds the source of envelope i + 1, so the order matters: the repair builds its
// parameter names from that number. The LFO list below works in the same way.
const std::array<float, kQuorrelSources> kEnvelopeSources = {Choice(11, 28), Choice(12, 28), Choice(13, 28),
                                                             Choice(14, 28), Choice(15, 28)};
const std::array<float, kQuorrelSources> kLfoSources = {Choice(16, 28), Choice(17, 28), Choice(18, 28),
                                                        Choice(19, 28), Choice(20, 28)};
const float kFilterFreq = Choice(7, 48);
const float kFilterRes = Choice(8, 48);
const float kVca2Freq = Choice(10, 48);
// Neighbouring destinations lie 1 / 47, about 0.0213, apart, so this tolerance absorbs rounding
// without taking one destination for the next.
constexpr double kDestinationTolerance = 1e-5;
const float kRepairDecay = 26.0f / 63.0f;

constexpr int kDunmarchConnections = 64;
constexpr float kConnectionThreshold = 0.5f;

// The order matters: entries 0 and 1, 2 and 3 and so on are the Steiner and Ladder routes of one
// source on one side, and the unrouted check walks the list in those pairs.
const char* const kMixerRoutes[] = {
    "Mixer_Vco1_ToSteiner_A", "Mixer_Vco1_ToLadder_A", "Mixer_Vco2_ToSteiner_A", "Mixer_Vco2_ToLadder_A",
    "Mixer_Noise_ToSteiner_A", "Mixer_Noise_ToLadder_A", "Mixer_Vco1_ToSteiner_B", "Mixer_Vco1_ToLadder_B",
    "Mixer_Vco2_ToSteiner_B", "Mixer_Vco2_ToLadder_B", "Mixer_Noise_ToSteiner_B", "Mixer_Noise_ToLadder_B"};

const char* const kAllowedStyles[] = {"Acid",     "Aggressive", "Ambient", "Bizarre", "Bright", "Complex", "Dark",
                                      "Digital",  "Ensemble",   "Evolving", "FM",     "Funky",  "Hard",    "Long",
                                      "Noise",    "Quiet",      "Short",   "Simple",  "Soft",   "Soundtrack"};

struct SMatrixCheck
{
    const char* mDestination;
    int mSource;
    const char* mText;
};

// A row fires when its destination parameter is exactly 0 and no matrix connection uses its
// source. Three rows share MorphCtrl_Dest, so one preset can collect three findings from that
// single parameter.
const SMatrixCheck kMatrixChecks[] = {
    {"ModWheel_Dest", 9, "Wheel destination is Matrix but no modulation is using this source"},
    {"MorphCtrl_Dest", 9, "Palvor destination is Matrix but modulation source X is unused"},
    {"MorphCtrl_Dest", 10, "Palvor destination is Matrix but modulation source Y is unused"},
    {"MorphCtrl_Dest", 11, "Palvor destination is Matrix but modulation source Z is unused"},
};

std::string CatalogueFrame(const PresetData& preset)
{
    // The sign is tested before the cast, so a negative index never reaches the catalogue and
    // leaves the brackets empty, as in "[] Name".
    const int32_t index = preset.mId.mInstrumentIndex;
    const std::string name = index < 0 ? std::string() : GetInstrumentName(static_cast<InstrumentId>(index));
    return "[" + name + "] " + preset.mId.mName;
}

void File(PresetCheckResultContainer& target, const PresetData& preset, const std::string& message,
          int32_t presetIndex)
{
    CSingleton<CLog>::Instance()->Log("common", CLog::kWarning, message);
    target.AddResult(kGuideline, message, preset, presetIndex);
}

std::string SlotName(int slot, const char* suffix)
{
    return "Voice1_ModSlot" + std::to_string(slot) + suffix;
}

template <size_t N>
bool IsOneOf(float value, const std::array<float, N>& values)
{
    // The comparison is exact, so a stored value matches only when it is the very float that
    // Choice computes; a value off in its last bit does not count. Near is the tolerant
    // counterpart.
    for (const float candidate : values)
        if (value == candidate)
            return true;
    return false;
}

bool Near(float value, float target)
{
    // The difference must be strictly below the tolerance, and a NaN on either side gives false.
    return std::fabs(static_cast<double>(value) - static_cast<double>(target)) < kDestinationTolerance;
}

// The lowest slot without a source; 0 when every slot has one.
int FreeSlot(PresetData& preset)
{
    for (int slot = 1; slot <= kQuorrelSlots; ++slot)
        if (ReadParam(preset, SlotName(slot, "_src")) == 0.0f)
            return slot;
    return 0;
}

// Whether a slot or another modulation consumer takes the source.
bool IsSourceUsed(PresetData& preset, float source)
{
    for (int slot = 1; slot <= kQuorrelSlots; ++slot)
        if (ReadParam(preset, SlotName(slot, "_src")) == source)
            return true;
    // Seven inputs outside the slots count as well: the lag, two tracks and four LFOs. A source
    // that feeds one of them is not free, because a repair overwrites that source's own settings
    // and would change what the consumer receives.
    if (ReadParam(preset, "Voice1_Lag_In") == source)
        return true;
    for (int track = 1; track <= 2; ++track)
        if (ReadParam(preset, "Voice1_Track" + std::to_string(track) + "_Input") == source)
            return true;
    for (int lfo = 1; lfo <= 4; ++lfo)
        if (ReadParam(preset, "Voice1_LFO" + std::to_string(lfo) + "_Input") == source)
            return true;
    return false;
}

// The number (1..5) of the first source nothing takes; 0 when all are taken.
int UnusedSource(PresetData& preset, const std::array<float, kQuorrelSources>& sources)
{
    // The answer counts from 1, which leaves 0 for none; callers subtract 1 again before they
    // index the array.
    for (int i = 0; i < kQuorrelSources; ++i)
        if (!IsSourceUsed(preset, sources[static_cast<size_t>(i)]))
            return i + 1;
    return 0;
}

void LogRepair(const PresetData& preset, const std::string& what)
{
    CSingleton<CLog>::Instance()->Log("common", CLog::kWarning, "[Quorrel] " + preset.mId.mName + " (failed). " + what);
}

// Met when at least one slot sends an envelope to the filter frequency or resonance, both compared
// exactly. Otherwise it files a warning and then either claims a free slot and a free envelope or
// files an error. With slots 1 to 6 filled and envelopes 1 and 2 taken, envelope 3 goes to slot 7.
void EnvelopeOnFilterRule(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings,
                          PresetData& preset, int32_t presetIndex, bool& repaired)
{
    bool met = false;
    for (int slot = 1; slot <= kQuorrelSlots; ++slot)
    {
        const float destination = ReadParam(preset, SlotName(slot, "_dest"));
        if ((destination == kFilterFreq || destination == kFilterRes) &&
            IsOneOf(ReadParam(preset, SlotName(slot, "_src")), kEnvelopeSources))
            met = true;
    }
    if (met)
        return;
    // Filed before the repair is tried, so the warning stays in place even when the repair
    // succeeds.
    AddGuideline(warnings, preset, "No Envelope assigned to filter", presetIndex);
    const int slot = FreeSlot(preset);
    const int envelope = UnusedSource(preset, kEnvelopeSources);
    // Both halves are needed, and nothing has been written yet, so a failed repair leaves the
    // values as they were.
    if (envelope == 0 || slot == 0)
    {
        AddFailedGuideline(errors, preset, "No Env mapped on Filter Freq/Res - no Env available", presetIndex);
        return;
    }
    LogRepair(preset, "Assign unused Env " + std::to_string(envelope) + " to Filter Freq on modulation slot " +
                          std::to_string(slot));
    // Envelope 3 reads position 2, which is 13 / 27. The subscript creates an entry the record
    // does not have yet, and the filled source also takes this slot out of FreeSlot's reach for
    // the LFO rule.
    preset.mValues[SlotName(slot, "_src")] = kEnvelopeSources[static_cast<size_t>(envelope - 1)];
    preset.mValues[SlotName(slot, "_dest")] = kFilterFreq;
    preset.mValues[SlotName(slot, "_amount")] = 0.5f;
    const std::string prefix = "Voice1_Env" + std::to_string(envelope);
    // The envelope's previous settings are replaced outright, which disturbs no other consumer
    // because UnusedSource has just found none.
    preset.mValues[prefix + "_Delay"] = 0.0f;
    preset.mValues[prefix + "_Attack"] = 0.0f;
    preset.mValues[prefix + "_Decay"] = kRepairDecay;
    preset.mValues[prefix + "_Sustain"] = 0.0f;
    preset.mValues[prefix + "_Release"] = 0.0f;
    preset.mValues[prefix + "_Amp"] = 1.0f;
    repaired = true;
}

// This rule has no repair and no warning: the first matching slot ends the search, and without one
// a single error is filed. The destination is compared with the tolerance, the source exactly.
void EnvelopeOnVca2Rule(PresetCheckResultContainer& errors, PresetData& preset, int32_t presetIndex)
{
    for (int slot = 1; slot <= kQuorrelSlots; ++slot)
        if (Near(ReadParam(preset, SlotName(slot, "_dest")), kVca2Freq) &&
            IsOneOf(ReadParam(preset, SlotName(slot, "_src")), kEnvelopeSources))
            return;
    AddFailedGuideline(errors, preset, "No Env mapped on VCA2", presetIndex);
}

// Follows the pattern of the envelope rule, but compares the destination with the tolerance. It
// searches for a free slot afresh, so after an envelope repair in slot 7 it can get slot 8 at the
// earliest.
void LfoOnCutoffRule(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings, PresetData& preset,
                     int32_t presetIndex, bool& repaired)
{
    bool met = false;
    for (int slot = 1; slot <= kQuorrelSlots; ++slot)
        if (IsOneOf(ReadParam(preset, SlotName(slot, "_src")), kLfoSources) &&
            Near(ReadParam(preset, SlotName(slot, "_dest")), kFilterFreq))
            met = true;
    if (met)
        return;
    AddGuideline(warnings, preset, "No LFO as input of CUTOFF on modulation", presetIndex);
    const int slot = FreeSlot(preset);
    const int lfo = UnusedSource(preset, kLfoSources);
    if (lfo == 0 || slot == 0)
    {
        AddFailedGuideline(errors, preset, "No LFO as CUTOFF input", presetIndex);
        return;
    }
    LogRepair(preset,
              "Assign unused Lfo " + std::to_string(lfo) + " to VCA2 Freq on modulation slot " + std::to_string(slot));
    preset.mValues[SlotName(slot, "_src")] = kLfoSources[static_cast<size_t>(lfo - 1)];
    // VCA2 Freq, not the cutoff the guideline asks for: the repair the authors expect.
    preset.mValues[SlotName(slot, "_dest")] = kVca2Freq;
    preset.mValues[SlotName(slot, "_amount")] = 1.0f;
    preset.mValues["Voice1_LFO" + std::to_string(lfo) + "_Amp"] = 0.0f;
    repaired = true;
}

// The source of a connection value of 0.5 or more; -1 for a value that encodes no integer
// (infinite, NaN or beyond the int range), which a preset file can hold.
int DecodeConnectionSource(float value)
{
    // Stretches 0.5 to 1 over 0 to 1, which the next step scales to 0 to 8192.
    const float offset = (value - kConnectionThreshold) * 2.0f;
    const double code = static_cast<double>(offset) * 8192.0;
    // The range has to be tested before the cast, since converting a double that does not fit the
    // integer is undefined behaviour. The answer -1 equals none of the sources the matrix checks
    // ask for.
    if (!std::isfinite(code) || code < 0.0 || code > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return -1;
    // The low seven bits are dropped, so each source covers 128 codes. A value of 0.5703125 gives
    // the offset 0.140625 and the code 1152, and 1152 / 128 is source 9.
    return (static_cast<int32_t>(code) >> 7) & 127;
}
} // namespace

void AddGuideline(PresetCheckResultContainer& target, const PresetData& preset, const std::string& text,
                  int32_t presetIndex)
{
    // The full stop is added here, so callers pass their text without one.
    File(target, preset, CatalogueFrame(preset) + " - " + text + ".", presetIndex);
}

void AddFailedGuideline(PresetCheckResultContainer& target, const PresetData& preset, const std::string& text,
                        int32_t presetIndex)
{
    File(target, preset, CatalogueFrame(preset) + " (failed). " + text + ".", presetIndex);
}

OrgeloFxTable MakeOrgeloFxTable()
{
    // Quarter steps are exact in binary floating point, which lets the slot test compare them with
    // ==.
    return {{"Flanger On/Off", 0.0f},
            {"Phaser On/Off", 0.25f},
            {"Chorus On/Off", 0.5f},
            {"Delay On/Off", 0.75f},
            {"Overdrive On/Off", 1.0f}};
}

// The slot's value selects the table row, and that row's on/off parameter gives the answer: with
// "FX 2" at 0.5, the result is whether "Chorus On/Off" is above 0.
bool IsOrgeloFxSlotActive(const OrgeloFxContext& context, int slot)
{
    const float value = ReadParam(context.mPreset, "FX " + std::to_string(slot));
    for (const auto& [onOff, slotValue] : context.mEffects)
        if (slotValue == value)
            return ReadParam(context.mPreset, onOff) > 0.0f;
    context.mWarnings.AddResult(kOrgeloUnknownEffect, "[Orgelo] " + context.mPreset.mId.mName, context.mPreset,
                                context.mPresetIndex);
    return false;
}

void CheckQuorrelModulation(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings,
                            PresetData& preset, int32_t presetIndex, bool& repaired)
{
    if (preset.mId.mInstrumentIndex != kQuorrelInstrument)
        return;
    // The order decides who gets scarce slots: the envelope repair chooses first and the LFO
    // repair takes from what is left.
    EnvelopeOnFilterRule(errors, warnings, preset, presetIndex, repaired);
    EnvelopeOnVca2Rule(errors, preset, presetIndex);
    LfoOnCutoffRule(errors, warnings, preset, presetIndex, repaired);
}

bool IsMatrixSourceConnected(const PresetData& preset, int source)
{
    for (int i = 0; i < kDunmarchConnections; ++i)
    {
        // Looked up with find because the record is const and a missing connection must count as
        // unconnected. The threshold is tested first, so only values of 0.5 or more are decoded.
        const auto found = preset.mValues.find("Matrix_ConnectionMap_" + std::to_string(i));
        if (found != preset.mValues.end() && found->second >= kConnectionThreshold &&
            DecodeConnectionSource(found->second) == source)
            return true;
    }
    return false;
}

void CheckDunmarchEditorRules(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings,
                              const PresetData& preset, int32_t presetIndex)
{
    if (preset.mId.mInstrumentIndex != kDunmarchInstrument)
        return;
    const auto& values = preset.mValues;
    for (const char* cutoff : {"Vcfs_MasterCutoff_A", "Vcfs_MasterCutoff_B"})
    {
        const auto found = values.find(cutoff);
        // The limits themselves pass: 0.35 and 0.65 are accepted, while 0.7 is reported.
        if (found != values.end() && (found->second < 0.35f || found->second > 0.65f))
            AddGuideline(warnings, preset,
                         std::string(cutoff) + " is not around 0.5 (Value :  " + FormatValue(found->second) + ")",
                         presetIndex);
    }
    for (const SMatrixCheck& check : kMatrixChecks)
    {
        const auto found = values.find(check.mDestination);
        if (found != values.end() && found->second == 0.0f && !IsMatrixSourceConnected(preset, check.mSource))
            AddGuideline(warnings, preset, check.mText, presetIndex);
    }
    for (const char* route : kMixerRoutes)
    {
        const auto found = values.find(route);
        // Only levels strictly between the limits count as half-way: 0.5 is reported, 0.25 is not,
        // and neither is 0.7499, because the upper limit lies a little below 0.75.
        if (found != values.end() && found->second > 0.25f && found->second < 0.745f)
            AddGuideline(warnings, preset,
                         std::string(route) +
                             " is not at 0.25 or 0.75 (Which are actually 0 and 1). Osc should be fully or not "
                             "routed to filters. (Value : " +
                             FormatValue(found->second) + ")",
                         presetIndex);
    }
    // Steps through the six pairs of the route list. A pair is reported when both levels are
    // present and neither exceeds 0.25; 0.25 with 0.75 passes.
    for (size_t pair = 0; pair + 1 < std::size(kMixerRoutes); pair += 2)
    {
        const auto first = values.find(kMixerRoutes[pair]);
        const auto second = values.find(kMixerRoutes[pair + 1]);
        if (first != values.end() && second != values.end() && first->second <= 0.25f && second->second <= 0.25f)
            AddGuideline(warnings, preset,
                         "VCO1, VCO2 And Noise should be fully routed to at least one filter (" + first->first +
                             " = " + FormatValue(first->second) + ", " + second->first + " = " +
                             FormatValue(second->second) + ")",
                         presetIndex);
    }
    // The group name plays no part: each style is compared with the one list, in exact case, and
    // each one outside it gets its own error.
    for (const auto& [group, styles] : preset.mId.mCharacteristics)
        for (const std::string& style : styles)
        {
            bool allowed = false;
            for (const char* candidate : kAllowedStyles)
                allowed = allowed || style == candidate;
            if (!allowed)
                AddFailedGuideline(errors, preset, "'" + style + "' is not an allowed style", presetIndex);
        }
    if (preset.mId.mCharacteristics.empty())
        AddFailedGuideline(errors, preset, "No selected style", presetIndex);
}
} // namespace JuceKelvoraLib::SoundDesignManager
