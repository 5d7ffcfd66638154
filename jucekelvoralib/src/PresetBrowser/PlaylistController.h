#pragma once

// The playlist controller in the least form the browser controller needs: created by it on a
// second connection to the database file, with its folders and file, and the deferred
// import of the legacy playlist file that the update's end starts. Message thread only.

#include "jucekelvoralib/src/PresetBrowser/IPlaylistController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Database;
class IPresetManager;
class PresetBrowserController;

class PlaylistController : public IPlaylistController
{
public:
    struct SPlaylist
    {
        int64_t mKey = 0;
        std::string mName;
        // The file paths of its presets.
        std::vector<std::string> mPresets;
    };

    // Told when the browsing cursor moves and of the row it names.
    class ICursorListener
    {
    public:
        virtual ~ICursorListener() = default;
        virtual void OnCursorMoved(int32_t cursor) = 0;
        virtual void OnCursorItem(int32_t index) = 0;
    };

    // Throws std::runtime_error without a browser controller.
    PlaylistController(PresetBrowserController* browser, IPresetManager* presetManager,
                       const std::string& databasePath, std::string folder, std::string filePath);
    ~PlaylistController() override;
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    SPlaylistEntry GetCurrentPlaylist() const override;
    int32_t FindPlaylistIndexByName(const std::string& name) const override;
    void SelectPreset(int32_t index, bool keepPrevious, bool selectionOnly) override;

    // Removes the playlist copies at the paths: their rows, their places in their playlists
    // and their copy folders; stops at the first path it cannot place, then reloads.
    void RemovePresetFromPlaylists(const std::vector<std::string>& paths);

    // Nothing while the browser still waits for a database update; the runs are counted.
    virtual void ImportPlaylistFile();
    // The playlists of this controller's instrument, from the database.
    virtual void LoadPlaylists();

    // The flat list of the playlists' header rows and preset rows.
    void SetItems(std::vector<SPlaylistEntry> items) { mItems = std::move(items); }
    const std::vector<SPlaylistEntry>& GetItems() const { return mItems; }
    void SetPlaylists(std::vector<SPlaylist> playlists) { mPlaylists = std::move(playlists); }
    // The playlist that program changes select in.
    void SetProgramPlaylist(int32_t index) { mProgramPlaylistIndex = index; }
    int32_t GetProgramPlaylist() const { return mProgramPlaylistIndex; }
    // Selects (and loads) the preset at a position of the program playlist; positions past
    // its end run on into the next playlists, their headers skipped.
    bool SelectPresetAtPosition(int32_t position);

    int32_t GetCursor() const { return mCursorIndex; }
    // Stores the cursor and tells the listeners.
    void MoveCursor(int32_t cursor);
    void AddCursorListener(ICursorListener* listener) { mCursorListeners.push_back(listener); }
    // The playlist whose header comes last at or before the row; -1 when none.
    int32_t FindPlaylistOfRow(int32_t row) const;

    int32_t GetCurrentIndex() const { return mCurrentIndex; }
    void SetCurrentIndex(int32_t index) { mCurrentIndex = index; }
    const std::string& GetFolder() const { return mFolder; }
    const std::string& GetFilePath() const { return mFilePath; }
    const std::string& GetInstrumentId() const { return mInstrumentId; }
    const std::vector<SPlaylist>& GetPlaylists() const { return mPlaylists; }
    int GetImportCount() const { return mImportCount; }
    // The playlists' own connection, opened at the first use: most instances never touch
    // their playlists, and an open costs the parse of the whole schema.
    Database& GetDatabase();

private:
    // The copy's folder when the path has the copy layout under the playlist folder, else the
    // file alone and the folders it leaves empty; nothing outside that folder.
    void RemoveCopyFiles(const std::string& path) const;

    bool mEnabled = true;
    // Set while a selection loads its preset, so that the load's own clearing of the
    // playlist selection is ignored.
    bool mSelecting = false;
    IPresetManager* mPresetManager;
    PresetBrowserController* mBrowser;
    std::vector<SPlaylist> mPlaylists;
    std::vector<SPlaylistEntry> mItems;
    int32_t mCurrentIndex = -1;
    int32_t mCursorIndex = -1;
    int32_t mProgramPlaylistIndex = -1;
    int32_t mCounter = 0;
    std::string mDatabasePath;
    std::unique_ptr<Database> mDatabase;
    std::string mFolder;
    std::string mFilePath;
    SPlaylistEntry mCurrentPlaylist;
    std::string mInstrumentId = "51";
    int mImportCount = 0;
    std::vector<ICursorListener*> mCursorListeners;
};
} // namespace JuceKelvoraLib
