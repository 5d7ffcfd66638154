/*
 * Keeps the latest value of each parameter in an open-addressed hash table, with one writing and
 * one reading thread and no locks. Write fills a place under a version counter, and Read copies it
 * out again until the copy is whole. TakeNewer walks the claimed places, while Passes judges
 * single ring entries; both record what was taken in mTaken, so a value that came by one road is
 * not applied again by the other.
 */
#include "enginelib/src/KelvoraProcessor/ProcessData/PlayedValueTable.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
namespace
{
constexpr uint32_t kPlaceBits = 13;
static_assert((std::size_t{1} << kPlaceBits) == PlayedValueTable::kPlaces);

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace

PlayedValueTable::PlayedValueTable() : PlayedValueTable(0) {}

// Stamps start at lastStamp + 1, so the zeros in mTaken mean that nothing was taken yet.
PlayedValueTable::PlayedValueTable(uint64_t lastStamp)
    : mPlaces(std::make_unique<SPlace[]>(kPlaces)), mUsed(std::make_unique<std::atomic<uint32_t>[]>(kPlaces)),
      mLastStamp(lastStamp), mTaken(kPlaces, 0)
{
}

// The top 13 bits of the product choose the first place (id 1 gives 5062), then the search steps
// on and wraps at the end. It may stop at the first empty place because keys are never removed.
std::size_t PlayedValueTable::Find(uint32_t id) const
{
    const uint32_t mask = static_cast<uint32_t>(kPlaces - 1);
    uint32_t place = (id * 0x9E3779B1u) >> (32 - kPlaceBits);
    for (std::size_t probe = 0; probe < kPlaces; ++probe, place = (place + 1) & mask)
    {
        const uint32_t key = mPlaces[place].mKey.load(std::memory_order_acquire);
        if (key == id || key == kEmpty)
            return place;
    }
    return kPlaces;
}

bool PlayedValueTable::Write(SHostPlayedEntry& entry)
{
    // This id marks a free place, so it can't be stored as a key.
    if (entry.mParamId == kEmpty)
        return false;
    const std::size_t found = Find(entry.mParamId);
    // A table kept half empty keeps the probes short: the ring alone carries the rest.
    if (found == kPlaces ||
        (mPlaces[found].mKey.load(std::memory_order_relaxed) == kEmpty && mUsedCount.load() >= kPlaces / 2))
        return false;
    // Stamped only once a place is certain: a refused entry uses up no stamp.
    entry.mStamp = ++mLastStamp;
    SPlace& place = mPlaces[found];
    const bool claimed = place.mKey.load(std::memory_order_relaxed) == kEmpty;
    const uint32_t version = place.mVersion.load(std::memory_order_relaxed);
    // The odd version goes out before the fields: the fence ensures that a reader who sees a new
    // field also sees the version changed.
    place.mVersion.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    place.mValueBits.store(Bits(entry.mValue), std::memory_order_relaxed);
    place.mSequence.store(entry.mSequence, std::memory_order_relaxed);
    place.mStamp.store(entry.mStamp, std::memory_order_relaxed);
    place.mKind.store(entry.mKind, std::memory_order_relaxed);
    // A move keeps the base played before it: the move's total stands on it. Anything else
    // the host played says what the base is now (none, when not a target of an amount).
    if (entry.mKind != SHostPlayedEntry::kMoved)
    {
        place.mBaseBits.store(Bits(entry.mBase), std::memory_order_relaxed);
        place.mBaseSequence.store(entry.mSequence, std::memory_order_relaxed);
        place.mBaseStamp.store(entry.mHasBase ? entry.mStamp : 0, std::memory_order_relaxed);
    }
    place.mVersion.store(version + 2, std::memory_order_release);
    if (claimed)
    {
        // The key follows the finished fields and the count follows the index, so a reader that
        // sees either finds a complete place behind it.
        place.mKey.store(entry.mParamId, std::memory_order_release);
        const uint32_t used = mUsedCount.load(std::memory_order_relaxed);
        mUsed[used].store(static_cast<uint32_t>(found), std::memory_order_relaxed);
        mUsedCount.store(used + 1, std::memory_order_release);
    }
    mWrites.fetch_add(1, std::memory_order_release);
    return true;
}

// Copies the place between two loads of its version and starts over if a write was under way or
// came in between, so value, stamp and base belong together.
PlayedValueTable::SRead PlayedValueTable::Read(const SPlace& place) const
{
    SRead read;
    SHostPlayedEntry& entry = read.mLatest;
    for (;;)
    {
        const uint32_t before = place.mVersion.load(std::memory_order_acquire);
        if ((before & 1u) != 0)
            continue; // the writer is a few stores from done
        entry.mParamId = place.mKey.load(std::memory_order_relaxed);
        entry.mValue = FromBits(place.mValueBits.load(std::memory_order_relaxed));
        entry.mSequence = place.mSequence.load(std::memory_order_relaxed);
        entry.mStamp = place.mStamp.load(std::memory_order_relaxed);
        const uint32_t kind = place.mKind.load(std::memory_order_relaxed);
        read.mBase = FromBits(place.mBaseBits.load(std::memory_order_relaxed));
        read.mBaseSequence = place.mBaseSequence.load(std::memory_order_relaxed);
        read.mBaseStamp = place.mBaseStamp.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (place.mVersion.load(std::memory_order_relaxed) != before)
            continue;
        entry.mKind = static_cast<uint8_t>(kind);
        return read;
    }
}

void PlayedValueTable::TakeNewer(std::vector<SHostPlayedEntry>& newer)
{
    newer.clear();
    const uint32_t used = mUsedCount.load(std::memory_order_acquire);
    for (uint32_t index = 0; index < used; ++index)
    {
        const uint32_t place = mUsed[index].load(std::memory_order_relaxed);
        // Claimed before it was counted: its key is set.
        const SRead read = Read(mPlaces[place]);
        SHostPlayedEntry entry = read.mLatest;
        // A place is skipped when its latest stamp was already taken, here or through Passes.
        if (entry.mStamp == 0 || entry.mStamp <= mTaken[place])
            continue;
        // The base the latest value stands on, unless it was taken already (the ring brought it).
        entry.mHasBase = read.mBaseStamp > mTaken[place];
        // With a base at stamp 5 and a move at stamp 7, a reader that had taken 4 gets the moved
        // value with that base and the base's sequence; one that had taken 6 gets the move alone.
        if (entry.mHasBase)
        {
            entry.mBase = read.mBase;
            entry.mSequence = read.mBaseSequence;
        }
        mTaken[place] = entry.mStamp;
        newer.push_back(entry);
    }
    // Places are visited in the order they were claimed, so sorting by stamp restores the order of
    // playing.
    std::sort(newer.begin(), newer.end(), [](const SHostPlayedEntry& left, const SHostPlayedEntry& right) {
        return left.mStamp < right.mStamp;
    });
}

bool PlayedValueTable::Passes(const SHostPlayedEntry& entry)
{
    // Not stamped: the table had no place for it, and only the ring carries it.
    if (entry.mStamp == 0)
        return false;
    const std::size_t place = Find(entry.mParamId);
    if (place == kPlaces || mPlaces[place].mKey.load(std::memory_order_acquire) != entry.mParamId)
        return false;
    // After TakeNewer took stamp 7, ring entries stamped 5 and 7 are passed over, while 8 is
    // applied and becomes the stamp taken.
    if (entry.mStamp <= mTaken[place])
        return true;
    mTaken[place] = entry.mStamp;
    return false;
}
} // namespace WrapperLib
