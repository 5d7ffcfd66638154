// note, cc and midi: what reaches the stand-alone host, message by message.

#include "ConsoleFixture.h"

#include <gmock/gmock.h>

using ConsoleTest::ConsoleFixture;
using testing::ElementsAre;

namespace
{
using Message = std::vector<uint8_t>;

// The reply to a `note` line whose argument count fits neither form, such as a note without a
// velocity or anything after `all`.
const std::string kNoteUsage = "Error: incorrect number of arguments in command 'note'.\nusage:\n"
                               "note on|off channel note velo [note velo ...] :\nnote off channel all :";

// Names count octaves from C-2 = 0, so a note is (octave + 2) * 12 + semitone: C3 is 5 * 12 = 60 =
// 0x3C, and the name and the number give the same message.
TEST_F(ConsoleFixture, NotesByNameOrNumberAreSentAsOneNoteOnEach)
{
    EXPECT_EQ(Run("note on 0 C3 100"), "");
    EXPECT_EQ(Run("note on 0 60 100"), "");
    // The second pair is refused, and the valid first pair is not sent either: the list below
    // holds no message from this line.
    EXPECT_EQ(Run("note off 15 C-2 0 G8 1"), "Error: bad note/velo : stoi");
    EXPECT_EQ(Run("note on 0 127 1"), "");
    // Two pairs give two messages in their order. The status is 0x80 + channel 15 = 0x8F, F#8 is
    // 10 * 12 + 6 = 126 = 0x7E, and the release velocity is passed on.
    EXPECT_EQ(Run("note off 15 C-2 0 F#8 1"), "");
    EXPECT_THAT(mHost.mStandalone.mMessages,
                ElementsAre(Message{0x90, 0x3C, 0x64}, Message{0x90, 0x3C, 0x64}, Message{0x90, 0x7F, 0x01},
                            Message{0x8F, 0x00, 0x00}, Message{0x8F, 0x7E, 0x01}));
}

TEST_F(ConsoleFixture, BadNoteLinesSendNothing)
{
    const std::string badChannel = "Error: bad channel: must be between 0 and 15.";
    // In libstdc++ the exception from std::stoi reads just "stoi", both for text that is no number
    // and for a number too large for an int, so those rows share one reply. A channel of -1 does
    // parse and fails the range check instead.
    ExpectReplies({
        {"note on 0 c3 100", "Error: bad note/velo : stoi"},
        {"note on 0 60 128", "Error: bad note/velo : must be between 0 and 127."},
        {"note on 0 60 100 61 99999999999", "Error: bad note/velo : stoi"},
        {"note on 16 60 1", badChannel},
        {"note on -1 60 100", badChannel},
        {"note on x 60 100", "Error: bad channel: stoi"},
        {"note on 0 all", "Error: can't use 'all' for note on. Only note off."},
        {"note off 0 all 1", kNoteUsage},
        {"note on 0 60", kNoteUsage},
        {"note on 0 60 1 62", kNoteUsage},
        {"note on 0", kNoteUsage},
        {"note up 0 60 1", "Error: expected 'on' or 'off' after 'note'"},
        {"cc 0 74", "Error: incorrect number of arguments in command 'cc'.\nusage:\n"
                    "cc channel number value [number value ...] :"},
        {"cc 0 74 64 71", "Error: incorrect number of arguments in command 'cc'.\nusage:\n"
                          "cc channel number value [number value ...] :"},
        {"cc 16 74 64", badChannel},
        {"cc 0 74 64 71 200", "Error: bad cc/value: must be between 0 and 127."},
        {"cc 0 x 64", "Error: bad cc/value: stoi"},
    });
    // Checked once for the whole table. Some rows begin with a valid pair, so a line must be
    // checked to its end before its first message goes out.
    EXPECT_TRUE(mHost.mStandalone.mMessages.empty());
}

TEST_F(ConsoleFixture, ControllersAndAllNotesOffAreSentMessageByMessage)
{
    // `all` becomes one controller message, number 123 (0x7B, All Notes Off), on the channel's
    // 0xB0 status, not a note off for each key.
    EXPECT_EQ(Run("note off 0 all"), "");
    EXPECT_EQ(Run("cc 0 74 64 71 0"), "");
    EXPECT_EQ(Run("cc 3 64 127"), "");
    EXPECT_THAT(mHost.mStandalone.mMessages, ElementsAre(Message{0xB0, 0x7B, 0x00}, Message{0xB0, 0x4A, 0x40},
                                                         Message{0xB0, 0x47, 0x00}, Message{0xB3, 0x40, 0x7F}));
}

TEST_F(ConsoleFixture, RawMidiIsSplitByItsStatusBytes)
{
    EXPECT_EQ(Run("midi 903c40"), "");
    EXPECT_EQ(Run("midi 90 3C 40"), "");
    // The status byte sets the length: 0xC0 takes one data byte, SysEx runs up to its F7, and F8
    // stands alone. Digits may be in either case, with or without spaces.
    EXPECT_EQ(Run("midi c005 F0 01 02 F7 f8"), "");
    EXPECT_THAT(mHost.mStandalone.mMessages,
                ElementsAre(Message{0x90, 0x3C, 0x40}, Message{0x90, 0x3C, 0x40}, Message{0xC0, 0x05},
                            Message{0xF0, 0x01, 0x02, 0xF7}, Message{0xF8}));
}

TEST_F(ConsoleFixture, RawMidiErrorsKeepWhatWentBefore)
{
    // No running status: the second data byte stands where a message starts.
    EXPECT_EQ(Run("midi 90 3c 40 3c 00"), "Error: bad midi message : should start with a status byte");
    // Unlike `note` and `cc`, a raw line sends each message as it is split off, so the complete
    // first one is out before the error is met.
    EXPECT_THAT(mHost.mStandalone.mMessages, ElementsAre(Message{0x90, 0x3C, 0x40}));
    // Emptied so that the check at the end speaks for the table alone.
    mHost.mStandalone.mMessages.clear();

    ExpectReplies({
        {"midi 90 3c", "Error: bad midi message: length does not match status byte."},
        {"midi 3c", "Error: bad midi message : should start with a status byte"},
        {"midi f0 01 02", "Error: Unfinished SysEx: missing F7."},
        {"midi 9", "Error: bad midi message size (should be even): 9"},
        {"midi 9G", "Error: bad midi message: 9g"},
        {"midi", "Error: empty midi message."},
        {"midi \"\"", "Error: empty midi message."},
    });
    EXPECT_TRUE(mHost.mStandalone.mMessages.empty());
}

TEST_F(ConsoleFixture, MidiNeedsTheStandaloneHost)
{
    mHost.mNotifier.DetachHost();
    // The last line is not valid hex, yet it gets the same reply: the host is looked for before
    // the bytes are read.
    for (const char* line : {"note on 0 60 100", "note off 0 all", "cc 0 74 64", "midi 903c40", "midi zz"})
        EXPECT_EQ(Run(line), "Error: midi commands only available in standalone.") << line;
}

TEST(StandaloneHostNotifierMidi, MessagesReachOnlyAnAttachedHost)
{
    ConsoleTest::RecordingStandaloneHost host;
    JuceKelvoraLib::StandaloneHostNotifier notifier;
    const uint8_t message[] = {0x90, 0x3C, 0x64};
    // Sent before a host is attached, this message is dropped, not kept for later: the host ends
    // up with just the one sent while it was attached.
    notifier.SendMidiToHost(message, sizeof(message));
    notifier.AttachHost(&host);
    notifier.SendMidiToHost(message, sizeof(message));
    notifier.DetachHost();
    notifier.SendMidiToHost(message, sizeof(message));
    EXPECT_THAT(host.mMessages, ElementsAre(Message{0x90, 0x3C, 0x64}));
}
} // namespace
