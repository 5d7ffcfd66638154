// Whole playlists: creation with its folder, deletion with its copies and folder, notes, and
// the clearing before the playlist file is loaded again. Each change is one transaction
// whose every statement is checked: a half change is rolled back and its folder kept.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistNameGate.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"

#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// Shared by the ways a deletion can fail in the library: no transaction, a refused statement, a
// refused commit, an exception. A folder that cannot be moved gets its own text, which names the
// playlist.
const char* const kPlaylistsNotDeleted = "The playlists could not be deleted: the preset library is busy or could not "
                                         "be written. They are left as they were.";

// "Name (12)" gives "Name"; any other name stays.
std::string WithoutNumberSuffix(const std::string& name)
{
    // The '(' must sit at index 2 or later, which keeps the look at the character before it in
    // range and leaves at least one character of name. At least one character must stand between
    // the brackets: "Set ()" has its '(' at 4 and a size of 6, so it is returned unchanged.
    const size_t open = name.rfind('(');
    if (name.size() <= 4 || name.back() != ')' || open == std::string::npos || open < 2 || open >= name.size() - 2 ||
        name[open - 1] != ' ')
        return name;
    // Only digits count as a number, so "Set (live)" keeps its ending. The cast matters for names
    // with non-ASCII bytes: isdigit is undefined for negative values.
    for (size_t i = open + 1; i + 1 < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return name;
    // Cuts the space before the bracket too: in "Set (12)" the bracket is at 4, so three
    // characters stay. Only the last number goes: "Set (1) (2)" gives "Set (1)".
    return name.substr(0, open - 1);
}
} // namespace

// Turns a position into the row's key. Positions shift whenever a playlist is inserted or removed
// before them, so the links to presets are stored by key. Returns -1 when the query fails or no
// row has that position.
int64_t PlaylistController::FindPlaylistKey(int32_t playlist)
{
    std::string key;
    if (GetDatabase().ExecuteText("SELECT key_id FROM Playlists WHERE idx = ? AND instrument_id = ?", &key,
                                  {static_cast<int64_t>(playlist), static_cast<int64_t>(std::atoll(mInstrumentId.c_str()))}) != 0 ||
        key.empty())
        return -1;
    return std::atoll(key.c_str());
}

