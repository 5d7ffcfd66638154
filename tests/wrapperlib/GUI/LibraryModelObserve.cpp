// Reading what the product holds: rows from its database file on a connection of the test's
// own, files from the disk, lists from the views and their controllers.

#include "LibraryModelObserve.h"

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
namespace fs = std::filesystem;

// Takes one snapshot of the product into an SFound, for the checks to compare with the model.
// Observe first reads the database rows and the preset files, then the result list, the playlists,
// the projects and the MIDI configurations, and ends with the filters and the exports' folder.
// Paths go through Canonical before Below tests them, so that a file reached through a link and
// its folder are compared in one spelling. A path that cannot be resolved is used as it stands.
std::string Canonical(const std::string& path)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

// The added slash keeps siblings apart: "/a/bc" is not below "/a/b", and neither is "/a/b" itself.
// An empty folder has nothing below it, where the bare prefix "/" would match each absolute path.
bool Below(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.rfind(folder + "/", 0) == 0;
}

// Turns the product's playlists into found ones and reads each entry's file from disk on the way.
// An entry whose file cannot be read stays in the list with mFileRead false and no value, so that
// positions still match the playlist's.
std::vector<SFoundPlaylist> Entries(const std::vector<JuceKelvoraLib::SPlaylist>& playlists)
{
    std::vector<SFoundPlaylist> found;
    for (const JuceKelvoraLib::SPlaylist& playlist : playlists)
    {
        SFoundPlaylist shown{playlist.mName, {}};
        for (const JuceKelvoraLib::SPlaylistPreset& preset : playlist.mPresets)
        {
            SFoundPlaylistEntry entry{preset.mName, preset.mFilePath, false, std::nullopt};
            JuceKelvoraLib::PresetData data;
            entry.mFileRead = JuceKelvoraLib::ReadPresetFile(preset.mFilePath, data, false, false, false);
            if (entry.mFileRead)
                entry.mValue = KnobValueIn(data);
            shown.mEntries.push_back(entry);
        }
        found.push_back(shown);
    }
    return found;
}

// Reads presets and playlists over a connection of its own to the same database file, so the rows
// are what the product has committed, not what it holds in memory.
void ReadRows(LibraryModelProduct& product, SFound& found)
{
    JuceKelvoraLib::SDatabaseOptions options;
    options.mCheckIntegrity = false;
    JuceKelvoraLib::Database database(product.Browser().GetDatabaseFilePath(), options);
    JuceKelvoraLib::Database::Rows rows;
    database.ExecuteRows("SELECT p.file_path, p.name, k.name, k.factory, p.favorite, p.hide_in_browser "
                         "FROM Preset_Id p LEFT JOIN Packs k ON p.pack = k.key_id ORDER BY p.key_id",
                         {}, rows);
    const std::string copies = Canonical(product.Playlists().GetFolder());
    for (const auto& row : rows)
    {
        const auto text = [&](size_t column) { return row[column].value_or(""); };
        // A row without a pack is kept by the LEFT JOIN; its null columns become an empty pack
        // name and a false factory flag.
        found.mRows.push_back({text(0), text(1), text(2), text(3) == "1", text(4) == "1", text(5) == "1",
                               Below(Canonical(text(0)), copies)});
    }
    rows.clear();
    // The order by playlist and then by place lets the loop below build the lists in one pass: a
    // new playlist begins where the name changes. The LEFT JOINs keep a playlist without entries
    // as one row with null preset columns.
    database.ExecuteRows("SELECT l.name, i.name, i.file_path FROM Playlists l "
                         "LEFT JOIN Preset_Playlists pp ON pp.playlist_key = l.key_id "
                         "LEFT JOIN Preset_Id i ON i.key_id = pp.preset_key ORDER BY l.idx, pp.idx",
                         {}, rows);
    for (const auto& row : rows)
    {
        const std::string playlist = row[0].value_or("");
        if (found.mStoredPlaylists.empty() || found.mStoredPlaylists.back().mName != playlist)
            found.mStoredPlaylists.push_back({playlist, {}});
        // The null path of an empty playlist adds no entry, so the playlist stays with an empty
        // list. The files are not opened here, hence the false and the missing value.
        if (row[2])
            found.mStoredPlaylists.back().mEntries.push_back({row[1].value_or(""), *row[2], false, std::nullopt});
    }
}

void ReadFiles(LibraryModelProduct& product, SFound& found)
{
    const std::string root = Canonical(product.Manager().GetRootFolder());
    const std::string playlists = Canonical(product.Playlists().GetFolder());
    std::error_code error;
    // Directory links are followed, because a pack's folder may be a link to a place outside the
    // root.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, error), end;
         !error && it != end; it.increment(error))
    {
        const std::string path = Canonical(it->path().string());
        const std::string name = it->path().filename().string();
        // A name with a dot is passed over, so only files without an extension or a leading dot
        // are read as presets. The playlists' copies are left out here; Entries reads those.
        if (!it->is_regular_file() || Below(path, playlists) || path.find("/FactoryEdit/") != std::string::npos ||
            name.find('.') != std::string::npos)
            continue;
        SFoundFile file;
        JuceKelvoraLib::PresetData data;
        file.mRead = JuceKelvoraLib::ReadPresetFile(path, data, false, false, false) &&
                     JuceKelvoraLib::ReadPresetId(path, file.mId, JuceKelvoraLib::EStoredNames::kKeepFile);
        if (file.mRead)
            file.mValue = KnobValueIn(data);
        // A file that could not be read is recorded too, with mRead false, so that it differs from
        // one that is absent. The canonical path as key gives a file reached in two ways a single
        // record.
        found.mFiles[path] = file;
    }
}
} // namespace

