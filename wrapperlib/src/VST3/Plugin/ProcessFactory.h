#pragma once

// The process-wide VST3 plug-in factory behind the module's GetPluginFactory.

#include "platform/vst3/PluginFactory.h"

namespace WrapperLib
{
// The first call creates the factory (reference count 1) with the product's factory
// information and registers the processor class with the given create function; later
// calls add a reference to it. Once the host has released every reference the factory is
// gone, and the next call creates a new one. An empty factory when the class could not be
// registered.
Steinberg::IPluginFactory* GetProcessFactory(Steinberg::PluginFactory::CreateFunction createController);
} // namespace WrapperLib
