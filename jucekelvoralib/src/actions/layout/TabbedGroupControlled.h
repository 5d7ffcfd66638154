#pragma once

// A tabbed group bound to one discrete parameter: the selected tab is the parameter's current
// item, a click on a tab writes the parameter, and a change of the parameter switches the tab.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"

#include <cstdint>

namespace JuceKelvoraLib
{
class TabbedGroupControlled : public TabbedGroup, public DeclarativeUI::IViewControlled
{
public:
    static TabbedGroupControlled* Create(const XmlTools::Node* element, const std::string& name,
                                         DeclarativeUI::SShared& shared);
    // The parameter of the element's first "default" child; throws when it has none.
    static uint32_t ReadParamId(const XmlTools::Node* element, const std::string& name,
                                DeclarativeUI::SShared& shared);

    TabbedGroupControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          uint32_t paramId);

    void onAllGUILoaded() override;
    void CheckConnections() override;
    // Both arguments give way to the parameter's tab.
    void SetSelectedIndex(int index, bool byClick) override;
    void SelectByButton(DeclarativeUI::SmartComponent* component) override;
    void InitFromXml(const XmlTools::Node* element, const std::string& name, DeclarativeUI::SShared& shared) override;
    virtual void RefreshFromParameter();
    void OnParamValueChanged(uint32_t paramId) override;

    // The parameter's current item: trunc(value x items), within the items; 0 without items.
    int ParameterIndex();
    // Writes tab i and selects it; an index outside the tabs is logged and writes nothing.
    void ActivateParameter(int index);

protected:
    bool IsFrozen() const { return mGuiLoaded && mNoChangeAfterInit; }
    // One gesture around one notified write.
    void WriteValue(float value);
    float ValueOfTab(int index);

    bool mGuiLoaded = false;
    bool mNoChangeAfterInit = false;
};
} // namespace JuceKelvoraLib
