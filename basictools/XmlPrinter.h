#pragma once

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace XmlTools
{
// The system's printed form: one tab a level, a line feed after every node, "&#10;" for
// line feeds and hexadecimal references for everything outside ASCII. A value that is not
// valid UTF-8 throws the decoder's error (a utf8::exception).
std::string PrintXml(const rapidxml::xml_node<char>& node);
} // namespace XmlTools
