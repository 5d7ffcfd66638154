#pragma once

// Shows one of three envelope panels by a mode parameter; with a sync parameter the third
// mode shows one of two panels, free (panel 2) or synced (panel 3). Not a tabbed group: it has
// no buttons, only the parameters choose.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/actions/layout/PanelList.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class EnvelopeTabbedGroup : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr size_t kMaxPanels = 4;

    static EnvelopeTabbedGroup* Create(const XmlTools::Node* element, const std::string& name,
                                       DeclarativeUI::SShared& shared);

    EnvelopeTabbedGroup(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<uint32_t>& paramIds, bool hasSyncParam);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;
    void OnParamValueChanged(uint32_t paramId) override;

    bool HasSyncParam() const { return mHasSyncParam; }
    bool IsSynced() const { return mSynced; }
    int GetCurrentPanel() const { return mCurrentPanel; }
    const PanelList& GetPanels() const { return mPanels; }

private:
    void Update(uint32_t paramId);
    void ShowSyncedPair();

    bool mHasSyncParam;
    bool mSynced = false;
    int mCurrentPanel = 0;
    PanelList mPanels;
    std::vector<uint32_t> mParamIds;
};
} // namespace JuceKelvoraLib
