/*
 * Looks a component up by name, first with the ordinary child search and then by walking the JUCE
 * tree for a zoomable panel whose attached component goes by that name.
 */
#include "jucekelvoralib/src/widgets/panels/ZoomableLookup.h"

#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <vector>

namespace JuceKelvoraLib
{
DeclarativeUI::SmartComponent* FindThroughZoomables(const DeclarativeUI::SmartComponent& root,
                                                    const std::string& name)
{
    if (DeclarativeUI::SmartComponent* found = root.FindOptionalChild(name, true))
        return found;
    std::vector<const juce::Component*> pending{&root};
    while (!pending.empty())
    {
        const juce::Component* component = pending.back();
        pending.pop_back();
        if (const auto* zoomable = dynamic_cast<const ZoomableComponent*>(component);
            zoomable != nullptr && zoomable->GetAttachedCompName() == name && zoomable->GetAttachedComponent() != nullptr)
            return zoomable->GetAttachedComponent();
        // Components that are not smart are walked too, since the way into a viewport leads
        // through them; this also reaches panels nested inside another panel's content.
        for (int index = 0; index < component->getNumChildComponents(); ++index)
            pending.push_back(component->getChildComponent(index));
    }
    return nullptr;
}
} // namespace JuceKelvoraLib
