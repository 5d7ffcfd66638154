/*
 * Forwards an undo step's requests to the controller and keeps no values itself, so a step
 * replayed later works on the controller's state at that moment.
 */
#include "wrapperlib/src/VST3/Parts/ControllerUndoAccess.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
IParamManager& ControllerUndoAccess::GetParamManager()
{
    // The controller is itself the parameter manager.
    return mController;
}

const InstrumentParamDescProxy& ControllerUndoAccess::GetParamDescriptors() const
{
    return mController.GetDescProxy();
}

JuceKelvoraLib::IPresetManager* ControllerUndoAccess::GetPresetManager()
{
    return mController.GetPresetManager();
}

bool ControllerUndoAccess::IsInitialized() const
{
    return mController.IsInitialized();
}
} // namespace WrapperLib
