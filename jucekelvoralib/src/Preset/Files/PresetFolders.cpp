/*
 * Finds the folders and files that presets live in and answers whether a given preset exists. The
 * shared data folder is the base for the preset root and the sound-design marker. Existence can be
 * asked in two ways: PresetFileExists builds the path in the tree and looks on disk, whereas
 * HasPresetFile relies on the path the database gives.
 */
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetDatabaseFiles.h"

#include "basictools/PathTools.h"
#include "basictools/Resources.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

std::string MakerFolder()
{
    return GetSharedDataFolder() + "/" + kMakerFolderName;
}
} // namespace

std::string GetSharedDataFolder()
{
    std::string folder;
    PathTools::GetSpecialFolder(0, folder);
    // Trailing separators go, because the callers append "/" and a folder name.
    return PathTools::RemoveTrailingSeparators(folder);
}

std::string GetUserPresetsFolder()
{
    const std::string root = MakerFolder() + "/" + kPresetsFolderName;
    std::string chosen = root;
    if (!PathTools::PathExists(root))
    {
        const std::string resources =
            Resources::HasInstance() ? Resources::Instance()->GetProgramDataPath() : std::string();
        // The fallback beside the resources is the installation's own: taken when it ships
        // presets, never created there (the installation may be shared or read-only, and
        // without a resource folder it would be "/preset"). The per-user root is created
        // instead.
        const std::string fallback =
            resources.empty() ? std::string()
                              : PathTools::GetParentPath(PathTools::RemoveTrailingSeparators(resources)) + "/" +
                                    kFallbackPresetsFolderName;
        // With resources at "/opt/app/resources/" the candidate is "/opt/app/" plus the fallback
        // name. It is considered only while the per-user root does not exist, so an existing root
        // wins.
        if (!fallback.empty() && PathTools::PathExists(fallback))
            chosen = fallback;
    }
    // Only the per-user root can still be missing here, as the fallback was chosen because it
    // exists. This overload throws filesystem_error to the caller when the folder cannot be made.
    if (!PathTools::PathExists(chosen))
        fs::create_directories(chosen);
    CSingleton<CLog>::Instance()->Log("description", CLog::kInfo, "[CONF] Presets located on ", chosen);
    return chosen;
}

std::string GetSoundDesignMarkerPath()
{
    return MakerFolder() + "/" + kSoundDesignMarkerName;
}

SSoundDesignMode IsSoundDesignMode()
{
    const std::string marker = GetSoundDesignMarkerPath();
    SSoundDesignMode mode;
    if (!PathTools::PathExists(marker))
        return mode;
    mode.mPresent = true;
    std::ifstream file(marker);
    char first = '\0';
    const bool read = file.is_open() && file.get(first);
    // Only a leading '0' switches the mode off. An empty or unreadable marker leaves it on, and so
    // does " 0", since get does not skip blanks.
    mode.mEnabled = !(read && first == '0');
    return mode;
}

bool PresetFileExists(const std::string& root, const PresetDataId& id)
{
    const std::string instrument = GetInstrumentFullName(static_cast<InstrumentId>(id.mInstrumentIndex));
    // Checked here because the instrument's name goes into the base, ahead of the pack and name
    // that GetPresetPackFolderName handles.
    if (!IsSafePresetPathComponent(instrument))
        return false;
    const std::string path = GetPresetPackFolderName(id, root + "/" + instrument);
    return !path.empty() && PathTools::PathExists(path);
}

bool ReadPresetFromDatabase(const IPresetDatabaseFiles* database, const PresetDataId& id, PresetData& preset)
{
    if (database == nullptr)
        return false;
    const std::string path = database->GetPresetFilePath(id, true);
    if (path.empty())
        return false;
    // The name check is on with its default of rewriting, so loading a user preset whose stored
    // names differ from its place can change the file on disk. Older presets are converted as
    // well.
    return ReadPresetFile(path, preset, true, false, true);
}

bool HasPresetFile(const IPresetDatabaseFiles* database, const PresetDataId& id, bool factory)
{
    // A non-empty path from the database is enough; the disk is not looked at here, so the file
    // may have gone since it was registered.
    return database != nullptr && !database->GetPresetFilePath(id, factory).empty();
}
} // namespace JuceKelvoraLib
