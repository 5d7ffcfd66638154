#pragma once

#include "basictools/math/mapping/IPotardMapping.h"
#include "basictools/math/mapping/PotardMapping.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kelvora::MappingTools
{
// A new curve of type 0 to 16 with its parameters; CException for any other type.
std::unique_ptr<IPotardMapping> CreatePotardMapping(uint32_t type, float p1, float p2);

// Reads the order and centre of a tag Name, Name(Order) or Name(Order,Center); they default
// to 1 and 0.5. The tag's last character is taken as the closing parenthesis unchecked.
// A number that cannot be read throws CException and leaves both outputs alone.
void ParseMappingTag(const std::string& tag, float& order, float& centre);

// Fills the record with the range, the precision (both fields), the curve of the tag from
// the named-curve registry (built on first demand) and flipped false. Never forces the
// range. An unknown name, a badly formed tag or refused parameters throw CException and
// leave the record unchanged.
void GetPotardMapping(PotardMapping& mapping, const std::string& tag, int32_t precision, float min,
                      float max);

// Stores a table curve under the name: std::invalid_argument for an empty or not strictly
// increasing list, CException when the name is taken (the first table stays).
void RegisterMappingTable(const std::string& name, const std::vector<float>& values);
// The table of that name, or null.
const TablePotardMapping* FindMappingTable(const std::string& name);
} // namespace Kelvora::MappingTools
