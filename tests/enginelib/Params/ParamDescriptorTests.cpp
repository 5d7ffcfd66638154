/*
 * Checks the descriptor record by itself: its default values, what copying and moving do to its
 * members, and the rule that decides whether it can be automated. Item lists are held through
 * plain pointers to objects owned elsewhere, so the copy test controls their lifetime on its own.
 * The default value can hold either a float or a block of data, and its comparisons cover both.
 */
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParameterDescriptors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace WrapperLib;

TEST(ParamDescriptorTest, DefaultsAreThoseOfAnUndescribedParameter)
{
    const ParamDescriptor d;
    EXPECT_EQ(d.mVstFlags, 1);
    EXPECT_EQ(d.mFlags, kSavedInState | kSavedInPreset | kMidiAssignable);
    EXPECT_EQ(d.mFlags, 0x10003u);
    EXPECT_TRUE(d.mTransmittedToProcessor);
    for (int32_t field : {d.mProcessorParamIndex, d.mProcessorId, d.mSingleId, d.mMappedSlot,
                          d.mMappingIndex})
        EXPECT_EQ(field, -1);
    EXPECT_TRUE(d.mDefaultValue == 0.5f);
    EXPECT_EQ(d.mResetValueNorm, 0.5f);
    EXPECT_EQ(d.mRpnScaleFactor, 1.0f);
    EXPECT_EQ(d.mNbMapping, 1);
    EXPECT_EQ(d.mVstUnitId, 0);
    EXPECT_EQ(d.mReversedLinkParamId, kInvalidParamId);
    EXPECT_EQ(d.mItemList, nullptr);
    EXPECT_FALSE(d.mHasItems || d.mMappable || d.mMapAssignable || d.mResetable || d.mIsStream);

    EXPECT_EQ(d.mMapping.min, 0.0f);
    EXPECT_EQ(d.mMapping.max, 1.0f);
    EXPECT_EQ(d.mMapping.precision, -1);
    EXPECT_FALSE(d.mMapping.flipped);
    // With the range 0 to 1 the mapping returns its input, so an undescribed parameter has the
    // same plain and normalized value.
    EXPECT_FLOAT_EQ(d.mMapping.ToPlain(0.25f), 0.25f); // linear over 0..1

    for (const std::string* text : {&d.mName, &d.mDisplayName, &d.mUnit, &d.mTextDesc,
                                    &d.mMidiPrefixName, &d.mMappingParamName,
                                    &d.mMappableParamName, &d.mProcessorParamName})
        EXPECT_TRUE(text->empty());
    // mItemList is null here, so both getters must give an empty result without reading through
    // it.
    EXPECT_TRUE(d.GetItemTexts().empty());
    EXPECT_TRUE(d.GetItemProcessorValues().empty());
}

TEST(ParamDescriptorTest, CopiesShareItemListsAndCopyDataDefaults)
{
    // Declared before the descriptors, so the list is destroyed after the copy that points to it.
    auto items = std::make_unique<ItemList>();
    items->mTexts = {"Saw", "Square"};
    std::vector<uint8_t> blob(40, 7);

    auto original = std::make_unique<ParamDescriptor>();
    original->mName = "Wave";
    original->mItemList = items.get();
    original->mVersionedItemLists.push_back({Version(1, 0, 0), items.get(), {}});
    original->mDefaultValue.SetData(blob.data(), blob.size());

    const ParamDescriptor copy(*original);
    EXPECT_EQ(copy.mItemList, items.get());
    EXPECT_EQ(copy.mVersionedItemLists.at(0).mItemList, items.get());
    EXPECT_TRUE(copy.mDefaultValue == original->mDefaultValue);

    // Destroying the original must leave the list alone. If a descriptor deleted its list, the
    // copy would read freed memory here.
    original.reset();
    EXPECT_EQ(copy.GetItemTexts(), (std::vector<std::string>{"Saw", "Square"}));
    EXPECT_EQ(items->mTexts.size(), 2u);
}

// The move takes the name and default value along. The source is left with a float zero, not its
// former 0.5, so it must not be used as a fresh descriptor.
TEST(ParamDescriptorTest, MoveLeavesTheSourceDefaultAtFloatZero)
{
    ParamDescriptor source;
    source.mName = "Cutoff";
    source.mProcessorParamIndex = 4;
    ParamDescriptor moved(std::move(source));
    EXPECT_EQ(moved.mName, "Cutoff");
    EXPECT_TRUE(moved.mDefaultValue == 0.5f);
    EXPECT_EQ(moved.mProcessorParamIndex, 4);
    EXPECT_TRUE(source.mDefaultValue == 0.0f); // NOLINT(bugprone-use-after-move)
}

TEST(ParamDescriptorTest, AutomatableNeedsTheAutomateBitAndAtMostOneMapping)
{
    struct SCase
    {
        int32_t mVstFlags;
        int32_t mNbMapping;
        bool mAutomatable;
    };
    // Flags and mapping count must both allow it: kVstCanAutomate passes with one mapping and
    // fails with two. kVstBypass passes as well, while the read-only and meter flags fail even
    // with one mapping.
    const std::vector<SCase> cases = {
        {kVstCanAutomate, 1, true},  {kVstBypass, 1, true},    {kVstReadOnly, 1, false},
        {kVstNoFlag, 1, false},      {kVstCanAutomate, 2, false}, {kVstMeterValue, 1, false},
    };
    for (const SCase& c : cases)
    {
        ParamDescriptor d;
        d.mVstFlags = c.mVstFlags;
        d.mNbMapping = c.mNbMapping;
        EXPECT_EQ(d.IsAutomatable(), c.mAutomatable) << c.mVstFlags << " / " << c.mNbMapping;
    }
}
} // namespace
