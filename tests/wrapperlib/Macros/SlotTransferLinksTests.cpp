// Host controllers arriving on the main slot and the parts that receive them.

#include "wrapperlib/src/Macros/SlotTransferLinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using WrapperLib::SlotTransferLinks;

namespace
{
constexpr uint32_t kPitchBend = 0;  // index of "VST3_PitchBend" among the host controllers
constexpr uint32_t kModWheel = 6;   // "VST3_CtrlModWheel"

uint32_t PartId(uint32_t slot, uint32_t index)
{
    // Each part gets its own block of 60000 ids, so PartId(1, 5) is 60005 and PartId(2, 5) is
    // 120005. An expected list therefore shows which part a target belongs to, and no part id
    // meets the small ids of slot 0.
    return slot * 60000u + index;
}

// Slot 0's names, each part's own names and controller targets, and switch values.
class FakeSlots : public WrapperLib::ISlotTransferHooks
{
public:
    // The arrays are indexed by slot: 0 is the main slot, 1 and 2 are the parts.
    std::map<std::string, uint32_t> mNames[3];
    std::map<uint32_t, uint32_t> mControllers[3]; // host controller index -> part parameter
    bool mLoaded[3] = {true, true, true};
    std::map<uint32_t, float> mSwitches;

    bool FindSlotParam(uint32_t slot, const std::string& name, uint32_t& id) const override
    {
        // Uses find because operator[] would add the missing name, and cannot be called in a const
        // method. On a miss, id is left as it was.
        const auto found = mNames[slot].find(name);
        if (found == mNames[slot].end())
            return false;
        id = found->second;
        return true;
    }
    bool IsSlotLoaded(uint32_t slot) const override { return mLoaded[slot]; }
    bool GetPartControllerTarget(uint32_t slot, uint32_t index, uint32_t& id) const override
    {
        const auto found = mControllers[slot].find(index);
        if (found == mControllers[slot].end())
            return false;
        id = found->second;
        return true;
    }
    bool ReadSwitchValue(uint32_t paramId, float& value) const override
    {
        // A missing switch is reported as false, which keeps "no value" apart from a switch that
        // is at 0.
        const auto found = mSwitches.find(paramId);
        if (found == mSwitches.end())
            return false;
        value = found->second;
        return true;
    }
};

class SlotTransferLinksTest : public ::testing::Test
{
protected:
    SlotTransferLinksTest()
    {
        // Covers three kinds of key: pitch bend (10) has a switch per part, 11 and 12; the mod
        // wheel (20) has no switch but a twin (21) for part 2; Panic (30) is found by name in each
        // part.
        mSlots.mNames[0] = {{"VST3_PitchBend", 10},      {"SlotTransfer1_VST3_PitchBend", 11},
                            {"SlotTransfer2_VST3_PitchBend", 12}, {"VST3_CtrlModWheel", 20},
                            {"OnlySlot2_VST3_CtrlModWheel", 21},  {"Panic", 30}};
        mSlots.mSwitches = {{11, 1.0f}, {12, 1.0f}};
        for (uint32_t part = 1; part <= 2; ++part)
        {
            mSlots.mControllers[part] = {{kPitchBend, PartId(part, 5)}, {kModWheel, PartId(part, 6)}};
            mSlots.mNames[part] = {{"Panic", PartId(part, 7)}};
        }
        // GetSlotTransferTargets fills a list only up to its capacity, so without this room the
        // results would be cut short.
        mTargets.reserve(SlotTransferLinks::kMaxTargetsPerKey);
    }
    // Not called by the constructor, so that a test can change the fake slots before the links are
    // built.
    void BuildBoth()
    {
        mLinks.BuildSlotTransferLinks(1);
        mLinks.BuildSlotTransferLinks(2);
    }
    std::vector<int32_t> Targets(uint32_t paramId)
    {
        mLinks.GetSlotTransferTargets(paramId, mTargets);
        return mTargets;
    }
    static std::vector<int32_t> Ids(std::initializer_list<uint32_t> ids)
    {
        std::vector<int32_t> out;
        for (const uint32_t id : ids)
            out.push_back(static_cast<int32_t>(id));
        return out;
    }

