#include "jucekelvoralib/src/Midi/MidiLearnTable.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kPickupDistance = 0.0078125f; // 1/128
constexpr float kMinScaleStep = 0.015625f;    // 1/64
} // namespace

float LegacyRelativeValue(float input)
{
    float scaled = input * 128.0f;
    int32_t n = scaled != scaled ? 0 : static_cast<int32_t>(std::trunc(std::fmax(-1.0f, std::fmin(scaled, 1000.0f))));
    n = n < 0 ? 0 : (n > 127 ? 127 : n);
    constexpr float kStep = 1.0f / 127.0f;
    if (n <= 63)
        return static_cast<float>(n + 64) * kStep;
    if (n == 64)
        return 0.503937f;
    return static_cast<float>(128 - n) * kStep;
}

bool ApplyTakeoverRule(TakeoverState& s, int32_t mode, float& value, float input)
{
    const float current = value;
    // Something else moved the parameter since the last message: the pickup is gone.
    if (s.mPickedUp == 1 && (value < s.mLastOutputValue || value > s.mLastOutputValue))
        s.Reset();
    bool accept = false;
    if (mode == e_none || mode == e_knob || s.mPickedUp == 1)
    {
        value = input;
        accept = true;
    }
    else if (!(std::fabs(input - value) > kPickupDistance))
    {
        s.mPickedUp = 1;
        value = input;
        accept = true;
    }
    else if (input == s.mLastInputValue)
    {
        accept = false;
    }
    else if (mode == e_hook)
    {
        if (s.mLastInputValue >= 0.0f && (s.mLastInputValue - value) * (input - value) <= 0.0f)
        {
            s.mPickedUp = 1;
            value = input;
            accept = true;
        }
    }
    else if (mode == e_scale)
    {
        if (s.mLastInputValue >= 0.0f)
        {
            const float d = input - s.mLastInputValue;
            const float room = d > 0.0f ? 1.0f - value : value;
            const float control = d > 0.0f ? 1.0f - input : input;
            float step = 0.0f;
            if (control != 0.0f)
            {
                if (room > control)
                {
                    step = std::fmax(room / control * std::fabs(d), kMinScaleStep);
                    if (d < 0.0f)
                        step = -step;
                }
                else
                    step = room / control * d * 0.8f;
            }
            float next = value + step;
            if (next > 1.0f)
                next = 1.0f;
            if (next <= 0.0f)
                next = 0.0f;
            if ((input - next) * (input - current) > 0.0f)
                value = next;
            else
            {
                s.mPickedUp = 1;
                value = input;
            }
            accept = true;
        }
    }
    if (accept)
    {
        s.mLastOutputValue = value;
        s.mLastInputValue = input;
        return true;
    }
    value = current;
    s.mLastOutputValue = current;
    s.mLastInputValue = input;
    return false;
}

MidiLearnAudioFace::MidiLearnAudioFace(const std::atomic<int32_t>& globalMode) : mGlobalMode(globalMode) {}

WrapperLib::SMidiLearnAssignment MidiLearnAudioFace::GetAssignmentForCC(int32_t controllerNumber,
                                                                        int32_t channel) const
{
    WrapperLib::SMidiLearnAssignment out;
    if (controllerNumber < 0 || controllerNumber >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
        return out;
    {
        const PublishedSnapshot<SMidiLearnTable, kReaderSlots>::ReadGuard guard(mTable);
        if (const SMidiLearnTable* table = guard.Get())
        {
            const SMidiLearnEntry& entry = table->mEntries[static_cast<size_t>(
                MidiAssignmentConfig::GetCCKey(controllerNumber, channel))];
            out.mParamId = entry.mParamId;
            out.mLow = entry.mMin;
            out.mHigh = entry.mMax;
            out.mRelative = entry.mRelative;
            out.mTakeoverMode = entry.mTakeoverMode;
        }
    }
    return out;
}

void MidiLearnAudioFace::RequestResetKey(int32_t key)
{
    if (MidiAssignmentConfig::IsValidCCKey(key))
        mKeyResets[static_cast<size_t>(key)].store(true, std::memory_order_release);
}

TakeoverState& MidiLearnAudioFace::StateOf(int32_t key)
{
    SAudioState& entry = mStates[static_cast<size_t>(key)];
    const uint32_t generation = mResetGeneration.load(std::memory_order_acquire);
    if (entry.mGeneration != generation)
    {
        entry.mState.Reset();
        entry.mGeneration = generation;
    }
    if (mKeyResets[static_cast<size_t>(key)].exchange(false, std::memory_order_acq_rel))
        entry.mState.Reset();
    return entry.mState;
}

TakeoverState MidiLearnAudioFace::PeekState(int32_t key)
{
    return MidiAssignmentConfig::IsValidCCKey(key) ? StateOf(key) : TakeoverState{};
}

bool MidiLearnAudioFace::ApplyTakeover(int32_t controllerNumber, int32_t channel, int32_t takeoverMode,
                                       float& value, float incoming)
{
    if (takeoverMode == e_global)
        takeoverMode = mGlobalMode.load(std::memory_order_relaxed);
    if (takeoverMode == e_legacy_relative)
    {
        value = LegacyRelativeValue(incoming);
        return true;
    }
    const int32_t key = MidiAssignmentConfig::GetCCKey(controllerNumber, channel);
    if (!MidiAssignmentConfig::IsValidCCKey(key))
        return false;
    return ApplyTakeoverRule(StateOf(key), takeoverMode, value, incoming);
}
} // namespace JuceKelvoraLib
