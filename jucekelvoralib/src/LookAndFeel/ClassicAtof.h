#pragma once

// atof in the classic "C" locale: hosts set LC_NUMERIC from the user's locale, where the
// decimal point of "2.5" may be a comma and the text would read as 2.

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace JuceKelvoraLib
{
inline double ClassicAtof(const std::string& text)
{
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text.c_str(), nullptr, classic);
}
} // namespace JuceKelvoraLib
