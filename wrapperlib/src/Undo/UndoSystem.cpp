/*
 * Groups recorded changes into transactions and starts the steps that undo and redo them.
 * mCurrentTransaction counts the applied transactions: the one at index mCurrentTransaction - 1 is
 * undone next, and those from mCurrentTransaction on can be redone. A change passes the recording
 * gate, then joins the newest transaction or opens a new one. Undo and Redo go through
 * GoToTransaction, which sets the target and mIsApplying before the stepping runs. Time windows
 * compare stamps from the injected clock.
 */
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "basictools/Log.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>

namespace WrapperLib
{
namespace
{
// The steady clock never runs backwards, so setting the system time cannot stretch or shorten a
// window.
int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The result matters: on false, Suspend ends the step instead of waiting for a call that never
// comes.
bool PostToMessageThread(std::function<void()> work)
{
    return juce::MessageManager::callAsync(std::move(work));
}
} // namespace

UndoSystem::UndoSystem() : UndoSystem(SteadyNow, PostToMessageThread) {}

UndoSystem::UndoSystem(Clock clock, MessagePoster poster)
    : mClock(std::move(clock)), mPoster(std::move(poster))
{
}

UndoSystem::~UndoSystem() = default;

void UndoSystem::SetTiming(Clock clock, MessagePoster poster)
{
    mClock = std::move(clock);
    mPoster = std::move(poster);
}

bool UndoSystem::Within(int64_t now, int64_t stamp, float windowNs)
{
    // The bound is exclusive: changes exactly 120 ms apart are outside the merge window.
    return static_cast<float>(now - stamp) < windowNs;
}

bool UndoSystem::IsRecordingOpen(int64_t now) const
{
    // The quiet after a clear keeps out what trails a restored state; a step the user opened by
    // name after the clear (a shape loaded, a block pasted) is theirs and is recorded.
    const bool quiet = Within(now, mLastClearTime, kClearQuietNs) &&
                       !(mInTransaction && mTransactionBeginTime >= mLastClearTime);
    // The merge window also follows each undo or redo, so a change arriving 50 ms after a step is
    // refused.
    return !mIsApplying && !Within(now, mLastUndoRedoTime, kMergeWindowNs) && mEnabled && !quiet;
}

void UndoSystem::AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                                 const std::string& description)
{
    // An empty function would only fail later, in the middle of an undo.
    if (!redo || !undo)
    {
        LogError("undo", "AddLambdaChange needs a redo and an undo function: " + description);
        return;
    }
    // While recording is closed the change is dropped here without a log entry.
    AddChange(std::make_unique<LambdaUndoableChange>(std::move(redo), std::move(undo), description));
}

// The named local selects the other overload, and a refused change is destroyed with it on return.
bool UndoSystem::AddChange(std::unique_ptr<UndoableChange>&& change)
{
    std::unique_ptr<UndoableChange> taken = std::move(change);
    return AddChange(taken);
}

bool UndoSystem::AddChange(std::unique_ptr<UndoableChange>& change)
{
    const int64_t now = mClock();
    if (!change || !IsRecordingOpen(now))
        return false;
    // Kept before the stamp is overwritten, because the join test needs the gap to the previous
    // change. The window slides: changes at 0, 100 and 200 ms all share one transaction.
    const int64_t previous = mLastChangeTime;
    mLastChangeTime = now;

    if (mPendingNameSet && Within(now, mPendingNameTime, kMergeWindowNs))
    {
        mForceNewTransaction = true;
        mNextTransactionName = mPendingName;
    }
    // The name is used up by the first accepted change, even when it had expired.
    mPendingNameSet = false;

    // While a parameter is held, a change after a two-second pause still joins. The first change
    // of a new gesture joins only through the time window or an open transaction.
    const bool joins = CanUndo() && !CanRedo() && !mForceNewTransaction &&
                       (Within(now, previous, kMergeWindowNs) || mInTransaction ||
                        (!mEditsInProgress.empty() && !mNewGesture));
    if (joins)
    {
        mTransactions[static_cast<size_t>(mCurrentTransaction - 1)]->AddChange(change);
    }
    else
    {
        // A new step after an undo loses the undone steps.
        mTransactions.erase(mTransactions.begin() + mCurrentTransaction, mTransactions.end());
        auto transaction = std::make_unique<Transaction>();
        transaction->mName = mNextTransactionName;
        if (mInTransaction)
            transaction->mReverseUndo = mReverseUndoForGroup;
        transaction->AddChange(change);
        mTransactions.push_back(std::move(transaction));
        mCurrentTransaction = static_cast<int32_t>(mTransactions.size());
        // BeginTransaction sets this flag so that the first change opens the group; clearing it
        // lets the next ones join.
        mForceNewTransaction = false;
        mNextTransactionName.clear();
    }

    mNewGesture = false;
    // A merge can cancel out and leave the transaction without changes.
    RemoveEmptyTransactions();
    NotifyListeners();
    return true;
}

bool UndoSystem::CanRedo() const
{
    return static_cast<uint64_t>(mCurrentTransaction) < mTransactions.size();
}

std::string UndoSystem::GetTransactionDescription(unsigned index) const
{
    // Index 0 is the state before the first transaction, so index k describes mTransactions[k -
    // 1].
    if (index == 0)
        return "Initial State";
    if (index > mTransactions.size())
        return {};
    return mTransactions[index - 1]->GetDescription();
}

