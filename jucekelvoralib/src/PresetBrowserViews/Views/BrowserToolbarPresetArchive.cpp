// The import of a playlist archive: a zip whose one top folder, named like the archive
// file, holds "plugin.concert.xml" and a folder per playlist with its presets' files. It is
// unpacked into a private temporary folder (never into the playlists' own folder, where a
// playlist may carry any name) and its playlists join after the existing ones.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistPaths.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PlaylistArchiveUnpack.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// Imports a playlist archive in two stages with different failure rules. Until the playlist list
// has been parsed, a failure returns false and no playlist is created. After that each playlist is
// handled by itself: a bad one is logged and skipped, the rest still go in, and the result only
// reports that something was left out. ReadArchivedPresets applies the same rule to the entries
// within one playlist.
constexpr size_t kMaxArchivePlaylists = 1000;
// Used in the log text only; whether a preset is accepted depends on the controller's instrument
// keys.
constexpr const char* kArchiveProduct = "Vexo";

void LogArchiveImport(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("internal", CLog::kError, text);
}

// The presets of one archived playlist that this browser serves, in position order; false
// when an entry was left out.
bool ReadArchivedPresets(PlaylistController& controller, const std::string& folder, const SPlaylist& playlist,
                         std::vector<PresetData>& presets)
{
    // A copy is sorted because the playlist is const. Entries with equal positions keep their
    // order in the list, and gaps close: positions 0, 1 and 2 with an unreadable 1 give two
    // presets in a row.
    std::vector<SPlaylistPreset> entries = playlist.mPresets;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SPlaylistPreset& a, const SPlaylistPreset& b) { return a.mIdx < b.mIdx; });
    const std::vector<std::string> keys = controller.GetInstrumentKeys();
    bool complete = true;
    for (const SPlaylistPreset& entry : entries)
    {
        // Only a plain relative path below the playlist's folder is read.
        const std::string path = ResolvePlaylistPresetPath(folder, playlist.mName, entry.mFilePath);
        PresetData data;
        // An empty path means the entry was refused. It is tested first, so ReadPresetFile never
        // sees it, and the path joined for the log below is only shown.
        if (path.empty() || !ReadPresetFile(path, data, true, false, true))
        {
            LogArchiveImport("Failed to import playlist " + playlist.mName + ": reading preset file " +
                      (path.empty() ? folder + "/" + playlist.mName + "/" + entry.mFilePath : path) + " failed.");
            complete = false;
            continue;
        }
        // The keys are text, so the index is compared in decimal form: 12 is looked up as "12".
        const std::string instrument = std::to_string(data.mId.mInstrumentIndex);
        if (std::find(keys.begin(), keys.end(), instrument) == keys.end())
        {
            LogArchiveImport("Failed to import playlist " + playlist.mName + ": preset " + data.mId.mName + " made with " +
                      GetInstrumentName(static_cast<InstrumentId>(data.mId.mInstrumentIndex)) +
                      " cannot be imported into " + kArchiveProduct);
            complete = false;
            continue;
        }
        presets.push_back(std::move(data));
    }
    return complete;
}
} // namespace

bool BrowserToolbarPreset::ImportArchive(PlaylistController* controller, const std::string& path)
{
    std::error_code error;
    // The error_code form doesn't throw, and a path that can't be examined is treated like a
    // missing one.
    if (controller == nullptr || !fs::exists(path, error) || error)
        return false;
    // Must live until the method returns, since the loop below still reads preset files from this
    // folder.
    const ScopedTemporaryFolder temporary;
    if (temporary.GetPath().empty())
    {
        LogArchiveImport("No temporary folder could be made to import " + path);
        return false;
    }
    // The name keeps its extension: "/a/Live.zip" expects the top folder "Live.zip". A renamed
    // archive therefore no longer matches its folder.
    const std::string top = fs::path(path).filename().string();
    if (!UnpackPlaylistArchive(path, top, temporary.GetPath()))
        return false;
    const std::string folder = JoinPresetPath(temporary.GetPath(), {top});
    // Checked before anything is read, because the folder's name comes from the archive's file
    // name.
    if (folder.empty() || !IsPathInsideRoot(temporary.GetPath(), folder))
        return false;
    controller->PrepareForImport(folder);
    std::vector<SPlaylist> playlists;
    if (!PlaylistController::ParseFromFile(playlists, folder + "/" + kConcertFileName))
        return false;
    bool result = true;
    // With 1200 playlists the first 1000 are imported and the result is false.
    if (playlists.size() > kMaxArchivePlaylists)
    {
        LogArchiveImport("Only the first " + std::to_string(kMaxArchivePlaylists) + " playlists of " + path +
                  " are imported");
        playlists.resize(kMaxArchivePlaylists);
        result = false;
    }
    for (const SPlaylist& playlist : playlists)
    {
        // The name becomes part of the paths the presets are read from, so it must be a single
        // plain folder name.
        if (!IsSafeNameComponent(playlist.mName))
        {
            LogArchiveImport("Failed to import playlist " + playlist.mName + " of " + path + ": its name cannot be a folder");
            result = false;
            continue;
        }
        // Unlike the list of playlists, a playlist that is too long is skipped whole, not
        // shortened. One holding exactly the maximum is accepted.
        if (static_cast<int32_t>(playlist.mPresets.size()) > controller->GetMaxPresetsPerPlaylist())
        {
            LogArchiveImport("Failed to import playlist " + playlist.mName + " of " + path + ": it holds more than " +
                      std::to_string(controller->GetMaxPresetsPerPlaylist()) + " presets");
            result = false;
            continue;
        }
        // Read anew for each playlist, as skipped ones take no place. With 3 existing playlists
        // and the second of three refused, the new ones get 3 and 4.
        const int32_t index = controller->GetPlaylistCount();
        if (!controller->CreatePlaylist(playlist.mName, index, true))
        {
            LogArchiveImport("Failed to create playlist " + playlist.mName + " while importing " + path);
            result = false;
            continue;
        }
        std::vector<PresetData> presets;
        // The readable presets are still added when others were left out, so a playlist may end up
        // shorter than its original, or even empty.
        if (!ReadArchivedPresets(*controller, folder, playlist, presets))
            result = false;
        controller->AddPresetsToPlaylist(presets, index, -1);
    }
    // Runs after a partial import as well, but not after the early returns above.
    controller->LoadPlaylists();
    return result;
}
} // namespace JuceKelvoraLib
