#pragma once

// A samples manager for tests that need only its sample names: it holds no sample parameter,
// refuses every sample and resolves none.

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestStubs
{
class SamplesManagerWithoutSamples : public JuceKelvoraLib::ISamplesManager
{
public:
    int SetSample(const std::string&, uint32_t, bool) override { return kSampleInternalError; }
    AudioSample GetSample(uint32_t) const override { return {}; }
    int ResolveSamplePath(const AudioSample&, std::string&) const override { return kSampleEmpty; }
    std::vector<uint32_t> GetSampleParameters() const override { return {}; }
};
} // namespace TestStubs
