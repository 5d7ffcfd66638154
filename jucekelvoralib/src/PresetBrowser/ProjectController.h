#pragma once

// The least project controller the browser embeds: its name, its folder, the modules that
// export and import their part of a project, and the project view it was handed.

#include "jucekelvoralib/src/PresetBrowser/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/Project/ProjectModule.h"

#include <memory>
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
    // by its path: two banks may hold presets of one name.
    void Reload() override;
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

// Projects are not kept yet: every project operation answers as if there were none.
class ProjectController
{
public:
    ProjectController(std::string name, std::string folder) : mName(std::move(name)), mFolder(std::move(folder)) {}
    virtual ~ProjectController() { SetView(nullptr); }
    ProjectController(const ProjectController&) = delete;
    ProjectController& operator=(const ProjectController&) = delete;

    const std::string& GetName() const { return mName; }
    const std::string& GetFolder() const { return mFolder; }
    std::vector<std::unique_ptr<IProjectModule>>& GetModules() { return mModules; }

    // Not owned; a view that goes away forgets itself here (null: none).
    void SetView(IProjectView* view)
    {
        if (mView != nullptr && mView != view)
            mView->mAttachedTo = nullptr;
        mView = view;
        if (view != nullptr)
            view->mAttachedTo = this;
    }
    IProjectView* GetView() const { return mView; }

    // --- Moving a module's data between its live place and a project folder (files only, no
    // controller state). Each logs its failures under "internal" and answers false.
    // Saves the module, then copies its live folder (under its own name) or file (under
    // GetFileName) into folder. A folder copy's std::runtime_error goes on to the caller.
    static bool SaveModuleFiles(IProjectModule& module, const std::string& folder);
    // Puts the project's copy saved back in the module's live place. A live folder is
    // replaced only once the whole copy is made beside it; on any failure it stays as it was.
    static bool RestoreModuleFiles(IProjectModule& module, const std::string& saved);
    // Copies the folders and regular files below source into destination, which must be
    // missing (then made, one level) or, with allowExisting, an empty folder. Symbolic links
    // are skipped, with a warning. Throws std::runtime_error for a source that is no folder
    // and a destination refused; the file system's errors (std::filesystem::filesystem_error)
    // go through.
    static void CopyDirectory(const std::string& source, const std::string& destination, bool allowExisting);

    // Whether the current project has unsaved changes.
    void SetModified(bool modified) { mModified = modified; }
    bool IsModified() const { return mModified; }

    // Whether projects hold playlists of their own; without them all playlists stay in the
    // one playlist file.
    virtual bool SupportsProjects() const { return false; }
    // The current project's name from the projects folder's description; "" for none.
    virtual std::string ReadProjectDescription() { return {}; }
    virtual std::vector<std::string> ListProjects() { return {}; }
    virtual bool LoadProject(const std::string& /*name*/, bool /*force*/, bool /*noQuestion*/, bool /*flag*/)
    {
        return false;
    }
    virtual bool CreateNewProject(const std::string& /*name*/, bool /*askFirst*/, bool /*flag*/) { return false; }
    virtual void SaveProject() {}
    // Imports an exported project file; no project file can be imported yet.
    virtual bool ImportProject(const std::string& /*path*/) { return false; }
    virtual void Initialize() {}
    // A valid name that no project has yet.
    virtual bool IsNewProjectName(const std::string& /*name*/) { return false; }

    const std::string& GetCurrentProjectName() const { return mCurrentProjectName; }
    void SetCurrentProjectName(std::string name) { mCurrentProjectName = std::move(name); }

private:
    std::string mName;
    std::string mFolder;
    std::vector<std::unique_ptr<IProjectModule>> mModules;
    IProjectView* mView = nullptr;
    std::string mCurrentProjectName;
    bool mModified = false;
};
} // namespace JuceKelvoraLib
