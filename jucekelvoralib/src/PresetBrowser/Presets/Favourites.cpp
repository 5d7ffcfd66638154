// The favourite flag of presets, kept in their rows and in their files (a factory preset's
// in its ".info" side file), and the favourite mark of a result row.

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <cstdlib>

namespace JuceKelvoraLib
{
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

void PresetBrowserController::WriteFavorites(const std::vector<std::string>& keys, bool favorite, bool refilter)
{
    if (keys.empty())
        return;
    // Keys are written back as integers: nothing but a number reaches the statement.
    std::string list;
    for (const std::string& key : keys)
        if (!key.empty())
            list += (list.empty() ? "" : ", ") + std::to_string(std::atoll(key.c_str()));
    if (list.empty())
        return;
    mModel.mDatabase.executeValues(std::string("UPDATE Preset_Id SET favorite = ") + (favorite ? "1" : "0") +
                                       " WHERE key_id IN (" + list + ")",
                                   {}, nullptr, nullptr);
    bool shown = false;
    for (const std::string& key : keys)
    {
        if (key.empty())
            continue;
        const std::string path = GetPresetPath(mModel.mDatabase, key);
        PresetData record;
        if (path.empty() || !ReadPresetFile(path, record, true, false, true))
        {
            LogPreset("[PresetBrowserController::SetFavorite] Cannot read preset " + path);
            continue;
        }
        record.mId.mFavorite = favorite;
        if (mBrowserView != nullptr)
        {
            mBrowserView->SetResultRowFavorite(record.mId, favorite);
            shown = true;
        }
        const bool written = record.mId.mFactory ? WriteFactoryModifiedInfo(path, record.mId)
                                                 : WritePresetFile(path, record);
        if (!written)
            LogPreset("[PresetBrowserController::SetFavorite] Cannot write preset " + path);
    }
    // Once for all keys: a refilter per key would move the entries under the later ones.
    if (shown && refilter)
        Refilter(true, true);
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
    WriteFavorites({std::to_string(key)}, favorite, false);
    if (current && mPresetManager != nullptr)
    {
        mPresetManager->SetEditedPresetFavorite(favorite);
        mPresetManager->DeliverListenerMessage(IPresetManager::kEditedPresetChanged);
    }
    if (!mList.mShuffle || mList.mFavoritesOnly)
        Refilter(true, true);
}
} // namespace JuceKelvoraLib
