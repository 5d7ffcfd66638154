// The in-app pack: a stamp folder with the preset copies, their samples and the pack's bundle,
// and a zip of the whole in-app folder. Sample files leave only from the user's samples folder,
// since received presets may name any file of the machine.

#include "jucekelvoralib/src/sounddesign/PackExports.h"
#include "jucekelvoralib/src/sounddesign/PackExportFiles.h"
#include "jucekelvoralib/src/sounddesign/PackValidation.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipCommon.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
namespace fs = std::filesystem;

// The preset-host product's own entry, whose singles are exported as singles of this one.
constexpr int32_t kInAppHostInstrument = 60;
// Class versions this program reads that the released products do not.
constexpr int kInAppFirstNewerVersion = 8;
constexpr int kInAppLastNewerVersion = 9;

// The reference synth's built-in waves, never shipped as samples.
bool IsBuiltInWave(const std::string& fileName)
{
    return fileName == "Sine.wav" || fileName == "Square.wav";
}

// A regular, readable file inside the samples folder.
bool IsShippableSample(const std::string& samplesFolder, const std::string& path)
{
    // The error_code form turns a missing or unreachable path into a plain false, where the other
    // overload could throw. Opening the file is the test of readability.
    std::error_code error;
    if (!fs::is_regular_file(path, error) || !IsPathInsideRoot(samplesFolder, path))
        return false;
    return std::ifstream(path, std::ios::binary).is_open();
}

// With a slug the folder is base/slug; an instrument without one puts its files straight into
// base, so no path ends in an empty component.
std::string InAppSlugFolder(const std::string& base, InstrumentId instrument)
{
    const std::string slug = GetInstrumentUrlName(instrument);
    return slug.empty() ? base : base + "/" + slug;
}

