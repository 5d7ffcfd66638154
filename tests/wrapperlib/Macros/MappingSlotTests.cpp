// A slot's family mappings built from its descriptors, mapping targets, pages in use and
// the evaluation of a destination's conditions.

#include "MappingTestSupport.h"

using namespace MappingTest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Checks how a slot is built from parameter descriptors and how its mappings are resolved
// afterwards. The tests describe the instrument, call Start to use these descriptors, load the
// family XML and then inspect the FamilyMappings that InitializeSlot has filled. The lists in a
// family run in parallel: the same index gives the owner, amount, range and envelope of one
// mapping. Later tests leave the families aside and check how targets are stored, which page is in
// use and which destination a condition selects from the current values. Descriptors are shared
// state, so a test that describes a second instrument deletes the instance first.
class MappingSlotTest : public MappingFixture
{
protected:
    // Throws if the slot has no such family, which ends the test at once. The key is the name of
    // the mapping parameter without its number, so Knob_Mapped1 and Knob_Mapped2 both belong to
    // "Knob_Mapped".
    const FamilyMappings& FamilyOf(const std::string& name, uint32_t slot = 0) const
    {
        return mManager->GetSlot(slot).mFamilyMappings.at(name);
    }
};

// None of the tests that use this family describes a parameter "A"; they look at the lists built
// from the descriptors, not at the target.
const std::string kKnobFamily = "<param name=\"Knob_Mapped\" dest_slot=\"current\"><dest name=\"A\"/></param>";

TEST_F(MappingSlotTest, MainSlotIsThisInstrumentAndAnEmptyPartBuildsNothing)
{
    Main().Reserved(0);
    Start();
    LoadAndInitialize("");
    EXPECT_EQ(mManager->GetSlot(0).mInstrumentId, 51);
    // Instrument id 0 stands for an empty part: the call succeeds, builds no family and still
    // leaves slot 1 as the current one. Slot 3 is refused even with a valid instrument id.
    EXPECT_TRUE(mManager->InitializeSlot(1, 0));
    EXPECT_EQ(mManager->GetSlot(1).mInstrumentId, 0);
    EXPECT_TRUE(mManager->GetSlot(1).mFamilyMappings.empty());
    EXPECT_EQ(mManager->GetCurrentSlot(), 1u);
    EXPECT_FALSE(mManager->InitializeSlot(3, 51));
}

// A mappable names its first mapping parameter and a count. Starting at Macro1_Mapped1, a count of
// 4 covers numbers 1 to 4 and so Mapped3, while a count of 2 ends at Mapped2. A parameter nobody
// covers still gets an entry in the owner list, with -1.
TEST_F(MappingSlotTest, AMappingParameterBelongsToTheMappableWhoseRangeOfMappingsCoversIt)
{
    struct SCase
    {
        int32_t mNbMapping;
        const char* mParam;
        bool mOwned;
    };
    for (const SCase& entry : {SCase{4, "Macro1_Mapped3", true}, SCase{2, "Macro1_Mapped3", false},
                               SCase{1, "Macro1_Mapped3", false}, SCase{1, "Macro1_Mapped1", true}})
    {
        InstrumentParamDescArray::DeleteInstance();
        Main().Host(Mappable("Macro1", "Macro1_Mapped1", entry.mNbMapping)).Internal(MappingParam(entry.mParam)).Reserved(-1);
        Start();
        LoadAndInitialize("<param name=\"Macro1_Mapped\" dest_slot=\"any\"><slot id=\"0\"><dest name=\"A\"/></slot></param>");
        const FamilyMappings& family = FamilyOf("Macro1_Mapped");
        ASSERT_EQ(family.mOwnerIds.size(), 1u);
        EXPECT_EQ(family.mOwnerIds[0], entry.mOwned ? static_cast<int32_t>(Id("Macro1")) : -1)
            << entry.mNbMapping << " " << entry.mParam;
    }
}

