#pragma once

// What the playlists (PlaylistController.h) ask of the browser that owns them.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Database;
class IBrowserToolbar;
class IBrowserView;
class IPresetManager;
class PlaylistController;
class ProjectController;

class IPlaylistHooks
{
public:
    virtual ~IPlaylistHooks() = default;
    virtual ProjectController& GetProjectController() = 0;
    // The row of a playlist's preset copy, as the browser writes rows (kAddFailed when it failed).
    virtual uint32_t addPresetFromFile(Database& database, const PresetDataId& id, const std::string& path,
                                       uint64_t time, bool ownTransaction, bool hideInBrowser) = 0;
    // The browser's rows read again; view: its view shows them.
    virtual void RefreshResultList(bool view) = 0;
    virtual bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) = 0;
    // Null before one is attached.
    virtual IBrowserToolbar* GetToolbar() const = 0;
    virtual IBrowserView* GetBrowserView() const = 0;
    virtual IPresetManager* GetPresetManager() const = 0;
    // The browser's database file; the playlists' own connection opens it.
    virtual const std::string& GetDatabaseFilePath() const = 0;
    // The instruments the browser serves.
    virtual std::vector<std::string> GetInstrumentKeys() const = 0;

    // --- The start-up import.
    // Null before the browser made its playlists.
    virtual PlaylistController* GetPlaylistControllerObject() const = 0;
    // The browser still waits for its database update.
    virtual bool IsWaitingForUpdate() const = 0;
    // The playlists changed in the library: the instances beside this one are told (the
    // library's change counter raised).
    virtual void CountLibraryEdit() {}
};
} // namespace JuceKelvoraLib
