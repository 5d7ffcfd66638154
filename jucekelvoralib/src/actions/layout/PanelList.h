#pragma once

// The panels an action shows and hides: found once in the built tree by name, held weakly
// because a part of the tree rebuilt by its own slot deletes them while the action lives.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

using PanelPointer = juce::Component::SafePointer<DeclarativeUI::SmartComponent>;
using PanelList = std::vector<PanelPointer>;

namespace PanelLists
{
// The component the child's required attribute names, searched from the root of the build;
// resolve passes the name through the build's string constants first. A missing attribute
// raises the required-attribute error, an unknown name tag + "Component " + name + " does
// not exist.".
DeclarativeUI::SmartComponent* FindPanel(const XmlTools::Node* child, const char* attribute, bool resolve,
                                         DeclarativeUI::SShared& shared, const std::string& tag);

// SetVisible on the panel at that index when it is there and alive.
void SetVisibleAt(const PanelList& panels, size_t index, bool visible);
} // namespace PanelLists
} // namespace JuceKelvoraLib