// With 3 items an envelope has 1 + 2 * 3 = 7 parameters, so the 14 make two: Env0 to Env6 and Env7
// to Env13. In the second, Env7 holds the steps, Env8 to Env10 x and Env11 to Env13 y. All 14 are
// described with the same role arguments, so it is their order that splits them.
TEST_F(MappingSlotTest, EnvelopeParametersComeInGroupsOfStepsXAndY)
{
    Instrument main = Main();
    main.Host(Mappable("Knob", "Knob_Mapped1", 2))
        .Internal(MappingParam("Knob_Mapped1"))
        .Internal(MappingParam("Knob_Mapped2"))
        .Internal(Role("Amount1", kAmount, "Knob"))
        .Internal(Role("Amount2", kAmount, "Knob", 1));
    for (int i = 0; i < 14; ++i)
        main.Internal(Role("Env" + std::to_string(i), kEnvelope, "Knob"), {"p1", "p2", "p3"});
    main.Reserved(-1);
    Start();
    LoadAndInitialize(kKnobFamily);
    const FamilyMappings& family = FamilyOf("Knob_Mapped");
    EXPECT_EQ(family.mEnvelopePointCount, 3u);
    ASSERT_EQ(family.mEnvelopes.size(), 2u);
    const MappingEnvelope& second = family.mEnvelopes[1];
    EXPECT_EQ(second.mStepsParamId, static_cast<int32_t>(Id("Env7")));
    EXPECT_THAT(second.mPointXParamIds, ElementsAre(Id("Env8"), Id("Env9"), Id("Env10")));
    EXPECT_THAT(second.mPointYParamIds, ElementsAre(Id("Env11"), Id("Env12"), Id("Env13")));
    EXPECT_EQ(family.mEnvelopes[0].mParamCount, 7u);
}

// One amount and one envelope for two mappings is accepted, and both lists are padded to two
// entries. One amount without any envelope is an error. The counts are therefore compared before
// the padding, which would otherwise hide the difference.
TEST_F(MappingSlotTest, ListsAreSizedToTheMappingsAndAmountsMustMatchEnvelopes)
{
    Main()
        .Host(Mappable("Knob", "Knob_Mapped1", 2))
        .Internal(MappingParam("Knob_Mapped1"))
        .Internal(MappingParam("Knob_Mapped2"))
        .Internal(Role("Amount1", kAmount, "Knob"))
        .Internal(Role("Env1", kEnvelope, "Knob"), {"p1", "p2"})
        .Reserved(-1);
    Start();
    LoadAndInitialize(kKnobFamily);
    const FamilyMappings& family = FamilyOf("Knob_Mapped");
    EXPECT_THAT(family.mAmountParamIds, ElementsAre(Id("Amount1"), kNoMappingParam));
    ASSERT_EQ(family.mEnvelopes.size(), 2u);
    // The padded envelope has no parameters at all.
    EXPECT_EQ(family.mEnvelopes[1].mStepsParamId, -1);
    EXPECT_TRUE(family.mEnvelopes[1].mPointXParamIds.empty());

    InstrumentParamDescArray::DeleteInstance();
    Main()
        .Host(Mappable("Knob", "Knob_Mapped1", 2))
        .Internal(MappingParam("Knob_Mapped1"))
        .Internal(Role("Amount1", kAmount, "Knob"))
        .Reserved(-1);
    Start();
    // Loading and initializing are separate here because the exception comes from InitializeSlot,
    // and only that call may stand inside the try block.
    WriteMapping(kKnobFamily);
    ASSERT_TRUE(Load());
    try
    {
        mManager->InitializeSlot(0, 51);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::exception& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("Inconsistency between macro amount and envelopes size"));
    }
}

TEST_F(MappingSlotTest, APartSharesTheMainSlotsHardwareRanges)
{
    // The part is described without ranges, so any range ids found in its family can only come
    // from the main slot.
    const auto describe = [](Instrument instrument, const std::string& hardware, bool ranges) {
        instrument.Host(Mappable(hardware, "__HW_Mapped__0")).Internal(MappingParam("__HW_Mapped__0"));
        if (ranges)
            instrument.Internal(Role("HwTotal", kTotal, hardware))
                .Internal(Role("HwMin", kMin, hardware))
                .Internal(Role("HwMax", kMax, hardware));
    };
    describe(Main(), "Hw1", true);
    Main().Reserved(-1);
    describe(Part(1), "PartHw1", false);
    Start({1});
    LoadAndInitialize("<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"A\"/></param>");
    EXPECT_TRUE(mManager->InitializeSlot(1, 5));
    const FamilyMappings& part = FamilyOf("__HW_Mapped__", 1);
    // Id without a slot gives the main slot's parameter, so these lists in slot 1 hold ids of slot
    // 0.
    EXPECT_THAT(part.mTotalValueParamIds, ElementsAre(Id("HwTotal")));
    EXPECT_THAT(part.mMinValueParamIds, ElementsAre(Id("HwMin")));
    EXPECT_THAT(part.mMaxValueParamIds, ElementsAre(Id("HwMax")));
    // The main slot's control, mapped to "the current slot", comes first and owns it.
    EXPECT_THAT(part.mOwnerIds, ElementsAre(static_cast<int32_t>(Id("Hw1"))));
    EXPECT_EQ(mManager->GetSlot(1).mInstrumentId, 5);
}

