/*
 * Turns a parameter's value into MIDI for an output port: SysEx for item values, LEDs, colours and
 * display text, and ordinary messages for control changes and parameter numbers. FindSender picks
 * the function from the action's type and protocol version, and the senders share one signature so
 * that they fit one table. SysEx senders all end in SendSysEx, which also writes the debug dump.
 * For values and LEDs, a non-zero item id addresses one item, while id 0 switches to the action's
 * item list. The senders keep no state between calls.
 */
#include "wrapperlib/src/Midi/ActionSenders.h"

#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "basictools/Log.h"
#include "basictools/mididevices/SysExIds.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

namespace WrapperLib::ActionSenders
{
namespace
{
constexpr const char* kCategory = "midi";
constexpr size_t kDisplayLineBytes = 16;
// Nine header bytes, then for each of two lines a marker, up to 16 characters and a terminator,
// then the end byte: 46 in all. The message builder relies on this bound, since it writes without
// checking the array's size.
constexpr size_t kMaxDisplayMessageBytes = 4 + 5 + 2 * (kDisplayLineBytes + 2) + 1;

using Action = OutputMidiManager::Action;

bool DebugOn()
{
    return CSingleton<CLog>::Instance()->IsEnabled(kCategory, CLog::kDebug);
}

// The one send step of every SysEx: the bytes go to the debug line only when it is written.
void SendSysEx(IMidiOutputPort& output, const uint8_t* bytes, size_t size)
{
    if (DebugOn())
    {
        static const char* const kDigits = "0123456789abcdef";
        std::string text;
        text.reserve(size * 3);
        for (size_t i = 0; i < size; ++i)
        {
            text += kDigits[bytes[i] >> 4];
            text += kDigits[bytes[i] & 0x0F];
            text += ' ';
        }
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kDebug, text);
    }
    output.SendNow(juce::MidiMessage(bytes, static_cast<int>(size)));
}

// The control's message of each protocol: the value, LED and LED colour kinds.
enum class Message
{
    kValue,
    kLed,
    kLedColor,
};

// Version 1 has its own layout and every other version gets the protocol 2 one. Version 1 cuts
// numbers down to seven bits, so 130 goes out as 2, whereas protocol 2 refuses them.
void SendItemMessage(IMidiOutputPort& output, uint32_t version, Message kind, uint32_t item, int32_t value)
{
    const uint8_t m1 = kSysExManufacturerId[0];
    const uint8_t m2 = kSysExManufacturerId[1];
    const uint8_t m3 = kSysExManufacturerId[2];
    if (version == 1)
    {
        // A colour would fall in with plain values here, but SetLedColor passes version 2 itself
        // and so does not reach this line.
        const uint8_t command = kind == Message::kLed ? 0x08 : 0x02;
        const std::array<uint8_t, 10> bytes = {0xF0, m1, m2, m3, 0x02, command, 0x03, static_cast<uint8_t>(item & 0x7F),
                                               static_cast<uint8_t>(value & 0x7F), 0xF7};
        SendSysEx(output, bytes.data(), bytes.size());
        return;
    }
    // Protocol 2 writes the bytes as they are: a byte of 0x80 or above would read as a status
    // byte and cut the message, so such an item is never sent.
    if (item > 0x7F || value < 0 || value > 0x7F)
    {
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kError, "OutputMidiManager: itemid ", item, " value ", value,
                                          " does not fit a protocol 2 message");
        return;
    }
    // The range was tested above, so the casts further down lose nothing.
    const uint8_t command = kind == Message::kValue ? 0x00 : kind == Message::kLed ? 0x10 : 0x11;
    const std::array<uint8_t, 12> bytes = {0xF0, m1, m2, m3, 0x7F, 0x42, 0x02, 0x00, command,
                                           static_cast<uint8_t>(item), static_cast<uint8_t>(value), 0xF7};
    SendSysEx(output, bytes.data(), bytes.size());
}

