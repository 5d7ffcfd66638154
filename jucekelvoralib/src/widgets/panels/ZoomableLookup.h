#pragma once

// Finding a named component below a root, also where a zoomable panel holds it: the panel
// takes its attached component out of its children to show it in its viewport, so a plain
// search of the children never reaches it.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <string>

namespace JuceKelvoraLib
{
// The component of that name below root (root excluded), or none.
DeclarativeUI::SmartComponent* FindThroughZoomables(const DeclarativeUI::SmartComponent& root,
                                                    const std::string& name);
} // namespace JuceKelvoraLib
