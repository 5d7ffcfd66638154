// The presets of playlists. A preset added to a playlist is always a copy: a user preset
// file of its own at <playlist folder>/<playlist>/<unique id>/User/<pack>/<name>, a Preset_Id
// row of its own and a link at a position. Moving a copy to another playlist moves its
// unique folder; renaming it writes a new file and removes the old one in a task.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistHooks.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// Each "%" becomes one hex digit in MakeUniqueId, so this gives a ten-character folder name such
// as "03fa91c2de".
constexpr const char* kUniquePattern = "%%%%%%%%%%";
constexpr const char* kPresetNotMoved =
    "The preset could not be moved: the preset library is busy or could not be written. It is left as it was.";
// MakeCopyOf compares mInstrumentIndex with this value. Only a preset that matches has the
// identities of its slots and slot children rewritten along with its own.
constexpr int32_t kPartsChangingInstrument = 60;


// Rewrites an identity in place as that of a playlist copy. Only the pack name "Factory" is
// replaced by "User"; a pack called "Bells" keeps its name, so the copy still lands in a "Bells"
// folder. The old pack name is lost here, so MakeCopyOf has to note it before calling this.
void MakeUserIdentity(PresetDataId& id)
{
    id.mFactory = false;
    if (id.mPack == "Factory")
        id.mPack = "User";
    id.mPlaylistPreset = 1;
    // The flag is reset even when the source was a playlist copy itself, so a copy of a copy
    // starts without the mapping state of its source.
    id.mPlaylistPresetMappingInitialized = false;
}

} // namespace

// Last write time of a file in whole seconds of the system clock, or 0 when it cannot be read.
// AddPresetsToPlaylist stores it with the row of each new copy.
uint64_t PlaylistController::FileTime(const std::string& path)
{
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error)
        return 0;
    // The file clock may count from another epoch than the system clock. Subtracting the file
    // clock's now and adding the system clock's now carries the time over: a file written 90 s ago
    // becomes system now minus 90 s.
    const auto since = time.time_since_epoch() - fs::file_time_type::clock::now().time_since_epoch() +
                       std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

namespace
{
// Moves a folder; across file systems by a copy and a removal of the source.
bool MoveFolder(const fs::path& from, const fs::path& to, std::string& reason)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return true;
    // Only a move between file systems is worth a copy. Every other rename error, such as a
    // missing parent folder or denied access, is reported as it stands and leaves the source in
    // place.
    if (error != std::errc::cross_device_link)
    {
        reason = error.message();
        return false;
    }
    fs::copy(from, to, fs::copy_options::recursive, error);
    if (error)
    {
        // The reason is taken before the clean-up, because remove_all writes its own result into
        // the same error variable. The half-made target goes, the source has not been touched.
        reason = error.message();
        fs::remove_all(to, error);
        return false;
    }
    // The source goes only after the copy is complete. The outcome of this removal does not change
    // the result: the caller goes on with the folder at its new place.
    fs::remove_all(from, error);
    return true;
}

// Runs on the thread of mRenameTask, so it works from its arguments alone and touches no
// controller state. It tries up to kRenameRemovalAttempts times with a pause of delay after each
// failure; whoever waits for the task may wait that long.
void RemoveOldFile(const std::string& path, std::chrono::milliseconds delay)
{
    for (int attempt = 0; attempt < PlaylistController::kRenameRemovalAttempts; ++attempt)
    {
        std::error_code error;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // present and is removed. Nothing at the path means the work is done.
        if (!fs::exists(fs::symlink_status(path, error)))
            return;
        if (fs::remove(path, error) && !error)
            return;
        LogPlaylistProblem("Failed to rename preset artefacts of the renamed preset:" + error.message(), CLog::kWarning);
        std::this_thread::sleep_for(delay);
    }
}
} // namespace

