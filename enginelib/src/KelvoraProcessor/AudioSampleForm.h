#pragma once

// The stored form of a sample reference, the value of a sample parameter: a name of at most
// 255 bytes (relative to a node of a file path index, or a whole path), the index's id and
// the node's position, -1 for none. Its fixed 256-byte name and length exist only here.

#include <cstdint>
#include <string>

namespace WrapperLib
{
namespace AudioSampleForm
{
constexpr std::size_t kNameSize = 256;

// The name up to its first zero byte and at most kNameSize - 1 bytes long.
std::string CutName(const std::string& name);

std::string Save(const std::string& name, int32_t indexerId, int32_t pathIndex);

// Never throws: a failure is logged under "parameters" and keeps what was read before it
// (the defaults, an empty name and -1, for the rest).
void Read(const void* bytes, uint32_t size, std::string& name, int32_t& indexerId, int32_t& pathIndex);
} // namespace AudioSampleForm
} // namespace WrapperLib
