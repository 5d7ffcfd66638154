#pragma once

// How both parametric EQ editors read their attributes: on the element, else on its style;
// an integer is the text's leading decimal number (0 without one), a flag is the integer 1.

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

namespace ParamEQAttributes
{
int ReadInt(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, int fallback);
bool ReadFlag(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, bool fallback);
// A count that each paint loops over: above the maximum it throws the "too big" text, so that
// a layout cannot stall the editor.
int ReadCount(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, int fallback, int maximum);
// The "pin-image" path with its constants resolved, empty without one; throws CException
// "Can't find image <path> for param-eq " naming `line` when the image is missing.
std::string ReadPinImage(const XmlTools::Node* node, const XmlTools::Node* style, DeclarativeUI::SShared& shared,
                         int line);
} // namespace ParamEQAttributes
} // namespace JuceKelvoraLib
