/*
 * Takes one snapshot of the browser's rows when constructed and answers the menu's questions by
 * scanning it in memory. A change in the browser is therefore not seen until a new object is
 * built. Pack and type lists pass through the same row test and are then sorted without
 * duplicates, while the preset list keeps the order of the query. The pointers it hands out lead
 * into the snapshot and are valid only while this object lives.
 */
#include "jucekelvoralib/src/PresetWidgets/PresetMenuRows.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// As the database's LOWER: ASCII letters only.
std::string Lower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Distinct names ordered by lower-case name, as SELECT DISTINCT ... ORDER BY LOWER(name).
std::vector<std::string> SortedDistinct(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // The exact sort above brings equal names together for unique; this second one must be stable
    // so that names differing only in case keep a fixed order. "a", "B", "A" is first "A", "B",
    // "a" and ends as "A", "a", "B".
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return names;
}
} // namespace

PresetMenuRows::PresetMenuRows(IPresetBrowserController& browser, int mode, uint32_t instrument)
    : mPresets(browser.CountPresetsQuery(mode, instrument)),
      mResults(browser.GetResultPresets()),
      mTypeFilterEmpty(browser.GetSelectedTypeNames().empty())
{
}

bool PresetMenuRows::Matches(const PresetDataId& id, const std::string& pack, int bank) const
{
    return (pack.empty() || id.mPack == pack) && (bank != 0 || id.mFactory) && (bank != 1 || !id.mFactory);
}

std::vector<std::string> PresetMenuRows::PackNames(int bank) const
{
    std::vector<std::string> names;
    for (const PresetDataId& id : mPresets)
        if (Matches(id, std::string(), bank))
            names.push_back(id.mPack);
    return SortedDistinct(std::move(names));
}

std::vector<std::string> PresetMenuRows::TypeNames(const std::string& pack, int bank) const
{
    std::vector<std::string> names;
    for (const PresetDataId& id : mPresets)
        if (Matches(id, pack, bank))
            names.push_back(id.mType);
    return SortedDistinct(std::move(names));
}

std::vector<const PresetDataId*> PresetMenuRows::Presets(const std::string& pack, int bank,
                                                         const std::string& type) const
{
    std::vector<const PresetDataId*> presets;
    for (const PresetDataId& id : mPresets)
        if (Matches(id, pack, bank) && (type.empty() || id.mType == type))
            presets.push_back(&id);
    return presets;
}
} // namespace JuceKelvoraLib
