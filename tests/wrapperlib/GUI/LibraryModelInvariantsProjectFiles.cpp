// The project files exported outside the library against the model's exports, and the stored
// projects' playlists against the model's.

#include "LibraryModelInvariants.h"
#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PlaylistArchiveUnpack.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// Collects what lies on disk for the projects and checks the exported part of it.
// ObserveProjectFiles lists the exports' folder by name, ObserveStoredProjects unpacks the stored
// archives and keeps the names of their playlists and presets, and CheckProjectFiles compares the
// listed names with the model's exports. SFound carries the results, so the folder must be read
// before the check runs. An exported "Set.kplst" is kept as "Set", while a leftover "Set.tmp"
// keeps its whole name and so matches no export called "Set".
void ObserveProjectFiles(LibraryModelProduct& product, SFound& found)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(product.ExportFolder(), error), end; !error && it != end; it.increment(error))
        // A file left half written, or beside its place, is found too.
        found.mExportedFiles.insert(it->path().extension() == ".kplst" ? it->path().stem().string()
                                                                       : it->path().filename().string());
}

void ObserveStoredProjects(LibraryModelProduct& product, SFound& found)
{
    namespace fs = std::filesystem;
    for (const std::string& name : product.Projects().ListProjects())
    {
        // Declared inside the loop, so that the search below does not come upon the playlists of
        // the project before.
        JuceKelvoraLib::ScopedTemporaryFolder unpack;
        std::vector<JuceKelvoraLib::SPlaylist> read;
        try
        {
            JuceKelvoraLib::UnpackProjectArchive(product.Projects().GetProjectArchivePath(name), unpack.GetPath());
            std::error_code error;
            // The archive's one top folder holds each module's data: the playlists' file among it.
            for (fs::recursive_directory_iterator it(unpack.GetPath(), error), end; !error && it != end;
                 it.increment(error))
                if (it->path().filename().string().find(".concert.xml") != std::string::npos &&
                    JuceKelvoraLib::PlaylistController::ParseFromFile(read, it->path().string()))
                    break;
        }
        catch (const std::exception&)
        {
            // An archive that cannot be unpacked gets no key in mStoredProjects, while one that
            // unpacks but yields no playlists gets a key with an empty list.
            continue;
        }
        std::vector<SFoundPlaylist>& playlists = found.mStoredProjects[name];
        for (const JuceKelvoraLib::SPlaylist& playlist : read)
        {
            playlists.push_back({});
            playlists.back().mName = playlist.mName;
            for (const JuceKelvoraLib::SPlaylistPreset& preset : playlist.mPresets)
            {
                playlists.back().mEntries.push_back({});
                playlists.back().mEntries.back().mName = preset.mName;
            }
        }
    }
}

std::optional<SBroken> CheckProjectFiles(const SState& model, const SFound& found)
{
    // The names alone are compared here, not the exports' playlists; sets on both sides make the
    // folder's order irrelevant.
    std::set<std::string> expected;
    for (const auto& [name, playlists] : model.mExports)
        expected.insert(name);
    if (found.mExportedFiles != expected)
        return SBroken{0, "I5 projects (their exported files)", Joined(expected), Joined(found.mExportedFiles)};
    return std::nullopt;
}
} // namespace LibraryModel
#endif
