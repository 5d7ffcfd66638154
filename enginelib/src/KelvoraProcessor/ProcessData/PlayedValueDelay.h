#pragma once

// How long the message thread takes over each value the audio side played, beyond its own
// work: none in the product. A copy of the bundle the tests build sets it as it loads
// (tests/support/PlayedValueDelaySeam.cpp), to show what a slow machine's controller does.

#include <cstdint>

namespace WrapperLib
{
// The most it may be: a tenth of a second a value.
constexpr uint32_t kMaxPlayedValueDelayUs = 100000;

// Any thread; bounded to kMaxPlayedValueDelayUs.
void SetPlayedValueDelayUs(uint32_t microseconds);
uint32_t PlayedValueDelayUs();
} // namespace WrapperLib
