#pragma once

// A parameter-bound tabbed group whose base component follows the parameter's page.

#include "jucekelvoralib/src/actions/layout/ResizableTabbedGroupBase.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroupControlled.h"

namespace JuceKelvoraLib
{
class ResizableTabbedGroupControlled : public TabbedGroupControlled, public ResizableTabbedGroupBase
{
public:
    // The base is set only through SetBaseComponent.
    static ResizableTabbedGroupControlled* Create(const XmlTools::Node* element, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    ResizableTabbedGroupControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   uint32_t paramId);

    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // Selects the parameter's tab unless frozen, then always refits the base to its page.
    void RefreshFromParameter() override;
};
} // namespace JuceKelvoraLib
