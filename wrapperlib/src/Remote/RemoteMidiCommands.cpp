// note, cc and midi: MIDI messages for the stand-alone host, built from numbers, note names or
// hexadecimal digits, and handed over message by message.

#include "wrapperlib/src/Remote/IConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteConsoleTexts.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/StringUtils.h"

#include <algorithm>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
// The note names the console accepts: notes 0 to 126 (127 only by its number).
constexpr size_t kNamedNotes = 127;
// Controller number 123 is a MIDI channel mode message. ExecuteNote sends it with value 0 for
// "note off <channel> all", so a single message replaces a note off per key.
constexpr uint8_t kAllNotesOff = 123;

// The command must be a key of the command table, because at() throws for any other name.
std::string MidiUsageError(const std::string& command)
{
    return "Error: incorrect number of arguments in command '" + command + "'.\nusage:\n" +
           RemoteController::GetCommands().at(command).syntax;
}

// The message's length from its status byte (the MIDI 1.0 lengths); SysEx is measured apart.
size_t MessageLength(uint8_t status)
{
    // Channel messages from 0x80 to 0xBF and pitch bend, 0xE0 to 0xEF, carry two data bytes.
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0))
        return 3;
    // The test above leaves only 0xC0 to 0xDF below 0xE0, so program change and channel pressure
    // land here with one data byte, as do the system messages 0xF1 and 0xF3.
    if (status < 0xE0 || status == 0xF1 || status == 0xF3)
        return 2;
    return status == 0xF2 ? 3 : 1;
}

// Expects a decimal digit or a lower-case a to f and checks nothing itself; ExecuteMidi lowers and
// tests the digits first. For example 'c' gives 12.
int HexDigit(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}
} // namespace

bool RemoteController::ParseBoundedValue(const std::string& word, unsigned limit, uint8_t& out, std::string& failure)
{
    int value = 0;
    try
    {
        // stoi throws invalid_argument for a word without a leading number and out_of_range for
        // one too big for an int. Both derive from logic_error, so one handler serves them and the
        // library's text becomes the failure.
        value = std::stoi(word);
    }
    catch (const std::logic_error& error)
    {
        failure = error.what();
        return false;
    }
    // The cap at 127 keeps the result within a MIDI data byte, so the narrowing to uint8_t below
    // loses nothing whatever limit the caller gives.
    const unsigned bound = std::min(limit, 127u);
    // The cast turns a negative number into a very large one, so this one comparison refuses both
    // ends: -1 becomes 4294967295 and fails against 127.
    if (static_cast<unsigned>(value) > bound)
    {
        failure = "must be between 0 and " + std::to_string(bound) + ".";
        return false;
    }
    out = static_cast<uint8_t>(value);
    return true;
}

// Needs a non-null host; the commands in this file test for it before they call. The walk cuts the
// bytes by status: 90 3C 64 C0 05 goes out as three bytes, then as two.
std::string RemoteController::SendMidiMessages(const std::vector<uint8_t>& bytes)
{
    size_t start = 0;
    while (start < bytes.size())
    {
        const uint8_t status = bytes[start];
        // Running status is not accepted: each message has to bring its own status byte, even when
        // it repeats the one before.
        if (status < 0x80)
            return "Error: bad midi message : should start with a status byte";
        size_t end = 0;
        if (status == 0xF0)
        {
            // SysEx has no fixed length, so its end is the next F7. The search starts after the
            // F0, and the 1 added below keeps the F7 in the message.
            const auto last = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(start) + 1, bytes.end(), 0xF7);
            if (last == bytes.end())
                return "Error: Unfinished SysEx: missing F7.";
            end = static_cast<size_t>(last - bytes.begin()) + 1;
        }
        else
        {
            end = start + MessageLength(status);
            // A message cut short at the end of the input is refused here, before the host is
            // handed a range that runs past the buffer.
            if (end > bytes.size())
                return "Error: bad midi message: length does not match status byte.";
        }
        mHost->SendMidiToStandaloneHost(bytes.data() + start, end - start);
        start = end;
    }
    return std::string();
}

void RemoteController::FillNoteNumbers()
{
    const auto& names = MidiTools::NoteNameTable();
    mNoteNumbers.reserve(kNamedNotes);
    // emplace keeps the first entry when a name occurs twice, so a repeated name stands for its
    // lowest note.
    for (size_t note = 0; note < kNamedNotes; ++note)
        mNoteNumbers.emplace(names[note], static_cast<uint8_t>(note));
}

