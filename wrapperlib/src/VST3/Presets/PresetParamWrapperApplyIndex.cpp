// A load's stored values found at once: the ids it applies, ordered by their keys, walked
// beside the preset's sorted maps, one comparison a step instead of one search per id.

#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"

#include <algorithm>

namespace WrapperLib
{
// Rebuilds the part of the index that outlasts a load. mKeys and mIsFloat run parallel to ids,
// while mByKey holds only positions that resolved: an id naming no parameter keeps an empty key
// and is never looked up.
void PresetParamWrapper::OrderByKey(const std::vector<unsigned>& ids, const std::vector<const void*>& tables)
{
    SApplyIndex& index = mApplyIndex;
    index.mIds = ids;
    index.mTables = tables;
    index.mKeys.assign(ids.size(), std::string());
    index.mIsFloat.assign(ids.size(), false);
    index.mByKey.clear();
    for (size_t position = 0; position < ids.size(); ++position)
    {
        SPresetParam param;
        if (!Resolve(ids[position], param))
            continue;
        index.mKeys[position] = param.Key();
        index.mIsFloat[position] = param.mDescriptor->mDefaultValue.IsFloat();
        index.mByKey.push_back(static_cast<uint32_t>(position));
    }
    // The walk in BeginApplying only moves forward, so this order must be the same as that of the
    // preset's maps.
    std::stable_sort(index.mByKey.begin(), index.mByKey.end(),
                     [&index](uint32_t a, uint32_t b) { return index.mKeys[a] < index.mKeys[b]; });
}

void PresetParamWrapper::BeginApplying(const JuceKelvoraLib::PresetData& preset, const std::vector<unsigned>& ids)
{
    SApplyIndex& index = mApplyIndex;
    // Until the new index is complete, IndexedPosition must answer false, and each value is then
    // searched by key.
    index.mPreset = nullptr;
    // The keys come from the slots' tables: the order holds while the ids and tables do.
    const InstrumentParamDescProxy& descriptors = mController->GetDescProxy();
    // One entry per slot, null for a slot without an instrument, so that an instrument added,
    // removed or exchanged for one with another table makes the comparison below fail.
    std::vector<const void*> tables;
    for (uint32_t slot = 0; slot < descriptors.GetSlotCount() && slot < BaseController::kSlotCount; ++slot)
        tables.push_back(descriptors.HasInstrument(slot) ? &descriptors.GetInstrumentParamDesc(slot) : nullptr);
    if (ids != index.mIds || tables != index.mTables)
        OrderByKey(ids, tables);

    index.mFloats.assign(ids.size(), nullptr);
    index.mTexts.assign(ids.size(), nullptr);
    auto floats = preset.mValues.begin();
    auto texts = preset.mStringValues.begin();
    // Two cursors, one per map, never step back. With keys "a", "c" and a map holding "b", "c",
    // the key "a" stops at "b" and stays null, then "c" passes "b" and matches. A match does not
    // advance the cursor, so a repeated key finds the same entry again.
    for (const uint32_t position : index.mByKey)
    {
        const std::string& key = index.mKeys[position];
        if (index.mIsFloat[position])
        {
            while (floats != preset.mValues.end() && floats->first < key)
                ++floats;
            if (floats != preset.mValues.end() && floats->first == key)
                index.mFloats[position] = &floats->second;
        }
        else
        {
            while (texts != preset.mStringValues.end() && texts->first < key)
                ++texts;
            if (texts != preset.mStringValues.end() && texts->first == key)
                index.mTexts[position] = &texts->second;
        }
    }
    index.mNext = 0;
    // Set last, once the values are in place. They are pointers into the preset's maps, so the
    // preset must stay alive and keep its entries until EndApplying.
    index.mPreset = &preset;
}

void PresetParamWrapper::EndApplying()
{
    mApplyIndex.mPreset = nullptr;
}

bool PresetParamWrapper::IndexedPosition(const JuceKelvoraLib::PresetData& preset, unsigned paramId, size_t& position)
{
    SApplyIndex& index = mApplyIndex;
    // Answers only for the very preset object given to BeginApplying and for its ids in the order
    // given there. With ids 7, 9, 12 and 7 next, a request for 12 returns false without moving on,
    // and the caller searches by key.
    if (index.mPreset != &preset || index.mNext >= index.mIds.size() || index.mIds[index.mNext] != paramId)
        return false;
    position = index.mNext++;
    return true;
}
} // namespace WrapperLib
