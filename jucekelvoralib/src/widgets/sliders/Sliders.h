#pragma once

// The slider factory: a slider element of a layout becomes a composed slider of its view and
// kind, bound, configured and ready to show its parameter.

#include "basictools/XmlTools.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
class ISlider;

namespace DeclarativeUI
{
struct SShared;
}

// True for the eight slider element names exactly.
bool IsSliderElementName(const std::string& name);

// The element names whose view is not built yet: the builder makes a placeholder for them
// (with a warning) instead of failing the layout.
std::vector<std::string> SliderElementNamesWithoutView();

// The new slider, owned by the caller; CException for an unknown view or kind and for every
// error of the element's attributes (nothing is left behind then).
ISlider* CreateSlider(const XmlTools::Node* node, const std::string& componentName, IMidiAssignmentManager* listener,
                      DeclarativeUI::SShared& shared);
} // namespace JuceKelvoraLib
