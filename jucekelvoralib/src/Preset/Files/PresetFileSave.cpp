#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetDatabaseFiles.h"

namespace JuceKelvoraLib
{
namespace
{
bool HasNames(const PresetData& preset, const char* operation)
{
    if (!preset.mId.mName.empty() && !preset.mId.mPack.empty())
        return true;
    LogPreset(CLog::kError, PresetLogHeader("PresetData", __LINE__, operation),
              "can not save a preset that has no pack nor preset name : ", ToLogString(preset.mId));
    return false;
}

bool WriteAndRegister(PresetData& preset, const std::string& path, IPresetDatabaseFiles* database, bool view)
{
    if (!WritePresetFile(path, preset))
        return false;
    if (database == nullptr)
        return true;
    if (!database->AddOrUpdatePresetFile(preset.mId, path, 0, true))
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("WriteAndRegister"),
                  "the preset file is written but the browser's database did not take its row : ",
                  ToLogString(preset.mId));
        return false;
    }
    database->UpdateSmartFilledControllers();
    database->RefreshResultList(view);
    return true;
}
} // namespace

bool SaveToFile(PresetData& preset, const std::string& root, IPresetDatabaseFiles* database, bool view)
{
    if (!HasNames(preset, "SaveToFile"))
        return false;
    const std::string instrument = GetInstrumentFullName(static_cast<InstrumentId>(preset.mId.mInstrumentIndex));
    const std::string path = IsSafePresetPathComponent(instrument)
                                 ? GetPresetPackFolderName(preset.mId, root + "/" + instrument)
                                 : std::string();
    if (path.empty() || !IsPathInsideRoot(root, path))
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("SaveToFile"),
                  "can not save a preset whose instrument, pack or name is not a file name : ",
                  ToLogString(preset.mId));
        return false;
    }
    return WriteAndRegister(preset, path, database, view);
}

bool SaveToFileFromFullPath(PresetData& preset, const std::string& path, IPresetDatabaseFiles* database,
                            bool view)
{
    if (!HasNames(preset, "SaveToFileFromFullPath"))
        return false;
    if (path.empty())
    {
        LogPreset(CLog::kError, PRESET_LOG_HEADER("SaveToFileFromFullPath"),
                  "no playlist path to save the preset to : ", ToLogString(preset.mId));
        return false;
    }
    return WriteAndRegister(preset, path, database, view);
}

bool SavePresetFileAndUpdatePresetList(const PresetData& preset, unsigned slot, bool keepInstrumentVersions,
                                       bool view, const SPresetSaveContext& context)
{
    PresetData copy = preset;
    copy.mId.mFactory = context.mSoundDesignMode;
    ConvertQuodeckSlotToPluginSingle(copy, slot);
    copy.ComputeVariationIndex();
    copy.FillInstrumentPartsFromSlots();
    if (!keepInstrumentVersions && context.mVersionOf)
        StampInstrumentVersions(context.mVersionOf, copy);

    bool saved = false;
    try
    {
        if (copy.mId.mPlaylistPreset != 0)
        {
            copy.mId.mPlaylistPresetMappingInitialized = true;
            const std::string path =
                context.mPlaylist != nullptr ? context.mPlaylist->GetCurrentPreset().mFilePath : std::string();
            saved = SaveToFileFromFullPath(copy, path, context.mDatabase, view);
        }
        else
            saved = SaveToFile(copy, context.mPresetRoot, context.mDatabase, view);
    }
    catch (const std::exception& error)
    {
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", __LINE__, "SavePresetFileAndUpdatePresetList"),
                  "could not create the preset's folder : ", error.what());
    }
    if (!saved)
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", __LINE__, "SavePresetFileAndUpdatePresetList"),
                  "could not save to file ", ToLogString(preset.mId));
    return saved;
}
} // namespace JuceKelvoraLib
