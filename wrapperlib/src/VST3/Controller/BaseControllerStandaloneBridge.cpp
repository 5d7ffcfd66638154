// The stand-alone host's way in from outside the plug-in: its sink, its events and the turn
// it gives the plug-in's own messages between blocks.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "wrapperlib/src/GUI/HostRunLoop.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "platform/vst3/IStandaloneHostBridge.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
// Handed out by queryInterface; its identity and reference count are the controller's.
struct BaseController::StandaloneBridgeHooks final : BaseController::Hooks, Vexo::IStandaloneHostBridge
{
    explicit StandaloneBridgeHooks(BaseController& owner) : mOwner(owner) {}

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        return mOwner.queryInterface(iid, obj);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return mOwner.addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return mOwner.release(); }

    void PLUGIN_API attachStandaloneHost(JuceKelvoraLib::IStandaloneHost* host) override
    {
        if (host != nullptr)
            mOwner.AttachHost(host);
        else
            mOwner.DetachHost();
    }

    void PLUGIN_API sendStandaloneHostEvent(Steinberg::int32 kind, const char* text) override
    {
        // A host entry point: nothing may leave it.
        try
        {
            if (kind == IStandaloneHostListener::kDeviceConnected ||
                kind == IStandaloneHostListener::kStartRemoteConsole)
                mOwner.GetHardware().OnStandaloneHostEvent(kind, text);
        }
        catch (const std::exception& error)
        {
            CSingleton<CLog>::Instance()->Log("remote", CLog::kError, "stand-alone host event failed: ",
                                              error.what());
        }
    }

    void PLUGIN_API runPendingMessages() override { HostRunLoop::ServeReadyDescriptors(); }

    BaseController& mOwner;
};

void BaseController::OfferAudioSettings()
{
    if (JucedViewComp* view = mEditor.GetViewComp())
        view->EmitNamedSignal("SetAudioSettingsEnabled", IsStandaloneHostAttached() ? 1 : 0);
}

std::unique_ptr<BaseController::Hooks> BaseController::NewStandaloneBridgeHooks(BaseController& owner)
{
    return std::make_unique<StandaloneBridgeHooks>(owner);
}

Vexo::IStandaloneHostBridge* BaseController::StandaloneBridge()
{
    return &HooksAs<Vexo::IStandaloneHostBridge>(mStandaloneBridgeHooks);
}
} // namespace WrapperLib
