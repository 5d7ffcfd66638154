#pragma once

#include <cstdint>

namespace VexoSynth
{
// The processor parameters, in index order. Indices are part of the library's interface
// with its description file: append, never renumber.
enum ParamIndex : uint32_t
{
    kVolume,
    kWaveform,
    kUnison,
    kDetune,
    kCutoff,
    kResonance,
    kAttack,
    kDecay,
    kSustain,
    kRelease,
    kInputLevel,
    kMeter,     // output only: the peak level of the latest blocks
    kHarmonics, // data: up to kHarmonicCount levels (0..255) of the additive waveform
    // The host's all-sounds-off and all-notes-off controllers, sent as pulses 1 then 0.
    kAllSoundsOff,
    kAllNotesOff,
    kPitchBend, // centre 0.5, +-2 semitones
    kModWheel,  // vibrato depth
    // output only, data: the frequencies (Hz, 32-bit floats) of up to kScopeNoteCount held
    // notes, lowest first, 0 for unused places; for the oscilloscope's period
    kScopeFrequencies,
    kParamCount
};

enum Waveform : uint32_t
{
    kSaw,
    kSquare,
    kTriangle,
    kAdditive,
    kWaveformCount
};

constexpr uint32_t kMaxUnison = 4;
constexpr uint32_t kHarmonicCount = 16;
constexpr uint32_t kScopeNoteCount = 4;

struct SParamSpec
{
    const char* mName;
    uint32_t mValuesNb; // 0 for continuous parameters
    float mDefault;     // normalised
    bool mIsData;
};

const SParamSpec& ParamSpec(uint32_t index);

// A discrete parameter's normalised value as the position of its value.
uint32_t DiscretePosition(float normalised, uint32_t valuesNb);

// The engine's units of the continuous parameters.
float CutoffHz(float normalised);         // 20 Hz .. 20 kHz, exponential
float ResonanceDamping(float normalised); // filter damping 2 (none) .. 0.1 (strong)
float AttackSeconds(float normalised);    // 1 ms .. 2 s
float DecaySeconds(float normalised);     // 5 ms .. 5 s
float DetuneCents(float normalised);      // total unison spread, 0 .. 50 cents
float VolumeGain(float normalised);
float PitchBendSemitones(float normalised); // -2 .. +2, 0 at 0.5
float VibratoDepthCents(float normalised);  // 0 .. 50 cents either way
constexpr float kVibratoHz = 5.0f;
} // namespace VexoSynth
