// Loading the current slot: stored targets kept or defaults taken, the default macros'
// ranges, envelopes and names, hardware layouts, unknown targets and shared defaults.

#include "MappingTestSupport.h"

using namespace MappingTest;

namespace
{
class SlotLoadingTest : public MappingFixture
{
protected:
    // Two macros of two mappings, each with total, min, max, amount and a 5-point envelope;
    // two hardware controls; plain targets.
    void Describe()
    {
        Instrument main = Main();
        main.Host(Mappable("Macro1", "Macro1_Mapped1", 2))
            .Host(Mappable("Macro2", "Macro2_Mapped1", 2))
            .Host(Mappable("Hw0", "__HW_Mapped__0"))
            .Host(Plain("Cutoff"))
            .Host(Plain("Reso"))
            .Host(Plain("Drive"));
        main.Internal(MappingParam("__HW_Mapped__0"));
        for (const std::string macro : {"Macro1", "Macro2"})
            for (int32_t k = 0; k < 2; ++k)
            {
                const std::string tag = macro + "_" + std::to_string(k);
                main.Internal(MappingParam(macro + "_Mapped" + std::to_string(k + 1)))
                    .Internal(Role(tag + "Amount", kAmount, macro, k))
                    .Internal(Role(tag + "Total", kTotal, macro, k))
                    .Internal(Role(tag + "Min", kMin, macro, k))
                    .Internal(Role(tag + "Max", kMax, macro, k));
            }
        for (const std::string macro : {"Macro1", "Macro2"})
            for (int32_t k = 0; k < 2; ++k)
                for (int32_t i = 0; i < 11; ++i)
                    main.Internal(Role(macro + "_" + std::to_string(k) + "Env" + std::to_string(i), kEnvelope, macro, k),
                                  {"p1", "p2", "p3", "p4", "p5"});
        main.Internal(MacroName("Macro1 Name")).Internal(MacroName("Macro2 Name"));
        main.Internal(Plain("MIDI Controller"), {"Generic", "Pad", "Keys"});
        main.Reserved(2);
        Start();
    }
    void Load(const std::string& defaults, const std::string& hardware = "<dest name=\"Cutoff\"/>")
    {
        LoadAndInitialize("<param name=\"__HW_Mapped__\" dest_slot=\"current\">" + hardware +
                          "</param><defaultmappingmacro name=\"d\">" + defaults + "</defaultmappingmacro>");
    }
    float Value(const std::string& name) { return mController.Param(Id(name)).GetValue().GetFloat(); }
    std::string Text(const std::string& name)
    {
        const void* bytes = nullptr;
        uint64_t size = 0;
        mController.Param(Id(name)).GetValue().GetDataPointer(bytes, size);
        return std::string(static_cast<const char*>(bytes), size);
    }
};

TEST_F(SlotLoadingTest, DefaultRangesHoldTheTargetsCurrentValue)
{
    struct SCase
    {
        const char* mRange;
        float mValue;
        float mMin;
        float mMax;
    };
    for (const SCase& entry : {SCase{"min=\"0\" max=\"0.6\"", 0.8f, 0.0f, 0.8f}, SCase{"min=\"1\" max=\"0\"", 0.5f, 1.0f, 0.0f},
                               SCase{"min=\"0.2\" max=\"0.6\"", 0.1f, 0.1f, 0.6f},
                               SCase{"min=\"abc\" max=\"0.6\"", 0.3f, 0.0f, 0.6f}})
    {
        InstrumentParamDescArray::DeleteInstance();
        Describe();
        Load(std::string("<macro name=\"Warm\"><dest name=\"Cutoff\" ") + entry.mRange + "/></macro>");
        SetValue("Cutoff", entry.mValue);
        mManager->LoadCurrentSlot(kSourceProgrammatic, false, true);
        EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff"))) << entry.mRange;
        EXPECT_FLOAT_EQ(Value("Macro1_0Min"), entry.mMin) << entry.mRange;
        EXPECT_FLOAT_EQ(Value("Macro1_0Max"), entry.mMax) << entry.mRange;
        EXPECT_FLOAT_EQ(Value("Macro1_0Total"), entry.mValue) << entry.mRange;
        EXPECT_EQ(Text("Macro1 Name"), "Warm") << entry.mRange;
    }
}

TEST_F(SlotLoadingTest, StepTextsSpreadOverTheEnvelopeAndTheLastStepHolds)
{
    Describe();
    Load("<macro name=\"Warm\"><dest name=\"Cutoff\" env_step1=\"0.1\" env_step2=\"0.5\" env_step3=\"0.8\"/></macro>");
    mManager->LoadCurrentSlot(kSourceProgrammatic, false, true);
    const float xs[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    const float ys[] = {0.1f, 0.5f, 0.8f, 0.8f};
    for (int p = 0; p < 4; ++p)
    {
        EXPECT_NEAR(Value("Macro1_0Env" + std::to_string(1 + p)), xs[p], 1e-6f) << p;
        EXPECT_NEAR(Value("Macro1_0Env" + std::to_string(6 + p)), ys[p], 1e-6f) << p;
    }
    EXPECT_NEAR(Value("Macro1_0Env0"), 3.0f / 5.0f, 1e-6f);
}

TEST_F(SlotLoadingTest, AMacroWithFewerDefaultsThanMappingsClearsTheRestAndTheKnob)
{
    Describe();
    // Macro 2 has no default at all.
    Load("<macro name=\"Warm\"><dest name=\"Cutoff\"/></macro>");
    SetValue("Macro1_Mapped2", Stored(static_cast<int32_t>(Id("Reso"))));
    SetValue("Macro2_Mapped1", Stored(static_cast<int32_t>(Id("Drive"))));
    SetValue("Macro2", 0.7f);
    mManager->LoadCurrentSlot(kSourceProgrammatic, false, true);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff")));
    EXPECT_EQ(StoredOf("Macro1_Mapped2"), -1);
    EXPECT_EQ(StoredOf("Macro2_Mapped1"), -1);
    EXPECT_FLOAT_EQ(Value("Macro2"), 0.0f);
    EXPECT_EQ(Text("Macro2 Name"), "");
}

TEST_F(SlotLoadingTest, AStoredTargetThatNamesNothingIsCleared)
{
    Describe();
    Load("");
    SetValue("Macro1_Mapped1", Stored(59999));
    mManager->LoadCurrentSlot(kSourceProgrammatic, false, false);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), -1);
    EXPECT_EQ(Lines("Mapped Param Id not found 59999").size(), 1u);
}

