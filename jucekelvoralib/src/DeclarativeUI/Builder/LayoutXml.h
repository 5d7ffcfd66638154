#pragma once

// Texts of layout nodes, as the readers and the builder take them.

#include "basictools/XmlTools.h"

#include <string>
#include <string_view>

namespace JuceKelvoraLib::DeclarativeUI::LayoutXml
{
// The child element that carries signal connections: the builder skips it, the widgets that
// repeat connections (the dynamic list) read it.
inline constexpr std::string_view kSignalsChild = "signals";

inline std::string NameOf(const XmlTools::Node* node)
{
    return std::string(node->name(), node->name_size());
}

inline std::string ValueOf(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

// The element's own attribute (never its style's), or null.
inline const XmlTools::Attribute* Own(const XmlTools::Node* node, const std::string& name)
{
    return node->first_attribute(name.c_str(), name.size());
}

// One name contains the other (equal names included). Only the longer can contain the other:
// each new constant is checked against every name before it.
inline bool Overlaps(const std::string& a, const std::string& b)
{
    return a.size() >= b.size() ? a.find(b) != std::string::npos : b.find(a) != std::string::npos;
}
} // namespace JuceKelvoraLib::DeclarativeUI::LayoutXml
