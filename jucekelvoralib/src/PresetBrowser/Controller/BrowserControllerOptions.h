#pragma once

// What the preset browser controller takes from its surroundings; the defaults are the
// system's own.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/PresetFileReader.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace JuceKelvoraLib
{
struct SBrowserControllerOptions
{
    // Seconds since 1970.
    std::function<int64_t()> mClock;
    // The scan's waits: for the message thread to take up a folder's changes, and for a file
    // that another connection holds.
    std::function<void(std::chrono::milliseconds)> mSleep;
    std::shared_ptr<IPresetFileReader> mReader;
    // The threads that read a folder's new and changed files at once (the scan's own among
    // them); 0: the machine's count, at most four. The reader is then called from all of them.
    unsigned mScanReaders = 0;
    // The product's shared-data folder that the descriptions come from; unset: the
    // resources' program-data path.
    std::optional<std::string> mSharedDataFolder;
    // The product's folder of user-written shared data (playlists, projects); unset: the
    // user's data folder / "Kelvora" / the product. The bundle itself may be read-only.
    std::optional<std::string> mUserDataFolder;
    // The status of a file as the removal of vanished presets sees it.
    std::function<std::filesystem::file_status(const std::string& path, std::error_code& error)> mFileStatus;
    // The set-up of the controller's connection and of the update task's (whose own never
    // checks the file): the busy timeout, the wait between busy retries.
    SDatabaseOptions mDatabase;
};
} // namespace JuceKelvoraLib
