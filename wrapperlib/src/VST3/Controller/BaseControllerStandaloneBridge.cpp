// The stand-alone host's way in from outside the plug-in: its sink, its events and the turn
// it gives the plug-in's own messages between blocks.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "wrapperlib/src/GUI/HostRunLoop.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
void PLUGIN_API BaseController::attachStandaloneHost(JuceKelvoraLib::IStandaloneHost* host)
{
    if (host != nullptr)
        AttachHost(host);
    else
        DetachHost();
}

void PLUGIN_API BaseController::sendStandaloneHostEvent(Steinberg::int32 kind, const char* text)
{
    // A host entry point: nothing may leave it.
    try
    {
        if (kind == IStandaloneHostListener::kDeviceConnected || kind == IStandaloneHostListener::kStartRemoteConsole)
            OnStandaloneHostEvent(kind, text);
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("remote", CLog::kError, "stand-alone host event failed: ", error.what());
    }
}

void PLUGIN_API BaseController::runPendingMessages()
{
    HostRunLoop::ServeReadyDescriptors();
}
} // namespace WrapperLib
