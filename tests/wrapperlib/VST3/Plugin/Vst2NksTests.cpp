// An NKS host's vendor-specific calls through the VST2 entry: the host reads and describes
// the plug-in's properties and sets its view mode and the host version; sizes the host gives
// bound what is written.
#include "Vst2TestSupport.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Vst2Test;

namespace
{
// Sends vendor-specific opcodes to an opened effect and checks the answer, the buffer and the
// printed text. Get, Describe and Set build the index from a selector and a property id; the value
// argument carries the buffer's size and the pointer the buffer itself. Buffers start out filled
// with a marker byte, so a write past the allowed size shows up in the comparison. All rows run
// against one instance, and the view mode they set is checked through the notifier at the end.
class NksController : public WrapperLib::BaseController
{
public:
    NksController() { LocateDescriptionFiles("Vexo V.so"); }
};

// The selector fills the upper 16 bits and the id the lower 16; the shift binds tighter than the
// or. Get(12) is 0x4E49000C, Describe(12) 0x4E69000C and Set(12) 0x6E69000C.
constexpr int32_t Get(int32_t id) { return 0x4E49 << 16 | id; }
constexpr int32_t Describe(int32_t id) { return 0x4E69 << 16 | id; }
constexpr int32_t Set(int32_t id) { return 0x6E69 << 16 | id; }
constexpr uint8_t kUntouched = 0xAB;

// Copies the value in the machine's own byte order. The template argument fixes the length, so
// rows name it explicitly: Bytes<int32_t>(3) has 4 bytes, Bytes<int64_t>(1) has 8.
template <class T>
std::vector<uint8_t> Bytes(T value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Nine bytes in all: the property's size as 8 bytes, then one byte telling whether it can be set.
// DescribeAnswer(4, 1) describes a settable property of 4 bytes.
std::vector<uint8_t> DescribeAnswer(int64_t size, uint8_t settable)
{
    std::vector<uint8_t> bytes = Bytes(size);
    bytes.push_back(settable);
    return bytes;
}

struct SVendorCase
{
    const char* mWhat;
    int32_t mIndex;
    // The size announced to the plug-in, which may differ from the real length of mBuffer; that is
    // how a row checks the bounds.
    intptr_t mValue;
    // The buffer handed over (none when mHasBuffer is false); what it holds afterwards.
    bool mHasBuffer;
    std::vector<uint8_t> mBuffer;
    intptr_t mAnswer;
    std::vector<uint8_t> mAfter;
    std::string mOutput;
};

std::vector<uint8_t> Fill(size_t size) { return std::vector<uint8_t>(size, kUntouched); }

// Then(Bytes<int32_t>(3), 4) gives 8 bytes: the four of the value, then four marker bytes that
// must have survived.
std::vector<uint8_t> Then(std::vector<uint8_t> head, size_t untouchedTail)
{
    head.insert(head.end(), untouchedTail, kUntouched);
    return head;
}

class Vst2NksTest : public InstalledFixture
{
protected:
    intptr_t Vendor(int32_t index, intptr_t value, void* ptr)
    {
        return mEffect->dispatcher(mEffect, Vst2::kEffVendorSpecific, index, value, ptr, 0.0f);
    }
};
} // namespace

TEST_F(Vst2NksTest, VendorSpecificCallsAreAnsweredByTheirSelectorIdAndSize)
{
    ASSERT_NE(Open<NksController>(), nullptr);
    const std::vector<SVendorCase> cases = {
        {"get 12", Get(12), 4, true, Fill(4), 1, Bytes<int32_t>(3), ""},
        {"get 13", Get(13), 4, true, Fill(4), 1, Bytes<int32_t>(0), ""},
        {"get 28", Get(28), 1, true, Fill(1), 1, {1}, ""},
        {"get 32", Get(32), 8, true, Fill(8), 1, Bytes<int64_t>(1), ""},
        {"get 32 without a buffer", Get(32), 8, false, {}, 0, {}, ""},
        {"get 22 is described, never read", Get(22), 1, true, Fill(1), 0, Fill(1), ""},
        {"get 99", Get(99), 4, true, Fill(4), 0, Fill(4), ""},
        {"describe 22", Describe(22), 9, true, Fill(9), 1, DescribeAnswer(1, 0), ""},
        {"describe 13", Describe(13), 9, true, Fill(9), 1, DescribeAnswer(4, 1), ""},
        {"describe 32", Describe(32), 9, true, Fill(9), 1, DescribeAnswer(8, 1), ""},
        {"describe 12 without a buffer", Describe(12), 0, false, {}, 1, {}, ""},
        {"describe 99", Describe(99), 9, true, Fill(9), 0, Fill(9), ""},
        {"set 13 big", Set(13), 4, true, Bytes<int32_t>(1), 1, Bytes<int32_t>(1), "Set the plugin to big view\n"},
        {"set 13 compact", Set(13), 4, true, Bytes<int32_t>(2), 1, Bytes<int32_t>(2),
         "Set the plugin to compact view\n"},
        {"set 13 0", Set(13), 4, true, Bytes<int32_t>(0), 1, Bytes<int32_t>(0),
         "Set the plugin to not embedded view\n"},
        {"set 13 7", Set(13), 4, true, Bytes<int32_t>(7), 1, Bytes<int32_t>(7),
         "Set the plugin to not embedded view\n"},
        {"set 32", Set(32), 8, true, Bytes<uint64_t>(20251231), 1, Bytes<uint64_t>(20251231),
         "Current host version is: 20251231\n"},
        {"set 32 of 4 bytes", Set(32), 4, true, Bytes<int32_t>(5), 0, Bytes<int32_t>(5), ""},
        {"set 13 without a buffer", Set(13), 4, false, {}, 0, {}, ""},
        {"an unknown selector", 0x4E4A << 16 | 12, 4, true, Fill(4), 0, Fill(4), ""},
        // The host's size bounds what is written; 0 means none given, and the announced
        // size is written.
        {"get 12 into 2 bytes", Get(12), 2, true, Fill(8), 0, Fill(8), ""},
        {"get 12 without a size", Get(12), 0, true, Fill(8), 1, Then(Bytes<int32_t>(3), 4), ""},
        {"get 12 into 8 bytes", Get(12), 8, true, Fill(8), 1, Then(Bytes<int32_t>(3), 4), ""},
        {"describe 13 into 8 bytes", Describe(13), 8, true, Fill(9), 0, Fill(9), ""},
        {"describe 13 without a size", Describe(13), 0, true, Fill(9), 1, DescribeAnswer(4, 1), ""},
    };
    for (const SVendorCase& test : cases)
    {
        // A copy per row, as the call may write into it while the table stays const.
        std::vector<uint8_t> buffer = test.mBuffer;
        testing::internal::CaptureStdout();
        const intptr_t answer = Vendor(test.mIndex, test.mValue, test.mHasBuffer ? buffer.data() : nullptr);
        // Capturing ends before the expectations run; otherwise their failure messages would land
        // in the captured text.
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(answer, test.mAnswer) << test.mWhat;
        EXPECT_EQ(buffer, test.mAfter) << test.mWhat;
        EXPECT_EQ(output, test.mOutput) << test.mWhat;
    }
    // Reported once the set rows for property 13 have run; the other test, which sets nothing,
    // expects false.
    EXPECT_TRUE(Wrapper().GetNksNotifier().ViewModeChanged());
}

TEST_F(Vst2NksTest, OnlyTheNksHostsCapabilityIsClaimedAndOtherOpcodesKeepTheirAnswers)
{
    ASSERT_NE(Open<NksController>(), nullptr);
    // Writable arrays, because the opcode's pointer argument isn't const and can't take a string
    // literal.
    char nks[] = "NKSCallbacks";
    char spaced[] = "NKSCallbacks ";
    char lower[] = "nkscallbacks";
    EXPECT_EQ(Dispatch(Vst2::kEffCanDo, 0, nks), 1);
    // The match is exact: a trailing space or different case is enough to get 0.
    EXPECT_EQ(Dispatch(Vst2::kEffCanDo, 0, spaced), 0);
    EXPECT_EQ(Dispatch(Vst2::kEffCanDo, 0, lower), 0);
    EXPECT_EQ(Dispatch(Vst2::kEffCanDo, 0, nullptr), 0);
    EXPECT_EQ(Dispatch(Vst2::kEffGetVstVersion), Vst2::kInterfaceVersion);
    EXPECT_EQ(Dispatch(Vst2::kEffGetPlugCategory), Vst2::kCategorySynth);
    // A set that is no property changes nothing.
    EXPECT_FALSE(Wrapper().GetNksNotifier().ViewModeChanged());
}
