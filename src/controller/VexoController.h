#pragma once

#include "wrapperlib/src/VST3/BaseController.h"

#include "pluginterfaces/base/funknown.h"

namespace Vexo
{
// The product's controller: the plug-in object with the product's own parameter actions,
// which it adds to the framework's table of action elements.
class VexoController : public WrapperLib::BaseController
{
public:
    VexoController();
    ~VexoController() override = default;

    // The factory's create function: the new controller as its edit-controller interface,
    // or null after a log line when construction throws.
    static Steinberg::FUnknown* CreateInstance(void* context);

    OBJ_METHODS(VexoController, BaseController)
};
} // namespace Vexo
