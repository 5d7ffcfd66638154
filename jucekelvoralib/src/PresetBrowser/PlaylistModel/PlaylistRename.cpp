// A playlist renamed: its folder in one rename on the same volume, then its name and its
// copies' stored paths in one transaction. A refused transaction renames the folder back, so
// the folder and the database never disagree unless that rename back fails too.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistNameGate.h"

#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include <cstdlib>
#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// SQLite's substr counts characters, not bytes.
int64_t CountUtf8Characters(const std::string& text)
{
    int64_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++count;
    return count;
}

void LogHalfDoneRename(const std::string& why)
{
    LogPlaylistProblem("There was an error on copy file while renaming the playlist (" + why +
                           "). The playlist may be corrupted.",
                       CLog::kWarning);
}

// The folder's own status, a link not followed; none when it cannot be read.
fs::file_type OwnTypeOf(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error && status.type() != fs::file_type::not_found)
        return fs::file_type::none;
    return status.type();
}
} // namespace

bool PlaylistController::RenamePlaylist(int32_t idx, const std::string& name, std::string* refusal)
{
    // Each refusal says why: the name's, or the library's or the disk's, which the user can mend.
    const auto refuse = [&](const std::string& why) {
        if (refusal != nullptr)
            *refusal = why;
        return false;
    };
    const std::string notAllowed = "This name is not allowed or already used.";
    if (idx < 0 || static_cast<size_t>(idx) >= mPlaylists.size() || !IsAcceptedPlaylistName(name))
        return refuse(notAllowed);
    const std::string notRenamed = "The playlist \"" + mPlaylists[static_cast<size_t>(idx)].mName +
                                   "\" could not be renamed: ";
    try
    {
        Database& database = GetDatabase();
        const SqlValue id = static_cast<int64_t>(std::atoll(mInstrumentId.c_str()));
        std::string stored;
        if (database.ExecuteText("SELECT name FROM Playlists WHERE idx = ? AND instrument_id = ?", &stored,
                                 {static_cast<int64_t>(idx), id}) != 0 ||
            stored.empty())
            return refuse(notRenamed + "the preset library could not be read. It is left as it was.");
        if (stored == name)
            return refuse({});
        // Case-insensitive, the playlist itself counted: a change of letter case alone is refused.
        std::string count;
        if (database.ExecuteText("SELECT COUNT(key_id) FROM Playlists WHERE lower(name) = lower(?) AND "
                                 "instrument_id = ?",
                                 &count, {name, id}) != 0)
            return refuse(notRenamed + "the preset library could not be read. It is left as it was.");
        if (count != "0")
            return refuse(notAllowed);
        const int64_t key = FindPlaylistKey(idx);
        if (key < 0)
            return refuse(notRenamed + "the preset library could not be read. It is left as it was.");

        const std::string oldFolder = JoinPresetPath(mPlaylistFolder, {stored});
        const std::string newFolder = JoinPresetPath(mPlaylistFolder, {name});
        if (oldFolder.empty())
            return refuse(notRenamed + "its folder leads out of the playlists' folder. It is left as it was.");
        // Whatever is already at the new name belongs to no playlist of ours (a link out of the
        // playlists' folder gives no path): it stays as it is.
        if (newFolder.empty() || OwnTypeOf(newFolder) != fs::file_type::not_found)
        {
            LogPlaylistProblem("Playlist " + stored + " not renamed: " + name + " already exists", CLog::kWarning);
            return refuse(notRenamed + "a file or folder named \"" + name +
                          "\" is already in the playlists' folder. Both are left as they were.");
        }
        const fs::file_type oldType = OwnTypeOf(oldFolder);
        if (oldType != fs::file_type::directory && oldType != fs::file_type::not_found)
        {
            LogPlaylistProblem("Playlist " + stored + " not renamed: " + oldFolder + " is not a folder", CLog::kWarning);
            return refuse(notRenamed + "its folder is not a folder. It is left as it was.");
        }
        // The removal of a renamed copy's old file may still be working in the old folder.
        WaitForRenameTask();

        std::string previous = GetCurrentPreset().mFilePath;
        const std::string oldPrefix = oldFolder + "/";
        const std::string newPrefix = newFolder + "/";
        const bool moveFolder = oldType == fs::file_type::directory;
        std::error_code error;
        if (moveFolder)
        {
            fs::rename(oldFolder, newFolder, error);
            if (error)
            {
                LogPlaylistProblem("Playlist folder " + oldFolder + " could not be renamed: " + error.message(),
                                   CLog::kWarning);
                return refuse(notRenamed + "its folder could not be renamed. It is left as it was.");
            }
        }
        const auto undoFolder = [&](const std::string& why) {
            if (!moveFolder)
                return;
            std::error_code back;
            fs::rename(newFolder, oldFolder, back);
            if (back)
                LogHalfDoneRename(why + "; " + back.message());
        };

        bool written = false;
        try
        {
            Database::Transaction transaction(database);
            const int64_t length = CountUtf8Characters(oldPrefix);
            written = transaction.IsOpen() &&
                      database.executeValues("UPDATE Playlists SET name = ? WHERE key_id = ?", {name, key}, nullptr,
                                             nullptr) == 0 &&
                      database.executeValues("UPDATE Preset_Id SET file_path = ? || substr(file_path, ?) WHERE "
                                             "substr(file_path, 1, ?) = ?",
                                             {newPrefix, length + 1, length, oldPrefix}, nullptr, nullptr) == 0 &&
                      transaction.Commit() == 0;
        }
        catch (const std::exception& failure)
        {
            LogPlaylistProblem(std::string("Playlist rename failed in the database: ") + failure.what());
        }
        if (!written)
        {
            LogPlaylistProblem("Playlist " + stored + " not renamed: the database refused the change", CLog::kWarning);
            undoFolder("the database refused the new name");
            return refuse(notRenamed + "the preset library is busy or could not be written. It is left as it was.");
        }
        if (previous.rfind(oldPrefix, 0) == 0)
            previous = newPrefix + previous.substr(oldPrefix.size());
        Reload(previous);
        return true;
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Playlist could not be renamed: ") + error.what());
        return refuse(notRenamed + "an error occurred. It is left as it was.");
    }
}
} // namespace JuceKelvoraLib
