// The notifier's own side of the NKS hosts' protocol: what it sends a capable host, what it
// refuses to send, and the capability text it answers.
#include "platform/vst2/NksHostNotifier.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// One callback as the host received it, compared field by field, so a test can match the whole
// sequence with one vector.
struct SNksCall
{
    int32_t mOpcode;
    int32_t mIndex;
    intptr_t mValue;
    // A copy, since the sender's buffer need not outlive the call.
    std::vector<uint8_t> mBytes;
    float mOpt;
    bool operator==(const SNksCall& other) const
    {
        return mOpcode == other.mOpcode && mIndex == other.mIndex && mValue == other.mValue &&
               mBytes == other.mBytes && mOpt == other.mOpt;
    }
};

struct SNksHost
{
    intptr_t mCapable = 1;
    intptr_t mVendorAnswer = 1;
    Vst2::Effect* mSeenEffect = nullptr;
    std::vector<std::string> mCanDos;
    std::vector<SNksCall> mCalls;
};

// The callback has no parameter for user data, so the recorder and the tests share this one static
// host.
SNksHost& NksHost()
{
    static SNksHost host;
    return host;
}

intptr_t RecordingNksHost(Vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    NksHost().mSeenEffect = effect;
    if (opcode == Vst2::kHostCanDo)
    {
        NksHost().mCanDos.emplace_back(static_cast<const char*>(ptr));
        // Other questions get 0, so a misspelt capability text makes the send fail.
        return NksHost().mCanDos.back() == "NIMKPIVendorSpecificCallbacks" ? NksHost().mCapable : 0;
    }
    // value is used as the byte count; zero or a negative value gives an empty copy.
    const auto* bytes = static_cast<const uint8_t*>(ptr);
    NksHost().mCalls.push_back({opcode, index, value,
                                std::vector<uint8_t>(bytes, bytes + (value > 0 ? value : 0)), opt});
    return opcode == Vst2::kHostVendorSpecific ? NksHost().mVendorAnswer : 0;
}

class NksHostNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The static host outlives each test, so calls and answers from an earlier one must be
        // cleared.
        NksHost() = SNksHost();
        mEffect.flags = Vst2::kFlagIsSynth | Vst2::kFlagHasEditor;
    }
    // Declared before mNotifier, which is built from its address.
    Vst2::Effect mEffect;
    Vst2::NKSHostNotifier mNotifier{&mEffect, &RecordingNksHost};
};
} // namespace

TEST_F(NksHostNotifierTest, EachPropertyGoesToACapableHostAsOneKiCall)
{
    EXPECT_TRUE(mNotifier.SendProperty20(1, 2));
    EXPECT_TRUE(mNotifier.SendProperty19(3, 4));
    EXPECT_TRUE(mNotifier.SendProperty22(5));
    // The low byte of each index matches the number in the method's name (0x14 is 20, 0x13 is 19,
    // 0x16 is 22), and the value is the count of bytes passed.
    EXPECT_EQ(NksHost().mCalls, (std::vector<SNksCall>{{Vst2::kHostVendorSpecific, 0x4B490014, 2, {1, 2}, 0.0f},
                                                        {Vst2::kHostVendorSpecific, 0x4B490013, 2, {3, 4}, 0.0f},
                                                        {Vst2::kHostVendorSpecific, 0x4B490016, 1, {5}, 0.0f}}));
    EXPECT_EQ(NksHost().mSeenEffect, &mEffect);
    // The host is asked before every send.
    EXPECT_EQ(NksHost().mCanDos, std::vector<std::string>(3, "NIMKPIVendorSpecificCallbacks"));
}

TEST_F(NksHostNotifierTest, ASendIsTrueOnlyWhenTheHostAnswersOne)
{
    // Non-zero is not enough: 2 and -1 count as failure just as 0 does, though the call has
    // already reached the host.
    for (const intptr_t answer : {0, 2, -1})
    {
        NksHost().mVendorAnswer = answer;
        EXPECT_FALSE(mNotifier.SendProperty20(1, 2)) << answer;
    }
    EXPECT_EQ(NksHost().mCalls.size(), 3u) << "each was sent";
}

TEST_F(NksHostNotifierTest, NothingIsSentWithoutACapableHostAnEditorAnEffectOrACallback)
{
    for (const intptr_t capable : {0, -1})
    {
        NksHost().mCapable = capable;
        EXPECT_FALSE(mNotifier.SendProperty20(1, 2)) << capable;
    }
    NksHost().mCapable = 1;
    // The notifier already exists, so the refusal shows that it reads the flags at send time, not
    // when built.
    mEffect.flags &= ~Vst2::kFlagHasEditor;
    EXPECT_FALSE(mNotifier.SendProperty22(5));
    // Put back so the editor flag cannot be what refuses the send without a callback.
    mEffect.flags |= Vst2::kFlagHasEditor;
    Vst2::NKSHostNotifier withoutEffect(nullptr, &RecordingNksHost);
    EXPECT_FALSE(withoutEffect.SendProperty19(3, 4));
    Vst2::NKSHostNotifier withoutCallback(&mEffect, nullptr);
    EXPECT_FALSE(withoutCallback.SendProperty19(3, 4));
    EXPECT_TRUE(NksHost().mCalls.empty());
}

TEST(NksHostNotifierCanDo, OnlyTheExactTextIsAnswered)
{
    EXPECT_TRUE(Vst2::NKSHostNotifier::HandlesCanDo("NKSCallbacks"));
    for (const char* text : {"NKSCallbacks ", "nkscallbacks", "NKSCallback", ""})
        EXPECT_FALSE(Vst2::NKSHostNotifier::HandlesCanDo(text)) << '"' << text << '"';
    EXPECT_FALSE(Vst2::NKSHostNotifier::HandlesCanDo(nullptr));
}

TEST(NksHostNotifierSet, AViewModeFromAnUnalignedBufferIsReadWhole)
{
    Vst2::NKSHostNotifier notifier;
    // With storage aligned to 8, storage + 1 cannot be aligned for an int32_t, so the value has to
    // be copied in bytewise.
    alignas(8) uint8_t storage[8] = {};
    const int32_t compact = 2;
    std::memcpy(storage + 1, &compact, sizeof(compact));
    // Capture must start before the call, as the view mode is reported on stdout.
    testing::internal::CaptureStdout();
    EXPECT_EQ(notifier.HandleVendorSpecific(0x6E69000D, 4, storage + 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Set the plugin to compact view\n");
    EXPECT_TRUE(notifier.ViewModeChanged());
}
