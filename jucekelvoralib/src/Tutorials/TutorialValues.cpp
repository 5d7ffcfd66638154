/*
 * Turns the texts of tutorial files into numbers, checking or clamping the range before each
 * narrowing cast. Integers and parameter values are read leniently and clamped, while expressions
 * that do not fit throw.
 */
#include "jucekelvoralib/src/Tutorials/TutorialValues.h"
#include "jucekelvoralib/src/Tutorials/TutorialXml.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib::TutorialValues
{
namespace
{
// Compares characters directly, so the result does not depend on the locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

int32_t LeadingInteger(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-'))
    {
        negative = text[start] == '-';
        ++start;
    }
    // Read without the sign, so that "-" followed by digits clamps like any other overflow.
    uint64_t magnitude = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(first, last, magnitude);
    // No digit was consumed, as in "ms" or "--5". An overflowing number does consume its digits
    // and goes on to the clamp.
    if (read.ptr == first)
        return 0;
    constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    // The negative side reaches one further: "-2147483648" has magnitude 2147483648 and is kept,
    // while the same digits without the sign clamp to 2147483647.
    if (read.ec == std::errc::result_out_of_range || magnitude > kMaxPositive + (negative ? 1 : 0))
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    // Negated in 64 bits, where the magnitude of the lowest 32-bit value still fits.
    const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return static_cast<int32_t>(value);
}

int32_t TruncatedExpression(const std::string& text, const std::map<std::string, double>& constants,
                            const std::string& attribute, const std::string& title)
{
    const double value = std::trunc(evaluate(text, constants));
    // Tested after truncation, so 2147483647.9 passes as 2147483647.
    if (!std::isfinite(value) || value < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        value > static_cast<double>(std::numeric_limits<int32_t>::max()))
        throw CException("[Tutorial] Value out of range for " + attribute + " in screen " + title, TutorialXml::kUnitPath,
                         __LINE__);
    return static_cast<int32_t>(value);
}

std::optional<TutorialParamValue> ParseParamValue(uint32_t paramId, const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    TutorialParamValue entry;
    entry.paramId = paramId;
    // The whole text before the colon must match, case included; any other mode leaves the flag
    // false.
    entry.setToMapped = text.compare(0, colon, "SetToMapped") == 0;
    double number = std::strtod(text.c_str() + colon + 1, nullptr);
    // A finite double beyond the float range has no float value; it takes the nearest one.
    constexpr double kMaxFloat = static_cast<double>(std::numeric_limits<float>::max());
    // Infinities and NaN skip the clamp and reach the float as they are.
    if (std::isfinite(number))
        number = std::clamp(number, -kMaxFloat, kMaxFloat);
    entry.value = static_cast<float>(number);
    return entry;
}
} // namespace JuceKelvoraLib::TutorialValues