TEST_F(SlotLoadingTest, ADefaultTargetAnotherMacroHoldsIsTakenFromIt)
{
    Describe();
    Load("<macro name=\"Warm\"><dest name=\"Cutoff\"/></macro>");
    SetValue("Macro2_Mapped2", Stored(static_cast<int32_t>(Id("Cutoff"))));
    mManager->LoadCurrentSlot(kSourceProgrammatic, false, true);
    EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff")));
    EXPECT_EQ(StoredOf("Macro2_Mapped2"), -1);
    EXPECT_EQ(Lines("Safety handling of parameters shared between multiple macros - should never happened").size(), 1u);
}

TEST_F(SlotLoadingTest, HardwareDefaultsFollowTheConnectedControllersLayout)
{
    struct SCase
    {
        float mModel;
        const char* mTarget;
    };
    for (const SCase& entry : {SCase{0.0f, "Cutoff"}, SCase{0.5f, "Drive"}, SCase{0.9f, "Cutoff"}})
    {
        InstrumentParamDescArray::DeleteInstance();
        Describe();
        Load("", "<dest name=\"Cutoff\"><layout name=\"Pad\" param=\"Reso\"/><layout name=\"Pad\" param=\"Drive\"/></dest>");
        SetValue("MIDI Controller", entry.mModel);
        mManager->LoadCurrentSlot(kSourceProgrammatic, true, false);
        EXPECT_EQ(StoredOf("__HW_Mapped__0"), static_cast<int32_t>(Id(entry.mTarget))) << entry.mModel;
    }
}
} // namespace
