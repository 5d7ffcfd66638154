#pragma once

// The presets one preset menu is built from, read from the browser once per build: every
// preset of the query's mode and instrument (by lower-case name), the browser's current
// results and its type filter. The menu's lists by pack, bank and type are cut from them in
// memory; each answers what the browser's query of the same conditions would (the pack menu
// otherwise runs a statement per pack and type).

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetBrowserController;

class PresetMenuRows
{
public:
    PresetMenuRows(IPresetBrowserController& browser, int mode, uint32_t instrument);

    // Bank 0: factory packs, 1: user packs, other: both; an empty pack or type: any.
    std::vector<std::string> PackNames(int bank) const;
    std::vector<std::string> TypeNames(const std::string& pack, int bank) const;
    std::vector<const PresetDataId*> Presets(const std::string& pack, int bank, const std::string& type) const;

    const std::vector<PresetDataId>& GetResults() const { return mResults; }
    bool IsTypeFilterEmpty() const { return mTypeFilterEmpty; }

private:
    bool Matches(const PresetDataId& id, const std::string& pack, int bank) const;

    std::vector<PresetDataId> mPresets;
    std::vector<PresetDataId> mResults;
    bool mTypeFilterEmpty = true;
};
} // namespace JuceKelvoraLib
