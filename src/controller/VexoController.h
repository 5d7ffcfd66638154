#pragma once

#include "wrapperlib/src/VST3/BaseController.h"

#include "pluginterfaces/base/funknown.h"

namespace Vexo
{
// The product's controller: the plug-in object with the product's own parameter actions.
class VexoController : public WrapperLib::BaseController
{
public:
    VexoController() = default;
    ~VexoController() override = default;

    // The factory's create function: the new controller as its edit-controller interface,
    // or null after a log line when construction throws.
    static Steinberg::FUnknown* CreateInstance(void* context);

    // The product's actions for element names the framework does not know.
    void CreateParamAction(std::unique_ptr<WrapperLib::IParamAction>& out, uint32_t slot,
                           const XmlTools::Node* node, JuceKelvoraLib::DeclarativeUI::SShared& shared,
                           const WrapperLib::ParamIdFromName& paramIdFromName) override;

    OBJ_METHODS(VexoController, BaseController)
};
} // namespace Vexo
