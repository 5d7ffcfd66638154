// The processing path: in the block where the host moves a mappable, the new totals of
// everything it drives, from the published copy of the mappings and the block's tables.

#include "PropagationFixture.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

using namespace MappingTest;

namespace
{
const std::vector<std::pair<float, float>> kLine = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};

class ProcessPathTest : public PropagationTest
{
protected:
    // Block tables of slot 0 holding every parameter's current value.
    SlotParamValueCache Tables()
    {
        SlotParamValueCache tables{};
        const InstrumentParamDesc& table = mProxy->GetInstrumentParamDesc(0);
        tables[0][0].assign(table.GetVstParamDescriptors().size(), 0.0f);
        tables[0][1].assign(table.GetInternalParamDescriptors().size(), 0.0f);
        for (uint32_t i = 0; i < tables[0][0].size(); ++i)
            if (mController.Param(i).GetValue().IsFloat())
                tables[0][0][i] = mController.Param(i).GetValue().GetFloat();
        return tables;
    }
    std::vector<SMappedTarget> Collect(const std::string& mappable, float value, const SlotParamValueCache& tables)
    {
        std::vector<float> bases;
        bases.reserve(256);
        std::vector<SMappedTarget> out;
        out.reserve(64);
        IProcessMapping& path = *mManager->GetProcessMapping();
        path.StoreBaseValues(bases);
        path.CollectMappedTargets(Id(mappable), value, tables, out, bases);
        return out;
    }
    SMappedTarget Pair(const std::string& name, float value)
    {
        return SMappedTarget{static_cast<int32_t>(Id(name)), value};
    }
};

MATCHER_P(SameTargets, expected, "")
{
    if (arg.size() != expected.size())
        return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (arg[i].mParamId != expected[i].mParamId || std::abs(arg[i].mValue - expected[i].mValue) > 1e-5f)
            return false;
    return true;
}

TEST_F(ProcessPathTest, AMacroMovedEarlierInTheBlockCountsWithItsNewValue)
{
    Target("Macro1_Mapped1", "Cutoff");
    Target("Macro2_Mapped1", "Cutoff");
    Envelope("Macro1", 0, kLine, 1);
    Envelope("Macro2", 0, kLine, 1);
    SetValue("Macro1_0Amount", 1.0f);
    SetValue("Macro2_0Amount", 1.0f);
    SetValue("Macro2", 0.1f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.2f);

    // Without tables the copy's values count: 0.2 + 0.5 + 0.1.
    EXPECT_THAT(Collect("Macro1", 0.5f, {}), SameTargets(std::vector<SMappedTarget>{Pair("Cutoff", 0.8f)}));
    // Macro 2 already moved to 0.3 in this block: 0.2 + 0.5 + 0.3, and both add before the clip.
    SlotParamValueCache tables = Tables();
    tables[0][0][Id("Macro2")] = 0.3f;
    EXPECT_THAT(Collect("Macro1", 0.5f, tables), SameTargets(std::vector<SMappedTarget>{Pair("Cutoff", 1.0f)}));
    tables[0][0][Id("Macro2")] = 0.0f;
    EXPECT_THAT(Collect("Macro1", 0.5f, tables), SameTargets(std::vector<SMappedTarget>{Pair("Cutoff", 0.7f)}));
    // The base never moves with a macro.
    EXPECT_FLOAT_EQ(BaseOf("Cutoff"), 0.2f);
}