// Builds the copy in memory; nothing is written here. For a factory preset the original pack and
// name are noted first, while mFactory and mPack still hold the source's values. Pack "Factory",
// name "Pad" gives a user preset "Pad" in pack "User" with originals "Factory" and "Pad". A user
// preset keeps whatever originals it already carries.
PresetData PlaylistController::MakeCopyOf(const PresetData& preset)
{
    PresetData copy = preset;
    if (copy.mId.mFactory)
    {
        copy.mId.mOriginalPackName = copy.mId.mPack;
        copy.mId.mOriginalPresetName = copy.mId.mName;
    }
    MakeUserIdentity(copy.mId);
    if (copy.mId.mInstrumentIndex == kPartsChangingInstrument)
    {
        for (PresetDataId& part : copy.mSlotIds)
            MakeUserIdentity(part);
        for (std::vector<PresetDataId>& children : copy.mSlotChildren)
            for (PresetDataId& part : children)
                MakeUserIdentity(part);
    }
    return copy;
}

// Fills a pattern with random hex digits; characters other than "%" stay as they are. Nothing is
// checked against the disk, so callers must test the name themselves and ask again when it is
// taken.
std::string PlaylistController::MakeUniqueId(const std::string& pattern) const
{
    // The generator is seeded anew on each call. A mIdSeedSource that returns the same number
    // twice therefore yields the same id twice, and a caller's retry loop would meet the same
    // taken name again.
    std::mt19937 generator(mIdSeedSource ? mIdSeedSource() : std::random_device("/dev/urandom")());
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id = pattern;
    for (char& c : id)
        if (c == '%')
            c = "0123456789abcdef"[digit(generator)];
    return id;
}

// Chooses the file path for a new copy, or returns "" after logging why there is none. The caller
// treats "" as a preset to leave out, not as a failure of the whole batch.
std::string PlaylistController::MakeCopyPath(PresetData& copy, const std::string& playlistName)
{
    const std::string label = copy.mId.mPack + "/" + copy.mId.mName;
    // Pack and name both become parts of the path, so both must be usable as a single file name.
    // This is tested before any path is put together from them.
    if (!IsSafePresetPathComponent(copy.mId.mPack) || !IsSafePresetPathComponent(copy.mId.mName))
    {
        LogPlaylistProblem("Preset " + label + " could not be written: its pack or name cannot be a file name");
        return {};
    }
    const std::string playlistFolder = JoinPresetPath(mPlaylistFolder, {playlistName});
    // An empty playlistFolder skips the loop and ends in the log line below. Otherwise up to
    // kMaxUniqueTries ids are drawn until one names nothing on disk, a dangling link counting as
    // taken.
    for (int attempt = 0; !playlistFolder.empty() && attempt < kMaxUniqueTries; ++attempt)
    {
        const std::string unique = playlistFolder + "/" + MakeUniqueId(kUniquePattern);
        std::error_code error;
        if (fs::exists(fs::symlink_status(unique, error)))
            continue;
        const std::string path = GetPresetPackFolderName(copy.mId, unique);
        // A path that is empty or leaves the unique folder comes from the pack and name, which
        // another id would not change. The loop therefore stops instead of trying again.
        if (path.empty() || !IsPathInsideRoot(unique, path))
            break;
        return path;
    }
    LogPlaylistProblem("Preset " + label + " could not be written");
    return {};
}

// The sentence shown for a full playlist. A negative index means the last playlist, as in
// AddPresetsToPlaylist; when there is no such playlist the quoted name is simply empty.
std::string PlaylistController::MakeFullPlaylistText(int32_t playlist) const
{
    if (playlist < 0)
        playlist = static_cast<int32_t>(mPlaylists.size()) - 1;
    const std::string name =
        playlist >= 0 && static_cast<size_t>(playlist) < mPlaylists.size() ? mPlaylists[static_cast<size_t>(playlist)].mName
                                                                           : std::string();
    return "The " + GetPlaylistNoun(false) + " \"" + name + "\" is full: a " + GetPlaylistNoun(false) +
           " holds at most " + std::to_string(GetMaxPresetsPerPlaylist()) + " presets.";
}

