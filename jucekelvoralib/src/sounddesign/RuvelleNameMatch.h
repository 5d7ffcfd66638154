#pragma once

// The name patterns of instrument 22's rules, matched by hand: a regular-expression executor
// recurses per character, so one long parameter name from a file would exhaust the worker's
// stack. Each answers as an ECMAScript search of the pattern in the comment would, "."
// matching neither "\n" nor "\r".

#include <string_view>

namespace JuceKelvoraLib::SoundDesignManager
{
// ^Highlight_.*
bool IsHighlightKey(std::string_view name);
// ^Modulations_.*?_MW_Amount.*
bool IsModWheelAmountName(std::string_view name);
// ^Modulations_.*?_SideChain
bool IsSideChainSourceName(std::string_view name);
// ^Combinate.*?_Source
bool IsCombinatorSourceName(std::string_view name);
// ^Modulations_.*?_Macro ([1-4])_Amount.* : the group's digit, 0 without a match.
int MacroAmountNumber(std::string_view name);
} // namespace JuceKelvoraLib::SoundDesignManager
