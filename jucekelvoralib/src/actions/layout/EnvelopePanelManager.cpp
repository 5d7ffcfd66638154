/*
 * Reads up to three panels from XML and shows the one whose position equals the item index of a
 * mode parameter. Create fills mPanels in document order, and ShowFor depends on that order.
 */
#include "jucekelvoralib/src/actions/layout/EnvelopePanelManager.h"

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

EnvelopePanelManager* EnvelopePanelManager::Create(const XmlTools::Node* element, const std::string& name,
                                                   SShared& shared)
{
    std::unique_ptr<EnvelopePanelManager> manager(
        new EnvelopePanelManager(name, shared.mBuilder, ReadParameters(element, name, shared, "nb-env")));
    UIBuilderUtils::ForEachChildNamed(element, shared, "panel", [&](const XmlTools::Node* child) {
        SmartComponent* panel = PanelLists::FindPanel(child, "name", false, shared, "[Env Panel Manager] ");
        // Checked before adding, so a fourth "panel" throws and the unique_ptr frees the manager.
        // Having fewer than three is accepted here.
        if (manager->mPanels.size() >= kPanelCount)
            throw CException("[Envelope Panel Manager] Trying to have more than 3 panels.", __FILE__, __LINE__);
        manager->mPanels.emplace_back(panel);
    });
    return manager.release();
}

void EnvelopePanelManager::ShowFor(uint32_t modeParamId)
{
    const int32_t mode = GetParamController(modeParamId)->GetItemIndex();
    // With an incomplete set, no panel is shown or hidden and mCurrentPanel keeps its value.
    if (mPanels.size() != kPanelCount)
        return;
    // Mode 1 shows panel 1 and hides 0 and 2; a mode outside 0 to 2 hides all three.
    for (size_t i = 0; i < kPanelCount; ++i)
        PanelLists::SetVisibleAt(mPanels, i, static_cast<int32_t>(i) == mode);
    mCurrentPanel = mode;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateEnvelopePanelManager(const SActionArgs& args)
{
    return EnvelopePanelManager::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
