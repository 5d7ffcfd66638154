#pragma once

// The product's factory presets: each given in plain units (Hz, ms, %, cents, item texts) and
// turned into the parameters' normalized values through the description's own mappings; with
// them the list of the featured ones and the descriptions of their banks and types.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <string>
#include <vector>

namespace PresetMaker
{
struct SFactoryPreset
{
    JuceKelvoraLib::PresetData mPreset;
    // Under the product's Factory folder: <bank>/<name>.
    std::string mRelativePath;
    // Listed in the product's featured presets, in the order of the presets.
    bool mFeatured = false;
};

// Every factory preset, from the description at that path; CException when a parameter the
// presets set is missing from it or has no mapping or item of the value asked for.
std::vector<SFactoryPreset> MakeFactoryPresets(const std::string& descriptionPath);

// The featured presets' list ("presets.featured.xml" beside the product's Factory folder): each
// preset's path under the presets folder, "/" + product + "/Factory/" + its relative path.
std::string MakeFeaturedList(const std::vector<SFactoryPreset>& presets, const std::string& product);

// The browser's "descriptions.xml": a sentence for each bank and type the presets use.
std::string MakeDescriptions();
} // namespace PresetMaker
