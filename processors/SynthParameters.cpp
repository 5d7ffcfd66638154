/*
 * Holds the table of parameter names, value counts and defaults, and the curves that map
 * normalised values to the engine's units. The functions keep no state, and each curve clamps its
 * argument to 0..1 first.
 */
#include "processors/SynthParameters.h"

#include <algorithm>
#include <cmath>

namespace VexoSynth
{
namespace
{
// Rows are found by position, so their order must match ParamIndex.
const SParamSpec kSpecs[kParamCount] = {
    {"Volume", 0, 0.8f, false},
    {"Waveform", kWaveformCount, 0.0f, false},
    {"Unison", kMaxUnison, 0.0f, false},
    {"Detune", 0, 0.2f, false},
    {"Cutoff", 0, 0.8f, false},
    {"Resonance", 0, 0.1f, false},
    {"Attack", 0, 0.0f, false},
    {"Decay", 0, 0.5f, false},
    {"Sustain", 0, 0.7f, false},
    {"Release", 0, 0.5f, false},
    {"Input Level", 0, 0.0f, false},
    {"Meter", 0, 0.0f, false},
    {"Harmonics", 0, 0.0f, true},
    {"VST3_CtrlAllSoundsOff", 0, 0.0f, false},
    {"VST3_CtrlAllNotesOff", 0, 0.0f, false},
    {"VST3_PitchBend", 0, 0.5f, false},
    {"VST3_CtrlModWheel", 0, 0.0f, false},
    {"ScopeFrequencies", 0, 0.0f, true},
};

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

const SParamSpec& ParamSpec(uint32_t index)
{
    // An index past the end yields the last row instead of reading outside the table.
    return kSpecs[std::min<uint32_t>(index, kParamCount - 1)];
}

uint32_t DiscretePosition(float normalised, uint32_t valuesNb)
{
    // Also keeps the subtraction below from wrapping when the count is 0.
    if (valuesNb < 2)
        return 0;
    // With four values, 0.2 scales to 0.6 and gives position 1, while 0.5 scales to 1.5 and rounds
    // up to 2.
    const float position = std::round(Clamp01(normalised) * static_cast<float>(valuesNb - 1));
    return std::min(static_cast<uint32_t>(position), valuesNb - 1);
}

float CutoffHz(float normalised)
{
    // The middle of the range is about 632 Hz.
    return 20.0f * std::pow(1000.0f, Clamp01(normalised));
}

float ResonanceDamping(float normalised)
{
    // Damping stops at 0.1, as at 0 the filter would ring on undamped.
    return 2.0f - 1.9f * Clamp01(normalised);
}

float AttackSeconds(float normalised)
{
    return 0.001f * std::pow(2000.0f, Clamp01(normalised));
}

float DecaySeconds(float normalised)
{
    return 0.005f * std::pow(1000.0f, Clamp01(normalised));
}

float DetuneCents(float normalised)
{
    return 50.0f * Clamp01(normalised);
}

float PitchBendSemitones(float normalised)
{
    return 4.0f * (Clamp01(normalised) - 0.5f);
}

float VibratoDepthCents(float normalised)
{
    return 50.0f * Clamp01(normalised);
}

float VolumeGain(float normalised)
{
    const float value = Clamp01(normalised);
    // Squared for a finer low end: 0.5 gives a gain of 0.25.
    return value * value;
}
} // namespace VexoSynth
