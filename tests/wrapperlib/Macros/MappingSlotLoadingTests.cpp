// Loading the current slot: stored targets kept or defaults taken, the default macros'
// ranges, envelopes and names, hardware layouts, unknown targets and shared defaults.

#include "MappingTestSupport.h"

#include "jucekelvoralib/src/Midi/MidiConfig.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <set>

using namespace MappingTest;

namespace
{
// Runs LoadCurrentSlot on slot 0 and checks what it leaves in the mapping parameters, ranges,
// envelopes, macro names and registered selectors. A test describes the instrument's parameters,
// loads mapping XML, stores targets and values and only then calls the load, which works from what
// is stored at that moment. The load's second argument asks for the hardware defaults and its
// third for the macro defaults; with both false, a stored target that names a parameter is kept.
// One fixture covers macros and controller layouts, the other a chain from a hardware control
// through a link to a target.
class SlotLoadingTest : public MappingFixture
{
protected:
    // Two macros of two mappings, each with total, min, max, amount and a 5-point envelope;
    // two hardware controls; plain targets.
    void Describe()
    {
        Instrument main = MainWithTwoMacrosAndAControl();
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
        // An envelope takes 11 parameters: one for the steps, five x and five y. For Macro1_0,
        // Env0 holds the steps, Env1 to Env5 the x values and Env6 to Env10 the y values. The five
        // items give the number of points, so the 11 must stay 1 + 2 * 5 if the items change.
        for (const std::string macro : {"Macro1", "Macro2"})
            for (int32_t k = 0; k < 2; ++k)
                for (int32_t i = 0; i < 11; ++i)
                    main.Internal(Role(macro + "_" + std::to_string(k) + "Env" + std::to_string(i), kEnvelope, macro, k),
                                  {"p1", "p2", "p3", "p4", "p5"});
        main.Internal(MacroName("Macro1 Name")).Internal(MacroName("Macro2 Name"));
        // The order of the items matters to the layout test: a value of 0 selects Generic, 0.5 Pad
        // and 0.9 Keys.
        main.Internal(Plain("MIDI Controller"), {"Generic", "Pad", "Keys"});
        main.Reserved(2);
        Start();
    }
    // Macro elements in `defaults` go to the macros by position, the first to Macro1 and the
    // second to Macro2, whatever their names. `hardware` is the body of the hardware family and by
    // default sends the control to Cutoff.
    void Load(const std::string& defaults, const std::string& hardware = "<dest name=\"Cutoff\"/>")
    {
        LoadAndInitialize("<param name=\"__HW_Mapped__\" dest_slot=\"current\">" + hardware +
                          "</param><defaultmappingmacro name=\"d\">" + defaults + "</defaultmappingmacro>");
    }
    float Value(const std::string& name) { return mController.Param(Id(name)).GetValue().GetFloat(); }
    std::string Text(const std::string& name)
    {
        // The value carries bytes and a length, so the string is built from both and does not
        // depend on a terminating zero.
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
        // The descriptor tables are a shared instance, so each case drops them before describing
        // the instrument again.
        InstrumentParamDescArray::DeleteInstance();
        Describe();
        Load(std::string("<macro name=\"Warm\"><dest name=\"Cutoff\" ") + entry.mRange + "/></macro>");
        // Must come before the load, which reads the target's value both to widen the range and to
        // fill the total.
        SetValue("Cutoff", entry.mValue);
        mManager->LoadCurrentSlot(kSourceProgrammatic, false, true);
        EXPECT_EQ(StoredOf("Macro1_Mapped1"), static_cast<int32_t>(Id("Cutoff"))) << entry.mRange;
        EXPECT_FLOAT_EQ(Value("Macro1_0Min"), entry.mMin) << entry.mRange;
        EXPECT_FLOAT_EQ(Value("Macro1_0Max"), entry.mMax) << entry.mRange;
        EXPECT_FLOAT_EQ(Value("Macro1_0Total"), entry.mValue) << entry.mRange;
        EXPECT_EQ(Text("Macro1 Name"), "Warm") << entry.mRange;
    }
}

// Three steps need four points: x runs 0, 1/3, 2/3, 1, and the fourth y repeats 0.8 so that the
// last step keeps its height up to the end.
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
    // The steps parameter is normalized by the number of points, so 3 steps of 5 read as 0.6.
    EXPECT_NEAR(Value("Macro1_0Env0"), 3.0f / 5.0f, 1e-6f);
}

