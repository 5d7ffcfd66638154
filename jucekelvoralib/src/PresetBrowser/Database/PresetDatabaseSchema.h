#pragma once

// The tables of the preset database, in the order they are created, and the schema version
// that the start-up compares against.

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
inline constexpr int kDatabaseSchemaVersion = 35;
// Files of a version from 1 up to this one are emptied at start-up (after a copy is kept).
inline constexpr int kLastObsoleteSchemaVersion = 34;

struct STableDefinition
{
    std::string mName;
    std::string mCreate;
};

// The 21 tables.
const std::vector<STableDefinition>& GetPresetDatabaseTables();
} // namespace JuceKelvoraLib
