// The playlist file: its reader and writer, the timestamped backups, InitFromFile and the
// start-up routine that carries older storage over first.
// Nothing here throws to its caller; every failure is logged.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistPaths.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundleFiles.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"

#include <ctime>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

// The operation's name follows the source, as every line of the playlist file reads.
#define LOG_PLAYLIST_FILE(category, level, operation, ...)                                                            \
    CSingleton<CLog>::Instance()->Log(category, level, LOG_SOURCE, " [" operation "]", __VA_ARGS__)

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

std::string Required(const XmlTools::Node& node, const std::string& name)
{
    const XmlTools::Attribute* attribute = node.first_attribute(name.c_str());
    XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, name, "");
    return std::string(attribute->value(), attribute->value_size());
}

std::string Optional(const XmlTools::Node& node, const std::string& name)
{
    const XmlTools::Attribute* attribute = node.first_attribute(name.c_str());
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string LocalStamp(std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64] = {};
    std::strftime(stamp, sizeof(stamp), "%Y_%m_%d-%Hh%M_%S", &local);
    return stamp;
}

// The newest backup of the file (their stamps sort as their times); "" when none.
std::string NewestBackup(const std::string& path)
{
    const fs::path file(path);
    const std::string prefix = file.filename().string() + kPlaylistBackupInfix;
    std::string newest;
    std::error_code error;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name > fs::path(newest).filename().string())
            newest = it->path().string();
    }
    return newest;
}
} // namespace

bool PlaylistController::ParseFromFile(std::vector<SPlaylist>& playlists, const std::string& path, const Clock& clock)
{
    playlists.clear();
    try
    {
        if (IsMissingPath(path))
        {
            LOG_PLAYLIST_FILE("gui", CLog::kInfo, "ParseFromFile", " File not found : ", path);
            return false;
        }
        XmlTools::Document document;
        std::string text;
        const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
        if (root == nullptr)
        {
            LOG_PLAYLIST_FILE("gui", CLog::kError, "ParseFromFile", " Error on opening playlist XML file : ", path);
            return false;
        }
        int32_t p = 0;
        for (XmlTools::NamedChildIterator it(root, kPlaylistXmlPlaylist), end; it != end; ++it)
        {
            SPlaylist playlist;
            playlist.mIdx = p++;
            playlist.mName = Required(*it, kPlaylistXmlName);
            playlist.mNotes = Optional(*it, kPlaylistXmlNotes);
            int32_t q = 0;
            for (XmlTools::NamedChildIterator preset(it.Get(), kPlaylistXmlPreset); preset != end; ++preset)
            {
                SPlaylistPreset entry;
                entry.mIdx = q++;
                entry.mFilePath = Required(*preset, kPlaylistXmlPath);
                entry.mName = preset->first_attribute(kPlaylistXmlName.c_str()) != nullptr
                                  ? Optional(*preset, kPlaylistXmlName)
                                  : PathTools::GetFileName(entry.mFilePath);
                playlist.mPresets.push_back(std::move(entry));
            }
            playlists.push_back(std::move(playlist));
        }
        return true;
    }
    catch (const std::exception& error)
    {
        BackupFile(path, clock);
        LOG_PLAYLIST_FILE("gui", CLog::kError, "ParseFromFile", "[XML] Error on parse playlist file ", path, " : ",
                          error.what());
    }
    catch (...)
    {
        BackupFile(path, clock);
        LOG_PLAYLIST_FILE("gui", CLog::kError, "ParseFromFile", "[XML] Error on parse playlist file ", path);
    }
    return false;
}

