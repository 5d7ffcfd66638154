// Undo and redo: stepping the history towards the target transaction, with the preset
// shortcut and the continuation of a change that cannot complete yet.

#include "wrapperlib/src/Undo/UndoSystem.h"

#include "wrapperlib/src/Undo/PresetUndoableChange.h"

#include "basictools/Log.h"

#include <algorithm>
#include <exception>

namespace WrapperLib
{
namespace
{
const char* const kLogCategory = "undo";

bool IsPresetChange(const std::unique_ptr<UndoableChange>& change)
{
    return dynamic_cast<const PresetUndoableChange*>(change.get()) != nullptr;
}

int32_t CountOf(const UndoSystem::Transaction& transaction)
{
    return static_cast<int32_t>(transaction.mChanges.size());
}
} // namespace

void UndoSystem::UpdateCurrentTransactionNumber()
{
    EStep result = EStep::kDone;
    if (mCurrentTransaction > mTargetTransaction)
        result = StepBackwards();
    else if (mCurrentTransaction < mTargetTransaction)
        result = StepForwards();

    if (result == EStep::kRetry)
    {
        Suspend();
        return;
    }
    if (result == EStep::kAbandon)
        mLastUndoRedoTime = mClock();
    Finish();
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
        transaction.mPosition = std::min(transaction.mPosition, position);
        for (int32_t k = mCurrentTransaction - 1; k > i; --k)
            mTransactions[static_cast<size_t>(k)]->mPosition = 0;
        mCurrentTransaction = i + 1;
        break;
    }

    while (mCurrentTransaction > target)
    {
        Transaction& transaction = *mTransactions[static_cast<size_t>(mCurrentTransaction - 1)];
        while (transaction.mPosition > 0)
        {
            const int32_t index = transaction.mReverseUndo ? transaction.mPosition - 1
                                                           : CountOf(transaction) - transaction.mPosition;
            const EStep step = RunChange(*transaction.mChanges[static_cast<size_t>(index)], true);
            if (step != EStep::kDone)
                return step;
            --transaction.mPosition;
        }
        mLastUndoRedoTime = mClock();
        --mCurrentTransaction;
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
        transaction.mPosition = std::max(transaction.mPosition, j);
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
        Transaction& transaction = *mTransactions[static_cast<size_t>(mCurrentTransaction)];
        while (transaction.mPosition < CountOf(transaction))
        {
            const EStep step =
                RunChange(*transaction.mChanges[static_cast<size_t>(transaction.mPosition)], false);
            if (step != EStep::kDone)
                return step;
            ++transaction.mPosition;
        }
        mLastUndoRedoTime = mClock();
        ++mCurrentTransaction;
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
