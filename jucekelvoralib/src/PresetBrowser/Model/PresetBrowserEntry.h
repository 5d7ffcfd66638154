#pragma once

// One row of the browser's result list: the preset's identity, its key, file and marks.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct PresetBrowserEntry
{
    PresetDataId id;
    int64_t key = 0;
    std::string filePath;
    bool featured = false;
    bool quodeckFactory = false;
};
} // namespace JuceKelvoraLib
