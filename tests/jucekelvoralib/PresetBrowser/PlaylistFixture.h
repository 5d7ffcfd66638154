#pragma once

// The playlist controller of a browser on a real SQLite file in a temporary home: a preset
// manager that records the preset changes and answers preferences, a toolbar that records
// its saves in the loader's order of events, and two recording views.

#include "PlaylistTestSupport.h"
#include "SelectionTestSupport.h"

#include <map>
#include <regex>

namespace PlaylistTest
{
using namespace SelectionTest;
namespace fs = std::filesystem;

class PlaylistManager : public SelectionManager
{
public:
    // An unset key answers false and leaves value untouched, so a test can tell an absent
    // preference from one set to 0.
    bool GetPreferenceFloat(const std::string& key, float& value) override
    {
        const auto found = mPreferences.find(key);
        if (found == mPreferences.end())
            return false;
        value = found->second;
        return true;
    }
    void CancelPresetChange() override { mCalls.push_back("cancel"); }
    void SetPlaylistPosition(float row) override { mPositions.push_back(row); }
    std::map<std::string, float> mPreferences;
    std::vector<float> mPositions;
};

class SavingToolbar : public RecordingToolbar
{
public:
    explicit SavingToolbar(std::vector<std::string>& events) : mEvents(events) {}
    void SavePreset() override { mEvents.push_back("save"); }
    // Refers to the loader's vector and owns nothing, so that vector has to outlive the toolbar.
    std::vector<std::string>& mEvents;
};

class PlaylistFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ndatabase notice\npreset notice\ninternal notice\ngui notice\n");
        mController = std::make_unique<SelectionController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(false, false, false);
        // Has to come before the first Playlists() call, which dereferences the object made here.
        mController->CreatePlaylistController();
        Playlists().AddView(&mFirstView);
        Playlists().AddView(&mSecondView);
        Playlists().SetRenameRetryDelay(std::chrono::milliseconds(1));
    }
    void TearDown() override
    {
        // The controller was given the addresses of the manager and the views, so it goes while
        // those members still exist.
        mController.reset();
        BrowserFixture::TearDown();
    }

    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }
    std::vector<std::string>& LoaderCalls() { return mManager.mLoader.mCalls; }
    // The file names the loader was asked to load, in order.
    std::vector<std::string> Loaded()
    {
        std::vector<std::string> names;
        // A load is recorded as "init ", the path, a space and one last word. "init /home/Pack/a
        // 0" is cut at the last space, and filename() drops all up to the last slash, which leaves
        // "a". Spaces inside a preset's name survive.
        for (const std::string& call : LoaderCalls())
            if (call.rfind("init ", 0) == 0)
                names.push_back(fs::path(call.substr(0, call.rfind(' '))).filename().string());
        return names;
    }
    std::vector<std::string> PlaylistNames()
    {
        std::vector<std::string> names;
        for (const SPlaylist& playlist : Playlists().mPlaylists)
            names.push_back(std::to_string(playlist.mIdx) + " " + playlist.mName);
        return names;
    }
    // The presets of a playlist as "idx name".
    std::vector<std::string> PresetNames(int32_t playlist)
    {
        std::vector<std::string> names;
        for (const SPlaylistPreset& preset : Playlists().mPlaylists.at(static_cast<size_t>(playlist)).mPresets)
            names.push_back(std::to_string(preset.mIdx) + " " + preset.mName);
        return names;
    }
    std::string PresetPath(int32_t playlist, int32_t index)
    {
        return Playlists().mPlaylists.at(static_cast<size_t>(playlist)).mPresets.at(static_cast<size_t>(index)).mFilePath;
    }
    std::string PlaylistFolder(const std::string& name) { return Playlists().GetFolder() + "/" + name; }
    // Links of idx 0..count-1 to one preset row, as a full playlist holds them.
    void LinkPresets(int32_t playlist, int count)
    {
        const std::string key =
            Text("SELECT key_id FROM Playlists WHERE idx = ? AND instrument_id = 51", {static_cast<int64_t>(playlist)});
        const std::string preset = Text("SELECT key_id FROM Preset_Id LIMIT 1");
        // The links need an existing preset row, so a test has to write a preset before it calls
        // this.
        ASSERT_FALSE(preset.empty());
        Database::Transaction transaction(Db());
        for (int i = 0; i < count; ++i)
            Db().executeValues("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, ?, ?)",
                               {std::stoll(preset), std::stoll(key), static_cast<int64_t>(i)}, nullptr, nullptr);
        ASSERT_EQ(transaction.Commit(), 0);
        // The rows were inserted behind the controller's back; only this reload brings them into
        // mPlaylists.
        Playlists().LoadPlaylists();
    }
    void EditCopy(bool modified)
    {
        mManager.EditedPreset().mModified = modified;
        mManager.EditedPreset().mPreset.mId.mPlaylistPreset = 1;
    }

    PlaylistManager mManager;
    std::unique_ptr<SelectionController> mController;
    // Bound to a vector inside mManager, so mManager has to stay declared above it.
    SavingToolbar mToolbar{mManager.mLoader.mCalls};
    RecordingPlaylistView mFirstView;
    RecordingPlaylistView mSecondView;
};
} // namespace PlaylistTest