TEST_F(ProcessPathTest, AHardwareControlWithoutAmountCarriesTheBaseUnderTheMacros)
{
    Target("Hw1_Mapped1", "Reso");
    Target("Macro1_Mapped1", "Reso");
    Envelope("Macro1", 0, kLine, 1);
    SetValue("Macro1_0Amount", 1.0f);
    SetValue("Macro1", 0.2f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Reso"), 0.1f);

    // The target plays the control's value plus the macro; the control's pair is the base.
    EXPECT_THAT(Collect("Hw1", 0.5f, {}),
                SameTargets(std::vector<SMappedTarget>{Pair("Reso", 0.7f), Pair("Hw1", 0.5f)}));
}

TEST_F(ProcessPathTest, AHardwareControlOnAMacroMovesTheMacrosTargetsInTheSameBlock)
{
    Target("Hw1_Mapped1", "Macro1");
    Target("Macro1_Mapped1", "Cutoff");
    Target("Macro1_Mapped2", "Reso");
    Envelope("Macro1", 0, kLine, 1);
    Envelope("Macro1", 1, kLine, 1);
    SetValue("Macro1_0Amount", 1.0f);
    SetValue("Macro1_1Amount", 0.25f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.1f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Reso"), 0.9f);

    // The macro is still at 0 in the block's tables: the chain carries the control's value.
    EXPECT_THAT(Collect("Hw1", 0.6f, Tables()),
                SameTargets(std::vector<SMappedTarget>{Pair("Macro1", 0.6f), Pair("Hw1", 0.6f), Pair("Cutoff", 0.7f),
                                                       Pair("Reso", 0.6f)}));
    // The message thread gives the same totals for the same move.
    mManager->OnMappableParamChanged(kFirstControllerSource, Id("Hw1"), 0.6f);
    EXPECT_NEAR(Value("Cutoff"), 0.7f, 1e-5f);
    EXPECT_NEAR(Value("Reso"), 0.6f, 1e-5f);
}

TEST_F(ProcessPathTest, ACopyOfBasesFromAnEarlierPublicationIsReportedAndNotUsed)
{
    Target("Macro1_Mapped1", "Cutoff");
    Envelope("Macro1", 0, kLine, 1);
    SetValue("Macro1_0Amount", 1.0f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.2f);
    IProcessMapping& path = *mManager->GetProcessMapping();
    std::vector<float> bases;
    bases.reserve(256);
    path.StoreBaseValues(bases);
    // The message thread publishes again between the copy and the collection.
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.4f);
    std::vector<SMappedTarget> out;
    out.reserve(8);
    path.CollectMappedTargets(Id("Macro1"), 0.5f, {}, out, bases);
    EXPECT_THAT(out, SameTargets(std::vector<SMappedTarget>{Pair("Cutoff", 0.9f)}));

    // Counted on the processing thread, logged from the message thread's next publication.
    EXPECT_TRUE(Lines("Base Value size change during the process").empty());
    EXPECT_EQ(mManager->GetProcessPath().PendingBaseSizeChanges(), 1u);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.5f);
    EXPECT_EQ(Lines("Base Value size change during the process (1 time)").size(), 1u);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.6f);
    EXPECT_EQ(Lines("Base Value size change during the process").size(), 1u) << "reported once";
}

TEST_F(ProcessPathTest, AStoredCycleEndsAndNonFiniteValuesStayNeutral)
{
    // A preset may hold a loop the editor refuses: Hw1 drives Macro1, which drives Hw1.
    Target("Hw1_Mapped1", "Macro1");
    Target("Macro1_Mapped1", "Hw1");
    Target("Macro1_Mapped2", "Cutoff");
    SetValue("Macro1_1Amount", std::numeric_limits<float>::quiet_NaN());
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.3f);

    const std::vector<SMappedTarget> out = Collect("Hw1", std::numeric_limits<float>::infinity(), {});
    ASSERT_FALSE(out.empty());
    for (const SMappedTarget& target : out)
        EXPECT_TRUE(std::isfinite(target.mValue) && target.mValue >= 0.0f && target.mValue <= 1.0f);
    const auto cutoff = std::find_if(out.begin(), out.end(),
                                     [this](const SMappedTarget& t) { return t.mParamId == static_cast<int32_t>(Id("Cutoff")); });
    ASSERT_NE(cutoff, out.end());
    EXPECT_FLOAT_EQ(cutoff->mValue, 0.3f);
}

// A preset may store a target of a part that is not loaded (or no parameter at all): that
// mapping is left out, and every other mapping still reaches both threads.
TEST_F(ProcessPathTest, AStoredTargetThatNamesNoParameterLeavesTheOtherMappingsPlaying)
{
    Target("Macro1_Mapped1", "Cutoff");
    SetValue("Macro1_Mapped2", Stored(120001));
    Envelope("Macro1", 0, kLine, 1);
    SetValue("Macro1_0Amount", 1.0f);
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.2f);

    EXPECT_NO_THROW(mManager->UpdateMappedOfMappable(kFirstControllerSource, Id("Macro1"), 0.5f));
    EXPECT_NEAR(Value("Cutoff"), 0.7f, 1e-5f);
    EXPECT_THAT(Collect("Macro1", 0.25f, {}), SameTargets(std::vector<SMappedTarget>{Pair("Cutoff", 0.45f)}));
    EXPECT_TRUE(Lines("Mapping publication failed").empty());
}

