/*
 * Produces one note's samples: unison oscillators are summed, passed through the low-pass filter
 * and scaled by envelope and velocity. Start and Release only change the voice's state, and Render
 * moves it on by one sample per call. Oscillator phases, filter memory and envelope level carry
 * over between calls, so each voice must be rendered exactly once per frame.
 */
#include "processors/SynthVoice.h"

#include <cmath>

namespace VexoSynth
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
// Below this the release has died away (about -100 dB).
constexpr float kSilentLevel = 1e-5f;

// The band-limiting correction of a unit step at phase 0 (two-sample polynomial).
double PolyBlep(double phase, double increment)
{
    // Just after the step the correction rises from -1 to 0 within one sample; in the branch below
    // it climbs from 0 to 1 just before it.
    if (phase < increment)
    {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment)
    {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wave(Waveform waveform, double phase, double increment, const SVoiceSettings& settings,
            float frequency)
{
    switch (waveform)
    {
    case kSaw:
        // At phase 0 this is -1 + 1 = 0, the middle of the jump from 1 to -1.
        return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
    case kSquare:
    {
        // Shifted by half a cycle, so that the falling edge at 0.5 gets its own correction with
        // the opposite sign.
        double half = phase + 0.5;
        if (half >= 1.0)
            half -= 1.0;
        return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, increment) - PolyBlep(half, increment);
    }
    case kTriangle:
        // The triangle has no jumps, so it goes without a correction.
        return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case kAdditive:
    default:
    {
        double sum = 0.0;
        for (uint32_t h = 0; h < kHarmonicCount; ++h)
        {
            if (settings.mHarmonics[h] == 0.0f)
                continue;
            // Harmonics at or above half the sample rate would alias, and the later ones lie
            // higher still. At 48000 Hz, a 5000 Hz note keeps four.
            if (frequency * static_cast<float>(h + 1) >= 0.5f * settings.mSampleRate)
                break;
            sum += settings.mHarmonics[h] * std::sin(kTwoPi * phase * static_cast<double>(h + 1));
        }
        return sum;
    }
    }
}
} // namespace

float NoteFrequency(float note)
{
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

void SynthVoice::Start(int note, int velocity, uint64_t order, const SVoiceSettings& settings)
{
    // Has to be worked out before the note and stage are overwritten.
    const bool retrigger = mStage != Stage::kIdle && mNote == note;
    mNote = note;
    mOrder = order;
    mVelocityGain = static_cast<float>(velocity) / 127.0f;
    mFrequency = NoteFrequency(static_cast<float>(note));
    mStage = Stage::kAttack;
    mOnset = true;
    mReleaseAfterOnset = false;
    if (retrigger)
        return; // keep phases, level and filter so that a repeated note does not click
    // Spread start phases so that unison oscillators do not add up in phase at the onset.
    for (uint32_t i = 0; i < kMaxUnison; ++i)
        mPhases[i] = static_cast<double>(i) / static_cast<double>(settings.mUnison > 0 ? settings.mUnison : 1);
    // A voice taken from another note starts from silence, with nothing of the old sound left in
    // the filter.
    mLevel = 0.0f;
    mFilterState1 = 0.0f;
    mFilterState2 = 0.0f;
}

void SynthVoice::Release()
{
    // Before the first rendered frame the release is only noted down; Render carries it out.
    if (mOnset)
        mReleaseAfterOnset = true;
    else
        mStage = Stage::kRelease;
}

float SynthVoice::Oscillators(const SVoiceSettings& settings)
{
    const uint32_t count = settings.mUnison;
    double sum = 0.0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float frequency = mFrequency * settings.mDetuneRatios[i] * settings.mPitchRatio;
        const double increment = static_cast<double>(frequency) / settings.mSampleRate;
        sum += Wave(settings.mWaveform, mPhases[i], increment, settings, frequency);
        mPhases[i] += increment;
        if (mPhases[i] >= 1.0)
            mPhases[i] -= 1.0;
    }
    // Dividing by the root of the count keeps the loudness of detuned oscillators roughly even;
    // the peak can still exceed 1. The count must not be 0.
    return static_cast<float>(sum / std::sqrt(static_cast<double>(count)));
}

float SynthVoice::Filter(float input, const SVoiceSettings& settings)
{
    const float g = settings.mFilterG;
    const float k = settings.mFilterDamping;
    // The divisor is at least 1, since neither g nor k is negative.
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = input - mFilterState2;
    const float v1 = a1 * mFilterState1 + a2 * v3;
    const float v2 = mFilterState2 + a2 * mFilterState1 + a3 * v3;
    mFilterState1 = 2.0f * v1 - mFilterState1;
    mFilterState2 = 2.0f * v2 - mFilterState2;
    return v2;
}

float SynthVoice::Envelope(const SVoiceSettings& settings)
{
    switch (mStage)
    {
    case Stage::kAttack:
        mLevel += settings.mAttackStep;
        if (mLevel >= 1.0f)
        {
            mLevel = 1.0f;
            mStage = Stage::kDecay;
        }
        break;
    case Stage::kDecay:
        // Sustain has no stage of its own: the level settles here until the release, and follows a
        // changed sustain value smoothly. From 1 towards 0.7 with a coefficient of 0.9, the next
        // level is 0.97.
        mLevel = settings.mSustain + (mLevel - settings.mSustain) * settings.mDecayCoefficient;
        break;
    case Stage::kRelease:
        mLevel *= settings.mReleaseCoefficient;
        // From full level this takes about 2.3 times the stated release time; only then does the
        // voice become free.
        if (mLevel < kSilentLevel)
        {
            mLevel = 0.0f;
            mStage = Stage::kIdle;
        }
        break;
    case Stage::kIdle:
        mLevel = 0.0f;
        break;
    }
    return mLevel;
}

float SynthVoice::Render(const SVoiceSettings& settings)
{
    if (mStage == Stage::kIdle)
        return 0.0f;
    const float filtered = Filter(Oscillators(settings), settings);
    const float level = Envelope(settings);
    mOnset = false;
    // Checked after the envelope step, so that the first frame still gets its attack level before
    // the release begins.
    if (mReleaseAfterOnset)
    {
        mReleaseAfterOnset = false;
        mStage = Stage::kRelease;
    }
    return filtered * level * mVelocityGain;
}
} // namespace VexoSynth
