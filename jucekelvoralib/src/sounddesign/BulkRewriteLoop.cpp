// The shared rewrite loop and its replace step.

#include "jucekelvoralib/src/sounddesign/BulkRewriteLoop.h"

#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace JuceKelvoraLib::SoundDesignManager
{
// Gives two spellings of one file the same text: "Bank/../Lead/a" and "Lead/a" compare equal.
// weakly_canonical also accepts paths whose last parts do not exist yet, as a new target's do not.
// If it fails, only dots and separators are tidied and links stay unresolved.
std::string BulkComparablePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
}

// Call it only after the new copy is saved. True means that the old file is gone. On false the old
// preset is still there and the new copy has been taken back, unless that failed too, which only
// the log tells.
bool ReplaceOldPreset(PresetBrowserController& browser, const std::string& oldPath, const std::string& newPath)
{
    if (browser.DeletePresetAtPath(oldPath))
        return true;
    CLog* log = CSingleton<CLog>::Instance();
    log->Log("common", CLog::kError, LOG_SOURCE, oldPath, " could not be removed: its new copy ", newPath,
             " goes again");
    if (!browser.DeletePresetAtPath(newPath))
        log->Log("common", CLog::kError, LOG_SOURCE, newPath, " could not be removed either: the preset is there twice");
    return false;
}

namespace
{
// kRefused stands for each case in which the step ran but the preset was not replaced, and the
// loop goes on after it. kLockLost means that the step did not run, which ends the loop.
enum class EBulkReplace
{
    kSaved,
    kRefused,
    kLockLost,
};

std::string BulkRelativePath(const std::string& path, const std::string& root)
{
    // lexically_relative gives an empty path when the two have no common base, such as an absolute
    // and a relative one; the full path is shown then.
    const std::string relative = std::filesystem::path(path).lexically_relative(root).string();
    return relative.empty() ? path : relative;
}

// Saves first; the old preset goes only when the save succeeded somewhere else. A name that
// places the preset on another preset's file is refused.
EBulkReplace BulkReplacePreset(SoundDesignerModeController& controller, const SBulkReporter& reporter,
                           PresetData& preset, const std::string& oldPath)
{
    // Starts as refused, so each early return inside the step reports a failure without setting it
    // again.
    EBulkReplace outcome = EBulkReplace::kRefused;
    // Check, save and removal happen under one hold of the message thread. The lock is taken anew
    // for each preset, so the thread is free between two of them.
    const bool ran = reporter.mLocked([&] {
        PresetBrowserController& browser = BrowserControllerOf(*controller.mPresetManager);
        const std::string& root = controller.mErrors.mPresetRoot;
        const PresetDataId& id = preset.mId;
        const std::string target = controller.mErrors.FullPathOf(id);
        // A preset without an old path counts as moving: it has no file of its own, so whatever
        // lies at the target belongs to another preset.
        const bool moves = oldPath.empty() || BulkComparablePath(target) != BulkComparablePath(oldPath);
        std::error_code error;
        // Must come before the save. A preset that stays in place is exempt, since the file found
        // there is its own.
        if (moves && !id.mName.empty() && !id.mPack.empty() && !target.empty() &&
            std::filesystem::exists(target, error))
        {
            reporter.mStatus("Preset already exists: " + BulkRelativePath(target, root),
                             SoundDesignerModeController::kStatusError);
            return;
        }
        bool saved = false;
        // saved stays false when the call fails before it returns, so a failure with a text and a
        // plain false both end in the error below; only the first is logged.
        const std::optional<std::string> failure =
            FailureOf([&] { saved = SaveToFile(preset, root, browser.GetDatabaseFiles(), true); });
        if (failure)
            CSingleton<CLog>::Instance()->Log("common", CLog::kError, LOG_SOURCE, "saving ", target, " failed: ",
                                              *failure);
        if (!saved)
        {
            reporter.mStatus("Error when saving preset " + id.mName, SoundDesignerModeController::kStatusError);
            return;
        }
        // Removing the old file when the preset did not move would delete what has just been
        // saved.
        if (moves && !oldPath.empty() && !ReplaceOldPreset(browser, oldPath, target))
        {
            reporter.mStatus("Error when saving preset " + id.mName + ": " + kOldPresetKept,
                             SoundDesignerModeController::kStatusError);
            return;
        }
        outcome = EBulkReplace::kSaved;
    });
    return ran ? outcome : EBulkReplace::kLockLost;
}

double BulkShareOf(size_t count)
{
    // Each entry's part of the whole bar: 0.25 for four presets. An empty list gives 0 and avoids
    // the division by zero.
    return count == 0 ? 0.0 : 1.0 / static_cast<double>(count);
}
} // namespace

