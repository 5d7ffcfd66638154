// What the user changes of presets. The info panel's edits, applied to one preset: a new name or
// pack moves the file, the identity is rewritten into it, and its row follows; a target that
// exists already is refused, and the new file is written whole, the old one set aside and the
// row committed before the old one goes. The favourite flag, kept in the rows and in the files
// (a factory preset's in its ".info" side file) in one transaction, and the favourite mark of a
// result row. Deleting presets: a preset's rows and its file (set aside until the rows'
// deletion is committed), or, for a playlist copy, its removal from its playlist through the
// playlist controller.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Singleton.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/NotDoneText.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/SetAsideFile.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

void LogPresetUpdate(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, "[updatePreset] ", text);
}

int ReadCharacteristicPair(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
        (*static_cast<std::map<std::string, std::vector<std::string>>*>(param))[texts[1]].push_back(texts[0]);
    return 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

bool RemoveFile(const fs::path& path)
{
    std::error_code error;
    fs::remove(path, error);
    if (error)
        LogPresetUpdate(error.message());
    return !error;
}

bool LiesUnder(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = fs::absolute(path).lexically_normal().lexically_relative(
        fs::absolute(folder).lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}
} // namespace

bool PresetBrowserController::updatePreset(const SPresetInfoEdits& edits, const std::string& key, bool writeComment,
                                           bool characteristicsFromDatabase, bool tagsFromDatabase)
{
    Database& database = mModel.mDatabase;
    const int64_t presetKey = std::atoll(key.c_str());
    std::vector<std::string> row;
    SBoxedOutput<std::vector<std::string>> rowBox{&row};
    database.executeValues("SELECT file_path, sound_designer FROM Preset_Id WHERE key_id = ?", {presetKey},
                           &ReadAllColumnsToList, &rowBox);
    if (row.size() != 2)
    {
        LogPresetUpdate("Preset not found in DB. key_id=" + key);
        return false;
    }
    std::string stored = row[0];
    if (!stored.empty() && stored[0] == '/' && !fs::exists(stored))
        stored = GetDatabaseFolder() + stored;
    if (!fs::exists(stored))
    {
        LogPresetUpdate("Preset path not exiting. key_id=" + key);
        return false;
    }
    const std::string path = GetCanonicalPath(stored);
    // Typed names become file and folder names: they must stay one name inside their folder.
    for (const std::string* name : {&edits.mName, &edits.mPackName})
        if (!name->empty() && (!IsValidPresetFileName(*name) || !IsSafeNameComponent(*name)))
        {
            LogPresetUpdate("Refused name \"" + *name + "\" for key_id=" + key);
            return false;
        }
    const std::string designerKey =
        edits.mSoundDesigner.empty() ? row[1]
                                     : std::to_string(mRowWriter.GetOrAddSoundDesignerKey(database, edits.mSoundDesigner));

    std::map<std::string, std::vector<std::string>> characteristics;
    database.executeValues(kSelectPresetCharacteristics + "?", {presetKey}, &ReadCharacteristicPair,
                           &characteristics);
    std::vector<std::string> tags;
    SBoxedOutput<std::vector<std::string>> tagsBox{&tags};
    database.executeValues(kSelectPresetTags + "?", {presetKey}, &ReadAllColumnsToList, &tagsBox);

    PresetData record;
    if (!ReadPresetFile(path, record, true, false, true))
    {
        CSingleton<CLog>::Instance()->Log("Preset", CLog::kError, LOG_SOURCE, "Error Can't read preset File " + path);
        return false;
    }
    if (mPresetManager != nullptr && mPresetManager->GetSoundDesignMode())
        record.mId.mFactory = true;
    // The browser's current preset follows its file; the editor's preset only when it is this
    // one: after a playlist entry loads, the browser's current preset is still the one loaded
    // before it, which a rename must not make the edited preset again.
    bool browsersCurrent = false;
    bool edited = false;
    const PresetDataId* editedId =
        mPresetManager != nullptr ? &mPresetManager->GetEditedPreset().mPreset.mId : nullptr;
    if (record.mId.mPlaylistPreset == 0)
    {
        browsersCurrent = !mModel.mCurrentPresetPath.empty() && fs::exists(mModel.mCurrentPresetPath) &&
                          GetCanonicalPath(mModel.mCurrentPresetPath) == path;
        edited = browsersCurrent && (editedId == nullptr || editedId->mPlaylistPreset == 0);
    }
    else if (editedId != nullptr)
    {
        edited = editedId->mPlaylistPreset != 0 &&
                 GetPresetPackFolderName(*editedId, "") == GetPresetPackFolderName(record.mId, "");
        browsersCurrent = edited;
    }

    if (!edits.mName.empty())
        record.mId.mName = edits.mName;
    if (!edits.mSoundDesigner.empty())
        record.mId.mSoundDesigner = edits.mSoundDesigner;
    if (!edits.mTypeName.empty())
        record.mId.mType = edits.mTypeName;
    if (!edits.mSubtypeName.empty())
        record.mId.mSubtype = edits.mSubtypeName;
    if (characteristicsFromDatabase)
        record.mId.mCharacteristics = characteristics;
    // A file's tags read back in ascending order: in key order the write's check would fail.
    std::sort(tags.begin(), tags.end());
    if (tagsFromDatabase)
        record.mId.mTags = tags;
    const uint64_t now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    record.mId.mSaveTime = now;
    if (writeComment)
        record.mId.mComment = edits.mComment;
    const bool packChanged = !edits.mPackName.empty() && edits.mPackName != record.mId.mPack;
    // Without the bank's row the file would move and its row stay in the old bank.
    if (packChanged && edits.mPackKey.empty())
    {
        LogPresetUpdate("No bank \"" + edits.mPackName + "\" for key_id=" + key + ": left unchanged");
        return false;
    }
    if (!edits.mPackName.empty())
        record.mId.mPack = edits.mPackName;

    fs::path target = fs::path(path).parent_path();
    if (packChanged)
    {
        const std::string instrument =
            record.mId.mInstrumentIndex >= 0 && record.mId.mInstrumentIndex < static_cast<int32_t>(kAllInstruments)
                ? GetInstrumentFullName(static_cast<InstrumentId>(record.mId.mInstrumentIndex))
                : std::string();
        target = fs::path(GetDatabaseFolder()) / instrument / (record.mId.mFactory ? "Factory" : "User") /
                 record.mId.mPack;
        if (!LiesUnder(target, GetDatabaseFolder()))
        {
            LogPresetUpdate("Refused pack folder outside the presets folder: " + target.string());
            return false;
        }
        std::error_code error;
        if (!fs::exists(target, error))
            fs::create_directories(target, error);
        if (error)
            LogPresetUpdate(error.message());
    }
    target /= edits.mName.empty() ? fs::path(path).filename() : fs::path(edits.mName);
    const bool moved = target.lexically_normal() != fs::path(path).lexically_normal();
    // A rename or a move never replaces another preset.
    if (moved && fs::exists(target))
    {
        LogPresetUpdate("A preset exists already at " + target.string() + ", key_id=" + key + " left unchanged");
        return false;
    }
    // An in-place rewrite keeps the old bytes: a row that cannot follow puts them back.
    std::string previous;
    if (!moved && !ReadWholeFile(path, previous))
    {
        LogPresetUpdate("Cannot read preset " + path);
        return false;
    }
    // Written whole beside the target and renamed over it: a failed write leaves the only
    // copy as it was.
    if (!WritePresetFile(target.string(), record))
    {
        LogPresetUpdate("Cannot write preset " + target.string());
        return false;
    }
    // The old file is set aside before the row moves: a folder that does not let it go
    // refuses the edit, where a file left behind would be listed again in its old bank.
    std::optional<SetAsideFile> old;
    if (moved)
    {
        old.emplace(path);
        if (!old->IsSetAside())
        {
            RemoveFile(target);
            LogPresetUpdate("The old file " + path + " cannot be removed (" + old->GetError() + "): key_id=" + key +
                            " left unchanged");
            return false;
        }
    }
    const std::string targetPath = GetCanonicalPath(target.string());
    const int64_t modified = GetModificationTime(targetPath);
    SPresetRowUpdate update;
    update.mKey = std::to_string(presetKey);
    update.mSoundDesignerKey = designerKey;
    update.mFavorite = edits.mFavorite == "1";
    update.mWriteFavorite = !edits.mFavorite.empty();
    update.mComment = edits.mComment;
    update.mWriteComment = writeComment;
    update.mTime = modified >= 0 ? static_cast<uint64_t>(modified) : now;
    update.mMode = std::to_string(record.mId.mMode);
    update.mTypeKey = edits.mTypeKey;
    update.mSubtypeKey = edits.mSubtypeKey;
    update.mPackKey = edits.mPackKey;
    update.mVariationKey = edits.mVariationKey;
    update.mName = edits.mName;
    update.mPath = targetPath;
    update.mHideInBrowser = record.mId.mPlaylistPreset != 0;
    update.mInstrument = static_cast<uint32_t>(record.mId.mInstrumentIndex);
    update.mPart1Instrument = record.mId.mInstrumentPart1;
    update.mPart2Instrument = record.mId.mInstrumentPart2;
    update.mPart1VariationKey =
        Lookups().GetVariationKey(database, record.mId.mInstrumentPart1VariationIdx, record.mId.mInstrumentPart1, false);
    update.mPart2VariationKey =
        Lookups().GetVariationKey(database, record.mId.mInstrumentPart2VariationIdx, record.mId.mInstrumentPart2, false);
    update.mWriteMetadata = false;
    // The row is committed before the old file goes: a row left on a removed file would
    // hide the preset, or point at nothing.
    int result = 0;
    LibraryUpdateTask::SOwnCount count;
    {
        std::unique_ptr<Database::Transaction> transaction;
        if (!UpdateTask().IsBusy())
        {
            transaction = std::make_unique<Database::Transaction>(database);
            if (!transaction->IsOpen())
                result = transaction->GetBeginResult() != 0 ? transaction->GetBeginResult() : SQLITE_ERROR;
        }
        if (result == 0)
            result = mRowWriter.UpdatePresetRow(database, update);
        if (result == 0)
            result = RaiseLibraryEditCount(count);
        if (result == 0 && transaction != nullptr)
            result = transaction->Commit();
    }
    if (result != 0)
    {
        const bool undone = moved ? RemoveFile(target) && old->PutBack() : WriteFileAtomically(path, previous);
        LogPresetUpdate("The row of key_id=" + key + " could not be written (" + std::to_string(result) + "); " +
                        (undone ? "the file is left as it was" : "the file could not be put back"));
        return false;
    }
    if (old)
        old->Remove();
    CountLibraryEdit(count);
    if (browsersCurrent && record.mId.mInstrumentIndex != 0 && !targetPath.empty())
    {
        mModel.mCurrentPresetId = record.mId;
        mModel.mCurrentPresetPath = targetPath;
        mModel.mSelectedIndex = -1;
        mModel.mPendingIndex = -1;
    }
    if (edited && mViews.mBrowserView != nullptr && mPresetManager != nullptr)
        mPresetManager->SetEditedPresetState(record.mId, 51);
    if (moved)
        AnnouncePresetRowsChanged();
    return true;
}

namespace
{
void LogPreset(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, text);
}
} // namespace

