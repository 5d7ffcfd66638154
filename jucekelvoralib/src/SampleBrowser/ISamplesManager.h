#pragma once

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
// A processing slot's samples manager, made from the "samplesmanager" element of the action
// description and kept in the slot's record.
class ISamplesManager
{
public:
    virtual ~ISamplesManager() = default;
    // The name of the sample that a sample parameter's stored bytes describe; empty when no
    // sample is set.
    virtual std::string GetSampleName(const void* bytes, uint64_t size) const = 0;
};
} // namespace JuceKelvoraLib
