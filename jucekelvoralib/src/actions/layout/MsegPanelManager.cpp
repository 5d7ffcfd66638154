/*
 * Builds a two-panel switcher from XML and flips it according to a switch parameter. Create
 * collects "panel" and "presets" children in document order into two lists, and that order carries
 * the meaning: index 0 is shown while the switch is off, index 1 while it is on. ShowFor applies
 * this to both lists in step, so a preset component follows the panel of the same index.
 */
#include "jucekelvoralib/src/actions/layout/MsegPanelManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

MsegPanelManager* MsegPanelManager::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    // Held in a unique_ptr so that an error raised while reading the children frees the half-built
    // manager.
    std::unique_ptr<MsegPanelManager> manager(
        new MsegPanelManager(name, shared.mBuilder, ReadParameters(element, name, shared, "nb-envs")));
    UIBuilderUtils::ForEachChild(element, shared, [&](const XmlTools::Node* child) {
        const std::string kind = LayoutXml::NameOf(child);
        const bool isPanel = kind == "panel";
        if (!isPanel && kind != "presets")
            return;
        SmartComponent* component = PanelLists::FindPanel(child, "name", false, shared, "[Mseg Panel Manager] ");
        PanelList& list = isPanel ? manager->mPanels : manager->mPresetComponents;
        // Tested before the append, so two entries are accepted and the third raises.
        if (list.size() >= kPanelCount)
            throw CException(isPanel ? "[Envelope Panel Manager] Trying to have more than 2 panels."
                                     : "[Envelope Panel Manager] Trying to have more than 2 presets.",
                             __FILE__, __LINE__);
        list.emplace_back(component);
    });
    return manager.release();
}

void MsegPanelManager::ShowFor(uint32_t switchParamId)
{
    const bool on = GetParamValue(switchParamId) > 0.0f;
    // Fewer than two panels leave everything as it is, mCurrentPanel included; missing presets are
    // tolerated, since SetVisibleAt ignores an index past the end.
    if (mPanels.size() != kPanelCount)
        return;
    PanelLists::SetVisibleAt(mPanels, 0, !on);
    PanelLists::SetVisibleAt(mPresetComponents, 0, !on);
    PanelLists::SetVisibleAt(mPanels, 1, on);
    PanelLists::SetVisibleAt(mPresetComponents, 1, on);
    mCurrentPanel = on ? 1 : 0;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateMsegPanelManager(const SActionArgs& args)
{
    return MsegPanelManager::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
