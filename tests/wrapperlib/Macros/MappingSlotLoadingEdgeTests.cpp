// Loading the current slot from tables the mapping file does not fully match: a family the
// file lacks, a part without page, a controller list without items, envelopes of fewer than
// two points, padded families and an instrument beyond the instrument tables.

#include "MappingTestSupport.h"

#include <cmath>
#include <set>

using namespace MappingTest;

namespace
{
class SlotLoadingEdgeTest : public MappingFixture
{
protected:
    // Slot 0: Macro1 with two full mappings whose envelopes have `points` points; Macro2 with
    // two mapping parameters but the range parameters of one (its second position padded);
    // a hardware control; a mapping parameter of a family the file does not describe; a
    // controller list without items. Part 2: a control whose family has pages for slots 0
    // and 1 only.
    void Describe(int32_t points)
    {
        std::vector<std::string> items;
        for (int32_t p = 1; p <= points; ++p)
            items.push_back("p" + std::to_string(p));
        Instrument main = MainWithTwoMacrosAndAControl();
        main.Host(Plain("Level")).Internal(MappingParam("Stray_Mapped1", 4));
        for (int32_t k = 0; k < 2; ++k)
        {
            const std::string tag = "Macro1_" + std::to_string(k);
            main.Internal(MappingParam("Macro1_Mapped" + std::to_string(k + 1)))
                .Internal(Role(tag + "Amount", kAmount, "Macro1", k))
                .Internal(Role(tag + "Total", kTotal, "Macro1", k))
                .Internal(Role(tag + "Min", kMin, "Macro1", k))
                .Internal(Role(tag + "Max", kMax, "Macro1", k));
            for (int32_t i = 0; i < 1 + 2 * points; ++i)
                main.Internal(Role(tag + "Env" + std::to_string(i), kEnvelope, "Macro1", k), items);
        }
        main.Internal(MappingParam("Macro2_Mapped1"))
            .Internal(MappingParam("Macro2_Mapped2"))
            .Internal(Role("Macro2_0Amount", kAmount, "Macro2", 0))
            .Internal(Role("Macro2_0Total", kTotal, "Macro2", 0));
        for (int32_t i = 0; i < 1 + 2 * points; ++i)
            main.Internal(Role("Macro2_0Env" + std::to_string(i), kEnvelope, "Macro2", 0), items);
        main.Internal(Plain("MIDI Controller"));
        main.Reserved(2);
        Part(2)
            .Host(Mappable("PartMacro1", "Macro1_Mapped1", 2))
            .Host(Mappable("PartMacro2", "Macro2_Mapped1", 2))
            .Host(Mappable("PartKnob", "PartLink_Mapped1"))
            .Host(Plain("PartCutoff"));
        Part(2).Internal(MappingParam("PartLink_Mapped1", 1));
        Start({2});
        LoadAndInitialize(
            "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"><layout name=\"\" param=\"Reso\"/>"
            "</dest></param>"
            "<param name=\"PartLink_Mapped\" dest_slot=\"current\"><slot id=\"0\"><dest name=\"Cutoff\"/></slot>"
            "<slot id=\"1\"><dest name=\"Cutoff\"/></slot></param>"
            "<defaultmappingmacro name=\"d\">"
            "<macro name=\"Warm\"><dest name=\"Cutoff\" env_xmid=\"0.3\" env_ymid=\"0.7\" min=\"0.1\" max=\"0.9\"/>"
            "<dest name=\"Reso\"/></macro>"
            "<macro name=\"Bright\"><dest name=\"Drive\" env_step1=\"0.1\" env_step2=\"0.5\" env_step3=\"0.8\"/>"
            "<dest name=\"Level\" env_ymax=\"0.6\"/></macro>"
            "</defaultmappingmacro>");
    }
    float Value(const std::string& name) { return mController.Param(Id(name)).GetValue().GetFloat(); }
    // Every write since the last clear went to a parameter of the slot, and every float is finite.
    void ExpectOnlyFiniteWritesToKnownParameters(const std::string& label)
    {
        std::set<uint32_t> known;
        const InstrumentParamDesc& table = mProxy->GetInstrumentParamDesc(0);
        for (uint32_t i = 0; i < table.GetVstParamDescriptors().size(); ++i)
            known.insert(BuildParamId(0, i, true));
        for (uint32_t i = 0; i < table.GetInternalParamDescriptors().size(); ++i)
            known.insert(BuildParamId(0, i, false));
        for (const SWrite& write : mController.mWrites)
        {
            EXPECT_EQ(known.count(write.mId), 1u) << label << ": a write to " << write.mId;
            if (write.mValue.IsFloat())
                EXPECT_TRUE(std::isfinite(write.mValue.GetFloat())) << label << ": " << write.mId;
        }
    }
};

// A family of the slot's tables that the file lacks: one notice per load, the others load.
TEST_F(SlotLoadingEdgeTest, AFamilyTheFileLacksIsNoticedOnceAndTheOthersLoad)
{
    Describe(3);
    for (int load = 1; load <= 2; ++load)
    {
        mManager->LoadCurrentSlot(kSourceProgrammatic, false, true);
        EXPECT_EQ(Lines("LoadCurrentSlot ] Can't find mapping family Stray_Mapped").size(), static_cast<size_t>(load));
        EXPECT_EQ(StoredOf("Stray_Mapped1"), 4);
        EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff")));
    }
}

// A family with pages for slots 0 and 1, loaded into part 2: one error naming the slot, and
// the part's mapping keeps what it stored.
TEST_F(SlotLoadingEdgeTest, AFamilyWithoutPageForTheLoadedPartLeavesItsMappingsAlone)
{
    Describe(3);
    ASSERT_TRUE(mManager->InitializeSlot(2, 51));
    mController.mWrites.clear();
    mManager->LoadCurrentSlot(kSourceProgrammatic, true, true);
    EXPECT_EQ(Lines("No mapping for param PartLink_Mapped in slot 2").size(), 1u);
    EXPECT_EQ(StoredOf("PartLink_Mapped1", 2), 1);
    for (const SWrite& write : mController.mWrites)
        EXPECT_NE(write.mId, Id("PartLink_Mapped1", 2));
    EXPECT_EQ(mManager->GetSlot(2).mListenedParamIds.count(Id("PartCutoff", 2)), 0u);
}

// Without items no controller model is in use: no layout, even one without name, applies.
TEST_F(SlotLoadingEdgeTest, AControllerListWithoutItemsTriesOnlyTheMappingsOwnName)
{
    Describe(3);
    mManager->LoadCurrentSlot(kSourceProgrammatic, true, false);
    EXPECT_EQ(StoredOf("__HW_Mapped__0"), static_cast<int32_t>(Id("Cutoff")));
}

// The defaults of both macros on envelopes of 0, 1 and 3 points, Macro2's second position
// without range or envelope parameters: every target is taken, nothing is written outside
// the lists, and every value written is finite; so are a range edit and a macro turn after.
TEST_F(SlotLoadingEdgeTest, DefaultsOnShortEnvelopesAndPaddedFamiliesWriteOnlyWhatTheListsHold)
{
    for (const int32_t points : {0, 1, 3})
    {
        const std::string label = std::to_string(points) + " points";
        InstrumentParamDescArray::DeleteInstance();
        Describe(points);
        SetValue("Cutoff", 0.5f);
        mController.mWrites.clear();
        ASSERT_NO_THROW(mManager->LoadCurrentSlot(kSourceProgrammatic, false, true)) << label;
        EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff"))) << label;
        EXPECT_EQ(StoredOf("Macro1_Mapped2"), static_cast<int32_t>(Id("Reso"))) << label;
        EXPECT_EQ(StoredOf("Macro2_Mapped1"), static_cast<int32_t>(Id("Drive"))) << label;
        EXPECT_EQ(StoredOf("Macro2_Mapped2"), static_cast<int32_t>(Id("Level"))) << label;
        EXPECT_NEAR(Value("Macro1_0Min"), 0.1f, 1e-6f) << label;
        EXPECT_NEAR(Value("Macro1_0Max"), 0.9f, 1e-6f) << label;
        if (points == 0)
            EXPECT_FLOAT_EQ(Value("Macro1_0Env0"), 0.0f) << label << ": no steps without points";

        mManager->UpdateMacroMappingRange(kSourceProgrammatic, 0, 0);
        mManager->UpdateMacroMappingRange(kSourceProgrammatic, 1, 1);
        mManager->UpdateMappedOfMappable(kFirstControllerSource, Id("Macro1"), 1.0f);
        mManager->UpdateMappedOfMappable(kFirstControllerSource, Id("Macro2"), 0.5f);
        ExpectOnlyFiniteWritesToKnownParameters(label);
        for (const char* target : {"Cutoff", "Reso", "Drive", "Level"})
        {
            EXPECT_TRUE(std::isfinite(Value(target))) << label << " " << target;
            EXPECT_GE(Value(target), 0.0f) << label << " " << target;
            EXPECT_LE(Value(target), 1.0f) << label << " " << target;
        }
    }
}

// An instrument id beyond the instrument tables: its default macros are skipped with one
// log line, the stored targets stay and the other families load.
TEST_F(SlotLoadingEdgeTest, AnInstrumentBeyondTheTablesSkipsItsDefaultMacrosWithOneLog)
{
    Describe(3);
    ASSERT_TRUE(mManager->InitializeSlot(0, 70));
    SetValue("Macro1_Mapped1", Stored(static_cast<int32_t>(Id("Drive"))));
    ASSERT_NO_THROW(mManager->LoadCurrentSlot(kSourceProgrammatic, true, true));
    EXPECT_EQ(Lines("No default macros for instrument 70").size(), 1u);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Drive")));
    EXPECT_EQ(StoredOf("__HW_Mapped__0"), static_cast<int32_t>(Id("Cutoff")));
}
} // namespace
