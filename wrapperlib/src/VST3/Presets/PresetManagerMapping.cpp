// The plug-in's preset manager's part of the mappings: the edited part reaches the mapping
// manager.

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
void PresetManager::SetEditedPart(int32_t part)
{
    IPresetManager::SetEditedPart(part);
    if (mController != nullptr)
        mController->GetParamMappingMgr().SetEditedPart(part);
}
} // namespace WrapperLib
