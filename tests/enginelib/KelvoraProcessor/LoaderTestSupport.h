#pragma once

// Description-loader tests: fresh registries, the resources folder in a temporary folder,
// descriptions written there, and the description lines the loader logs.

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "basictools/Resources.h"

#include "../Params/DescriptorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LoaderTest
{
// The two host parameters a main instrument must declare.
inline const std::string kMandatoryControllers =
    "<param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>";

inline const std::string kOneProcessor =
    "<processor instance=\"synth\" libname=\"refsynth\" libpath=\"processors\"/>";

// The parts of a description; Text() joins them in document order.
struct SDescription
{
    std::string mRootAttributes = "version=\"1.0.0\"";
    std::string mProcessors = kOneProcessor;
    std::string mHead;
    std::string mVst = kMandatoryControllers;
    std::string mInternal;
    std::string mTail;
    bool mHasInternal = true;

    std::string Text() const
    {
        return "<?xml version=\"1.0\"?>\n<rootnode " + mRootAttributes + ">" + mProcessors + mHead +
               "<vst>" + mVst + "</vst>" +
               (mHasInternal ? "<internal>" + mInternal + "</internal>" : "") + mTail +
               "</rootnode>\n";
    }
};

// n host parameters named prefix + 0 .. n-1.
inline std::string Params(const std::string& prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<param name=\"" + prefix + std::to_string(i) + "\"/>";
    return text;
}

class ContentLoaderTest : public DescTest::DescriptorTest
{
protected:
    void SetUp() override
    {
        DescriptorTest::SetUp();
        Configure("LogInRelease 1\ninternal debug\nparameters info\ndescription debug\ngui debug\n");
        ResetRegistries();
        // The installation is a bundle inside the temporary folder, so the search list does
        // not depend on where the test binary was built.
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        resources.InitPaths(mDir.File("Vexo V.vst3/Contents/x86_64-linux/Vexo V.so"));
        resources.SetResourcesFolder(mDir.Path());
    }

    void TearDown() override
    {
        ResetRegistries();
        DescriptorTest::TearDown();
    }

    static void ResetRegistries()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        CSingleton<Kelvora::Resources>::DeleteInstance();
    }

    // Writes a file into the temporary (resources) folder; returns its path.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = mDir.File(name);
        CoreTest::WriteFile(path, text);
        return path;
    }

    int Load(const std::string& path, uint32_t instrument = 0,
             const std::vector<std::string>& controllerNames = {})
    {
        WrapperLib::ContentLoader loader(instrument, controllerNames);
        return loader.Load(path, "test host");
    }

    // Writes the description under its own name (the parse cache is per path and process).
    int LoadDescription(const SDescription& description, const std::string& name = "instrument.xml",
                        uint32_t instrument = 0)
    {
        mPath = Write(name, description.Text());
        return Load(mPath, instrument);
    }

    static WrapperLib::InstrumentParamDesc& Table(uint32_t instrument = 0)
    {
        return WrapperLib::InstrumentParamDescArray::Instance()->At(instrument);
    }

    static WrapperLib::ProcessorDescriptors& Processors()
    {
        return *WrapperLib::ProcessorDescriptors::Instance();
    }

    // The message of the error line of a failed read of mPath.
    std::string ParseError()
    {
        const std::string prefix = "[XML] Error on parse file " + mPath + " : ";
        for (const DescTest::SLogLine& line : Logged())
            if (line.mMessage.compare(0, prefix.size(), prefix) == 0)
                return line.mMessage.substr(prefix.size());
        return "";
    }

    bool WasLogged(const std::string& message)
    {
        for (const DescTest::SLogLine& line : Logged())
            if (line.mMessage == message)
                return true;
        return false;
    }

    uint32_t IdOf(const std::string& name, uint32_t instrument = 0)
    {
        uint32_t id = 0;
        EXPECT_TRUE(Table(instrument).FindParamIdByName(name, id)) << name;
        return id;
    }

    std::string mPath;
};
} // namespace LoaderTest