bool PlaylistController::SaveToFile()
{
    const std::string& path = mPlaylistXmlFilePath;
    std::error_code error;
    // Before the file was read, only a missing file may be written: the rows may not be
    // the ones the file holds yet.
    if (!mInitializedFromFile && (mPlaylists.empty() || fs::exists(fs::symlink_status(path, error))))
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "SaveToFile",
                          " Cannot save playlist to file because playlist have not been initialized from file.");
        return false;
    }
    if (path.empty())
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "SaveToFile",
                          " Cannot save playlist to file because mPlaylistXmlFilePath is empty");
        return false;
    }
    try
    {
        XmlTools::Document document;
        XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
        if (root == nullptr)
        {
            LOG_PLAYLIST_FILE("gui", CLog::kError, "SaveToFile", " Error on opening playlist XML document.");
            return false;
        }
        for (const SPlaylist& playlist : mPlaylists)
        {
            XmlTools::Node* node = XmlTools::AppendNodeWithAttributes(
                document, kPlaylistXmlPlaylist, root, kPlaylistXmlName, playlist.mName, kPlaylistXmlNotes, playlist.mNotes);
            for (const SPlaylistPreset& preset : playlist.mPresets)
                if (!preset.mName.empty() && !preset.mFilePath.empty())
                    XmlTools::AppendNodeWithAttributes(document, kPlaylistXmlPreset, node, kPlaylistXmlName,
                                                       preset.mName, kPlaylistXmlPath,
                                                       WrittenPlaylistPresetPath(mPlaylistFolder, playlist.mName,
                                                                                 preset.mFilePath));
        }
        if (!XmlTools::SaveDocument(path, &document))
        {
            LOG_PLAYLIST_FILE("gui", CLog::kError, "SaveToFile", " Failed to save playlist on file ", path);
            return false;
        }
        mInitializedFromFile = true;
        return true;
    }
    catch (const std::exception& failure)
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "SaveToFile", "[XML] Error on write playlist file ", path, " : ",
                          failure.what());
    }
    catch (...)
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "SaveToFile", "[XML] Error on write playlist file ", path);
    }
    return false;
}

void PlaylistController::BackupFile(const std::string& path, const Clock& clock)
{
    const std::string target = path + kPlaylistBackupInfix + LocalStamp(clock ? clock() : std::time(nullptr));
    try
    {
        const std::string content = PresetBundle::ReadWholeFile(path);
        // A file that stays unreadable is kept once, not at every start.
        const std::string newest = NewestBackup(path);
        if (!newest.empty() && newest != target && PresetBundle::ReadWholeFile(newest) == content)
            return;
        if (!WriteFileAtomically(target, content))
            throw std::runtime_error("the copy could not be written");
    }
    catch (const std::exception& error)
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "BackupFile", "[XML] Error on backup playlist file ", path, " to ",
                          target, " : ", error.what());
    }
    catch (...)
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "BackupFile", "[XML] Error on write playlist file ", path, " to ",
                          target);
    }
}

bool PlaylistController::InitFromFile(bool fileWins)
{
    // Before the file's playlists are taken: a folder put back is where they look for it.
    if (!mReadingCopy)
        SettleSetAsideFolders();
    if (ShowImportRead())
        return true;
    // Until the file is read and loaded, no reload may write the database's playlists over
    // it: a file that cannot be read stays as the user left it.
    const bool wasInitialized = mInitializedFromFile;
    mInitializedFromFile = false;
    const std::string& path = mPlaylistXmlFilePath;
    try
    {
        // A library that cannot be written lists the playlists it holds; the file stays.
        if (GetDatabase().IsReadOnly())
        {
            LoadPlaylists();
            return false;
        }
        ProjectController& projects = mHooks->GetProjectController();
        if (IsMissingPath(path))
        {
            mInitializedFromFile = true;
            LOG_PLAYLIST_FILE("preset", CLog::kError, "InitFromFile", "[Playlist] Playlist XML File ", path,
                              " could not be found ! Presets might have been lost.");
            const std::string project = projects.ReadProjectDescription();
            try
            {
                if (!project.empty() && projects.LoadProject(project, true, true, false))
                    return true;
            }
            catch (const std::exception& error)
            {
                // A damaged current project is the user's to see in its list: the start goes on.
                LOG_PLAYLIST_FILE("preset", CLog::kError, "InitFromFile", "[Playlist] The project ", project,
                                  " could not be loaded: ", error.what());
            }
            LoadPlaylists();
            return true;
        }
        // The file missed a change the database holds: the database's playlists are written
        // to it.
        if (!fileWins && IsFileBehind())
        {
            mInitializedFromFile = true;
            LOG_PLAYLIST_FILE("preset", CLog::kWarning, "InitFromFile", "[Playlist] Playlist XML File ", path,
                              " is behind the library: written from the library");
            LoadPlaylists();
            return true;
        }
        std::vector<SPlaylist> list;
        if (!ParseFromFile(list, path, mClock))
        {
            LOG_PLAYLIST_FILE("init", CLog::kError, "InitFromFile", "Failed to parse playlist file.");
            return false;
        }
        const bool unmodified = !projects.IsModified();
        if (!LoadFileIntoDatabase(list))
        {
            // The rows and the lists are as they were, and so may the file be written again.
            mInitializedFromFile = wasInitialized;
            return false;
        }
        LoadPlaylists();
        if (unmodified)
            projects.SetModified(false);
        return true;
    }
    catch (const std::exception& error)
    {
        LOG_PLAYLIST_FILE("preset", CLog::kError, "InitFromFile", "Playlists not loaded from ", path, " : ",
                          error.what());
    }
    return false;
}

