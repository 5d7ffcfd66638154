#include "src/controller/VexoController.h"

#include "src/controller/VexoActionRows.h"

#include "wrapperlib/src/VST3/ControllerCreation.h"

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
} // namespace Vexo
