#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackDoubleBuffer.h"

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace WrapperLib
{
namespace
{
// Asks the processor for one request and writes the answer in place; a refused or
// oversized answer leaves the last value.
void Ask(PlugInHandler& handler, FeedbackRequest& request)
{
    ParamValue& value = request.mValue;
    switch (value.GetKind())
    {
    case ParamValue::kFloat:
    {
        float result = 0.0f;
        if (handler.GetParameterValue(request.mProcessorParamIndex, &result))
            value.SetFloat(result);
        break;
    }
    case ParamValue::kInlineData:
    {
        uint8_t bytes[ParamValue::kInlineCapacity];
        uint32_t size = ParamValue::kInlineCapacity;
        if (handler.GetParameterData(request.mProcessorParamIndex, bytes, &size) &&
            size <= ParamValue::kInlineCapacity)
            value.SetData(bytes, size);
        break;
    }
    case ParamValue::kHeapData:
    {
        std::vector<uint8_t>& block = request.mReadBlock;
        uint32_t size = static_cast<uint32_t>(block.size());
        if (size != 0 && handler.GetParameterData(request.mProcessorParamIndex, block.data(), &size) &&
            size <= block.size())
            value.SetData(block.data(), size);
        break;
    }
    }
}

void AskAll(PlugInHandler& handler, std::vector<FeedbackRequest>& requests)
{
    for (FeedbackRequest& request : requests)
        Ask(handler, request);
}
// Both tables hold the same requests in the same order.
void CopyValues(const std::vector<FeedbackRequest>& from, std::vector<FeedbackRequest>& to)
{
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        to[i].mValue = from[i].mValue;
}
} // namespace

FeedbackRequest::FeedbackRequest(int32_t descriptorIndex, uint32_t processorParamIndex,
                                 const ParamValue& value)
    : mDescriptorIndex(descriptorIndex), mProcessorParamIndex(processorParamIndex), mValue(value)
{
    if (value.GetKind() == ParamValue::kHeapData)
        mReadBlock.resize(value.GetHeapCapacity());
}

void LockFreeDoubleBuffer::Init(uint32_t slotCount)
{
    slotCount = std::min(slotCount, kMaxSlots);
    mBack.assign(slotCount, SlotFeedbackRequests());
    mFront.assign(slotCount, SlotFeedbackRequests());
    for (std::atomic<int32_t>& lock : mElementLock)
        lock.store(kFree);
    mPublished.store(false);
}

bool LockFreeDoubleBuffer::Poll(uint32_t slot, PlugInHandler* handler, bool editorVisible)
{
    if (handler == nullptr || slot >= mBack.size())
        return false;
    int32_t expected = kFree;
    if (!mElementLock[slot].compare_exchange_strong(expected, kWriter))
        return false;
    SlotFeedbackRequests& requests = mBack[slot];
    AskAll(*handler, requests.mAlways);
    if (editorVisible)
        AskAll(*handler, requests.mWhileVisible);
    mPublished.store(true);
    mElementLock[slot].store(kFree);
    return true;
}

const std::vector<SlotFeedbackRequests>& LockFreeDoubleBuffer::AcquireLatest()
{
    if (!mPublished.load())
        return mFront;
    LockEvery(kReader);
    // Swapping each slot's storage, not requests: no copy, and the audio side's next poll
    // writes into the table the reader has just handed back. The outer tables themselves
    // never change after Init, because the audio side reads their size and elements before
    // it holds a slot's lock.
    for (size_t slot = 0; slot < mBack.size(); ++slot)
        std::swap(mBack[slot], mFront[slot]);
    // The table handed back holds an older frame; give it the newest answers, so that a
    // request the processor refuses next keeps its last answer rather than an older one.
    for (size_t slot = 0; slot < mBack.size(); ++slot)
    {
        CopyValues(mFront[slot].mAlways, mBack[slot].mAlways);
        CopyValues(mFront[slot].mWhileVisible, mBack[slot].mWhileVisible);
    }
    mPublished.store(false);
    ReleaseEvery();
    return mFront;
}

void LockFreeDoubleBuffer::LockAll()
{
    LockEvery(kWriter);
}

void LockFreeDoubleBuffer::UnlockAll()
{
    ReleaseEvery();
}

void LockFreeDoubleBuffer::ClearSlot(uint32_t slot)
{
    if (slot >= mBack.size())
        return;
    mBack[slot] = SlotFeedbackRequests();
    mFront[slot] = SlotFeedbackRequests();
}

void LockFreeDoubleBuffer::AddRequest(uint32_t slot, bool always, const FeedbackRequest& request)
{
    if (slot >= mBack.size())
        return;
    SlotFeedbackRequests& requests = mBack[slot];
    (always ? requests.mAlways : requests.mWhileVisible).push_back(request);
}

void LockFreeDoubleBuffer::PublishSlot(uint32_t slot)
{
    if (slot < mBack.size())
        mFront[slot] = mBack[slot];
}

void LockFreeDoubleBuffer::LockEvery(int32_t state)
{
    for (size_t i = 0; i < mBack.size(); ++i)
    {
        int32_t expected = kFree;
        while (!mElementLock[i].compare_exchange_strong(expected, state))
        {
            expected = kFree;
            sched_yield();
        }
    }
}

void LockFreeDoubleBuffer::ReleaseEvery()
{
    for (size_t i = 0; i < mBack.size(); ++i)
        mElementLock[i].store(kFree);
}

void FeedbackPollTiming::SetSampleRate(double rate)
{
    mFeedbackPeriod = static_cast<int32_t>(static_cast<float>(rate) * 0.03f);
    mSamplesSinceFeedback = 0;
}

void FeedbackPollTiming::Advance(int32_t blockSize, bool offline, uint32_t slotCount)
{
    if (offline)
        return;
    mSamplesSinceFeedback += blockSize;
    if (mSamplesSinceFeedback <= mFeedbackPeriod)
        return;
    for (uint32_t j = 0; j < std::min<uint32_t>(slotCount, LockFreeDoubleBuffer::kMaxSlots); ++j)
        mDue[j] = true;
    // A period of 0 (no rate yet) would never leave the loop.
    if (mFeedbackPeriod <= 0)
    {
        mSamplesSinceFeedback = 0;
        return;
    }
    do
        mSamplesSinceFeedback -= mFeedbackPeriod;
    while (mSamplesSinceFeedback > mFeedbackPeriod);
}

void FeedbackPollTiming::Polled(uint32_t slot)
{
    if (slot < mDue.size())
        mDue[slot] = false;
}
} // namespace WrapperLib
