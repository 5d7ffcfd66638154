#pragma once

// How the parameter-bound actions name their parameters: an attribute holding a parameter
// name (constants resolved) or a decimal id, looked up through the build context.

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace JuceKelvoraLib::ActionParameters
{
constexpr uint32_t kNoParam = 0xFFFFFFFFu;

// The id the attribute names. A missing attribute raises "No parameter attribute for node " +
// the node's name; a name the lookup does not know raises "Param id not found " + name in a
// strict build, else reads as the decimal id it begins with (kNoParam when none).
uint32_t ReadParamId(const XmlTools::Node* element, const std::string& nodeName, const XmlTools::Attribute* attribute,
                     DeclarativeUI::SShared& shared);

// The element's parameter named by that attribute; kNoParam when the element has none.
uint32_t ReadOptionalParamId(const XmlTools::Node* element, const std::string& nodeName, const char* attribute,
                             DeclarativeUI::SShared& shared);

// Every parameter the element names, in order: its "param", then its "multi-param" row and its
// "multiple_params" children.
std::vector<uint32_t> ReadParamList(const XmlTools::Node* element, const std::string& nodeName,
                                    DeclarativeUI::SShared& shared);
} // namespace JuceKelvoraLib::ActionParameters
