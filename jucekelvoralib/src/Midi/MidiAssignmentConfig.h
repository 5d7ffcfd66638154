#pragma once

// The key space of MIDI learn: 16 channels of 130 controllers (control changes 0 to 127,
// channel aftertouch 128, pitch bend 129), and 14-bit RPN/NRPN numbers per channel.

#include "enginelib/src/Params/MidiControllerSpace.h"

#include <cstdint>

namespace JuceKelvoraLib
{
namespace MidiAssignmentConfig
{
using WrapperLib::kControllersPerChannel;
using WrapperLib::kMidiChannels;
// Their signed forms, for the keys' arithmetic.
constexpr int32_t kNbControllersPerChannel = static_cast<int32_t>(kControllersPerChannel);
constexpr int32_t kNbChannels = static_cast<int32_t>(kMidiChannels);
constexpr int32_t kNbAssignableControllers = kNbControllersPerChannel * kNbChannels;
constexpr int32_t kNbParamNumbers = 16384;
constexpr int32_t kAfterTouchController = 128;
constexpr int32_t kPitchBendController = 129;

inline int32_t GetCCKey(int32_t controller, int32_t channel) { return controller + channel * kNbControllersPerChannel; }
inline void SplitCCKey(int32_t key, int32_t& controller, int32_t& channel)
{
    controller = key % kNbControllersPerChannel;
    channel = key / kNbControllersPerChannel;
}
inline int32_t GetParamNumberKey(int32_t number, int32_t channel) { return number + channel * kNbParamNumbers; }
inline void SplitParamNumberKey(int32_t key, int32_t& number, int32_t& channel)
{
    number = key % kNbParamNumbers;
    channel = key / kNbParamNumbers;
}
inline bool IsValidCCKey(int32_t key) { return key >= 0 && key < kNbAssignableControllers; }
} // namespace MidiAssignmentConfig

// How a controller takes over a parameter whose value differs from the controller's position.
enum TakeoverMode : int32_t
{
    e_none = 0,
    e_hook = 1,
    e_scale = 2,
    e_legacy_relative = 3,
    e_knob = 4,
    e_global = 5, // follow the manager's global mode
};

// One road's takeover state of one CC key.
struct TakeoverState
{
    float mLastInputValue = -1.0f;
    float mLastOutputValue = -1.0f;
    int32_t mPickedUp = 0;

    void Reset() { *this = TakeoverState{}; }
};

// The 24-byte record "ParamIdMidiAssignmentChanged" carries after an assignment changed.
struct SMidiAssignmentData
{
    uint32_t mParamId = 0xFFFFFFFFu;
    int32_t mController = -1;
    int32_t mChannel = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
    uint8_t mRelative = 0;
    uint8_t mControllerFlag = 0;
    uint8_t mPadding[2] = {0, 0};
};
static_assert(sizeof(SMidiAssignmentData) == 24, "the record's size is part of the parameter's contract");
} // namespace JuceKelvoraLib
