// The removal of playlist copies: their rows, the gap in their playlist's order, and the
// copy's own folder, which is removed only where the copy layout puts it.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <cstdlib>
#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

void LogInternal(const std::string& path, const std::string& reason)
{
    CSingleton<CLog>::Instance()->Log("internal", CLog::kError, LOG_SOURCE,
                                      "Failed remove preset " + path + " from playlists : " + reason);
}

// Links resolved: a copy folder that links elsewhere does not lie under the playlist folder.
fs::path Canonical(const std::string& path)
{
    // A copy's file may be gone already, so the form that accepts a missing tail is used: the part
    // that exists has its links resolved and the rest is appended as text. Root and path must both
    // go through here, or their beginnings would not match in PartsBelow.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(fs::path(path)), error);
    // When links cannot be resolved, the path is only tidied as text, so a link inside it then
    // stays in the result.
    return error ? fs::absolute(fs::path(path)).lexically_normal() : canonical;
}

// The path's parts below root; empty when it does not lie there.
std::vector<fs::path> PartsBelow(const fs::path& path, const fs::path& root)
{
    // This compares text only and never touches the disk. With root /p, /p/A/c gives the parts A
    // and c, while /q/x gives ../q/x and is turned down in the loop.
    const fs::path relative = path.lexically_relative(root);
    std::vector<fs::path> parts;
    if (relative.empty() || relative.is_absolute())
        return parts;
    for (const fs::path& part : relative)
    {
        // The root itself comes out as ".", so it too yields no parts and cannot be taken for
        // something below it.
        if (part == ".." || part == ".")
            return {};
        parts.push_back(part);
    }
    return parts;
}
} // namespace

// Removes a folder with all its content, but only a real directory lying exactly depth parts below
// the playlist root. The exact depth keeps a wrong path from taking a whole playlist or the root
// with it. False means that the folder was turned down or that the removal stopped with an error,
// perhaps after part of the content had gone.
bool PlaylistController::RemoveFolderBelowRoot(const std::string& folder, size_t depth) const
{
    const fs::path root = Canonical(mPlaylistFolder);
    std::error_code error;
    // The status is that of the entry itself, so a link to a directory is seen as a link and
    // refused.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::is_directory(status) || fs::is_symlink(status) ||
        PartsBelow(Canonical(folder), root).size() != depth)
        return false;
    fs::remove_all(folder, error);
    return !error;
}

// Deletes what a copy left on disk, called by RemovePresetFromPlaylists once the rows are
// committed. It reports only to the log, because the database no longer lists the copy and there
// is nothing left to undo.
void PlaylistController::RemoveCopyFiles(const std::string& path) const
{
    const fs::path root = Canonical(mPlaylistFolder);
    const fs::path file = Canonical(path);
    // For root/Live/3/User/Pack/name the parts are Live, 3, User, Pack and name, so root/Live/3 is
    // the folder removed, at depth 2. When that removal is refused or fails, the code goes on with
    // the file alone.
    const std::vector<fs::path> parts = PartsBelow(file, root);
    // root / playlist / copy / "Factory" or "User" / pack / name: the copy's folder goes
    // with its file.
    if (parts.size() == 5 && (parts[2] == "Factory" || parts[2] == "User") &&
        RemoveFolderBelowRoot((root / parts[0] / parts[1]).string(), 2))
        return;
    // Any other layout: the file alone, then the folders it leaves empty, up to the root.
    // Its rows are gone already: a file that stays is logged, never thrown past the reload.
    std::error_code removal;
    // A file that is already missing sets no error, so its empty folders are still tidied.
    fs::remove(file, removal);
    if (removal)
    {
        LogInternal(path, "the copy could not be removed: " + removal.message());
        return;
    }
    // A file that does not lie below the root has none of its parent folders touched.
    if (parts.empty())
        return;
    // The climb ends at one part below the root, so the playlist's own folder stays even when it
    // is empty. For root/Live/x/name only root/Live/x is tried.
    for (fs::path folder = file.parent_path(); folder != root && PartsBelow(folder, root).size() > 1;
         folder = folder.parent_path())
    {
        std::error_code error;
        // The first folder that is a link, holds anything or cannot be read or removed ends the
        // climb, since its parents are then not empty either. The plain remove takes no content
        // with it.
        if (fs::is_symlink(folder, error) || !fs::is_empty(folder, error) || error || !fs::remove(folder, error))
            break;
    }
}

