#pragma once

// The drag divisors of the editors that move painted points: "mouse-precision" and
// "mouse-precision-finetune", integers read from the leading digits of their text.

#include "jucekelvoralib/src/DeclarativeUI/SShared.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
// The attribute on the element or its style, else the fallback. 0 (a text without digits
// reads as 0) and values outside the int range are refused: every drag divides by it.
int ReadMousePrecision(const std::string& attribute, const XmlTools::Node* node, const XmlTools::Node* style,
                       int fallback, const std::string& componentName);
} // namespace JuceKelvoraLib
