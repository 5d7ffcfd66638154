#pragma once

// The records of the playlists' first import: what it plans as the message thread sees it, and
// what its read of the file left in the database (the browser's first lists carry both).

#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// What the playlists' first import will do first, as the message thread sees it when the lists'
// reading begins: the reader reads the playlist file into the database and the playlists back
// when nothing comes before that step.
struct SPlaylistImportPlan
{
    std::string mFolder;
    std::string mFilePath;
    // The older storage is still to be carried over (only when its file is there).
    bool mLegacyPending = false;
    // The playlists' changes on the message thread when planned: the read is stale after one.
    uint64_t mChanges = 0;
    std::function<std::time_t()> mClock;
};

// The playlists as the import's read of the file left them in the database.
struct SPlaylistImportRead
{
    std::vector<SPlaylist> mPlaylists;
    std::vector<SPlaylistRow> mRows;
    // Read from a file (the current row is dropped and the project keeps its modified state),
    // or from the database alone, the file being missing.
    bool mFromFile = false;
    uint64_t mChanges = 0;
    // Copies the library had registered visible were hidden: the first lists still show them.
    bool mCopiesHidden = false;
    // The file had missed a change the database holds: the database's playlists were read,
    // and the file is written from them.
    bool mFileBehind = false;
};
} // namespace JuceKelvoraLib
