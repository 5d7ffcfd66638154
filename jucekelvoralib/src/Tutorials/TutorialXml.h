#pragma once

// What the readers of tutorial files share: the source named in their exceptions, and names
// and values of rapidxml nodes, which are not terminated where the file's text is.

#include "basictools/XmlTools.h"

#include <string>
#include <string_view>

namespace JuceKelvoraLib::TutorialXml
{
inline constexpr const char* kUnitPath = "jucekelvoralib/src/Tutorials/TutorialAction";

inline std::string ValueOf(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

inline std::string_view NameOf(const XmlTools::Node* node)
{
    return std::string_view(node->name(), node->name_size());
}
} // namespace JuceKelvoraLib::TutorialXml