// The integer part of v × count (the most negative integer when it does not fit), clamped to
// the list.
size_t SelectedPosition(float v, size_t count)
{
    // With four entries, 0.5 gives position 2, and 1.0 gives 4, which is clamped to 3. The list
    // must not be empty, as the upper clamp would then fall below the lower one; the callers
    // return early in that case.
    const float product = v * static_cast<float>(count);
    int64_t position = INT_MIN;
    // The test comes before the cast because converting a float that does not fit is undefined.
    // NaN, infinities and huge products keep the minimum and so select the first entry, not the
    // last.
    if (std::isfinite(product) && product >= static_cast<float>(INT_MIN) && product < static_cast<float>(INT_MAX))
        position = static_cast<int64_t>(product);
    return static_cast<size_t>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(count) - 1));
}

std::string JoinItems(const std::vector<uint32_t>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : ",") + std::to_string(items[i]);
    return text;
}

int32_t OnValueOr127(const Action& action)
{
    // A negative mOnValue means that none was given.
    return action.mOnValue >= 0 ? action.mOnValue : 127;
}

// Every entry of the list off, then the selected one on: the list is a group with one item on.
void SendListSelection(IMidiOutputPort& output, const Action& action, Message kind, float v, int32_t on,
                       const char* sender, const char* what)
{
    CLog& log = *CSingleton<CLog>::Instance();
    log.Log(kCategory, CLog::kDebug, sender, ": set itemids [", JoinItems(action.mItems), "] ", what, " to 0.");
    // The clearing has to come first, or it would switch the selected item off again.
    for (uint32_t item : action.mItems)
        if (item != 0)
            SendItemMessage(output, action.mVersion, kind, item, 0);
    // Zero entries are skipped when sending but still take up a position. With items 0, 5, 6, a
    // value of 0.4 gives 1.2 and selects 5, while 0.1 selects the 0 and leaves the whole group
    // off.
    const uint32_t selected = action.mItems[SelectedPosition(v, action.mItems.size())];
    if (selected == 0)
        return;
    log.Log(kCategory, CLog::kDebug, sender, ": set itemid ", selected, " ", kind == Message::kLed ? "LED" : "value",
            " to ", on);
    SendItemMessage(output, action.mVersion, kind, selected, on);
}

// Maps a 0 to 1 position through the parameter's mapping and sends it as a 14-bit number, negative
// results in two's complement. Without an owner, a default descriptor supplies both scale and
// mapping.
void SendParameterNumber(IMidiOutputPort& output, const Action& action, const ParamValue& value,
                         const IOutputMidiOwner* owner, bool nrpn)
{
    static const ParamDescriptor kDefaultDescriptor;
    const ParamDescriptor& descriptor =
        owner != nullptr ? owner->GetParamDescriptor(action.mParamId) : kDefaultDescriptor;
    const MappingTools::PotardMapping& mapping =
        owner != nullptr ? owner->GetParamMapping(action.mParamId) : kDefaultDescriptor.mMapping;
    const float read = value.GetFloat();
    // The value is a position: the mapping's plain bounds apply to what it maps to.
    if (!(read >= 0.0f && read <= 1.0f))
        return;
    float v = mapping.flipped ? 1.0f - read : read;
    v = std::clamp(v, 0.0f, 1.0f);
    float e = mapping.curve != nullptr ? mapping.curve->Map(v) : v;
    // An absolute curve already yields the final value; otherwise the result is a fraction to be
    // spread between min and max.
    if (mapping.curve == nullptr || !mapping.curve->IsAbsolute())
        e = mapping.min + (mapping.max - mapping.min) * e;
    // A zero scale factor counts as unset; multiplying by it would send 0 for every position.
    const float scale = descriptor.mRpnScaleFactor != 0.0f ? descriptor.mRpnScaleFactor : 1.0f;
    // With a scale of 1, a mapped value of 0.25 gives 2048, and -0.25 gives 16384 - 2048 = 14336.
    const float f = std::fabs(e) * 8192.0f * scale;
    // Keeps the conversion to 64 bits defined; anything this large would fail the 14-bit range
    // test anyway.
    if (!std::isfinite(f) || f >= 1.0e15f)
        return;
    // 64 bits: a large scale factor gives a number that fits no 14-bit value, never a wrapped one.
    int64_t n = static_cast<int64_t>(f);
    if (e >= 0.0f)
    {
        // Full scale, 8192, would read as the most negative number in two's complement, so it is
        // lowered to 8191. Half scale is lowered likewise, from 4096 to 4095.
        if (n == 8192)
            n = 8191;
        if (n == 4096)
            n = 4095;
    }
    else
        n = 16384 - n;
    // Reached by a negative value so small that its integer part is 0, or by a positive one that
    // scaling doubles. Both fit after losing one step.
    if (n == 16384)
        n = 16383;
    if (n < 0 || n > 16383)
        return;
    // The item id carries the channel and the number together: the quotient plus one is the
    // channel, the remainder the parameter number. An id beyond the last channel sends nothing.
    const uint32_t channel = action.mItemId / kParamNumbersPerChannel + 1;
    const uint32_t number = action.mItemId % kParamNumbersPerChannel;
    if (channel > kMidiChannels)
        return;
    CSingleton<CLog>::Instance()->Log(kCategory, CLog::kNotice, "==> MSB : ", (n >> 7) & 0x7F, " LSB : ", n & 0x7F,
                                      " / Param : ", action.mItemId, " / ValueNorm : ", read, " / Data Sent : ", n);
    // The last argument asks for a 14-bit value, so both data bytes are sent: 4095 goes out as 31
    // and 127.
    output.SendBlockNow(juce::MidiRPNGenerator::generate(static_cast<int>(channel), static_cast<int>(number),
                                                         static_cast<int>(n), nrpn, true));
}
} // namespace