// Each slot has 60000 ids. For slot 2 the id 120005 is stored as its index 5, an id below 60000
// such as 7 is stored unchanged, and the invalid id becomes -1, the mark for no target.
TEST_F(MappingSlotTest, TargetsOfAPartAreStoredAsTheirIndexWithinIt)
{
    Main().Internal(MappingParam("Map1")).Reserved(-1);
    Start();
    struct SCase
    {
        uint32_t mTarget;
        int32_t mStored;
    };
    for (const SCase& entry : {SCase{2 * 60000 + 5, 5}, SCase{7, 7}, SCase{kInvalidParamId, -1}})
    {
        mManager->SetMappingTarget(Id("Map1"), 2, entry.mTarget);
        EXPECT_EQ(StoredOf("Map1"), entry.mStored) << entry.mTarget;
    }
    // 60005 is index 5 of slot 1. It is neither in slot 2 nor below 60000, so the call must log
    // and write nothing; the list is cleared first so that an empty one proves it.
    mController.mWrites.clear();
    mManager->SetMappingTarget(Id("Map1"), 2, 60005);
    EXPECT_TRUE(mController.mWrites.empty());
    EXPECT_EQ(Lines("Can't set mapping: paramid 60005 doesn't belong to slot 2").size(), 1u);
    // "any" stores the whole id.
    mManager->SetMappingTarget(Id("Map1"), kDestSlotAny, 60005);
    EXPECT_EQ(StoredOf("Map1"), 60005);
}

// The argument is the mapping type. With slot 0 current, type 1 gives the instrument id 51 and
// types 0 and 2 give 0. An unknown type is logged and then thrown with the same text.
TEST_F(MappingSlotTest, PagesFollowTheSlotAndItsInstrument)
{
    Main().Reserved(-1);
    Start();
    LoadAndInitialize("");
    EXPECT_EQ(mManager->GetCurrentMappingPage(0), 0u);
    EXPECT_EQ(mManager->GetCurrentMappingPage(1), 51u);
    EXPECT_EQ(mManager->GetCurrentMappingPage(2), 0u);
    try
    {
        mManager->GetCurrentMappingPage(3);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "unknown param mapping type3");
    }
    EXPECT_EQ(Lines(" [ GetCurrentMappingPage ] unknown param mapping type3").size(), 1u);
}

