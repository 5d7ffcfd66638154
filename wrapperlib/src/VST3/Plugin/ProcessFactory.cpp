/*
 * Hands out one reference-counted factory through a file-level pointer. GetProcessFactory creates
 * or shares it, and the overridden release clears the pointer when the count reaches zero, both
 * under the same mutex.
 */
#include "wrapperlib/src/VST3/Plugin/ProcessFactory.h"

#include "wrapperlib/src/VST3/Plugin/PluginClassInfo.h"

#include <mutex>

namespace WrapperLib
{
namespace
{
class ProcessFactory;

// Guards the pointer and the last release, so that a call never revives a dying factory.
std::mutex sFactoryMutex;
ProcessFactory* sFactory = nullptr;

class ProcessFactory final : public Steinberg::PluginFactory
{
public:
    using PluginFactory::PluginFactory;

    Steinberg::uint32 PLUGIN_API release() override
    {
        // The mutex lives outside the object because the base release may end the object while the
        // lock is still held.
        std::lock_guard<std::mutex> lock(sFactoryMutex);
        const Steinberg::uint32 left = PluginFactory::release();
        if (left == 0)
            sFactory = nullptr;
        return left;
    }
};
} // namespace

Steinberg::IPluginFactory* GetProcessFactory(Steinberg::PluginFactory::CreateFunction createController)
{
    std::lock_guard<std::mutex> lock(sFactoryMutex);
    if (sFactory != nullptr)
    {
        // The class is already registered, so createController is ignored here.
        sFactory->addRef();
        return sFactory;
    }
    sFactory = new ProcessFactory(GetFactoryInfo());
    sFactory->RegisterClass(GetProcessorClassInfo(), createController, nullptr);
    return sFactory;
}
} // namespace WrapperLib
