/*
 * Collects changes into one undo step: a new change is folded into the latest earlier one that
 * accepts it, or appended.
 */
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <iterator>

namespace WrapperLib
{
std::string UndoSystem::Transaction::GetDescription() const
{
    if (!mName.empty())
        return mName;
    if (mChanges.empty())
        return "<Empty Transaction>";
    std::string text;
    for (const auto& change : mChanges)
    {
        if (!text.empty())
            text += " | ";
        text += change->mDescription;
    }
    return text;
}

bool UndoSystem::Transaction::AddChange(std::unique_ptr<UndoableChange>& change)
{
    bool absorbed = false;
    // During a drag the absorbing change is the last one, so the scan stops at once.
    for (auto it = mChanges.rbegin(); it != mChanges.rend(); ++it)
    {
        if (!(*it)->MergeWith(change.get()))
            continue;
        absorbed = true;
        // A merge can cancel the change out. base() lies one past the reverse position, so
        // next(it).base() is the element itself.
        if ((*it)->IsNoOp())
            mChanges.erase(std::next(it).base());
        break;
    }
    // An absorbed change stays with the caller; only an appended one is moved from.
    if (!absorbed)
        mChanges.push_back(std::move(change));
    mPosition = static_cast<int32_t>(mChanges.size());
    return !absorbed;
}
} // namespace WrapperLib
