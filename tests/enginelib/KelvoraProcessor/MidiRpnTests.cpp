/*
 * Checks how MIDI controller sequences are collected into RPN and NRPN messages, and how signed
 * relative values are converted to and from a parameter position. Tables of named cases drive most
 * of the tests. The assembly cases feed one collector controller by controller and read the
 * message only when the last one completes it. The decode and encode cases share descriptors built
 * by Linear, and each accepted encoding is decoded again to check that both directions agree.
 */
#include "enginelib/src/KelvoraProcessor/ProcessData/MidiRpn.h"

#include "enginelib/src/Params/ParamDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace WrapperLib;

namespace
{
// One controller event. Controllers 101 and 100 carry the upper and lower seven bits of an RPN
// number, 99 and 98 those of an NRPN number, and 6 and 38 the upper and lower seven bits of the
// value.
struct SCc
{
    uint32_t mController;
    uint32_t mValue;
    int32_t mChannel;
};

// A sequence with the result expected from its last event; results of earlier events are checked
// in the test body.
struct SAssemblyCase
{
    std::string mName;
    std::vector<SCc> mSequence;
    bool mCompletesOnLast;
    RpnMessage mExpected; // checked only when the last controller completes
};

class MidiRpnAssembly : public testing::TestWithParam<SAssemblyCase>
{
};

TEST_P(MidiRpnAssembly, CompletesOnlyOnFullSequences)
{
    const SAssemblyCase& c = GetParam();
    MidiRPN rpn;
    bool completed = false;
    for (size_t i = 0; i < c.mSequence.size(); ++i)
    {
        completed = rpn.ProcessController(c.mSequence[i].mController, c.mSequence[i].mValue,
                                          c.mSequence[i].mChannel);
        // Events before the last must not complete a message, except controller 6, which may do so
        // in mid-sequence: in RepeatedMsbKeepsLsb the first 6 already completes one.
        if (i + 1 < c.mSequence.size() && c.mSequence[i].mController != 6)
        {
            EXPECT_FALSE(completed) << "controller " << i;
        }
    }
    EXPECT_EQ(c.mCompletesOnLast, completed);
    if (!c.mCompletesOnLast)
        return;
    RpnMessage message;
    ASSERT_TRUE(rpn.GetMessage(message));
    EXPECT_EQ(c.mExpected.mParamNumber, message.mParamNumber);
    EXPECT_EQ(c.mExpected.mValue, message.mValue);
    EXPECT_EQ(c.mExpected.mIsNrpn, message.mIsNrpn);
    EXPECT_EQ(c.mExpected.mChannel, message.mChannel);
}

// Controller 6 completes a message only if 38 came before it. Number and value are upper × 128 +
// lower: in Nrpn14Bit 1 × 128 + 2 = 130 and 127 × 128 + 127 = 16383. The lower part stays for
// later messages, so a second 6 with 3 after 38 with 5 gives 389. A new number or another channel
// drops it. In RpnAfterNrpnNumber the upper 1 is kept, giving 131, and the latest number
// controller decides the kind.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MidiRpnAssembly,
    testing::Values(
        SAssemblyCase{"RpnZero", {{101, 0, 0}, {100, 0, 0}, {38, 0, 0}, {6, 2, 0}}, true, {0, 256, false, 0}},
        SAssemblyCase{"MsbBeforeLsb", {{101, 0, 0}, {100, 0, 0}, {6, 2, 0}, {38, 0, 0}}, false, {}},
        SAssemblyCase{"MsbBeforeLsbThenMsbAgain",
                      {{101, 0, 0}, {100, 0, 0}, {6, 2, 0}, {38, 5, 0}, {6, 3, 0}}, true, {0, 389, false, 0}},
        SAssemblyCase{"Nrpn14Bit", {{99, 1, 4}, {98, 2, 4}, {38, 127, 4}, {6, 127, 4}}, true, {130, 16383, true, 4}},
        SAssemblyCase{"RpnAfterNrpnNumber", {{99, 1, 4}, {100, 3, 4}, {38, 1, 4}, {6, 0, 4}}, true, {131, 1, false, 4}},
        SAssemblyCase{"OtherChannelClearsDataEntry", {{101, 0, 0}, {100, 0, 0}, {38, 0, 0}, {6, 2, 1}}, false, {}},
        SAssemblyCase{"NewNumberClearsDataEntry", {{101, 0, 0}, {38, 0, 0}, {100, 7, 0}, {6, 2, 0}}, false, {}},
        SAssemblyCase{"FreshCollectorNeedsNoNumber", {{38, 9, 2}, {6, 1, 2}}, true, {0, 137, false, 2}},
        SAssemblyCase{"RepeatedMsbKeepsLsb",
                      {{101, 0, 3}, {100, 1, 3}, {38, 4, 3}, {6, 1, 3}, {7, 100, 3}, {6, 2, 3}}, true, {1, 260, false, 3}},
        SAssemblyCase{"OtherControllersIgnored", {{7, 64, 0}, {1, 3, 0}}, false, {}}),
    [](const testing::TestParamInfo<SAssemblyCase>& info) { return info.param.mName; });

