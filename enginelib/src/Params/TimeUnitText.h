#pragma once

#include <string>

namespace WrapperLib
{
// Time units switch between seconds and milliseconds with the size of the value. "s-ms"
// values are stored in seconds, "ms-s" values in milliseconds; an optional suffix sets the
// decimals, "s-ms_prec-2-1" giving 2 for seconds and 1 for milliseconds (default 3 and 0).
bool IsTimeUnit(const std::string& unit);

// The value (in the unit's storage unit) as "1.50 s" or "250.0 ms". A non-digit after
// "prec-" throws std::invalid_argument.
std::string FormatTimeValue(const std::string& unit, float value);
} // namespace WrapperLib