std::vector<SPlaylist> PlaylistController::ReadLegacyFile(const std::string& path)
{
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
    if (root == nullptr)
        throw std::runtime_error("Error on opening playlist XML file : " + path);
    std::vector<SPlaylist> legacy;
    for (XmlTools::NamedChildIterator it(root, kPlaylistXmlPlaylist), end; it != end; ++it)
    {
        SPlaylist playlist;
        playlist.mIdx = std::atoi(Required(*it, "idx").c_str());
        playlist.mName = Required(*it, kPlaylistXmlName);
        for (XmlTools::NamedChildIterator item(it.Get(), "item"); item != end; ++item)
        {
            SPlaylistPreset entry;
            entry.mIdx = std::atoi(Required(*item, "idx").c_str());
            entry.mFilePath = Required(*item, kPlaylistXmlPath);
            playlist.mPresets.push_back(std::move(entry));
        }
        legacy.push_back(std::move(playlist));
    }
    return legacy;
}

std::string PlaylistController::FindLegacyFile() const
{
    const std::string user = PathTools::GetParentPath(mPlaylistFolder);
    for (const std::string& candidate :
         {PathTools::JoinPath(user, kPlaylistFileName),
          PathTools::JoinPath(PathTools::JoinPath(user, kPlaylistUserFolder), kPlaylistFileName)})
        if (!IsMissingPath(candidate))
            return candidate;
    return {};
}

void PlaylistController::ImportLegacyFile()
{
    const std::string path = FindLegacyFile();
    if (path.empty())
        return;
    try
    {
        const std::vector<SPlaylist> legacy = ReadLegacyFile(path);
        ClearPlaylistsInDatabase({});
        // The database now holds what the file is to hold: the legacy playlists replace it.
        mInitializedFromFile = true;
        ProjectController& projects = mHooks->GetProjectController();
        projects.CreateNewProject(kLegacyPlaylistsProjectName, false, true);
        std::string presets = PathTools::GetParentPath(mHooks->GetDatabaseFilePath());
        if (presets.empty())
            presets = GetUserPresetsFolder();
        int imported = 0;
        for (const SPlaylist& playlist : legacy)
        {
            const int32_t count = static_cast<int32_t>(mPlaylists.size());
            const int32_t position = playlist.mIdx >= 0 && playlist.mIdx <= count ? playlist.mIdx : count;
            if (!CreatePlaylist(playlist.mName, position, true))
                continue;
            std::vector<std::string> files;
            for (const SPlaylistPreset& item : playlist.mPresets)
            {
                const std::string file = ResolveLegacyItemPath(presets, item.mFilePath);
                if (file.empty())
                    LOG_PLAYLIST_FILE("gui", CLog::kError, "ImportPlaylistLegacy", "Legacy playlist item ",
                                      presets + item.mFilePath, " skipped: not a preset file below ", presets);
                else
                    files.push_back(file);
            }
            DropInConcert(files, position, -1);
            ++imported;
        }
        LoadPlaylists();
        if (imported > 0)
            projects.SaveProject();
        fs::remove(path);
    }
    catch (const std::exception& error)
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "ImportPlaylistLegacy", "[XML] Error on parse playlist file ", path,
                          " : ", error.what());
    }
    catch (...)
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "ImportPlaylistLegacy", "[XML] Error on parse playlist file ", path);
    }
}

