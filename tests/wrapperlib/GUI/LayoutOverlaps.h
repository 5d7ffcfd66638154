// The elements of a built layout that overlap on screen: every titled element the builder made,
// at its visible bounds (clipped by its ancestors, nothing of a hidden branch), against every
// other that is neither its ancestor nor its descendant. Overlays (panels and popups that open
// over the editor) may cover anything outside them; inside one, its elements may not overlap.
#pragma once

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ProductLayoutSupport
{
struct SLayoutElement
{
    std::string mName;
    juce::Component* mComponent = nullptr;
    juce::Rectangle<int> mVisible;
    // The nearest overlay it belongs to (itself included), or null.
    const juce::Component* mOverlay = nullptr;
};

// What of the component the root shows, in the root's coordinates; empty when a branch is hidden.
inline juce::Rectangle<int> VisibleBounds(juce::Component& root, juce::Component& component)
{
    juce::Rectangle<int> area = root.getLocalArea(&component, component.getLocalBounds());
    for (juce::Component* at = &component; at != &root; at = at->getParentComponent())
    {
        if (at == nullptr || !at->isVisible())
            return {};
        juce::Component* parent = at->getParentComponent();
        if (parent != nullptr)
            area = area.getIntersection(root.getLocalArea(parent, parent->getLocalBounds()));
    }
    return area;
}

inline std::vector<SLayoutElement>
VisibleElements(juce::Component& root,
                const std::map<std::string, JuceKelvoraLib::DeclarativeUI::SmartComponent*>& components,
                const std::set<std::string>& overlays)
{
    std::set<const juce::Component*> overlayComponents;
    for (const auto& [name, component] : components)
        if (overlays.count(name) != 0)
            overlayComponents.insert(component);
    std::vector<SLayoutElement> elements;
    for (const auto& [name, component] : components)
    {
        if (component == nullptr || component == &root || !root.isParentOf(component))
            continue;
        const juce::Rectangle<int> visible = VisibleBounds(root, *component);
        if (visible.isEmpty())
            continue;
        SLayoutElement element{name, component, visible, nullptr};
        for (const juce::Component* at = component; at != &root && at != nullptr; at = at->getParentComponent())
            if (overlayComponents.count(at) != 0)
            {
                element.mOverlay = at;
                break;
            }
        elements.push_back(element);
    }
    return elements;
}

// "A / B at (x, y, w, h)" for each pair that overlaps where the layout allows none.
inline std::vector<std::string> Overlaps(const std::vector<SLayoutElement>& elements)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j)
        {
            const SLayoutElement& a = elements[i];
            const SLayoutElement& b = elements[j];
            if (a.mOverlay != b.mOverlay || a.mComponent->isParentOf(b.mComponent) ||
                b.mComponent->isParentOf(a.mComponent))
                continue;
            const juce::Rectangle<int> common = a.mVisible.getIntersection(b.mVisible);
            if (!common.isEmpty())
                found.push_back(a.mName + " / " + b.mName + " at " + common.toString().toStdString());
        }
    return found;
}
} // namespace ProductLayoutSupport