TEST(MidiRpn, ResetForgetsTheNumberAndResetValueTheDataEntry)
{
    MidiRPN rpn;
    rpn.ProcessController(101, 1, 0);
    rpn.ProcessController(100, 2, 0);
    rpn.ProcessController(38, 3, 0);
    rpn.Reset();
    // Reset has dropped the lower value part as well, so controller 6 alone completes nothing and
    // there is no message to fetch.
    EXPECT_FALSE(rpn.ProcessController(6, 4, 0));
    RpnMessage message;
    EXPECT_FALSE(rpn.GetMessage(message));

    MidiRPN other;
    other.ProcessController(99, 1, 0);
    other.ProcessController(98, 2, 0);
    other.ProcessController(38, 3, 0);
    other.ResetValue();
    // Without the value from controller 38, which ResetValue discarded, controller 6 does not
    // complete a message.
    EXPECT_FALSE(other.ProcessController(6, 4, 0));
}

// A descriptor whose position runs in a straight line from min to max. Decoding divides by scale
// and encoding multiplies by it, so a scale below 1 lets the signed fraction reach values beyond
// 1.
ParamDescriptor Linear(float min, float max, float scale = 1.0f, bool flipped = false)
{
    ParamDescriptor d;
    d.mMapping = MappingTools::PotardMapping(1, -1, min, max, 1.0f, 0.5f);
    d.mMapping.flipped = flipped;
    d.mRpnScaleFactor = scale;
    return d;
}

struct SDecodeCase
{
    std::string mName;
    uint32_t mValue;
    uint32_t mRange;
    ParamDescriptor mDescriptor;
    bool mAccepted;
    float mNormalised; // the untouched marker when refused
};

class SignedDecode : public testing::TestWithParam<SDecodeCase>
{
};

// Lies outside the positions 0 to 1, so a refused call that still wrote its output would be
// noticed.
constexpr float kUntouched = -7.0f;

TEST_P(SignedDecode, GivesThePosition)
{
    const SDecodeCase& c = GetParam();
    float normalised = kUntouched;
    EXPECT_EQ(c.mAccepted, MidiRelativeControl::DecodeDelta(c.mValue, c.mDescriptor, normalised, c.mRange));
    EXPECT_NEAR(c.mNormalised, normalised, 1e-5f);
}

// Values from half the range upwards are negative: 12288 - 16384 = -4096, and -4096 / 8192 = -0.5,
// which lies at 0.25 between -1 and 1. With seven bits, 112 gives -16 / 64 = -0.25 and so 0.375. A
// value equal to the range is refused, whereas a decoded value outside the parameter's limits is
// clamped: -0.5 on a parameter from 0 to 1 gives position 0.
INSTANTIATE_TEST_SUITE_P(
    Values, SignedDecode,
    testing::Values(
        SDecodeCase{"Half14", 4096, 16384, Linear(-1, 1), true, 0.75f},
        SDecodeCase{"MinusHalf14", 12288, 16384, Linear(-1, 1), true, 0.25f},
        SDecodeCase{"Zero14", 0, 16384, Linear(-1, 1), true, 0.5f},
        SDecodeCase{"MinusOne14", 8192, 16384, Linear(-1, 1), true, 0.0f},
        SDecodeCase{"LargestPositive14", 8191, 16384, Linear(-1, 1), true, (1.0f + 8191.0f / 8192.0f) / 2.0f},
        SDecodeCase{"OutOfRange14", 16384, 16384, Linear(-1, 1), false, kUntouched},
        SDecodeCase{"Half7", 32, 128, Linear(-1, 1), true, 0.75f},
        SDecodeCase{"MinusQuarter7", 112, 128, Linear(-1, 1), true, 0.375f},
        SDecodeCase{"MinusOne7", 64, 128, Linear(-1, 1), true, 0.0f},
        SDecodeCase{"OutOfRange7", 128, 128, Linear(-1, 1), false, kUntouched},
        SDecodeCase{"NegativeClampsToMin", 12288, 16384, Linear(0, 1), true, 0.0f},
        SDecodeCase{"ScaleFactorWidens", 4096, 16384, Linear(-1, 1, 0.5f), true, 1.0f},
        SDecodeCase{"Flipped", 4096, 16384, Linear(-1, 1, 1.0f, true), true, 0.25f},
        // A range above 1, reached through the scale factor: 0.5 / 0.0001 = 5000 Hz.
        SDecodeCase{"FrequencyRange", 4096, 16384, Linear(20, 20000, 0.0001f), true, (5000.0f - 20.0f) / 19980.0f},
        SDecodeCase{"FrequencyRangeBelowMin", 12288, 16384, Linear(20, 20000, 0.0001f), true, 0.0f}),
    [](const testing::TestParamInfo<SDecodeCase>& info) { return info.param.mName; });