void PresetBrowserController::SetFavorite(const std::vector<std::string>& keys, bool favorite)
{
    WriteFavorites(keys, favorite, true);
}

bool PresetBrowserController::WriteFavorite(int64_t key, bool favorite)
{
    Database& database = mModel.mDatabase;
    const std::string path = RowWriter().GetPresetPath(database, std::to_string(key));
    PresetData record;
    // A row whose file cannot be read takes the flag alone; the next scan of the file reads it.
    const bool readable = !path.empty() && ReadPresetFile(path, record, true, false, true);
    if (!readable)
        LogPreset("[PresetBrowserController::SetFavorite] Cannot read preset " + path);
    std::unique_ptr<Database::Transaction> transaction;
    if (!UpdateTask().IsBusy())
    {
        transaction = std::make_unique<Database::Transaction>(database);
        if (!transaction->IsOpen())
        {
            LogPreset("[PresetBrowserController::SetFavorite] The library is busy: " + path + " left as it was");
            return false;
        }
    }
    // Row and file in one transaction: the row is rolled back when the file cannot take the
    // flag, the file put back when the row cannot be committed.
    if (database.executeValues("UPDATE Preset_Id SET favorite = ? WHERE key_id = ?",
                               {static_cast<int64_t>(favorite ? 1 : 0), key}, nullptr, nullptr) != 0)
    {
        LogPreset("[PresetBrowserController::SetFavorite] Cannot write the row of " + path);
        return false;
    }
    fs::path written;
    std::string previous;
    bool hadPrevious = false;
    if (readable)
    {
        record.mId.mFavorite = favorite;
        bool stored = false;
        if (record.mId.mFactory)
        {
            // The side file mirrors the shipped preset's folders, which nothing else makes.
            written = GetFactoryModifiedInfoPath(path);
            hadPrevious = ReadWholeFile(written.string(), previous);
            std::error_code error;
            fs::create_directories(written.parent_path(), error);
            stored = !error && WriteFactoryModifiedInfo(path, record.mId);
        }
        else
        {
            written = path;
            hadPrevious = ReadWholeFile(path, previous);
            stored = hadPrevious && WritePresetFile(path, record);
        }
        if (!stored)
        {
            LogPreset("[PresetBrowserController::SetFavorite] Cannot write preset " + path);
            return false;
        }
    }
    LibraryUpdateTask::SOwnCount count;
    int result = RaiseLibraryEditCount(count);
    if (result == 0 && transaction != nullptr)
        result = transaction->Commit();
    if (result == 0)
    {
        CountLibraryEdit(count);
        return true;
    }
    std::error_code error;
    const bool back = written.empty() || (hadPrevious ? WriteFileAtomically(written.string(), previous)
                                                      : fs::remove(written, error));
    LogPreset("[PresetBrowserController::SetFavorite] The row of " + path + " could not be committed (" +
              std::to_string(result) + "); " + (back ? "the file is left as it was" : "the file could not be put back"));
    return false;
}

