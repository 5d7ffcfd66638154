#pragma once

// The loop every rewriting bulk operation shares: read each preset of the list, change it,
// and put the changed preset in place of the old one.

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"

#include <functional>
#include <string>

namespace JuceKelvoraLib
{
class PresetBrowserController;
}

namespace JuceKelvoraLib::SoundDesignManager
{
// How a run reports and reaches the message thread: a job's handle, or the message thread
// itself (the macro reset).
struct SBulkReporter
{
    std::function<void(const std::string& text, int kind)> mStatus;
    std::function<bool()> mCancelled;
    std::function<void(double share)> mProgress;
    // Runs the step with the message thread held; false when it was not run (the job stops).
    std::function<bool(const std::function<void()>& step)> mLocked;
};

SBulkReporter ReporterOf(SJob& job);

// A path spelled so that two spellings of one file compare equal.
std::string BulkComparablePath(const std::string& path);

// The text of a rewrite whose old preset could not go (its new file went again).
inline constexpr const char* kOldPresetKept = "its old file could not be removed, so it is left as it was";

// After a preset was saved at newPath beside its old file: the old preset goes; when it cannot,
// the new one goes again, so that the preset stays once, as it was. False in that case.
bool ReplaceOldPreset(PresetBrowserController& browser, const std::string& oldPath, const std::string& newPath);

enum class EBulkChange
{
    kWrite,
    kSkip,
    kStop,
};

enum class EBulkProgress
{
    kNone,
    kEveryEntry,
    kWritten,
};

struct SBulkRules
{
    bool mWatchCancel = false;
    EBulkProgress mProgress = EBulkProgress::kNone;
    // An unreadable preset ends the run, its status naming it.
    bool mStopOnReadError = false;
    // Set (kind 1) after each written preset when not empty.
    std::string mWrittenStatus;
};

struct SBulkOutcome
{
    int mWritten = 0;
    bool mFinished = false;
    bool mSaveFailed = false;
};

using BulkChange = std::function<EBulkChange(PresetData& preset, const PresetDataId& entry)>;

// The listed presets in order. An unsaved, refused or clashing preset keeps its old file.
SBulkOutcome RunRewriteLoop(SoundDesignerModeController& controller, const SBulkReporter& reporter,
                            const SBulkInputs& inputs, const SBulkRules& rules, const BulkChange& change);

// The closing status of a finished run: kind 1, or 0 when a save failed.
void ReportBulkEnd(const SBulkReporter& reporter, const SBulkOutcome& outcome, const std::string& text);
} // namespace JuceKelvoraLib::SoundDesignManager