bool InAppPathExists(const std::string& path)
{
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // taken.
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// One run of the in-app export, made for a single call of Run. It holds references to the job, the
// inputs and the results, which must outlive it. ExportPreset fills mPresets and WriteBundle packs
// that list, so the presets have to come first.
class InAppExport
{
public:
    InAppExport(SJob& job, IPresetManager& manager, SExportInputs& inputs, PresetCheckResultContainer& results)
        : mJob(job), mManager(manager), mInputs(inputs), mResults(results)
    {
    }

    // Progress is half for the presets, a quarter for the bundle and the rest for the zip. A
    // preset with a recorded problem does not end the run; a cancel or a lost message thread does,
    // and files already in the stamp folder stay there.
    void Run()
    {
        mJob.SetStatus("Exporting to In App", SoundDesignerModeController::kStatusBusy);
        if (mInputs.mSnapshot.mResultList)
            ReadResultListPresets(mInputs.mSnapshot);
        const std::string pack = ExportPackName(mInputs.mSnapshot);
        const std::string inApp = ExportFilePath(mInputs.mFolder, pack + "_InApp");
        const std::string zip = ExportFilePath(mInputs.mFolder, pack + "_InApp.zip");
        // All three names are checked before anything is created, so a refused pack name leaves no
        // folder behind.
        if (inApp.empty() || zip.empty() || ExportFilePath(inApp, pack + ".qdkx").empty())
        {
            mJob.SetStatus("Error when trying to open file", SoundDesignerModeController::kStatusError);
            return;
        }
        // Its parent, the export folder, must exist; a failure ends the job with its text.
        fs::create_directory(inApp);
        mStampFolder = inApp + "/" + ExportStamp(mInputs.mNow);
        fs::create_directories(mStampFolder);

        const size_t count = mInputs.mSnapshot.mPresets.size();
        // With 200 presets each adds 0.5 / 200 = 0.0025; an empty list avoids the division by zero
        // and goes straight on to the bundle.
        const double share = count == 0 ? 0.0 : 0.5 / static_cast<double>(count);
        for (size_t i = 0; i < count; ++i)
        {
            if (mJob.IsCancelRequested())
            {
                mJob.SetProgress(1.0);
                mJob.SetStatus("Export cancelled", SoundDesignerModeController::kStatusBusy);
                return;
            }
            if (!ExportPreset(static_cast<int32_t>(i)))
                return;
            mJob.AddProgress(share);
        }
        // Covers the errors held when the inputs were taken and those found by the preset loop.
        // The success status also needs the bundle to be written.
        const bool clean = !mInputs.mHadErrors && mResults.mResults.empty();

        mJob.SetStatus("Exporting to qdkx... (may take some time)", SoundDesignerModeController::kStatusBusy);
        const bool written = WriteBundle(mStampFolder + "/" + pack + ".qdkx");
        // Without the message thread the hook's file lists are incomplete, so the run ends with no
        // zip and no further status.
        if (mStopped)
            return;
        mJob.AddProgress(0.25);
        if (mJob.IsCancelRequested())
        {
            mJob.SetProgress(1.0);
            mJob.SetStatus("...", SoundDesignerModeController::kStatusBusy);
            return;
        }

        mJob.SetStatus("Compressing to zip... (may take some time)", SoundDesignerModeController::kStatusBusy);
        // Stamp folders of earlier runs go into the zip too. The zip lies beside the in-app
        // folder, not in it, and so is never packed into itself.
        if (!Compress(inApp, zip))
            return;
        mJob.SetProgress(1.0);
        // A cancel this late changes the closing text only; the zip is already in place.
        if (mJob.IsCancelRequested())
            mJob.SetStatus("Cancelling...", SoundDesignerModeController::kStatusBusy);
        else if (clean && written)
            mJob.SetStatus("Successfully exported " + pack + " to InApp", SoundDesignerModeController::kStatusSuccess);
        else
            mJob.SetStatus("Error " + pack + "Check _CONVERSION_INVALID.txt", SoundDesignerModeController::kStatusError);
    }

private:
    // One preset of the list; false when the job is to stop.
    bool ExportPreset(int32_t index)
    {
        const PresetDataId& entry = mInputs.mSnapshot.mPresets[static_cast<size_t>(index)];
        const std::string& path = static_cast<size_t>(index) < mInputs.mSnapshot.mPaths.size()
                                      ? mInputs.mSnapshot.mPaths[static_cast<size_t>(index)]
                                      : kNoPath;
        const std::string relative = PresetRelativePath(entry);
        PresetData record;
        if (!mInputs.mReadPreset(path, record))
        {
            // Returning true leaves this preset out of the copies and the bundle but goes on to
            // the next; the recorded result turns the closing status into an error.
            mResults.AddResult(kInvalidPresetData, relative, record, index);
            return true;
        }
        // The copy is named after the record.
        if (!IsSafePresetPathComponent(record.mId.mName))
        {
            mResults.AddResult(kInvalidPresetData, relative + " - unsafe name", record, index);
            return true;
        }
        // Rewritten in this program's format as it was read: the conversion is the bundle's.
        PresetData asRead = record;
        // asRead was copied before this conversion, so the file on disk keeps the preset
        // unconverted, while the bundle list and the folder choice below use the converted record.
        if (record.mId.mInstrumentIndex == kInAppHostInstrument && record.mId.mMode == 0)
            ConvertQuodeckSlotToPluginSingle(record, 1);
        const int version = CheckPresetHeader(mResults, path, index);
        // Versions 8 and 9 are written back over the source file; 7 or 10 leave it alone. This has
        // to come before copy_file below, so that the copy has the rewritten format.
        if (version >= kInAppFirstNewerVersion && version <= kInAppLastNewerVersion && !WritePresetFile(path, asRead))
        {
            mResults.AddResult(kInvalidPresetData, relative + " - write failed", record, index);
            return true;
        }
        mPresets.push_back(record);

        const InstrumentId instrument = static_cast<InstrumentId>(record.mId.mInstrumentIndex);
        const std::string presetsFolder = InAppSlugFolder(mStampFolder + "/presets", instrument);
        fs::create_directories(presetsFolder);
        const std::string copy = presetsFolder + "/" + record.mId.mName;
        // Two listed presets with the same instrument and name share one target, and the first
        // copy stays; copy_file would throw on an existing file.
        if (!InAppPathExists(copy))
            fs::copy_file(path, copy);

        std::vector<FileToExport> files;
        // Only the listing runs with the message thread held; the copying below works from files
        // without it, so a long copy does not block the window.
        if (!mJob.WithMessageThreadLock([&] { mManager.ExportPresetFiles(record, files, true); }))
            return false;
        for (const FileToExport& file : files)
            CopySample(file, instrument, relative, record, index);
        return true;
    }

    void CopySample(const FileToExport& file, InstrumentId presetInstrument, const std::string& relative,
                    const PresetData& record, int32_t index)
    {
        const std::string name = fs::path(file.mSourcePath).filename().string();
        if (IsBuiltInWave(name))
            return;
        std::error_code error;
        if (!fs::is_regular_file(file.mSourcePath, error) ||
            !std::ifstream(file.mSourcePath, std::ios::binary).is_open())
        {
            mResults.AddResult(kInvalidPresetData, relative + " - missing file " + name, record, index);
            return;
        }
        if (!IsShippableSample(mInputs.mSamplesFolder, file.mSourcePath))
        {
            mResults.AddResult(kInvalidPresetData, relative + " - file outside the samples folder " + name, record,
                               index);
            return;
        }
        // The owner names the instrument whose samples these are.
        InstrumentId instrument = FindInstrumentIdByFullName(fs::path(file.mExtra).stem().string());
        // An mExtra of "folder/Abc.xyz" is looked up as "Abc"; when that names no known
        // instrument, the sample goes under the preset's own.
        if (instrument == kNoInstrument)
            instrument = presetInstrument;
        const std::string folder = InAppSlugFolder(mStampFolder + "/samples", instrument);
        const std::string target = folder + "/" + name;
        if (InAppPathExists(target))
            return;
        fs::create_directories(folder);
        // This overload reports a failure through its result, so a sample that cannot be copied is
        // recorded and the rest go on.
        if (!fs::copy_file(file.mSourcePath, target, error))
            mResults.AddResult(kInvalidPresetData, relative + " - missing file " + name, record, index);
    }

    bool WriteBundle(const std::string& bundlePath)
    {
        // Gives the bundle export the files of a preset. After one refusal of the message thread,
        // mStopped makes later calls return at once, and Run checks it as soon as the export is
        // back. Files that fail the sample rule are left out here without a result of their own.
        const BundleExportHook hook = [this](PresetData& preset, std::vector<FileToExport>& files) {
            if (mStopped)
                return;
            std::vector<FileToExport> listed;
            if (!mJob.WithMessageThreadLock([&] { mManager.ExportPresetFiles(preset, listed, true); }))
            {
                mStopped = true;
                return;
            }
            for (FileToExport& file : listed)
                if (IsShippableSample(mInputs.mSamplesFolder, file.mSourcePath))
                    files.push_back(std::move(file));
        };
        return PresetBundle::Export(bundlePath, mPresets, hook);
    }

    bool Compress(const std::string& inApp, const std::string& zip)
    {
        AtomicFileStream out(zip);
        if (!out.IsOpen())
        {
            mJob.SetStatus("Error when trying to open file", SoundDesignerModeController::kStatusError);
            return false;
        }
        bool compressed = false;
        try
        {
            Poco::Zip::Compress compress(out.Stream(), true, false);
            // makeDirectory marks the path as a folder although it has no trailing slash; the last
            // argument leaves the folder's own name out of the zip's entries.
            compress.addRecursive(Poco::Path(inApp).makeDirectory(), Poco::Zip::ZipCommon::CM_DEFLATE,
                                  Poco::Zip::ZipCommon::CL_MAXIMUM, true);
            // Closing writes the zip's central directory, so compressed is set only after it; an
            // exception before that leaves it false, and Commit is not reached.
            compress.close();
            compressed = true;
        }
        catch (const std::exception&)
        {
        }
        // A zip cut short (a full disk) would pass for the export: the earlier zip stays, and
        // the status says so.
        if (compressed && out.Commit())
            return true;
        mJob.SetStatus(WriteErrorText(zip), SoundDesignerModeController::kStatusError);
        return false;
    }

    // A named empty string rather than a temporary: both sides of the choice in ExportPreset are
    // then existing objects, and path refers to the snapshot's string without copying it.
    inline static const std::string kNoPath;

    SJob& mJob;
    IPresetManager& mManager;
    SExportInputs& mInputs;
    PresetCheckResultContainer& mResults;
    std::string mStampFolder;
    std::vector<PresetData> mPresets;
    // The message thread was not to be had: the window is closing.
    bool mStopped = false;
};
} // namespace

