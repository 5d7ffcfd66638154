// The modulation and controller rule sets of the instruments 3, 7, 8, 6, 4 and 5.

#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// The slot values are compared with these by ==, so a stored value matches only if it is the very
// same float; 8/15 is about 0.533333.
const float kTovikLfoSource = 8.0f / 15.0f;
const float kTovikCutoff = 11.0f / 35.0f;
constexpr float kTovikEmptyInput = 0.8f;
constexpr float kTovikRepairAmount = 0.5f;
constexpr int kTovikSlots = 8;

constexpr float kDralmMixNeutral = 0.5f;
// Either value counts as a connected LFO; the first is also the one a repair writes.
constexpr float kDralmLfoSources[] = {0.875f, 1.0f};
constexpr float kDralmRepairAmount = 0.5f;
const float kDralmRepairDestination = 4.0f / 13.0f;
constexpr int kDralmSlots = 8;

// TovikSlot(3, "_INPUT") gives "MODULATION03_INPUT"; the fixed 0 suits one-digit slots only.
std::string TovikSlot(int slot, const char* suffix)
{
    return "MODULATION0" + std::to_string(slot) + suffix;
}

// The suffix brings its own leading space: slot 3 with " Source" gives "Modulation 3 Source".
std::string DralmSlot(int slot, const char* suffix)
{
    return "Modulation " + std::to_string(slot) + suffix;
}

// An oscillator's own modulation counts unless its mix is neutral.
bool DralmOscillatorModulated(PresetData& preset, const char* source, const char* mix)
{
    // The mix is read, and so added when missing, only if the source is not 0.
    return ReadParam(preset, source) != 0.0f && ReadParam(preset, mix) != kDralmMixNeutral;
}
} // namespace

// Reports only. It is a table row of its own and is also called last by several other sets in this
// file.
void CheckModWheelRule(const SRuleContext& c)
{
    const float wheel = ReadParam(c.mPreset, "VST3_CtrlModWheel");
    if (wheel != 0.0f)
        c.Guideline("Mod Wheel activated " + FormatValue(wheel));
}

// Looks through all eight matrix slots for one that joins the LFO to the cutoff. If there is none,
// it reports that and builds the connection in an empty slot, then checks the matrix switch and
// the wheel.
void CheckTovikRules(const SRuleContext& c)
{
    PresetData& preset = c.mPreset;
    bool connected = false;
    int available = 0;
    for (int slot = 1; slot <= kTovikSlots; ++slot)
    {
        if (ReadParam(preset, TovikSlot(slot, "_INPUT")) == kTovikLfoSource &&
            ReadParam(preset, TovikSlot(slot, "_OUTPUT")) == kTovikCutoff)
            connected = true;
        // Each match overwrites the last, so the highest empty slot wins: with 2 and 6 empty,
        // available is 6. It stays 0 when none is empty.
        if (ReadParam(preset, TovikSlot(slot, "_INPUT")) == kTovikEmptyInput)
            available = slot;
    }
    if (!connected)
    {
        std::string text = "LFO must be connected on CUTOFF on modulation matrix";
        if (available >= 1)
            text += " (Slot " + std::to_string(available) + " Available)";
        c.Guideline(text);
        // With no empty slot the guideline stands alone and no slot in use is overwritten.
        if (available >= 1)
        {
            preset.mValues[TovikSlot(available, "_INPUT")] = kTovikLfoSource;
            preset.mValues[TovikSlot(available, "_AMOUNT")] = kTovikRepairAmount;
            preset.mValues[TovikSlot(available, "_OUTPUT")] = kTovikCutoff;
            c.LogModified("[Tovik] ");
            c.mRepaired = true;
        }
    }
    // The repair above leaves this switch as it was, so a preset repaired a moment ago can still
    // get this finding.
    if (ReadParam(preset, "TRAPPE_MODUL") == 0.0f)
        c.Guideline("Modulation Matrix OFF");
    CheckModWheelRule(c);
}

