// The processor library interface as the other side of the library boundary sees it: table
// slots, the host's copies of the information record and the record presets.

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include "basictools/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using namespace Processor;

// A pointer to a virtual member holds 1 + the byte offset of its slot in the table.
template <typename Member>
size_t SlotOf(Member member)
{
    static_assert(sizeof(Member) == 2 * sizeof(uintptr_t));
    uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    EXPECT_EQ(words[0] % sizeof(void*), 1u) << "not a virtual member";
    return (words[0] - 1) / sizeof(void*);
}

TEST(ProcessorContract, OperationsSitInTheirSlots)
{
    EXPECT_EQ(SlotOf(&IProcessor::GetInfo), 0u);
    EXPECT_EQ(SlotOf(&IProcessor::Process), 1u);
    EXPECT_EQ(SlotOf(&IProcessor::SetUp), 2u);
    EXPECT_EQ(SlotOf(&IProcessor::Initialize), 3u);
    EXPECT_EQ(SlotOf(&IProcessor::Terminate), 4u);
    EXPECT_EQ(SlotOf(&IProcessor::GetParameterValue), 7u);
    EXPECT_EQ(SlotOf(&IProcessor::SetParameterValue), 8u);
    EXPECT_EQ(SlotOf(&IProcessor::GetParameterData), 9u);
    EXPECT_EQ(SlotOf(&IProcessor::SetParameterData), 10u);
    EXPECT_EQ(SlotOf(&IProcessor::GetParameterInfo), 12u);
    EXPECT_EQ(SlotOf(&IProcessor::Release), 14u);
    EXPECT_EQ(SlotOf(&IProcessor::ProcessEvent), 18u);
    EXPECT_EQ(SlotOf(&IProcessor::BeginParameterChanges), 22u);
    EXPECT_EQ(SlotOf(&IProcessor::EndParameterChanges), 23u);
    EXPECT_EQ(SlotOf(&IProcessor::GetOutputParameters), 24u);
    EXPECT_EQ(SlotOf(&IProcessor::GetOutputData), 25u);
    EXPECT_EQ(SlotOf(&IProcessor::GetOutputEvents), 26u);
    EXPECT_EQ(SlotOf(&IProcessor_V2::GetBlockSize), 27u);
    EXPECT_EQ(SlotOf(static_cast<bool (IProcessor_V3::*)(KelvoraProcessData*)>(&IProcessor_V3::ProcessBlock)), 28u);
    EXPECT_EQ(SlotOf(static_cast<bool (IProcessor_V4::*)(KelvoraProcessData&)>(&IProcessor_V4::ProcessBlock)), 29u);
    EXPECT_EQ(SlotOf(&IProcessor_V4::GetProcessingBlockSize), 30u);

    EXPECT_EQ(SlotOf(&IProcessorFactory::CreateProcessor), 1u);
    EXPECT_EQ(SlotOf(&IProcessorHandler::Log), 0u);
    EXPECT_EQ(SlotOf(&IProcessorHandler::DumpData), 1u);
}

// A factory destroyed through slot 3 of its table, as a library on the other side of the
// boundary would be asked to.
TEST(ProcessorContract, FactoryDeletesThroughSlotThree)
{
    static bool destroyed = false;
    struct Factory : IProcessorFactory
    {
        IProcessor* CreateProcessor() override { return nullptr; }
        ~Factory() override { destroyed = true; }
    };
    IProcessorFactory* factory = new Factory;
    void** table = *reinterpret_cast<void***>(factory);
    using DeletingDestructor = void (*)(IProcessorFactory*);
    reinterpret_cast<DeletingDestructor>(table[3])(factory);
    EXPECT_TRUE(destroyed);
}

TEST(ProcessorContract, InformationBytesPerVersion)
{
    const std::pair<uint32_t, size_t> cases[] = {{0, 12}, {1, 12}, {2, 24}, {3, 24}, {4, 28}, {5, 29}, {9, 29}};
    for (const auto& [version, bytes] : cases)
        EXPECT_EQ(InfoBytesForVersion(version), bytes) << version;
}

TEST(ProcessorContract, ParamInfoPresetIsTheHostsDefaults)
{
    ProcessorParamInfo info;
    std::memset(&info, 0xAB, sizeof info);
    PresetParamInfo(info);
    EXPECT_EQ(info.mName[0], '\0');
    EXPECT_EQ(info.mName[255], '\0');
    EXPECT_EQ(info.mLibraryValue0, 0.0f);
    EXPECT_EQ(info.mLibraryValue1, 1.0f);
    EXPECT_EQ(info.mValuesNb, 0u);
    EXPECT_EQ(info.mReserved0, 0u);
    EXPECT_EQ(info.mReserved1, 1);
    EXPECT_EQ(info.mReserved2, 0u);
}

#ifdef VEXO_TEST_PROCESSORS_DIR
// The host's copy lands where a processor of that version reads it, and nowhere else.
TEST(ProcessorContract, HostInfoCopyReachesTheProcessor)
{
    for (const uint32_t version : {4u, 5u})
    {
        const std::string path =
            std::string(VEXO_TEST_PROCESSORS_DIR) + "/libvexosynth_v" + std::to_string(version) + ".so";
        DynamicLibrary library;
        ASSERT_TRUE(library.Load(path.c_str(), false)) << library.GetLastError();
        auto factoryFunction = reinterpret_cast<GetProcessorFactoryFunction>(
            library.GetFunction(kProcessorFactoryExport, true));
        ASSERT_NE(factoryFunction, nullptr);
        IProcessorFactory* factory = factoryFunction();
        IProcessor* processor = factory->CreateProcessor();
        auto* v4 = dynamic_cast<IProcessor_V4*>(processor);
        ASSERT_NE(v4, nullptr);

        ProcessorInfo info{};
        std::memcpy(&info, &processor->GetInfo(), InfoBytesForVersion(version));
        info.mBlockSize = 99;
        v4->WriteHostInfo(info);
        EXPECT_EQ(v4->GetProcessingBlockSize(), 99u) << version;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(v4);
        const size_t other = version >= 5 ? kHostInfoV4Offset : kHostInfoV5Offset;
        for (size_t i = 0; i < (version >= 5 ? kInfoBytesV4 : kInfoBytesV5); ++i)
            EXPECT_EQ(bytes[other + i], 0u) << "version " << version << " wrote the other copy";

        processor->Release();
        delete factory;
    }
}
#endif
} // namespace
