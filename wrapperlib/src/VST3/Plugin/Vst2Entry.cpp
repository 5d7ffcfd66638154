#include "wrapperlib/src/VST3/Plugin/Vst2Entry.h"

#include "wrapperlib/src/VST3/Plugin/PluginClassInfo.h"

#include "platform/vst2/Vst2Wrapper.h"

namespace WrapperLib
{
Vst2::Effect* CreateVst2Instance(Vst2::HostCallback hostCallback, PluginFactoryGetter getFactory)
{
    if (hostCallback == nullptr || getFactory == nullptr)
        return nullptr;
    Steinberg::IPluginFactory* factory = getFactory();
    if (factory == nullptr)
        return nullptr;
    // The wrapper keeps its own reference to the factory.
    Steinberg::Vst::Vst2Wrapper* wrapper =
        Steinberg::Vst::Vst2Wrapper::Create(factory, kProcessorClassId, kVst2UniqueId, hostCallback);
    factory->release();
    return wrapper != nullptr ? wrapper->GetEffect() : nullptr;
}

Vst2::Effect* Vst2PluginMain(Vst2::HostCallback hostCallback, PluginFactoryGetter getFactory)
{
    if (hostCallback == nullptr)
        return nullptr;
    if (hostCallback(nullptr, Vst2::kHostVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    return CreateVst2Instance(hostCallback, getFactory);
}
} // namespace WrapperLib