// Copies the presets into a playlist in the order given, starting at position. A negative playlist
// means the last one. True means that every preset was placed, which includes an empty list; false
// can also mean that some were placed and others left out. The early refusals only write to the
// log, the later failures are also told to the user.
bool PlaylistController::AddPresetsToPlaylist(const std::vector<PresetData>& presets, int32_t playlist,
                                              int32_t position)
{
    try
    {
        // Taken before anything changes, because the rows are reloaded below and the selection has
        // to be found again by its file.
        const std::string previous = GetCurrentPreset().mFilePath;
        if (playlist < 0)
            playlist = static_cast<int32_t>(mPlaylists.size()) - 1;
        // A row beyond the loaded playlists has no name to write its copies under.
        const bool loaded = playlist >= 0 && static_cast<size_t>(playlist) < mPlaylists.size();
        const int64_t key = loaded ? FindPlaylistKey(playlist) : -1;
        if (key < 0)
        {
            LogPlaylistProblem("Could not find playlist with index " + std::to_string(playlist) + " in database.");
            return false;
        }
        const std::string name = mPlaylists[static_cast<size_t>(playlist)].mName;
        Database& database = GetDatabase();
        std::string next;
        // The next free position is the highest idx plus one, or 0 for a playlist without presets.
        // An empty answer is treated like a failed query, so that atoi never turns it into
        // position 0.
        if (database.ExecuteText("SELECT (CASE WHEN max(idx) + 1 IS NOT NULL THEN max(idx) + 1 ELSE 0 END) FROM "
                                 "Preset_Playlists WHERE playlist_key = ?",
                                 &next, {key}) != 0 ||
            next.empty())
        {
            LogPlaylistProblem("Could not find playlist preset indexes for playlist " + name + " in database.");
            return false;
        }
        const int32_t count = std::atoi(next.c_str());
        // A position outside 0 to count means append. With five presets at 0 to 4, count is 5, so
        // both -1 and 9 become 5.
        if (position < 0 || position > count)
            position = count;
        // The limit is tested against all presets asked for, before any file is written. Presets
        // that are left out later still count here, so a batch can be refused although its usable
        // part would fit.
        if (GetMaxPresetsPerPlaylist() < count + static_cast<int32_t>(presets.size()))
        {
            LogPlaylistProblem("Presets could not be inserted into playlist " + name +
                        " because it would exceed the maximum number of presets inside a playlist");
            return false;
        }
        // All the copies or none: every file is written and every row registered before one
        // transaction places them all; any failure takes back what was made. A preset whose
        // bank or name cannot be a file name is left out (MakeCopyPath logs it).
        std::vector<std::string> written;
        std::vector<int64_t> registered;
        // placed turns false on a failure that undoes the whole batch; skipped counts presets left
        // out while the others go on. The two must stay apart, as only the first leads to the
        // removal of files and rows.
        bool placed = true;
        size_t skipped = 0;
        for (const PresetData& preset : presets)
        {
            PresetData copy = MakeCopyOf(preset);
            if (mClearCopyExtraText)
                copy.mId.mExtraText.clear();
            const std::string path = MakeCopyPath(copy, name);
            if (path.empty())
            {
                ++skipped;
                continue;
            }
            if (!WritePresetFile(path, copy))
            {
                LogPlaylistProblem("Preset " + path + " could not be written");
                placed = false;
                break;
            }
            written.push_back(path);
            // The copy is the playlist's: the browser's lists leave it out.
            const uint32_t presetKey = mHooks->addPresetFromFile(database, copy.mId, path, FileTime(path), true, true);
            if (presetKey == PresetRowWriter::kAddFailed)
            {
                LogPlaylistProblem("Preset " + path + " was written but could not be added to database");
                placed = false;
                break;
            }
            // Keys are collected in the order of the presets, and the index in this list becomes
            // the offset from position when the links are inserted.
            registered.push_back(static_cast<int64_t>(presetKey));
        }
        if (placed && !registered.empty())
        {
            Database::Transaction transaction(database);
            // Later links move up first, to open a gap; the other way round the new links would be
            // shifted too. Three copies at position 2 of a playlist with idx 0 to 4 send 2, 3, 4
            // to 5, 6, 7, and the copies take 2, 3, 4.
            placed = transaction.IsOpen() &&
                     database.executeValues("UPDATE Preset_Playlists SET idx = idx + ? WHERE idx >= ? AND playlist_key = ?",
                                            {static_cast<int64_t>(registered.size()), static_cast<int64_t>(position), key},
                                            nullptr, nullptr) == 0;
            for (size_t i = 0; placed && i < registered.size(); ++i)
                placed = database.executeValues(
                             "INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, ?, ?)",
                             {registered[i], key, static_cast<int64_t>(position) + static_cast<int64_t>(i)}, nullptr,
                             nullptr) == 0;
            // The commit is part of the test: if it fails, the copies count as not placed and are
            // taken back like after any other failure.
            placed = placed && transaction.Commit() == 0;
            if (!placed)
                LogPlaylistProblem("The copies for playlist " + name + " were written but could not be placed in it");
        }
        if (!placed)
        {
            for (const std::string& path : written)
                RemoveCopyFiles(path);
        }
        // A preset row follows its file through the reload; a header row its playlist.
        const bool onHeader = mCurrentRow >= 0 && static_cast<size_t>(mCurrentRow) < mRows.size() &&
                              mRows[static_cast<size_t>(mCurrentRow)].mIsPlaylist;
        // The playlist's index is kept rather than the row number, since the reload may move the
        // header to another row.
        const int32_t header = onHeader ? mRows[static_cast<size_t>(mCurrentRow)].mPlaylist.mIdx : -1;
        // These rows were registered outside the transaction, so ending it does not remove them.
        // They are deleted before the reload, which then no longer finds rows for the files
        // removed above.
        if (!placed)
            for (const int64_t unplacedKey : registered)
                database.executeValues("DELETE FROM Preset_Id WHERE key_id = ?", {unplacedKey}, nullptr, nullptr);
        Reload(previous);
        if (onHeader)
            mCurrentRow = FindHeaderRow(header);
        if (!placed)
            TellFailure(std::string(presets.size() == 1 ? "The preset" : "The " + std::to_string(presets.size()) + " presets") +
                        " could not be added to the playlist \"" + name +
                        "\": the preset library is busy or could not be written. The playlist is left as it was.");
        else if (skipped != 0)
            TellFailure(std::to_string(skipped) + " of " + std::to_string(presets.size()) +
                        (presets.size() == 1 ? " preset" : " presets") + " could not be added to the playlist \"" +
                        name + "\": a bank or name cannot be a file name.");
        // False with skipped above 0 still leaves the others in the playlist: with one of three
        // presets left out, two were added. A caller must not simply repeat the whole batch, or
        // those two are copied again.
        return placed && skipped == 0;
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Presets could not be added to the playlist: ") + error.what());
    }
    TellFailure("The presets could not be added to the playlist: the preset library is busy or could not be "
                "written.");
    return false;
}

