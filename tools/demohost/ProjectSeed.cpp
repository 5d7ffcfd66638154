// Writes stored projects as a user who made them would have left them: in the projects folder
// of the product's data folder given, one archive per name, each holding one playlist named
// after its project ("<name> Set", one preset copy "Loud"), and the info file listing them in
// the order given with no project current. The archives are written by the product's store.
//
//   vexo_project_seed <product data folder> <name>...

#include "PlaylistSeedFiles.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The playlists' part of a project: the folder "Playlist" written afresh for each project.
class SeedModule : public JuceKelvoraLib::IProjectModule
{
public:
    SeedModule(fs::path live, const JuceKelvoraLib::ProjectController& projects)
        : IProjectModule("Playlist"), mLive(std::move(live)), mProjects(projects)
    {
    }
    bool Reload() override { return true; }
    bool Clear(bool) override { return true; }
    bool Save() override
    {
        const std::string name = mProjects.GetCurrentProjectName();
        return PlaylistSeed::WritePlaylistFolder(mLive, name + " Set", {{"0000000001/User/Mine/Loud", "Loud", 0.8f}});
    }
    std::string GetPath() const override { return mLive.string(); }
    std::string GetFileName() const override { return {}; }

private:
    fs::path mLive;
    const JuceKelvoraLib::ProjectController& mProjects;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: vexo_project_seed <product data folder> <name>...\n";
        return 2;
    }
    try
    {
        const fs::path data(argv[1]);
        const fs::path work = data / "seed-work";
        JuceKelvoraLib::ProjectController projects("Playlist", data.string());
        projects.GetModules().push_back(std::make_unique<SeedModule>(work / "Playlist", projects));
        projects.Initialize();
        std::string entries;
        for (int i = 2; i < argc; ++i)
        {
            if (!projects.CreateNewProject(argv[i], true, false))
            {
                std::cerr << "the project " << argv[i] << " could not be made\n";
                return 1;
            }
            entries += "\t<project name=\"" + std::string(argv[i]) + "\" date=\"" + std::to_string(1700000000 + i) +
                       "\"/>\n";
        }
        fs::remove_all(work);
        // The store remembers the last one made as current: a user who closed it has none.
        std::ofstream(projects.GetProjectInfoPath())
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" << entries << "</rootnode>\n";
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "the projects could not be written: " << error.what() << "\n";
        return 1;
    }
}
