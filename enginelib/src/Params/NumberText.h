#pragma once

#include <string>

namespace WrapperLib
{
// Numbers in files read and write with a "." whatever locale the host process set, so
// that a file written under one locale reads back the same under another.

// Fixed notation with six decimals, as "%f" prints it in the "C" locale: 0.1 gives
// "0.100000", 1e-7 gives "0.000000".
std::string FloatToFixedText(float value);

// As atof in the "C" locale: leading blanks skipped, the longest decimal or hexadecimal
// prefix read, 0 when there is none.
double ParseLeadingNumber(const std::string& text);
} // namespace WrapperLib