// Reads the files and hands them on as one batch. An unreadable file is logged and passed over,
// and the rest is still added; the result is then false although the playlist has changed. The
// size comparison also covers the case where no file could be read, for which AddPresetsToPlaylist
// alone would return true.
bool PlaylistController::DropInConcert(const std::vector<std::string>& paths, int32_t playlist, int32_t position)
{
    std::vector<PresetData> presets;
    for (const std::string& path : paths)
    {
        PresetData preset;
        if (!ReadPresetFile(path, preset, true, false, true))
        {
            LogPlaylistProblem("Preset " + path + " could not be read");
            continue;
        }
        presets.push_back(preset);
        if (mPresetManager != nullptr)
            mPresetManager->IncrementStatistic("Preset", "[DropInConcert] " + preset.mId.ToDisplayString());
    }
    return AddPresetsToPlaylist(presets, playlist, position) && presets.size() == paths.size();
}

// Moves one link to another position or another playlist. Inside a playlist only idx values
// change, because the file path does not contain the position. Between playlists the copy's folder
// moves as well, through MovePresetAcross. Indexes are those of the loaded playlists; the links
// are addressed by database keys.
bool PlaylistController::MovePreset(int32_t fromPlaylist, int32_t fromIndex, int32_t toPlaylist, int32_t toIndex)
{
    try
    {
        const int64_t srcKey = FindPlaylistKey(fromPlaylist);
        if (srcKey < 0)
            return false;
        const int64_t dstKey = toPlaylist == fromPlaylist ? srcKey : FindPlaylistKey(toPlaylist);
        if (dstKey < 0)
            return false;
        Database& database = GetDatabase();
        std::string countText;
        if (database.ExecuteText("SELECT CASE WHEN max(idx + 1) IS NOT NULL THEN max(idx + 1) ELSE 0 END FROM "
                                 "Preset_Playlists WHERE playlist_key = ?",
                                 &countText, {dstKey}) != 0 ||
            countText.empty())
        {
            TellFailure(kPresetNotMoved);
            return false;
        }
        int32_t count = std::atoi(countText.c_str());
        std::string link;
        // The link's own key is fetched now, because idx stops being unique to it once the
        // neighbours are shifted.
        if (database.ExecuteText("SELECT key_id FROM Preset_Playlists WHERE idx = ? AND playlist_key = ?", &link,
                                 {static_cast<int64_t>(fromIndex), srcKey}) != 0 ||
            link.empty())
            return false;
        const int64_t linkKey = std::atoll(link.c_str());
        // Within one playlist the moved link frees its place, so the last valid target is one
        // lower. With five presets count becomes 4, and toIndex 9 or -1 means position 4; in
        // another playlist of five it would mean 5, behind the last.
        if (toPlaylist == fromPlaylist)
            --count;
        const int32_t target = toIndex >= 0 && toIndex < count ? toIndex : count;
        std::string previous = GetCurrentPreset().mFilePath;
        if (toPlaylist == fromPlaylist)
        {
            if (target == fromIndex)
                return true;
            Database::Transaction transaction(database);
            // Moving down closes the gap behind the link, moving up opens one before it. From 1 to
            // 3, links 2 and 3 become 1 and 2; from 3 to 1, links 1 and 2 become 2 and 3. Both
            // ranges leave out the moved link, which then gets its target by key.
            const bool down = fromIndex < target;
            const bool ok =
                transaction.IsOpen() &&
                database.executeValues(down ? "UPDATE Preset_Playlists SET idx = idx - 1 WHERE idx > ? AND idx <= ? "
                                              "AND playlist_key = ?"
                                            : "UPDATE Preset_Playlists SET idx = idx + 1 WHERE idx >= ? AND idx < ? "
                                              "AND playlist_key = ?",
                                       {static_cast<int64_t>(down ? fromIndex : target),
                                        static_cast<int64_t>(down ? target : fromIndex), srcKey},
                                       nullptr, nullptr) == 0 &&
                database.executeValues("UPDATE Preset_Playlists SET idx = ? WHERE key_id = ?",
                                       {static_cast<int64_t>(target), linkKey}, nullptr, nullptr) == 0 &&
                transaction.Commit() == 0;
            // The reload comes on failure too, so that the rows shown match the database whatever
            // the outcome. The message follows after it.
            Reload(previous);
            if (!ok)
                TellFailure(kPresetNotMoved);
            return ok;
        }
        // The limit matters only here: a move inside a playlist does not change how many presets
        // it holds.
        if (count >= GetMaxPresetsPerPlaylist())
            return false;
        std::string movedTo;
        // The file's old path, read before the move and the reload. It is empty when the loaded
        // playlists have no such entry, a case MovePresetAcross refuses by itself.
        const std::string source = fromPlaylist >= 0 && static_cast<size_t>(fromPlaylist) < mPlaylists.size() &&
                                           fromIndex >= 0 &&
                                           static_cast<size_t>(fromIndex) <
                                               mPlaylists[static_cast<size_t>(fromPlaylist)].mPresets.size()
                                       ? mPlaylists[static_cast<size_t>(fromPlaylist)]
                                             .mPresets[static_cast<size_t>(fromIndex)]
                                             .mFilePath
                                       : std::string();
        if (!MovePresetAcross(fromPlaylist, fromIndex, toPlaylist, srcKey, dstKey, linkKey, target, movedTo))
        {
            TellFailure(kPresetNotMoved);
            return false;
        }
        // If the moved preset was the selected one, its old path no longer exists; the reload must
        // look for the new one to keep the selection.
        if (previous == source)
            previous = movedTo;
        Reload(previous);
        return true;
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Preset could not be moved: ") + error.what());
    }
    TellFailure(kPresetNotMoved);
    return false;
}

