// The product's own description: it loads, and it declares what the reference processor
// library offers.

#include "LoaderTestSupport.h"

#include "basictools/DynamicLibrary.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include <map>

#if defined(VEXO_RESOURCES_DIR) && defined(VEXO_TEST_PROCESSORS_DIR)
namespace LoaderTest
{
namespace
{
// Name -> number of values, as the library declares its parameters.
std::map<std::string, uint32_t> LibraryParameters(const std::string& path)
{
    // The keys are std::string copies, so the result stays usable after the library that supplied
    // the names is gone.
    std::map<std::string, uint32_t> parameters;
    DynamicLibrary library;
    EXPECT_TRUE(library.Load(path.c_str(), false)) << library.GetLastError();
    auto factoryFunction = reinterpret_cast<Processor::GetProcessorFactoryFunction>(
        library.GetFunction(Processor::kProcessorFactoryExport, true));
    // A missing export gives an empty map, which the caller takes as a failure.
    if (factoryFunction == nullptr)
        return parameters;
    Processor::IProcessorFactory* factory = factoryFunction();
    Processor::IProcessor* processor = factory->CreateProcessor();
    for (uint32_t i = 0; i < processor->GetInfo().mParameterNumber; ++i)
    {
        Processor::ProcessorParamInfo info;
        // The info is preset before the call, so the processor receives a record with defined
        // contents.
        Processor::PresetParamInfo(info);
        int32_t index = -1;
        EXPECT_TRUE(processor->GetParameterInfo(i, &index, &info));
        parameters[info.mName] = info.mValuesNb;
    }
    // Both objects run code from the library, so they are disposed of before the local library
    // object goes out of scope.
    processor->Release();
    delete factory;
    return parameters;
}

using ProductDescriptionTest = ContentLoaderTest;

TEST_F(ProductDescriptionTest, LoadsAndDeclaresTheReferenceProcessor)
{
    mPath = std::string(VEXO_RESOURCES_DIR) + "/Vexo V.xml";
    ASSERT_EQ(Load(mPath), 1) << ParseError();
    // Loading may succeed and still complain, so a warning or an error in the log also counts as a
    // failure.
    for (const DescTest::SLogLine& line : Logged())
        EXPECT_TRUE(line.mLevel != "warning" && line.mLevel != "error") << line.mMessage;

    ASSERT_EQ(Processors().GetCount(), 1u);
    const WrapperLib::ProcessorDescriptor& main = Processors().GetMain();
    EXPECT_EQ(main.mProcessorInstanceName, "VexoSynth");
    EXPECT_EQ(main.mLibraryPath, "processors/libvexosynth.so");

    // Every processor parameter has its declaration, with as many items as it has values.
    const std::map<std::string, uint32_t> parameters =
        LibraryParameters(std::string(VEXO_TEST_PROCESSORS_DIR) + "/libvexosynth.so");
    ASSERT_FALSE(parameters.empty());
    // The pointers lead into the table's own lists, so they hold only as long as the table is left
    // unchanged.
    std::map<std::string, const WrapperLib::ParamDescriptor*> declared;
    // Host-visible and internal parameters are kept in two lists, and a processor parameter may be
    // declared in either. Descriptors not sent to the processor are passed over, even when their
    // name matches.
    for (const auto* list : {&Table().GetVstParamDescriptors(), &Table().GetInternalParamDescriptors()})
        for (const WrapperLib::ParamDescriptor& descriptor : *list)
            if (descriptor.mTransmittedToProcessor && parameters.count(descriptor.mProcessorParamName) > 0)
                declared[descriptor.mProcessorParamName] = &descriptor;
    for (const auto& [name, valuesNb] : parameters)
    {
        // This must come before the lookup, since operator[] would insert a null pointer for a
        // missing name, which is then dereferenced.
        ASSERT_EQ(declared.count(name), 1u) << name << " has no declaration";
        const WrapperLib::ParamDescriptor& descriptor = *declared[name];
        EXPECT_EQ(descriptor.mHasItems, valuesNb > 0) << name;
        if (valuesNb > 0)
        {
            ASSERT_NE(descriptor.mItemList, nullptr) << name;
            // The items must map to 0, 1, 2 and so on, in that order and without gaps: a parameter
            // with 3 values expects {0, 1, 2}.
            std::vector<int32_t> expected(valuesNb);
            for (uint32_t i = 0; i < valuesNb; ++i)
                expected[i] = static_cast<int32_t>(i);
            EXPECT_EQ(descriptor.GetItemProcessorValues(), expected) << name;
        }
    }
    // Harmonics is looked at separately because its default is a block of data, which the
    // comparison of items above does not cover.
    const WrapperLib::ParamDescriptor& harmonics = *declared["Harmonics"];
    EXPECT_TRUE(harmonics.mDefaultValue.IsData());
    EXPECT_EQ(harmonics.mDefaultValue.GetSize(), 16u);

    uint32_t scope = 0;
    // The id has to be found first, because the descriptor is dereferenced straight away below.
    ASSERT_TRUE(Table().FindParamIdByName("Scope", scope));
    EXPECT_TRUE(Table().FindDescriptor(scope)->mIsStream);
    EXPECT_EQ(Table().FindDescriptor(scope)->mStreamIndex, 0);
}

// The copy beside the test libraries is an installation the host can be pointed at.
TEST_F(ProductDescriptionTest, TestInstallationHoldsTheDescriptionAndTheLibrary)
{
    mPath = std::string(VEXO_TEST_INSTALLATION_DIR) + "/Vexo V.xml";
    Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
    resources.SetResourcesFolder(VEXO_TEST_INSTALLATION_DIR);
    ASSERT_EQ(Load(mPath), 1) << ParseError();
    // The description names its library relative to the installation, so the folder is put in
    // front: processors/libvexosynth.so is looked for beneath the folder that holds the
    // description.
    const std::string library =
        std::string(VEXO_TEST_INSTALLATION_DIR) + "/" + Processors().GetMain().mLibraryPath;
    DynamicLibrary loaded;
    EXPECT_TRUE(loaded.Load(library.c_str(), false)) << loaded.GetLastError();
}
} // namespace
} // namespace LoaderTest
#endif
