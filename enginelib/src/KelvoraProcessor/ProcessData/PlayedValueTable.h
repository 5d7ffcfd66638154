#pragma once

// The latest value the audio side played or moved for each host parameter, beside the played
// ring. The ring keeps the order of the blocks' values and has no room once the message thread
// is held back long enough; the table keeps each parameter's last one whatever the ring
// dropped, and is read in one short pass (inside a host's call, before a state is taken).
// Each written value carries a stamp: what a read of the table took, the ring's older entries
// of that parameter no longer bring back. Beside its latest value each parameter keeps the
// latest base the host played it at (a macro's move after it carries none): a read that takes
// the move brings that base with it, which the ring's skipped entry held. Stamps are 64 bits:
// at any rate a host plays they never come round. One writing thread (the one that processes
// slot 0), one reading thread (the message thread); made once, it never allocates.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace WrapperLib
{
class PlayedValueTable
{
public:
    // Parameters it can hold; a power of two, twice the host parameters a product declares.
    static constexpr std::size_t kPlaces = 8192;

    PlayedValueTable();
    // Its stamps handed out after lastStamp (tests start them where 32 bits would wrap).
    explicit PlayedValueTable(uint64_t lastStamp);
    PlayedValueTable(const PlayedValueTable&) = delete;
    PlayedValueTable& operator=(const PlayedValueTable&) = delete;

    // Audio side: the entry becomes its parameter's latest, stamped after every earlier one
    // (entry.mStamp is set). False when no place is left for another parameter (the ring alone
    // carries it then).
    bool Write(SHostPlayedEntry& entry);

    // Message thread: the latest entries not taken yet, oldest first, into `newer`; each is taken.
    // An entry whose parameter's base was played after what was taken carries that base, with
    // its sequence, whatever the latest value's kind.
    void TakeNewer(std::vector<SHostPlayedEntry>& newer);
    // Message thread, for an entry of the ring: true when what was taken of its parameter is this
    // entry or a later one (it is passed over); false when it is to be applied, and taken now.
    bool Passes(const SHostPlayedEntry& entry);
    // Message thread: the number of entries written so far (changes with every write).
    uint32_t Writes() const { return mWrites.load(std::memory_order_acquire); }
    // Audio side: the next stamp comes `count` later, as after that many writes of a parameter
    // never read (tests reach the stamps' far range without the writes).
    void SkipStamps(uint64_t count) { mLastStamp += count; }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    struct SPlace
    {
        std::atomic<uint32_t> mKey{kEmpty};
        // Odd while the writer writes the fields below.
        std::atomic<uint32_t> mVersion{0};
        std::atomic<uint32_t> mValueBits{0};
        std::atomic<uint32_t> mSequence{0};
        std::atomic<uint64_t> mStamp{0};
        std::atomic<uint32_t> mKind{0};
        // The latest base played, kept through the moves after it; mBaseStamp 0: none.
        std::atomic<uint32_t> mBaseBits{0};
        std::atomic<uint32_t> mBaseSequence{0};
        std::atomic<uint64_t> mBaseStamp{0};
    };
    // A place as read: its latest entry, and its kept base.
    struct SRead
    {
        SHostPlayedEntry mLatest;
        float mBase = 0.0f;
        uint32_t mBaseSequence = 0;
        uint64_t mBaseStamp = 0;
    };
    std::size_t Find(uint32_t id) const;
    SRead Read(const SPlace& place) const;

    std::unique_ptr<SPlace[]> mPlaces;
    // The places in use, in the order they were claimed; the count published last.
    std::unique_ptr<std::atomic<uint32_t>[]> mUsed;
    std::atomic<uint32_t> mUsedCount{0};
    std::atomic<uint32_t> mWrites{0};
    // Audio side: the last stamp handed out (0 is none).
    uint64_t mLastStamp = 0;
    // Message thread: the stamp taken of each place.
    std::vector<uint64_t> mTaken;
};
} // namespace WrapperLib
