#pragma once

// Shows one of three panels: a selector parameter picks one of N envelopes, and the selected
// envelope's mode parameter (three items) picks the panel.

#include "jucekelvoralib/src/actions/layout/SelectorPanelManager.h"

namespace JuceKelvoraLib
{
class EnvelopePanelManager : public SelectorPanelManager
{
public:
    static constexpr size_t kPanelCount = 3;

    static EnvelopePanelManager* Create(const XmlTools::Node* element, const std::string& name,
                                        DeclarativeUI::SShared& shared);

private:
    using SelectorPanelManager::SelectorPanelManager;
    void ShowFor(uint32_t modeParamId) override;
};
} // namespace JuceKelvoraLib
