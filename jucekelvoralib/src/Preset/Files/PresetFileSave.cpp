/*
 * Saves a preset either at its place in the preset tree or at the playlist's current path, then
 * tells the browser's database about the file. The manager's entry point prepares a copy of the
 * record and picks one of the two routes, and both end in WriteAndRegister. The file is written
 * before the row is added, so a false answer does not prove that nothing reached the disk; the
 * written flag tells the two cases apart.
 */
#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetDatabaseFiles.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
bool HasNames(const PresetData& preset, const char* operation)
{
    // Both names are required even for a save at a full path, where they do not shape the path: a
    // later read compares them with the file's name and folder.
    if (!preset.mId.mName.empty() && !preset.mId.mPack.empty())
        return true;
    // The operation comes from the caller, so the log names the save that was refused and not this
    // helper.
    LogPreset(CLog::kError, PresetLogHeader("PresetData", __LINE__, operation),
              "can not save a preset that has no pack nor preset name : ", ToLogString(preset.mId));
    return false;
}

// A user's bank folder may be a link to a folder elsewhere, which the library scans and lists:
// its presets are saved through the link. The link must be the bank folder itself, inside the
// real tree; any other link out of the tree still refuses the save.
std::string LinkedBankPath(const PresetDataId& id, const std::string& root, const std::string& base)
{
    namespace fs = std::filesystem;
    if (id.mFactory || !IsSafePresetPathComponent(id.mPack) || !IsSafePresetPathComponent(id.mName))
        return {};
    const fs::path banks = fs::path(base) / kUserBankWord;
    const fs::path bank = banks / id.mPack;
    std::error_code error;
    // symlink_status looks at the link itself while is_directory follows it, so both hold only for
    // a link that leads to an existing folder. The root test is made on the parent folder, since
    // the link's target may lie elsewhere.
    if (!fs::is_symlink(fs::symlink_status(bank, error)) || !fs::is_directory(bank, error) ||
        !IsPathInsideRoot(root, banks.string()))
        return {};
    return (bank / id.mName).string();
}

bool WriteAndRegister(PresetData& preset, const std::string& path, IPresetDatabaseFiles* database, bool view,
                      bool* written)
{
    if (!WritePresetFile(path, preset))
        return false;
    // Set as soon as the file is in place, before the database is asked, so a refused row gives
    // false together with *written == true. It is never cleared here, so a direct caller has to
    // start it at false.
    if (written != nullptr)
        *written = true;
    // Without a browser the written file alone counts as success.
    if (database == nullptr)
        return true;
    if (!database->AddOrUpdatePresetFile(preset.mId, path, 0, true))
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("WriteAndRegister"),
                  "the preset file is written but the browser's database did not take its row : ",
                  ToLogString(preset.mId));
        return false;
    }
    // The filled controllers and the result list are refreshed only after the row is accepted.
    database->UpdateSmartFilledControllers();
    database->RefreshResultList(view);
    return true;
}
} // namespace

bool SaveToFile(PresetData& preset, const std::string& root, IPresetDatabaseFiles* database, bool view,
                bool* written)
{
    if (!HasNames(preset, "SaveToFile"))
        return false;
    const std::string instrument = GetInstrumentFullName(static_cast<InstrumentId>(preset.mId.mInstrumentIndex));
    std::string path;
    // The instrument's name becomes a folder under root, so it has to pass the same component
    // check as a file name; otherwise path stays empty and the save is refused below.
    if (IsSafePresetPathComponent(instrument))
    {
        path = GetPresetPackFolderName(preset.mId, root + "/" + instrument);
        if (path.empty())
            path = LinkedBankPath(preset.mId, root, root + "/" + instrument);
        else if (!IsPathInsideRoot(root, path))
            path.clear();
    }
    if (path.empty())
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("SaveToFile"),
                  "can not save a preset whose instrument, pack or name is not a file name : ",
                  ToLogString(preset.mId));
        return false;
    }
    return WriteAndRegister(preset, path, database, view, written);
}

bool SaveToFileFromFullPath(PresetData& preset, const std::string& path, IPresetDatabaseFiles* database,
                            bool view, bool* written)
{
    if (!HasNames(preset, "SaveToFileFromFullPath"))
        return false;
    // An empty path is how the caller reports that there is no playlist, or that its current
    // preset has no file.
    if (path.empty())
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("SaveToFileFromFullPath"),
                  "no playlist path to save the preset to : ", ToLogString(preset.mId));
        return false;
    }
    return WriteAndRegister(preset, path, database, view, written);
}

bool SavePresetFileAndUpdatePresetList(const PresetData& preset, unsigned slot, bool keepInstrumentVersions,
                                       bool view, const SPresetSaveContext& context)
{
    // All changes go into the copy: the caller's record keeps its own bank flag, slots and
    // versions whatever the save does.
    PresetData copy = preset;
    copy.mId.mFactory = context.mSoundDesignMode;
    // The slot is extracted first, because the variation index and the instrument parts that
    // follow must describe the resulting single and not the preset it came from.
    ConvertQuodeckSlotToPluginSingle(copy, slot);
    copy.ComputeVariationIndex();
    copy.FillInstrumentPartsFromSlots();
    // An empty mVersionOf would throw if it were called, so without one the versions in the copy
    // stay as they are.
    if (!keepInstrumentVersions && context.mVersionOf)
        StampInstrumentVersions(context.mVersionOf, copy);

    bool saved = false;
    // Cleared before either route runs, so a refusal for missing names or an exception also leaves
    // it false.
    if (context.mFileWritten != nullptr)
        *context.mFileWritten = false;
    try
    {
        if (copy.mId.mPlaylistPreset != 0)
        {
            copy.mId.mPlaylistPresetMappingInitialized = true;
            // A null playlist gives an empty path, which SaveToFileFromFullPath logs and refuses.
            const std::string path =
                context.mPlaylist != nullptr ? context.mPlaylist->GetCurrentPreset().mFilePath : std::string();
            saved = SaveToFileFromFullPath(copy, path, context.mDatabase, view, context.mFileWritten);
        }
        else
            saved = SaveToFile(copy, context.mPresetRoot, context.mDatabase, view, context.mFileWritten);
    }
    catch (const std::exception& error)
    {
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", __LINE__, "SavePresetFileAndUpdatePresetList"),
                  "could not create the preset's folder : ", error.what());
    }
    // This line follows the more specific message of the step that failed, and shows the caller's
    // identity rather than the copy's.
    if (!saved)
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", __LINE__, "SavePresetFileAndUpdatePresetList"),
                  "could not save to file ", ToLogString(preset.mId));
    return saved;
}
} // namespace JuceKelvoraLib
