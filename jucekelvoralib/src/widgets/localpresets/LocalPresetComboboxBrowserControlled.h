#pragma once

// The local preset browser whose target follows a discrete parameter: the parameter's item,
// less an offset, chooses the manager's target shown.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowser.h"

namespace JuceKelvoraLib
{
class LocalPresetComboboxBrowserControlled : public LocalPresetComboboxBrowser, public DeclarativeUI::IViewControlled
{
public:
    static LocalPresetComboboxBrowserControlled* Create(const XmlTools::Node* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);

    LocalPresetComboboxBrowserControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                         const std::vector<uint32_t>& paramIds);

    void OnParamValueChanged(uint32_t paramId) override;
    int GetTargetIdOffset() const { return mTargetIdOffset; }

private:
    int mTargetIdOffset = 0;
};
} // namespace JuceKelvoraLib
