#pragma once

#include <cstddef>
#include <cstdint>

namespace ZipTool
{
// The CRC-32 of zip and zlib (reflected polynomial 0xEDB88320, all-ones start, final
// complement); an empty block gives 0.
std::uint32_t ComputeCrc32(const void* data, std::size_t size);
} // namespace ZipTool