void UndoSystem::Undo()
{
    if (CanUndo())
        GoToTransaction(static_cast<unsigned>(mCurrentTransaction - 1));
}

void UndoSystem::Redo()
{
    if (CanRedo())
        GoToTransaction(static_cast<unsigned>(mCurrentTransaction + 1));
}

void UndoSystem::Clear()
{
    mIsApplying = true;
    mTransactions.clear();
    mCurrentTransaction = 0;
    // A step waiting for its continuation is over: there is nothing left to step through.
    mTargetTransaction = 0;
    // Makes a continuation that is already posted return without stepping.
    ++mStepGeneration;
    mFailingChange = nullptr;
    // The unit and the rollback list hold raw pointers to the changes destroyed above.
    mUnit = SStepUnit();
    mRollback.clear();
    mRollbackDone = 0;
    mRollingBack = false;
    mLastClearTime = mClock();
    mIsApplying = false;
    NotifyListeners();
}

// May return before the target is reached: a suspended step keeps mIsApplying set, and further
// calls are ignored until it finishes.
void UndoSystem::GoToTransaction(unsigned transaction)
{
    if (transaction > mTransactions.size() || mIsApplying)
        return;
    mTargetTransaction = static_cast<int32_t>(transaction);
    mIsApplying = true;
    UpdateCurrentTransactionNumber();
}

void UndoSystem::BeginTransaction(const std::string& name, bool reverseUndo)
{
    mInTransaction = true;
    mTransactionBeginTime = mClock();
    mForceNewTransaction = true;
    mReverseUndoForGroup = reverseUndo;
    mNextTransactionName = name;
    mPendingNameSet = false;
}

// With allowMerge, a change soon after the group may still join it; otherwise the next one opens a
// new transaction.
void UndoSystem::EndTransaction(bool allowMerge)
{
    mInTransaction = false;
    mForceNewTransaction = !allowMerge;
    mNextTransactionName.clear();
}

void UndoSystem::SetNextTransactionName(const std::string& name)
{
    if (mInTransaction)
        return;
    mPendingName = name;
    mPendingNameTime = mClock();
    mPendingNameSet = true;
}

void UndoSystem::MarkChangeTime()
{
    mLastChangeTime = mClock();
}

bool UndoSystem::HasPendingTransactionName() const
{
    return mPendingNameSet && Within(mClock(), mPendingNameTime, kMergeWindowNs);
}

// Repeats the join test of AddChange without recording, so the two must stay in step. A pending
// name is not considered here; HasPendingTransactionName reports it.
bool UndoSystem::WillStartNewTransaction() const
{
    const int64_t now = mClock();
    if (!IsRecordingOpen(now))
        return false;
    if (!CanUndo() || CanRedo() || mForceNewTransaction)
        return true;
    if (Within(now, mLastChangeTime, kMergeWindowNs) || mInTransaction)
        return false;
    if (mEditsInProgress.empty())
        return true;
    return mNewGesture;
}

// With three changes, reverse order undoes the third first and the first last; otherwise they are
// undone as recorded.
void UndoSystem::SetReverseUndoOrder(bool reverse)
{
    if (!IsRecordingOpen(mClock()))
        return;
    if (mForceNewTransaction)
        mReverseUndoForGroup = reverse;
    else if (!mTransactions.empty())
        mTransactions.back()->mReverseUndo = reverse;
}

void UndoSystem::OnBeginEdit(uint32_t paramId)
{
    // A second parameter touched while the first is held belongs to the same gesture.
    if (mEditsInProgress.empty())
        mNewGesture = true;
    mEditsInProgress.insert(paramId);
}

void UndoSystem::OnEndEdit(uint32_t paramId)
{
    mEditsInProgress.erase(paramId);
    // The new stamp lets a change trailing the release by under 120 ms join. A gesture that
    // recorded nothing leaves the stamp alone.
    if (!mNewGesture)
        mLastChangeTime = mClock();
    RemoveEmptyTransactions();
}

void UndoSystem::RemoveEmptyTransactions()
{
    // During a gesture an emptied transaction stays, so later changes of that gesture can still
    // fill it.
    if (!mEditsInProgress.empty())
        return;
    const size_t applied = std::min(static_cast<size_t>(std::max(mCurrentTransaction, 0)),
                                    mTransactions.size());
    // Only applied transactions lower the count: with three of four applied and the second empty,
    // it drops to 2.
    for (size_t i = 0; i < applied; ++i)
        if (mTransactions[i]->mChanges.empty())
            --mCurrentTransaction;
    const size_t before = mTransactions.size();
    mTransactions.erase(std::remove_if(mTransactions.begin(), mTransactions.end(),
                                       [](const std::unique_ptr<Transaction>& transaction) {
                                           return transaction->mChanges.empty();
                                       }),
                        mTransactions.end());
    if (mTransactions.size() != before)
        NotifyListeners();
}

void UndoSystem::NotifyListeners()
{
    // A listener may remove itself while it is told.
    const std::set<Listener*> listeners = mListeners;
    // Iterating over the copy means a listener added during the round is first told in the next
    // one.
    for (Listener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->OnUndoSystemChanged();
}
} // namespace WrapperLib
