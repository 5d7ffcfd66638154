/*
 * Fits a base component around the page that a parameter selects. Each refresh lets
 * TabbedGroupControlled act on the parameter first, then reads the parameter's index again and
 * fits the base to the matching page. Resizes and deletions take the same path through
 * ResizableTabbedGroupBase as in the group without a parameter.
 */
#include "jucekelvoralib/src/actions/layout/ResizableTabbedGroupControlled.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ResizableTabbedGroupControlled* ResizableTabbedGroupControlled::Create(const XmlTools::Node* element,
                                                                       const std::string& name, SShared& shared)
{
    // The parameter id is read before construction because the constructor needs it; the other
    // attributes follow in InitFromXml.
    std::unique_ptr<ResizableTabbedGroupControlled> group(
        new ResizableTabbedGroupControlled(name, shared.mBuilder, ReadParamId(element, name, shared)));
    group->InitFromXml(element, name, shared);
    return group.release();
}

ResizableTabbedGroupControlled::ResizableTabbedGroupControlled(const std::string& name,
                                                               IParameterControllerGenerator* generator,
                                                               uint32_t paramId)
    : TabbedGroupControlled(name, generator, paramId), ResizableTabbedGroupBase(static_cast<TabbedGroup&>(*this))
{
}

void ResizableTabbedGroupControlled::RefreshFromParameter()
{
    TabbedGroupControlled::RefreshFromParameter();
    const int index = ParameterIndex();
    // With a single toggle any index above 0 means page 0, so 1 and 3 give the same fit, and 0
    // gives the off page. Otherwise an index without a page yields null and the base shrinks to
    // its margins.
    if (IsSingleToggle())
        FitBaseTo(index > 0 ? PageOf(0) : mOffPage);
    else
        FitBaseTo(PageOf(index));
}

void ResizableTabbedGroupControlled::onSmartComponentResized(SmartComponent* component)
{
    Guarded("resize", [&] { FollowResizedPage(component); });
}

void ResizableTabbedGroupControlled::onSmartComponentDeleted(SmartComponent* component)
{
    // Tells a dying base from a dying page or button: only the latter empties the connections.
    ForgetOnDeletion(component);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateResizableTabbedGroupControlled(const SActionArgs& args)
{
    return ResizableTabbedGroupControlled::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
