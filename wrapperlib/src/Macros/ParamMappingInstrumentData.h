#pragma once

// The mapping XML in memory: families and their pages of destinations, conditions, default
// macros and the per-instrument rules, and the readers of the destination holders.

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace WrapperLib
{
// Texts, evaluated by whoever applies the range; empty means "the applier's default".
struct MappingRange
{
    std::string mMin;
    std::string mMax;
    std::string mEnvYMin;
    std::string mEnvXMid;
    std::string mEnvYMid;
    std::string mEnvYMax;
    std::vector<std::string> mEnvSteps; // at most kMaxEnvelopeSteps
};

// Another destination while a tested parameter passes a test; -1 in a float means no test.
struct MappingCondition
{
    std::string mIf;
    float mValue = -1.0f;
    float mGreaterThan = -1.0f;
    float mLessThan = -1.0f;
    float mDiscreteValue = -1.0f;
    float mNotDiscreteValue = -1.0f;
    bool mSampleActive = false;
    std::string mParam;
    std::string mDisplayName;
    std::string mAndIf;
    float mAndDiscreteValue = -1.0f;
    float mAndNotDiscreteValue = -1.0f;
    float mAndValue = -1.0f;
    float mAndNotValue = -1.0f;
    float mAndGreaterThan = -1.0f;
    float mAndLessThan = -1.0f;
    std::string mAnd2If;
    float mAnd2Value = -1.0f;
    float mAnd2NotValue = -1.0f;
    float mAnd2DiscreteValue = -1.0f;
    float mAnd2NotDiscreteValue = -1.0f;
    std::string mElseParam;
    std::string mElseDisplayName;
    MappingRange mRange;
};

struct MappingLayout
{
    std::string mName;  // the controller model's item text
    std::string mParam; // the destination while that model is connected
};

// One destination of a page.
struct Mapping
{
    std::string mName;
    std::string mDisplayName;
    bool mSelectable = true;
    MappingRange mRange;
    std::vector<MappingCondition> mConditions;
    std::vector<MappingLayout> mLayouts;
};

using MappingPage = std::vector<Mapping>;

// Param mapping types.
constexpr int32_t kMappingTypeDestinations = 0;
constexpr int32_t kMappingTypeInstrument = 1;
constexpr int32_t kMappingTypeSlot = 2;

// Destination slots other than a slot number.
constexpr int32_t kDestSlotCurrent = -1;
constexpr int32_t kDestSlotAny = -2;

struct MappingFamily
{
    MappingFamily(std::string name, int32_t type, int32_t destSlot, bool defaultMapping,
                  std::array<std::string, 3> slotPrefixes)
        : mName(std::move(name)), mType(type), mDefaultMapping(defaultMapping),
          mSlotPrefixes(std::move(slotPrefixes)), mDestSlot(destSlot)
    {
    }

    std::string mName;
    int32_t mType;
    std::vector<MappingPage> mPages;
    bool mDefaultMapping;
    std::array<std::string, 3> mSlotPrefixes;
    int32_t mIndex = -1;
    int32_t mDestSlot;
};

struct DefaultMappingMacro
{
    std::vector<Mapping> mMappings;
    std::string mName;
    std::string mDisplayParamName;
};

struct ParamLink
{
    std::string mName;
    std::string mLinkedParam;
    float mLinkedValue = 0.0f;
    float mLinkedIfValue = -1.0f;
    std::string mLinkedParam2;
    float mLinkedValue2 = 1.0f;
    float mLinkedIfValue2 = -1.0f;
};

struct ParamNameAlias
{
    std::string mName;
    std::string mDisplayParamName;
};

struct DisplayRule
{
    std::string mParam;
    std::string mDisplayName;
    std::string mCondParam; // empty: always
    int32_t mCondDiscreteValue = -1;
};

// The number of instrument catalogue ids, the size of the per-instrument stores.
constexpr uint32_t kMappingInstrumentCount = 62;
constexpr size_t kMaxEnvelopeSteps = 31;
// Repetitions of one "block" or one "for", and the largest "slot" id, that a file may ask for.
constexpr int64_t kMaxMappingRepetitions = 1024;
constexpr uint64_t kMaxMappingSlotId = 15;

class ParamMappingInstrumentData
{
public:
    using Node = rapidxml::xml_node<char>;

    std::vector<ParamLink> mLinks;
    std::vector<ParamNameAlias> mNameAliases;
    std::vector<DisplayRule> mDisplayRules;
    std::vector<std::string> mBipolarParams;

    // Fills the mappings from the holder's "dest" children and replaces the four rule lists
    // of data; true when at least one destination was read. Format errors throw.
    static bool LoadDefaultParams(const Node* holder, std::vector<Mapping>& mappings,
                                  ParamMappingInstrumentData& data);
    // The "macro" children of a "defaultmappingmacro" element into lists[id]; an id above 61
    // throws std::out_of_range.
    static bool LoadDefaultMappingMacros(const Node* element,
                                         std::array<std::vector<DefaultMappingMacro>, kMappingInstrumentCount>& lists,
                                         std::array<ParamMappingInstrumentData, kMappingInstrumentCount>& data,
                                         uint32_t id);
    // The number of steps after the element's own are appended.
    static size_t LoadMappingRange(const Node* element, MappingRange& range);
    // IDX and IDX2 are -1 outside a "for".
    static bool LoadMappingCondition(const Node* element, MappingCondition& condition, int64_t idx,
                                     int64_t idx2);
};

// The catalogue name of an id for the reader's messages; empty beyond the catalogue.
std::string MappingInstrumentName(uint32_t id);
} // namespace WrapperLib
