// The controller's own answers to the host beside those of the single-component effect.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "platform/vst3/IStandaloneHostBridge.h"

namespace WrapperLib
{
using namespace Steinberg;

tresult PLUGIN_API BaseController::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, Vst::IMidiMapping::iid))
    {
        addRef();
        *obj = static_cast<Vst::IMidiMapping*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Vexo::IStandaloneHostBridge::iid))
    {
        addRef();
        *obj = StandaloneBridge();
        return kResultOk;
    }
    return SingleComponentEffect::queryInterface(iid, obj);
}

uint32 PLUGIN_API BaseController::getProcessContextRequirements()
{
    // The processors' blocks carry tempo, play state and musical position.
    return Vst::IProcessContextRequirements::kNeedTempo | Vst::IProcessContextRequirements::kNeedTransportState |
           Vst::IProcessContextRequirements::kNeedProjectTimeMusic;
}
} // namespace WrapperLib
