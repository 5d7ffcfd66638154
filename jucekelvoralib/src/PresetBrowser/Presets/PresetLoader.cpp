// The preset loader: prepares a preset file for the edited preset, then applies it.

#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"

#include "jucekelvoralib/src/PresetBrowser/Database/CanonicalPresetPath.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/IPresetDatabase.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Conversions/OldPresetConversion.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"

#include "basictools/Log.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace JuceKelvoraLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// Tries a real open, so a file without read permission fails just as a missing one does; an empty
// path fails without touching the disk.
bool CanOpenForReading(const std::string& path)
{
    if (path.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}
} // namespace

PresetLoader::PresetLoader(IPresetManager& manager) : mManager(manager) {}

PresetLoader::~PresetLoader() = default;

bool PresetLoader::HasPendingPreset() const
{
    return !mPendingPreset.mId.mName.empty() && !mPendingPreset.mId.mPack.empty();
}

void PresetLoader::ClearPendingPreset()
{
    mPendingPreset = PresetData();
    mPath.clear();
    mSlot = 0;
}

// Slot and path are left as they were, so GetSlot and GetPath still tell which request was
// refused. The emptied preset has no name, which makes a following LoadPendingPreset return at
// once.
int PresetLoader::Refuse(int status)
{
    mPendingPreset = PresetData();
    mManager.RestoreUndoRecording();
    return status;
}

int PresetLoader::InitPresetToLoad(unsigned slot, const std::string& path, bool checkFileSystem)
{
    ClearPendingPreset();
    mSlot = slot;
    mPath = path;
    // From here on every failing exit goes through Refuse, which gives the undo recording back; a
    // prepared preset leaves that to the load.
    mManager.BeginPresetChange(static_cast<int32_t>(slot));

    const bool openable = CanOpenForReading(path);
    // Only an explicit request empties a slot: a file that has gone missing must not take
    // the part's sound away.
    if (slot != 0 && path.empty())
    {
        // Works on a copy of the edited preset, so what the other slot holds is carried into the
        // load. The name is filled in because HasPendingPreset takes a nameless preset for none,
        // and LoadPendingPreset would then drop the request.
        mPendingPreset = mManager.GetEditedPreset().mPreset;
        if (mPendingPreset.mId.mName.empty())
            mPendingPreset.mId.mName = "Tmp";
        mPendingPreset.mId.mMode = 1;
        RemoveSlot(mPendingPreset, slot);
        mManager.AnnounceEditedPresetForSlot(static_cast<int32_t>(slot));
        return kPrepared;
    }
    if (!openable)
        return Refuse(kCannotOpen);

    if (!ReadPresetFile(path, mPendingPreset, checkFileSystem, false, false))
        return Refuse(kRefused);

    // Two separate answers: a false return means the major part could not be read, refused means
    // it was read and is too new. Both end in the same status.
    bool refused = false;
    if (!IsVersionAccepted(refused) || refused)
        return Refuse(kRefused);

    try
    {
        // Runs after the version check, so data from a newer major version never reaches the
        // conversion, and before the slot step below, which takes the converted preset.
        ConvertPresetAndSlots(mPendingPreset);
    }
    catch (const std::exception& error)
    {
        // A damaged file (for example a variation index beyond its instrument's names).
        Logger().Log("preset", CLog::kError, LOG_SOURCE, " [ InitPresetToLoad ] ",
                     "Invalid preset : could not convert ", path, " with error : ", error.what());
        return Refuse(kRefused);
    }

    if (slot != 0)
    {
        ConvertPresetToQuodeckSlot(mPendingPreset, slot, 1);
        mManager.AnnounceEditedPresetForSlot(static_cast<int32_t>(slot));
        return kPrepared;
    }
    // Reached by whole-preset loads only, since the slot branch has returned; the time is noted at
    // preparation, before the load.
    RecordOpeningTime(path);
    return kPrepared;
}

bool PresetLoader::IsVersionAccepted(bool& refused) const
{
    refused = false;
    const std::string& version = mPendingPreset.mId.mInstrumentVersion;
    const size_t dot = version.find('.');
    // A version without a dot, an empty one included, passes with no number compared.
    if (dot == std::string::npos)
        return true;
    int major = 0;
    try
    {
        // "2.1.0" has its first dot at 1 and gives 2; ".5" leaves an empty text, on which stoi
        // throws.
        major = std::stoi(version.substr(0, dot));
    }
    catch (const std::exception& error)
    {
        Logger().Log("preset", CLog::kError, LOG_SOURCE, " [ InitPresetToLoad ] ",
                     "Error while checking if the current plugin's version is compatible with the preset's version",
                     error.what());
        return false;
    }
    // The cast turns a negative index into a very large one, so the single comparison below
    // catches both ends of the range.
    const auto instrument = static_cast<uint32_t>(mPendingPreset.mId.mInstrumentIndex);
    // Beyond the catalogue no instrument version is known: only major 0 passes.
    const int32_t known = instrument < kInstrumentCount ? GetInstrumentMajorVersion(instrument) : 0;
    // With 2 known, major 3 is refused while 2 and 1 pass; minor parts play no role.
    refused = major > known;
    return true;
}

void PresetLoader::RecordOpeningTime(const std::string& path)
{
    if (!mManager.HasPresetBrowserController())
        return;
    IPresetDatabase* database = mManager.GetPresetBrowserController().GetDatabase();
    if (database == nullptr)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long seconds = std::chrono::duration_cast<std::chrono::microseconds>(now).count() / 1000000;

    // Stays empty when no row has this path; the key is then 0 and no row is updated.
    std::string keyText;
    // The path comes from the file system and the browser: bound, never part of the text.
    database->execute("SELECT key_id FROM Preset_Id WHERE file_path=?", {CanonicalPresetPath(path)},
                      &StoreSingleColumn, &keyText);
    long long key = 0;
    try
    {
        key = keyText.empty() ? 0 : std::stoll(keyText);
    }
    catch (const std::exception&)
    {
        key = 0;
    }
    if (key > 0)
        database->execute("UPDATE Preset_Id SET time_last_open=? WHERE key_id = ?",
                          {std::to_string(seconds), std::to_string(key)}, nullptr, nullptr);
}

void PresetLoader::LoadPendingPreset()
{
    if (!HasPendingPreset())
        return;
    // An empty path has a meaning only together with a slot, as the request to empty it.
    if (mSlot == 0 && mPath.empty())
        return;
    // A failed load has logged its reason itself.
    mManager.Load(mPendingPreset, mSlot);
    // Read before ClearPendingPreset, which sets the slot to 0. The clearing in turn precedes the
    // controller's call, so nothing is pending any more when the controller reacts or its lookup
    // throws.
    const bool slotLoad = mSlot != 0;
    ClearPendingPreset();
    mManager.GetPresetBrowserController().OnPendingPresetLoaded(slotLoad);
}
} // namespace JuceKelvoraLib
