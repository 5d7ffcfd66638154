#pragma once

// Playlists made the way users make them: created by name, then filled with copies of
// preset files.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace PlaylistTest
{
using namespace JuceKelvoraLib;
using SPlaylistFill = std::pair<std::string, std::vector<std::string>>;

inline PresetData ReadPreset(const std::string& path)
{
    PresetData preset;
    EXPECT_TRUE(ReadPresetFile(path, preset, true, false, true)) << path;
    return preset;
}

// Appends the playlists in order, each holding copies of its files.
inline void FillPlaylists(PlaylistController& playlists, const std::vector<SPlaylistFill>& fills)
{
    for (const SPlaylistFill& fill : fills)
    {
        ASSERT_TRUE(playlists.CreatePlaylist(fill.first, -1, false)) << fill.first;
        std::vector<PresetData> presets;
        for (const std::string& file : fill.second)
            presets.push_back(ReadPreset(file));
        const int32_t index = static_cast<int32_t>(playlists.mPlaylists.size()) - 1;
        playlists.AddPresetsToPlaylist(presets, index, -1);
        ASSERT_EQ(playlists.mPlaylists[static_cast<size_t>(index)].mPresets.size(), fill.second.size()) << fill.first;
    }
}

// What a user could see or lose of the playlists: their entries, their rows in the library,
// the files under the playlist folder and the playlists file.
inline std::string PlaylistsAsKept(PlaylistController& playlists, Database& database)
{
    std::string text;
    for (const SPlaylist& playlist : playlists.mPlaylists)
    {
        text += playlist.mName + ":";
        for (const SPlaylistPreset& preset : playlist.mPresets)
            text += " " + preset.mName + "@" + preset.mFilePath;
        text += "\n";
    }
    Database::Rows rows;
    database.ExecuteRows("SELECT pl.name, pp.idx, pi.file_path FROM Preset_Playlists pp JOIN Playlists pl ON pl.key_id "
                         "= pp.playlist_key JOIN Preset_Id pi ON pi.key_id = pp.preset_key ORDER BY pl.idx, pp.idx",
                         {}, rows);
    for (const auto& row : rows)
        for (const auto& column : row)
            text += column.value_or("null") + (&column == &row.back() ? "\n" : " ");
    text += "rows " + std::to_string(database.ExecuteCount("SELECT COUNT(*) FROM Preset_Id")) + "\n";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(playlists.GetFolder()))
        text += entry.path().string() + "\n";
    text += CoreTest::ReadFile(playlists.GetFilePath());
    return text;
}

// Records the calls of the controller on a view, as "name row".
class RecordingPlaylistView : public PlaylistController::IView
{
public:
    void OnPlaylistsChanged() override { mCalls.push_back("changed"); }
    void OnCurrentRowChanged(int32_t row) override { mCalls.push_back("current " + std::to_string(row)); }
    void AutoScrollToIndex(int32_t row) override { mCalls.push_back("scroll " + std::to_string(row)); }
    void SetSelectedRow(int32_t row) override { mCalls.push_back("selected " + std::to_string(row)); }
    std::vector<std::string> mCalls;
};
} // namespace PlaylistTest
