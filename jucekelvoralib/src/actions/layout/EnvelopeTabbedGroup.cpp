/*
 * Switches envelope panels when a mode parameter or an optional sync parameter changes. Create
 * reads the parameter ids, mode first and sync second, and the panels in document order. Each
 * change reaches Update, which compares the id to tell the two apart. mSynced and mCurrentPanel
 * carry state between calls, so that a sync change knows whether the pair it governs is showing.
 */
#include "jucekelvoralib/src/actions/layout/EnvelopeTabbedGroup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

EnvelopeTabbedGroup* EnvelopeTabbedGroup::Create(const XmlTools::Node* element, const std::string& name,
                                                 SShared& shared)
{
    const std::vector<uint32_t> ids = ParametersAttributes::ReadMultiParam(element, name, shared).mParamIds;
    // Without the "synced-param" attribute the group expects a sync parameter, and so two ids.
    bool hasSync = true;
    if (const XmlTools::Attribute* attribute = LayoutXml::Own(element, "synced-param"))
        hasSync = XmlTools::GetBoolAttribute(attribute, LayoutXml::NameOf(element));
    std::unique_ptr<EnvelopeTabbedGroup> group(new EnvelopeTabbedGroup(name, shared.mBuilder, ids, hasSync));
    const size_t expected = hasSync ? 2 : 1;
    // This check makes mParamIds.front() valid in the later updates, which do not test for an
    // empty list.
    if (ids.size() != expected)
        throw CException("[Envelope tabbed group] Wrong number of parameters, expected : " + std::to_string(expected) +
                             ", actual : " + std::to_string(ids.size()),
                         __FILE__, __LINE__);
    UIBuilderUtils::ForEachChildNamed(element, shared, "envelope", [&](const XmlTools::Node* child) {
        SmartComponent* panel = PanelLists::FindPanel(child, "component", true, shared, "[EnvTabbedGroup] ");
        // Panels after the fourth are still looked up but not kept.
        if (group->mPanels.size() < kMaxPanels)
            group->mPanels.emplace_back(panel);
    });
    // Too few panels only cause a warning, and the group is still created.
    const size_t needed = hasSync ? 4 : 3;
    if (group->mPanels.size() < needed)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[Envelope tabbed group] ", name, ": ",
                                          group->mPanels.size(), " envelope panels, ", needed,
                                          " needed; the missing ones are never shown");
    return group.release();
}

EnvelopeTabbedGroup::EnvelopeTabbedGroup(const std::string& name, IParameterControllerGenerator* generator,
                                         const std::vector<uint32_t>& paramIds, bool hasSyncParam)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(name), mHasSyncParam(hasSyncParam),
      mParamIds(paramIds)
{
}

// Sync goes first, so that mSynced is set when the mode picks from the pair. With sync at 1 and
// mode 2, the first call only stores true, and the second shows panel 3 directly instead of
// showing panel 2 first.
void EnvelopeTabbedGroup::onAllGUILoaded()
{
    if (mHasSyncParam && mParamIds.size() > 1)
        OnParamValueChanged(mParamIds[1]);
    OnParamValueChanged(mParamIds.front());
}

void EnvelopeTabbedGroup::OnParamValueChanged(uint32_t paramId)
{
    Guarded("update", [&] { Update(paramId); });
}

void EnvelopeTabbedGroup::Update(uint32_t paramId)
{
    if (paramId == mParamIds.front())
    {
        const int32_t mode = GetParamController(paramId)->GetItemIndex();
        // Here the mode is the panel index itself. Mode 1 with sync shows panel 1 and hides 0, 2
        // and 3; without sync, mode 2 also comes this way and shows panel 2. With sync, a mode
        // above 2 changes nothing.
        if (mode < 2 || !mHasSyncParam)
        {
            const size_t used = mHasSyncParam ? 4 : 3;
            for (size_t i = 0; i < used; ++i)
                PanelLists::SetVisibleAt(mPanels, i, static_cast<int32_t>(i) == mode);
            mCurrentPanel = mode;
        }
        else if (mode == 2)
        {
            PanelLists::SetVisibleAt(mPanels, 0, false);
            PanelLists::SetVisibleAt(mPanels, 1, false);
            ShowSyncedPair();
            mCurrentPanel = mSynced ? 3 : 2;
        }
        return;
    }
    if (mHasSyncParam && mParamIds.size() > 1 && paramId == mParamIds[1])
    {
        // A value of exactly 0.5 counts as synced.
        mSynced = GetParamValue(paramId) >= 0.5f;
        // Below 2 the pair is hidden, so the new state is only stored and takes effect when mode 2
        // is next chosen.
        if (mCurrentPanel >= 2)
            ShowSyncedPair();
    }
}

// Sets both panels from the one flag, so exactly one of the two is asked to show.
void EnvelopeTabbedGroup::ShowSyncedPair()
{
    PanelLists::SetVisibleAt(mPanels, 2, !mSynced);
    PanelLists::SetVisibleAt(mPanels, 3, mSynced);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateEnvelopeTabbedGroup(const SActionArgs& args)
{
    return EnvelopeTabbedGroup::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
