#pragma once

// Where the preset tree lies and whether the preset-authoring tools are switched on.

#include <string>

namespace JuceKelvoraLib
{
class IPresetDatabaseFiles;
struct PresetData;
struct PresetDataId;

inline constexpr const char* kMakerFolderName = "Kelvora";
inline constexpr const char* kPresetsFolderName = "Presets";
inline constexpr const char* kFallbackPresetsFolderName = "preset";
inline constexpr const char* kSoundDesignMarkerName = "sounddesignmode.txt";

struct SSoundDesignMode
{
    bool mPresent = false; // the marker file exists
    bool mEnabled = false; // present and not switched off by a leading "0"
};

// The shared-data folder without trailing separators: the XDG data home, which is per user.
std::string GetSharedDataFolder();

// The preset root, created when missing: shared data / "Kelvora" / "Presets", or, when
// that does not exist, the resource folder's parent / "preset". Throws
// std::filesystem::filesystem_error when it cannot be created.
std::string GetUserPresetsFolder();

// The marker file of the sound-design mode, in the maker's folder of the shared data.
std::string GetSoundDesignMarkerPath();

SSoundDesignMode IsSoundDesignMode();

// Whether the preset file of the identity exists under root (the database's folder when a
// browser exists, else GetUserPresetsFolder). False for unsafe pack or name.
bool PresetFileExists(const std::string& root, const PresetDataId& id);

// Reads, checked and converted, the file that the database lists for the identity among
// factory presets. False without a database or a listed file, or when the read fails.
bool ReadPresetFromDatabase(const IPresetDatabaseFiles* database, const PresetDataId& id,
                            PresetData& preset);

// Whether the database lists a file for the identity in that bank.
bool HasPresetFile(const IPresetDatabaseFiles* database, const PresetDataId& id, bool factory);
} // namespace JuceKelvoraLib
