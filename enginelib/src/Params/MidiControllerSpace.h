#pragma once

// The MIDI controllers the host reaches through helper parameters and MIDI learn assigns:
// 16 channels of 130 controllers each (control changes 0 to 127, channel aftertouch 128,
// pitch bend 129). Defined here, the lowest layer that needs them, for every layer above.

#include <cstdint>

namespace WrapperLib
{
constexpr uint32_t kMidiChannels = 16;
constexpr uint32_t kControllersPerChannel = 130;
} // namespace WrapperLib
