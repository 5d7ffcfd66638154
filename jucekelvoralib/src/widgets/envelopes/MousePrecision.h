#pragma once

// The drag divisors of the editors that move painted points ("mouse-precision" and
// "mouse-precision-finetune", integers read from the leading digits of their text), the
// choice between them at a press, and the limits of a dragged value.

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <string>

namespace JuceKelvoraLib
{
// The attribute on the element or its style, else the fallback. 0 (a text without digits
// reads as 0) and values outside the int range are refused: every drag divides by it.
int ReadMousePrecision(const std::string& attribute, const XmlTools::Node* node, const XmlTools::Node* style,
                       int fallback, const std::string& componentName);

// Control (the command key here) or the right button at the press: the finer precision.
inline bool IsFineDrag(const juce::ModifierKeys& mods)
{
    return (mods.getRawFlags() & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier)) != 0;
}

// A dragged value within 0 … 1.
inline float ClampToUnit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace JuceKelvoraLib
