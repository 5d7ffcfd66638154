/*
 * Keeps the last written state of the process with a copy of its inputs, so that an equal capture
 * gets the same result again. Find compares field by field under the mutex; Keep replaces the copy
 * and the result in one locked step, so both belong together. The result is shared by pointer: one
 * already handed out outlives a later Keep or Clear.
 */
#include "wrapperlib/src/VST3/HostState/StateTextCache.h"

#include "enginelib/src/Params/ParamDescriptor.h"

#include <cstring>

namespace WrapperLib
{
StateTextCache& StateTextCache::Process()
{
    static StateTextCache cache;
    return cache;
}

// The caller holds mMutex, as Find does; no lock is taken here. Slots, names and kinds must agree
// in order, and the edited preset is compared last.
bool StateTextCache::Matches(const SStateInputs& inputs) const
{
    if (mWritten == nullptr || inputs.mEdited == nullptr || inputs.mModified != mModified ||
        inputs.mVersion != mVersion || inputs.mValues.size() != mValues.size())
        return false;
    for (size_t index = 0; index < mValues.size(); ++index)
    {
        const SStoredValue& now = inputs.mValues[index];
        const SKeptValue& kept = mValues[index];
        if (now.mSlot != kept.mSlot || now.mIsFloat != kept.mIsFloat || now.mKept != kept.mKept ||
            now.mDescriptor == nullptr || now.mDescriptor->mName != kept.mName)
            return false;
        // Bit for bit, as the values are written.
        if (now.mKept && (std::memcmp(&now.mValue, &kept.mValue, sizeof(float)) != 0 || now.mBytes != kept.mBytes))
            return false;
    }
    return SameContent(*inputs.mEdited, mEdited);
}

std::shared_ptr<const SWrittenState> StateTextCache::Find(const SStateInputs& inputs) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return Matches(inputs) ? mWritten : nullptr;
}

void StateTextCache::Keep(const SStateInputs& inputs, std::shared_ptr<const SWrittenState> written)
{
    if (inputs.mEdited == nullptr || written == nullptr)
        return;
    // Copied before the lock is taken: an entry without descriptor leaves the earlier state as it
    // was.
    std::vector<SKeptValue> values;
    values.reserve(inputs.mValues.size());
    for (const SStoredValue& value : inputs.mValues)
    {
        if (value.mDescriptor == nullptr)
            return;
        values.push_back({value.mDescriptor->mName, value.mSlot, value.mIsFloat, value.mKept, value.mValue, value.mBytes});
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mEdited = *inputs.mEdited;
    mModified = inputs.mModified;
    mVersion = inputs.mVersion;
    mValues = std::move(values);
    mWritten = std::move(written);
}

void StateTextCache::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mWritten = nullptr;
    mValues.clear();
    mEdited = JuceKelvoraLib::PresetData();
}
} // namespace WrapperLib
