#pragma once

// The product's factory presets: each given in plain units (Hz, ms, %, cents, item texts) and
// turned into the parameters' normalized values through the description's own mappings.

#include "jucekelvoralib/src/Preset/PresetData.h"

#include <string>
#include <vector>

namespace PresetMaker
{
struct SFactoryPreset
{
    JuceKelvoraLib::PresetData mPreset;
    // Under the product's Factory folder: <bank>/<name>.
    std::string mRelativePath;
};

// Every factory preset, from the description at that path; CException when a parameter the
// presets set is missing from it or has no mapping or item of the value asked for.
std::vector<SFactoryPreset> MakeFactoryPresets(const std::string& descriptionPath);
} // namespace PresetMaker