// Returns at the first LFO use it finds, trying the filter, the two oscillators and then the
// matrix slots. Only when all of these fail does it report and try a repair.
void CheckDralmRules(const SRuleContext& c)
{
    PresetData& preset = c.mPreset;
    if (ReadParam(preset, "VCF Modulation Source") != 0.0f)
        return;
    if (DralmOscillatorModulated(preset, "VCO1 Modulation Source", "VCO1 Mix"))
        return;
    if (DralmOscillatorModulated(preset, "VCO2 Modulation Source", "VCO2 Mix"))
        return;
    for (const float lfo : kDralmLfoSources)
        for (int slot = 1; slot <= kDralmSlots; ++slot)
            if (ReadParam(preset, DralmSlot(slot, " Source")) == lfo)
                return;
    c.Guideline("LFO not connected on modulation matrix / filter / vco1 / vco2");
    // The flag may have been raised by an earlier set or by the caller. The finding is then kept,
    // but no slot is filled and the missing empty slot below is not reported either.
    if (c.mRepaired)
        return;
    for (int slot = 1; slot <= kDralmSlots; ++slot)
    {
        // A source of 0 marks a free slot, and the lowest one is taken: with 1 and 2 in use, slot
        // 3 gets source 0.875, amount 0.5 and destination 4/13.
        if (ReadParam(preset, DralmSlot(slot, " Source")) != 0.0f)
            continue;
        preset.mValues[DralmSlot(slot, " Source")] = kDralmLfoSources[0];
        preset.mValues[DralmSlot(slot, " Amount")] = kDralmRepairAmount;
        preset.mValues[DralmSlot(slot, " Destination")] = kDralmRepairDestination;
        c.LogModified("[Dralm] ");
        c.mRepaired = true;
        return;
    }
    // Reached only when all eight slots have a source other than 0.
    c.Failure("LFO not connected - no empty slot");
}

void CheckVantrelRules(const SRuleContext& c)
{
    PresetData& preset = c.mPreset;
    // The repair replaces the 0 tested here with 64, so a second run over the same record does not
    // report it again.
    if (ReadParam(preset, "SYNTH_MODE") != 0.0f && ReadParam(preset, "MATRIX_LINE_1") == 0.0f)
    {
        c.Guideline("LFO not connected");
        // Outside 0..1 on purpose: the value the instrument takes as "no line".
        preset.mValues["MATRIX_LINE_1"] = 64.0f;
        preset.mValues["MATRIX_AMOUNT1"] = 0.0f;
        c.LogModified("[Vantrel] ");
        c.mRepaired = true;
    }
    CheckModWheelRule(c);
}

void CheckNorvexRules(const SRuleContext& c)
{
    PresetData& preset = c.mPreset;
    if (ReadParam(preset, "SUSTAIN_TIME") != 0.0f && ReadParam(preset, "PEDALE_SUSTAIN_ON") == 0.0f)
        c.Guideline("Sustain Time defined but Pedal not activated");
    // Excludes the check above, which needs a time other than 0. Time and pedal are set together;
    // with the time alone, the next run could report a time without its pedal.
    if (ReadParam(preset, "SUSTAIN_TIME") == 0.0f)
    {
        c.Guideline("Sustain Time = 0, No Sustain Effect");
        c.LogModified("[Norvex] ");
        preset.mValues["SUSTAIN_TIME"] = 1.0f;
        preset.mValues["PEDALE_SUSTAIN_ON"] = 1.0f;
        c.mRepaired = true;
    }
    if (ReadParam(preset, "ON_CHORUS") == 0.0f && ReadParam(preset, "TYPE_CHORUS") == 0.0f &&
        ReadParam(preset, "DEPTH_CHORUS") == 0.0f)
        c.Guideline("Chorus Off / Tremolo Off / Depth = 0. Set the depth to a value > 0 to improve efficiency into "
                    "Quodeck");
    CheckModWheelRule(c);
}

// One amount other than 0 among the five is enough, and the names after it are not read. Nothing
// is repaired here.
void CheckEnvelopeAmountRules(const SRuleContext& c)
{
    static const char* const kAmounts[] = {"AMOUNT_FM3_OSC1", "AMOUNT_FM3_OSC2", "AMOUNT_FM3_OSC3",
                                           "AMOUNT_FM2_FILTER", "AMOUNT_AM_EXP_VCA"};
    bool anyAmount = false;
    for (const char* amount : kAmounts)
        if (ReadParam(c.mPreset, amount) != 0.0f)
        {
            anyAmount = true;
            break;
        }
    if (!anyAmount)
        c.Guideline("Amount ADSR empty");
    CheckModWheelRule(c);
}
} // namespace JuceKelvoraLib::SoundDesignManager
