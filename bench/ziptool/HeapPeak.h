#pragma once

#include <cstddef>

// Live heap bytes, counted by replacing the global operator new and delete of the
// benchmark program.
namespace HeapPeak
{
// Starts a new measure from the bytes live now.
void Reset();
// The most bytes live at once since Reset, above what was live then.
std::size_t PeakSinceReset();
} // namespace HeapPeak