struct SEncodeCase
{
    std::string mName;
    float mNormalised;
    uint32_t mRange;
    ParamDescriptor mDescriptor;
    bool mAccepted;
    uint16_t mValue; // the untouched marker when refused
};

class SignedEncode : public testing::TestWithParam<SEncodeCase>
{
};

// The refused cases use a range of 128, so 999 cannot be mistaken for an encoded value.
constexpr uint16_t kUntouchedValue = 999;

TEST_P(SignedEncode, GivesTheControllerValue)
{
    const SEncodeCase& c = GetParam();
    uint16_t value = kUntouchedValue;
    EXPECT_EQ(c.mAccepted, MidiRelativeControl::EncodeDelta(c.mDescriptor, value, c.mRange, c.mNormalised));
    EXPECT_EQ(c.mValue, value);
    if (!c.mAccepted)
        return;
    // What is encoded decodes back to about the same position.
    float back = -1.0f;
    ASSERT_TRUE(MidiRelativeControl::DecodeDelta(value, c.mDescriptor, back, c.mRange));
    // The tolerance grows as the range shrinks. It has to cover the case where 1 is lowered to 63:
    // that decodes to 63 / 64 = 0.984, an error of 0.0156 against an allowed 2.5 / 128 = 0.0195.
    EXPECT_NEAR(c.mNormalised, back, 2.5f / c.mRange);
}

// Encoding scales by half the range and wraps negative results: position 0.25 between -1 and 1 is
// -0.5, so -4096, stored as 16384 - 4096 = 12288. Positions outside 0 to 1 are refused, not
// clamped.
INSTANTIATE_TEST_SUITE_P(
    Values, SignedEncode,
    testing::Values(
        SEncodeCase{"OneIsLoweredTo63", 1.0f, 128, Linear(0, 1), true, 63},
        SEncodeCase{"Half7", 0.5f, 128, Linear(0, 1), true, 32},
        SEncodeCase{"Zero", 0.0f, 128, Linear(0, 1), true, 0},
        SEncodeCase{"MinusHalf14", 0.25f, 16384, Linear(-1, 1), true, 12288},
        SEncodeCase{"MinusOne14", 0.0f, 16384, Linear(-1, 1), true, 8192},
        // 10010 Hz × 8192 × 0.00005 = 4100.1.
        SEncodeCase{"FrequencyRange", 0.5f, 16384, Linear(20, 20000, 0.00005f), true, 4100},
        SEncodeCase{"AboveOne", 1.5f, 128, Linear(0, 1), false, kUntouchedValue},
        SEncodeCase{"BelowZero", -0.1f, 128, Linear(0, 1), false, kUntouchedValue}),
    [](const testing::TestParamInfo<SEncodeCase>& info) { return info.param.mName; });

TEST(SignedEncode, LargeValuesSaturateInsteadOfChangingSign)
{
    // 2 × 64 would be 128, which would read as -1 (or wrap to 0); the largest positive is 63.
    uint16_t value = 0;
    ASSERT_TRUE(MidiRelativeControl::EncodeDelta(Linear(0, 2), value, 128, 1.0f));
    EXPECT_EQ(63, value);
    // On the negative side -2 × 64 = -128 is held at -64, the lowest seven-bit value, which is
    // stored as 128 - 64 = 64.
    ASSERT_TRUE(MidiRelativeControl::EncodeDelta(Linear(-2, 0), value, 128, 0.0f));
    EXPECT_EQ(64, value);
}
} // namespace
