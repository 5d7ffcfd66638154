// A part's macro driven by a main macro: turning the main macro moves the part's macro,
// which moves its own targets, on the message thread and on the processing path alike.

#include "PropagationFixture.h"

namespace
{
using namespace MappingTest;

// Slot 0: Macro1 (two mappings, amount, base, range and a two-point envelope each) whose family stores
// the index within the slot whose lists hold them; part 1: PartMacro1 of the same family
// shape and a plain PartCutoff.
class PartMacroTest : public MappingFixture
{
protected:
    static void Describe(Instrument instrument, const std::string& macro, int32_t slot, const std::string& plain)
    {
        instrument.Host(Mappable(macro, "Macro1_Mapped1", 2, slot)).Host(Plain(plain));
        for (int32_t k = 0; k < 2; ++k)
        {
            const std::string tag = macro + "_" + std::to_string(k);
            instrument.Internal(MappingParam("Macro1_Mapped" + std::to_string(k + 1)))
                .Internal(Role(tag + "Amount", kAmount, macro, k))
                .Internal(Role(tag + "Base", kBase, macro, k))
                .Internal(Role(tag + "Min", kMin, macro, k))
                .Internal(Role(tag + "Max", kMax, macro, k));
            for (int32_t i = 0; i < 5; ++i)
                instrument.Internal(Role(tag + "Env" + std::to_string(i), kEnvelope, macro, k), {"p1", "p2"});
        }
    }
    void SetUp() override
    {
        MappingFixture::SetUp();
        Describe(Main(), "Macro1", 0, "Cutoff");
        Main().Reserved(1);
        Describe(Part(1), "PartMacro1", 1, "PartCutoff");
        Start({1});
        LoadAndInitialize("<param name=\"Macro1_Mapped\" dest_slot=\"current\"><dest name=\"x\"/></param>");
        ASSERT_TRUE(mManager->InitializeSlot(1, 51));
        ASSERT_TRUE(mManager->InitializeSlot(0, 51));
        // Full amount and the identity envelope on every mapping.
        for (const auto& [macro, slot] : {std::pair<std::string, uint32_t>{"Macro1", 0}, {"PartMacro1", 1}})
            for (int32_t k = 0; k < 2; ++k)
            {
                const std::string tag = macro + "_" + std::to_string(k);
                SetValue(tag + "Amount", 1.0f, slot);
                const float values[] = {0.5f, 0.0f, 1.0f, 0.0f, 1.0f};
                for (int32_t i = 0; i < 5; ++i)
                    SetValue(tag + "Env" + std::to_string(i), values[i], slot);
            }
        SetValue("Macro1_Mapped1", Stored(static_cast<int32_t>(Id("PartMacro1", 1))));
        // The part's mapping stores its target's index within the part.
        SetValue("Macro1_Mapped1", Stored(static_cast<int32_t>(Id("PartCutoff", 1) % 60000u)), 1);
        mManager->UpdateMappedBaseValue(kSourceHost, Id("PartCutoff", 1), 0.1f);
        mManager->UpdateMappedBaseValue(kSourceHost, Id("PartMacro1", 1), 0.2f);
    }
    float Value(const std::string& name, uint32_t slot) { return mController.Param(Id(name, slot)).GetValue().GetFloat(); }
};

TEST_F(PartMacroTest, AMainMacroMovesThePartsMacroAndThroughItThePartsTargets)
{
    mManager->UpdateMappedOfMappable(kFirstControllerSource, Id("Macro1"), 0.5f);
    // The part's macro plays its base 0.2 plus 0.5; its target 0.1 plus the part's macro.
    EXPECT_NEAR(Value("PartMacro1", 1), 0.7f, 1e-5f);
    EXPECT_NEAR(Value("PartCutoff", 1), 0.8f, 1e-5f);
    float base = -1.0f;
    ASSERT_TRUE(mManager->GetBaseValue(Id("PartMacro1", 1), base));
    EXPECT_FLOAT_EQ(base, 0.2f);
    ASSERT_TRUE(mManager->GetBaseValue(Id("PartCutoff", 1), base));
    EXPECT_FLOAT_EQ(base, 0.1f);

    // The processing path, for the same move, writes both into the block.
    std::map<uint32_t, float> played = PlayedTotals(*mManager, Id("Macro1"), 0.5f);
    ASSERT_EQ(played.count(Id("PartMacro1", 1)), 1u);
    ASSERT_EQ(played.count(Id("PartCutoff", 1)), 1u);
    EXPECT_NEAR(played[Id("PartMacro1", 1)], 0.7f, 1e-5f);
    EXPECT_NEAR(played[Id("PartCutoff", 1)], 0.8f, 1e-5f);
}

// A range edit of the part's macro ends when "MacroMinMaxMode" goes back to 0: each mapping's
// target takes the base its base parameter holds then. The part stores its target as an index:
// the part's parameter of that index takes it, slot 0's parameter of the same index stays.
TEST_F(PartMacroTest, TheEndOfAPartsRangeEditSetsThePartsTargetNotSlotZerosOfTheSameIndex)
{
    ASSERT_EQ(Id("PartCutoff", 1) % 60000u, Id("Cutoff"));
    mManager->UpdateMappedBaseValue(kSourceHost, Id("Cutoff"), 0.9f);
    ASSERT_TRUE(mManager->InitializeSlot(1, 51));
    SetValue("MacroMinMaxMode", 1.0f);
    mManager->UpdateMacroMappingRange(kFirstControllerSource, 0, 0);
    const float held = Value("PartMacro1_0Base", 1);
    SetValue("MacroMinMaxMode", 0.0f);

    float base = -1.0f;
    ASSERT_TRUE(mManager->GetBaseValue(Id("PartCutoff", 1), base));
    EXPECT_FLOAT_EQ(base, held);
    ASSERT_TRUE(mManager->GetBaseValue(Id("Cutoff"), base));
    EXPECT_FLOAT_EQ(base, 0.9f);
    EXPECT_FLOAT_EQ(Value("Cutoff", 0), 0.9f);
}
} // namespace
