#include "src/controller/VexoController.h"

#include "wrapperlib/src/VST3/ControllerCreation.h"
#include "wrapperlib/src/actions/VexoActionFactory.h"

namespace Vexo
{
Steinberg::FUnknown* VexoController::CreateInstance(void* context)
{
    return WrapperLib::CreateControllerInstance<VexoController>(context);
}

void VexoController::CreateParamAction(std::unique_ptr<WrapperLib::IParamAction>& out, uint32_t /*slot*/,
                                       const XmlTools::Node* node, JuceKelvoraLib::DeclarativeUI::SShared& shared,
                                       const WrapperLib::ParamIdFromName& paramIdFromName)
{
    WrapperLib::Vexo::CreateParamAction(out, node, shared, paramIdFromName, this);
}
} // namespace Vexo