// With an item id, a fixed on value of 0 or more replaces the parameter's value entirely. With a
// list, the value chooses which entry is on.
void SetValue(IMidiOutputPort& output, const Action& action, const ParamValue& value, const IOutputMidiOwner*)
{
    const float v = value.GetFloat();
    // A value that is no number has no byte nor list entry to become.
    if (!std::isfinite(v))
    {
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kError, "SetValue: itemid ", action.mItemId, ", value ", v,
                                          " is not a finite number: nothing sent");
        return;
    }
    if (action.mItemId != 0)
    {
        int32_t sent = action.mOnValue;
        if (sent < 0)
        {
            // The integer part first, then the clamps: 126.5 is 126, only 127 and above are 127.
            const float scaled = std::trunc(std::clamp(v * 128.0f, 0.0f, 128.0f));
            // A value of 0.5 gives 64, 0.99 gives 126.72 and then 126, and 1.0 gives 128 and then
            // 127.
            sent = scaled > 126.0f ? 127 : scaled < 1.0f ? 0 : static_cast<int32_t>(scaled);
        }
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kDebug, "SetValue: itemid ", action.mItemId, ", value ",
                                          sent, " (float val: ", v, ")");
        SendItemMessage(output, action.mVersion, Message::kValue, action.mItemId, sent);
        return;
    }
    if (action.mItems.empty())
        return;
    SendListSelection(output, action, Message::kValue, v, OnValueOr127(action), "SetValue", "values");
}

// Item 0 is an ordinary controller number here, not the sign to use the list as in SetValue.
void SendControlChange(IMidiOutputPort& output, const Action& action, const ParamValue& value,
                       const IOutputMidiOwner* owner)
{
    const float v = value.GetFloat();
    // The item is a controller number: the reader keeps it within 0..127.
    if (!std::isfinite(v) || action.mItemId > 127)
        return;
    // The inverse of a learned controller's value / 127, so that the knob's own value comes back.
    const int32_t sent = action.mOnValue >= 0 ? action.mOnValue
                                              : static_cast<int32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 127.0f));
    CSingleton<CLog>::Instance()->Log(kCategory, CLog::kDebug, "SendControlChange: controller ", action.mItemId,
                                      ", value ", sent, " (float val: ", v, ")");
    // Back on the channel the knob drives the parameter on; channel 1 when no assignment says.
    const int32_t learned = owner != nullptr ? owner->FindLearnedChannel(action.mParamId, action.mItemId) : -1;
    // Learned channels count from 0 and JUCE channels from 1. One outside the valid range is
    // treated like none.
    const int channel = learned >= 0 && learned < static_cast<int32_t>(kMidiChannels) ? learned + 1 : 1;
    output.SendNow(juce::MidiMessage::controllerEvent(channel, static_cast<int>(action.mItemId), sent));
}

