#pragma once

// One of the nine text styles of the tutorial panel (title, headers, bodies, tips, image), as
// the text display and the tutorial list read them from their style children.

#include "basictools/XmlTools.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

struct TutoTextStyle
{
    juce::Font font;
    // Point height before UI scaling.
    float fontSize = 26.0f;
    juce::Colour textColour{0xFFFFFFFF};
    // Pixels above and below the text, before UI scaling.
    float textY = 8.0f;
    // Only the tutorial list reads and uses it.
    float textX = 0.0f;
};

using TutoTextStyles = std::array<TutoTextStyle, 9>;

// The first child named after each style; a style without one keeps its defaults. Each child
// must carry "font", "fontsize", "text-color" and "text-y" (and "text-x" when withTextX),
// with "predefined-style" fallback; CException otherwise.
TutoTextStyles ReadTutoTextStyles(const XmlTools::Node* node, DeclarativeUI::SShared& shared, bool withTextX);
} // namespace JuceKelvoraLib
