#pragma once

// A widget made by its factory from a layout snippet, as the builder makes it: placed at the
// origin with that size, the common attributes applied, then laid out after its children.

#include "../DeclarativeUI/DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace WidgetTestSupport
{
template <class T, class Factory>
std::unique_ptr<T> MakeFromSnippet(const std::string& xml, Factory factory, JuceKelvoraLib::DeclarativeUI::SShared& shared,
                                   int width, int height)
{
    // The place every element names, after the element's name.
    std::string placed = xml;
    placed.insert(placed.find_first_of(" /"), " x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"" +
                                                    std::to_string(height) + "\"");
    const UITest::Xml element(placed);
    std::unique_ptr<T> widget(factory(element.Root(), "m", shared));
    JuceKelvoraLib::DeclarativeUI::SmartComponent::GetSmartComponentAttribute(element.Root(), *widget, shared);
    widget->setBounds(0, 0, width, height);
    widget->UpdateAfterChildrenLoading();
    return widget;
}
} // namespace WidgetTestSupport