bool PresetBrowserController::WriteFavorites(const std::vector<std::string>& keys, bool favorite, bool refilter)
{
    std::vector<int64_t> numbers;
    for (const std::string& key : keys)
        if (!key.empty())
            numbers.push_back(std::atoll(key.c_str()));
    if (numbers.empty())
        return true;
    bool shown = false;
    std::vector<std::string> unwritten;
    for (const int64_t key : numbers)
    {
        // The heart shows what row and file keep: a flag the file does not keep would be lost
        // at the next scan, one the row does not keep would not be listed.
        const bool written = WriteFavorite(key, favorite);
        if (!written)
            unwritten.push_back(fs::path(RowWriter().GetPresetPath(mModel.mDatabase, std::to_string(key)))
                                    .filename()
                                    .string());
        if (mViews.mBrowserView != nullptr)
        {
            mViews.mBrowserView->SetResultRowFavorite(key, written ? favorite : !favorite);
            shown = true;
        }
    }
    if (!unwritten.empty() && mViews.mBrowserView != nullptr)
        mViews.mBrowserView->ShowFailure(favorite ? "Like Presets" : "Unlike Presets",
                                         PresetsNotDoneText(unwritten, favorite ? "liked" : "unliked"));
    // Once for all keys: a refilter per key would move the entries under the later ones.
    if (shown && refilter)
        Refilter(true, true);
    return unwritten.empty();
}

