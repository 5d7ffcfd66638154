#include "jucekelvoralib/src/sounddesign/PackValidation.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/PresetMetadataChecks.h"
#include "jucekelvoralib/src/sounddesign/PresetRules.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr size_t kHeaderBytes = 32;
constexpr size_t kVersionAt = 31;
// Versions from here on are read by this program but not by the released products.
constexpr int kFirstUnreleasedVersion = 8;
// Their comments are not spell-checked.
constexpr int32_t kUncheckedSpelling[] = {16, 18};

constexpr const char* kVersionAdvice =
    ". This file will not be readbale into released TM6 QD3 version. You should convert the bank by calling "
    "Export To TM6 Format from the menu and then revalidate your pack";

bool ChecksSpelling(int32_t instrument)
{
    for (const int32_t unchecked : kUncheckedSpelling)
        if (instrument == unchecked)
            return false;
    return true;
}

struct SRunResults
{
    explicit SRunResults(const std::string& root) : mErrors(root), mWarnings(root) {}
    PresetCheckResultContainer mErrors;
    PresetCheckResultContainer mWarnings;
};

// One preset's checks; the record's repairs stay in it and go with it. False when the file
// could not be read.
bool CheckOne(SJob& job, SRunResults& results, const PresetDataId& entry, const std::string& path,
              const std::string& pack, int32_t index, ISpellChecker* checker, bool& repaired)
{
    PresetData record;
    const bool read = ReadPresetFile(path, record, false, false, true);
    const std::string relative = PresetRelativePath(entry);
    if (!read)
    {
        const std::string display =
            GetInstrumentFullName(static_cast<InstrumentId>(record.mId.mInstrumentIndex)) + "/" + relative;
        results.mErrors.AddResult(kInvalidPresetData, display, record, index);
        job.SetStatus("Can't read " + display, SoundDesignerModeController::kStatusError);
        return false;
    }
    if (CheckPresetHeader(results.mErrors, path, index) >= kFirstUnreleasedVersion)
        results.mErrors.AddResult(kInvalidPresetDataVersion, relative + kVersionAdvice, record, index);
    CheckPresetMetadata(results.mErrors, results.mWarnings, record, kPresetTypes, kCharacteristicGroups, {pack},
                        index, &repaired);
    if (checker != nullptr && ChecksSpelling(record.mId.mInstrumentIndex))
        CheckCommentSpelling(results.mWarnings, record, index, *checker);
    CheckPresetRules(results.mErrors, results.mWarnings, record, index, &repaired);
    // A fix replaces the file read here, not a place made from the record's names.
    if (!path.empty())
    {
        results.mErrors.SetSourcePath(index, path);
        results.mWarnings.SetSourcePath(index, path);
    }
    return true;
}
} // namespace

std::string PresetRelativePath(const PresetDataId& id)
{
    return std::string(id.mFactory ? kFactoryBankWord : kUserBankWord) + "/" + id.mPack + "/" + id.mName;
}

int CheckPresetHeader(PresetCheckResultContainer& errors, const std::string& path, int32_t presetIndex)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
    {
        errors.AddFileResult(kInvalidFile, path, presetIndex);
        return -1;
    }
    char bytes[kHeaderBytes];
    file.read(bytes, kHeaderBytes);
    std::string line(bytes, static_cast<size_t>(file.gcount()));
    const size_t end = line.find('\n');
    if (end != std::string::npos)
        line.resize(end);
    if (line.compare(0, std::strlen(kPresetHeaderStart), kPresetHeaderStart) != 0)
        errors.AddFileResult(kInvalidHeader, path + " : " + line, presetIndex);
    if (line.size() <= kVersionAt || line[kVersionAt] < '0' || line[kVersionAt] > '9')
        return -1;
    return line[kVersionAt] - '0';
}

SoundDesignerModeController::Job ValidatePack(SoundDesignerModeController& controller, SPackSnapshot snapshot)
{
    // Taken now, on the message thread: the job reads nothing of the window, which may close
    // while it runs; its checker lives as long as the job.
    return [&controller, snapshot = std::move(snapshot), root = controller.mErrors.mPresetRoot,
            checker = controller.GetSpellChecker()](SJob& job) mutable {
        if (snapshot.mResultList)
            ReadResultListPresets(snapshot);
        auto results = std::make_shared<SRunResults>(root);
        // Set first: a cancelled run still hands over the results filed so far.
        job.SetCommit([&controller, results] {
            const std::lock_guard<std::mutex> lock(controller.mMutex);
            controller.mErrors = std::move(results->mErrors);
            controller.mWarnings = std::move(results->mWarnings);
        });
        // The selected pack's name, which is empty for the result list.
        const std::string pack = snapshot.mResultList ? std::string() : snapshot.mPack;
        job.SetStatus("Validating Pack " + pack, SoundDesignerModeController::kStatusBusy);
        // One for the whole run: a repair made for one preset is not made again for later ones.
        bool repaired = false;
        const size_t count = snapshot.mPresets.size();
        const double share = count == 0 ? 0.0 : 0.75 / static_cast<double>(count);
        for (size_t i = 0; i < count; ++i)
        {
            if (job.IsCancelRequested())
            {
                job.SetProgress(1.0);
                job.SetStatus("Validation cancelled", SoundDesignerModeController::kStatusBusy);
                return;
            }
            const std::string& path = i < snapshot.mPaths.size() ? snapshot.mPaths[i] : std::string();
            // An unreadable preset adds nothing to the progress; the bar fills at the end.
            if (CheckOne(job, *results, snapshot.mPresets[i], path, pack, static_cast<int32_t>(i), checker.get(),
                         repaired))
                job.AddProgress(share);
        }
        job.SetProgress(1.0);
        if (results->mErrors.mResults.empty() && results->mWarnings.mResults.empty())
            job.SetStatus(pack + " is valid !", SoundDesignerModeController::kStatusSuccess);
        else
            job.SetStatus(pack + " is not valid", SoundDesignerModeController::kStatusBusy);
    };
}
} // namespace JuceKelvoraLib::SoundDesignManager