void PlaylistController::SplitIntoProjects(ProjectController& projects)
{
    InitFromFile();
    projects.Initialize();
    const std::vector<SPlaylist> playlists = mPlaylists;
    for (const SPlaylist& playlist : playlists)
    {
        if (!projects.IsProjectNameAvailable(playlist.mName))
            continue;
        projects.SetCurrentProjectName(playlist.mName);
        if (IProjectView* view = projects.GetProjectComponent())
            view->SetCurrentProjectName(playlist.mName);
        if (IProjectListView* list = projects.GetProjectList())
            list->SelectProject(playlist.mName);
        projects.SaveProject();
    }
    for (const SPlaylist& playlist : playlists)
    {
        if (!projects.LoadProject(playlist.mName, true, true, false))
            continue;
        std::vector<int32_t> others;
        for (int32_t i = 0; i < static_cast<int32_t>(playlists.size()); ++i)
            if (i != playlist.mIdx)
                others.push_back(i);
        DeletePlaylists(others);
        projects.SaveProject();
    }
}

void PlaylistController::ImportPlaylistLegacy(IPlaylistHooks& browser)
{
    PlaylistController* self = browser.GetPlaylistControllerObject();
    if (self == nullptr || browser.IsWaitingForUpdate())
        return;
    // Counted once it has run, on every way out; the read taken with the first lists serves
    // this run only.
    struct SImportRun
    {
        PlaylistController& mSelf;
        std::unique_ptr<SPlaylistImportRead> mRead;
        ~SImportRun()
        {
            mSelf.mCountsEdits = true;
            mSelf.mImportReadInUse = nullptr;
            ++mSelf.mImportCount;
        }
    } run{*self, std::move(self->mImportRead)};
    self->mImportReadInUse = &run.mRead;
    // The start's import shows what the library holds already: the other instances are not
    // told (nor is a statement run on the message thread for it).
    self->mCountsEdits = false;
    try
    {
        IPresetManager* manager = browser.GetPresetManager();
        ProjectController& projects = browser.GetProjectController();
        const auto done = [manager](const std::string& name) {
            int present = 0;
            return manager != nullptr && manager->GetPreferenceInt(name, present);
        };
        // Written to the preferences' file at once, not at the close: an instance that starts
        // meanwhile reads the file and must not run the step again.
        const auto markDone = [manager](const std::string& name) {
            if (manager != nullptr)
                manager->SetPreferenceFloat(name, 1.0f, true);
        };
        if (!done(kPrefLegacyPlaylistAlreadyLoaded))
        {
            self->ImportLegacyFile();
            markDone(kPrefLegacyPlaylistAlreadyLoaded);
        }
        // The split into projects runs only where projects keep the playlists; without them the
        // step waits, unmarked, for the projects to arrive.
        if (projects.SupportsProjects() && !done(kPrefLegacyPlaylistV2AlreadyLoaded))
        {
            if (projects.GetCurrentProjectName().empty() && projects.ListProjects().empty())
            {
                self->SplitIntoProjects(projects);
                markDone(kPrefLegacyPlaylistV2AlreadyLoaded);
                return;
            }
            markDone(kPrefLegacyPlaylistV2AlreadyLoaded);
        }
        // A project's playlists load as they were saved, never folded into one: the view adds
        // playlists, and the live panel plays a concert of several songs.
        self->InitFromFile();
        projects.Initialize();
    }
    catch (const std::exception& error)
    {
        LOG_PLAYLIST_FILE("gui", CLog::kError, "ImportPlaylistLegacy", "Playlists not imported: ", error.what());
    }
}
} // namespace JuceKelvoraLib