void PresetBrowserController::WriteEntryFavorite(int32_t row, bool favorite)
{
    if (row < 0 || static_cast<size_t>(row) >= mModel.mEntries.size())
        return;
    const int64_t key = mModel.mEntries.Key(static_cast<size_t>(row));
    // Decided before the write, whose refilter moves the entries (in the liked sounds the
    // row itself may go).
    const bool current = row == mModel.mSelectedIndex;
    // The row's mark changes at once; the list is refiltered below, once, and not at all
    // while shuffled (the random order stays).
    const bool stored = WriteFavorites({std::to_string(key)}, favorite, false);
    if (stored && current && mPresetManager != nullptr)
    {
        mPresetManager->SetEditedPresetFavorite(favorite);
        mPresetManager->DeliverListenerMessage(IPresetManager::kEditedPresetChanged);
    }
    if (!mList.mShuffle || mList.mFavoritesOnly)
        Refilter(true, true);
}

namespace
{
int Run(Database& database, const std::string& sql, const SqlValues& values)
{
    return database.executeValues(sql, values, nullptr, nullptr);
}

// The tables whose rows name a preset by its key; a key reused by the next new preset must
// not inherit them.
const char* const kPresetLinkTables[] = {"Preset_Characteristics", "Preset_Tags", "Preset_Metadata", "Featured"};

void LogKeptPreset(const std::string& key, const std::string& why)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, "[DeletePreset] ",
                                      "Failed to remove preset " + key + ": " + why);
}
} // namespace

