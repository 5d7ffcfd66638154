#pragma once

// A colour attribute of a button or text box: transparent white marks a colour that is not
// set, so the layout may not give it.

#include "basictools/XmlTools.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// The attribute's colour; raises CException (at `place`) for transparent white.
juce::Colour ReadSetColour(const XmlTools::Attribute* attribute, const std::string& name, const std::string& element,
                           DeclarativeUI::SShared& shared, const char* place);
} // namespace JuceKelvoraLib