TEST_F(SlotLoadingTest, AMacroWithFewerDefaultsThanMappingsClearsTheRestAndTheKnob)
{
    Describe();
    // Macro 2 has no default at all.
    Load("<macro name=\"Warm\"><dest name=\"Cutoff\"/></macro>");
    // These stored targets and the turned knob are there so that the clearing shows; without them
    // the checks for -1 and 0 could pass on untouched parameters.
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
    // Ids of slot 0 end below 60000, so 59999 has the form of a main slot id but no described
    // parameter behind it. Both default flags are false below, so the clearing comes from the
    // check of stored targets and not from a default.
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
    // Macro2 has no default here and would end at -1 anyway, as in the test of missing defaults.
    // This one log line is what shows that the target was found at another macro and taken away.
    EXPECT_EQ(Lines("Safety handling of parameters shared between multiple macros - should never happened").size(), 1u);
}

// Only Pad has layouts, and of its two the later one wins, hence Drive and not Reso. Generic and
// Keys have none and fall back to the destination's own name, Cutoff.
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

// Slot 0: a hardware control driving a link that drives a switch or a plain parameter (the
// instrument's mapping data lists the switch as bipolar), and a fixed driver mapping
// without default whose page lists "Pan".
class SelectorFlagsTest : public MappingFixture
{
protected:
    void SetUp() override
    {
        MappingFixture::SetUp();
        Instrument main = Main();
        main.Host(Mappable("Hw0", "__HW_Mapped__0"))
            .Host(Mappable("Link", "Link_Mapped1"))
            .Host(Mappable("Driver", "__Mapped__0"))
            .Host(Plain("Switch"), {"off", "on"})
            .Host(Plain("Pan"));
        main.Internal(MappingParam("__HW_Mapped__0")).Internal(MappingParam("Link_Mapped1"));
        main.Internal(MappingParam("__Mapped__0"));
        main.Reserved(0);
        Start();
        // The instrument page is named through the library so that it matches the instrument under
        // test. It is this page that lists Switch as bipolar, while Pan is not listed.
        LoadAndInitialize("<param name=\"__HW_Mapped__\" dest_slot=\"current\"><instrument name=\"" +
                          JuceKelvoraLib::GetInstrumentName(JuceKelvoraLib::kThisInstrumentId) +
                          "\"><dest name=\"Link\"/><bipolar name=\"Switch\"/></instrument></param>"
                          "<param name=\"Link_Mapped\" dest_slot=\"current\"><dest name=\"Switch\"/></param>"
                          "<param name=\"__Mapped__\" dest_slot=\"current\" default_mapping=\"0\"><dest name=\"Pan\"/></param>");
    }
    // The signals a load sends about the selector's range and clicks.
    static std::vector<std::pair<std::string, int>> Flags(const RecordingSelector& selector)
    {
        // Other signals, such as text changes, are dropped, but the order of the kept ones stays,
        // since the cases compare whole sequences.
        std::vector<std::pair<std::string, int>> flags;
        for (const auto& signal : selector.mSignals)
            if (signal.first == "SetBipolar" || signal.first == "SetNbDiscretizationSteps" || signal.first == "EnableClick")
                flags.push_back(signal);
        return flags;
    }
};

