#pragma once

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "pluginterfaces/base/funknown.h"

namespace Vexo
{
// The product's controller: the plug-in object with the product's editor builder
// (VexoUIBuilder) and the product's own parameter actions, which it also adds to the
// framework's table of action elements.
class VexoController : public WrapperLib::BaseController
{
public:
    VexoController();
    ~VexoController() override = default;

    // The factory's create function: the new controller as its edit-controller interface,
    // or null after a log line when construction throws.
    static Steinberg::FUnknown* CreateInstance(void* context);

    // Installs a new VexoUIBuilder as the slot's builder, destroying the one it replaces.
    // Throws std::bad_cast when the preset manager is not the plug-in's own; nothing changes
    // then.
    void CreateUIBuilder(uint32_t slot, const std::string& name,
                         JuceKelvoraLib::DeclarativeUI::SmartComponent* root) override;
    // The product's action of the element's name; leaves out empty for other names.
    void CreateParamAction(std::unique_ptr<WrapperLib::IParamAction>& out, uint32_t slot, const XmlTools::Node* node,
                           JuceKelvoraLib::DeclarativeUI::SShared& shared,
                           const WrapperLib::ParamIdFromName& paramIdFromName) override;

    OBJ_METHODS(VexoController, BaseController)
};
} // namespace Vexo
