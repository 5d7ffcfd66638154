#pragma once

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct PresetDataId;

// The preset browser's database as the preset file operations use it: where its files lie,
// the file recorded for a preset, and registering a saved file.
class IPresetDatabaseFiles
{
public:
    virtual ~IPresetDatabaseFiles() = default;

    // The folder that holds the database file: the root of the preset tree.
    virtual std::string GetDatabaseFolder() const = 0;
    // The file recorded for the identity among factory (true) or user (false) presets;
    // "" when there is none.
    virtual std::string GetPresetFilePath(const PresetDataId& id, bool factory) const = 0;
    // Adds the file or updates its row; time 0 records the file's last-write time. False,
    // with no row changed, when the database could not take the write.
    virtual bool AddOrUpdatePresetFile(const PresetDataId& id, const std::string& path,
                                       uint64_t time, bool inTransaction) = 0;
    // Refreshes the filter panels without refiltering.
    virtual void UpdateSmartFilledControllers() = 0;
    // Rebuilds the query and refreshes the result list.
    virtual void RefreshResultList(bool view) = 0;
};
} // namespace JuceKelvoraLib
