// The one background task: its start and refusal, the job's handle, the end on the worker and
// the completion on the message thread.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"

#include <optional>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
class SoundDesignerModeController::Worker : public juce::Thread
{
public:
    explicit Worker(SoundDesignerModeController& controller)
        : juce::Thread("Sound design task"), mController(controller)
    {
    }
    ~Worker() override { stopThread(-1); }

    void run() override { mController.RunOnWorker(*this, mJob, mOwner); }

    Job mJob;
    // Made on the message thread, which alone makes and clears the controller's references.
    juce::WeakReference<SoundDesignerModeController> mOwner;

private:
    SoundDesignerModeController& mController;
};

namespace
{
void LogFailure(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("common", CLog::kError, LOG_SOURCE, " the sound-design task failed: ", text);
}
} // namespace

bool SJob::IsCancelRequested() const
{
    return mController.mTaskState.load() == SoundDesignerModeController::kTaskCancelRequested ||
           mThread.threadShouldExit();
}

void SJob::AddProgress(double share)
{
    double current = mController.mProgress.load();
    while (!mController.mProgress.compare_exchange_weak(current, current + share))
    {
    }
}

void SJob::SetProgress(double value)
{
    mController.mProgress.store(value);
}

void SJob::SetStatus(const std::string& text, int kind)
{
    mController.SetStatus(text, kind);
}

bool SJob::WithMessageThreadLock(const std::function<void()>& step)
{
    // Made with the worker: the destructor's exit signal makes the lock give up, so the
    // message thread never waits for a worker that waits for it.
    const juce::MessageManagerLock lock(&mThread);
    if (!lock.lockWasGained())
        return false;
    step();
    return true;
}

void SJob::SetCommit(std::function<void()> commit)
{
    mCommit = std::move(commit);
}

SoundDesignerModeController::SoundDesignerModeController(IPresetManager& presetManager)
    : SoundDesignerModeController(presetManager, {})
{
}

SoundDesignerModeController::SoundDesignerModeController(IPresetManager& presetManager,
                                                         SModeControllerOptions options)
    : mPresetManager(&presetManager),
      mErrors(presetManager.GetPresetRootFolder()),
      mWarnings(presetManager.GetPresetRootFolder()),
      mOptions(std::move(options)),
      mWorker(std::make_unique<Worker>(*this))
{
    if (!mOptions.mPost)
        mOptions.mPost = [](std::function<void()> call) { juce::MessageManager::callAsync(std::move(call)); };
    if (!mOptions.mStartThread)
        mOptions.mStartThread = [](juce::Thread& thread) { return thread.startThread(); };
}

SoundDesignerModeController::~SoundDesignerModeController()
{
    mTaskState.store(kTaskCancelRequested);
    mWorker->signalThreadShouldExit();
    mWorker->waitForThreadToExit(-1);
}

void SoundDesignerModeController::SetSpellChecker(std::unique_ptr<ISpellChecker> checker)
{
    mSpellChecker = std::move(checker);
}

void SoundDesignerModeController::RunJob(Job job)
{
    const int state = mTaskState.load();
    if (state == kTaskRunning)
    {
        SetStatus("A task is running. Wait or cancel it", kStatusBusy);
        NotifyStateChanged();
        return;
    }
    if (state != kTaskIdle)
        return;
    // The previous job has returned; its thread is at most leaving run().
    mWorker->waitForThreadToExit(-1);
    mPendingCommit = nullptr;
    mWorker->mJob = std::move(job);
    mWorker->mOwner = this;
    mProgress.store(0.0);
    mTaskState.store(kTaskRunning);
    NotifyStateChanged();
    if (!mOptions.mStartThread(*mWorker))
    {
        mTaskState.store(kTaskIdle);
        SetStatus("The task could not be started", kStatusError);
        NotifyStateChanged();
    }
}

void SoundDesignerModeController::RunOnWorker(juce::Thread& thread, const Job& job,
                                              const juce::WeakReference<SoundDesignerModeController>& owner)
{
    SJob handle(*this, thread);
    // The job's own exceptions, the system's CException among them, end the task, not the host.
    const std::optional<std::string> failure = FailureOf([&] { job(handle); });
    std::function<void()> commit = std::move(handle.mCommit);
    if (failure)
    {
        SetStatus(*failure, kStatusError);
        LogFailure(*failure);
        // A job that files findings hands over those it had, with its error as one of them.
        if (commit)
            commit = [this, found = std::move(commit), text = *failure] {
                found();
                const std::lock_guard<std::mutex> lock(mMutex);
                mErrors.AddFileResult(kAlgorithmError, text, -1);
            };
    }
    mPendingCommit = std::move(commit);
    mTaskState.store(kTaskFinished);
    Post([self = owner] {
        // A controller gone with its window drops the completion.
        if (auto* controller = self.get())
            controller->CompleteFinishedTask();
    });
}

bool SoundDesignerModeController::ReportedFailureOf(FunctionRef call)
{
    const std::optional<std::string> failure = FailureOf(call);
    if (!failure)
        return false;
    SetStatus(*failure, kStatusError);
    LogFailure(*failure);
    return true;
}

void SoundDesignerModeController::Post(std::function<void()> call)
{
    const std::optional<std::string> failure = FailureOf([&] {
        mOptions.mPost([call = std::move(call)] {
            if (const std::optional<std::string> failure = FailureOf(call))
                LogFailure(*failure);
        });
    });
    // The status bar's tick still ends the task.
    if (failure)
        LogFailure(*failure);
}

void SoundDesignerModeController::CompleteFinishedTask()
{
    int finished = kTaskFinished;
    if (!mTaskState.compare_exchange_strong(finished, kTaskIdle))
        return;
    std::function<void()> commit = std::move(mPendingCommit);
    mPendingCommit = nullptr;
    if (commit)
        ReportedFailureOf(commit);
    NotifyStateChanged();
}

void SoundDesignerModeController::RequestCancel()
{
    int running = kTaskRunning;
    mTaskState.compare_exchange_strong(running, kTaskCancelRequested);
}
} // namespace JuceKelvoraLib::SoundDesignManager