// Checks name, count limit and folder path first, while nothing has to be undone; those refusals
// return false without a popup. Then rows and folder are made inside one transaction. An index
// outside the existing positions appends.
bool PlaylistController::CreatePlaylist(const std::string& name, int32_t index, bool makeUnique)
{
    if (!IsAcceptedPlaylistName(name))
        return false;
    try
    {
        // Read before anything changes, so that Reload can be given the preset that was current at
        // the start.
        const std::string previous = GetCurrentPreset().mFilePath;
        Database& database = GetDatabase();
        const SqlValue id = static_cast<int64_t>(std::atoll(mInstrumentId.c_str()));
        std::string countText;
        if (database.ExecuteText("SELECT COUNT(key_id) FROM Playlists WHERE instrument_id = ?", &countText, {id}) != 0)
            return false;
        const int32_t count = std::atoi(countText.c_str());
        // A maximum below 1 means no limit.
        if (GetMaxPlaylists() >= 1 && count >= GetMaxPlaylists())
            return false;
        // With three playlists, index 1 inserts at 1 and moves the old 1 and 2 to 2 and 3; index
        // -1 or 7 gives position 3, and nothing has to move.
        const int32_t position = index >= 0 && index < count ? index : count;
        // Ignores case, so "set" collides with "Set". A query that fails counts as taken: a name
        // is used only when the library has confirmed it is free.
        const auto taken = [&](const std::string& candidate) {
            std::string found;
            return database.ExecuteText("SELECT COUNT(key_id) FROM Playlists WHERE lower(name) = lower(?) AND "
                                        "instrument_id = ?",
                                        &found, {candidate, id}) != 0 ||
                   found != "0";
        };
        std::string finalName = name;
        if (makeUnique)
        {
            // The number is dropped even if the requested name is free: "Set (2)" first tries
            // "Set", then "Set (1)", then "Set (2)".
            const std::string base = WithoutNumberSuffix(name);
            finalName = base;
            // Stops at a free name, or at one that the added number has made unacceptable; the
            // check after the loop tells the two apart.
            for (int suffix = 1; taken(finalName) && IsAcceptedPlaylistName(finalName); ++suffix)
                finalName = base + " (" + std::to_string(suffix) + ")";
        }
        // Without makeUnique this is the only test for a name already in use. With it, the
        // shortened or numbered name has to pass the name rules again.
        if (!IsAcceptedPlaylistName(finalName) || taken(finalName))
            return false;
        const std::string folder = JoinPresetPath(mPlaylistFolder, {finalName});
        if (folder.empty())
            return false;

        // From here a refusal is the library's, not the name's: the user is told.
        const std::string notMade = "The playlist \"" + finalName +
                                    "\" could not be made: the preset library is busy or could not be written.";
        Database::Transaction transaction(database);
        // The order counts: later playlists move up first, so the new row takes a position nobody
        // holds. Appending skips the update, and a failed step keeps the following ones from
        // running.
        if (!transaction.IsOpen() ||
            (position < count &&
             database.executeValues("UPDATE Playlists SET idx = idx + 1 WHERE idx >= ? AND instrument_id = ?",
                                    {static_cast<int64_t>(position), id}, nullptr, nullptr) != 0) ||
            database.executeValues("INSERT INTO Playlists (name, idx, instrument_id) VALUES (?, ?, ?)",
                                   {finalName, static_cast<int64_t>(position), id}, nullptr, nullptr) != 0)
        {
            TellFailure(notMade);
            return false;
        }
        // The folder before the commit: a playlist without its folder would lose its copies.
        std::error_code error;
        // Remembered because a folder that was already there is adopted, and must then survive a
        // failed commit.
        const bool existed = fs::is_directory(folder, error);
        // create_directories also returns false when there was nothing to create, hence the test
        // for an existing folder first.
        if (!existed && (!fs::create_directories(folder, error) || error))
        {
            LogPlaylistProblem("Playlist folder " + folder + " could not be created: " + error.message());
            TellFailure(notMade);
            return false;
        }
        if (transaction.Commit() != 0)
        {
            // Takes back only a folder made by this call. fs::remove does not recurse, so a folder
            // that has gained content stays.
            if (!existed)
                fs::remove(folder, error);
            TellFailure(notMade);
            return false;
        }
        Reload(previous);
        return true;
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Playlist could not be created: ") + error.what());
        return false;
    }
}

// Asks for a unique name, so repeated calls give the plain name, then the same with " (1)", " (2)"
// and so on.
bool PlaylistController::CreateUntitledPlaylist()
{
    return CreatePlaylist("Untitled " + GetPlaylistNoun(false), static_cast<int32_t>(mPlaylists.size()), true);
}