// Takes one copy out of the database within the transaction its caller holds, and never commits
// itself. kSkipped comes only from the lookups, before anything is written, so the caller may go
// on with the next path. kFailed comes from a refused statement, when earlier deletions may
// already have run, so the caller has to give up the whole batch.
PlaylistController::ECopyRemoval PlaylistController::RemovePresetRowsOfCopy(const std::string& path)
{
    Database& database = GetDatabase();
    std::string key;
    // The path must equal the stored text exactly; it is not normalised before the lookup.
    if (database.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &key, {path}) != 0 || key.empty())
    {
        LogInternal(path, "preset key id not found in database.");
        return ECopyRemoval::kSkipped;
    }
    const int64_t presetKey = std::atoll(key.c_str());
    std::string playlist;
    if (database.ExecuteText("SELECT Playlists.key_id FROM Playlists, Preset_Playlists WHERE "
                             "Preset_Playlists.playlist_key = Playlists.key_id AND Playlists.instrument_id = ? "
                             "AND Preset_Playlists.preset_key = ?",
                             &playlist, {static_cast<int64_t>(std::atoll(mInstrumentId.c_str())), presetKey}) != 0 ||
        playlist.empty())
    {
        LogInternal(path, "playlist key id not found in database.");
        return ECopyRemoval::kSkipped;
    }
    const int64_t playlistKey = std::atoll(playlist.c_str());
    std::string index;
    // The position has to be read before the deletions, because the row that holds it is among
    // those deleted.
    if (database.ExecuteText("SELECT idx FROM Preset_Playlists WHERE playlist_key = ? AND preset_key = ?", &index,
                             {playlistKey, presetKey}) != 0 ||
        index.empty())
    {
        LogInternal(path, "inner index not found in database.");
        return ECopyRemoval::kSkipped;
    }
    // Logs a refused statement and returns false, so that the chain below stops at the first one.
    const auto run = [&](const std::string& sql, const SqlValues& values) {
        if (database.executeValues(sql, values, nullptr, nullptr) == 0)
            return true;
        LogInternal(path, "the statement failed: " + sql);
        return false;
    };
    // The table names come from this fixed list and are joined into the text, as a statement
    // cannot bind them; the key is bound as a value.
    for (const char* table : {"Preset_Characteristics", "Preset_Tags", "Preset_Metadata", "Featured"})
        if (!run(std::string("DELETE FROM ") + table + " WHERE preset_key = ?", {presetKey}))
            return ECopyRemoval::kFailed;
    // The row goes first and then the gap closes: with positions 0, 1, 2, 3 and the copy at 1
    // removed, 2 and 3 become 1 and 2. A later copy of the same batch reads its position afresh
    // and so sees the shifted numbers.
    const bool done =
        run("DELETE FROM Preset_Playlists WHERE preset_key = ? AND playlist_key = ?", {presetKey, playlistKey}) &&
        run("DELETE FROM Preset_Id WHERE key_id = ?", {presetKey}) &&
        run("UPDATE Preset_Playlists SET idx = idx - 1 WHERE idx > ? AND playlist_key = ?",
            {static_cast<int64_t>(std::atoll(index.c_str())), playlistKey});
    return done ? ECopyRemoval::kRemoved : ECopyRemoval::kFailed;
}

// Returns true once the commit succeeds, even if some paths were skipped or a file could not be
// deleted afterwards; those cases are only logged.
bool PlaylistController::RemovePresetFromPlaylists(const std::vector<std::string>& paths)
{
    // One transaction: a failed statement leaves every playlist as it was. The files go
    // only after the commit, and the views are reloaded on every exit so that they never
    // fall behind the database.
    std::vector<std::string> removed;
    // Starts as refused, so a transaction that does not open or an exception before the commit
    // counts as a failure without further code.
    bool refused = true;
    try
    {
        // The transaction lives only inside this block, so it has ended before files are deleted
        // and the playlists are loaded again.
        Database::Transaction transaction(GetDatabase());
        if (!transaction.IsOpen())
            LogPlaylistProblem("Presets not removed from their playlists: the transaction could not begin (" +
                               std::to_string(transaction.GetBeginResult()) + ")");
        else
        {
            bool failed = false;
            for (size_t i = 0; i < paths.size() && !failed; ++i)
            {
                const ECopyRemoval result = RemovePresetRowsOfCopy(paths[i]);
                failed = result == ECopyRemoval::kFailed;
                // A skipped path is not collected, so its file stays on disk along with whatever
                // rows it has.
                if (result == ECopyRemoval::kRemoved)
                    removed.push_back(paths[i]);
            }
            int committed = 0;
            if (failed)
                LogPlaylistProblem("Presets not removed from their playlists: the removal was rolled back");
            else if (committed = transaction.Commit(); committed != 0)
                LogPlaylistProblem("Presets not removed from their playlists: the commit failed (" +
                                   std::to_string(committed) + ")");
            refused = failed || committed != 0;
            // The rows are still there after a refusal, so no file may be deleted; the emptied
            // list makes the loop below do nothing.
            if (refused)
                removed.clear();
        }
    }
    catch (const std::exception& error)
    {
        removed.clear();
        LogPlaylistProblem(std::string("Presets not removed from their playlists: ") + error.what());
    }
    for (const std::string& path : removed)
        RemoveCopyFiles(path);
    LoadPlaylists();
    if (refused)
        TellFailure(paths.size() == 1 ? "The preset could not be removed from its playlist: the preset library is busy "
                                        "or could not be written. It is left as it was."
                                      : "The presets could not be removed from their playlists: the preset library is "
                                        "busy or could not be written. They are left as they were.");
    return !refused;
}
} // namespace JuceKelvoraLib
