#pragma once

namespace XmlTools
{
// The kinds of id attribute an element may carry (XmlTools::IdAttributeName).
enum EIdAttributeKind : unsigned
{
    kIdAttributeItem = 0, // "item"
    kIdAttributePath = 1, // "path"
    kIdAttributeId = 2,   // "id"
    kIdAttributeName = 3, // "name"
};
} // namespace XmlTools
