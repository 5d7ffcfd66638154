#include "wrapperlib/src/VST3/Plugin/Vst2Entry.h"

#include "wrapperlib/src/VST3/Plugin/PluginClassInfo.h"
#include "wrapperlib/src/GUI/PluginMessageThread.h"

#include "platform/vst2/Vst2Wrapper.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"

#include <cstdio>
#include <string>

namespace WrapperLib
{
Vst2::Effect* CreateVst2Instance(Vst2::HostCallback hostCallback, PluginFactoryGetter getFactory)
{
    if (hostCallback == nullptr || getFactory == nullptr)
        return nullptr;
    Steinberg::IPluginFactory* factory = getFactory();
    if (factory == nullptr)
        return nullptr;
    // Another effect's messages may be served on the plug-in's own thread meanwhile: the
    // instance is made on the host's, the controller's for the call.
    const PluginMessageThread::HostCall turn;
    // The wrapper keeps its own reference to the factory.
    Steinberg::Vst::Vst2Wrapper* wrapper =
        Steinberg::Vst::Vst2Wrapper::Create(factory, kProcessorClassId, kVst2UniqueId, hostCallback);
    factory->release();
    return wrapper != nullptr ? wrapper->GetEffect() : nullptr;
}

namespace
{
// A binary copied alone into a VST2 folder finds no installation around it: the host's user
// is told where it looked, on the standard error stream a host shows (no log is configured
// without the installation) and in the log.
void ReportNoInstance()
{
    const std::string binary = PathTools::GetCurrentBinaryPath();
    const std::string description =
        PathTools::RemoveExtension(PathTools::RemoveLibPrefix(PathTools::GetFileName(binary))) + ".xml";
    Kelvora::Resources places(binary);
    places.InitPaths(binary);
    std::string folder;
    std::string line;
    if (Kelvora::Resources::FindFile(description, folder, false, std::string(), places.GetFolders()))
    {
        line = "VST2 entry: no instance of " + binary + " could be made";
    }
    else
    {
        std::string looked;
        for (const std::string& entry : places.GetFolders())
            looked += (looked.empty() ? "" : ", ") + entry;
        line = "VST2 entry: no installation found for " + binary + " (link the binary inside its bundle "
               "into the VST2 folder instead of copying it); looked for \"" + description + "\" in: " + looked;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    CLog::Instance()->Log("init", CLog::kError, line);
}
} // namespace

Vst2::Effect* Vst2PluginMain(Vst2::HostCallback hostCallback, PluginFactoryGetter getFactory)
{
    if (hostCallback == nullptr)
        return nullptr;
    if (hostCallback(nullptr, Vst2::kHostVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    Vst2::Effect* effect = CreateVst2Instance(hostCallback, getFactory);
    if (effect == nullptr)
        ReportNoInstance();
    return effect;
}
} // namespace WrapperLib
