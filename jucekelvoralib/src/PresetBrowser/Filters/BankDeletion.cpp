// Deleting a bank from the bank list: its presets (files and rows), its folders in the preset
// tree, its description file and its shared folder. Outside sound-design mode only a user
// bank goes, and only its user presets: factory files are never touched there.

#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryHooks.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

namespace
{
void LogBankDeletion(int level, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("preset", level, "[DeleteBank] ", text);
}

// The bank list asked: its log category tells why nothing happened.
void LogRefusal(const std::string& name)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kInfo, "[DeleteBank] bank not deleted: ", name);
}

bool BankPathExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::symlink_status(path, error));
}

// An empty folder goes; one that still holds files stays, with a line in the log.
void RemoveEmptyFolder(const std::string& path)
{
    if (!BankPathExists(path))
        return;
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error)) && !fs::is_empty(path, error))
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, "Bank folder not empty: " + path);
        return;
    }
    if (!fs::remove(path, error))
        LogBankDeletion(CLog::kError, "could not remove " + path + ": " + error.message());
}
} // namespace

bool PacksController::DeleteBank(const std::string& name, int32_t /*index*/)
{
    ICategoryHooks* hooks = mHooks;
    if (hooks == nullptr || name == "Factory" || !IsSafeNameComponent(name))
    {
        LogRefusal(name);
        return false;
    }
    const std::vector<std::string> packs = hooks->BuildPacksQuery(2);
    const bool soundDesign = hooks->GetPresetManager() != nullptr && hooks->GetPresetManager()->GetSoundDesignMode();
    if (std::find(packs.begin(), packs.end(), name) == packs.end() || (!soundDesign && !IsUserBank(name)))
    {
        LogRefusal(name);
        return false;
    }
    // Origin 1 lists the user presets alone, 2 those of both origins.
    const int origin = soundDesign ? 2 : 1;
    const std::vector<PresetDataId> presets = hooks->QueryPresetNames(
        ICategoryHooks::kAllModes, name, origin, "", ICategoryHooks::kAllInstruments);
    mKeptByDeletion.clear();
    bool ownPresets = false;
    for (const PresetDataId& preset : presets)
    {
        if (preset.mInstrumentIndex != kThisInstrumentId)
            continue;
        ownPresets = true;
        const std::string path = hooks->FindPresetFilePath(preset, true);
        if (!path.empty() && !hooks->DeletePresetAtPath(path))
            mKeptByDeletion.push_back(preset.mName);
    }

    const std::string root = hooks->GetDatabaseFolder();
    if (ownPresets)
    {
        const std::string instrument = GetInstrumentFullName(kThisInstrumentId);
        RemoveEmptyFolder(JoinPresetPath(root, {instrument, "User", name}));
        if (soundDesign)
            RemoveEmptyFolder(JoinPresetPath(root, {instrument, "Factory", name}));
    }
    // The bank's description and shared files go with its last preset only.
    if (!mKeptByDeletion.empty())
    {
        LogBankDeletion(CLog::kError, std::to_string(mKeptByDeletion.size()) + " presets of " + name +
                                          " could not be deleted: the bank stays");
        hooks->CleanOrphanRows();
        hooks->UpdateSmartFilledControllers(false);
        hooks->Refilter(true, true);
        return false;
    }
    std::error_code error;
    const std::string description = JoinPresetPath(root, {name + ".json"});
    if (BankPathExists(description) && !fs::remove(description, error))
        LogBankDeletion(CLog::kError, "could not remove " + description + ": " + error.message());
    // The name is one safe component, so the folder lies lexically under Shared; a symbolic
    // link there is removed itself (remove_all never follows it), so it is not resolved.
    const std::string sharedRoot = fs::path(root).parent_path().string() + "/Shared";
    const std::string shared = sharedRoot + "/" + name;
    // An error of its own: a failed description removal is not the Shared folder's.
    std::error_code sharedError;
    if (BankPathExists(shared))
        fs::remove_all(shared, sharedError);
    if (sharedError)
        LogBankDeletion(CLog::kError, "could not remove " + shared + ": " + sharedError.message());

    hooks->CleanOrphanRows();
    hooks->UpdateSmartFilledControllers(false);
    hooks->Refilter(true, true);
    return true;
}
} // namespace JuceKelvoraLib
