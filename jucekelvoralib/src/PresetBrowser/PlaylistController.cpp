#include "jucekelvoralib/src/PresetBrowser/PlaylistController.h"

#include "jucekelvoralib/src/PresetBrowser/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
SDatabaseOptions PlaylistDatabaseOptions()
{
    // The browser's connection has checked the file already.
    SDatabaseOptions options;
    options.mCheckIntegrity = false;
    return options;
}

PresetBrowserController* RequireBrowser(PresetBrowserController* browser)
{
    if (browser == nullptr)
        throw std::runtime_error("Creating a PlaylistController without a PresetBrowserController is not allowed !");
    return browser;
}
} // namespace

PlaylistController::PlaylistController(PresetBrowserController* browser, IPresetManager* presetManager,
                                       const std::string& databasePath, std::string folder, std::string filePath)
    : mPresetManager(presetManager), mBrowser(RequireBrowser(browser)),
      mDatabase(std::make_unique<Database>(databasePath, PlaylistDatabaseOptions())), mFolder(std::move(folder)),
      mFilePath(std::move(filePath))
{
}

PlaylistController::~PlaylistController() = default;

IPlaylistController::SPlaylistEntry PlaylistController::GetCurrentPlaylist() const
{
    if (mCurrentIndex < 0 || static_cast<size_t>(mCurrentIndex) >= mItems.size())
        return SPlaylistEntry();
    return mItems[static_cast<size_t>(mCurrentIndex)];
}

int32_t PlaylistController::FindPlaylistIndexByName(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].mName == name)
            return static_cast<int32_t>(i);
    return -1;
}

void PlaylistController::SelectPreset(int32_t index, bool /*keepPrevious*/, bool /*selectionOnly*/)
{
    if (index < -1 || index >= static_cast<int32_t>(mItems.size()))
        return;
    mCurrentIndex = index;
}

void PlaylistController::ImportPlaylistFile()
{
    if (mBrowser->IsWaitingForUpdate())
        return;
    ++mImportCount;
    LoadPlaylists();
}

void PlaylistController::LoadPlaylists()
{
    Database::Rows rows;
    mDatabase->ExecuteRows("SELECT key_id, name FROM Playlists WHERE instrument_id = ? ORDER BY idx",
                           {std::string(mInstrumentId)}, rows);
    mPlaylists.clear();
    for (const auto& row : rows)
        if (row.size() == 2 && row[0] && row[1])
            mPlaylists.push_back({std::atoll(row[0]->c_str()), *row[1]});
}
} // namespace JuceKelvoraLib
