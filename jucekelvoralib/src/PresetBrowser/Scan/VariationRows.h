#pragma once

// The Variations rows as the scan reads them: the catalogue's name of a variation, and one
// read of the whole table that stands for a lookup per (variation index, instrument) pair.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
struct SVariationRow
{
    int mKey = 0;
    std::string mName;
};

// The catalogue's name of the instrument's variation (index 0 and the instrument's name when
// it has no variations); false when the index lies outside its list.
bool VariationName(int32_t& index, uint32_t instrument, std::string& name);

// A pair with more than one row, or a row whose pair is no plain integer, sends the caller
// back to the lookup of its own (which decides among them as it always did).
class VariationSnapshot
{
public:
    explicit VariationSnapshot(Database& database);
    // The pair's row (key 0 when it has none); nullopt when only the lookup can tell.
    std::optional<SVariationRow> Find(int32_t index, uint32_t instrument) const;

private:
    struct SEntry
    {
        SVariationRow mRow;
        int mCount = 0;
    };
    bool mComplete = false;
    std::map<std::pair<int64_t, int64_t>, SEntry> mEntries;
};
} // namespace JuceKelvoraLib
