// The plug-in binary's exported entry points besides the module entry: the VST3 factory and
// the VST2 entry, both over the product's controller.

#include "src/controller/VexoController.h"

#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"
#include "wrapperlib/src/VST3/Plugin/ProcessFactory.h"
#include "wrapperlib/src/VST3/Plugin/Vst2Entry.h"

#include "pluginterfaces/base/ipluginbase.h"

extern "C"
{
SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    WrapperLib::ToolkitDesktop::AllowStartAtLoad();
    return WrapperLib::GetProcessFactory(&Vexo::VexoController::CreateInstance);
}

SMTG_EXPORT_SYMBOL Vst2::Effect* VSTPluginMain(Vst2::HostCallback hostCallback)
{
    return WrapperLib::Vst2PluginMain(hostCallback, &GetPluginFactory);
}
}
