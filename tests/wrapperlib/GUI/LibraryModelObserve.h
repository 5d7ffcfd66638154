// What the product holds after a step, read the way a user would find it: the library's rows,
// the preset files, the result list, the playlists in the view, in their file and in the
// database, the loaded preset and entry, and the projects.
#pragma once

#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/ResultListListeners.h"

#include "LibraryModelState.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
class LibraryModelProduct;

struct SFoundRow
{
    std::string mPath;
    std::string mName;
    std::string mPack;
    bool mFactory = false;
    bool mFavorite = false;
    bool mHidden = false;
    // Below the playlists' folder: an entry's copy.
    bool mPlaylistCopy = false;
};

// A preset file as a read finds it (a shipped preset's favourite from its side file).
struct SFoundFile
{
    bool mRead = false;
    JuceKelvoraLib::PresetDataId mId;
    std::optional<float> mValue;
};

struct SFoundPlaylistEntry
{
    std::string mName;
    std::string mPath;
    bool mFileRead = false;
    std::optional<float> mValue;
};

struct SFoundPlaylist
{
    std::string mName;
    std::vector<SFoundPlaylistEntry> mEntries;
};

struct SFound
{
    std::vector<SFoundRow> mRows;
    // The library's preset files below the presets folder, by their canonical paths.
    std::map<std::string, SFoundFile> mFiles;
    // The result list's entries and rows, in its order; copy: the entry is a playlist entry's copy.
    std::vector<JuceKelvoraLib::PresetDataId> mListIds;
    std::vector<bool> mListCopies;
    std::vector<JuceKelvoraLib::SBrowserRow> mListRows;
    std::vector<SFoundPlaylist> mShownPlaylists;
    std::vector<SFoundPlaylist> mFilePlaylists;
    std::vector<SFoundPlaylist> mStoredPlaylists;
    bool mPlaylistFileRead = false;
    // The marked entry: its playlist and place, none when -1.
    int32_t mMarkedPlaylist = -1;
    int32_t mMarkedEntry = -1;
    JuceKelvoraLib::PresetDataId mEdited;
    std::vector<std::string> mProjects;
    std::string mCurrentProject;
    // The playlists each stored project's archive holds, by the project's name (read at a
    // faulted step only: a failure must not change a stored project the user did not save).
    std::map<std::string, std::vector<SFoundPlaylist>> mStoredProjects;
    // The MIDI configurations of this instance and of the user file (read when it loads), the
    // file's text, and those of the file beside it.
    std::set<std::string> mMidiConfigs;
    bool mMidiFileRead = false;
    std::set<std::string> mMidiConfigsInFile;
    std::string mMidiFileText;
    std::set<std::string> mMidiConfigsBeside;
    // The rows' types and tags (sorted), by the paths the rows store; the search box's text and
    // the values the banks' and the types' panels show chosen.
    std::map<std::string, std::string> mRowTypes;
    std::map<std::string, std::vector<std::string>> mRowTags;
    std::string mSearchShown;
    std::vector<std::string> mBanksChosen;
    std::vector<std::string> mTypesChosen;
    // The header's switches: 1 on, 0 off, -1 none.
    int mFavoritesFirstShown = -1;
    int mFeaturedFirstShown = -1;
    // The steps' assignments: what the MIDI list shows and the toolbar's name; those of each
    // configuration of this instance's list, of the user file and of the file beside it.
    SMidiAssignments mMidiShown;
    std::string mMidiShownName;
    std::map<std::string, SMidiAssignments> mMidiAssignments;
    std::map<std::string, SMidiAssignments> mMidiAssignmentsInFile;
    std::map<std::string, SMidiAssignments> mMidiAssignmentsBeside;
    // The project files in the exports' folder, by their names without the extension.
    std::set<std::string> mExportedFiles;
};

SFound Observe(LibraryModelProduct& product);
// The rows' types and tags, the search box and the filter panels, into what was found.
void ObserveFilters(LibraryModelProduct& product, SFound& found);
// The exports' folder, into what was found.
void ObserveProjectFiles(LibraryModelProduct& product, SFound& found);
// The playlists of each stored project, unpacked from its archive as a load unpacks it.
void ObserveStoredProjects(LibraryModelProduct& product, SFound& found);
// The knob's value as a preset file holds it, when it holds one.
std::optional<float> KnobValueIn(const JuceKelvoraLib::PresetData& preset);
} // namespace LibraryModel
#endif