    FakeSlots mSlots;
    // Declared after mSlots because it is built from it. It keeps seeing that object, so later
    // changes to mSlots reach the links.
    SlotTransferLinks mLinks{mSlots};
    std::vector<int32_t> mTargets;
};

TEST_F(SlotTransferLinksTest, TheSwitchOfAPartDecidesWhetherItReceivesTheController)
{
    struct SCase
    {
        const char* mLabel;
        float mSwitch1;
        float mSwitch2;
        std::vector<int32_t> mExpected;
    };
    // In the last case 0.5 still counts as on, while NaN is off because every ordered comparison
    // with it is false.
    const SCase cases[] = {
        {"both on", 1.0f, 1.0f, Ids({PartId(1, 5), PartId(2, 5)})},
        {"part 1 off", 0.0f, 1.0f, Ids({PartId(2, 5)})},
        {"part 2 off", 1.0f, 0.0f, Ids({PartId(1, 5)})},
        {"a NaN switch counts as off", std::nanf(""), 0.5f, Ids({PartId(2, 5)})},
    };
    // Built once for all cases: the switches are read on each query, so a change takes effect
    // without a rebuild.
    BuildBoth();
    for (const SCase& c : cases)
    {
        mSlots.mSwitches[11] = c.mSwitch1;
        mSlots.mSwitches[12] = c.mSwitch2;
        EXPECT_EQ(Targets(10), c.mExpected) << c.mLabel;
    }
}

TEST_F(SlotTransferLinksTest, EachNameReachesItsParts)
{
    struct SCase
    {
        const char* mLabel;
        uint32_t mKey;
        std::vector<int32_t> mExpected;
    };
    const SCase cases[] = {
        {"no switch: every part with the controller", 20, Ids({PartId(1, 6), PartId(2, 6)})},
        {"the part-2 twin: part 2 only", 21, Ids({PartId(2, 6)})},
        {"Panic: both parts", 30, Ids({PartId(1, 7), PartId(2, 7)})},
        {"a slot-0 parameter without links", 99, {}},
    };
    BuildBoth();
    for (const SCase& c : cases)
        EXPECT_EQ(Targets(c.mKey), c.mExpected) << c.mLabel;
}

TEST_F(SlotTransferLinksTest, OnlyLoadedPartsThatHaveTheControllerReceiveIt)
{
    // Removed before the build, so each part lacks one target that the other still has.
    mSlots.mControllers[1].erase(kModWheel);
    mSlots.mNames[2].erase("Panic");
    BuildBoth();
    EXPECT_EQ(Targets(20), Ids({PartId(2, 6)}));
    EXPECT_EQ(Targets(30), Ids({PartId(1, 7)}));

    // Part 2 emptied: nothing of part 2 is followed any more.
    mSlots.mLoaded[2] = false;
    // Rebuilding part 2 drops its links and leaves those of part 1. Key 20 then has no target,
    // since part 1 lost its mod wheel above.
    mLinks.BuildSlotTransferLinks(2);
    EXPECT_EQ(Targets(10), Ids({PartId(1, 5)}));
    EXPECT_EQ(Targets(20), Ids({}));
    EXPECT_EQ(Targets(21), Ids({}));

    // An instrument loaded into it again: its new targets.
    mSlots.mLoaded[2] = true;
    mSlots.mControllers[2][kPitchBend] = PartId(2, 40);
    // The rebuild must replace the links, not add to them: the old PartId(2, 5) may not come back
    // beside PartId(2, 40).
    mLinks.BuildSlotTransferLinks(2);
    EXPECT_EQ(Targets(10), Ids({PartId(1, 5), PartId(2, 40)}));
}

TEST_F(SlotTransferLinksTest, APartNotYetBuiltAndSlotZeroReceiveNothing)
{
    // Slot 0 is the source of the controllers, so building it adds no link.
    mLinks.BuildSlotTransferLinks(0);
    EXPECT_EQ(Targets(10), Ids({}));
    mLinks.BuildSlotTransferLinks(1);
    // The switch of part 2 is on, but without a build it has no links and stays out.
    EXPECT_EQ(Targets(10), Ids({PartId(1, 5)}));
    EXPECT_EQ(Targets(30), Ids({PartId(1, 7)}));
}

// The audio path asks for followers only while some link exists.
TEST_F(SlotTransferLinksTest, LinksExistOnceAPartIsBuilt)
{
    EXPECT_FALSE(mLinks.HasLinks());
    mLinks.BuildSlotTransferLinks(0);
    EXPECT_FALSE(mLinks.HasLinks());
    mLinks.BuildSlotTransferLinks(1);
    EXPECT_TRUE(mLinks.HasLinks());
}

TEST_F(SlotTransferLinksTest, AReservedListIsNeverGrown)
{
    BuildBoth();
    std::vector<int32_t> small;
    small.reserve(1);
    // reserve may give more room than asked for, so the result is compared with the real capacity.
    const std::size_t room = small.capacity();
    // Two parts follow key 10 but the list has room for one: the second target is left out, since
    // adding it would allocate.
    mLinks.GetSlotTransferTargets(10, small);
    EXPECT_EQ(small.size(), room);
    EXPECT_EQ(small.capacity(), room);
}
} // namespace
