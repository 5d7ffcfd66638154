#pragma once

// The project controller the browser embeds, with the playlists' project module.

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectArchive.h"
#include "jucekelvoralib/src/Project/ProjectModule.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class PlaylistController;

// The playlists' part of a project: the playlist controller's folder "Playlist".
class PlaylistProjectModule : public IProjectModule
{
public:
    PlaylistProjectModule(std::string name, PlaylistController* playlists)
        : IProjectModule(std::move(name)), mPlaylistController(playlists)
    {
    }

    PlaylistController* GetPlaylistController() const { return mPlaylistController; }

    // Rebuilds the playlists from their file and selects the preset that was current again,
    // by its path: two banks may hold presets of one name. The file is the project's: it wins
    // over a library that noted the file behind it.
    bool Reload() override;
    // Deletes every playlist; then, unless keepEmpty, makes one untitled playlist.
    bool Clear(bool keepEmpty) override;
    // Saves an edited playlist preset first, then writes the playlist file.
    bool Save() override;
    std::string GetPath() const override;
    std::string GetFileName() const override { return {}; }
    // On projectFolder/"Playlist" when that is a folder; a warning otherwise.
    void PrepareForExport(const std::string& projectFolder) override;
    void PrepareForImport(const std::string& projectFolder) override;

private:
    void Prepare(const std::string& projectFolder, const char* operation,
                 void (PlaylistController::*prepare)(const std::string&));

    PlaylistController* mPlaylistController; // not owned
};

// A project's entry of the info file: its name and its last save ("" when never dated).
struct SProjectInfoEntry
{
    std::string mName;
    std::string mDate;
};

// Lower-case copy byte by byte through the classic locale, so that the host's locale changes
// no name check.
std::string StringToLower(const std::string& text);

// The project store: one zip archive per project in the projects folder below the user data
// folder, and the info file that remembers the projects' dates, the current project and
// whether it has unsaved changes. The modules supply a project's data. Every operation runs
// on the message thread; only the ready flag and the list's attachment are shared.
class ProjectController
{
public:
    using Clock = std::function<std::int64_t()>;
    // Opens the stream an archive is written to (beside its final place).
    using ArchiveStreamFactory = ProjectArchiveStreamFactory;

    ProjectController(std::string projectTypeName, std::string userDataFolder);
    virtual ~ProjectController();
    ProjectController(const ProjectController&) = delete;
    ProjectController& operator=(const ProjectController&) = delete;

    // The word the save prompts and the project views use ("Playlist").
    const std::string& GetProjectTypeName() const { return mProjectTypeName; }
    const std::string& GetFolder() const { return mFolder; }
    std::vector<std::unique_ptr<IProjectModule>>& GetModules() { return mModules; }

    // Seams for the tests: the time of every "now", and the archive writer's stream.
    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetArchiveStreamFactory(ArchiveStreamFactory open) { mOpenArchiveStream = std::move(open); }

    // Not owned; a view that goes away forgets itself here (null: none).
    void SetProjectComponent(IProjectView* view);
    IProjectView* GetProjectComponent() const { return mProjectComponent; }
    // Not owned. Activated once the store is ready, whichever of this and Initialize comes
    // second.
    void SetProjectList(IProjectListView* list);
    IProjectListView* GetProjectList() const { return mProjectList; }

    // --- Moving a module's data between its live place and a project folder (files only, no
    // controller state). Each logs its failures under "internal" and answers false.
    // Saves the module, then copies its live folder (under its own name) or file (under
    // GetFileName) into folder. A folder copy's std::runtime_error goes on to the caller.
    static bool SaveModuleFiles(IProjectModule& module, const std::string& folder);
    // Copies the module's live folder (under its own name) or file (under GetFileName) into
    // folder as it is, unsaved.
    static bool CopyModuleFiles(const IProjectModule& module, const std::string& folder);
    // The name of the module's data in a project folder.
    static std::string ModuleEntryName(const IProjectModule& module);
    // Puts the project's copy saved back in the module's live place. A live folder is
    // replaced only once the whole copy is made beside it; on any failure it stays as it was.
    static bool RestoreModuleFiles(IProjectModule& module, const std::string& saved);
    // Copies the folders and regular files below source into destination, which must be
    // missing (then made, one level) or, with allowExisting, an empty folder. Symbolic links
    // are skipped, with a warning. Throws std::runtime_error for a source that is no folder
    // and a destination refused; the file system's errors (std::filesystem::filesystem_error)
    // go through.
    static void CopyDirectory(const std::string& source, const std::string& destination, bool allowExisting);

