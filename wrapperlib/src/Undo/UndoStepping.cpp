// Undo and redo: stepping the history towards the target transaction, with the preset
// shortcut, the continuation of a change that cannot complete yet, and the rollback of a step
// one of whose changes fails for good (the step is applied whole or not at all).

#include "wrapperlib/src/Undo/UndoSystem.h"

#include "wrapperlib/src/Undo/PresetUndoableChange.h"

#include "jucekelvoralib/src/Preset/Manager/IUndoFailureListener.h"

#include "basictools/Log.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>

namespace WrapperLib
{
namespace
{
const char* const kLogCategory = "undo";

bool IsPresetChangeAt(const UndoableChange* change)
{
    return dynamic_cast<const PresetUndoableChange*>(change) != nullptr;
}

bool IsPresetChange(const std::unique_ptr<UndoableChange>& change)
{
    return IsPresetChangeAt(change.get());
}

int32_t CountOf(const UndoSystem::Transaction& transaction)
{
    return static_cast<int32_t>(transaction.mChanges.size());
}
} // namespace

void UndoSystem::UpdateCurrentTransactionNumber()
{
    EStep result = EStep::kDone;
    if (mRollingBack)
        result = StepRollback();
    else
    {
        if (mCurrentTransaction > mTargetTransaction)
            result = StepBackwards();
        else if (mCurrentTransaction < mTargetTransaction)
            result = StepForwards();
        if (result == EStep::kAbandon)
        {
            // A step is applied whole or not at all: what ran of it is reverted.
            BeginRollback();
            result = StepRollback();
        }
    }

    if (result == EStep::kRetry)
    {
        Suspend();
        return;
    }
    std::string failure;
    if (mRollingBack)
        failure = EndRollback(result == EStep::kDone);
    EndUnit();
    Finish();
    if (failure.empty())
        return;
    // A listener may remove itself while it is told.
    const std::set<Listener*> listeners = mListeners;
    for (Listener* listener : listeners)
        if (mListeners.count(listener) != 0)
            if (auto* told = dynamic_cast<JuceKelvoraLib::IUndoFailureListener*>(listener))
                told->OnUndoStepFailed(failure);
}

void UndoSystem::BeginUnit(size_t index, bool undo)
{
    if (mUnit.mActive)
        return;
    const Transaction& transaction = *mTransactions[index];
    mUnit.mActive = true;
    mUnit.mUndo = undo;
    mUnit.mCurrent = mCurrentTransaction;
    mUnit.mPositions.assign(1, {index, transaction.mPosition});
    mUnit.mRun.clear();
    mUnit.mSkipped.clear();
    mUnit.mDescription = transaction.GetDescription();
}

void UndoSystem::AddToUnit(size_t index)
{
    for (const auto& entry : mUnit.mPositions)
        if (entry.first == index)
            return;
    mUnit.mPositions.emplace_back(index, mTransactions[index]->mPosition);
}

void UndoSystem::EndUnit()
{
    mUnit = SStepUnit();
}

void UndoSystem::BeginRollback()
{
    mRollingBack = true;
    mRollbackWhole = true;
    mRollbackDone = 0;
    mRollback.clear();
    for (auto change = mUnit.mRun.rbegin(); change != mUnit.mRun.rend(); ++change)
        mRollback.push_back({*change, !mUnit.mUndo});
    // Until the preset change ran, what the shortcut counted as run has not moved at all.
    if (std::any_of(mUnit.mRun.begin(), mUnit.mRun.end(), IsPresetChangeAt))
        for (UndoableChange* change : mUnit.mSkipped)
            mRollback.push_back({change, !mUnit.mUndo});
}

UndoSystem::EStep UndoSystem::StepRollback()
{
    while (mRollbackDone < mRollback.size())
    {
        const SRollbackChange& item = mRollback[mRollbackDone];
        const EStep step = RunChange(*item.mChange, item.mUndo);
        if (step == EStep::kRetry)
            return step;
        // One that cannot be put back leaves the others to try.
        if (step == EStep::kAbandon)
            mRollbackWhole = false;
        ++mRollbackDone;
    }
    return mRollbackWhole ? EStep::kDone : EStep::kAbandon;
}

std::string UndoSystem::EndRollback(bool whole)
{
    for (const auto& [index, position] : mUnit.mPositions)
        if (index < mTransactions.size())
            mTransactions[index]->mPosition = position;
    mCurrentTransaction = mUnit.mCurrent;
    mLastUndoRedoTime = mClock();
    mRollback.clear();
    mRollbackDone = 0;
    mRollingBack = false;
    mRollbackWhole = true;

    const bool undo = mUnit.mUndo;
    const std::string step = "\"" + mUnit.mDescription + "\"";
    std::string message;
    if (whole)
        message = std::string(undo ? "Could not undo " : "Could not redo ") + step +
                  ": it is kept as it was and can still be " + (undo ? "undone." : "redone.");
    else
        message = std::string(undo ? "Could not undo " : "Could not redo ") + step + ", and some of what it had " +
                  (undo ? "undone" : "redone") + " could not be put back.";
    LogError(kLogCategory, message);
    return message;
}

UndoSystem::EStep UndoSystem::StepBackwards()
{
    const int32_t target = mTargetTransaction;
    // Undoing a preset load brings back every value the earlier preset had, so the later
    // transactions count as undone without running, and so do the changes recorded after
    // the load in its own transaction.
    for (int32_t i = target; i < mCurrentTransaction; ++i)
    {
        Transaction& transaction = *mTransactions[static_cast<size_t>(i)];
        const auto& changes = transaction.mChanges;
        int32_t position = 0;
        if (transaction.mReverseUndo)
        {
            const auto found = std::find_if(changes.begin(), changes.end(), IsPresetChange);
            if (found == changes.end())
                continue;
            position = static_cast<int32_t>(found - changes.begin()) + 1;
        }
        else
        {
            const auto found = std::find_if(changes.rbegin(), changes.rend(), IsPresetChange);
            if (found == changes.rend())
                continue;
            const int32_t j = static_cast<int32_t>(changes.rend() - found) - 1;
            position = CountOf(transaction) - j;
        }
        // A continuation runs this again: never move back over a preset load already undone.
        const int32_t newPosition = std::min(transaction.mPosition, position);
        if (!mUnit.mActive)
        {
            // What a rollback redoes once the preset change has run: the changes the load
            // made moot, in recording order.
            BeginUnit(static_cast<size_t>(i), true);
            const int32_t count = CountOf(transaction);
            const int32_t first = transaction.mReverseUndo ? newPosition : count - transaction.mPosition;
            const int32_t end = transaction.mReverseUndo ? transaction.mPosition : count - newPosition;
            for (int32_t k = first; k < end; ++k)
                mUnit.mSkipped.push_back(changes[static_cast<size_t>(k)].get());
            for (int32_t k = i + 1; k < mCurrentTransaction; ++k)
            {
                AddToUnit(static_cast<size_t>(k));
                for (const auto& change : mTransactions[static_cast<size_t>(k)]->mChanges)
                    mUnit.mSkipped.push_back(change.get());
            }
        }
        transaction.mPosition = newPosition;
        for (int32_t k = mCurrentTransaction - 1; k > i; --k)
            mTransactions[static_cast<size_t>(k)]->mPosition = 0;
        mCurrentTransaction = i + 1;
        break;
    }

    while (mCurrentTransaction > target)
    {
        BeginUnit(static_cast<size_t>(mCurrentTransaction - 1), true);
        Transaction& transaction = *mTransactions[static_cast<size_t>(mCurrentTransaction - 1)];
        while (transaction.mPosition > 0)
        {
            const int32_t index = transaction.mReverseUndo ? transaction.mPosition - 1
                                                           : CountOf(transaction) - transaction.mPosition;
            UndoableChange& change = *transaction.mChanges[static_cast<size_t>(index)];
            const EStep step = RunChange(change, true);
            if (step != EStep::kDone)
                return step;
            mUnit.mRun.push_back(&change);
            --transaction.mPosition;
        }
        mLastUndoRedoTime = mClock();
        --mCurrentTransaction;
        EndUnit();
    }
    return EStep::kDone;
}

UndoSystem::EStep UndoSystem::StepForwards()
{
    const int32_t target = mTargetTransaction;
    // Redoing the latest preset load sets every value it had: what lies before it counts
    // as applied without running.
    for (int32_t i = target - 1; i >= mCurrentTransaction; --i)
    {
        Transaction& transaction = *mTransactions[static_cast<size_t>(i)];
        const auto& changes = transaction.mChanges;
        const auto found = std::find_if(changes.rbegin(), changes.rend(), IsPresetChange);
        if (found == changes.rend())
            continue;
        const int32_t j = static_cast<int32_t>(changes.rend() - found) - 1;
        // A continuation runs this again: never move back over a preset load already redone.
        const int32_t newPosition = std::max(transaction.mPosition, j);
        if (!mUnit.mActive)
        {
            // What a rollback undoes once the preset change has run: the changes before the
            // load, newest first, each transaction in its own undo order.
            BeginUnit(static_cast<size_t>(i), false);
            const auto addSkipped = [this](const Transaction& skipped, int32_t from, int32_t end) {
                for (int32_t k = 0; k < end - from; ++k)
                {
                    const int32_t index = skipped.mReverseUndo ? end - 1 - k : from + k;
                    mUnit.mSkipped.push_back(skipped.mChanges[static_cast<size_t>(index)].get());
                }
            };
            addSkipped(transaction, transaction.mPosition, newPosition);
            for (int32_t k = i - 1; k >= mCurrentTransaction; --k)
            {
                AddToUnit(static_cast<size_t>(k));
                const Transaction& skipped = *mTransactions[static_cast<size_t>(k)];
                addSkipped(skipped, skipped.mPosition, CountOf(skipped));
            }
        }
        transaction.mPosition = newPosition;
        for (int32_t k = mCurrentTransaction; k < i; ++k)
        {
            Transaction& skipped = *mTransactions[static_cast<size_t>(k)];
            skipped.mPosition = CountOf(skipped);
        }
        mCurrentTransaction = i;
        break;
    }

    while (mCurrentTransaction < target)
    {
        BeginUnit(static_cast<size_t>(mCurrentTransaction), false);
        Transaction& transaction = *mTransactions[static_cast<size_t>(mCurrentTransaction)];
        while (transaction.mPosition < CountOf(transaction))
        {
            UndoableChange& change = *transaction.mChanges[static_cast<size_t>(transaction.mPosition)];
            const EStep step = RunChange(change, false);
            if (step != EStep::kDone)
                return step;
            mUnit.mRun.push_back(&change);
            ++transaction.mPosition;
        }
        mLastUndoRedoTime = mClock();
        ++mCurrentTransaction;
        EndUnit();
    }
    return EStep::kDone;
}

UndoSystem::EStep UndoSystem::RunChange(UndoableChange& change, bool undo)
{
    bool applied = false;
    try
    {
        applied = undo ? change.Undo() : change.Redo();
    }
    catch (const std::exception& error)
    {
        // Left applying, the history would refuse every later step and every recording.
        LogError(kLogCategory, std::string(undo ? "Undo" : "Redo") + " of '" + change.mDescription +
                                   "' failed: " + error.what());
        mFailingChange = nullptr;
        return EStep::kAbandon;
    }
    if (applied)
    {
        mFailingChange = nullptr;
        return EStep::kDone;
    }

    const int64_t now = mClock();
    if (mFailingChange != &change)
    {
        mFailingChange = &change;
        mFailures = 0;
        mFirstFailureTime = now;
        return EStep::kRetry;
    }
    ++mFailures;
    if (mFailures >= kMinRetries && now - mFirstFailureTime >= kRetryGiveUpNs)
    {
        LogError(kLogCategory, std::string(undo ? "Undo" : "Redo") + " of '" + change.mDescription +
                                   "' gave up after " + std::to_string(mFailures + 1) + " attempts");
        mFailingChange = nullptr;
        return EStep::kAbandon;
    }
    return EStep::kRetry;
}

void UndoSystem::Suspend()
{
    mLastUndoRedoTime = mClock();
    const uint64_t generation = ++mStepGeneration;
    std::weak_ptr<bool> alive = mAlive;
    const bool posted = mPoster([this, alive, generation]() {
        if (alive.expired() || generation != mStepGeneration || !mIsApplying)
            return;
        UpdateCurrentTransactionNumber();
    });
    if (!posted)
    {
        LogError(kLogCategory, "Cannot post the continuation of an undo step; the step stops here");
        mFailingChange = nullptr;
        mRollback.clear();
        mRollbackDone = 0;
        mRollingBack = false;
        EndUnit();
        Finish();
    }
}

void UndoSystem::Finish()
{
    // Where a step stopped early, the history stays at the number it reached.
    mTargetTransaction = mCurrentTransaction;
    ++mStepGeneration;
    mIsApplying = false;
    NotifyListeners();
}
} // namespace WrapperLib
