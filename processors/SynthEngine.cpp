/*
 * Turns normalised parameters and MIDI messages into sound from a fixed set of voices.
 * UpdateSettings converts the stored values into the settings that the voices share, while notes
 * only start or release voices. Render then advances the voices frame by frame, mixes in the
 * inputs and tracks the peak that TakePeak collects. SetSampleRate belongs before the first note,
 * since the constructor does not derive the filter and envelope settings.
 */
#include "processors/SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace VexoSynth
{
namespace
{
constexpr float kPi = 3.14159265358979f;
// Headroom for several voices playing at once.
constexpr float kVoiceGain = 0.25f;

// At 48000 Hz, 0.005 s is 240 samples and gives exp(-5/240), about 0.979. The floor of one sample
// avoids a division by zero.
float OnePoleCoefficient(float seconds, float sampleRate)
{
    // Falls to 1/e per time constant; the stated time is about five time constants.
    return std::exp(-5.0f / std::max(1.0f, seconds * sampleRate));
}
} // namespace

SynthEngine::SynthEngine()
{
    for (uint32_t i = 0; i < kParamCount; ++i)
        mValues[i] = ParamSpec(i).mDefault;
    SetHarmonics(nullptr, 0);
}

void SynthEngine::SetSampleRate(float sampleRate)
{
    // Stored before UpdateSettings, which divides by it; a rate of zero or less becomes 48000.
    mSettings.mSampleRate = sampleRate > 0.0f ? sampleRate : 48000.0f;
    UpdateSettings();
    Reset();
}

bool SynthEngine::SetParameter(uint32_t index, float value)
{
    // The meter is output only, so writing it is refused, although GetParameter accepts its index.
    if (index >= kParamCount || ParamSpec(index).mIsData || index == kMeter)
        return false;
    mValues[index] = std::clamp(value, 0.0f, 1.0f);
    if (index == kAllSoundsOff || index == kAllNotesOff)
    {
        // Only the 1 of a pulse acts; the 0 after it is accepted without effect.
        if (value >= 0.5f)
        {
            if (index == kAllSoundsOff)
                Reset();
            else
                AllNotesOff();
        }
        return true;
    }
    UpdateSettings();
    return true;
}

bool SynthEngine::GetParameter(uint32_t index, float& value) const
{
    if (index >= kParamCount || ParamSpec(index).mIsData)
        return false;
    value = mValues[index];
    return true;
}

uint32_t SynthEngine::SetHarmonics(const uint8_t* levels, uint32_t size)
{
    const uint32_t taken = std::min(size, kHarmonicCount);
    mHarmonicLevels.fill(0);
    if (levels != nullptr)
        std::copy(levels, levels + taken, mHarmonicLevels.begin());
    float total = 0.0f;
    for (uint8_t level : mHarmonicLevels)
        total += static_cast<float>(level);
    // Normalised to the sum of the levels, so that the additive wave stays within [-1, 1];
    // no levels at all mean a plain sine.
    if (total == 0.0f)
    {
        mSettings.mHarmonics.fill(0.0f);
        mSettings.mHarmonics[0] = 1.0f;
        return taken;
    }
    // Levels 255, 0, 85 add up to 340 and become 0.75, 0 and 0.25.
    for (uint32_t h = 0; h < kHarmonicCount; ++h)
        mSettings.mHarmonics[h] = static_cast<float>(mHarmonicLevels[h]) / total;
    return taken;
}

// Derives everything in the voice settings except the harmonics, which SetHarmonics owns, and the
// pitch ratio, which Render writes for each frame.
void SynthEngine::UpdateSettings()
{
    SVoiceSettings& s = mSettings;
    s.mWaveform = static_cast<Waveform>(DiscretePosition(mValues[kWaveform], kWaveformCount));
    s.mUnison = DiscretePosition(mValues[kUnison], kMaxUnison) + 1;
    const float detune = DetuneCents(mValues[kDetune]);
    for (uint32_t i = 0; i < kMaxUnison; ++i)
    {
        // With three oscillators and 10 cents the offsets are -5, 0 and +5. A single oscillator
        // stays on the note, which also avoids dividing by zero.
        const float offset =
            s.mUnison > 1 ? detune * (static_cast<float>(i) / static_cast<float>(s.mUnison - 1) - 0.5f) : 0.0f;
        s.mDetuneRatios[i] = std::pow(2.0f, offset / 1200.0f);
    }
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops
    // short of it: at 44100 Hz the limit is 19845 Hz, at 48000 Hz it lies above the 20 kHz
    // maximum.
    const float cutoff = std::min(CutoffHz(mValues[kCutoff]), 0.45f * s.mSampleRate);
    s.mFilterG = std::tan(kPi * cutoff / s.mSampleRate);
    s.mFilterDamping = ResonanceDamping(mValues[kResonance]);
    // The attack is linear: 1 ms at 48000 Hz is 48 steps of about 0.021. The step never exceeds 1.
    s.mAttackStep = 1.0f / std::max(1.0f, AttackSeconds(mValues[kAttack]) * s.mSampleRate);
    s.mDecayCoefficient = OnePoleCoefficient(DecaySeconds(mValues[kDecay]), s.mSampleRate);
    s.mSustain = mValues[kSustain];
    s.mReleaseCoefficient = OnePoleCoefficient(DecaySeconds(mValues[kRelease]), s.mSampleRate);
}

bool SynthEngine::HandleMidi(uint8_t status, uint8_t data1, uint8_t data2)
{
    // The low four bits are the channel, so messages of every channel are treated alike.
    const uint8_t type = status & 0xF0;
    if (type == 0x90 && data2 > 0)
    {
        NoteOn(data1 & 0x7F, data2 & 0x7F);
        return true;
    }
    // A note-on with velocity 0 arrives here and counts as a note-off.
    if (type == 0x80 || type == 0x90)
    {
        NoteOff(data1 & 0x7F);
        return true;
    }
    if (type == 0xB0 && (data1 == 120 || data1 == 123))
    {
        AllNotesOff();
        return true;
    }
    return false;
}

void SynthEngine::NoteOn(int note, int velocity)
{
    // The same note again, else a free voice, else the oldest one.
    SynthVoice* chosen = nullptr;
    // A voice still releasing this note matches too, so a note never occupies two active voices.
    for (SynthVoice& voice : mVoices)
        if (voice.IsActive() && voice.GetNote() == note)
            chosen = &voice;
    for (SynthVoice& voice : mVoices)
        if (chosen == nullptr && !voice.IsActive())
            chosen = &voice;
    // With all eight voices active, the one started first is taken, even if its key is still down.
    if (chosen == nullptr)
        chosen = &*std::min_element(mVoices.begin(), mVoices.end(), [](const SynthVoice& a, const SynthVoice& b) {
            return a.GetOrder() < b.GetOrder();
        });
    chosen->Start(note, velocity, ++mNoteCounter, mSettings);
}

void SynthEngine::NoteOff(int note)
{
    // The IsHeld check matters: Release does not look at the stage and could make an idle voice
    // active again.
    for (SynthVoice& voice : mVoices)
        if (voice.IsHeld() && voice.GetNote() == note)
            voice.Release();
}

void SynthEngine::AllNotesOff()
{
    for (SynthVoice& voice : mVoices)
        if (voice.IsHeld())
            voice.Release();
}

// Cuts the voices without a release and forgets the peak; the vibrato phase and the note counter
// run on.
void SynthEngine::Reset()
{
    for (SynthVoice& voice : mVoices)
        voice.Kill();
    mPeak = 0.0f;
}

void SynthEngine::Render(float* const* outputs, uint32_t outputCount, const float* const* inputs,
                         uint32_t inputCount, uint32_t start, uint32_t count, float* feedback)
{
    // These values are read once per call, so a parameter change is heard from the next call on.
    const float gain = VolumeGain(mValues[kVolume]) * kVoiceGain;
    const float inputLevel = mValues[kInputLevel];
    const float bend = PitchBendSemitones(mValues[kPitchBend]) * 100.0f;
    const float depth = VibratoDepthCents(mValues[kModWheel]);
    const double vibratoStep = kVibratoHz / static_cast<double>(mSettings.mSampleRate);
    for (uint32_t frame = start; frame < start + count; ++frame)
    {
        const float vibrato = depth * static_cast<float>(std::sin(2.0 * static_cast<double>(kPi) * mVibratoPhase));
        mVibratoPhase += vibratoStep;
        if (mVibratoPhase >= 1.0)
            mVibratoPhase -= 1.0;
        // Must be set before the voices render this frame, since they read it from the shared
        // settings. A bend value of 0.75 is 100 cents, a ratio of about 1.059.
        mSettings.mPitchRatio = std::exp2((bend + vibrato) / 1200.0f);
        float voices = 0.0f;
        // Rendered once per frame, outside the channel loop, because each call advances the
        // voice's oscillators, filter and envelope.
        for (SynthVoice& voice : mVoices)
            voices += voice.Render(mSettings);
        voices *= gain;
        float mono = 0.0f;
        for (uint32_t channel = 0; channel < outputCount; ++channel)
        {
            float sample = voices;
            if (inputs != nullptr && inputCount > 0)
            {
                // A mono input feeds every channel; more inputs come in stereo pairs (the
                // parts of a multi-part instrument), each pair mixed in.
                const uint32_t first = inputCount == 1 ? 0 : channel % 2;
                // With four inputs, channel 0 adds inputs 0 and 2, and channel 1 adds 1 and 3.
                for (uint32_t input = first; input < inputCount; input += 2)
                    if (inputs[input] != nullptr)
                        sample += inputs[input][frame] * inputLevel;
            }
            // A channel without a buffer is not written but still counts in the mono mix and the
            // peak.
            if (outputs[channel] != nullptr)
                outputs[channel][frame] = sample;
            mono += sample;
            mPeak = std::max(mPeak, std::fabs(sample));
        }
        if (feedback != nullptr)
            feedback[frame] = outputCount > 0 ? mono / static_cast<float>(outputCount) : 0.0f;
    }
}

float SynthEngine::TakePeak()
{
    const float peak = mPeak;
    mPeak = 0.0f;
    return peak;
}

// Counts voices in their release as well, unlike GetHeldNoteFrequencies.
uint32_t SynthEngine::GetActiveVoiceCount() const
{
    return static_cast<uint32_t>(
        std::count_if(mVoices.begin(), mVoices.end(), [](const SynthVoice& v) { return v.IsActive(); }));
}
std::array<float, kScopeNoteCount> SynthEngine::GetHeldNoteFrequencies() const
{
    std::array<int, kVoiceCount> notes{};
    size_t count = 0;
    // Only the filled part of the list is searched, as the zeros behind it would pass for note 0.
    for (const SynthVoice& voice : mVoices)
        if (voice.IsHeld() && std::find(notes.begin(), notes.begin() + static_cast<std::ptrdiff_t>(count),
                                        voice.GetNote()) == notes.begin() + static_cast<std::ptrdiff_t>(count))
            notes[count++] = voice.GetNote();
    std::sort(notes.begin(), notes.begin() + static_cast<std::ptrdiff_t>(count));
    std::array<float, kScopeNoteCount> frequencies{};
    // Held notes 67, 60 and 64 give about 261.6, 329.6, 392.0 and 0 Hz; bend and vibrato are left
    // out.
    for (size_t i = 0; i < std::min<size_t>(count, kScopeNoteCount); ++i)
        frequencies[i] = NoteFrequency(static_cast<float>(notes[i]));
    return frequencies;
}
} // namespace VexoSynth