TEST_F(MappingSlotTest, ConditionsPickTheDestinationFromTheCurrentValues)
{
    Main()
        .Internal(Plain("Mode"), {"a", "b", "c", "d"})
        .Internal(Plain("Level"))
        .Internal(Plain("Other"))
        .Internal(Plain("Empty"), {})
        .Reserved(-1);
    Start();
    // Conditions on an index turn the normalized value into an item: 1.0 on the 4 items of Mode is
    // index 3.
    SetValue("Mode", 1.0f);
    SetValue("Level", 0.5f);
    SetValue("Other", 0.25f);

    // Each entry starts with only a tested name and the result "Chosen"; `set` adds the
    // comparisons the case is about. A test that is not set takes no part in the decision.
    const auto condition = [](const std::string& tested, auto set) {
        MappingCondition entry;
        entry.mIf = tested;
        entry.mParam = "Chosen";
        set(entry);
        return entry;
    };
    struct SCase
    {
        const char* mLabel;
        std::vector<MappingCondition> mConditions;
        const char* mResult;
    };
    // A tested name of "1" always holds, and its value 0.9 is not compared. The lower bound is
    // inclusive, since 0.5 passes against 0.5. When a condition fails and has no else, the
    // mapping's own name "Own" remains. A missing parameter ends the walk, so the second entry is
    // not reached although it would hold.
    const SCase cases[] = {
        {"always", {condition("1", [](MappingCondition& c) { c.mValue = 0.9f; })}, "Chosen"},
        {"index 3 of 4 items", {condition("Mode", [](MappingCondition& c) { c.mDiscreteValue = 3; })}, "Chosen"},
        {"index 0 without items", {condition("Empty", [](MappingCondition& c) { c.mDiscreteValue = 0; })}, "Chosen"},
        {"greater or equal", {condition("Level", [](MappingCondition& c) { c.mGreaterThan = 0.5f; })}, "Chosen"},
        {"failed, else", {condition("Level", [](MappingCondition& c) { c.mLessThan = 0.4f; c.mElseParam = "Else"; })}, "Else"},
        {"missing stops the walk",
         {condition("Missing", [](MappingCondition& c) { c.mValue = 1; }), condition("1", [](MappingCondition&) {})},
         "Own"},
        {"and2 tests its own parameter",
         {condition("Level", [](MappingCondition& c) {
             c.mValue = 0.5f;
             c.mAndIf = "Mode";
             c.mAndDiscreteValue = 3;
             // Other is 0.25, so this test fails. The expected 0.5 is the value of Level, so
             // comparing with the first parameter by mistake would yield "Chosen" and be noticed.
             c.mAnd2If = "Other";
             c.mAnd2Value = 0.5f;
         })},
         "Own"},
        {"missing and_if only drops its tests",
         {condition("Level", [](MappingCondition& c) {
             c.mValue = 0.5f;
             // The value 7 could not match, so "Chosen" shows that the second test is dropped and
             // the first one decides alone.
             c.mAndIf = "Missing";
             c.mAndValue = 7;
         })},
         "Chosen"},
        {"sample without a sample", {condition("Level", [](MappingCondition& c) { c.mSampleActive = true; })}, "Own"},
    };
    for (const SCase& entry : cases)
    {
        Mapping mapping;
        mapping.mName = "Own";
        mapping.mConditions = entry.mConditions;
        EXPECT_EQ(mManager->ResolveMapping(mapping, 0).mName, entry.mResult) << entry.mLabel;
    }
    // One line comes from the missing tested parameter and one from the missing second one.
    EXPECT_EQ(Lines("ParamMappingMgr: Can't find parameter 'Missing' in slot 0").size(), 2u);
}

TEST_F(MappingSlotTest, ASampleConditionAsksTheSampleNameOfTheParametersData)
{
    ParamDescriptor sample = Plain("Sample");
    sample.mFlags |= kIsAudioSampleObject;
    // Gives the parameter 4 bytes of data, which the first reader below recognizes by their size
    // and answers with a sample name.
    sample.mDefaultValue = ParamValue("wave", 4);
    Main().Internal(sample).Internal(Plain("Level")).Reserved(-1);
    Start();
    mManager->SetSampleNameReader([](int32_t, const ParamValue& value) { return value.GetSize() == 4 ? "Saw" : ""; });
    Mapping mapping;
    mapping.mName = "Own";
    MappingCondition active;
    active.mIf = "Sample";
    active.mParam = "WithSample";
    active.mSampleActive = true;
    mapping.mConditions = {active};
    EXPECT_EQ(mManager->ResolveMapping(mapping, 0).mName, "WithSample");
    // Only a sample parameter has a sample.
    mapping.mConditions[0].mIf = "Level";
    // Level lacks the sample flag, so the condition fails, and with no else set yet the mapping
    // keeps its own name.
    EXPECT_EQ(mManager->ResolveMapping(mapping, 0).mName, "Own");

    // The reader is asked for the slot of the mapping; an empty sample takes the else branch.
    mapping.mConditions[0].mIf = "Sample";
    mapping.mConditions[0].mElseParam = "WithoutSample";
    std::vector<int32_t> slots;
    mManager->SetSampleNameReader([&slots](int32_t slot, const ParamValue&) {
        slots.push_back(slot);
        return std::string();
    });
    EXPECT_EQ(mManager->ResolveMapping(mapping, 0).mName, "WithoutSample");
    // Exactly one entry: resolving the mapping asks the reader once, and for slot 0.
    EXPECT_EQ(slots, std::vector<int32_t>{0});
}
} // namespace
