/*
 * Compares and describes preset identities and derives what a preset is from its raw data: its
 * variation, its part instruments and the instrument that stands for it. Host multis are the
 * special case, since their slots say which instruments they play. FillInstrumentPartsFromSlots
 * copies that into the identity, where IsTwoPartMulti and GetEffectiveInstrument read it, so it
 * has to run again after the slots change. It takes the slots' variation indices as they stand and
 * does not compute them.
 */
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "enginelib/src/Params/InstrumentKinds.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
constexpr int32_t kSingleOrMultiInstrument = 7;
constexpr int32_t kHostProductInstrument = WrapperLib::kInstrumentQuodeckV;
constexpr int32_t kOlderHostProductInstrument = 1;

// Instrument indices are signed in the records, so a negative one is ruled out before the cast to
// the unsigned id.
bool IsHostMulti(int32_t instrument)
{
    return instrument >= 0 && IsHostMultiInstrument(static_cast<InstrumentId>(instrument));
}

void LogMissingSlot(unsigned slot, size_t slotCount)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kInfo, "Cannot get instrument on slot ",
                                      slot, " - only ", slotCount, " slots availables");
}
} // namespace

// Pack comes before name and both are strings, so swapped arguments compile without an error.
PresetDataId::PresetDataId(const std::string& pack, const std::string& name,
                           const std::string& type, const std::string& soundDesigner,
                           int32_t mode)
    : mName(name), mPack(pack), mSoundDesigner(soundDesigner), mMode(mode), mType(type)
{
}

// A new descriptive member has to be added here by hand. The favourite mark and the save time take
// part, so a copy that differs only in its favourite mark compares unequal.
bool PresetDataId::operator==(const PresetDataId& other) const
{
    return mName == other.mName && mSoundDesigner == other.mSoundDesigner &&
           mPack == other.mPack && mType == other.mType && mSubtype == other.mSubtype &&
           mInstrumentIndex == other.mInstrumentIndex && mFavorite == other.mFavorite &&
           mCharacteristics == other.mCharacteristics && mComment == other.mComment &&
           mFactory == other.mFactory && mSaveTime == other.mSaveTime &&
           mInstrumentVersion == other.mInstrumentVersion &&
           mLegacyFlag1 == other.mLegacyFlag1 && mLegacyFlag2 == other.mLegacyFlag2 &&
           mLegacyFlag3 == other.mLegacyFlag3 && mMode == other.mMode && mTags == other.mTags;
}

std::string PresetDataId::ToDisplayString() const
{
    const std::string instrument =
        mInstrumentIndex < 0 ? std::string() : GetInstrumentName(static_cast<InstrumentId>(mInstrumentIndex));
    return mName + " [" + mType + "][" + instrument + "]";
}

bool PresetData::ComputeVariationIndex()
{
    // Reset first, so an instrument without a table entry or a missing value leaves 0 and not the
    // index of an earlier call.
    mId.mVariationIndex = 0;
    const SInstrumentVariation* variation =
        mId.mInstrumentIndex >= 0
            ? FindInstrumentVariation(static_cast<InstrumentId>(mId.mInstrumentIndex))
            : nullptr;
    if (variation == nullptr)
        return true; // no variation parameter: the mode stays as it was read
    const auto value = mValues.find(variation->mParamName);
    if (value == mValues.end())
        return false;
    mId.mVariationIndex = GetVariationIndex(*variation, value->second);
    // This instrument's variation chooses between its single and multi modes; without a
    // variation table entry there is nothing to choose from, and a Multi stays a Multi.
    if (mId.mInstrumentIndex == kSingleOrMultiInstrument)
        mId.mMode = mId.mVariationIndex != 0 ? 1 : 0;
    return true;
}

void PresetData::FillInstrumentPartsFromSlots()
{
    if (!IsHostMulti(mId.mInstrumentIndex))
        return;
    const size_t count = mSlotIds.size();
    auto instrumentOf = [&](size_t slot) -> uint32_t {
        if (slot > count)
        {
            LogMissingSlot(static_cast<unsigned>(slot), count);
            return 0;
        }
        return static_cast<uint32_t>(mSlotIds[slot - 1].mInstrumentIndex);
    };
    auto variationOf = [&](size_t slot) -> int32_t {
        if (slot > count)
        {
            LogMissingSlot(static_cast<unsigned>(slot), count);
            return -1;
        }
        // An index not yet computed (-1) becomes 0, which keeps -1 in the result for a slot that
        // does not exist. With a single slot, part 2 ends as instrument 0 with variation -1.
        return std::max<int32_t>(0, mSlotIds[slot - 1].mVariationIndex);
    };
    mId.mInstrumentPart1 = instrumentOf(1);
    mId.mInstrumentPart2 = instrumentOf(2);
    mId.mInstrumentPart1VariationIdx = variationOf(1);
    mId.mInstrumentPart2VariationIdx = variationOf(2);
}

int32_t PresetData::GetEffectiveInstrument() const
{
    if (!IsHostMulti(mId.mInstrumentIndex))
        return mId.mInstrumentIndex;
    // A two-part multi is represented by this product's own entry, 51. Otherwise the first
    // non-zero part wins: on host 60, parts 3 and 9 give 51 in mode 1 but 3 in mode 0, and parts 0
    // and 9 give 9.
    if (IsTwoPartMulti())
        return static_cast<int32_t>(kThisInstrumentId);
    if (mId.mInstrumentPart1 != 0)
        return static_cast<int32_t>(mId.mInstrumentPart1);
    if (mId.mInstrumentPart2 != 0)
        return static_cast<int32_t>(mId.mInstrumentPart2);
    // The slots are the fallback when both parts are 0. Two must exist because the code below may
    // read either.
    if (mSlotIds.size() < 2)
        return 0;
    if (mSlotIds[0].mInstrumentIndex != 0)
        return mSlotIds[0].mInstrumentIndex;
    return mSlotIds[1].mInstrumentIndex;
}

int32_t PresetData::GetSingleInstrument() const
{
    // In mode 1 the host itself is the answer. In other modes the first slot alone decides, with
    // no move to the second slot when it holds 0.
    if (!IsHostMulti(mId.mInstrumentIndex) || mId.mMode == 1)
        return mId.mInstrumentIndex;
    if (mSlotIds.size() < 2)
        return 0;
    return mSlotIds[0].mInstrumentIndex;
}

int32_t PresetData::GetSlotInstrument(unsigned slot) const
{
    if (slot == 0)
        return mId.mInstrumentIndex;
    if (slot > mSlotIds.size())
    {
        LogMissingSlot(slot, mSlotIds.size());
        return 0;
    }
    return mSlotIds[slot - 1].mInstrumentIndex;
}

bool PresetData::IsTwoPartMulti() const
{
    // Only mode 1 on one of these two host products qualifies; another host instrument fails even
    // with both parts set.
    return mId.mMode == 1 &&
           (mId.mInstrumentIndex == kHostProductInstrument ||
            mId.mInstrumentIndex == kOlderHostProductInstrument) &&
           mId.mInstrumentPart1 != 0 && mId.mInstrumentPart2 != 0;
}

// The instrument is passed separately and id.mInstrumentIndex is not consulted. A factory identity
// has both versions overwritten at each call, while any other keeps its first version.
void PresetData::StampQDVersion(int32_t instrumentIndex, PresetDataId& id)
{
    if (instrumentIndex != kHostProductInstrument)
        return;
    id.mQDVersionLast = kProgramVersion;
    if (id.mFactory)
        id.mQDVersionFirst = kProgramVersion;
}

} // namespace JuceKelvoraLib
