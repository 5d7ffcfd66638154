#pragma once

// Saving a preset into the preset tree on behalf of the preset manager, and registering the
// file with the preset browser.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <functional>
#include <string>

namespace JuceKelvoraLib
{
class IPlaylistController;
class IPresetDatabaseFiles;

// What the preset manager hands to a save.
struct SPresetSaveContext
{
    std::string mPresetRoot;
    // Presets saved in sound-design mode are factory presets.
    bool mSoundDesignMode = false;
    // The parameter wrapper's version text of an instrument.
    std::function<std::string(int32_t instrument)> mVersionOf;
    // Null without a browser; the playlist gives the path of a playlist preset.
    IPresetDatabaseFiles* mDatabase = nullptr;
    IPlaylistController* mPlaylist = nullptr;
    // When set, told whether the preset file was written, whatever the browser's row did.
    bool* mFileWritten = nullptr;
};

// Saves a copy of the preset (the given slot extracted to a single) at its place in the tree
// or, for a playlist preset, at the playlist's current path, then registers it with the
// browser. False when the names are missing or unsafe, the write fails, or the browser's
// database could not take the file's row (the file is written then; a later scan registers
// it).
bool SavePresetFileAndUpdatePresetList(const PresetData& preset, unsigned slot, bool keepInstrumentVersions,
                                       bool view, const SPresetSaveContext& context);

// The two ways of the save above: into the preset tree under root, or at a full path. written,
// when given, is set once the file is written (the row may still be refused).
bool SaveToFile(PresetData& preset, const std::string& root, IPresetDatabaseFiles* database, bool view,
                bool* written = nullptr);
bool SaveToFileFromFullPath(PresetData& preset, const std::string& path, IPresetDatabaseFiles* database,
                            bool view, bool* written = nullptr);
} // namespace JuceKelvoraLib
