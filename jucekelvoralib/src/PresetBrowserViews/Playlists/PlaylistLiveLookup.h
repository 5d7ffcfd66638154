#pragma once

// Finds a component of the loaded layout by name, also inside the zoomable views, whose
// shown component leaves its parent's list of children.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <string>

namespace JuceKelvoraLib
{
// Null when none has that name (or root is null).
DeclarativeUI::SmartComponent* FindInLayout(DeclarativeUI::SmartComponent* root, const std::string& name);

// The parent's width, or the component's own without a parent (the toolkit's answer then is
// the screen's, which needs a display).
inline int ParentWidthOf(const juce::Component& component)
{
    const juce::Component* parent = component.getParentComponent();
    return parent != nullptr ? parent->getWidth() : component.getWidth();
}

template <class T>
T* FindInLayoutAs(DeclarativeUI::SmartComponent* root, const std::string& name)
{
    return dynamic_cast<T*>(FindInLayout(root, name));
}
} // namespace JuceKelvoraLib