    // Whether the current project has unsaved changes; a change is written to the info file
    // and shown by the views.
    void SetModified(bool modified);
    bool IsModified() const { return mModified; }

    // Whether projects hold playlists of their own (then a project keeps one playlist);
    // without them all playlists stay in the one playlist file.
    virtual bool SupportsProjects() const { return mSupportsProjects; }
    void SetSupportsProjects(bool supports) { mSupportsProjects = supports; }
    // Reads the remembered current project and its modified state, then is ready.
    virtual void Initialize();
    bool IsInitialized() const { return mReady.load(); }
    // The current project's name recorded in the info file; "" for none.
    virtual std::string ReadProjectDescription();
    // The archives' names, those the info file knows first, in its order.
    virtual std::vector<std::string> ListProjects();
    // A safe name that no listed project has in any letter case.
    virtual bool IsProjectNameAvailable(const std::string& name);
    // A new current project, emptied by the modules (withDefaultContent leaves a fresh
    // item), then saved; asks first about saving a modified one unless skipPrompt. Taken only
    // once every module was emptied and it was saved; otherwise all stays as it was and the
    // view's popup says why. False for a name not available or a project not made.
    virtual bool CreateNewProject(const std::string& name, bool skipPrompt, bool withDefaultContent);
    // Writes the current project's archive. False without a current project or when a module's
    // data did not reach the project; a failed write throws and leaves the old archive.
    virtual bool SaveProject();
    // Saves the current project under the name, which it takes once its archive is written;
    // false (the name as before) when the name is taken or the archive could not be written.
    bool SaveProjectAs(const std::string& name);
    // Removes the project's archive from the projects folder; false when there is none.
    bool DeleteProject(const std::string& name);
    std::string GetCurrentProjectDate();

    // --- Archives in and out of the store.
    // Unpacks the stored project and gives each module its data back; asks first about saving
    // a modified project unless skipPrompt. True when loaded or deferred behind the question.
    // An archive the unpacker refuses throws std::runtime_error.
    virtual bool LoadProject(const std::string& name, bool force, bool skipPrompt, bool notifyList);
    // Back to the stored state of the current project, unasked.
    bool ReloadCurrentProject();
    // Stores a ".kplst" or ".qdconcert" archive from anywhere as a new project under its file
    // name, numbered when taken; the current project stays. An unsafe archive throws.
    virtual bool ImportProject(const std::string& path);
    // Why an operation wrote nothing, in the user's words, for the view that asked.
    using FailureReport = std::function<void(const std::string& why)>;
    // Writes the stored project to destination; asks first about saving a modified current one.
    // A refused or failed export leaves nothing at destination, logs and reports why.
    bool ExportProject(const std::string& name, const std::string& destination, bool skipPrompt,
                       FailureReport report = {});
    // The folder of the last export that was written; "" before any.
    const std::string& GetLastExportFolder() const { return mLastExportFolder; }
    // Swaps the pristine demo project in, the user's own demo project set aside.
    bool LoadDemoProject();
    // Puts the user's own demo project back and opens the project that was current before.
    void RestoreUserDemoProject();
    // What the demo's start selects through the browser (its first preset).
    void SetDemoPresetSelector(std::function<void()> select);
    // The pristine demo the bundle ships: Initialize installs it as "reserved/Demo Playlist.kplst"
    // when that is missing or differs (the user never edits it; a new product brings a new one).
    void SetShippedDemoProject(std::string path) { mShippedDemoProject = std::move(path); }
    // Copies the shipped demo into place; false, logged, when it cannot (or none ships).
    bool InstallShippedDemoProject();
    // The demo opened by LoadDemoProject is the current project: leaving it gives back the user's own.
    bool IsDemoProjectLoaded() const;

