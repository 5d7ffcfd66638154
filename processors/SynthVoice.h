#pragma once

#include "processors/SynthParameters.h"

#include <array>
#include <cstdint>

namespace VexoSynth
{
// What every voice shares, recomputed when a parameter or the sample rate changes.
struct SVoiceSettings
{
    float mSampleRate = 48000.0f;
    Waveform mWaveform = kSaw;
    uint32_t mUnison = 1;
    // Frequency ratio of each unison oscillator: spread evenly over the detune range,
    // centred on the note.
    std::array<float, kMaxUnison> mDetuneRatios{1.0f, 1.0f, 1.0f, 1.0f};
    // Pitch bend and vibrato of the current sample, as a frequency ratio.
    float mPitchRatio = 1.0f;
    std::array<float, kHarmonicCount> mHarmonics{}; // linear levels of the additive waveform
    // Filter: the trapezoidal state-variable low-pass.
    float mFilterG = 0.0f;
    float mFilterDamping = 2.0f;
    // Envelope: per-sample attack increment and one-pole coefficients.
    float mAttackStep = 1.0f;
    float mDecayCoefficient = 0.0f;
    float mSustain = 1.0f;
    float mReleaseCoefficient = 0.0f;
};

// One note: unison oscillators, a resonant low-pass filter and an amplitude envelope.
class SynthVoice
{
public:
    void Start(int note, int velocity, uint64_t order, const SVoiceSettings& settings);
    // A voice released at the frame it starts sounds that frame's attack first: a note whose on
    // and off arrive together is heard as a note one frame long.
    void Release();
    void Kill()
    {
        mStage = Stage::kIdle;
        mReleaseAfterOnset = false;
    }

    // One mono sample; the voice falls idle when its release has died away.
    float Render(const SVoiceSettings& settings);

    bool IsActive() const { return mStage != Stage::kIdle; }
    bool IsHeld() const { return mStage != Stage::kIdle && mStage != Stage::kRelease && !mReleaseAfterOnset; }
    int GetNote() const { return mNote; }
    uint64_t GetOrder() const { return mOrder; }

private:
    enum class Stage
    {
        kIdle,
        kAttack,
        kDecay,
        kRelease
    };

    float Oscillators(const SVoiceSettings& settings);
    float Filter(float input, const SVoiceSettings& settings);
    float Envelope(const SVoiceSettings& settings);

    Stage mStage = Stage::kIdle;
    int mNote = -1;
    float mVelocityGain = 0.0f;
    uint64_t mOrder = 0;
    float mFrequency = 0.0f;
    std::array<double, kMaxUnison> mPhases{};
    float mLevel = 0.0f;
    float mFilterState1 = 0.0f;
    float mFilterState2 = 0.0f;
    // Started and not rendered yet; a release meanwhile waits for the first frame.
    bool mOnset = false;
    bool mReleaseAfterOnset = false;
};

// Equal temperament, note 69 at 440 Hz.
float NoteFrequency(float note);
} // namespace VexoSynth
