#include "src/controller/VexoController.h"

#include "src/controller/VexoActionRows.h"
#include "src/controller/VexoUIBuilder.h"

#include "wrapperlib/src/VST3/Plugin/ControllerCreation.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"
#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include <typeinfo>

namespace Vexo
{
VexoController::VexoController()
{
    RegisterActionRows();
}

Steinberg::FUnknown* VexoController::CreateInstance(void* context)
{
    return WrapperLib::CreateControllerInstance<VexoController>(context);
}

void VexoController::CreateUIBuilder(uint32_t slot, const std::string& /*name*/,
                                     JuceKelvoraLib::DeclarativeUI::SmartComponent* root)
{
    if (slot >= kSlotCount)
        return;
    WrapperLib::SUIBuilderParts parts = WrapperLib::GetUIBuilderParts(*this);
    // The editor's preset views need the plug-in's own manager; no manager is not one either.
    auto* presets = dynamic_cast<WrapperLib::PresetManager*>(parts.mPresetManager);
    if (presets == nullptr)
        throw std::bad_cast();
    parts.mPresetManager = presets;
    GetEditor().InstallUIBuilder(slot, std::make_unique<VexoUIBuilder>(parts, static_cast<int32_t>(slot), root));
}

void VexoController::CreateParamAction(std::unique_ptr<WrapperLib::IParamAction>& out, uint32_t /*slot*/,
                                       const XmlTools::Node* node, JuceKelvoraLib::DeclarativeUI::SShared& shared,
                                       const WrapperLib::ParamIdFromName& paramIdFromName)
{
    const std::string name(node->name(), node->name_size());
    if (const WrapperLib::ParamActionCreator create = FindProductActionCreator(name))
        out = create(node, name, paramIdFromName, this, shared);
}
} // namespace Vexo
