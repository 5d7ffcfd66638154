/*
 * Gathers envelope editors named in a layout element and, when asked, sends the largest of their
 * zoom values. Create finds each editor among the shared components and AddOwner stores it with a
 * safe pointer to its component. A call of the slot registered in the constructor runs
 * SendLastPointPosition, which reads the values at that moment, so nothing is cached between
 * requests.
 */
#include "jucekelvoralib/src/actions/dispatchers/MultiEnvAutoZoom.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

MultiEnvAutoZoom* MultiEnvAutoZoom::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    auto zoom = std::make_unique<MultiEnvAutoZoom>(name);
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string childName = LayoutXml::NameOf(child);
        const XmlTools::Attribute* nameAttribute = LayoutXml::Own(child, "name");
        // A wrong element name and a missing name attribute share one error. The name is used as
        // written, without a lookup among the string constants.
        if (childName != "comp" || nameAttribute == nullptr)
            throw CException("[MultiEnvAutoZoom] Unknown node " + childName + ", or missing name attribute", __FILE__,
                             __LINE__);
        const std::string componentName = LayoutXml::ValueOf(nameAttribute);
        const auto found = shared.mComponents.find(componentName);
        if (found == shared.mComponents.end())
            throw CException("The component " + componentName + " has not been found.", __FILE__, __LINE__);
        // Casts across from the component to its editor interface; a null entry in the table also
        // gives null and ends in the error below.
        auto* owner = dynamic_cast<DraggablePoint::Owner*>(found->second);
        if (owner == nullptr)
            throw CException("[MultiEnvAutoZoom] Node " + childName + " is not a DraggablePoint::Owner", __FILE__,
                             __LINE__);
        zoom->AddOwner(owner);
    }
    return zoom.release();
}

MultiEnvAutoZoom::MultiEnvAutoZoom(const std::string& name) : ISmartComponentListener(name)
{
    RegisterSignal("SendLastPtPosition", e_void_double, &mSendLastPtPosition);
    RegisterSlot("LastPtPositionAsked", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("LastPtPositionAsked", [&] { SendLastPointPosition(); });
                 }));
}

// An owner that is not also a SmartComponent is left out without an error, because there would be
// no component to tell when it is gone.
void MultiEnvAutoZoom::AddOwner(DraggablePoint::Owner* owner)
{
    if (auto* component = dynamic_cast<SmartComponent*>(owner))
        mOwners.emplace_back(component, owner);
}

// Starting from zero means that an empty list, or one whose editors are all gone, still answers
// with 0, and negative values are raised to 0. Values 1.5, 4.0 and 2.25 send 4.0.
void MultiEnvAutoZoom::SendLastPointPosition()
{
    float farthest = 0.0f;
    for (const auto& [component, owner] : mOwners)
        if (component != nullptr)
            farthest = std::max(farthest, owner->GetAutoZoomValue());
    mSendLastPtPosition(static_cast<double>(farthest));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateMultiEnvAutoZoom(const SActionArgs& args)
{
    return MultiEnvAutoZoom::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
