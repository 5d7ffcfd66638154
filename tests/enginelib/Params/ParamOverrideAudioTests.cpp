// The audio side's view of one instance's mapping overrides: the same answer as the message
// thread's, read while the message thread changes the overrides (the thread-sanitizer build
// checks that no reader meets a table being changed).
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "DescriptorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace WrapperLib;

// Puts three VST descriptors into entry 0 of the shared array before each test. Their mapping
// maximum reads as 1 here, so a different maximum can only come from an override.
class ParamOverrideAudioTest : public DescTest::DescriptorTest
{
protected:
    void SetUp() override
    {
        DescriptorTest::SetUp();
        InstrumentParamDescArray* array = InstrumentParamDescArray::Instance();
        array->EnsureCount(1);
        DescTest::AddVst(array->At(0), "p", 3);
    }
};

TEST_F(ParamOverrideAudioTest, TheAudioSideSeesTheOverrideFirstAndTheDescriptorAfterItIsCleared)
{
    InstrumentParamDescProxy proxy(3);
    // The second proxy never gets an override. It must go on answering 1 for ids 1 and 2, which
    // shows that overrides belong to one proxy and not to the shared descriptors.
    InstrumentParamDescProxy other(3);
    const MappingTools::PotardMapping hertz(1, 2, 20.0f, 20000.0f, 1.0f, 0.5f);
    const MappingTools::PotardMapping percent(1, 0, 0.0f, 100.0f, 1.0f, 0.5f);
    ASSERT_TRUE(proxy.SetMappingOverride(1, hertz));
    ASSERT_TRUE(proxy.SetMappingOverride(2, percent));

    struct SCase
    {
        uint32_t mId;
        float mMax;
    };
    for (const SCase c : {SCase{0, 1.0f}, SCase{1, 20000.0f}, SCase{2, 100.0f}})
    {
        SCOPED_TRACE(c.mId);
        EXPECT_EQ(proxy.GetParamMappingForAudio(c.mId).max, c.mMax);
        EXPECT_EQ(proxy.GetParamMappingForAudio(c.mId).max, proxy.GetParamMapping(c.mId).max);
        EXPECT_EQ(other.GetParamMappingForAudio(c.mId).max, 1.0f);
    }

    // Clearing one id must leave the override of id 2 in place until everything is cleared.
    proxy.ClearOverrides(1);
    EXPECT_EQ(proxy.GetParamMappingForAudio(1).max, 1.0f);
    EXPECT_EQ(proxy.GetParamMappingForAudio(2).max, 100.0f);
    proxy.ClearAllOverrides();
    EXPECT_EQ(proxy.GetParamMappingForAudio(2).max, 1.0f);
}

TEST_F(ParamOverrideAudioTest, TheAudioSideReadsWhileTheMessageThreadChangesTheOverrides)
{
    InstrumentParamDescProxy proxy(3);
    const MappingTools::PotardMapping wide(1, 0, 0.0f, 1000.0f, 1.0f, 0.5f);
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    std::atomic<int> wrong{0};
    // The thread captures locals by reference, so it has to be joined before any of them goes out
    // of scope.
    std::thread audio([&] {
        started.store(true);
        while (!stop.load())
        {
            // Either the override or the descriptor, never anything else.
            const float max = proxy.GetParamMappingForAudio(1).max;
            if (max != 1000.0f && max != 1.0f)
                wrong.fetch_add(1);
        }
    });
    // Wait until the reader runs; otherwise the 2000 changes could be over before its first read.
    while (!started.load())
    {
    }
    // Even rounds set the override and odd rounds clear it. The last round is 1999, so the loop
    // ends cleared and the final read expects 1.
    for (int round = 0; round < 2000; ++round)
    {
        if (round % 2 == 0)
            proxy.SetMappingOverride(1, wide);
        else
            proxy.ClearOverrides(1);
    }
    // The reader leaves its loop only on this flag, so it must be set before the join.
    stop.store(true);
    audio.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(proxy.GetParamMappingForAudio(1).max, 1.0f);
}
} // namespace