void SetLed(IMidiOutputPort& output, const Action& action, const ParamValue& value, const IOutputMidiOwner*)
{
    const float v = value.GetFloat();
    const int32_t on = OnValueOr127(action);
    if (action.mItemId != 0)
    {
        // Exactly 0.5 is still off. This threshold applies to a single item; in a list the value
        // is a position.
        const int32_t sent = v <= 0.5f ? 0 : on;
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kDebug, "SetLed: itemid ", action.mItemId, ", LED value ",
                                          sent, " (float val: ", v, ")");
        SendItemMessage(output, action.mVersion, Message::kLed, action.mItemId, sent);
        return;
    }
    if (action.mItems.empty())
        return;
    SendListSelection(output, action, Message::kLed, v, on, "SetLed", "LEDs");
}

void SetLedColor(IMidiOutputPort& output, const Action& action, const ParamValue& value, const IOutputMidiOwner*)
{
    const float v = value.GetFloat();
    const int32_t on = OnValueOr127(action);
    CLog& log = *CSingleton<CLog>::Instance();
    if (action.mItemId != 0)
    {
        const int32_t color = v <= 0.5f ? 0 : on;
        log.Log(kCategory, CLog::kDebug, "SetLedColor: itemid ", action.mItemId, ", LED color", color,
                " (float val: ", v, ")");
        // The protocol is fixed at 2 whatever the action's version, matching the sender table,
        // which has no colour sender for version 1.
        SendItemMessage(output, 2, Message::kLedColor, action.mItemId, color);
        return;
    }
    if (action.mItems.empty())
        return;
    // The value selects nothing: every listed item gets the colour.
    log.Log(kCategory, CLog::kDebug, "SetLed: set itemids [", JoinItems(action.mItems), "] LEDs color to ", on);
    for (uint32_t item : action.mItems)
        if (item != 0)
            SendItemMessage(output, 2, Message::kLedColor, item, on);
}

// Splits a text value into two display lines of at most 16 bytes each; what remains after the
// second is dropped. A float has no text, so it is logged and not sent.
void DisplayString(IMidiOutputPort& output, const Action&, const ParamValue& value, const IOutputMidiOwner*)
{
    if (value.IsFloat())
    {
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kDebug, "DisplayString: value ", value.GetFloat());
        return;
    }
    const void* data = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(data, size);
    const char* text = static_cast<const char*>(data);
    CSingleton<CLog>::Instance()->Log(kCategory, CLog::kDebug, "DisplayString: value ",
                                      std::string_view(text, static_cast<size_t>(size)));
    if (size == 0)
        return;
    size_t end = 0;
    while (end < size && end < kDisplayLineBytes && text[end] != '\n')
        ++end;
    const std::string_view line1(text, end);
    // Steps over a newline that ended the first line, even one right after 16 full characters,
    // which would otherwise leave the second line blank. "Cutoff" newline "440 Hz" stops at 6 and
    // resumes at 7.
    size_t start = end < size && text[end] == '\n' ? end + 1 : end;
    size_t length = 0;
    while (start + length < size && length < kDisplayLineBytes && text[start + length] != '\n')
        ++length;
    std::array<char, kDisplayLineBytes> padded;
    // The second line is filled out to 16 bytes with spaces, so a missing one is sent as blanks
    // and not as an empty line.
    padded.fill(' ');
    std::copy(text + start, text + start + length, padded.begin());
    const std::string_view line2(padded.data(), padded.size());
    // The mask matches the one in BuildDisplayTextMessage, where such a first byte ends the line
    // at once. The message is dropped only if both lines would come out empty; text that starts
    // with a newline still goes out.
    const auto startsWithZero = [](std::string_view line) { return line.empty() || (line[0] & 0x7F) == 0; };
    if (startsWithZero(line1) && startsWithZero(line2))
        return;
    const juce::MidiMessage message = BuildDisplayTextMessage(&line1, &line2, 0x7F, 0x00, 0x60);
    SendSysEx(output, message.getRawData(), static_cast<size_t>(message.getRawDataSize()));
}

