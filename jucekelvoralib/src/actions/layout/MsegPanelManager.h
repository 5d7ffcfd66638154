#pragma once

// Shows the first or the second of two panels, and with each its preset component when the
// layout gives one: a selector parameter picks one of N envelopes, and the selected
// envelope's switch parameter picks the panel.

#include "jucekelvoralib/src/actions/layout/SelectorPanelManager.h"

namespace JuceKelvoraLib
{
class MsegPanelManager : public SelectorPanelManager
{
public:
    static constexpr size_t kPanelCount = 2;

    static MsegPanelManager* Create(const XmlTools::Node* element, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    const PanelList& GetPresetComponents() const { return mPresetComponents; }

private:
    using SelectorPanelManager::SelectorPanelManager;
    void ShowFor(uint32_t switchParamId) override;

    PanelList mPresetComponents;
};
} // namespace JuceKelvoraLib
