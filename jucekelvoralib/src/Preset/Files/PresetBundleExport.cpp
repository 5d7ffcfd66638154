/*
 * Turns a list of presets into one zip archive held in memory, then puts it in place of the file
 * at bundlePath. Each preset is changed in place, passed to the hook for its additional files, and
 * written as one entry: its text archive, then a second archive if files could be read. A refused
 * entry ends the export before the bundle is written, but the presets handled until then keep
 * their changes.
 */
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include "enginelib/src/Params/InstrumentKinds.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundleFiles.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"
#include "ziptool/src/ZipFile.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace JuceKelvoraLib
{
namespace PresetBundle
{
namespace
{
namespace fs = std::filesystem;

constexpr int32_t kPresetHostInstrument = WrapperLib::kInstrumentQuodeckV;
constexpr unsigned kFirstHostSlot = 1;

template <class... Args>
void LogExport(const char* operation, const Args&... values)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kError, operation, " : ", values...);
}

// Appends the second archive of an entry: the additional files that could be read.
void AddFilesToStream(std::ostream& stream, const std::vector<FileToExport>& files)
{
    const std::vector<FileToImport> collected = CollectFilesToExport(files, "AddFilesToStream");
    if (!collected.empty())
        SaveFilesToImportToStream(stream, collected);
}

void ConvertHostSingle(PresetData& preset)
{
    // Mode 0 is the single mode; a host preset in another mode is exported as the multi it is.
    if (preset.mId.mInstrumentIndex == kPresetHostInstrument && preset.mId.mMode == 0)
        ConvertQuodeckSlotToPluginSingle(preset, kFirstHostSlot); // a refusal keeps the preset
}

void MakeUserPreset(PresetData& preset)
{
    if (preset.mId.mFactory)
    {
        // Pack and name are recorded while the flag is still set. Exporting the same preset again
        // finds mFactory false and leaves the recorded originals alone.
        preset.mId.mOriginalPackName = preset.mId.mPack;
        preset.mId.mOriginalPresetName = preset.mId.mName;
        preset.mId.mFactory = false;
    }
}

std::string TemporaryPath(const std::string& bundlePath)
{
    // The process id separates running programs and the counter separates calls within one: in
    // process 412 the first name ends in ".export412_0", the next in ".export412_1". The file lies
    // beside the bundle, so the later rename stays within one folder.
    static std::atomic<unsigned> counter{0};
    return bundlePath + ".export" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// The old bundle survives until the new one has been written and read back whole.
bool ReplaceFileProved(const std::string& bundlePath, const std::string& bytes)
{
    const std::string temporary = TemporaryPath(bundlePath);
    std::error_code error;
    bool ok = WriteFileAtomically(temporary, bytes);
    try
    {
        // A failed write skips the read; a file that cannot be read back throws and counts as
        // failed too.
        ok = ok && ReadWholeFile(temporary) == bytes;
    }
    catch (const std::runtime_error&)
    {
        ok = false;
    }
    if (ok)
        fs::rename(temporary, bundlePath, error);
    if (!ok || error)
    {
        // This reuses error, which is harmless because the failure is already decided.
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
} // namespace

bool Export(const std::string& bundlePath, std::vector<PresetData>& presets,
            const BundleExportHook& hook, std::string* refused)
{
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(bundlePath, ignored)))
        LogExport("Export", "This file is already existing, delete it before exporting: ",
                  bundlePath);

    ZipFile zip;
    for (PresetData& preset : presets)
    {
        ConvertHostSingle(preset);
        // The hook files a factory preset's samples as factory samples.
        std::vector<FileToExport> files;
        if (hook)
            hook(preset, files);
        MakeUserPreset(preset);
        // A user preset named like a factory one of its bank (sound-design mode exports both)
        // travels under a numbered entry: the import takes no path from entry names.
        const std::string base = GetBundleEntryName(preset.mId);
        // Taken after the conversions above, so the entry is named by the identity that is stored.
        // Three presets with the base "A" become "A", "A_2" and "A_3".
        std::string entryName = base;
        for (int n = 2; zip.entries.count(entryName) != 0; ++n)
            entryName = base + "_" + std::to_string(n);
        std::stringstream buffer;
        // The order matters: the import loads the preset first and looks for additional files in
        // whatever follows it.
        SavePresetDataToStream(buffer, preset);
        AddFilesToStream(buffer, files);
        if (!zip.AddFile(entryName, buffer))
        {
            LogExport("Export", "The bundle refused the entry ", entryName, " of ", bundlePath);
            if (refused != nullptr)
                *refused = preset.mId.mName;
            return false;
        }
    }

    std::ostringstream archive;
    zip.Write(archive);
    if (!archive || !ReplaceFileProved(bundlePath, archive.str()))
    {
        LogExport("Export", "Couldn't write bundle file: ", bundlePath);
        return false;
    }
    return true;
}
} // namespace PresetBundle
} // namespace JuceKelvoraLib
