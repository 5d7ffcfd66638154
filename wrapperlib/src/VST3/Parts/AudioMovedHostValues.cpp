/*
 * Tells whether a value the host hands back is its own or an echo of a move made by the audio
 * side. Both Note calls append to a short list per parameter through Keep, oldest first, and
 * TakeHandedBack searches that list from its end. With 0.25, 0.5 and 0.75 kept, 0.5 is stale and
 * drops 0.25; 0.75 is then the latest and ends the list.
 */
#include "wrapperlib/src/VST3/Parts/AudioMovedHostValues.h"

#include <algorithm>

namespace WrapperLib
{
void AudioMovedHostValues::Note(uint32_t paramId, float value)
{
    Keep(paramId, {value, true});
}

void AudioMovedHostValues::Note(uint32_t paramId, float value, float before)
{
    const auto moves =
        std::find_if(mMoves.begin(), mMoves.end(), [paramId](const SMoves& each) { return each.mParamId == paramId; });
    // Successive moves chain: 0.25 to 0.5, then 0.5 to 0.75, keeps 0.25, 0.5, 0.75, with 0.5
    // entered once.
    const bool keptLast = moves != mMoves.end() && !moves->mValues.empty() && moves->mValues.back().mValue == before;
    if (!keptLast && before != value)
        Keep(paramId, {before, false});
    Keep(paramId, {value, true});
}

void AudioMovedHostValues::Keep(uint32_t paramId, SValue value)
{
    auto moves = std::find_if(mMoves.begin(), mMoves.end(), [paramId](const SMoves& each) { return each.mParamId == paramId; });
    if (moves == mMoves.end())
    {
        mMoves.push_back(SMoves{paramId, {}});
        moves = mMoves.end() - 1;
    }
    // The seventeenth value pushes out the oldest, which would then count as the host's own.
    if (moves->mValues.size() == kKeptPerParam)
        moves->mValues.erase(moves->mValues.begin());
    moves->mValues.push_back(value);
}

AudioMovedHostValues::EHandedBack AudioMovedHostValues::TakeHandedBack(uint32_t paramId, double value, bool played)
{
    const auto moves =
        std::find_if(mMoves.begin(), mMoves.end(), [paramId](const SMoves& each) { return each.mParamId == paramId; });
    if (moves == mMoves.end())
        return EHandedBack::kNone;
    std::vector<SValue>& values = moves->mValues;
    // The latest first: a value moved twice is the host's up to date copy.
    const auto found = std::find_if(values.rbegin(), values.rend(), [value, played](const SValue& kept) {
        // Exact comparison: the float is widened, so the host must return it unrounded.
        return static_cast<double>(kept.mValue) == value && (kept.mMoved || !played);
    });
    if (found == values.rend())
        return EHandedBack::kNone;
    if (found != values.rbegin())
    {
        // Kept: a host may hand the same stale value back twice.
        values.erase(values.begin(), found.base() - 1);
        return EHandedBack::kStale;
    }
    // Told once: the host's answer to the edit with this same value is nothing new.
    mMoves.erase(moves);
    return EHandedBack::kLatest;
}

void AudioMovedHostValues::Forget(uint32_t paramId)
{
    mMoves.erase(std::remove_if(mMoves.begin(), mMoves.end(),
                                [paramId](const SMoves& each) { return each.mParamId == paramId; }),
                 mMoves.end());
}
} // namespace WrapperLib
