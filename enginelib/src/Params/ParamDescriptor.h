#pragma once

#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamValue.h"
#include "enginelib/src/Params/Version.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
// Behaviour flags of ParamDescriptor::mFlags (bits above 16 carry no meaning).
constexpr uint64_t kSavedInState = 0x1;
constexpr uint64_t kSavedInPreset = 0x2;
constexpr uint64_t kSavedInPrefFile = 0x4;
constexpr uint64_t kNotSetModified = 0x8;
constexpr uint64_t kIgnoreOnLoad = 0x10;
constexpr uint64_t kIsFileIndexer = 0x20;
constexpr uint64_t kIsAudioSampleObject = 0x40;
constexpr uint64_t kIsAudioSamplePath = 0x80;
constexpr uint64_t kResetOnLoad = 0x100;
constexpr uint64_t kVariableSize = 0x200;
constexpr uint64_t kOptimizeSave = 0x400;
constexpr uint64_t kOptimizeLoad = 0x800;
constexpr uint64_t kHideOnMono = 0x1000;
constexpr uint64_t kHistoryIgnoreFromUI = 0x2000;
constexpr uint64_t kHistoryIgnoreFromProcessor = 0x4000;
constexpr uint64_t kSavedInPresetIfUserChangeMacro = 0x8000;
constexpr uint64_t kMidiAssignable = 0x10000;
constexpr uint64_t kDefaultParamFlags = kSavedInState | kSavedInPreset | kMidiAssignable;

// Values of ParamDescriptor::mVstFlags, the host parameter flags word. Bit 0 is the
// can-be-automated bit that readers test.
constexpr int32_t kVstNoFlag = 0;
constexpr int32_t kVstCanAutomate = 1;
constexpr int32_t kVstReadOnly = 2;
// The host's hidden bit: a host lists such a parameter nowhere a user sees.
constexpr int32_t kVstHidden = 16;
constexpr int32_t kVstMidiCCHelper = kVstHidden;
// A reserved parameter only the plug-in itself drives (hardware browsing through MIDI learn):
// no host automates or shows it.
constexpr int32_t kVstHiddenReadOnly = kVstReadOnly | kVstHidden;
constexpr int32_t kVstMeterValue = 34;
constexpr int32_t kVstProgramChange = 0x8000;
constexpr int32_t kVstBypass = 0x10001;

// The entries of a list parameter. Owned by the instrument table that created it;
// descriptors and parameters only point at it.
struct ItemList
{
    std::vector<std::string> mTexts;
    // The value sent to the processor for each item, parallel to mTexts.
    std::vector<int32_t> mProcessorValues;
    // While true the loader numbers the items 0, 1, 2...; false once an item gives its own.
    bool mAutomaticValues = true;
};

// An item list that applies from a description version on.
struct VersionedItemList
{
    Version mVersion;
    ItemList* mItemList = nullptr; // owned by the table
    MappingTools::PotardMapping mMapping;
};

// Everything the system knows about one parameter. Plain data: copies are deep except for
// the item lists and the mapping curves, which are shared; nothing here owns them.
// After loading, descriptors are shared by every plug-in instance of the process and read
// by the audio thread: instance-specific changes belong in InstrumentParamDescProxy's
// overrides, never in the descriptor.
struct ParamDescriptor
{
    ParamDescriptor();
    ParamDescriptor(const ParamDescriptor&) = default;
    ParamDescriptor& operator=(const ParamDescriptor&) = default;
    // The source's default value becomes the float 0.
    ParamDescriptor(ParamDescriptor&&) noexcept = default;
    ParamDescriptor& operator=(ParamDescriptor&&) noexcept = default;
    ~ParamDescriptor() = default;

    // The item texts, or a shared empty list without an item list.
    const std::vector<std::string>& GetItemTexts() const;
    // The items' processor values, or a shared empty list.
    const std::vector<int32_t>& GetItemProcessorValues() const;
    // Bit 0 of mVstFlags set and fewer than two mappings.
    bool IsAutomatable() const;

    std::string mMidiPrefixName;
    bool mMappable = false;
    std::string mMappingParamName;
    int32_t mNbMapping = 1;
    int32_t mMappedSlot = -1;
    bool mMapAssignable = false;
    bool mIsMappingParam = false;
    bool mIsMappingAmountParam = false;
    bool mIsMappingAmountEnvParam = false;
    bool mIsMappingBaseValueParam = false;
    bool mIsMappingTotalValueParam = false;
    bool mIsMappingMinValueParam = false;
    bool mIsMappingMaxValueParam = false;
    int32_t mMappingIndex = -1;
    bool mIsMacroNameParam = false;
    std::string mMappableParamName;
    uint32_t mReversedLinkParamId = kInvalidParamId;
    bool mHasItems = false;
    float mRpnScaleFactor = 1.0f;
    ItemList* mItemList = nullptr; // owned by the table
    std::vector<VersionedItemList> mVersionedItemLists; // ascending versions
    ParamValue mDefaultValue{0.5f};
    bool mResetable = false;
    float mResetValueNorm = 0.5f;
    int32_t mVstFlags = kVstCanAutomate;
    std::string mName;        // key of the table's name map, prefixes included
    std::string mDisplayName; // title shown to the host
    std::string mUnit;
    std::string mTextDesc;
    MappingTools::PotardMapping mMapping;
    int32_t mSingleId = -1;
    int32_t mVstUnitId = 0;
    uint64_t mFlags = kDefaultParamFlags;
    bool mEngineListener = false;
    bool mCanLoseMessageFromProcessor = false;
    bool mIsStream = false;
    int32_t mStreamIndex = 0; // read only when mIsStream
    int32_t mProcessorId = -1;
    std::string mProcessorParamName;
    int32_t mProcessorParamIndex = -1;
    bool mTransmittedToProcessor = true;
};
} // namespace WrapperLib
