#pragma once

// The editing history of one plug-in instance: transactions of undoable changes, grouped
// by time, edit gesture and name, and the stepping that undoes and redoes them.
//
// Message thread only; no locks. Time and the message thread are injected so that the
// grouping windows (120 ms, 3 s) and the continuation of a suspended step can be driven
// without waiting.

#include "wrapperlib/src/Undo/UndoableChange.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace WrapperLib
{
class UndoSystem : public JuceKelvoraLib::IPresetManager::IUndoSystem
{
public:
    // Monotonic time in nanoseconds.
    using Clock = std::function<int64_t()>;
    // Runs the function later on the message thread; false when it could not be posted.
    using MessagePoster = std::function<bool(std::function<void()>)>;

    static constexpr float kMergeWindowNs = 1.2e8f;   // 120 ms
    static constexpr float kClearQuietNs = 3e9f;      // 3 s
    // A change whose undo or redo keeps failing is given up after this long and at least
    // kMinRetries further attempts; its step is then put back as it was.
    static constexpr int64_t kRetryGiveUpNs = 10000000000LL; // 10 s
    static constexpr int32_t kMinRetries = 3;

    struct Transaction
    {
        // mName when set; "<Empty Transaction>" without changes; otherwise the changes'
        // descriptions in recording order joined by " | ".
        std::string GetDescription() const;
        // Merges into an existing change when one absorbs it (dropping it, and the
        // absorbing change too when that became a no-op), else appends it. True when the
        // change was stored; otherwise the caller still owns it.
        bool AddChange(std::unique_ptr<UndoableChange>& change);

        std::vector<std::unique_ptr<UndoableChange>> mChanges;
        int32_t mPosition = 0;
        std::string mName;
        bool mReverseUndo = true;
    };

    // Defaults: the steady clock and the GUI runtime's asynchronous call.
    UndoSystem();
    UndoSystem(Clock clock, MessagePoster poster);
    ~UndoSystem();
    UndoSystem(const UndoSystem&) = delete;
    UndoSystem& operator=(const UndoSystem&) = delete;
    // Replaces the clock and the poster, for a history that lives inside its owner (a test
    // drives the owner's history on its own clock).
    void SetTiming(Clock clock, MessagePoster poster);

    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                         const std::string& description) override;
    bool IsEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    int32_t GetCurrentTransactionNumber() const override { return mCurrentTransaction; }
    uint64_t GetNumberOfTransactions() const override { return mTransactions.size(); }
    std::string GetTransactionDescription(unsigned index) const override;
    void Undo() override;
    bool CanUndo() const override { return mCurrentTransaction > 0; }
    void Redo() override;
    bool CanRedo() const override;
    bool IsBusy() const override { return mIsApplying; }
    void Clear() override;
    void GoToTransaction(unsigned transaction) override;
    void BeginTransaction(const std::string& name, bool reverseUndo) override;
    void EndTransaction(bool allowMerge) override;
    void SetNextTransactionName(const std::string& name) override;
    void ContinueTransaction() override { mInTransaction = true; }
    void MarkChangeTime() override;
    bool IsInTransaction() const override { return mInTransaction; }
    bool HasPendingTransactionName() const override;
    bool WillStartNewTransaction() const override;
    void SetReverseUndoOrder(bool reverse) override;

    // Records the change, or leaves it with the caller (change still set) when the
    // recording gate is closed. True when it was taken.
    bool AddChange(std::unique_ptr<UndoableChange>& change);
    // Convenience for callers that drop a refused change anyway.
    bool AddChange(std::unique_ptr<UndoableChange>&& change);

    // Edit-gesture tracking for qualifying parameters.
    void OnBeginEdit(uint32_t paramId);
    void OnEndEdit(uint32_t paramId);

    // The stepping loop of an undo or redo; also the continuation of a suspended step.
    void UpdateCurrentTransactionNumber();

    // Transaction k (1 .. number of transactions) of the history.
    const Transaction& GetTransaction(unsigned number) const { return *mTransactions.at(number - 1); }
    bool IsEditInProgress() const { return !mEditsInProgress.empty(); }

private:
    enum class EStep
    {
        kDone,    // the target is reached
        kRetry,   // a change must be called again later
        kAbandon, // a change failed for good: the step returns to where it began
    };

    // The history step being applied (one transaction, or the transactions a preset load
    // covers): where it began, and what ran of it, so that a step that cannot complete is
    // put back whole.
    struct SStepUnit
    {
        bool mActive = false;
        bool mUndo = true;
        int32_t mCurrent = 0;
        // Transaction index and its position when the step began.
        std::vector<std::pair<size_t, int32_t>> mPositions;
        // The changes run, in order.
        std::vector<UndoableChange*> mRun;
        // The changes a preset shortcut counted as run without running, in the order a
        // rollback runs them once the preset change has run.
        std::vector<UndoableChange*> mSkipped;
        // The step's title, for the message.
        std::string mDescription;
    };
    struct SRollbackChange
    {
        UndoableChange* mChange = nullptr;
        bool mUndo = false;
    };

    bool IsRecordingOpen(int64_t now) const;
    static bool Within(int64_t now, int64_t stamp, float windowNs);
    void RemoveEmptyTransactions();
    void NotifyListeners();
    EStep StepBackwards();
    EStep StepForwards();
    EStep RunChange(UndoableChange& change, bool undo);
    // Starts the unit for the transaction at index unless one runs; the snapshot covers it.
    void BeginUnit(size_t index, bool undo);
    void AddToUnit(size_t index);
    void EndUnit();
    // A change failed for good: what ran of the unit is reverted, then the history returns to
    // where the unit began.
    void BeginRollback();
    EStep StepRollback();
    // Puts the history back where the unit began; the text that tells the user.
    std::string EndRollback(bool whole);
    void Finish();
    void Suspend();

    int32_t mCurrentTransaction = 0;
    int32_t mTargetTransaction = 0;
    std::vector<std::unique_ptr<Transaction>> mTransactions;
    bool mIsApplying = false;
    bool mInTransaction = false;
    bool mReverseUndoForGroup = true;
    bool mForceNewTransaction = false;
    bool mEnabled = true;
    std::string mNextTransactionName;
    std::set<uint32_t> mEditsInProgress;
    bool mNewGesture = false;
    int64_t mLastChangeTime = 0;
    int64_t mLastUndoRedoTime = 0;
    std::string mPendingName;
    bool mPendingNameSet = false;
    int64_t mPendingNameTime = 0;
    int64_t mLastClearTime = 0;
    int64_t mTransactionBeginTime = 0;

    Clock mClock;
    MessagePoster mPoster;
    // The change that failed last, how often in a row and since when.
    const UndoableChange* mFailingChange = nullptr;
    int32_t mFailures = 0;
    int64_t mFirstFailureTime = 0;
    SStepUnit mUnit;
    // The reverting changes of a failed step, and how many of them ran.
    std::vector<SRollbackChange> mRollback;
    size_t mRollbackDone = 0;
    bool mRollingBack = false;
    bool mRollbackWhole = true;
    // Bumped whenever a waiting continuation must no longer run (Clear, a finished step).
    uint64_t mStepGeneration = 0;
    // Continuations check it so that one posted after destruction does nothing.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
} // namespace WrapperLib
