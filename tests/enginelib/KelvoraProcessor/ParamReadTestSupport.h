#pragma once

// Parameter-reading tests: small descriptions whose "vst" and "internal" sections and
// document-level elements the test writes, read through the loader.

#include "LoaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ParamReadTest
{
class ParamReadTest : public LoaderTest::ContentLoaderTest
{
protected:
    // Reads a main-instrument description with these host parameters (after the two
    // mandatory ones), internal parameters and document-level elements.
    int LoadParams(const std::string& vst, const std::string& internal = "",
                   const std::string& head = "")
    {
        LoaderTest::SDescription description;
        description.mVst = LoaderTest::kMandatoryControllers + vst;
        description.mInternal = internal;
        description.mHead = head;
        // Each read starts from empty registries, under a path of its own (reads are
        // remembered per path).
        if (mLoads++ > 0)
        {
            ResetRegistries();
            CSingleton<Kelvora::Resources>::Instance()->SetResourcesFolder(mDir.Path());
        }
        return LoadDescription(description, "instrument" + std::to_string(mLoads) + ".xml");
    }

    ::testing::AssertionResult Loaded(const std::string& vst, const std::string& internal = "",
                                      const std::string& head = "")
    {
        if (LoadParams(vst, internal, head) == 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "refused: " << ParseError();
    }

    // The message of a refused description, without the source location.
    std::string Refusal(const std::string& vst, const std::string& internal = "",
                        const std::string& head = "")
    {
        EXPECT_EQ(2, LoadParams(vst, internal, head));
        const std::string error = ParseError();
        return error.substr(0, error.rfind('('));
    }

    const WrapperLib::ParamDescriptor& Param(const std::string& name)
    {
        return Table().GetDescriptor(IdOf(name));
    }

    bool HasParam(const std::string& name)
    {
        uint32_t id = 0;
        return Table().FindParamIdByName(name, id);
    }

    // The data bytes of a data value.
    static std::string Bytes(const WrapperLib::ParamValue& value)
    {
        const void* data = nullptr;
        uint64_t size = 0;
        value.GetDataPointer(data, size);
        return size == 0 ? std::string() : std::string(static_cast<const char*>(data), size);
    }

    int mLoads = 0;
};

// A description that the read refuses, and its message.
struct SRefusal
{
    const char* mCase;
    std::string mVst;
    std::string mInternal;
    std::string mHead;
    std::string mMessage;
};

// Each file instantiates it with its own table of refusals.
class ParamRefusalTest : public ParamReadTest, public ::testing::WithParamInterface<SRefusal>
{
};

inline std::string RefusalCaseName(const ::testing::TestParamInfo<SRefusal>& info)
{
    return info.param.mCase;
}
} // namespace ParamReadTest