// Removes rows and folders as one step: the rows go inside a transaction, the folders are set
// aside before the commit and are removed for good only after it. The caller's vector is sorted
// and stripped of duplicates in place.
bool PlaylistController::DeletePlaylists(std::vector<int32_t>& indices)
{
    // Highest first, because each deletion moves the later playlists down by one. For 1 and 3,
    // deleting 1 first would put the old 4 at position 3, and the wrong playlist would go.
    std::sort(indices.begin(), indices.end(), std::greater<int32_t>());
    // A repeated index would otherwise delete the playlist that has just moved into the freed
    // position.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // Declared outside the try so that the path after the catch can still put the folders back.
    std::vector<SSetAsideFolder> aside;
    try
    {
        const std::string previous = GetCurrentPreset().mFilePath;
        Database& database = GetDatabase();
        const SqlValue id = static_cast<int64_t>(std::atoll(mInstrumentId.c_str()));
        {
            // The inner block ends the transaction before the set-aside folders are removed and
            // the lists reloaded.
            Database::Transaction transaction(database);
            if (!transaction.IsOpen())
            {
                TellFailure(kPlaylistsNotDeleted);
                return false;
            }
            std::vector<std::string> names;
            for (const int32_t index : indices)
            {
                const int64_t key = FindPlaylistKey(index);
                // An index without a row is skipped and does not fail the rest.
                if (key < 0)
                    continue;
                std::vector<std::string> presets;
                // The preset keys are read before the links are deleted, as the links are what
                // ties them to this playlist.
                bool ok = database.ExecuteList("SELECT preset_key FROM Preset_Playlists WHERE playlist_key = ?",
                                               &presets, {key}) == 0 &&
                          database.executeValues("DELETE FROM Preset_Playlists WHERE playlist_key = ?", {key}, nullptr,
                                                 nullptr) == 0;
                for (const std::string& preset : presets)
                {
                    const SqlValue presetKey = static_cast<int64_t>(std::atoll(preset.c_str()));
                    // After a first failure ok stays false, so the remaining passes run no
                    // statement.
                    ok = ok &&
                         database.executeValues("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {presetKey},
                                                nullptr, nullptr) == 0 &&
                         database.executeValues("DELETE FROM Preset_Id WHERE key_id = ?", {presetKey}, nullptr,
                                                nullptr) == 0;
                }
                // Closes the gap: with positions 0 to 3 and 1 deleted, the old 2 and 3 become 1
                // and 2.
                ok = ok &&
                     database.executeValues("DELETE FROM Playlists WHERE key_id = ?", {key}, nullptr, nullptr) == 0 &&
                     database.executeValues("UPDATE Playlists SET idx = idx - 1 WHERE idx >= ? AND instrument_id = ?",
                                            {static_cast<int64_t>(index), id}, nullptr, nullptr) == 0;
                if (!ok)
                {
                    TellFailure(kPlaylistsNotDeleted);
                    return false;
                }
                // The folder name comes from the shown rows, which this loop leaves untouched. An
                // index without a header row adds no folder to set aside.
                const int32_t header = FindHeaderRow(index);
                if (index >= 0 && static_cast<size_t>(index) < mPlaylists.size() && header != -1)
                    names.push_back(mRows[static_cast<size_t>(header)].mPlaylist.mName);
            }
            // The folders before the commit: one that cannot go refuses the deletion whole, as a
            // playlist gone from the library whose folder stayed would keep its name taken.
            for (const std::string& name : names)
                if (!SetFolderAside(name, aside))
                {
                    // Restores the folders moved before the one that refused; the rows return with
                    // the uncommitted transaction.
                    PutFoldersBack(aside);
                    TellFailure(names.size() == 1
                                    ? "The playlist \"" + name + "\" could not be deleted: its folder could not be "
                                                                "removed. It is left as it was."
                                    : "The playlists could not be deleted: the folder of \"" + name +
                                          "\" could not be removed. They are left as they were.");
                    return false;
                }
            if (transaction.Commit() != 0)
            {
                PutFoldersBack(aside);
                TellFailure(kPlaylistsNotDeleted);
                return false;
            }
        }
        RemoveSetAsideFolders(aside);
        // Emptied so that an exception from Reload cannot make the code below put back folders of
        // playlists already deleted.
        aside.clear();
        Reload(previous);
        return true;
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Playlists could not be deleted: ") + error.what());
    }
    // Reached only after an exception; the other failures have returned by then.
    PutFoldersBack(aside);
    TellFailure(kPlaylistsNotDeleted);
    return false;
}

// With no playlists the list is empty, and the call still commits, reloads and returns true.
bool PlaylistController::DeleteAllPlaylists()
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < static_cast<int32_t>(mPlaylists.size()); ++i)
        indices.push_back(i);
    return DeletePlaylists(indices);
}

void PlaylistController::SetPlaylistNotes(int32_t index, const std::string& notes)
{
    if (index < 0)
        return;
    const std::string previous = GetCurrentPreset().mFilePath;
    Database& database = GetDatabase();
    const SqlValue id = static_cast<int64_t>(std::atoll(mInstrumentId.c_str()));
    std::string count;
    // An UPDATE that matches no row still succeeds, so the range is checked against the library
    // first; otherwise a position past the end would cause a needless reload.
    if (database.ExecuteText("SELECT COUNT(key_id) FROM Playlists WHERE instrument_id = ?", &count, {id}) != 0 ||
        index >= std::atoi(count.c_str()))
        return;
    if (database.executeValues("UPDATE Playlists SET notes = ? WHERE idx = ? AND instrument_id = ?",
                               {notes, static_cast<int64_t>(index), id}, nullptr, nullptr) == 0)
        Reload(previous);
}

