// The library's entry points: the factories the host asks for by name.

#include "processors/PreProcessor.h"
#include "processors/ReferenceProcessor.h"

#include <cstring>

// C linkage keeps the names unmangled, and default visibility exports them even when the library
// is built with hidden symbols; a lookup by name needs both.
#define VEXO_PROCESSOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace VexoSynth
{
namespace
{
// One factory serves both processors: the template argument picks the class to create, the
// constructor argument the name shown for it.
template <typename ProcessorType>
class Factory final : public Processor::IProcessorFactory
{
public:
    explicit Factory(const char* name)
    {
        std::strncpy(mVersion, "1.1.1", Processor::kFactoryTextSize - 1);
        std::strncpy(mVendor, "Kelvora", Processor::kFactoryTextSize - 1);
        std::strncpy(mName, name, Processor::kFactoryTextSize - 1);
    }
    Processor::IProcessor* CreateProcessor() override { return new ProcessorType(); }
};
} // namespace
} // namespace VexoSynth

#ifndef VEXO_NO_PROCESSOR_FACTORY
VEXO_PROCESSOR_EXPORT Processor::IProcessorFactory* GetProcessorFactory()
{
#ifdef VEXO_NULL_PROCESSOR_FACTORY
    // In this variant the entry point is found but yields no factory, unlike a build where the
    // symbol is absent.
    return nullptr;
#else
    return new VexoSynth::Factory<VexoSynth::ReferenceProcessor>("Vexo V");
#endif
}
#endif

#ifdef VEXO_WITH_PREPROCESSOR
VEXO_PROCESSOR_EXPORT Processor::IProcessorFactory* GetPreProcessorFactory()
{
    return new VexoSynth::Factory<VexoSynth::PreProcessor>("Vexo V Input");
}
#endif
