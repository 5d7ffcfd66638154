/*
 * Decides whether two preset records have the same content, so that one written text can stand for
 * both. The comparison of whole records hands their own identity, and through SameIds the
 * identities of slots and slot children, to the comparison of identities. Nothing is modified or
 * kept between calls, and the first difference found ends the work.
 */
#include "wrapperlib/src/VST3/HostState/StateInputs.h"

#include <cstring>

namespace WrapperLib
{
// A field added to the identity must be compared below, else two records that differ in it
// would share one written state.
#if defined(__x86_64__) && defined(__GLIBCXX__)
static_assert(sizeof(JuceKelvoraLib::PresetDataId) == 688, "compare the identity's new field in SameContent");
// The sizes hold for 64-bit x86 with libstdc++, hence the condition around them. The record's 832
// bytes are the identity's 688 plus 144: two maps of 48 and two vectors of 24. A grown identity
// therefore trips both assertions.
static_assert(sizeof(JuceKelvoraLib::PresetData) == 832, "compare the record's new field in SameContent");
#endif

// The transient flags count too: records that differ in nothing but mTransientFlag1 are not the
// same.
bool SameContent(const JuceKelvoraLib::PresetDataId& a, const JuceKelvoraLib::PresetDataId& b)
{
    return a.mName == b.mName && a.mPack == b.mPack && a.mInstrumentIndex == b.mInstrumentIndex &&
           a.mSoundDesigner == b.mSoundDesigner && a.mLegacyType == b.mLegacyType &&
           a.mDefaultType == b.mDefaultType && a.mCharacteristicList == b.mCharacteristicList &&
           a.mFactory == b.mFactory && a.mFavorite == b.mFavorite && a.mComment == b.mComment &&
           a.mSaveTime == b.mSaveTime && a.mInstrumentVersion == b.mInstrumentVersion &&
           a.mVariationIndex == b.mVariationIndex && a.mLegacyFlag1 == b.mLegacyFlag1 &&
           a.mLegacyFlag2 == b.mLegacyFlag2 && a.mLegacyFlag3 == b.mLegacyFlag3 && a.mMode == b.mMode &&
           a.mTransientFlag1 == b.mTransientFlag1 && a.mTransientFlag2 == b.mTransientFlag2 &&
           a.mHideInBrowser == b.mHideInBrowser && a.mProductIds == b.mProductIds && a.mExtraText == b.mExtraText &&
           a.mMetadata == b.mMetadata && a.mTags == b.mTags && a.mPlaylistPreset == b.mPlaylistPreset &&
           a.mPlaylistPresetMappingInitialized == b.mPlaylistPresetMappingInitialized &&
           a.mOriginalPackName == b.mOriginalPackName && a.mOriginalPresetName == b.mOriginalPresetName &&
           a.mInstrumentPart1 == b.mInstrumentPart1 && a.mInstrumentPart2 == b.mInstrumentPart2 &&
           a.mInstrumentPart1VariationIdx == b.mInstrumentPart1VariationIdx &&
           a.mInstrumentPart2VariationIdx == b.mInstrumentPart2VariationIdx && a.mQDVersionFirst == b.mQDVersionFirst &&
           a.mQDVersionLast == b.mQDVersionLast && a.mSubtype == b.mSubtype && a.mType == b.mType &&
           a.mCharacteristics == b.mCharacteristics;
}

namespace
{
// Order matters: the same identities in another sequence are a difference. Two empty lists are
// equal.
bool SameIds(const std::vector<JuceKelvoraLib::PresetDataId>& a, const std::vector<JuceKelvoraLib::PresetDataId>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t index = 0; index < a.size(); ++index)
        if (!SameContent(a[index], b[index]))
            return false;
    return true;
}

// Bit for bit: a NaN equals itself here, and 0 and -0 are told apart as the text tells them.
bool SameValues(const std::map<std::string, float>& a, const std::map<std::string, float>& b)
{
    // The loop tests only the left iterator for its end, so equal sizes are what keeps the right
    // one in range.
    if (a.size() != b.size())
        return false;
    // Maps iterate in key order, so equal maps pair up whatever the order of insertion. With keys
    // A, B against A, C the second step finds the difference.
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right)
        if (left->first != right->first || std::memcmp(&left->second, &right->second, sizeof(float)) != 0)
            return false;
    return true;
}
} // namespace

bool SameContent(const JuceKelvoraLib::PresetData& a, const JuceKelvoraLib::PresetData& b)
{
    if (!SameValues(a.mValues, b.mValues) || a.mStringValues != b.mStringValues || !SameContent(a.mId, b.mId) ||
        !SameIds(a.mSlotIds, b.mSlotIds) || a.mSlotChildren.size() != b.mSlotChildren.size())
        return false;
    // Children are compared slot by slot, with the equal outer sizes checked above. One child in
    // slot 0 against the same child in slot 1 fails at index 0, where the sizes are 1 and 0.
    for (size_t index = 0; index < a.mSlotChildren.size(); ++index)
        if (!SameIds(a.mSlotChildren[index], b.mSlotChildren[index]))
            return false;
    return true;
}
} // namespace WrapperLib
