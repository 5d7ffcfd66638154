// The rows of the preset database as the browser reads them back: a file written by another
// version of the product, damaged or edited, holds whatever its columns can hold. The input
// is rows in the text form of DatabaseRows.h, put into the browser's own database in place
// of the rows it holds; then the browser's lists, lookups, playlists and repair passes read
// them. Whatever the rows hold, each read ends in a value or the reader's own error.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "DatabaseRows.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
using namespace JuceKelvoraLib;

// Each read on its own: one that fails does not keep the others from running.
void Read(const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const std::exception&)
    {
    }
}

struct SBrowser
{
    std::unique_ptr<PresetBrowserController> mController;
    // The rows the browser holds after its start-up, put back after every input.
    std::string mStartRows;
};

SBrowser& Browser()
{
    static SBrowser* browser = [] {
        const std::string product = GetInstrumentFullName(kThisInstrumentId);
        SBrowserControllerOptions options;
        options.mSharedDataFolder = ScratchFolder() + "rows/shared";
        options.mUserDataFolder = ScratchFolder() + "rows/data/" + product;
        std::filesystem::create_directories(ScratchFolder() + "rows/presets");
        std::filesystem::create_directories(*options.mUserDataFolder);
        auto* made = new SBrowser;
        made->mController = std::make_unique<PresetBrowserController>(
            ScratchFolder() + "rows/presets/db.db3", nullptr, std::vector<std::string>{product}, options);
        made->mController->CreatePlaylistController();
        made->mStartRows = DumpDatabaseRows(made->mController->GetModel().mDatabase);
        return made;
    }();
    return *browser;
}
} // namespace

int DatabaseRows(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    SBrowser& browser = Browser();
    PresetBrowserController& controller = *browser.mController;
    Database& database = controller.GetModel().mDatabase;
    ReplaceDatabaseRows(database, std::string(reinterpret_cast<const char*>(data), size));

    constexpr uint32_t kAll = PresetBrowserController::kAllInstruments;
    constexpr int kModes = PresetBrowserController::kAllModes;
    Read([&] { controller.Refilter(true, false); });
    Read([&] { controller.RefreshResults(); });
    Read([&] { controller.QueryPackNames(2, kModes, kAll); });
    Read([&] { controller.BuildPacksQuery(2); });
    Read([&] {
        std::map<std::string, std::vector<std::string>> byType;
        controller.ListCharacteristicsByType(byType);
        std::vector<std::string> names;
        controller.ListCharacteristicNames(names);
        controller.ListTypeNames(names);
        controller.ListSubtypeNames("Pad", names);
    });
    Read([&] { controller.ListPresetsOfMode(kModes, kAll); });
    Read([&] {
        controller.QueryPresetTypeNames(kModes, "", 0, kAll);
        controller.QueryPresetNames(kModes, "", 1, "Pad", kAll);
    });
    Read([&] { controller.RebuildBrowseTree(); });
    Read([&] {
        controller.CountAllPresets();
        controller.CountInstrumentPresets();
        controller.GetDefaultPresetPath();
    });
    Read([&] {
        std::vector<RemotePresetMatch> matches;
        controller.GetConsoleLookups()->FindPresetForRemoteLoad(matches, "First", "", 0);
        std::vector<std::string> names;
        controller.GetConsoleLookups()->ListPresetNames(names, "", "", 0);
        controller.GetConsoleLookups()->ListPackNames(names, "", "", 0);
        controller.GetConsoleLookups()->ListInstrumentNames(names, "", "", "");
    });
    Read([&] {
        const PresetDataId id = controller.GetPresetIdByKey(1);
        controller.FindPresetFilePath(id, true);
        controller.GetPresetIdByFilePath(controller.RowWriter().GetPresetPath(database, "1"));
    });
    Read([&] {
        if (PlaylistController* playlists = controller.GetPlaylistControllerObject())
        {
            playlists->LoadPlaylists();
            controller.SelectPlaylist(0);
        }
    });
    // The passes of the update that read rows to mend them.
    Read([&] { controller.Scanner().RepairIncompleteRows(database); });
    Read([&] { controller.Lookups().RunVariationsPass(database); });
    Read([&] { controller.Scanner().CleanOrphanRows(database, true); });

    ReplaceDatabaseRows(database, browser.mStartRows);
    return 0;
}
} // namespace VexoFuzz
