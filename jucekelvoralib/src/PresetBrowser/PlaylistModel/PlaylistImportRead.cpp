// The playlists' first import read off the message thread: with the browser's first lists a
// copy of the controller reads the playlist file into the database and the playlists back, and
// the import on the message thread shows them whole, the read's writes done before its rows.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistPaths.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{
bool PlaylistController::PlanImportRead(SPlaylistImportPlan& plan) const
{
    // Only the first import, before anything showed the playlists, and once.
    if (mImportCount != 0 || mInitializedFromFile || mImportReadInUse != nullptr || mImportRead != nullptr)
        return false;
    IPresetManager* manager = mHooks->GetPresetManager();
    const auto done = [manager](const std::string& name) {
        int present = 0;
        return manager != nullptr && manager->GetPreferenceInt(name, present);
    };
    plan.mFolder = mPlaylistFolder;
    plan.mFilePath = mPlaylistXmlFilePath;
    plan.mLegacyPending = !done(kPrefLegacyPlaylistAlreadyLoaded);
    plan.mChanges = mChanges;
    plan.mClock = mClock;
    return true;
}

std::unique_ptr<SPlaylistImportRead> PlaylistController::ReadImport(IPlaylistHooks& reader,
                                                                    const SPlaylistImportPlan& plan,
                                                                    std::unique_ptr<Database>& database)
{
    PlaylistController copy(&reader, nullptr, reader.GetDatabaseFilePath(), plan.mFolder, plan.mFilePath);
    copy.mReadingCopy = true;
    copy.mClock = plan.mClock;
    copy.mDatabase = std::move(database);
    struct SGiveBack
    {
        std::unique_ptr<Database>& mTo;
        PlaylistController& mFrom;
        ~SGiveBack() { mTo = std::move(mFrom.mDatabase); }
    } giveBack{database, copy};
    if (plan.mLegacyPending && !copy.FindLegacyFile().empty())
        return nullptr;
    ProjectController& projects = reader.GetProjectController();
    auto read = std::make_unique<SPlaylistImportRead>();
    read->mChanges = plan.mChanges;
    const std::string& path = copy.mPlaylistXmlFilePath;
    if (IsMissingPath(path))
    {
        // The current project then takes the file's place: loaded on the message thread.
        if (!projects.ReadProjectDescription().empty())
            return nullptr;
        CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, " [InitFromFile]",
                                          "[Playlist] Playlist XML File ", path,
                                          " could not be found ! Presets might have been lost.");
        read->mCopiesHidden = copy.HideCopiesFromBrowser();
        copy.ReadPlaylistRows();
    }
    else if (copy.IsFileBehind())
    {
        read->mCopiesHidden = copy.HideCopiesFromBrowser();
        copy.ReadPlaylistRows();
        read->mFileBehind = true;
    }
    else
    {
        std::vector<SPlaylist> list;
        // A file that cannot be read is the message thread's.
        if (!ParseFromFile(list, path, copy.mClock))
            return nullptr;
        // A library that refuses the rebuild: the message thread tries again and tells it.
        if (!copy.LoadFileIntoDatabase(list))
            return nullptr;
        read->mCopiesHidden = copy.HideCopiesFromBrowser();
        copy.ReadPlaylistRows();
        read->mFromFile = true;
    }
    read->mPlaylists = std::move(copy.mPlaylists);
    read->mRows = std::move(copy.mRows);
    return read;
}

bool PlaylistController::ShowImportRead()
{
    if (mImportReadInUse == nullptr || *mImportReadInUse == nullptr)
        return false;
    const std::unique_ptr<SPlaylistImportRead> read = std::move(*mImportReadInUse);
    // A rebuild since the plan may have written what the read does not hold.
    if (read->mChanges != mChanges)
        return false;
    ProjectController& projects = mHooks->GetProjectController();
    const bool unmodified = !projects.IsModified();
    if (read->mFromFile)
    {
        mCurrentRow = -1;
        mBrowseRow = -1;
    }
    mInitializedFromFile = true;
    mFileBehind = read->mFileBehind;
    const std::string previous = GetCurrentPreset().mFilePath;
    mPlaylists = std::move(read->mPlaylists);
    mRows = std::move(read->mRows);
    ShowPlaylists(previous);
    if (read->mFromFile && unmodified)
        projects.SetModified(false);
    // The first lists were read before the copies were hidden.
    if (read->mCopiesHidden)
        mHooks->RefreshResultList(true);
    return true;
}
} // namespace JuceKelvoraLib
