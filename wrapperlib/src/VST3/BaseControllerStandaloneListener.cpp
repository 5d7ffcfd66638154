// The stand-alone host application's two ways in: it hears which hardware controller is in
// use, and it tells the controller which MIDI device it connected or asks for the remote
// console.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/GUI/HostRunLoop.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/Log.h"

#include <algorithm>
#include <exception>

namespace WrapperLib
{
namespace
{
const char* const kRemoteConsoleChannel = "Vexo V.control";
constexpr uint32_t kMidiControllerEntry = 7; // reserved internal "MIDI Controller"
} // namespace

void BaseController::AttachHost(IStandaloneHost* host)
{
    StandaloneHostNotifier::AttachHost(host);
    const std::string device = mOutputMidiManager.GetAnnouncedDeviceName();
    if (!device.empty())
        NotifyHost(kHardwareControllerName, device.c_str());
}

void BaseController::SetRemoteControllerFactory(RemoteControllerFactory factory)
{
    mRemoteControllerFactory = std::move(factory);
}

void BaseController::OnStandaloneHostEvent(int32_t kind, const char* text)
{
    if (kind == kStartRemoteConsole)
    {
        // One fixed channel: the old console lets go of it before the new one binds it, so
        // that neither the bind fails nor the old one's clean-up removes the new socket.
        mRemoteController.reset();
        mRemoteController = mRemoteControllerFactory ? mRemoteControllerFactory(this, kRemoteConsoleChannel)
                                                     : std::make_unique<RemoteController>(this, kRemoteConsoleChannel);
        return;
    }
    if (kind != kDeviceConnected || text == nullptr || *text == '\0')
        return;
    if (!mOutputMidiManager.OnDeviceConnected(text))
        return;
    const int32_t id = mControllerInternalParamIds[0][kMidiControllerEntry];
    if (id == -1)
        return;
    const std::string& name = mOutputMidiManager.GetCurrentController();
    float value = 0.0f;
    if (!name.empty())
    {
        const std::vector<std::string>& items = GetParamDescriptor(static_cast<uint32_t>(id)).GetItemTexts();
        const auto found = std::find(items.begin(), items.end(), name);
        if (found == items.end())
            return;
        const size_t index = static_cast<size_t>(found - items.begin());
        value = items.size() > 1 ? static_cast<float>(index) / static_cast<float>(items.size() - 1) : 0.0f;
    }
    // Source 0: the host's own choice, which the reaction does not announce back.
    SetParamValue(kSourceHost, static_cast<uint32_t>(id), value);
}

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
        if (kind == kDeviceConnected || kind == kStartRemoteConsole)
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
