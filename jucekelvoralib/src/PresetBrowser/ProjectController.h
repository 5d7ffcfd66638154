#pragma once

// The least project controller the browser embeds: its name, its folder, the modules that
// export and import their part of a project, and the project view it was handed.

#include "jucekelvoralib/src/PresetBrowser/BrowserViewInterfaces.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class PlaylistController;

class IProjectModule
{
public:
    virtual ~IProjectModule() = default;
};

// The playlists' part of a project.
class PlaylistProjectModule : public IProjectModule
{
public:
    PlaylistProjectModule(std::string folder, PlaylistController* playlists)
        : mFolder(std::move(folder)), mPlaylistController(playlists)
    {
    }

    const std::string& GetFolder() const { return mFolder; }
    PlaylistController* GetPlaylistController() const { return mPlaylistController; }

private:
    std::string mFolder;
    PlaylistController* mPlaylistController; // not owned
};

class ProjectController
{
public:
    ProjectController(std::string name, std::string folder) : mName(std::move(name)), mFolder(std::move(folder)) {}
    ~ProjectController() { SetView(nullptr); }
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

    // Whether the current project has unsaved changes.
    void SetModified(bool modified) { mModified = modified; }
    bool IsModified() const { return mModified; }

private:
    std::string mName;
    std::string mFolder;
    std::vector<std::unique_ptr<IProjectModule>> mModules;
    IProjectView* mView = nullptr;
    bool mModified = false;
};
} // namespace JuceKelvoraLib
