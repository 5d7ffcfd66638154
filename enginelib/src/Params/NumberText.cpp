/*
 * Writes numbers with to_chars, which ignores the process locale, and reads them with strtod_l
 * under a "C" locale object that is created once and kept.
 */
#include "enginelib/src/Params/NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace WrapperLib
{
namespace
{
locale_t ClassicLocale()
{
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}
} // namespace

std::string FloatToFixedText(float value)
{
    // FLT_MAX has 39 integer digits; with sign, point and six decimals this is enough.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so the string ends at result.ptr.
    return std::string(buffer, result.ptr);
}

double ParseLeadingNumber(const std::string& text)
{
    const locale_t classic = ClassicLocale();
    // Without a locale object, atof reads by the locale the process has set.
    if (classic == static_cast<locale_t>(0))
        return std::atof(text.c_str());
    return ::strtod_l(text.c_str(), nullptr, classic);
}
} // namespace WrapperLib
