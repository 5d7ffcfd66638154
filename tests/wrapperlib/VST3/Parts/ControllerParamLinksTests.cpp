// The linked parameters on fake controller hooks whose road follows the links again, as the
// controller's does.

#include "wrapperlib/src/VST3/Parts/ControllerParamLinks.h"

#include "enginelib/src/Params/InternalParam.h"
#include "enginelib/src/Params/ParamId.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using WrapperLib::ParamValue;

class FakeRoad : public WrapperLib::IParamLinksHooks
{
public:
    bool IsMappingEditInProgress() const override { return mMappingEdit; }
    WrapperLib::ParamInterface* FindLinkCondition(uint32_t paramId) const override
    {
        const auto found = mConditions.find(paramId);
        return found == mConditions.end() ? nullptr : found->second.get();
    }
    // Notes the change first and then follows the target's own links, as a real change would.
    // Chains are therefore walked by recursion, and mChanges lists the targets in the order they
    // were reached.
    void ChangeLinkTarget(int32_t source, uint32_t targetId, ParamValue& value) override
    {
        mChanges.push_back({targetId, source});
        mLinks->Follow(source, targetId, value);
    }

    // Adding the same id again replaces the earlier condition. An id never added makes
    // FindLinkCondition return null.
    void AddCondition(uint32_t id, const ParamValue& value)
    {
        mConditions[id] = std::make_unique<WrapperLib::InternalParam>(id, "Condition", false,
                                                                      std::vector<std::string>{}, "", value);
    }

    // Not owned. It must be set before the first followed link, because ChangeLinkTarget uses it
    // without a check.
    WrapperLib::ControllerParamLinks* mLinks = nullptr;
    bool mMappingEdit = false;
    std::map<uint32_t, std::unique_ptr<WrapperLib::InternalParam>> mConditions;
    std::vector<std::pair<uint32_t, int32_t>> mChanges;
};

class ParamLinksTest : public ::testing::Test
{
protected:
    // The two objects refer to each other: mLinks takes the road when it is constructed, so the
    // way back can only be set afterwards.
    void SetUp() override { mRoad.mLinks = &mLinks; }

    FakeRoad mRoad;
    WrapperLib::ControllerParamLinks mLinks{mRoad};
};

using Changes = std::vector<std::pair<uint32_t, int32_t>>;

TEST_F(ParamLinksTest, AChainIsFollowedWithTheSourceAndACycleStopsBeforeItsStart)
{
    mLinks.Add(1, 2, true);
    mLinks.Add(2, 3, true);
    mLinks.Add(3, 1, true);
    // The third argument is false, and target 4 must not show up in the changes below.
    mLinks.Add(1, 4, false);
    mLinks.Follow(12, 1, 0.5f);
    // From 1 the chain reaches 2, then 3. The link from 3 back to 1 is not taken because 1 is
    // still being followed; without that stop the recursion would not end. Both entries carry the
    // source 12 of the first change.
    EXPECT_EQ(mRoad.mChanges, (Changes{{2, 12}, {3, 12}}));

    // Nothing is left in progress: the next change follows the chain again.
    mRoad.mChanges.clear();
    mLinks.Follow(2, 2, 0.5f);
    // Started at 2, the same ring yields 3 and 1 and stops before 2. Had 1 stayed marked after the
    // first run, its entry would be missing.
    EXPECT_EQ(mRoad.mChanges, (Changes{{3, 2}, {1, 2}}));
}

TEST_F(ParamLinksTest, ConditionsDecideByTheirValue)
{
    const uint32_t internal = WrapperLib::kInternalParamIdFlag | 7u;
    struct SCase
    {
        const char* mName;
        // Signed, with -1 standing for a link without a condition, hence the casts of the internal
        // ids below.
        int32_t mCondition;
        bool mFollowed;
    };
    mRoad.AddCondition(20, 0.0f);
    mRoad.AddCondition(21, 0.3f);
    const float on = 1.0f;
    mRoad.AddCondition(internal, ParamValue(&on, sizeof on));
    // Both bytes are zero on purpose. If their content counted, the link would be blocked like the
    // condition at zero; it is followed because the length differs from the expected one and the
    // value is then taken as -1.
    const uint16_t shortData = 0;
    mRoad.AddCondition(internal + 1, ParamValue(&shortData, sizeof shortData));
    const SCase cases[] = {
        {"no condition", -1, true},
        {"condition at zero", 20, false},
        {"condition not zero", 21, true},
        {"missing condition parameter", 30, false},
        {"internal condition holding a float", static_cast<int32_t>(internal), true},
        {"internal condition of another length counts as -1", static_cast<int32_t>(internal + 1), true},
    };
    // Every case gets its own pair of ids, 100 to 101, then 110 to 111 and so on, so links left by
    // earlier cases cannot add to the count.
    uint32_t source = 100;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mRoad.mChanges.clear();
        mLinks.Add(source, source + 1, true, c.mCondition);
        mLinks.Follow(2, source, 0.5f);
        EXPECT_EQ(mRoad.mChanges.size(), c.mFollowed ? 1u : 0u);
        source += 10;
    }
}

TEST_F(ParamLinksTest, NoLinkIsFollowedWhileMappingsAreEdited)
{
    mLinks.Add(1, 2, true);
    mRoad.mMappingEdit = true;
    mLinks.Follow(2, 1, 0.5f);
    EXPECT_TRUE(mRoad.mChanges.empty());
    mRoad.mMappingEdit = false;
    mLinks.Follow(2, 1, 0.5f);
    // One entry, not two: the change made during the editing was dropped, not kept for later,
    // while the link itself survived.
    EXPECT_EQ(mRoad.mChanges, (Changes{{2, 2}}));
}
} // namespace