TEST_F(SelectorFlagsTest, ALearnedControlsSelectorShowsItsSecondTargetsRangeAndTakesClicks)
{
    using SFlags = std::vector<std::pair<std::string, int>>;
    // A load sends these two first in every case, so a selector does not keep the range of an
    // earlier target. For a control without a CC nothing follows them.
    const SFlags reset = {{"SetNbDiscretizationSteps", 0}, {"SetBipolar", 0}};
    struct SCase
    {
        const char* mSecondTarget;
        bool mLearned;
        bool mClickable;
        SFlags mFlags;
    };
    // Switch adds the bipolar signal and 2 steps, one for each of its items "off" and "on"; Pan
    // has neither. EnableClick comes last, and only when the control is learned and the selector
    // is clickable.
    const SCase cases[] = {
        {"Switch", true, true,
         {{"SetNbDiscretizationSteps", 0}, {"SetBipolar", 0}, {"SetBipolar", 1}, {"SetNbDiscretizationSteps", 2},
          {"EnableClick", 1}}},
        {"Pan", true, true, {{"SetNbDiscretizationSteps", 0}, {"SetBipolar", 0}, {"EnableClick", 1}}},
        {"Switch", true, false, {{"SetNbDiscretizationSteps", 0}, {"SetBipolar", 0}, {"SetBipolar", 1},
                                 {"SetNbDiscretizationSteps", 2}}},
        {"Switch", false, true, reset},
    };
    int configuration = 0;
    for (const SCase& entry : cases)
    {
        // The connected controller's configuration, with or without a CC on the control.
        const std::string name = "Pad " + std::to_string(++configuration);
        // A new name per case keeps the CC assigned in one case out of the next, which matters for
        // the last case, where nothing may be learned.
        JuceKelvoraLib::MidiConfig config(name);
        if (entry.mLearned)
            config.AssignCC(7, 0, Id("Hw0"));
        mMidi.AddConfig(name, config, true);
        mMidi.SelectControllerConfig(name);
        SetValue("__HW_Mapped__0", Stored(static_cast<int32_t>(Id("Link"))));
        SetValue("Link_Mapped1", Stored(static_cast<int32_t>(Id(entry.mSecondTarget))));
        RecordingSelector selector(0);
        selector.mClickable = entry.mClickable;
        // Registered before the load, because the signals under test are sent during it.
        mManager->AddMappableComponent(0, Id("Hw0"), &selector);
        mManager->LoadCurrentSlot(kSourceProgrammatic, false, false);
        EXPECT_EQ(Flags(selector), entry.mFlags) << entry.mSecondTarget << entry.mLearned << entry.mClickable;
        EXPECT_EQ(selector.mIntercepts, entry.mLearned && entry.mClickable);
        // The selector is local to this iteration, so it has to be unregistered before it is
        // destroyed.
        mManager->RemoveMappableComponent(&selector);
    }
}

// After a load the hardware controls send their positions again, so that what they drive
// takes them.
TEST_F(SelectorFlagsTest, HardwareControlsResendTheirPositionsAfterALoad)
{
    SetValue("__HW_Mapped__0", Stored(static_cast<int32_t>(Id("Link"))));
    SetValue("Link", 0.35f);
    // Drops the writes made by the setup above, so that what is recorded comes from the load
    // alone.
    mController.mWrites.clear();
    mManager->LoadCurrentSlot(kSourceProgrammatic, false, false);
    std::vector<std::pair<int32_t, float>> writes;
    // Keeps source and value of the writes to Hw0 only; the order of the list then tells which
    // write came last.
    for (const SWrite& write : mController.mWrites)
        if (write.mId == Id("Hw0") && write.mValue.IsFloat())
            writes.emplace_back(write.mSource, write.mValue.GetFloat());
    // It first follows its target's value, then sends it as a control's change.
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), std::make_pair(static_cast<int32_t>(kSourceMacro), 0.35f));
    EXPECT_FLOAT_EQ(mController.Param(Id("Link")).GetValue().GetFloat(), 0.35f);
}

// A fixed driver mapping without default: with the hardware defaults its selectors show "-"
// and its target is not listened to; when kept, a target its page does not list is
// remembered as a custom name.
TEST_F(SelectorFlagsTest, AFixedDriverMappingWithoutDefaultShowsADashOrKeepsItsCustomTarget)
{
    RecordingSelector selector(0);
    mManager->AddMappableComponent(0, Id("Driver"), &selector);
    SetValue("__Mapped__0", Stored(static_cast<int32_t>(Id("Switch"))));
    mManager->LoadCurrentSlot(kSourceProgrammatic, true, false);
    EXPECT_EQ(selector.mText, "-");
    EXPECT_EQ(mManager->GetSlot(0).mListenedParamIds.count(Id("Switch")), 0u);

    struct SCase
    {
        const char* mTarget;
        std::set<std::string> mCustom;
    };
    for (const SCase& entry : {SCase{"Pan", {}}, SCase{"Switch", {"Switch"}}})
    {
        // Builds the slot's families again, so a custom name remembered in one case is not counted
        // in the next. Pan is on the page and leaves the set empty, Switch is not and is added by
        // name.
        mManager->InitializeSlot(0, 51);
        SetValue("__Mapped__0", Stored(static_cast<int32_t>(Id(entry.mTarget))));
        mManager->LoadCurrentSlot(kSourceProgrammatic, false, false);
        EXPECT_EQ(mManager->GetSlot(0).mFamilyMappings.at("__Mapped__").mCustomTargetNames, entry.mCustom)
            << entry.mTarget;
    }
    mManager->RemoveMappableComponent(&selector);
}
} // namespace
