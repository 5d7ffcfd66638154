#pragma once

// How the linking actions compare parameter values: values that do not compare (NaN) count
// as equal, so that they are left alone.

namespace JuceKelvoraLib
{
inline bool ValuesDiffer(float a, float b)
{
    return a < b || a > b;
}
} // namespace JuceKelvoraLib
