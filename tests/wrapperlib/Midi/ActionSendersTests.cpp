// What an action and a value put on the wire: the bytes of each sender through ExecuteAction,
// and what ExecuteAction refuses.

#include "MidiOwnerFake.h"

#include "ControllersDescriptionFiles.h"
#include "CoreTestSupport.h"

#include "wrapperlib/src/Midi/ActionSenders.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "basictools/mididevices/SysExIds.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace
{
using ControllersTest::Bytes;
using WrapperLib::OutputMidiManager;
using WrapperLib::ParamValue;
using Action = OutputMidiManager::Action;

constexpr uint32_t kLinear = 10;   // 0..1
constexpr uint32_t kBipolar = 11;  // -1..1
constexpr uint32_t kHalf = 12;     // 0..0.5
constexpr uint32_t kScaled = 13;   // 0..1, scale factor 8
constexpr uint32_t kFlipped = 14;  // 0..1 inverted

// The frame puts four bytes before the body, so body byte i sits at index 4 + i of the message.
// The display tests rely on this when they size and index a message.
Bytes SysEx(std::vector<uint8_t> body)
{
    Bytes bytes{0xF0, kSysExManufacturerId[0], kSysExManufacturerId[1], kSysExManufacturerId[2]};
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(0xF7);
    return bytes;
}

// Item and value go in unmasked, so a row names the bytes it expects on the wire: item 200 under
// protocol 1 is written as 0x48. The LED helpers below each differ from the value helper of their
// protocol in one byte, 0x08 for 0x02 in protocol 1 and 0x11 for 0x00 in protocol 2.
Bytes P1Value(uint8_t item, uint8_t value) { return SysEx({0x02, 0x02, 0x03, item, value}); }
Bytes P2Value(uint8_t item, uint8_t value) { return SysEx({0x7F, 0x42, 0x02, 0x00, 0x00, item, value}); }
Bytes P1Led(uint8_t item, uint8_t value) { return SysEx({0x02, 0x08, 0x03, item, value}); }
Bytes P2Color(uint8_t item, uint8_t value) { return SysEx({0x7F, 0x42, 0x02, 0x00, 0x11, item, value}); }

// The four Control Changes of a 14-bit RPN (or NRPN) on a channel's status byte.
std::vector<Bytes> Rpn(uint8_t status, uint32_t number, uint32_t n, bool nrpn = false)
{
    // The low seven bits come before the high ones, for the number and then for the data, and the
    // comparison holds the sender to that order. Number 300 splits into 44 and 2, as 2 x 128 + 44
    // = 300, and data 8191 into 127 and 63. A number of 16384 or more would no longer fit two data
    // bytes.
    return {{status, static_cast<uint8_t>(nrpn ? 0x62 : 0x64), static_cast<uint8_t>(number & 0x7F)},
            {status, static_cast<uint8_t>(nrpn ? 0x63 : 0x65), static_cast<uint8_t>(number >> 7)},
            {status, 0x26, static_cast<uint8_t>(n & 0x7F)},
            {status, 0x06, static_cast<uint8_t>(n >> 7)}};
}

// An item id of 0 goes with a list in items. The default on value of -1 leaves the sender to
// derive the value from the float. The param matters to the RPN and NRPN rows, where it picks the
// mapping.
Action Make(uint32_t type, uint32_t version, uint32_t item, std::vector<uint32_t> items = {}, int32_t onValue = -1,
            uint32_t param = 0)
{
    Action action;
    action.mType = type;
    action.mVersion = version;
    action.mItemId = item;
    action.mItems = std::move(items);
    action.mOnValue = onValue;
    action.mParamId = param;
    return action;
}

ParamValue Data(const std::string& text)
{
    // The size is passed along, so a 0 byte inside the text is part of the value and reaches the
    // sender.
    return ParamValue(text.data(), text.size());
}

class ActionSendersTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\ninternal error\n");
        // The RPN rows turn a position into a value through these ranges: position 0 of kBipolar
        // is -1, position 0 of the inverted kFlipped is 1, and position 0.6 of kHalf is 0.3.
        mOwner.AddDescriptor(kLinear, 0.0f, 1.0f);
        mOwner.AddDescriptor(kBipolar, -1.0f, 1.0f);
        mOwner.AddDescriptor(kHalf, 0.0f, 0.5f);
        mOwner.AddDescriptor(kScaled, 0.0f, 1.0f, 8.0f);
        mOwner.AddDescriptor(kFlipped, 0.0f, 1.0f, 1.0f, true);
    }

    // Gives the manager a recording output, runs one action and returns its messages in sending
    // order. Record has to come first, since ExecuteAction without an output sends and logs
    // nothing. The block count is kept in mBlocks, where it describes the latest call only.
    std::vector<Bytes> Sent(const Action& action, const ParamValue& value)
    {
        const auto port = ControllersTest::Record(mManager);
        mManager.ExecuteAction(action, value);
        mBlocks = port->mBlocks;
        return port->mMessages;
    }

    // Searches every line the sink holds, those of earlier calls in the same test included, so the
    // part looked for should be one that only the call under test can write.
    bool Logged(const std::string& part) const
    {
        for (const std::string& line : SinkLines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared before the manager, which holds its address: the owner is built first and destroyed
    // last.
    MidiTest::OwnerFake mOwner;
    OutputMidiManager mManager{&mOwner};
    int mBlocks = 0;
};

// mBytes lists whole messages in the order they must leave; an empty list means the action sends
// nothing.
struct SSendCase
{
    const char* mWhat;
    Action mAction;
    ParamValue mValue;
    std::vector<Bytes> mBytes;
};

TEST_F(ActionSendersTest, EachSenderPutsItsBytesOnTheOutput)
{
    using A = Action;
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // SysEx closes the message, so the closing byte is taken off, the second line is filled to 16
    // columns (6 letters and 10 spaces), and the line's 0 and the closing byte are put back. The
    // first line, ended by the line feed, gets no fill.
    Bytes display = SysEx({0x7F, 0x42, 0x04, 0x00, 0x60, 0x01, 'P', 'a', 'd', ' ', '1', 0x00, 0x02, 'C', 'u', 't', 'o',
                           'f', 'f'});
    display.pop_back();
    display.insert(display.end(), 10, ' ');
    display.insert(display.end(), {0x00, 0xF7});
    Bytes longDisplay = SysEx({0x7F, 0x42, 0x04, 0x00, 0x60, 0x01});
    longDisplay.pop_back();
    // The first 16 bytes make line one, and the remaining four go to line two with 12 spaces
    // behind them.
    longDisplay.insert(longDisplay.end(), twenty.begin(), twenty.begin() + 16);
    longDisplay.insert(longDisplay.end(), {0x00, 0x02, 'Q', 'R', 'S', 'T'});
    longDisplay.insert(longDisplay.end(), 12, ' ');
    longDisplay.insert(longDisplay.end(), {0x00, 0xF7});

    // Value rows follow the integer part of v x 128: 0.5 gives 64, 0.005 gives 0.64 and so 0, and
    // 1.0 gives 128, cut to 127. A list first turns off each entry that names an item, then turns
    // on the selected one. In {3, 0, 7} position 2 ends with item 7 on, while position 1 is the
    // entry 0, which has no message, so both items stay off.
    const std::vector<SSendCase> cases = {
        {"p1 value", Make(A::kSetValue, 1, 5), 0.5f, {P1Value(5, 0x40)}},
        {"p2 value", Make(A::kSetValue, 2, 5), 0.5f, {P2Value(5, 0x40)}},
        {"128 clamps to 127", Make(A::kSetValue, 1, 5), 1.0f, {P1Value(5, 0x7F)}},
        {"below 1 is 0", Make(A::kSetValue, 1, 5), 0.005f, {P1Value(5, 0x00)}},
        // The integer part of v x 128 before the clamp: 126.x is 126, 127.x is 127.
        {"126.5 is 126", Make(A::kSetValue, 1, 5), 0.98828125f, {P1Value(5, 126)}},
        {"just above 126 is 126", Make(A::kSetValue, 1, 5), 0.9844f, {P1Value(5, 126)}},
        {"127 is 127", Make(A::kSetValue, 1, 5), 0.9921875f, {P1Value(5, 0x7F)}},
        {"1 is 1", Make(A::kSetValue, 1, 5), 0.0078125f, {P1Value(5, 1)}},
        {"below 0 is 0", Make(A::kSetValue, 1, 5), -3.0f, {P1Value(5, 0x00)}},
        {"above 1 is 127", Make(A::kSetValue, 1, 5), 40.0f, {P1Value(5, 0x7F)}},
        {"NaN sends nothing", Make(A::kSetValue, 1, 5), std::nanf(""), {}},
        {"infinity sends nothing", Make(A::kSetValue, 1, 5), std::numeric_limits<float>::infinity(), {}},
        {"NaN selects no list entry", Make(A::kSetValue, 1, 0, {3, 0, 7}), std::nanf(""), {}},
        {"the on value", Make(A::kSetValue, 1, 5, {}, 9), 0.2f, {P1Value(5, 9)}},
        {"protocol 1 masks the item", Make(A::kSetValue, 1, 200), 0.5f, {P1Value(0x48, 0x40)}},
        {"a hand-made p2 item above 127 is never sent", Make(A::kSetValue, 2, 200), 0.5f, {}},
        {"list, position 1 holds no item", Make(A::kSetValue, 1, 0, {3, 0, 7}), 0.5f, {P1Value(3, 0), P1Value(7, 0)}},
        {"list, position 2", Make(A::kSetValue, 1, 0, {3, 0, 7}), 0.9f,
         {P1Value(3, 0), P1Value(7, 0), P1Value(7, 0x7F)}},
        {"empty list", Make(A::kSetValue, 1, 0), 0.9f, {}},
        {"LED at 0.5 is off", Make(A::kSetLed, 1, 2, {}, 9), 0.5f, {P1Led(2, 0)}},
        {"LED above 0.5 is the on value", Make(A::kSetLed, 1, 2, {}, 9), 0.51f, {P1Led(2, 9)}},
        {"LED colour lights every listed item", Make(A::kSetLedColor, 2, 0, {4, 6}), 0.0f,
         {P2Color(4, 0x7F), P2Color(6, 0x7F)}},
        {"display, two lines", Make(A::kLcd, 2, 0), Data("Pad 1\nCutoff"), {display}},
        {"display, 20 bytes without a line feed", Make(A::kLcd, 2, 0), Data(twenty), {longDisplay}},
        {"display of a float", Make(A::kLcd, 2, 0), 0.5f, {}},
        {"rpn, 1", Make(A::kRpn, 1, 5, {}, -1, kLinear), 1.0f, Rpn(0xB0, 5, 8191)},
        {"rpn, 0.5", Make(A::kRpn, 1, 5, {}, -1, kLinear), 0.5f, Rpn(0xB0, 5, 4095)},
        {"rpn, 0", Make(A::kRpn, 2, 5, {}, -1, kLinear), 0.0f, Rpn(0xB0, 5, 0)},
        {"rpn, -1 in two's complement", Make(A::kRpn, 1, 5, {}, -1, kBipolar), 0.0f, Rpn(0xB0, 5, 8192)},
        {"rpn, inverted", Make(A::kRpn, 1, 5, {}, -1, kFlipped), 0.0f, Rpn(0xB0, 5, 8191)},
        {"nrpn, item 300", Make(A::kNrpn, 1, 300, {}, -1, kLinear), 1.0f, Rpn(0xB0, 300, 8191, true)},
        // The position is checked against 0..1, the mapping's bounds apply to the mapped value.
        {"rpn mapped 0..0.5 at 0.6", Make(A::kRpn, 1, 5, {}, -1, kHalf), 0.6f, Rpn(0xB0, 5, 2457)},
        {"rpn above 1", Make(A::kRpn, 1, 5, {}, -1, kLinear), 1.5f, {}},
        // A learned key: channel × 16384 + number.
        {"rpn on channel 2", Make(A::kRpn, 1, 16384 + 5, {}, -1, kLinear), 1.0f, Rpn(0xB1, 5, 8191)},
        {"rpn past 14 bits", Make(A::kRpn, 1, 5, {}, -1, kScaled), 1.0f, {}},
        // A learned controller's c / 127 comes back as c.
        {"cc 21 at 0.5", Make(A::kControlChange, 1, 21), 0.5f, {{0xB0, 21, 64}}},
        {"cc 28 at 100 / 127", Make(A::kControlChange, 1, 28), 100.0f / 127.0f, {{0xB0, 28, 100}}},
        {"cc at 1", Make(A::kControlChange, 1, 22), 1.0f, {{0xB0, 22, 127}}},
        {"cc clamps below 0", Make(A::kControlChange, 1, 22), -2.0f, {{0xB0, 22, 0}}},
        {"cc's on value", Make(A::kControlChange, 1, 22, {}, 9), 0.7f, {{0xB0, 22, 9}}},
        {"cc of NaN", Make(A::kControlChange, 1, 22), std::nanf(""), {}},
        {"a hand-made cc above 127 is never sent", Make(A::kControlChange, 1, 200), 0.5f, {}},
    };
    for (const SSendCase& row : cases)
        EXPECT_EQ(Sent(row.mAction, row.mValue), row.mBytes) << row.mWhat;
    // Checks the two hand-built messages themselves: 4 + 5 + 1 + 5 + 1 + 1 + 16 + 1 + 1 = 35 for
    // the short text, and 46 for the long one, whose first line has 16 letters where the other has
    // 5.
    EXPECT_EQ(display.size(), 35u);
    EXPECT_EQ(longDisplay.size(), 46u);
    // Sent again because mBlocks belongs to the last call, and the last row of the table sends
    // nothing.
    Sent(Make(A::kNrpn, 1, 300, {}, -1, kLinear), 1.0f);
    EXPECT_EQ(mBlocks, 1) << "the four Control Changes go as one block";
}

// The instance's own mapping of the parameter (a layout changed it), not the description's.
TEST_F(ActionSendersTest, AnRpnGoesThroughTheInstancesOwnMapping)
{
    // The description of kLinear would take 0.6 to 0.6 x 8191, cut to 4914. The owner's mapping
    // halves the value to 0.3, which gives 2457, so the two sources cannot be confused.
    mOwner.mOwnMappings[kLinear] = Kelvora::MappingTools::PotardMapping(1, -1, 0.0f, 0.5f, 1.0f, 0.5f);
    EXPECT_EQ(Sent(Make(Action::kRpn, 1, 5, {}, -1, kLinear), 0.6f), Rpn(0xB0, 5, 2457));
}

TEST_F(ActionSendersTest, TheDisplayMessageNeverGrowsPastItsLinesWhateverTheData)
{
    // High bytes are masked, a 0 ends the line, and a huge value reads only its first lines.
    std::string text(5000, 'x');
    text[2] = static_cast<char>(0xC1);
    text[20] = '\0';
    const std::vector<Bytes> sent = Sent(Make(Action::kLcd, 2, 0), Data(text));
    ASSERT_EQ(sent.size(), 1u);
    // The sum follows the message: frame start, command bytes, line number, 16 characters, 0, line
    // number, 4 characters, 0, frame end. The second line stops at text[20] and gets no spaces,
    // unlike a line that stops because the data ran out.
    EXPECT_EQ(sent[0].size(), 4u + 5u + 1u + 16u + 1u + 1u + 4u + 1u + 1u);
    // Index 9 holds the first line number, so text[2] lands at 12. 0xC1 without its high bit is
    // 0x41.
    EXPECT_EQ(sent[0][9 + 3], 0x41);
    // Leaves out the first and last byte, the SysEx start and end, which are the two allowed to
    // have the high bit set. Any other such byte would be read as a status byte and break the
    // message.
    for (size_t i = 1; i + 1 < sent[0].size(); ++i)
        EXPECT_LT(sent[0][i], 0x80) << "byte " << i;
}

TEST_F(ActionSendersTest, ExecuteActionRefusesWhatItCannotSend)
{
    // No output: nothing sent, nothing logged.
    const size_t before = SinkLines().size();
    // Has to run before the first call of Sent, which gives the manager an output. The unknown
    // version 3 on the next line stays silent too, so the missing output is found before the
    // version is looked at.
    mManager.ExecuteAction(Make(Action::kSetValue, 1, 5), 0.5f);
    mManager.ExecuteAction(Make(Action::kSetValue, 3, 5), 0.5f);
    EXPECT_EQ(SinkLines().size(), before);

    EXPECT_TRUE(Sent(Make(Action::kSetValue, 3, 5), 0.5f).empty());
    EXPECT_TRUE(Logged("OutputMidiManager: Unknown protocol version '3'"));
    // No sender has type 8. The refusal is a log line and not an exception, so the caller goes on.
    EXPECT_TRUE(Sent(Make(8, 1, 5), 0.5f).empty());
    EXPECT_TRUE(Logged("OutputMidiManager: Unknown action"));
    EXPECT_TRUE(Sent(Make(Action::kSetLedColor, 1, 5), 0.5f).empty());
    EXPECT_TRUE(Logged("OutputMidiManager: No action set_led_color for protocol version 1"));

    // A data value for a float sender reads as 0.
    EXPECT_EQ(Sent(Make(Action::kSetValue, 1, 5), Data("ab")), (std::vector<Bytes>{P1Value(5, 0)}));
    EXPECT_TRUE(Logged("GetFloat called on a ParamValue containing data."));

    // "send_current_values" is the owner's paced walk.
    EXPECT_TRUE(Sent(Make(Action::kSendCurrentValues, 1, 0), 1.0f).empty());
    // ExecuteAction sends nothing itself here; it asks the owner once, and the fake counts the
    // request.
    EXPECT_EQ(mOwner.mValueWalks, 1);
}

TEST_F(ActionSendersTest, TheBytesGoToTheDebugLineOnlyWhenItIsWritten)
{
    Sent(Make(Action::kSetValue, 1, 5), 0.5f);
    // Three times two hex digits and a space make 9 characters, which fit the buffer with the
    // closing 0.
    char id[16];
    std::snprintf(id, sizeof(id), "%02x %02x %02x ", kSysExManufacturerId[0], kSysExManufacturerId[1],
                  kSysExManufacturerId[2]);
    EXPECT_TRUE(Logged(std::string("f0 ") + id + "02 02 03 05 40 f7 "));
    EXPECT_TRUE(Logged("SetValue: itemid 5, value 64 (float val: 0.5)"));
    Configure("LogInRelease 1\nmidi info\n");
    // Counted after Configure, so that only lines written by the action could change the number.
    // The message must still go out when its debug line does not.
    const size_t before = SinkLines().size();
    EXPECT_EQ(Sent(Make(Action::kSetValue, 1, 5), 0.5f).size(), 1u);
    EXPECT_EQ(SinkLines().size(), before);
}
} // namespace