TEST_F(ProcessPathTest, MappingModeTurnsTheFollowingOffForTheProcessingPath)
{
    IProcessMapping& path = *mManager->GetProcessMapping();
    SetValue("MapAssignModeOn", 1.0f);
    EXPECT_TRUE(path.IsAssignModeOn(0));
    SetValue("MapAssignModeOn", 0.0f);
    EXPECT_FALSE(path.IsAssignModeOn(0));
}

// The audio path asks once per block whether any family maps: each family alone answers yes.
TEST(ProcessPathAssignMode, AnyFamilyInAssignModeIsSeenByTheOneQuestion)
{
    WrapperLib::MappingProcessPath path;
    EXPECT_FALSE(path.IsAnyAssignModeOn()); // nothing published yet
    for (size_t family = 0; family < 3; ++family)
    {
        auto table = std::make_unique<WrapperLib::MappingProcessSnapshot>();
        table->mAssignMode[family] = true;
        path.Publish(std::move(table));
        EXPECT_TRUE(path.IsAnyAssignModeOn()) << "family " << family;
    }
    path.Publish(std::make_unique<WrapperLib::MappingProcessSnapshot>());
    EXPECT_FALSE(path.IsAnyAssignModeOn());
}

// The message thread edits while two processing threads read: every total they play is one
// the message thread's own rule gave for a state it published.
TEST_F(ProcessPathTest, ProcessingThreadsOnlyEverPlayTotalsOfAPublishedState)
{
    Target("Macro1_Mapped1", "Cutoff");
    Envelope("Macro1", 0, kLine, 1);
    constexpr float kTurn = 0.5f;
    SetValue("Macro1", kTurn);
    std::set<std::pair<int32_t, int32_t>> allowed; // (target, total in 1e-4 steps)
    const auto remember = [&](const std::string& target) {
        allowed.insert({static_cast<int32_t>(Id(target)), static_cast<int32_t>(std::lround(Value(target) * 1e4f))});
    };
    const std::vector<float> amounts = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const std::vector<float> bases = {0.1f, 0.5f, 0.9f};
    // Every state once on the message thread alone, for the set of allowed totals.
    const auto apply = [&](size_t i) {
        const bool onReso = (i / 15) % 2 == 1;
        Target("Macro1_Mapped1", onReso ? "Reso" : "Cutoff");
        SetValue("Macro1_0Amount", amounts[i % 5]);
        mManager->UpdateMappedBaseValue(kSourceHost, Id(onReso ? "Reso" : "Cutoff"), bases[(i / 5) % 3]);
        mManager->UpdateMappedOfMappable(kFirstControllerSource, Id("Macro1"), kTurn);
        return onReso ? "Reso" : "Cutoff";
    };
    for (size_t i = 0; i < 30; ++i)
        remember(apply(i));

    std::atomic<bool> stop{false};
    std::atomic<int> foreign{0};
    std::atomic<int> played{0};
    IProcessMapping& path = *mManager->GetProcessMapping();
    const uint32_t macro = Id("Macro1");
    const auto reader = [&] {
        std::vector<float> copy;
        copy.reserve(256);
        std::vector<SMappedTarget> out;
        out.reserve(64);
        const SlotParamValueCache none{};
        while (!stop.load())
        {
            copy.clear();
            out.clear();
            path.StoreBaseValues(copy);
            path.CollectMappedTargets(macro, kTurn, none, out, copy);
            for (const SMappedTarget& target : out)
            {
                played.fetch_add(1);
                if (allowed.count({target.mParamId, static_cast<int32_t>(std::lround(target.mValue * 1e4f))}) == 0)
                    foreign.fetch_add(1);
            }
        }
    };
    std::thread audio(reader);
    std::thread worker(reader);
    for (size_t round = 0; round < 20; ++round)
        for (size_t i = 0; i < 30; ++i)
            apply(i);
    // The readers have seen at least one publication before they stop.
    while (played.load() < 100)
        apply(played.load() % 30);
    stop.store(true);
    audio.join();
    worker.join();

    EXPECT_EQ(foreign.load(), 0);
}
} // namespace
