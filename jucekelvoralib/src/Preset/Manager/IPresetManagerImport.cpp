// Adding imported presets to the database under a pack and names that are still free.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/Preset/Manager/PresetSlotValues.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// The stripped text, else text + "_" + n for the first n from 1 that is free.
template <class Exists>
std::string FirstFreeName(const std::string& text, Exists exists)
{
    std::string candidate = StripNumericSuffix(text);
    // For "Pad" without a suffix the candidates are Pad, Pad_1, Pad_2 and so on. The loop ends
    // only when exists answers false.
    for (int n = 1; exists(candidate); ++n)
        candidate = text + "_" + std::to_string(n);
    return candidate;
}
} // namespace

// All presets end up in one pack, taken from the first of them. The caller's records receive the
// final pack and name, and one failed save does not stop the others.
std::vector<std::string> IPresetManager::AddPresetsToDataBase(std::vector<PresetData>& presets,
                                                             bool keepInstrumentVersions)
{
    std::vector<std::string> refused;
    if (presets.empty())
        return refused;
    // Tested first because the getter throws when no browser is installed; without one, packs and
    // names are used unchecked.
    IPresetBrowserController* browser = HasPresetBrowserController() ? &GetPresetBrowserController() : nullptr;
    std::string pack = presets.front().mId.mPack;
    if (browser != nullptr)
    {
        // A single preset already found in the database is enough to move the whole import to
        // another pack.
        const bool clash = std::any_of(presets.begin(), presets.end(), [browser](const PresetData& preset) {
            return !browser->FindPresetPath(preset.mId, false).empty();
        });
        if (clash)
            pack = FirstFreeName(pack, [browser](const std::string& c) { return browser->PackExists(c); });
    }

    SPresetSaveContext context;
    context.mPresetRoot = mRootFolder;
    context.mSoundDesignMode = GetSoundDesignMode();
    bool written = false;
    // The save reports through this pointer whether the file was written, which selects the
    // wording of a refusal below. The local must outlive every save using the context.
    context.mFileWritten = &written;
    if (browser != nullptr)
    {
        context.mDatabase = browser->GetDatabaseFiles();
        context.mPlaylist = browser->GetPlaylistController();
    }
    for (PresetData& preset : presets)
    {
        // Set before the lookup, which searches by the whole identity and must see the final pack.
        preset.mId.mPack = pack;
        if (browser != nullptr && !browser->FindPresetPath(preset.mId, true).empty())
            preset.mId.mName =
                FirstFreeName(preset.mId.mName, [browser](const std::string& c) { return browser->PresetNameExists(c); });
        preset.mId.mFactory = false;
        // Version stamping and saving work on a copy, so the caller's preset keeps its own
        // instrument versions.
        PresetData record = preset;
        if (!keepInstrumentVersions && mPresetParamWrapper != nullptr)
            SetInstrumentVersions(*mPresetParamWrapper, record);
        if (SavePresetFileAndUpdatePresetList(record, 0, true, false, context))
            continue;
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", 764, "AddPresetsToDataBase"),
                  "Import : could not save to file ", ToLogString(preset.mId));
        refused.push_back("\"" + preset.mId.mName + "\": " +
                          (written ? "its file is written; the browser lists it after its next scan"
                                   : "its file could not be written in " + pack));
    }
    // Runs once after the loop, also when some saves were refused.
    if (browser != nullptr)
        browser->UpdateSmartFilledControllers(true);
    return refused;
}

// Matches the loaded preset by pack and name and overwrites the first such entry in the caller's
// list with a fresh capture. Without a wrapper the entries go out as given.
bool IPresetManager::Export(const std::string& bundlePath, std::vector<PresetData>& presets)
{
    // The loaded preset travels with the values it has now, not those of its file.
    if (mPresetParamWrapper != nullptr)
    {
        const PresetDataId& current = mEditedPreset.mPreset.mId;
        const auto loaded = std::find_if(presets.begin(), presets.end(), [&current](const PresetData& preset) {
            return preset.mId.mPack == current.mPack && preset.mId.mName == current.mName;
        });
        if (loaded != presets.end())
        {
            // The capture reads through the wrapper, so its selection has to be set first.
            mPresetParamWrapper->SelectPresetParametersForCapture();
            *loaded = CapturePresetData(*mPresetParamWrapper, 0);
        }
    }
    // Cleared before each export, so that a refusal from an earlier one is not reported again.
    mLastExportRefusal.clear();
    return PresetBundle::Export(
        bundlePath, presets,
        [this](PresetData& preset, std::vector<FileToExport>& files) { ExportPresetFiles(preset, files, false); },
        &mLastExportRefusal);
}

bool IPresetManager::Import(const std::string& bundlePath, std::vector<PresetData>& presets)
{
    // Collected apart from the caller's list, which therefore stays unchanged if the import
    // throws.
    std::vector<PresetData> imported;
    bool ok = false;
    try
    {
        ok = PresetBundle::Import(
            bundlePath, imported,
            [this](PresetData& preset, std::vector<FileToImport>& files) { return ImportPresetFiles(preset, files, false); },
            GetUserSamplesFolder());
    }
    catch (const std::exception& error)
    {
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", __LINE__, "Import"), "bundle not imported: ",
                  bundlePath, " : ", error.what());
        return false;
    }
    // Saving comes before appending because it may rename presets: the caller then receives the
    // names and pack they were given. Passing true keeps the instrument versions read from the
    // bundle.
    AddPresetsToDataBase(imported, true);
    presets.insert(presets.end(), imported.begin(), imported.end());
    return ok;
}
} // namespace JuceKelvoraLib