// No value means that the preset does not hold the knob at all, which is different from a stored
// 0.
std::optional<float> KnobValueIn(const JuceKelvoraLib::PresetData& preset)
{
    const auto found = preset.mValues.find(LibraryModelProduct::kKnobName);
    return found == preset.mValues.end() ? std::nullopt : std::optional<float>(found->second);
}

SFound Observe(LibraryModelProduct& product)
{
    SFound found;
    ReadRows(product, found);
    ReadFiles(product, found);
    const std::string copies = Canonical(product.Playlists().GetFolder());
    const JuceKelvoraLib::ResultEntries& entries = product.Browser().GetModel().mEntries;
    JuceKelvoraLib::PresetBrowserEntry scratch;
    for (size_t index = 0; index < entries.size(); ++index)
    {
        const JuceKelvoraLib::PresetBrowserEntry& entry = entries.Read(index, scratch);
        found.mListIds.push_back(entry.id);
        found.mListCopies.push_back(Below(Canonical(entry.filePath), copies));
    }
    // Without an open editor there is no list, and mListRows stays empty while the ids above still
    // come from the browser's model.
    if (JuceKelvoraLib::PresetBrowserResultList* list = product.List())
        found.mListRows = list->mRows;
    JuceKelvoraLib::PlaylistController& playlists = product.Playlists();
    found.mShownPlaylists = Entries(playlists.GetPlaylists());
    std::vector<JuceKelvoraLib::SPlaylist> stored;
    found.mPlaylistFileRead = JuceKelvoraLib::PlaylistController::ParseFromFile(stored, playlists.GetFilePath());
    found.mFilePlaylists = Entries(stored);
    const int32_t row = playlists.mCurrentRow;
    // The current row counts headers as well as entries. A header or a row out of range marks
    // nothing, and both marks keep their -1.
    if (row >= 0 && row < playlists.GetRowCount() && !playlists.mRows[static_cast<size_t>(row)].mIsPlaylist)
    {
        const int32_t idx = playlists.GetPlaylistOfRow(row);
        // The row gives the playlist's mIdx, while the model needs its position in the list, so
        // the position is searched for.
        for (size_t p = 0; p < playlists.GetPlaylists().size(); ++p)
            if (playlists.GetPlaylists()[p].mIdx == idx)
                found.mMarkedPlaylist = static_cast<int32_t>(p);
        found.mMarkedEntry = playlists.GetPresetPositionOfRow(row);
    }
    found.mEdited = product.Manager().GetEditedPreset().mPreset.mId;
    found.mProjects = product.Projects().ListProjects();
    found.mCurrentProject = product.Projects().GetCurrentProjectName();
    for (const std::string& name : product.MidiConfigs().GetConfigNames())
    {
        found.mMidiConfigs.insert(name);
        found.mMidiAssignments[name] = product.MidiAssignmentsOf(product.MidiConfigs().GetConfig(name));
    }
    found.mMidiShown = product.ShownMidiAssignments();
    found.mMidiShownName = product.ShownMidiConfigName();
    JuceKelvoraLib::MidiConfigManager file;
    // mMidiFileRead is false both for a file that is not there and for one that does not load; the
    // raw text read below helps to tell these apart.
    found.mMidiFileRead = fs::exists(product.MidiFilePath()) && file.LoadPluginConfigs(product.MidiFilePath());
    for (const std::string& name : file.GetConfigNames())
    {
        found.mMidiConfigsInFile.insert(name);
        found.mMidiAssignmentsInFile[name] = product.MidiAssignmentsOf(file.GetConfig(name));
    }
    // Read as bytes, without any parsing, so that a damaged file can be compared too. A missing
    // file gives an empty text.
    std::ifstream stream(product.MidiFilePath(), std::ios::binary);
    found.mMidiFileText.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    JuceKelvoraLib::MidiConfigManager beside;
    if (fs::exists(product.MidiBesidePath()) && beside.LoadPluginConfigs(product.MidiBesidePath()))
        for (const std::string& name : beside.GetConfigNames())
        {
            found.mMidiConfigsBeside.insert(name);
            found.mMidiAssignmentsBeside[name] = product.MidiAssignmentsOf(beside.GetConfig(name));
        }
    // The stored projects' archives are not read here; a caller that needs them calls
    // ObserveStoredProjects itself.
    ObserveFilters(product, found);
    ObserveProjectFiles(product, found);
    return found;
}
} // namespace LibraryModel
#endif
