// Writes the pristine demo project the bundle ships: a playlist of the shipped factory presets,
// each entry a playlist copy as the browser makes one, archived by the product's own store.
//
//   vexo_demo_project_maker <factory presets folder> <archive to write>
//
// The factory presets folder is the bundle's "presets/<product>/Factory"; the archive is
// "Demo Playlist.kplst", which the plug-in installs as the user's pristine demo.

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct SPlaylist
{
    const char* mName;
    const char* mNotes;
    // Below the factory folder: "<pack>/<preset>".
    std::vector<const char*> mPresets;
};

// A project of this product keeps one playlist: a short set, in the order it is played.
const std::vector<SPlaylist> kPlaylists = {
    {"Demo Set", "Eight factory sounds, from leads and basses to keys and pads.",
     {"Basics/Saw Lead", "Basics/Sub Bass", "Basics/Soft Pluck", "Stage/Felt Piano", "Stage/Chrome EP",
      "Textures/Glass Choir", "Textures/Wide Pad", "Stage/Brass Section"}},
};

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The playlists' folder of the project: a copy of each preset below its playlist, and the
// playlist file naming them.
bool WritePlaylists(const fs::path& factory, const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    int copyNumber = 0;
    for (const SPlaylist& playlist : kPlaylists)
    {
        file += "\t<playlist name=\"" + Escaped(playlist.mName) + "\" notes=\"" + Escaped(playlist.mNotes) + "\">\n";
        for (const char* relative : playlist.mPresets)
        {
            JuceKelvoraLib::PresetData preset;
            const fs::path source = factory / relative;
            if (!JuceKelvoraLib::ReadPresetFile(source.string(), preset, false, false, true))
            {
                std::cerr << "the factory preset " << source << " could not be read\n";
                return false;
            }
            JuceKelvoraLib::PresetData copy = JuceKelvoraLib::PlaylistController::MakeCopyOf(preset);
            char unique[16];
            std::snprintf(unique, sizeof unique, "%010d", ++copyNumber);
            const std::string path = JuceKelvoraLib::GetPresetPackFolderName(copy.mId, unique);
            const fs::path target = folder / playlist.mName / path;
            fs::create_directories(target.parent_path());
            if (path.empty() || !JuceKelvoraLib::WritePresetFile(target.string(), copy))
            {
                std::cerr << "the playlist copy " << target << " could not be written\n";
                return false;
            }
            file += "\t\t<preset name=\"" + Escaped(copy.mId.mName) + "\" path=\"" + Escaped(path) + "\"/>\n";
        }
        file += "\t</playlist>\n";
    }
    file += "</rootnode>\n";
    std::ofstream((folder / "plugin.concert.xml").string()) << file;
    return true;
}

// The playlists' part of the project, as the store saves and archives it.
class DemoModule : public JuceKelvoraLib::IProjectModule
{
public:
    DemoModule(fs::path factory, fs::path folder)
        : IProjectModule("Playlist"), mFactory(std::move(factory)), mFolder(std::move(folder))
    {
    }
    bool Reload() override { return true; }
    bool Clear(bool) override { return true; }
    bool Save() override { return WritePlaylists(mFactory, mFolder); }
    std::string GetPath() const override { return mFolder.string(); }
    std::string GetFileName() const override { return {}; }

private:
    fs::path mFactory;
    fs::path mFolder;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: vexo_demo_project_maker <factory presets folder> <archive to write>\n";
        return 2;
    }
    const fs::path archive(argv[2]);
    const fs::path data = archive.parent_path() / "demo-project-work";
    try
    {
        fs::remove_all(data);
        JuceKelvoraLib::ProjectController projects("Playlist", data.string());
        projects.GetModules().push_back(std::make_unique<DemoModule>(argv[1], data / "live" / "Playlist"));
        projects.Initialize();
        const std::string name = "Demo Playlist";
        if (!projects.CreateNewProject(name, true, false))
        {
            std::cerr << "the demo project could not be made\n";
            return 1;
        }
        fs::copy_file(projects.GetProjectArchivePath(name), archive, fs::copy_options::overwrite_existing);
        fs::remove_all(data);
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "the demo project could not be written: " << error.what() << "\n";
        return 1;
    }
}
