// The one background task: its start and refusal, the job's handle, the end on the worker and
// the completion on the message thread.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignTaskState.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
using Controller = SoundDesignerModeController;

// The worker's body: the job, its failure, the finished state and the posted completion. It
// holds only the shared state and its own job, so the window may close meanwhile.
void RunOnWorker(const std::shared_ptr<SoundDesignTaskState>& state, const Controller::Job& job,
                 const juce::WeakReference<Controller>& owner)
{
    SJob handle(*state);
    // The job's own exceptions, the system's CException among them, end the task, not the host.
    const std::optional<std::string> failure = FailureOf([&] { job(handle); });
    if (failure)
    {
        state->SetStatus(*failure, Controller::kStatusError);
        LogTaskFailure(*failure);
    }
    state->mPendingCommit = handle.TakeCommit();
    state->mPendingFailure = failure;
    state->mTaskState.store(Controller::kTaskFinished);
    state->Post([owner] {
        // A controller gone with its window drops the completion.
        if (auto* controller = owner.get())
            controller->CompleteFinishedTask();
    });
}

bool StartOwnThread(std::function<void()> body)
{
    try
    {
        std::thread([body = std::move(body)] {
            juce::Thread::setCurrentThreadName("Sound design task");
            body();
        }).detach();
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}
} // namespace

bool SJob::IsCancelRequested() const
{
    return mState.mTaskState.load() == Controller::kTaskCancelRequested || mState.IsClosed();
}

void SJob::AddProgress(double share)
{
    double current = mState.mProgress.load();
    while (!mState.mProgress.compare_exchange_weak(current, current + share))
    {
    }
}

void SJob::SetProgress(double value)
{
    mState.mProgress.store(value);
}

void SJob::SetStatus(const std::string& text, int kind)
{
    mState.SetStatus(text, kind);
}

bool SJob::WithMessageThreadLock(const std::function<void()>& step)
{
    return mState.WithMessageThreadLock(step);
}

void SJob::SetCommit(std::function<void()> commit)
{
    mCommit = std::move(commit);
}

std::function<void()> SJob::TakeCommit()
{
    return std::move(mCommit);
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
      mStartThread(std::move(options.mStartThread))
{
    if (!options.mPost)
        options.mPost = [](std::function<void()> call) { juce::MessageManager::callAsync(std::move(call)); };
    if (!mStartThread)
        mStartThread = StartOwnThread;
    mTask = std::make_shared<SoundDesignTaskState>(std::move(options.mPost));
}

SoundDesignerModeController::~SoundDesignerModeController()
{
    mTask->mTaskState.store(kTaskCancelRequested);
    mTask->Close();
}

void SoundDesignerModeController::SetSpellChecker(std::unique_ptr<ISpellChecker> checker)
{
    mSpellChecker = std::move(checker);
}

int SoundDesignerModeController::GetTaskState() const
{
    return mTask->mTaskState.load();
}

double SoundDesignerModeController::GetProgress() const
{
    return mTask->mProgress.load();
}

void SoundDesignerModeController::RunJob(Job job)
{
    const int state = GetTaskState();
    if (state == kTaskRunning)
    {
        SetStatus("A task is running. Wait or cancel it", kStatusBusy);
        NotifyStateChanged();
        return;
    }
    if (state != kTaskIdle)
        return;
    // The previous job has handed over its commit; its thread is at most posting its end.
    mTask->mPendingCommit = nullptr;
    mTask->mPendingFailure.reset();
    mTask->mProgress.store(0.0);
    mTask->mTaskState.store(kTaskRunning);
    NotifyStateChanged();
    SoundDesignWorkers::Started();
    auto body = [task = mTask, job = std::move(job), owner = juce::WeakReference<Controller>(this)]() mutable {
        RunOnWorker(task, job, owner);
        // What the job holds goes before the count says the worker has ended.
        job = nullptr;
        owner = nullptr;
        task.reset();
        SoundDesignWorkers::Ended();
    };
    bool started = false;
    if (const std::optional<std::string> failure = FailureOf([&] { started = mStartThread(std::move(body)); }))
        LogTaskFailure(*failure);
    if (started)
        return;
    SoundDesignWorkers::Ended();
    mTask->mTaskState.store(kTaskIdle);
    SetStatus("The task could not be started", kStatusError);
    NotifyStateChanged();
}

bool SoundDesignerModeController::ReportedFailureOf(FunctionRef call)
{
    const std::optional<std::string> failure = FailureOf(call);
    if (!failure)
        return false;
    SetStatus(*failure, kStatusError);
    LogTaskFailure(*failure);
    return true;
}

void SoundDesignerModeController::CompleteFinishedTask()
{
    int finished = kTaskFinished;
    if (!mTask->mTaskState.compare_exchange_strong(finished, kTaskIdle))
        return;
    std::function<void()> commit = std::move(mTask->mPendingCommit);
    mTask->mPendingCommit = nullptr;
    const std::optional<std::string> failure = std::move(mTask->mPendingFailure);
    mTask->mPendingFailure.reset();
    if (commit)
    {
        ReportedFailureOf(commit);
        // A job that files findings hands over those it had, with its error as one of them.
        if (failure)
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mErrors.AddFileResult(kAlgorithmError, *failure, -1);
        }
    }
    NotifyStateChanged();
}

void SoundDesignerModeController::RequestCancel()
{
    int running = kTaskRunning;
    mTask->mTaskState.compare_exchange_strong(running, kTaskCancelRequested);
}
} // namespace JuceKelvoraLib::SoundDesignManager
