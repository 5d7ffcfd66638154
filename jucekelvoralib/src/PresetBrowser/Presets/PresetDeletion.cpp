// Deleting presets: a preset's file and every row that names it, or, for a playlist copy,
// its removal from its playlist through the playlist controller.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
void Run(Database& database, const std::string& sql, const SqlValues& values)
{
    database.executeValues(sql, values, nullptr, nullptr);
}

// The tables whose rows name a preset by its key; a key reused by the next new preset must
// not inherit them.
const char* const kPresetLinkTables[] = {"Preset_Characteristics", "Preset_Tags", "Preset_Metadata", "Featured"};
} // namespace

void PresetBrowserController::DeletePreset(const std::string& key, const std::string& path)
{
    try
    {
        Database& database = mModel.mDatabase;
        std::string copyPath;
        if (!key.empty())
            database.ExecuteText("SELECT file_path FROM Preset_Id i, Preset_Playlists p WHERE i.key_id = "
                                 "p.preset_key AND p.preset_key = ?",
                                 &copyPath, {static_cast<int64_t>(std::atoll(key.c_str()))});
        if (copyPath.empty())
            database.ExecuteText("SELECT file_path FROM Preset_Id i, Preset_Playlists p WHERE i.key_id = "
                                 "p.preset_key AND file_path = ?",
                                 &copyPath, {path});
        if (!copyPath.empty())
        {
            // The playlist controller writes on its own connection; this transaction only read.
            if (mPlaylistController != nullptr)
            {
                mPlaylistController->RemovePresetFromPlaylists({copyPath});
                AnnouncePresetRowsChanged();
            }
            else
                CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE,
                                                  "Playlist preset not removed without a playlist controller: ",
                                                  copyPath);
            return;
        }
        // Opened after the playlist check: the playlist controller writes on a connection of
        // its own, which a write transaction held here would lock out.
        std::unique_ptr<Database::Transaction> transaction;
        if (!IsBusy())
        {
            transaction = std::make_unique<Database::Transaction>(database);
            // Neither the rows nor the file go: the preset stays whole in the browser.
            if (!transaction->IsOpen())
            {
                CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, "[DeletePreset] ",
                                                  "Failed to remove preset " + key +
                                                      ": the transaction could not begin (" +
                                                      std::to_string(transaction->GetBeginResult()) + ")");
                return;
            }
        }
        if (!key.empty())
        {
            const SqlValues keyValue{static_cast<int64_t>(std::atoll(key.c_str()))};
            for (const char* table : kPresetLinkTables)
                Run(database, std::string("DELETE FROM ") + table + " WHERE preset_key = ?", keyValue);
            Run(database, "DELETE FROM Preset_Id WHERE key_id = ?", keyValue);
        }
        if (!path.empty())
            std::filesystem::remove(path);
        if (transaction != nullptr)
            transaction->Commit();
        AnnouncePresetRowsChanged();
    }
    catch (const std::runtime_error& error)
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, "[DeletePreset] ",
                                          "Failed to remove preset " + key + " with error : " + error.what());
    }
}

void PresetBrowserController::DeletePresetAtPath(const std::string& path)
{
    std::string key;
    mModel.mDatabase.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &key, {path});
    DeletePreset(key, path);
}
} // namespace JuceKelvoraLib
