// The bulk operations' texts and numbers: names, affixes, values and comparisons.

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"

#include "enginelib/src/Params/PartParameterPrefix.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// The host product's own instrument entry, whose parts carry the "_Slot" prefixes.
constexpr int64_t kBulkHostInstrument = 60;

// The one reading of a number the user typed, for the check and the conversion alike: an
// optional sign, then what from_chars reads, to the end; whatever the process's locale.
std::optional<double> ReadNumber(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a minus sign only.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    double number = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end || begin == end || !std::isfinite(number))
        return std::nullopt;
    return number;
}
} // namespace

bool IsNumber(const std::string& text)
{
    return ReadNumber(text).has_value();
}

std::optional<float> ToParameterValue(const std::string& text)
{
    const std::optional<double> number = ReadNumber(text);
    if (!number || std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(*number);
}

bool MatchesComparison(float x, ParameterComparison comparison, float v)
{
    switch (comparison)
    {
    case kEqual:
        return x == v;
    case kLessOrEqual:
        return x <= v;
    case kGreaterOrEqual:
        return x >= v;
    case kLess:
        return x < v;
    case kGreater:
        return x > v;
    case kNotEqual:
        return x != v;
    }
    return false;
}

std::string FormatPresetName(const std::string& name)
{
    std::string formatted;
    formatted.reserve(name.size());
    bool inWord = false;
    for (const char c : name)
    {
        if (c == ' ' || c == '_')
        {
            inWord = false;
            formatted += c;
        }
        else if (c >= 'A' && c <= 'Z')
        {
            formatted += inWord ? static_cast<char>(c - 'A' + 'a') : c;
            inWord = true;
        }
        else
            formatted += c;
    }
    return formatted;
}

std::string AffixPresetName(const std::string& name, const std::string& affix, bool prefix, bool add)
{
    if (add)
        return prefix ? affix + name : name + affix;
    std::string changed = name;
    const size_t at = affix.empty() ? std::string::npos : changed.find(affix);
    if (at != std::string::npos)
        changed.erase(at, affix.size());
    return changed;
}

std::string HostMultiParameterKey(const std::string& name)
{
    return WrapperLib::GetPartParameterPrefix(1, kBulkHostInstrument).mNamePrefix + name;
}
} // namespace JuceKelvoraLib::SoundDesignManager
