#pragma once

// The values the audio side moved host parameters to (a macro's targets, reported in the
// blocks' output changes), by parameter, until the host hands them back. Some hosts hand a
// block's output changes to the controller only, late and not always in order: a value handed
// back that is the last one moved is the host's own copy to bring up to date; an older one is
// stale, a newer one being on its way; any other value is the host's own. So is the value the
// parameter held before the moves when the host delivers it late (a value it set and played
// before a macro moved the parameter): stale, unless the host plays it again. Message thread.

#include <cstdint>
#include <vector>

namespace WrapperLib
{
class AudioMovedHostValues
{
public:
    enum class EHandedBack
    {
        kNone,   // not a value the audio side moved it to: the host's own
        kLatest, // the last value moved: the host is to be told it
        kStale,  // an earlier value moved: a later one follows
    };

    void Note(uint32_t paramId, float value);
    // A move from `before`, the value the parameter held: kept ahead of the move, unless it is
    // the value kept last already.
    void Note(uint32_t paramId, float value, float before);
    // What the host handed back: the values before it leave the list; the last one moved
    // leaves it too, once handed back. A value the host played (in a block, after the moves
    // the list holds) is never stale for having been held before them.
    EHandedBack TakeHandedBack(uint32_t paramId, double value, bool played = false);
    void Forget(uint32_t paramId);
    void Clear() { mMoves.clear(); }

private:
    // Enough for the blocks a host's slowest turn hands back at once.
    static constexpr std::size_t kKeptPerParam = 16;
    struct SValue
    {
        float mValue;
        bool mMoved; // false: the value held before the moves
    };
    struct SMoves
    {
        uint32_t mParamId;
        std::vector<SValue> mValues;
    };
    void Keep(uint32_t paramId, SValue value);
    std::vector<SMoves> mMoves;
};
} // namespace WrapperLib
