#pragma once

#include <cstdint>
#include <string>

namespace WrapperLib
{
// The name without its trailing decimal digits; an empty or all-digit name is its own base:
// "Macro1_Mapped3" is of the family "Macro1_Mapped".
inline std::string MappingBaseName(const std::string& name)
{
    size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
        --end;
    return end == 0 ? name : name.substr(0, end);
}

// The family of macro number n (from 1): "Macro" n "_Mapped".
inline std::string MacroFamilyName(uint64_t number)
{
    return "Macro" + std::to_string(number) + "_Mapped";
}
} // namespace WrapperLib
