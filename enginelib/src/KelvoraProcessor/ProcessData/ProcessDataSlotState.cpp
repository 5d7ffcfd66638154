// The process-data manager's per-slot state beside the rings: value caches, feedback streams
// and the part settings read from slot 0's mandatory parameters.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/Params/ParamId.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace WrapperLib
{
namespace
{
// An id is its slot times this size plus the parameter's index, with bit 31 set for internal
// parameters: internal index 5 of slot 2 is 0x80000000 | 120005.
constexpr uint32_t kIdSlotSize = 60000;
constexpr uint32_t kInternalIdBit = 0x80000000u;
} // namespace

void ProcessDataManager::SetSampleRate(double rate)
{
    for (auto& streams : mSlotQueues->mFeedbackStreams)
        for (const std::unique_ptr<FeedbackRingBuffer>& stream : streams)
            stream->SetSampleRate(rate);
}

// Growing keeps the streams that exist and fills the null places resize adds. Shrinking destroys
// the streams at the end, and pointers taken from GetFeedbackStream to those no longer hold.
void ProcessDataManager::ResizeFeedbackStreams(uint32_t slot, uint32_t count)
{
    if (slot >= kProcessDataSlotCount)
        return;
    std::vector<std::unique_ptr<FeedbackRingBuffer>>& streams = mSlotQueues->mFeedbackStreams[slot];
    streams.resize(count);
    for (std::unique_ptr<FeedbackRingBuffer>& stream : streams)
        if (stream == nullptr)
            stream = std::make_unique<FeedbackRingBuffer>();
}

void ProcessDataManager::SetFeedbackStreamCount(uint32_t slot, uint32_t count, double rate)
{
    if (slot >= kProcessDataSlotCount)
        return;
    ResizeFeedbackStreams(slot, count);
    for (const std::unique_ptr<FeedbackRingBuffer>& stream : mSlotQueues->mFeedbackStreams[slot])
        stream->SetSampleRate(rate);
}

FeedbackRingBuffer* ProcessDataManager::GetFeedbackStream(uint32_t slot, uint32_t index)
{
    if (slot >= kProcessDataSlotCount || index >= mSlotQueues->mFeedbackStreams[slot].size())
        return nullptr;
    return mSlotQueues->mFeedbackStreams[slot][index].get();
}

// Builds fresh tables and leaves the live cache alone, so the caller decides how they replace it.
// Table 0 holds the VST parameters, table 1 the internal ones. When the bulk read of a table
// fails, its parameters are read one by one, and one without a four-byte value leaves its entry as
// it was.
SlotCacheHandOver::Tables ProcessDataManager::ReadSlotParamCache(uint32_t slot)
{
    SlotCacheHandOver::Tables tables;
    for (int kind = 0; kind < 2; ++kind)
    {
        const bool isVst = kind == 0;
        std::vector<float>& cache = tables[static_cast<std::size_t>(kind)];
        cache.assign(mController->GetParamCount(slot, isVst), 0.0f);
        if (mController->ReadSlotParamFloats(slot, isVst, cache))
            continue;
        for (uint32_t index = 0; index < cache.size(); ++index)
        {
            const uint32_t id = (isVst ? 0u : kInternalIdBit) | (slot * kIdSlotSize + index);
            const void* data = nullptr;
            uint32_t size = 0;
            // Internal parameters holding data have no value to cache.
            if (mController->GetParamBytes(id, data, size) && size == sizeof(float) && data != nullptr)
                std::memcpy(&cache[index], data, sizeof(float));
        }
    }
    return tables;
}

void ProcessDataManager::ReadSlot0NotesOffIds()
{
    // In slot 0 a VST parameter's index is also its id (0 * 60000 + index), so the loop index
    // serves for both the lookup and the result. A name that is not found gives -1.
    auto findSlot0Id = [this](const char* name) {
        // Slot 0's parameters are found through its descriptors by name.
        for (uint32_t index = 0; index < mController->GetParamCount(0, true); ++index)
            if (mController->GetDescriptorFromParamId(index).mName == name)
                return static_cast<int32_t>(index);
        return -1;
    };
    mAllSoundsOffId = findSlot0Id("VST3_CtrlAllSoundsOff");
    mAllNotesOffId = findSlot0Id("VST3_CtrlAllNotesOff");
}

// Writes the cache in place, so it may run only while no block reads it. A missing controller, a
// slot out of range or a slot without an instrument leaves everything as it was.
void ProcessDataManager::InitSlotParamCache(uint32_t slot)
{
    if (mController == nullptr || slot >= mParamValueCache.size() || !mController->HasInstrument(slot))
        return;
    // Every reader is held: what was published before must not come over these values.
    mCacheHandOvers[slot].Drop();
    mParamValueCache[slot] = ReadSlotParamCache(slot);
    ReadSlot0NotesOffIds();
}

void ProcessDataManager::PublishSlotParamCache(uint32_t slot)
{
    // Slot 0 is written directly and its notes-off ids are read again, so this path needs the
    // readers held, as InitSlotParamCache does. The other slots hand their tables over instead. A
    // slot out of range also goes this way and is turned down there.
    if (slot == 0 || slot >= mParamValueCache.size())
    {
        InitSlotParamCache(slot);
        return;
    }
    if (mController == nullptr || !mController->HasInstrument(slot))
        return;
    // Slot 0's ids stay as they are: its block reads them meanwhile.
    mCacheHandOvers[slot].Publish(ReadSlotParamCache(slot));
}

// Turns a normalised value into a list position. With 5 items, 0.5 gives 2.5 and so item 2, or 0
// when centred; 1.0 gives 5, is held to item 4, and is 2 when centred. On the early returns
// outIndex keeps the caller's value.
void ProcessDataManager::GetMandatoryParamItemIndex(int32_t& outIndex, uint32_t m, bool centred)
{
    if (m >= kMandatoryParamCount || mController == nullptr)
        return;
    const int32_t id = mController->GetMandatoryParamId(0, m);
    if (id == -1)
        return;
    const uint32_t paramId = static_cast<uint32_t>(id);
    float value = -1.0f;
    const bool isFloat = mController->GetParamFloat(paramId, value);
    const bool isInternal = (paramId & kInternalIdBit) != 0;
    if (!isInternal && !isFloat)
        value = 0.0f;

    const ItemList* list = mController->GetDescriptorFromParamId(paramId).mItemList;
    const int32_t count = list == nullptr ? 0 : static_cast<int32_t>(list->mTexts.size());
    int32_t index = 0;
    if (count >= 1)
    {
        const double product = static_cast<double>(value) * count;
        // Converting a double outside the int32_t range is undefined, so the range is tested
        // first. NaN and both infinities take the minimum, which the clamp below turns into the
        // first item.
        index = (std::isfinite(product) && product >= std::numeric_limits<int32_t>::min() &&
                 product <= std::numeric_limits<int32_t>::max())
                    ? static_cast<int32_t>(product)
                    : std::numeric_limits<int32_t>::min();
        if (index > count - 1)
            index = count - 1;
        if (index < 0)
            index = 0;
    }
    // An even count has one more position above zero than below: 4 items run from -1 to 2. With no
    // items, -1 / 2 truncates to 0 and the result is 0.
    outIndex = centred ? index - (count - 1) / 2 : index;
}
} // namespace WrapperLib