// Removes every playlist and link of this instrument. The argument spares only the preset records
// of files that its playlists name, not the playlists themselves.
bool PlaylistController::ClearPlaylistsInDatabase(const std::vector<SPlaylist>& keep)
{
    try
    {
        Database::Transaction transaction(GetDatabase());
        if (!transaction.IsOpen())
        {
            LogPlaylistProblem("Playlists not cleared: the library could not be written; nothing was changed.");
            return false;
        }
        // The commit is tried only when all rows went; either failure leaves the transaction
        // uncommitted.
        if (!ClearPlaylistRows(keep) || transaction.Commit() != 0)
        {
            LogPlaylistProblem("Playlists not cleared: a statement failed; nothing was changed.");
            return false;
        }
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Playlists could not be cleared: ") + error.what());
        return false;
    }
    // Only once the rows are gone: a clear that failed leaves the lists showing what they hold.
    ForgetShownPlaylists();
    return true;
}

// Needs the caller's open transaction: it can return false with part of the rows already deleted.
bool PlaylistController::ClearPlaylistRows(const std::vector<SPlaylist>& keep)
{
    std::set<std::string> kept;
    // Builds the path as the library is expected to hold it: folder "/P", playlist "Set" and file
    // "a" give "/P/Set/a". The comparison is by exact text, so another spelling of the same path
    // is not kept.
    for (const SPlaylist& playlist : keep)
        for (const SPlaylistPreset& preset : playlist.mPresets)
            kept.insert(mPlaylistFolder + "/" + playlist.mName + "/" + preset.mFilePath);
    Database& database = GetDatabase();
    const SqlValue id = static_cast<int64_t>(std::atoll(mInstrumentId.c_str()));
    Database::Rows rows;
    // Reads the presets through the links, so it has to run before the links are deleted.
    bool ok = database.ExecuteRows("SELECT Preset_Playlists.preset_key, Preset_Id.file_path FROM Preset_Id, "
                                   "Preset_Playlists, Playlists WHERE Preset_Playlists.playlist_key = "
                                   "Playlists.key_id AND Preset_Id.key_id = Preset_Playlists.preset_key AND "
                                   "instrument_id = ?",
                                   {id}, rows) == 0 &&
              database.executeValues("DELETE FROM Preset_Playlists WHERE key_id IN (SELECT Preset_Playlists.key_id "
                                     "FROM Preset_Playlists, Playlists WHERE Preset_Playlists.playlist_key = "
                                     "Playlists.key_id AND instrument_id = ?)",
                                     {id}, nullptr, nullptr) == 0;
    for (const auto& row : rows)
    {
        // A row without a key is skipped. One without a path cannot match a kept file, so its
        // records are deleted.
        if (row.size() != 2 || !row[0] || (row[1] && kept.count(*row[1]) != 0))
            continue;
        const SqlValue key = static_cast<int64_t>(std::atoll(row[0]->c_str()));
        ok = ok &&
             database.executeValues("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {key}, nullptr,
                                    nullptr) == 0 &&
             database.executeValues("DELETE FROM Preset_Id WHERE key_id = ?", {key}, nullptr, nullptr) == 0;
    }
    // The playlists go last, since the statements above find this instrument's links through them.
    return ok && database.executeValues("DELETE FROM Playlists WHERE instrument_id = ?", {id}, nullptr, nullptr) == 0;
}

// Both row numbers go back to -1, meaning no row, together with the lists they index; left as they
// were, they would point into an empty vector. IsPlaylistLiveViewActive also reads the current row
// and reports false from here on.
void PlaylistController::ForgetShownPlaylists()
{
    mRows.clear();
    mPlaylists.clear();
    mCurrentRow = -1;
    mBrowseRow = -1;
}
} // namespace JuceKelvoraLib
