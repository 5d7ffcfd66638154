#pragma once

// Small readers of the mapping XML's attributes, shared by the family and holder readers.

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace WrapperLib
{
namespace MappingXml
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

inline const Attribute* Find(const Node* node, const char* name)
{
    return node->first_attribute(name);
}
inline std::string Text(const Attribute* attribute)
{
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}
inline std::string Text(const Node* node, const char* name)
{
    return Text(Find(node, name));
}
// The standard conversions: leading blanks and a sign accepted, the rest ignored; a value
// that does not begin with a number throws.
int64_t Integer(const Attribute* attribute);
uint64_t Unsigned(const Attribute* attribute);
float Float(const Attribute* attribute);
// The XML helper's required attribute, with the caller's position.
const Attribute* Require(const Node* node, const char* name, const char* file, int line);
// An inclusive "for" range; more than the allowed repetitions throw.
void CheckRepetitions(int64_t from, int64_t to);
} // namespace MappingXml
} // namespace WrapperLib
