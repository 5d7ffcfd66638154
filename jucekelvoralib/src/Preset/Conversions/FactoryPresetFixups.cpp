/*
 * Patches the values of factory presets, with one function per handled instrument. FindBlock maps
 * an instrument id to its function, and both public entry points go through it. The functions look
 * at what the preset holds and write only when their conditions are met. Nothing records that a
 * patch has run, so a second pass can patch further: Instrument2 would go on from IN_FM2_FILTRE1
 * to IN_FM3_FILTRE1.
 */
#include "jucekelvoralib/src/Preset/Conversions/FactoryPresetFixups.h"

#include "jucekelvoralib/src/Preset/Records/PresetParamAccess.h"

namespace JuceKelvoraLib
{
namespace
{
using std::to_string;

// kModInput is compared with == in Instrument3, so its digits must keep giving the stored float;
// 0.5333 would make that test miss.
constexpr float kFilterInput = 0.5974843f;     // 95/159
constexpr float kModInput = 0.53333336f;       // 8/15
constexpr float kModOutput = 0.31428573f;      // 11/35
constexpr float kModDestination = 0.30769232f; // 4/13
constexpr float kTransposeDest = 0.08695652f;  // 2/23
constexpr float kEnvelopeDest = 0.35714287f;   // 5/14

void Instrument2(PresetParamAccess& p)
{
    // At most one filter input is patched: FM2 if it reads 0, otherwise FM3. FM1 and RM1 are
    // looked at when both of those are taken.
    if (p.ReadIs("IN_FM2_FILTRE1", 0.0f))
    {
        p.Set("IN_FM2_FILTRE1", kFilterInput);
        p.Set("AMOUNT_FM2_FILTRE1", 0.5f);
    }
    else if (p.ReadIs("IN_FM3_FILTRE1", 0.0f))
    {
        p.Set("IN_FM3_FILTRE1", kFilterInput);
        p.Set("AMOUNT_FM3_FILTRE1", 0.5f);
    }
    else
    {
        bool fm1Applied = false;
        if (p.ReadIs("IN_FM1_FILTRE1", 0.0f))
        {
            const float select = p.Read("SELECT_FILTRE1");
            // SELECT_FILTRE1 decides between the last two: 0 and 1 allow RM1 alone, other values
            // FM1 alone. At 0.5 with IN_FM1_FILTRE1 in use, neither is written.
            if (select != 0.0f && select != 1.0f)
            {
                p.Set("IN_FM1_FILTRE1", kFilterInput);
                p.Set("AMOUNT_FM1_FILTRE1", 0.5f);
                fm1Applied = true;
            }
        }
        if (!fm1Applied && p.ReadIs("IN_RM1_FILTRE1", 0.0f))
        {
            const float select = p.Read("SELECT_FILTRE1");
            if (select == 0.0f || select == 1.0f)
            {
                p.Set("IN_RM1_FILTRE1", kFilterInput);
                p.Set("AMOUNT_RES_FILTRE1", 0.5f);
            }
        }
    }
    // The return leaves the whole function, so a step added below would be skipped for these
    // presets.
    for (int i = 1; i <= 3; ++i)
        if (p.ReadIs("TRANCHE2U_" + to_string(i), 0.5f))
            return;
    if (p.ReadIs("TRANCHE2U_4", 1.0f))
        p.Set("TRANCHE2U_4", 0.5f);
}

void Instrument3(PresetParamAccess& p)
{
    bool routed = false;
    int freeSlot = 0;
    // The scan does not stop early: a routing in slot 8 must still be seen, and the last slot with
    // input 0.8 wins. With slots 3 and 6 at 0.8, freeSlot ends as 6; 0 means none was found.
    for (int m = 1; m <= 8; ++m)
    {
        const std::string slot = "MODULATION0" + to_string(m);
        const float input = p.Read(slot + "_INPUT");
        if (input == kModInput && p.ReadIs(slot + "_OUTPUT", kModOutput))
            routed = true;
        if (input == 0.8f)
            freeSlot = m;
    }
    if (routed || freeSlot == 0)
        return;
    const std::string slot = "MODULATION0" + to_string(freeSlot);
    p.Set(slot + "_INPUT", kModInput);
    p.Set(slot + "_AMOUNT", 0.5f);
    p.Set(slot + "_OUTPUT", kModOutput);
}

std::string ModSlot(int k, const char* field)
{
    return "Modulation " + to_string(k) + " " + field;
}

void Instrument8(PresetParamAccess& p)
{
    bool sourceAtOne = p.ReadIs("VCF Modulation Source", 1.0f) ||
                       p.ReadIs("VCO1 Modulation Source", 1.0f) ||
                       p.ReadIs("VCO2 Modulation Source", 1.0f);
    for (int k = 1; k <= 8 && !sourceAtOne; ++k)
        sourceAtOne = p.ReadIs(ModSlot(k, "Source"), 1.0f);

    // The second reason to leave the preset alone: the VCF source at 0.5, or source 0.875 and
    // destination 4/13 together in the same slot.
    bool routing = p.ReadIs("VCF Modulation Source", 0.5f);
    for (int k = 1; k <= 8 && !routing; ++k)
        routing = p.ReadIs(ModSlot(k, "Source"), 0.875f) &&
                  p.ReadIs(ModSlot(k, "Destination"), kModDestination);

    if (sourceAtOne || routing)
        return;
    // The first slot with source 0 is taken and later ones stay untouched. Without such a slot
    // nothing is written.
    for (int k = 1; k <= 8; ++k)
        if (p.ReadIs(ModSlot(k, "Source"), 0.0f))
        {
            p.Set(ModSlot(k, "Source"), 1.0f);
            p.Set(ModSlot(k, "Amount"), 0.5f);
            p.Set(ModSlot(k, "Destination"), kModDestination);
            return;
        }
}

// When the switch is off, zero the values it governs.
void ZeroWhenOff(PresetParamAccess& p, const char* onOff, const char* first, const char* second)
{
    if (p.ReadIs(onOff, 0.0f))
    {
        p.Set(first, 0.0f);
        p.Set(second, 0.0f);
    }
}

void Instrument11(PresetParamAccess& p)
{
    ZeroWhenOff(p, "Tremolo On/Off", "Tremolo Depth", "Tremolo Rate");
    ZeroWhenOff(p, "Vibrato On/Off", "Vibrato Depth", "Vibrato Rate");
}

void Instrument12(PresetParamAccess& p)
{
    if (!p.ReadIs("Resonator Mode", 0.0f))
        return;
    for (const char* cutoff : {"Resonator Cutoff 1", "Resonator Cutoff 2", "Resonator Cutoff 3"})
        p.Set(cutoff, 0.83f);
    p.Set("Resonator Gain 1", 1.0f);
    p.Set("Resonator Gain 2", 0.0f);
    p.Set("Resonator Gain 3", 0.0f);
}

void Instrument13(PresetParamAccess& p)
{
    // All four must read 0; one value in use ends the function before the first write. Vibrato_Amp
    // is tested but not written.
    for (const char* name :
         {"Vibrato_Amp", "Voice1_Osc1_Vibrato", "Voice1_Osc2_Vibrato", "Voice1_Filter_Vibrato"})
        if (!p.ReadIs(name, 0.0f))
            return;
    for (const char* name : {"Voice1_Osc1_Vibrato", "Voice1_Osc2_Vibrato", "Voice1_Filter_Vibrato"})
        p.Set(name, 1.0f);
}

void Instrument14(PresetParamAccess& p)
{
    ZeroWhenOff(p, "Tremolo On/Off", "Tremolo Rate", "Tremolo Ratio");
    ZeroWhenOff(p, "AR Env On/Off", "AR Env Attack", "AR Env Release");
}

void Instrument15(PresetParamAccess& p)
{
    for (int i = 1; i <= 2; ++i)
    {
        const std::string sustain = "Index Envelope Sustain " + to_string(i);
        if (p.ReadIs("Partial Modulation " + to_string(i), 0.0f) && p.ReadIs(sustain, 0.0f))
            p.Set(sustain, 1.0f);
    }
}

void Instrument26(PresetParamAccess& p)
{
    for (int v = 1; v <= 10; ++v)
    {
        // Gives names such as Voice1_Engine_Voice_VibratoSpeed. Each voice is judged alone, so one
        // with vibrato in use does not stop the others.
        const std::string voice = "Voice" + to_string(v) + "_" + std::string(kFixupVoiceWord) + "_Voice_";
        const std::string speed = voice + "VibratoSpeed";
        if (p.ReadIs(voice + "VibratoToFilter", 0.0f) && p.ReadIs(voice + "VibratoToLevel", 0.0f) &&
            p.ReadIs(speed, 0.0f))
            p.Set(speed, 0.62f);
    }
}

void Instrument27(PresetParamAccess& p)
{
    // The sum must be taken before the table is written: the table sets the destination of
    // envelope 5 to 5/14, and the sum could then no longer show that all were at 0.
    float sum = 0.0f;
    for (int e = 1; e <= 5; ++e)
        sum += p.Read("ModEnvelope_" + to_string(e) + "_FunctionGenerator_Destination");
    const std::string env = "ModEnvelope_5_FunctionGenerator_";
    if (!p.ReadIs(env + "Destination", 0.0f))
        return;
    const std::pair<const char*, float> table[] = {
        {"Destination", kEnvelopeDest}, {"Amount", 0.5f},  {"RateSynced", 0.4f},
        {"RateUnSynced", 0.4f},         {"Mode", 1.0f},    {"PointX1", 0.0f},
        {"PointY1", 0.5f},              {"PointX2", 0.25f}, {"PointY2", 1.0f},
        {"PointX3", 0.75f},             {"PointY3", 0.0f},  {"PointX4", 1.0f},
        {"PointY4", 0.5f},              {"LastActivePointIndex", 0.2f}};
    for (const auto& [field, value] : table)
        p.Set(env + field, value);
    // The envelopes are switched on when the destinations summed to 0 beforehand. If envelope 2
    // already had one, the switch keeps the preset's own state.
    if (sum == 0.0f)
        p.Set(std::string(kFixupEnvelopeWord) + "_ModEnvelopes_OnOff", 1.0f);
}

void Instrument28(PresetParamAccess& p)
{
    for (const char* shelf : {"Equalizer Low Shelf ", "Equalizer High Shelf "})
    {
        const std::string active = std::string(shelf) + "Active";
        if (p.ReadIs(active, 0.0f))
        {
            p.Set(active, 1.0f);
            p.Set(std::string(shelf) + "Gain", 0.5f);
        }
    }
}

// Present with a value other than 0.5.
bool IsSetOffCentre(const PresetParamAccess& p, const std::string& name)
{
    const float* value = p.Find(name);
    return value && *value != 0.5f;
}

std::string SourceAmount(int source, int output)
{
    // Outputs count from 0 while the Param names count from 1: output 0 goes with Param1_ModDest,
    // and SourceAmount(2, 0) is GroupModulations_Src2_Out0_Amount.
    return "GroupModulations_Src" + to_string(source) + "_Out" + to_string(output) + "_Amount";
}

void Instrument36(PresetParamAccess& p)
{
    bool src1Used = false;
    for (int k = 0; k <= 3 && !src1Used; ++k)
        src1Used = IsSetOffCentre(p, SourceAmount(1, k));
    if (src1Used)
    {
        // Source 1 is routed, so the steps decide: a single one away from 0.5 ends the function.
        for (int j = 1; j <= 32; ++j)
            if (!p.ReadIs("GroupModulations_StepSeq_StepVal" + to_string(j), 0.5f))
            {
                p.Read("Sequencer_KeyboardTranspose");
                return;
            }
        // With all 32 steps at 0.5, source 1 is set back to 0.5, so it no longer makes an output
        // count as used in the search below. Has keeps missing amounts missing.
        for (int k = 0; k <= 3; ++k)
            if (p.Has(SourceAmount(1, k)))
                p.Set(SourceAmount(1, k), 0.5f);
    }

    if (p.ReadIs("Sequencer_KeyboardTranspose", 1.0f))
        return;
    bool matched = false;
    // All four parameters are visited. A stored amount is kept; a missing one becomes 0.501, just
    // far enough from 0.5 for IsSetOffCentre to count the output as used.
    for (int param = 1; param <= 4; ++param)
        if (p.ReadIs("Param" + to_string(param) + "_ModDest", kTransposeDest))
        {
            matched = true;
            if (!p.Has(SourceAmount(2, param - 1)))
                p.Set(SourceAmount(2, param - 1), 0.501f);
        }
    if (matched)
        return;

    // No parameter had the transpose destination, so the first output that none of the six sources
    // uses gets it. With outputs 0 and 1 in use, q is 2 and Param3_ModDest is written; with all
    // four in use nothing changes.
    for (int q = 0; q <= 3; ++q)
    {
        bool used = false;
        for (int s = 1; s <= 6 && !used; ++s)
            used = IsSetOffCentre(p, SourceAmount(s, q));
        if (!used)
        {
            p.Set("Param" + to_string(q + 1) + "_ModDest", kTransposeDest);
            p.Set(SourceAmount(2, q), 0.501f);
            return;
        }
    }
}

void Instrument38(PresetParamAccess& p)
{
    if (p.ReadIs("Chorus Upper", 0.0f))
        p.Set("Organ Chorus Type", 0.0f);
}

std::string Pedal(int pedal, const char* field)
{
    return std::string(kFixupPedalWord) + "_Pedal" + to_string(pedal) + field;
}

void Instrument59(PresetParamAccess& p)
{
    // This stands before the pedal checks, whose returns would otherwise skip it.
    if (p.ReadIs("Preamp Vibrato On", 0.0f))
    {
        p.Set("Preamp Vibrato Intensity", 0.0f);
        p.Set("Preamp Vibrato Speed", 0.5f);
    }
    const float model = p.Read("Keyboard Model");
    for (int pedal = 4; pedal >= 1; --pedal)
        if (p.ReadIs(Pedal(pedal, "_ModuleType"), 0.6f))
            return;
    if (model != 0.0f)
        return;
    // Pedals are tried from 4 down to 1, so the highest-numbered one with module type 0 is filled
    // and the rest keep their settings.
    for (int pedal = 4; pedal >= 1; --pedal)
        if (p.ReadIs(Pedal(pedal, "_ModuleType"), 0.0f))
        {
            p.Set(Pedal(pedal, "_ModuleType"), 0.6f);
            p.Set(Pedal(pedal, "_StereoPan_LFO_MidiSync"), 1.0f);
            p.Set(Pedal(pedal, "_StereoPan_RateSync"), 0.625f);
            p.Set(Pedal(pedal, "_Wet"), 0.0f);
            return;
        }
}

using Block = void (*)(PresetParamAccess&);

// The single list of handled instruments: a new one needs its function and a case here, and both
// public functions then agree on it.
Block FindBlock(InstrumentId instrument)
{
    switch (instrument)
    {
    case 2: return Instrument2;
    case 3: return Instrument3;
    case 8: return Instrument8;
    case 11: return Instrument11;
    case 12: return Instrument12;
    case 13: return Instrument13;
    case 14: return Instrument14;
    case 15: return Instrument15;
    case 26: return Instrument26;
    case 27: return Instrument27;
    case 28: return Instrument28;
    case 36: return Instrument36;
    case 38: return Instrument38;
    case 59: return Instrument59;
    default: return nullptr;
    }
}
} // namespace

bool HasFactoryPresetFixups(InstrumentId instrument)
{
    return FindBlock(instrument) != nullptr;
}

void ApplyFactoryPresetFixups(InstrumentId instrument, PresetParamAccess& params)
{
    if (Block block = FindBlock(instrument))
        block(params);
}
} // namespace JuceKelvoraLib
