/*
 * Looks up a component by the name in an XML attribute and opens or closes entries of a weakly
 * held list.
 */
#include "jucekelvoralib/src/actions/layout/PanelList.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include "basictools/Exception.h"

namespace JuceKelvoraLib::PanelLists
{
using namespace DeclarativeUI;

SmartComponent* FindPanel(const XmlTools::Node* child, const char* attribute, bool resolve, SShared& shared,
                          const std::string& tag)
{
    const XmlTools::Attribute* found = LayoutXml::Own(child, attribute);
    XmlTools::RequireAttribute(found, __FILE__, __LINE__, attribute, "");
    std::string name = LayoutXml::ValueOf(found);
    if (resolve)
        name = ResolveConstant(name, shared.mStringConstants);
    // A build without a root component ends in the same error as an unknown name.
    SmartComponent* panel = shared.mRootComponent != nullptr ? shared.mRootComponent->FindChild(name, true) : nullptr;
    if (panel == nullptr)
        throw CException(tag + "Component " + name + " does not exist.", __FILE__, __LINE__);
    return panel;
}

void SetVisibleAt(const PanelList& panels, size_t index, bool visible)
{
    // The bounds test lets callers pass lists shorter than expected, and the null test covers a
    // panel deleted since, whose SafePointer has become null.
    if (index < panels.size() && panels[index] != nullptr)
        panels[index]->OpenOrClose(visible ? 1 : 0);
}
} // namespace JuceKelvoraLib::PanelLists
