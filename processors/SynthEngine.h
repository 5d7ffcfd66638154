#pragma once

#include "processors/SynthParameters.h"
#include "processors/SynthVoice.h"

#include <array>
#include <cstdint>

namespace VexoSynth
{
// The polyphonic synthesizer behind the processor interface: parameters, voices and
// rendering. Nothing here allocates, so every call may come from the audio thread.
class SynthEngine
{
public:
    static constexpr uint32_t kVoiceCount = 8;

    SynthEngine();

    void SetSampleRate(float sampleRate);

    // Normalised values of the continuous and discrete parameters; false for the others.
    bool SetParameter(uint32_t index, float value);
    bool GetParameter(uint32_t index, float& value) const;

    // Up to kHarmonicCount levels; missing levels are 0. Returns the number of bytes taken.
    uint32_t SetHarmonics(const uint8_t* levels, uint32_t size);
    const std::array<uint8_t, kHarmonicCount>& GetHarmonics() const { return mHarmonicLevels; }

    // A channel message (status, data1, data2); false when the engine does not use it.
    bool HandleMidi(uint8_t status, uint8_t data1, uint8_t data2);
    void AllNotesOff();
    void Reset();

    // Renders frames [start, start + count) of the outputs: the voices, plus the inputs scaled
    // by the input level. The feedback stream, when given, gets the mono mix of the same frames.
    void Render(float* const* outputs, uint32_t outputCount, const float* const* inputs,
                uint32_t inputCount, uint32_t start, uint32_t count, float* feedback);

    // The highest absolute output sample since the last call.
    float TakePeak();
    // The nominal frequencies of the lowest held notes (keys down), lowest first, 0 where
    // fewer are held.
    std::array<float, kScopeNoteCount> GetHeldNoteFrequencies() const;
    uint32_t GetActiveVoiceCount() const;

private:
    void UpdateSettings();
    void NoteOn(int note, int velocity);
    void NoteOff(int note);

    std::array<float, kParamCount> mValues{};
    std::array<uint8_t, kHarmonicCount> mHarmonicLevels{};
    SVoiceSettings mSettings;
    std::array<SynthVoice, kVoiceCount> mVoices;
    uint64_t mNoteCounter = 0;
    float mPeak = 0.0f;
    // The vibrato's phase, 0 .. 1.
    double mVibratoPhase = 0.0;
};
} // namespace VexoSynth