// Moves the folder first and changes the database after it, in one transaction. If the transaction
// fails the folder is moved back, so that disk and database agree again. movedTo is set once the
// folder has moved, so it is meaningful only when the result is true.
bool PlaylistController::MovePresetAcross(int32_t fromPlaylist, int32_t fromIndex, int32_t toPlaylist,
                                          int64_t srcKey, int64_t dstKey, int64_t linkKey, int32_t target,
                                          std::string& movedTo)
{
    if (fromPlaylist < 0 || static_cast<size_t>(fromPlaylist) >= mPlaylists.size() || toPlaylist < 0 ||
        static_cast<size_t>(toPlaylist) >= mPlaylists.size())
        return false;
    const std::vector<SPlaylistPreset>& presets = mPlaylists[static_cast<size_t>(fromPlaylist)].mPresets;
    if (fromIndex < 0 || static_cast<size_t>(fromIndex) >= presets.size())
        return false;
    const std::string source = presets[static_cast<size_t>(fromIndex)].mFilePath;
    // Three steps up from the file lead to the unique folder: from
    // <playlist>/03fa91c2de/User/Bells/Pad to <playlist>/03fa91c2de. Moving that folder takes its
    // User and pack folders along.
    const fs::path folder = fs::path(source).parent_path().parent_path().parent_path();
    // Only a copy's own folder moves, never anything else the path may name.
    const std::string expected = JoinPresetPath(
        mPlaylistFolder, {mPlaylists[static_cast<size_t>(fromPlaylist)].mName, folder.filename().string()});
    const std::string destination = JoinPresetPath(mPlaylistFolder, {mPlaylists[static_cast<size_t>(toPlaylist)].mName});
    std::error_code error;
    // The folder must be exactly the one that the playlist folder, the source playlist's name and
    // its own last part spell out, and a real directory rather than a link. A file stored at
    // another depth or elsewhere fails here, before anything is moved.
    if (expected.empty() || fs::path(expected) != folder || destination.empty() ||
        fs::is_symlink(fs::symlink_status(folder, error)) || !fs::is_directory(folder, error))
    {
        LogPlaylistProblem("Failed to copy preset in playlists: " + folder.string() + " is not the folder of a playlist copy");
        return false;
    }
    // The copy keeps its unique folder name where it can. Only when the destination already has an
    // entry of that name is a new id drawn, up to kMaxUniqueTries times.
    fs::path moved = fs::path(destination) / folder.filename();
    for (int attempt = 0; fs::exists(fs::symlink_status(moved, error)); ++attempt)
    {
        if (attempt >= kMaxUniqueTries)
        {
            LogPlaylistProblem("Failed to copy preset in playlists: " + folder.string() + " cannot be copied to " +
                        moved.string() + " because :no free folder name");
            return false;
        }
        moved = moved.parent_path() / MakeUniqueId(kUniquePattern);
    }
    std::string reason;
    // A playlist without copies may have no folder yet, and a rename does not create missing
    // parents. The error is not tested here: if the folder is still missing, MoveFolder fails and
    // gives the reason.
    fs::create_directories(destination, error);
    if (!MoveFolder(folder, moved, reason))
    {
        LogPlaylistProblem("Failed to copy preset in playlists: " + folder.string() + " cannot be copied to " +
                    moved.string() + " because :" + reason);
        return false;
    }
    // The part below the unique folder is carried over unchanged, for example User/Bells/Pad, also
    // when the folder itself had to take a new name.
    movedTo = (moved / fs::path(source).lexically_relative(folder)).string();
    Database& database = GetDatabase();
    bool ok;
    {
        Database::Transaction transaction(database);
        // The source closes its gap, the destination opens one at target, then the link changes
        // over by its key. Moving idx 1 out of 0 to 3 turns 2 and 3 into 1 and 2. The last update
        // points the preset's row to the moved file; without it the row would name a path that is
        // gone.
        ok = transaction.IsOpen() &&
             database.executeValues("UPDATE Preset_Playlists SET idx = idx - 1 WHERE playlist_key = ? AND idx > ?",
                                    {srcKey, static_cast<int64_t>(fromIndex)}, nullptr, nullptr) == 0 &&
             database.executeValues("UPDATE Preset_Playlists SET idx = idx + 1 WHERE playlist_key = ? AND idx >= ?",
                                    {dstKey, static_cast<int64_t>(target)}, nullptr, nullptr) == 0 &&
             database.executeValues("UPDATE Preset_Playlists SET playlist_key = ?, idx = ? WHERE key_id = ?",
                                    {dstKey, static_cast<int64_t>(target), linkKey}, nullptr, nullptr) == 0 &&
             database.executeValues("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {movedTo, source},
                                    nullptr, nullptr) == 0 &&
             transaction.Commit() == 0;
    }
    if (!ok)
    {
        // The database still lists the copy in its old place: so must the disk.
        if (!MoveFolder(moved, folder, reason))
            LogPlaylistProblem("Moved preset folder " + moved.string() + " could not be put back: " + reason);
        LogPlaylistProblem("Preset " + source + " could not be moved in the playlist database");
        return false;
    }
    return true;
}