std::string ExportStamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. Zero padding makes the
    // names sort by time. The stamp ends at the minute, so two runs within one minute share a
    // folder.
    std::snprintf(text, sizeof text, "%04d%02d%02d_%02dh%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

SoundDesignerModeController::Job ExportPackToInAppFormat(SoundDesignerModeController& controller,
                                                         SExportInputs inputs)
{
    // Taken now, on the message thread: the job reads nothing of the window, which may close
    // while it runs, and reaches the plug-in's manager only with the message thread held.
    return [&controller, inputs = std::move(inputs), root = controller.mErrors.mPresetRoot,
            manager = controller.mPresetManager](SJob& job) mutable {
        // Shared, because the commit still needs the results after the job's function has
        // returned.
        auto results = std::make_shared<PresetCheckResultContainer>(root);
        // Set first: a stopped export still files what it found.
        job.SetCommit([&controller, results] {
            const std::lock_guard<std::mutex> lock(controller.mMutex);
            for (auto& [kind, found] : results->mResults)
            {
                // The index operator makes the list for a kind not met before; results already
                // there stay in front of the added ones.
                std::vector<PresetCheckResult>& into = controller.mErrors.mResults[kind];
                into.insert(into.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
            }
        });
        InAppExport(job, *manager, inputs, *results).Run();
    };
}
} // namespace JuceKelvoraLib::SoundDesignManager
