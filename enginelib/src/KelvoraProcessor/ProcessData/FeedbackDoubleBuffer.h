#pragma once

#include "enginelib/src/Params/ParamValue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace WrapperLib
{
class PlugInHandler;

// One parameter whose value the processor computes and the message thread follows.
struct FeedbackRequest
{
    FeedbackRequest() = default;
    // Heap data values get a reading block of their capacity here, on the message thread,
    // so that the audio side never allocates to read an answer.
    FeedbackRequest(int32_t descriptorIndex, uint32_t processorParamIndex, const ParamValue& value);

    int32_t mDescriptorIndex = 0; // bit 31 set: an internal parameter
    uint32_t mProcessorParamIndex = 0;
    ParamValue mValue;            // the last answer
    std::vector<uint8_t> mReadBlock;
};

struct SlotFeedbackRequests
{
    std::vector<FeedbackRequest> mAlways;       // polled in every poll
    std::vector<FeedbackRequest> mWhileVisible; // polled only while the editor shows the slot
};

// Where the audio side leaves the processors' answers and the message thread takes them:
// two request tables exchanged under per-slot locks that the audio side only ever tries.
class LockFreeDoubleBuffer
{
public:
    static constexpr uint32_t kMaxSlots = 3;
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kWriter = 1;
    static constexpr int32_t kReader = 2;

    // Message thread, before processing: slotCount empty slots, locks free, nothing published.
    void Init(uint32_t slotCount);
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(mBack.size()); }

    // Audio side. False, touching nothing, when the slot has no handler or its lock is
    // busy: the caller keeps the slot due and tries again in the next block.
    bool Poll(uint32_t slot, PlugInHandler* handler, bool editorVisible);

    // Message thread: the newest complete answers. Without a poll since the last call the
    // same table comes back and no lock is taken. Valid until the next call.
    const std::vector<SlotFeedbackRequests>& AcquireLatest();

    // The rebuild of the requests while binding (message thread): LockAll, then per slot
    // ClearSlot, AddRequest and PublishSlot, then UnlockAll.
    void LockAll();
    void UnlockAll();
    void ClearSlot(uint32_t slot);
    void AddRequest(uint32_t slot, bool always, const FeedbackRequest& request);
    // Gives the front table the slot's requests as built in the back table.
    void PublishSlot(uint32_t slot);
    // The back table's requests of a slot, for the rebuild to fill in binding values.
    SlotFeedbackRequests& GetBackSlot(uint32_t slot) { return mBack[slot]; }

private:
    void LockEvery(int32_t state);
    void ReleaseEvery();

    std::array<std::atomic<int32_t>, kMaxSlots> mElementLock{};
    std::atomic<bool> mPublished{false};
    std::vector<SlotFeedbackRequests> mBack;
    std::vector<SlotFeedbackRequests> mFront;
};

// When the mixer polls feedback: about every 30 ms of processed samples, never offline.
class FeedbackPollTiming
{
public:
    static constexpr int32_t kInitialPeriod = 1320;

    void SetSampleRate(double rate);
    // Counts one block; when more than a period has gone by, every one of slotCount slots
    // becomes due.
    void Advance(int32_t blockSize, bool offline, uint32_t slotCount);
    bool IsDue(uint32_t slot) const { return slot < mDue.size() && mDue[slot]; }
    // The slot's poll ran; a slot that could not be polled stays due.
    void Polled(uint32_t slot);
    int32_t GetPeriod() const { return mFeedbackPeriod; }

private:
    int32_t mFeedbackPeriod = kInitialPeriod;
    int32_t mSamplesSinceFeedback = 0;
    std::array<bool, LockFreeDoubleBuffer::kMaxSlots> mDue{};
};
} // namespace WrapperLib