std::string RemoteController::ExecuteNote(const Words& words, int complete)
{
    if (mHost == nullptr)
        return ConsoleTexts::kNoController;
    if (complete >= 1)
        return Complete(words, complete);
    if (!mHost->IsStandaloneHostAttached())
        return ConsoleTexts::kNotStandalone;
    // Even the shortest form, "note off 0 all", has four words, so words[1] to words[3] can be
    // read from here on.
    if (words.size() <= 3)
        return MidiUsageError("note");
    const bool on = words[1] == "on";
    if (!on && words[1] != "off")
        return "Error: expected 'on' or 'off' after 'note'";
    uint8_t channel = 0;
    std::string failure;
    if (!ParseBoundedValue(words[2], 15, channel, failure))
        return "Error: bad channel: " + failure;
    if (words[3] == "all")
    {
        if (on)
            return "Error: can't use 'all' for note on. Only note off.";
        if (words.size() > 4)
            return MidiUsageError("note");
        return SendMidiMessages({static_cast<uint8_t>(0xB0 + channel), kAllNotesOff, 0});
    }
    // Command, on/off and channel make three words and each note adds two, so a complete line has
    // an odd count of at least five, as in "note on 0 60 100".
    if (words.size() <= 4 || words.size() % 2 == 0)
        return MidiUsageError("note");
    // The name table is filled at the first note command that needs it and kept for the later
    // ones.
    if (mNoteNumbers.empty())
        FillNoteNumbers();
    // The messages are gathered first and sent after the loop, so a bad pair late in the line
    // means that none of its notes go out.
    std::vector<uint8_t> bytes;
    const uint8_t status = static_cast<uint8_t>((on ? 0x90 : 0x80) + channel);
    for (size_t i = 3; i + 1 < words.size(); i += 2)
    {
        uint8_t note = 0;
        uint8_t velocity = 0;
        // Names are looked up before numbers, and the match is exact, including case. A word that
        // is no name has to parse as 0 to 127.
        const auto named = mNoteNumbers.find(words[i]);
        if (named != mNoteNumbers.end())
            note = named->second;
        else if (!ParseBoundedValue(words[i], 127, note, failure))
            return "Error: bad note/velo : " + failure;
        if (!ParseBoundedValue(words[i + 1], 127, velocity, failure))
            return "Error: bad note/velo : " + failure;
        bytes.insert(bytes.end(), {status, note, velocity});
    }
    return SendMidiMessages(bytes);
}

std::string RemoteController::ExecuteCc(const Words& words, int complete)
{
    if (mHost == nullptr)
        return ConsoleTexts::kNoController;
    // Only the channel, word 1, has completions; the later words get an empty reply.
    if (complete != kExecute)
        return complete == 1 ? Complete(words, complete) : std::string();
    if (!mHost->IsStandaloneHostAttached())
        return ConsoleTexts::kNotStandalone;
    // Command and channel make two words and each controller adds a number and a value, so the
    // count must be even and at least four: "cc 0 7 100" sets controller 7 to 100 on channel 0.
    if (words.size() < 4 || words.size() % 2 == 1)
        return MidiUsageError("cc");
    uint8_t channel = 0;
    std::string failure;
    if (!ParseBoundedValue(words[1], 15, channel, failure))
        return "Error: bad channel: " + failure;
    std::vector<uint8_t> bytes;
    for (size_t i = 2; i + 1 < words.size(); i += 2)
    {
        uint8_t number = 0;
        uint8_t value = 0;
        if (!ParseBoundedValue(words[i], 127, number, failure) || !ParseBoundedValue(words[i + 1], 127, value, failure))
            return "Error: bad cc/value: " + failure;
        bytes.insert(bytes.end(), {static_cast<uint8_t>(0xB0 + channel), number, value});
    }
    return SendMidiMessages(bytes);
}

std::string RemoteController::ExecuteMidi(const Words& words, int complete)
{
    if (complete != kExecute)
        return std::string();
    if (mHost == nullptr)
        return ConsoleTexts::kNoController;
    // The words are joined before they are read, so spaces may fall anywhere: "90 3C 64", "903C64"
    // and "9 03C 64" give the same bytes.
    std::string digits;
    for (size_t i = 1; i < words.size(); ++i)
        digits += words[i];
    if (!mHost->IsStandaloneHostAttached())
        return ConsoleTexts::kNotStandalone;
    // Byte by byte, as the classic locale does: only ASCII letters change.
    for (char& c : digits)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (digits.empty())
        return "Error: empty midi message.";
    // This test is what lets HexDigit go without checks of its own.
    const bool hexadecimal = std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (!hexadecimal)
        return "Error: bad midi message: " + digits;
    if (digits.size() % 2 != 0)
        return "Error: bad midi message size (should be even): " + digits;
    // Pair by pair: the bytes cost the line's own length, nothing read from it is trusted.
    std::vector<uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    // The even size checked above guarantees that digits[i + 1] exists. For "3c" the byte is 3 *
    // 16 + 12 = 60.
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1])));
    return SendMidiMessages(bytes);
}
} // namespace WrapperLib
