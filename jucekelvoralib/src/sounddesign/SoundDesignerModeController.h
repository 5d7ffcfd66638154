#pragma once

// The model of the sound-design window: the pack the author works on, the results of the last
// check, the status line, and the one background task with its progress and cancel. The
// browser controller and its database belong to the message thread: a task takes what it needs
// as values made at the click (MakePackSnapshot) and reaches the browser only inside
// WithMessageThreadLock. A finished task ends on the message thread through a posted call,
// whoever else (the status bar's tick) may also ask for it, with one notification. Closing the
// window never waits for a task: the task reports into a state both share, and what it hands
// back reaches the window only while the window lives.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace JuceKelvoraLib::SoundDesignManager
{
// The window's views; each removes itself in its destructor, before the controller goes.
class ObserverSoundDesigner
{
public:
    // The selected pack, and with it the preset list, changed.
    virtual void OnPresetListChanged() = 0;
    // The status, the task state or the results changed; the argument is the active tab.
    virtual void OnStateChanged(const int& activeTab) = 0;

protected:
    ~ObserverSoundDesigner() = default;
};

// The pack a task works on, read on the message thread when its button is clicked.
struct SPackSnapshot
{
    // The selected pack, or kResultListName when none is selected.
    std::string mPack;
    bool mResultList = false;
    // The pack's presets, ordered by lower-case name; for the result list only once
    // ReadResultListPresets has read the rows' files.
    std::vector<PresetDataId> mPresets;
    // The file of each preset; for the result list, the rows' files.
    std::vector<std::string> mPaths;
};

// Reads the identity of each row of a result list's snapshot from its file (on any thread);
// a row whose file cannot be read is left out of both lists.
void ReadResultListPresets(SPackSnapshot& snapshot);

class SoundDesignerModeController;
class SoundDesignTaskState;
class ISpellChecker;

// What a running job reports through and asks of the controller (worker thread). A job that
// goes on after the window closed reports into the shared task state alone; it reaches the
// window's objects only through a step with the message thread held, or its commit, and
// neither runs once the window has closed.
class SJob
{
public:
    // Cancel was pressed, or the window has closed.
    bool IsCancelRequested() const;
    void AddProgress(double share);
    // A stopped job's progress: the bar is full.
    void SetProgress(double value);
    void SetStatus(const std::string& text, int kind);
    // Runs the step with the message thread held; false, with the step not run, when the
    // window has closed before or meanwhile: the job then stops.
    bool WithMessageThreadLock(const std::function<void()>& step);
    // Run on the message thread once the job has returned, while the window lives; after it
    // threw too, followed by its error filed as a finding of kind kAlgorithmError.
    void SetCommit(std::function<void()> commit);

    explicit SJob(SoundDesignTaskState& state) : mState(state) {}
    // The worker takes the commit once the job has returned.
    std::function<void()> TakeCommit();

private:
    SoundDesignTaskState& mState;
    std::function<void()> mCommit;
};

struct SModeControllerOptions
{
    // Hands a call to the message thread; unset: juce::MessageManager::callAsync.
    std::function<void(std::function<void()>)> mPost;
    // Starts a thread that runs the worker's body; false when none could be started. Unset: a
    // thread of its own, which ends when the body returns.
    std::function<bool(std::function<void()> body)> mStartThread;
};

class SoundDesignerModeController
{
public:
    using Job = std::function<void(SJob&)>;

    static constexpr int kStatusError = 0;
    static constexpr int kStatusSuccess = 1;
    static constexpr int kStatusBusy = 2;

    static constexpr int kTaskIdle = 0;
    static constexpr int kTaskCancelRequested = 1;
    static constexpr int kTaskRunning = 2;
    static constexpr int kTaskFinished = 3;

    static constexpr int kTabValidation = 0;
    static constexpr int kTabFeatured = 1;
    static constexpr int kTabUtilities = 2;
    static constexpr int kTabExport = 3;

    static constexpr const char* kResultListName = "Result List";

    struct SStatus
    {
        std::string mText;
        int mKind = kStatusError;
    };

    explicit SoundDesignerModeController(IPresetManager& presetManager);
    SoundDesignerModeController(IPresetManager& presetManager, SModeControllerOptions options);
    // Asks the running job to stop and returns at once; a job waiting for the message thread is
    // let go (the destructor runs there), and what the job does afterwards stays in the task
    // state it shares.
    ~SoundDesignerModeController();
    SoundDesignerModeController(const SoundDesignerModeController&) = delete;
    SoundDesignerModeController& operator=(const SoundDesignerModeController&) = delete;

    // --- Observers, called on the message thread in registration order.
    void AddObserver(ObserverSoundDesigner* observer);
    void RemoveObserver(ObserverSoundDesigner* observer);
    // OnStateChanged with the active tab on every observer.
    void NotifyStateChanged();
    void NotifyPresetListChanged();

    // --- The pack (message thread; std::runtime_error without a browser controller).
    // The first of the browser's selected packs in byte order; empty when none is selected.
    std::string GetSelectedPack();
    // The selected pack's presets, or the identities read from the result list's files.
    // An empty list sets the error status "No Preset in bank " + name and notifies.
    std::vector<PresetDataId> QueryBankPresets();
    // The same selection for a task, with each preset's file; the result list's identities
    // are left for the task to read (ReadResultListPresets). Nothing selected or listed: the
    // same status and notification.
    SPackSnapshot MakePackSnapshot();
    // Makes the pack the browser's only selected pack and tells the observers.
    void LoadPack(const std::string& pack);

    // --- The export folder (message thread; ExportFolder.cpp). The stored preference, or
    // else the Desktop ("HOME/Desktop/") with the error status and no notification; it also
    // becomes mExportFolder.
    std::string GetExportFolder();

    // --- The task (message thread).
    // Runs the job on the worker when no task is running; refused with a status while one
    // runs, dropped silently while one ends.
    void RunJob(Job job);
    // Ends a finished task: idle again, the job's commit, one notification. The posted call
    // and the status bar's tick both call it; the first one acts.
    void CompleteFinishedTask();
    // The CANCEL button: only a running task can be asked to stop.
    void RequestCancel();

    // --- The fixes of findings of kinds 0 to 8 (message thread; PresetFixes.cpp). Each is
    // refused with the busy status while a task runs, since a run fills the containers.
    enum class EFixOutcome
    {
        // Stopped before its save: no name or pack, a failed completion test, or busy.
        kNotSaved,
        kSaved,
        kSaveFailed,
    };
    // Repairs the finding's copy of its preset and saves it; a user preset is first moved to
    // the factory bank. With notify, the status tells the outcome and the observers learn it.
    EFixOutcome FixPreset(PresetCheckResult& result, bool notify);
    // Writes the repaired record where its names place it, then removes the old file when it
    // lay elsewhere; a target that holds another preset, or a failed write, changes nothing.
    // On success the finding leaves both containers. True when it was saved.
    bool SaveFixedPreset(PresetCheckResult& result, bool notify);
    // "Error when trying to fix " + name, with why the last SaveFixedPreset failed when known.
    std::string FixErrorText(const std::string& name) const;
    // "Fix All": every result in order, then "Fixed " + n + " Presets" with n the saved ones.
    void FixResults(std::vector<PresetCheckResult>& results);
    // The busy refusal of what a running task would overwrite (a fix, an edit of the loaded
    // list): the status and a notification; true when a task runs.
    bool RefusedWhileBusy();

    // --- The comments' spell checker, made with the window; null without dictionaries.
    void SetSpellChecker(std::unique_ptr<ISpellChecker> checker);
    // Taken by a check when it is started, and held by its job, which may outlive the window.
    std::shared_ptr<ISpellChecker> GetSpellChecker() const { return mSpellChecker; }

    // --- What the status bar reads (any thread).
    SStatus GetStatus() const;
    void SetStatus(const std::string& text, int kind);
    int GetTaskState() const;
    double GetProgress() const;

    IPresetManager* mPresetManager;
    const uint32_t mInstrumentKey = 51;
    // Set by the utilities' check.
    bool mSameInstrument = false;
    bool mHostMulti = false;
    PresetCheckResultContainer mErrors;
    PresetCheckResultContainer mWarnings;
    // The preset list the pack-selection task copied.
    std::vector<PresetDataId> mLoadedPresets;
    // Held while a check run's commit hands over its results; readers on other threads take it.
    std::mutex mMutex;
    std::string mExportFolder;
    int mActiveTab = kTabValidation;

private:
    SPackSnapshot TakeSelection(bool withPaths);
    void ReportEmpty(const std::string& name);
    // Runs the call; what it threw becomes the error status and one "common" log line. True
    // when it threw.
    bool ReportedFailureOf(FunctionRef call);

    std::function<bool(std::function<void()> body)> mStartThread;
    std::vector<ObserverSoundDesigner*> mObservers;
    std::shared_ptr<SoundDesignTaskState> mTask;
    std::shared_ptr<ISpellChecker> mSpellChecker;
    // Why the last SaveFixedPreset failed, when it knows more than that it did.
    std::string mFixFailure;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SoundDesignerModeController)
};
} // namespace JuceKelvoraLib::SoundDesignManager
