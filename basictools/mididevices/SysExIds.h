#pragma once

#include <array>
#include <cstdint>

// The three-byte SysEx manufacturer id that every message to the maker's devices carries after
// F0, and that an identity reply must show. A setting of the project's own: each byte is a
// data byte (below 0x80).
inline constexpr std::array<uint8_t, 3> kSysExManufacturerId = {0x00, 0x7F, 0x56};
