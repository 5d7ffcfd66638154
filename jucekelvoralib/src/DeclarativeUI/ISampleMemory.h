#pragma once

// A memory of samples that a layout's "multi_sample_memory" element makes: the builder owns
// the memories and hands each sample viewer the first one of its "memory-index".

#include <cstdint>

namespace JuceKelvoraLib::DeclarativeUI
{
class ISampleMemory
{
public:
    virtual ~ISampleMemory() = default;
    virtual int64_t GetMemoryIndex() const = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
