// A tabbed group's controllers (its toggle buttons and the components they show) and its
// default tab, read from the group's element once the group is built.

#include "jucekelvoralib/src/Catalogue/CatalogueRows.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"

#include <cstdlib>

namespace JuceKelvoraLib::DeclarativeUI
{
void BuildTabbedGroup(UIBuilder& builder, ISmartComponentListener* listener, const XmlTools::Node* element,
                      const std::string& title)
{
    auto* group = dynamic_cast<TabbedGroup*>(listener);
    if (group == nullptr)
        return;
    auto widget = [&](const XmlTools::Node* node, const char* attribute) {
        return builder.GetWidgetFromAttribute(LayoutXml::Own(node, attribute), attribute, title, false);
    };
    UIBuilderUtils::ForEachChildNamed(
        element, builder.GetShared(), "controller",
        [&](const XmlTools::Node* controller) {
            SmartComponent* control = widget(controller, "control");
            SmartComponent* component = widget(controller, "component");
            SmartComponent* componentOff = widget(controller, "component_off");
            auto* button = dynamic_cast<Button*>(control);
            if (control != nullptr && button == nullptr)
                throw CException("Controller (" + control->getName().toStdString() + ") on group " + title +
                                     " should be a toggle button",
                                 __FILE__, __LINE__);
            group->AddConnection(button, component, componentOff);
        },
        0);
    if (const XmlTools::Node* defaultChild = UIBuilderUtils::DefaultChild(element))
    {
        if (const XmlTools::Attribute* component = LayoutXml::Own(defaultChild, "component"))
        {
            group->SetActiveComponent(builder.GetWidgetFromAttribute(component, "component", title, true));
        }
        else if (group->IsSetActiveOnShow())
        {
            // Without "idx" the index is -1, which a group of several tabs refuses.
            const XmlTools::Attribute* idx = LayoutXml::Own(defaultChild, "idx");
            group->SetSelectedIndex(idx == nullptr ? -1 : std::atoi(LayoutXml::ValueOf(idx).c_str()), false);
        }
    }
    // A group whose tabs do not match its parameter fails the build, as any bad action does.
    group->CheckConnections();
}
} // namespace JuceKelvoraLib::DeclarativeUI
