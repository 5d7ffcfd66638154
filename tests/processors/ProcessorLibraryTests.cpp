// The reference processor library and its variants, loaded as the host loads them.

#include "ProcessorTestSupport.h"

#include <cstring>

namespace ProcessorTest
{
namespace
{
using namespace Processor;

// What one build of the library should report: its interface version, which of the later
// interfaces it implements, and its flag for rebuffered output events.
struct SVariant
{
    const char* mLibrary;
    uint32_t mVersion;
    bool mIsV2;
    bool mIsV4;
    uint8_t mRebufferedOutputEvents;
};

// gtest finds this by argument type and prints the library's name in a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const SVariant& variant, std::ostream* out)
{
    *out << variant.mLibrary;
}

class VariantTest : public ::testing::TestWithParam<SVariant>
{
};

TEST_P(VariantTest, LoadsAndReportsItsInterfaceVersion)
{
    const SVariant& variant = GetParam();
    // Declared before the factory and the processor, so it is destroyed after them and outlives
    // the objects that came from it.
    Library library(variant.mLibrary);
    FactoryPtr factory = library.Factory();
    ASSERT_NE(factory, nullptr);
    EXPECT_STREQ(factory->mVersion, "1.1.1");
    EXPECT_STREQ(factory->mVendor, "Kelvora");
    EXPECT_STREQ(factory->mName, "Vexo V");

    ProcessorPtr processor(factory->CreateProcessor());
    ASSERT_NE(processor, nullptr);
    // The host's run-time tests cross the library boundary.
    EXPECT_EQ(dynamic_cast<IProcessor_V2*>(processor.get()) != nullptr, variant.mIsV2);
    EXPECT_EQ(dynamic_cast<IProcessor_V4*>(processor.get()) != nullptr, variant.mIsV4);

    const ProcessorInfo& info = processor->GetInfo();
    EXPECT_EQ(info.mParameterNumber, kParamCount);
    EXPECT_EQ(info.mOutputNumber, 2u);
    EXPECT_EQ(info.mInputNumber, 4u);
    EXPECT_EQ(info.mFeedbackNumber, 2u);
    EXPECT_EQ(info.mVersion, variant.mVersion);
    EXPECT_EQ(info.mAuxInputNumber, 0u);
    EXPECT_EQ(info.mRebufferedOutputEvents, variant.mRebufferedOutputEvents);
}

// Version 3 adds no interface of its own to test for, so its row differs from version 2 only in
// the number. The library names hold only letters, digits and underscores, which gtest requires of
// the generated test names.
INSTANTIATE_TEST_SUITE_P(Versions, VariantTest,
                         ::testing::Values(SVariant{"vexosynth", 5, true, true, 1},
                                           SVariant{"vexosynth_v0", 0, false, false, 0},
                                           SVariant{"vexosynth_v2", 2, true, false, 0},
                                           SVariant{"vexosynth_v3", 3, true, false, 0},
                                           SVariant{"vexosynth_v4", 4, true, true, 0},
                                           SVariant{"vexosynth_v5", 5, true, true, 1},
                                           SVariant{"vexosynth_pre", 4, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.mLibrary); });

TEST(ProcessorLibrary, ExportsOnlyWhatTheVariantOffers)
{
    {
        // The export itself is absent here, while the next library has the export but gets no
        // factory from it. A host meets these as two different failures.
        Library library("vexosynth_nofactory");
        EXPECT_EQ(library.Export<void*>(kProcessorFactoryExport), nullptr);
        EXPECT_NE(library.Export<void*>(kPreProcessorFactoryExport), nullptr);
    }
    {
        Library library("vexosynth_nullfactory");
        ASSERT_NE(library.Export<void*>(kProcessorFactoryExport), nullptr);
        EXPECT_EQ(library.Factory(), nullptr);
    }
    {
        Library library("vexosynth");
        EXPECT_EQ(library.Export<void*>(kPreProcessorFactoryExport), nullptr);
    }
}

TEST(ProcessorLibrary, PreProcessorHasItsOwnParameters)
{
    Library library("vexosynth_pre");
    FactoryPtr factory = library.PreFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_STREQ(factory->mName, "Vexo V Input");
    ProcessorPtr pre(factory->CreateProcessor());
    ASSERT_NE(dynamic_cast<IProcessor_V4*>(pre.get()), nullptr);
    ASSERT_EQ(pre->GetInfo().mParameterNumber, 2u);

    // The number beside each name is the count of values the parameter declares: 0 for the trim
    // and 2 for the mute.
    const std::pair<const char*, uint32_t> expected[] = {{"Input Trim", 0}, {"Input Mute", 2}};
    for (uint32_t i = 0; i < 2; ++i)
    {
        ProcessorParamInfo info;
        PresetParamInfo(info);
        // Set to a value no parameter has, so the check below shows that the call wrote the index.
        int32_t index = -1;
        ASSERT_TRUE(pre->GetParameterInfo(i, &index, &info));
        EXPECT_EQ(index, static_cast<int32_t>(i));
        EXPECT_STREQ(info.mName, expected[i].first);
        EXPECT_EQ(info.mValuesNb, expected[i].second);
    }

    // Trim 1.0 doubles the input; mute silences it.
    RecordingHandler handler;
    ASSERT_TRUE(pre->Initialize(&handler));
    std::vector<float> left(64, 0.25f), right(64, -0.5f);
    // One pointer per channel, into vectors that must outlive the ProcessBlock call that reads
    // them. The channels differ in sign and size, so swapped channels would show.
    float* inputs[2] = {left.data(), right.data()};
    Block block;
    KelvoraProcessData& data = block.Prepare(64);
    data.mInputs = inputs;
    data.mInputNumber = 2;
    ASSERT_TRUE(pre->SetParameterValue(0, 1.0f));
    ASSERT_TRUE(dynamic_cast<IProcessor_V4*>(pre.get())->ProcessBlock(data));
    block.Record();
    // Frame 10 stands for the whole block, as the input is constant: 0.25 becomes 0.5 on the left
    // and -0.5 becomes -1.0 on the right.
    EXPECT_FLOAT_EQ(block.mLeft[10], 0.5f);
    EXPECT_FLOAT_EQ(block.mRight[10], -1.0f);
    ASSERT_TRUE(pre->SetParameterValue(1, 1.0f));
    ASSERT_TRUE(dynamic_cast<IProcessor_V4*>(pre.get())->ProcessBlock(block.Prepare(64)));
    // The pre-processor has parameters 0 and 1, so index 2 is the first one out of range and must
    // be refused.
    EXPECT_EQ(pre->SetParameterValue(2, 1.0f), false);
}

// The parameters as the reference processor declares them.
TEST(ProcessorLibrary, DeclaresItsParameters)
{
    Library library("vexosynth");
    ProcessorPtr processor = library.CreateProcessor();
    ASSERT_NE(processor, nullptr);
    // In index order, since the loop compares position by position. Waveform and Unison declare
    // four values and the others declare 0. A parameter added to the library needs its entry at
    // the same place here.
    const std::pair<const char*, uint32_t> expected[kParamCount] = {
        {"Volume", 0},  {"Waveform", 4},    {"Unison", 0 + 4}, {"Detune", 0},
        {"Cutoff", 0},  {"Resonance", 0},   {"Attack", 0},     {"Decay", 0},
        {"Sustain", 0}, {"Release", 0},     {"Input Level", 0}, {"Meter", 0},
        {"Harmonics", 0}, {"VST3_CtrlAllSoundsOff", 0}, {"VST3_CtrlAllNotesOff", 0},
        {"VST3_PitchBend", 0}, {"VST3_CtrlModWheel", 0}, {"ScopeFrequencies", 0}};
    for (uint32_t i = 0; i < kParamCount; ++i)
    {
        ProcessorParamInfo info;
        PresetParamInfo(info);
        int32_t index = -1;
        ASSERT_TRUE(processor->GetParameterInfo(i, &index, &info)) << i;
        EXPECT_EQ(index, static_cast<int32_t>(i));
        EXPECT_STREQ(info.mName, expected[i].first);
        // A differing count is reported with the parameter's name, as the position alone says
        // little in a list this long.
        EXPECT_EQ(info.mValuesNb, expected[i].second) << info.mName;
        // The host's preset of the library's fields survives.
        EXPECT_FLOAT_EQ(info.mLibraryValue1, 1.0f);
        EXPECT_EQ(info.mReserved1, 1);
    }
    ProcessorParamInfo info;
    PresetParamInfo(info);
    int32_t index = -1;
    // One past the last parameter. The call must fail and leave the index as it was, so a caller
    // cannot mistake it for a found parameter.
    EXPECT_FALSE(processor->GetParameterInfo(kParamCount, &index, &info));
    EXPECT_EQ(index, -1);
}

TEST(ProcessorLibrary, FaultyVariantsFailWhereTheyShould)
{
    RecordingHandler handler;
    {
        // This variant loads and creates its processor normally. The failure shows only at
        // Initialize.
        Library library("vexosynth_initfail");
        ProcessorPtr processor = library.CreateProcessor();
        ASSERT_NE(processor, nullptr);
        EXPECT_FALSE(processor->Initialize(&handler));
    }
    // Asks for one position with a freshly preset record and index, so nothing from an earlier
    // call can pass for an answer. The name is copied out even when the call fails.
    auto infoAt = [](IProcessor& processor, uint32_t position, int32_t& index, std::string& name) {
        ProcessorParamInfo info;
        PresetParamInfo(info);
        index = -1;
        const bool result = processor.GetParameterInfo(position, &index, &info);
        name = info.mName;
        return result;
    };
    int32_t index = -1;
    std::string name;
    {
        Library library("vexosynth_infofail");
        ProcessorPtr processor = library.CreateProcessor();
        ASSERT_TRUE(processor->Initialize(&handler));
        EXPECT_TRUE(infoAt(*processor, 1, index, name));
        // Only position 2 fails. The positions on either side still answer, so one failure does
        // not mean the list has ended.
        EXPECT_FALSE(infoAt(*processor, 2, index, name));
        EXPECT_TRUE(infoAt(*processor, 3, index, name));
    }
    {
        Library library("vexosynth_dupnames");
        ProcessorPtr processor = library.CreateProcessor();
        // The name repeats another parameter's while the index stays its own. The next variant
        // does the reverse: its own name with the index of the cutoff.
        ASSERT_TRUE(infoAt(*processor, kInputLevel, index, name));
        EXPECT_EQ(name, "Cutoff");
        EXPECT_EQ(index, static_cast<int32_t>(kInputLevel));
    }
    {
        Library library("vexosynth_dupids");
        ProcessorPtr processor = library.CreateProcessor();
        ASSERT_TRUE(infoAt(*processor, kInputLevel, index, name));
        EXPECT_EQ(name, "Input Level");
        EXPECT_EQ(index, static_cast<int32_t>(kCutoff));
    }
}

struct SBlockSizeCase
{
    const char* mLibrary;
    float mSampleRate;
    uint32_t mBlockSize;
};

TEST(ProcessorLibrary, BlockSizeFollowsTheRateOrTheVariant)
{
    // The plain library gives 64 frames at 44100 and 48000 and grows with the rate from there: 128
    // at 96000 and 256 at 192000. The other two return the fixed size in their name.
    const SBlockSizeCase cases[] = {{"vexosynth", 44100.0f, 64},         {"vexosynth", 48000.0f, 64},
                                    {"vexosynth", 96000.0f, 128},        {"vexosynth", 192000.0f, 256},
                                    {"vexosynth_block4095", 48000.0f, 4095}, {"vexosynth_block4096", 48000.0f, 4096}};
    for (const SBlockSizeCase& c : cases)
    {
        Library library(c.mLibrary);
        ProcessorPtr processor = library.CreateProcessor();
        auto* v2 = dynamic_cast<IProcessor_V2*>(processor.get());
        ASSERT_NE(v2, nullptr);
        EXPECT_EQ(v2->GetBlockSize(c.mSampleRate), c.mBlockSize) << c.mLibrary << " " << c.mSampleRate;
    }
}

// The host writes its copy of the record into the object's bytes, by offset.
TEST(ProcessorLibrary, FindsTheBlockSizeTheHostWroteIntoIt)
{
    // Versions 4 and 5 keep the record at different offsets and may differ in its length, so each
    // is tried with its own library.
    for (const uint32_t version : {4u, 5u})
    {
        Library library(version == 4 ? "vexosynth_v4" : "vexosynth_v5");
        ProcessorPtr processor = library.CreateProcessor();
        auto* v4 = dynamic_cast<IProcessor_V4*>(processor.get());
        ASSERT_NE(v4, nullptr);
        ASSERT_EQ(v4->GetBlockSize(48000.0f), 64u);
        // Before a host has written its record, the processor reports the size it chose itself.
        EXPECT_EQ(v4->GetProcessingBlockSize(), 64u);

        ProcessorInfo info{};
        // Copies only the bytes this version's record has. What the older record lacks stays zero
        // from the initialisation above.
        std::memcpy(&info, &processor->GetInfo(), InfoBytesForVersion(version));
        // A size the processor does not pick by itself, so reading 77 back proves that it came
        // from the written record.
        info.mBlockSize = 77;
        const size_t offset = version >= 5 ? kHostInfoV5Offset : kHostInfoV4Offset;
        // The offset counts bytes from the IProcessor_V4 pointer, hence the cast to char. Starting
        // from another base's pointer could land elsewhere in the object.
        std::memcpy(reinterpret_cast<char*>(v4) + offset, &info, InfoBytesForVersion(version));
        EXPECT_EQ(v4->GetProcessingBlockSize(), 77u) << version;
    }
}

TEST(ProcessorLibrary, KeepsTheHandlerAtItsPlace)
{
    Library library("vexosynth");
    ProcessorPtr processor = library.CreateProcessor();
    RecordingHandler handler;
    ASSERT_TRUE(processor->Initialize(&handler));
    IProcessorHandler* stored = nullptr;
    // Reads the pointer out of the object's raw bytes, as code that knows only the offset would. A
    // change to the class layout that moves the member makes this fail.
    std::memcpy(&stored, reinterpret_cast<char*>(processor.get()) + kProcessorHandlerOffset, sizeof stored);
    EXPECT_EQ(stored, &handler);
    // Comparing the whole list also checks that Initialize sends exactly one line through the
    // handler.
    EXPECT_EQ(handler.mLines, std::vector<std::string>{"0 Vexo V processor ready"});
    ASSERT_TRUE(processor->Terminate());
    // Terminate must let go of the handler, which belongs to the caller and may be destroyed
    // afterwards.
    EXPECT_EQ(processor->mProcessorHandler, nullptr);
}
} // namespace
} // namespace ProcessorTest
