#pragma once

#include <cstddef>

namespace JuceKelvoraLib
{
// The "%.*g" text of value at the given precision (1 to 17 significant digits) for the values
// whose exact binary value has at most that many significant decimal digits and needs no
// exponent: 0, 1, 0.5, 0.25, 3.75, 100 and most of what a state holds. Writes the text at out
// (at least 32 characters) and returns its length; 0 where the value needs the general
// conversion (rounding, an exponent, infinities and NaN), which the caller then does.
size_t WriteExactGeneral(double value, int precision, char* out);
} // namespace JuceKelvoraLib
