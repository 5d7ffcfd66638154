#pragma once

// The VST2 entry: the plug-in's processor class behind the VST2 wrapper.

#include "platform/vst2/Vst2Interface.h"

#include "pluginterfaces/base/ipluginbase.h"

namespace WrapperLib
{
using PluginFactoryGetter = Steinberg::IPluginFactory* (*)();

// A new VST2 instance over the processor class of the factory that getFactory returns, with
// the VST2 unique id "Vexo"; null when the wrapper cannot be made. Keeps nothing: the
// instance holds what it needs until the host closes it.
Vst2::Effect* CreateVst2Instance(Vst2::HostCallback hostCallback, PluginFactoryGetter getFactory);

// What VSTPluginMain does: asks the host for its VST version first; a host that answers 0
// gets no instance, and no plug-in object is made.
Vst2::Effect* Vst2PluginMain(Vst2::HostCallback hostCallback, PluginFactoryGetter getFactory);
} // namespace WrapperLib
