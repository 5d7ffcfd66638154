/*
 * Gathers the addresses of managers reached through the controller into one struct for a UI
 * builder. The struct refers to them without owning them, so it must not be used after the
 * controller is gone.
 */
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
SUIBuilderParts GetUIBuilderParts(BaseController& controller)
{
    SUIBuilderParts parts;
    parts.mParamManager = &controller;
    parts.mDescriptors = &controller.GetDescProxy();
    parts.mMappingManager = &controller.GetParamMappingMgr();
    // This getter already returns a pointer, which is passed on without a null check.
    parts.mPresetManager = controller.GetPresetManager();
    parts.mMidiAssignmentManager = &controller.GetMidiAssignmentManager();
    parts.mMidiPorts = &controller.GetHardware().GetOutputMidiManager();
    return parts;
}
} // namespace WrapperLib