// Handles a row whose name differs from its file's name, such as "Pad" for a file called "Pad 2"
// that is now to be named "Pad 2". Writing and then removing the old file, as RenamePreset does
// otherwise, would delete the only copy here.
bool PlaylistController::RenameEntryInPlace(const SPlaylistPreset& entry, const std::string& newName)
{
    // The entry takes its own file's name: the file stays as it is, neither written nor
    // removed; only the row's name follows.
    if (GetDatabase().executeValues("UPDATE Preset_Id SET name = ? WHERE Preset_Id.name = ? AND Preset_Id.file_path = ?",
                                    {newName, entry.mName, entry.mFilePath}, nullptr, nullptr) != 0)
        return false;
    Reload(GetCurrentPreset().mFilePath);
    return true;
}

// Writes the preset under its new name, points the database row to it and removes the old file
// last, in the background. Until the row has changed the old file and row stay as they were, so a
// failure loses nothing. refusal may be null, and it is left untouched for an invalid name or an
// entry that does not exist; true with an unchanged name means there was nothing to do.
bool PlaylistController::RenamePreset(int32_t playlist, int32_t index, const std::string& newName,
                                      std::string* refusal)
{
    if (playlist < 0 || index < 0 || static_cast<size_t>(playlist) >= mPlaylists.size() ||
        !IsValidPresetFileName(newName) || !IsSafePresetPathComponent(newName))
        return false;
    try
    {
        const int32_t header = FindHeaderRow(playlist);
        // Presets follow their playlist's header row: with the header at row 4, preset 2 is row 7.
        // Without a header row the index is the row itself.
        const int32_t row = header != -1 ? header + 1 + index : index;
        // The preset is read back from its file further down, so unsaved edits of the current one
        // must reach the disk first or the renamed file would lack them.
        if (row == mCurrentRow)
            SaveCurrentPresetIfModified();
        const SPlaylist& list = mPlaylists[static_cast<size_t>(playlist)];
        // A copy, not a reference into mPlaylists: its old path is still needed after the reload.
        // An index beyond the list gives an empty entry, which the next test turns away.
        const SPlaylistPreset entry =
            static_cast<size_t>(index) < list.mPresets.size() ? list.mPresets[static_cast<size_t>(index)] : SPlaylistPreset();
        if (list.mName.empty() || entry.mFilePath.empty())
            return false;
        if (newName == entry.mName)
            return true;
        // A refusal of the library or the disk says so: the name itself is not at fault.
        const auto notRenamed = [&](const std::string& why) {
            // Returns false in every case, so that a failing step can fill in the message and
            // leave in one statement.
            if (refusal != nullptr)
                *refusal = "The preset \"" + entry.mName + "\" could not be renamed: " + why + " It is left as it was.";
            return false;
        };
        const std::string busy = "the preset library is busy or could not be written.";
        // The last task's removal ends first: it must not meet the file written now.
        WaitForRenameTask();
        const std::string newPath = (fs::path(entry.mFilePath).parent_path() / newName).string();
        // Compared in normal form, as the stored path may spell the same place differently, with
        // "./" or a double slash. This has to come before the test for a taken name, which would
        // find the entry's own file and refuse.
        if (fs::path(newPath).lexically_normal() == fs::path(entry.mFilePath).lexically_normal())
            return RenameEntryInPlace(entry, newName) || notRenamed(busy);
        std::error_code taken;
        if (fs::exists(fs::symlink_status(newPath, taken)))
        {
            // Copies of a loaded concert may share a folder: the other one's file stays.
            LogPlaylistProblem("Preset " + entry.mFilePath + " not renamed: " + newPath + " exists already",
                               CLog::kWarning);
            if (refusal != nullptr)
                *refusal = "A preset named \"" + newName + "\" is already in this folder: choose another name.";
            return false;
        }
        PresetData preset;
        if (!ReadPresetFile(entry.mFilePath, preset, true, false, true))
        {
            LogPlaylistProblem("Preset " + entry.mFilePath + " could not be read");
            return notRenamed("its file could not be read.");
        }
        // The name is stored inside the file as well, so renaming the file on disk alone would
        // leave the old name in its data.
        preset.mId.mName = newName;
        if (!WritePresetFile(newPath, preset))
        {
            LogPlaylistProblem("Preset " + newPath + " could not be written");
            return notRenamed("its file under the new name could not be written.");
        }
        if (GetDatabase().executeValues("UPDATE Preset_Id SET name = ?, file_path = ? WHERE Preset_Id.name = ? AND "
                                        "Preset_Id.file_path = ?",
                                        {newName, newPath, entry.mName, entry.mFilePath}, nullptr, nullptr) != 0)
        {
            // The row still names the old file, so the new one is taken away again; left behind,
            // it would also make the next attempt at this name end as already taken.
            std::error_code error;
            fs::remove(newPath, error);
            return notRenamed(busy);
        }
        // Asked before the reload, while the current preset still carries the old path.
        const bool current = GetCurrentPreset().mFilePath == entry.mFilePath;
        if (current)
        {
            // Saved above: the renamed file is loaded again under its new name.
            Reload(std::string());
            mCurrentRow = -1;
            SelectPresetByPath(newPath, true, false);
        }
        else
            Reload(GetCurrentPreset().mFilePath);
        const std::chrono::milliseconds delay = mRenameRetryDelay;
        // The task gets its own copies of the path and the delay, since entry is gone when this
        // method returns. Retries and pauses then do not hold up the caller; the next rename waits
        // for them.
        mRenameTask = std::async(std::launch::async, [old = entry.mFilePath, delay] { RemoveOldFile(old, delay); });
        return true;
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Preset could not be renamed: ") + error.what());
        if (refusal != nullptr)
            *refusal = "The preset could not be renamed: an error occurred. It is left as it was.";
        return false;
    }
}

