#pragma once

// The senders that turn one action and one value into the messages of the maker's hardware:
// SysEx of protocols 1 and 2 (values, LEDs, LED colours, the two-line display), RPN/NRPN
// sequences and, for class-compliant controllers, plain Control Changes. Plain functions without state, run on the thread of ExecuteAction.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <string_view>

namespace WrapperLib::ActionSenders
{
// The owner gives the RPN/NRPN senders the parameter's descriptor; null gives a default one.
using Sender = void (*)(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
                        const IOutputMidiOwner* owner);

// The sender of the type (0..7) and protocol version (1, 2); null when there is none.
Sender FindSender(uint32_t type, uint32_t version);
// "set_value" .. "cc"; "" above 7.
const char* TypeWord(uint32_t type);

void SetValue(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
              const IOutputMidiOwner* owner);
void SetLed(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
            const IOutputMidiOwner* owner);
void SetLedColor(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
                 const IOutputMidiOwner* owner);
void DisplayString(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
                   const IOutputMidiOwner* owner);
void SendRpn(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
             const IOutputMidiOwner* owner);
void SendNrpn(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
              const IOutputMidiOwner* owner);
// One Control Change on channel 1: controller = the item id, value = the on value, else the
// value × 127 rounded.
void SendControlChange(IMidiOutputPort& output, const OutputMidiManager::Action& action, const ParamValue& value,
                       const IOutputMidiOwner* owner);

// The display-text SysEx: each line (null leaves it out, marker and terminator included) is at
// most 16 bytes, masked to 7 bits, cut at its first 0; the three bytes go after the
// manufacturer id, after 42 04, and before the lines. At most 46 bytes.
juce::MidiMessage BuildDisplayTextMessage(const std::string_view* line1, const std::string_view* line2,
                                          uint8_t afterId, uint8_t afterCommand, uint8_t beforeLines);

// A learned RPN/NRPN key is channel × 16384 + parameter number.
constexpr uint32_t kParamNumbersPerChannel = 16384;
constexpr uint32_t kMidiChannels = 16;
} // namespace WrapperLib::ActionSenders