void SendRpn(IMidiOutputPort& output, const Action& action, const ParamValue& value, const IOutputMidiOwner* owner)
{
    SendParameterNumber(output, action, value, owner, false);
}

void SendNrpn(IMidiOutputPort& output, const Action& action, const ParamValue& value, const IOutputMidiOwner* owner)
{
    SendParameterNumber(output, action, value, owner, true);
}

// A null line is left out together with its marker, whereas an empty line still sends its marker
// and terminator.
juce::MidiMessage BuildDisplayTextMessage(const std::string_view* line1, const std::string_view* line2,
                                          uint8_t afterId, uint8_t afterCommand, uint8_t beforeLines)
{
    std::array<uint8_t, kMaxDisplayMessageBytes> bytes{};
    size_t size = 0;
    for (uint8_t byte : {uint8_t(0xF0), kSysExManufacturerId[0], kSysExManufacturerId[1], kSysExManufacturerId[2],
                         afterId, uint8_t(0x42), uint8_t(0x04), afterCommand, beforeLines})
        bytes[size++] = byte;
    const auto appendLine = [&](const std::string_view* line, uint8_t marker) {
        if (line == nullptr)
            return;
        bytes[size++] = marker;
        for (size_t i = 0; i < line->size() && i < kDisplayLineBytes; ++i)
        {
            // Clearing the top bit keeps text from forming a status byte inside the SysEx. A byte
            // that becomes 0 ends the line, because 0 is the terminator.
            const uint8_t byte = static_cast<uint8_t>((*line)[i]) & 0x7F;
            if (byte == 0)
                break;
            bytes[size++] = byte;
        }
        bytes[size++] = 0x00;
    };
    appendLine(line1, 0x01);
    appendLine(line2, 0x02);
    bytes[size++] = 0xF7;
    return juce::MidiMessage(bytes.data(), static_cast<int>(size));
}

namespace
{
// Rows are action types and columns are version minus one. The rows must stay in the order of
// kTypeWords, and a null entry means that the version has no sender for that type.
constexpr Sender kSenders[8][2] = {
    {&SetValue, &SetValue},       // "set_value"
    {&SetLed, &SetLed},           // "set_led"
    {nullptr, &SetLedColor},      // "set_led_color"
    {nullptr, &DisplayString},    // "lcd"
    {nullptr, nullptr},           // "send_current_values": the manager's own
    {&SendRpn, &SendRpn},         // "rpn"
    {&SendNrpn, &SendNrpn},       // "nrpn"
    {&SendControlChange, &SendControlChange}, // "cc"
};
constexpr uint32_t kTypeCount = 8;
constexpr const char* kTypeWords[kTypeCount] = {"set_value", "set_led", "set_led_color", "lcd",
                                                "send_current_values", "rpn", "nrpn", "cc"};
} // namespace

// Returns null for an unknown type, for a version other than 1 or 2, and for the table's empty
// entries, so the result has to be tested before the call.
Sender FindSender(uint32_t type, uint32_t version)
{
    if (type >= kTypeCount || version < 1 || version > 2)
        return nullptr;
    return kSenders[type][version - 1];
}

// An unknown type gives an empty string and not null, so the result can be printed directly.
const char* TypeWord(uint32_t type)
{
    return type < kTypeCount ? kTypeWords[type] : "";
}
} // namespace WrapperLib::ActionSenders
