// A playlist archive from anywhere, as the browser toolbar's import reads it: unpacked into a
// temporary folder of its own, its playlist file and presets read into new playlists of a
// browser on its own database. Whatever the entries name, nothing is written outside the
// browser's folders, and the temporary folder goes.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "ScratchBrowser.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace VexoFuzz
{
int PlaylistArchive(const uint8_t* data, size_t size)
{
    using namespace JuceKelvoraLib;
    QuietEnvironment();
    static std::unique_ptr<PresetBrowserController> browser = [] {
        // The import's temporary folder is made in the system's: here a folder of the scratch.
        std::filesystem::create_directories(ScratchFolder() + "tmp");
        setenv("TMPDIR", (ScratchFolder() + "tmp").c_str(), 1);
        // The browser makes the playlists' folders one level at a time below the data folder's.
        std::filesystem::create_directories(ScratchFolder() + "browser/presets");
        std::filesystem::create_directories(ScratchFolder() + "browser/data/" + GetInstrumentFullName(kThisInstrumentId));
        std::unique_ptr<PresetBrowserController> made = MakeScratchBrowser();
        made->CreatePlaylistController();
        return made;
    }();
    PlaylistController& playlists = *browser->GetPlaylistControllerObject();
    // The archive's top folder is its file's name.
    const std::string path =
        WriteScratchFile("in/Gig.qdplaylist", std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        BrowserToolbarPreset::ImportArchive(&playlists, path);
    }
    catch (const std::exception&)
    {
    }
    playlists.DeleteAllPlaylists();
    std::error_code error;
    if (!std::filesystem::is_empty(ScratchFolder() + "tmp", error))
        std::abort();
    AbortUnlessScratchHoldsOnly({"browser", "in", "tmp"});
    return 0;
}
} // namespace VexoFuzz
