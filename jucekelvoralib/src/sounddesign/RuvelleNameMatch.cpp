/*
 * Classifies parameter names by their leading text plus a marker later on the same line. The
 * yes/no tests hand a prefix and suffix to shared helpers, while the macro test walks candidates
 * itself because it must also check a digit. Nothing is allocated or kept between calls.
 */
#include "jucekelvoralib/src/sounddesign/RuvelleNameMatch.h"

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr std::string_view kModulations = "Modulations_";
constexpr std::string_view kCombinate = "Combinate";
constexpr std::string_view kMacro = "_Macro ";
constexpr std::string_view kAmount = "_Amount";

bool StartsWith(std::string_view name, std::string_view prefix)
{
    return name.substr(0, prefix.size()) == prefix;
}

// Where a lazy ".*?" after the prefix can no longer reach: the first line break.
size_t LineEnd(std::string_view name, size_t from)
{
    const size_t end = name.find_first_of("\n\r", from);
    return end == std::string_view::npos ? name.size() : end;
}

// prefix, then any characters of one line, then the suffix.
bool PrefixThenSuffix(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    if (!StartsWith(name, prefix))
        return false;
    // The search starts behind the prefix, so the two cannot share an underscore:
    // "Modulations_MW_Amount" fails, while "Modulations_A_MW_Amount" matches at 13.
    const size_t at = name.find(suffix, prefix.size());
    // The first hit is enough: if it lies past the line break, so does every later one.
    return at != std::string_view::npos && at <= LineEnd(name, prefix.size());
}
} // namespace

bool IsHighlightKey(std::string_view name)
{
    return StartsWith(name, "Highlight_");
}

bool IsModWheelAmountName(std::string_view name)
{
    return PrefixThenSuffix(name, kModulations, "_MW_Amount");
}

bool IsSideChainSourceName(std::string_view name)
{
    return PrefixThenSuffix(name, kModulations, "_SideChain");
}

bool IsCombinatorSourceName(std::string_view name)
{
    return PrefixThenSuffix(name, kCombinate, "_Source");
}

int MacroAmountNumber(std::string_view name)
{
    if (!StartsWith(name, kModulations))
        return 0;
    const size_t end = LineEnd(name, kModulations.size());
    // A failed candidate does not end the search: in "Modulations__Macro 7_Macro 2_Amount" the 7
    // is rejected and the next round returns 2.
    for (size_t at = name.find(kMacro, kModulations.size()); at != std::string_view::npos && at < end;
         at = name.find(kMacro, at + 1))
    {
        const size_t digit = at + kMacro.size();
        // The bounds test comes first because it guards both name[digit] and the substr, which
        // throws when its start is past the end. "_Macro 12_Amount" fails, since "_Amount" must
        // follow the single digit.
        if (digit < name.size() && name[digit] >= '1' && name[digit] <= '4' &&
            name.substr(digit + 1, kAmount.size()) == kAmount)
            return name[digit] - '0';
    }
    return 0;
}
} // namespace JuceKelvoraLib::SoundDesignManager