// The functions hold the job by reference, so the reporter must not be used after the job has
// ended.
SBulkReporter ReporterOf(SJob& job)
{
    SBulkReporter reporter;
    reporter.mStatus = [&job](const std::string& text, int kind) { job.SetStatus(text, kind); };
    reporter.mCancelled = [&job] { return job.IsCancelRequested(); };
    reporter.mProgress = [&job](double share) { job.AddProgress(share); };
    reporter.mLocked = [&job](const std::function<void()>& step) { return job.WithMessageThreadLock(step); };
    return reporter;
}

// For each entry: read, let change alter it in memory, then save through BulkReplacePreset. Every
// early return leaves mFinished false, which keeps ReportBulkEnd from covering the last status.
// Presets written up to then stay written and are counted.
SBulkOutcome RunRewriteLoop(SoundDesignerModeController& controller, const SBulkReporter& reporter,
                            const SBulkInputs& inputs, const SBulkRules& rules, const BulkChange& change)
{
    SBulkOutcome outcome;
    const std::vector<PresetDataId>& presets = inputs.mSnapshot.mPresets;
    const std::vector<std::string>& paths = inputs.mSnapshot.mPaths;
    const double share = BulkShareOf(presets.size());
    for (size_t i = 0; i < presets.size(); ++i)
    {
        // Asked only between two presets, so a cancel never interrupts a save and its removal
        // halfway.
        if (rules.mWatchCancel && reporter.mCancelled())
            return outcome;
        const PresetDataId& entry = presets[i];
        const std::string path = i < paths.size() ? paths[i] : std::string();
        PresetData preset;
        if (!inputs.mReadPreset(path, preset))
        {
            if (rules.mStopOnReadError)
            {
                reporter.mStatus("Error when loading preset " + entry.mName, SoundDesignerModeController::kStatusError);
                return outcome;
            }
            reporter.mStatus("Error when loading preset", SoundDesignerModeController::kStatusError);
            // continue skips the progress step at the end of the loop, so the share is added here;
            // otherwise the bar would fall short by each unreadable preset.
            if (rules.mProgress == EBulkProgress::kEveryEntry)
                reporter.mProgress(share);
            continue;
        }
        const EBulkChange changed = change(preset, entry);
        // No status is set here: a change that stops the run has to report the reason itself.
        if (changed == EBulkChange::kStop)
            return outcome;
        if (changed == EBulkChange::kWrite)
        {
            const EBulkReplace replaced = BulkReplacePreset(controller, reporter, preset, path);
            if (replaced == EBulkReplace::kLockLost)
                return outcome;
            if (replaced == EBulkReplace::kSaved)
            {
                ++outcome.mWritten;
                // Set once per saved preset and not at the end, so it is also there when the run
                // is cut short later.
                if (!rules.mWrittenStatus.empty())
                    reporter.mStatus(rules.mWrittenStatus, SoundDesignerModeController::kStatusSuccess);
                if (rules.mProgress == EBulkProgress::kWritten)
                    reporter.mProgress(share);
            }
            else
                outcome.mSaveFailed = true;
        }
        // Reached by skipped and refused entries too, so that this mode fills the bar whatever
        // became of each preset.
        if (rules.mProgress == EBulkProgress::kEveryEntry)
            reporter.mProgress(share);
    }
    outcome.mFinished = true;
    return outcome;
}

// Meant for the end of a run. If a save failed on the way, the same text appears but as an error;
// an unfinished run says nothing.
void ReportBulkEnd(const SBulkReporter& reporter, const SBulkOutcome& outcome, const std::string& text)
{
    if (outcome.mFinished)
        reporter.mStatus(text, outcome.mSaveFailed ? SoundDesignerModeController::kStatusError
                                                   : SoundDesignerModeController::kStatusSuccess);
}
} // namespace JuceKelvoraLib::SoundDesignManager
