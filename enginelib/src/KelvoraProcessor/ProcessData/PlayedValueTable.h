#pragma once

// The latest value the audio side played or moved for each host parameter, beside the played
// ring. The ring keeps the order of the blocks' values and has no room once the message thread
// is held back long enough; the table keeps each parameter's last one whatever the ring
// dropped, and is read in one short pass (inside a host's call, before a state is taken).
// Each written value carries a stamp: what a read of the table took, the ring's older entries
// of that parameter no longer bring back. One writing thread (the one that processes slot 0),
// one reading thread (the message thread); made once, it never allocates.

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
    PlayedValueTable(const PlayedValueTable&) = delete;
    PlayedValueTable& operator=(const PlayedValueTable&) = delete;

    // Audio side: the entry becomes its parameter's latest, stamped after every earlier one
    // (entry.mStamp is set). False when no place is left for another parameter (the ring alone
    // carries it then).
    bool Write(SHostPlayedEntry& entry);

    // Message thread: the latest entries not taken yet, oldest first, into `newer`; each is taken.
    void TakeNewer(std::vector<SHostPlayedEntry>& newer);
    // Message thread, for an entry of the ring: true when what was taken of its parameter is this
    // entry or a later one (it is passed over); false when it is to be applied, and taken now.
    bool Passes(const SHostPlayedEntry& entry);
    // Message thread: the number of entries written so far (changes with every write).
    uint32_t Writes() const { return mWrites.load(std::memory_order_acquire); }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    struct SPlace
    {
        std::atomic<uint32_t> mKey{kEmpty};
        // Odd while the writer writes the fields below.
        std::atomic<uint32_t> mVersion{0};
        std::atomic<uint32_t> mValueBits{0};
        std::atomic<uint32_t> mBaseBits{0};
        std::atomic<uint32_t> mSequence{0};
        std::atomic<uint32_t> mStamp{0};
        std::atomic<uint32_t> mKind{0}; // kind in the low byte, bit 8: has a base
    };
    std::size_t Find(uint32_t id) const;
    SHostPlayedEntry Read(const SPlace& place) const;

    std::unique_ptr<SPlace[]> mPlaces;
    // The places in use, in the order they were claimed; the count published last.
    std::unique_ptr<std::atomic<uint32_t>[]> mUsed;
    std::atomic<uint32_t> mUsedCount{0};
    std::atomic<uint32_t> mWrites{0};
    // Audio side: the last stamp handed out (0 is none).
    uint32_t mLastStamp = 0;
    // Message thread: the stamp taken of each place.
    std::vector<uint32_t> mTaken;
};
} // namespace WrapperLib