// Returns true when at least one update went through, which tells the caller that the browser's
// lists have changed. A failed update is logged and the next spelling of the folder is still
// tried.
bool PlaylistController::HideCopiesFromBrowser()
{
    // Libraries written before copies were registered hidden: a row that a playlist links and
    // whose file lies in the playlist folder is a copy. Only its visibility changes; a write
    // only when there is one, so that a reload under another connection's lock still reads.
    std::vector<std::string> folders = {mPlaylistFolder};
    std::error_code error;
    // Stored paths may name the folder as configured or with its links resolved, so both spellings
    // are searched. The second is added only when it differs, which spares a repeated query.
    const std::string canonical = fs::weakly_canonical(mPlaylistFolder, error).string();
    if (!error && !canonical.empty() && canonical != mPlaylistFolder)
        folders.push_back(canonical);
    // The start of the path is compared character by character instead of with LIKE, where "%" or
    // "_" in a folder name would act as wildcards. Both question marks take the same prefix.
    const std::string condition = "hide_in_browser = 0 AND key_id IN (SELECT preset_key FROM Preset_Playlists) AND "
                                  "substr(file_path, 1, length(?)) = ?";
    Database& database = GetDatabase();
    bool hidden = false;
    for (const std::string& folder : folders)
    {
        if (folder.empty())
            continue;
        // The closing slash keeps neighbours out: "/data/Playlist/" does not match a file in
        // "/data/Playlist2".
        const std::string prefix = folder + "/";
        std::string count;
        if (database.ExecuteText("SELECT COUNT(*) FROM Preset_Id WHERE " + condition, &count, {prefix, prefix}) != 0 ||
            count.empty() || count == "0")
            continue;
        if (database.executeValues("UPDATE Preset_Id SET hide_in_browser = 1 WHERE " + condition, {prefix, prefix},
                                   nullptr, nullptr) == 0)
            hidden = true;
        else
            LogPlaylistProblem("The copies of the playlists could not be hidden from the browser's lists");
    }
    return hidden;
}

// Blocks until the removal started by the last rename has ended, and returns at once when there is
// none. get() also empties the future, so a second call finds nothing to wait for.
void PlaylistController::WaitForRenameTask()
{
    if (!mRenameTask.valid())
        return;
    try
    {
        // An exception thrown inside the task comes out here. It is only logged: the rename itself
        // was finished before the task began.
        mRenameTask.get();
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Failed to rename preset artefacts of the renamed preset:") + error.what(),
                    CLog::kWarning);
    }
}
} // namespace JuceKelvoraLib