bool PresetBrowserController::DeletePreset(const std::string& key, const std::string& path)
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
                const bool removed = mPlaylistController->RemovePresetFromPlaylists({copyPath});
                AnnouncePresetRowsChanged();
                return removed;
            }
            else
                CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE,
                                                  "Playlist preset not removed without a playlist controller: ",
                                                  copyPath);
            return mPlaylistController != nullptr;
        }
        // Opened after the playlist check: the playlist controller writes on a connection of
        // its own, which a write transaction held here would lock out.
        std::unique_ptr<Database::Transaction> transaction;
        if (!UpdateTask().IsBusy())
        {
            transaction = std::make_unique<Database::Transaction>(database);
            // Neither the rows nor the file go: the preset stays whole in the browser.
            if (!transaction->IsOpen())
            {
                CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, "[DeletePreset] ",
                                                  "Failed to remove preset " + key +
                                                      ": the transaction could not begin (" +
                                                      std::to_string(transaction->GetBeginResult()) + ")");
                return false;
            }
        }
        // The file is set aside first: one that cannot go (a read-only folder) keeps its rows,
        // and a deletion that is not committed puts it back.
        SetAsideFile aside(path);
        if (!aside.IsSetAside())
        {
            LogKeptPreset(key, "its file could not be removed (" + aside.GetError() + "), so its rows stay");
            return false;
        }
        int result = 0;
        if (!key.empty())
        {
            const SqlValues keyValue{static_cast<int64_t>(std::atoll(key.c_str()))};
            for (const char* table : kPresetLinkTables)
                if (result == 0)
                    result = Run(database, std::string("DELETE FROM ") + table + " WHERE preset_key = ?", keyValue);
            if (result == 0)
                result = Run(database, "DELETE FROM Preset_Id WHERE key_id = ?", keyValue);
        }
        LibraryUpdateTask::SOwnCount count;
        if (result == 0)
            result = RaiseLibraryEditCount(count);
        if (result == 0 && transaction != nullptr)
            result = transaction->Commit();
        if (result != 0)
        {
            const bool back = aside.PutBack();
            LogKeptPreset(key, "its rows stay (" + std::to_string(result) + ")" +
                                   (back ? ", and so does its file" : ", but its file could not be put back"));
            return false;
        }
        aside.Remove();
        CountLibraryEdit(count);
        AnnouncePresetRowsChanged();
        return true;
    }
    catch (const std::runtime_error& error)
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, "[DeletePreset] ",
                                          "Failed to remove preset " + key + " with error : " + error.what());
        return false;
    }
}

bool PresetBrowserController::DeletePresetAtPath(const std::string& path)
{
    std::string key;
    mModel.mDatabase.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &key, {path});
    return DeletePreset(key, path);
}
} // namespace JuceKelvoraLib
