#pragma once

// The description of a filter category: the table and column its values come from, its label,
// the restriction on its rows and how it selects.

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct FilterCategoryInfo
{
    std::string table;
    std::string column;
    std::string label;
    std::string restrictionColumn;
    std::string restrictionValue;
    int32_t restrictionMode = 0;
    bool sortByName = true;
    bool multipleSelection = false;
};
} // namespace JuceKelvoraLib
