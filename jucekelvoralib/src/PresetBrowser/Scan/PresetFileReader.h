#pragma once

// The two preset-file reads of the library scan behind one narrow seam, so that a test can
// count and refuse the files the scan opens. Called from the update task's thread and, for
// the identities of one folder's files, from its reading threads at once: an implementation
// keeps no state between two reads that is not safe to share.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <string>

namespace JuceKelvoraLib
{
class IPresetFileReader
{
public:
    virtual ~IPresetFileReader() = default;
    virtual bool ReadPresetId(const std::string& path, PresetDataId& id) = 0;
    virtual bool ReadPresetFile(const std::string& path, PresetData& preset, bool checkAgainstFileSystem,
                                bool ignored, bool convert) = 0;
};

// The preset file functions themselves.
class PresetFileReader : public IPresetFileReader
{
public:
    bool ReadPresetId(const std::string& path, PresetDataId& id) override;
    bool ReadPresetFile(const std::string& path, PresetData& preset, bool checkAgainstFileSystem, bool ignored,
                        bool convert) override;
};
} // namespace JuceKelvoraLib
