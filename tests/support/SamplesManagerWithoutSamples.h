#pragma once

// A samples manager for tests that need only its sample names: it holds no sample parameter
// and no index, refuses every sample and resolves none.

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestStubs
{
class SamplesManagerWithoutSamples : public JuceKelvoraLib::ISamplesManager
{
public:
    bool AddPath(int32_t, const std::string&, int32_t& node, int32_t) override
    {
        node = -1;
        return false;
    }
    bool SplitPath(const std::string&, std::string&, std::string&, int32_t& node) override
    {
        node = -1;
        return false;
    }
    bool SetPath(int32_t, int32_t, const std::string&, int32_t) override { return false; }
    int ApplySample(const AudioSample&, uint32_t, bool, std::string& path) override
    {
        path.clear();
        return kSampleInternalError;
    }
    int SetSample(const std::string&, uint32_t, bool) override { return kSampleInternalError; }
    int SetProcessorPath(const std::string&, uint32_t) override { return kSampleInternalError; }
    std::string GetSamplesFolder() const override { return {}; }
    AudioSample GetSample(uint32_t) const override { return {}; }
    int ResolveSamplePath(const AudioSample&, std::string&) const override { return kSampleEmpty; }
    std::vector<uint32_t> GetSampleParameters() const override { return {}; }
};
} // namespace TestStubs
