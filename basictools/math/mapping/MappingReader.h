#pragma once

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <optional>
#include <string>

namespace Kelvora::MappingTools
{
// The value mapping of a parameter's node from its "mapping", "mapping-min", "mapping-max",
// "mapping-table", "mapping-precision", "mapping-precision-finetune" and "mapping-flipped"
// attributes; nothing when the node has none of the first four. The context (the
// parameter's name) opens the messages of missing attributes. Errors throw CException.
std::optional<PotardMapping> ReadMapping(const XmlTools::Node* node, const std::string& context);

// Registers every "mapping-table" child of the description node ("name" and "values").
void ReadMappingTables(const XmlTools::Node* descriptionNode);
} // namespace Kelvora::MappingTools
