/*
 * Formats a time value for display, picking seconds or milliseconds by its size and taking the
 * decimals from fixed positions in the unit text.
 */
#include "enginelib/src/Params/TimeUnitText.h"

#include <iomanip>
#include <sstream>

namespace WrapperLib
{
namespace
{
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string Fixed(double value, int decimals, const char* suffix)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value << suffix;
    return text.str();
}
} // namespace

bool IsTimeUnit(const std::string& unit)
{
    return StartsWith(unit, "s-ms") || StartsWith(unit, "ms-s");
}

std::string FormatTimeValue(const std::string& unit, float value)
{
    // The suffix sits at a fixed place: "s-ms_prec-A-B" and "ms-s_prec-A-B" alike.
    int secondsDecimals = 3;
    int millisecondsDecimals = 0;
    // In "s-ms_prec-2-1" index 5 starts "prec-", index 10 holds the 2 and index 12 the 1. Each
    // count is one digit; a shorter suffix such as "ms-s_prec-2" keeps 0 for milliseconds.
    if (unit.size() >= 11 && unit.compare(5, 5, "prec-") == 0)
    {
        secondsDecimals = std::stoi(unit.substr(10, 1));
        if (unit.size() >= 13 && unit[11] == '-')
            millisecondsDecimals = std::stoi(unit.substr(12, 1));
    }
    const double x = value;
    if (StartsWith(unit, "s-ms"))
    {
        // The comparison is signed, so -2 under "s-ms" stays in milliseconds and reads "-2000 ms".
        if (x >= 1.0)
            return Fixed(x, secondsDecimals, " s");
        return Fixed(x * 1000.0, millisecondsDecimals, " ms");
    }
    if (x >= 1000.0)
        return Fixed(x * 0.001, secondsDecimals, " s");
    return Fixed(x, millisecondsDecimals, " ms");
}
} // namespace WrapperLib