    const std::string& GetCurrentProjectName() const { return mCurrentProjectName; }
    // What a refused new project or load tells was kept: "Nothing was changed", naming the
    // current project when there is one.
    std::string KeptAsItWas() const;
    // What the popup says of a load whose archive could not be unpacked.
    std::string UnpackRefusal(const std::string& name) const;
    void SetCurrentProjectName(std::string name) { mCurrentProjectName = std::move(name); }

    // "" while the user data folder is no absolute path: then no project is kept.
    std::string GetProjectsFolder() const;
    std::string GetProjectArchivePath(const std::string& name) const;
    std::string GetProjectInfoPath() const;
    std::string GetTempFolder() const;
    std::string GetLoadFolder() const;

private:
    std::int64_t Now() const;
    bool PromptApplies(bool skipPrompt);
    // LoadDemoProject once the question, if any, is answered.
    bool OpenDemoProject();
    // The new project taken only once every module was emptied and it was saved; otherwise
    // all as before, and the popup says so. False when it was not made.
    bool CommitNewProject(const std::string& name, bool withDefaultContent);
    // The project saved under the name, taken once its archive is written; the name as before
    // (logged) when it could not be.
    bool SaveUnderName(const std::string& name);
    // The modules' live data copied as it is into a folder of its own below the projects
    // folder, so that an operation failing half-way can put it back; "" (logged) when it could
    // not be copied whole.
    std::string KeepModulesAside();
    // The first count modules' files put back from aside, the first reloaded of them read
    // again (the others never took anything else in); "" when all came back, else what
    // remains, in the user's words. The folder aside goes either way.
    std::string PutModulesBack(const std::string& aside, size_t count, size_t reloaded);
    void DropModulesAside();
    std::string GetAsideFolder() const;
    // The component shows the name and the list selects it.
    void ShowCurrentProject();
    std::string PrepareTempFolder();
    void CleanTempFolder();
    void ReadProjectInfo();
    // The archive writer with the stream the tests may have set.
    void WriteArchive(const std::string& folder, const std::string& archive, const std::string& rootName) const;
    bool LoadProjectFromArchive(const std::string& name, bool notifyList);
    bool RestoreFromArchive(const std::string& name, bool notifyList);
    bool ExportProjectToFile(const std::string& name, const std::string& destination, const FailureReport& report);
    // The source archive unpacked (checked) into the work folder, prepared by the modules for
    // an import or an export, and zipped again to destination; no work folder is left.
    void Repack(const std::string& source, const std::string& destination, bool forImport);

    // The info file (project_info.xml). Entries with an empty date are kept when rewriting
    // but never count as read.
    std::vector<SProjectInfoEntry> ReadProjectList(bool withUndated) const;
    // False, logged, when the file could not be written.
    bool WriteProjectInfo(const std::vector<SProjectInfoEntry>& entries) const;
    // Adds an undated entry for each name the file does not list yet, keeping all it holds (its
    // current project among it): any store may list, also one that never read the file.
    void AddUndatedProjectEntries(const std::vector<std::string>& names) const;
    void UpdateProjectInfo(bool touchCurrent);
    // Edits only the "current" element's flag; false when the file was read but not written.
    void WriteModifiedFlag();

    std::string mLastExportFolder;
    IProjectView* mProjectComponent = nullptr;
    IProjectListView* mProjectList = nullptr;
    // The list Activate was called on, so that it is called once.
    IProjectListView* mActivatedList = nullptr;
    std::atomic<bool> mReady{false};
    std::mutex mMutex;
    std::string mProjectTypeName;
    bool mModified = false;
    bool mSupportsProjects = true;
    // Against a second load while one runs (a nested message loop); not a lock.
    bool mLoading = false;
    std::vector<std::unique_ptr<IProjectModule>> mModules;
    std::string mCurrentProjectName;
    // The project to return to when the demo project is left.
    std::string mPreviousProjectName;
    std::string mFolder;
    Clock mClock;
    ArchiveStreamFactory mOpenArchiveStream;
    std::function<void()> mSelectDemoPreset;
    std::string mShippedDemoProject;
    // From LoadDemoProject to RestoreUserDemoProject.
    bool mDemoSession = false;
    // A deferred action outlives nothing it runs on: it holds this token weakly.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
} // namespace JuceKelvoraLib
