// Macros: the edited macro, assigned macros, macros and hardware mappings in a preset, the
// default macros of a two-part preset and the macro names.

#include "MappingTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"

using namespace MappingTest;
using testing::ElementsAre;

namespace
{
class MacroTest : public MappingFixture
{
protected:
    // Slot 0 with macros of the given number of mappings each, and their name parameters.
    void DescribeMacros(int32_t macros, int32_t mappings, bool names = true)
    {
        // The order of the calls fixes the parameter ids, since a parameter's position in its
        // table goes into its id. With 4 macros, Macro1 to Macro4 take host positions 0 to 3,
        // Cutoff 4 and Reso 5.
        Instrument main = Main();
        for (int32_t i = 1; i <= macros; ++i)
            main.Host(Mappable("Macro" + std::to_string(i), "Macro" + std::to_string(i) + "_Mapped1", mappings));
        for (const char* name : {"Cutoff", "Reso"})
            main.Host(Plain(name));
        // A macro's descriptor names only its first mapping parameter and gives a count. The
        // parameters themselves, Macro1_Mapped1, Macro1_Mapped2 and so on, have to be declared one
        // by one, and each starts without a target.
        for (int32_t i = 1; i <= macros; ++i)
            for (int32_t k = 1; k <= mappings; ++k)
                main.Internal(MappingParam("Macro" + std::to_string(i) + "_Mapped" + std::to_string(k)));
        if (names)
            for (int32_t i = 1; i <= macros; ++i)
                main.Internal(MacroName("Macro" + std::to_string(i) + " Name"));
        main.Reserved(macros);
    }
    std::string NameOf(const std::string& parameter)
    {
        const ParamValue& value = mController.Param(Id(parameter)).GetValue();
        const void* bytes = nullptr;
        uint64_t size = 0;
        // The text is taken by its size and not up to a zero, so padding bytes stored in the
        // parameter stay in the returned string.
        value.GetDataPointer(bytes, size);
        return std::string(static_cast<const char*>(bytes), size);
    }
};

TEST_F(MacroTest, TheEditedMacroFollowsMacroEdited)
{
    DescribeMacros(4, 2);
    Start();
    LoadAndInitialize("");
    struct SCase
    {
        float mValue;
        const char* mFirstMapping;
    };
    // With four macros, 0.99 must already give the last one: 0.99 * 3 is 2.97, which cut down to a
    // whole number would give index 2 and Macro3. 1.0 must not run past the end.
    for (const SCase& entry : {SCase{0.99f, "Macro4_Mapped1"}, SCase{1.0f, "Macro4_Mapped1"}, SCase{0.0f, "Macro1_Mapped1"}})
    {
        SetValue("Macro Edited", entry.mValue);
        FamilyMappings family;
        ASSERT_TRUE(mManager->GetEditedMacroFamily(family)) << entry.mValue;
        EXPECT_EQ(family.mMappingParamIds.at(0), Id(entry.mFirstMapping)) << entry.mValue;
    }
}

TEST_F(MacroTest, AMacroIsAssignedWhenOneOfItsMappingsHasATarget)
{
    DescribeMacros(10, 2, false);
    Start();
    LoadAndInitialize("");
    // Macros are counted from zero here, so 9 means Macro10.
    EXPECT_FALSE(mManager->IsMacroAssigned(9));
    // Only the second mapping gets a target, so a check that looked at the first mapping alone
    // would miss it.
    SetValue("Macro10_Mapped2", Stored(static_cast<int32_t>(Id("Reso"))));
    EXPECT_TRUE(mManager->IsMacroAssigned(9)) << "Macro10_Mapped, not Macro1 followed by 0";
    EXPECT_FALSE(mManager->IsMacroAssigned(0));
    // Index 10 is one past the last of the ten macros and is answered with false.
    EXPECT_FALSE(mManager->IsMacroAssigned(10));
    // A mapping value of another size names no target.
    SetValue("Macro1_Mapped1", ParamValue("ab", 2));
    EXPECT_FALSE(mManager->IsMacroAssigned(0));
}

TEST_F(MacroTest, APresetHasMacrosWhenAMacroIsTurnedOrHoldsATarget)
{
    // The slot has only Macro1, while the cases below name Macro2, Macro3 and Macro4. The answer
    // therefore comes from the values held in the preset and not from the slot's descriptors.
    DescribeMacros(1, 2);
    Start();
    LoadAndInitialize("");
    JuceKelvoraLib::PresetData& preset = mPresets.EditedPreset().mPreset;
    struct SCase
    {
        const char* mLabel;
        std::map<std::string, float> mValues;
        std::map<std::string, std::string> mData;
        bool mHasMacros;
    };
    // A macro counts when its value is above zero or when one of its mappings 1 to 32 holds a
    // four-byte target. 0xFFFFFFFF is -1 as a signed number and means no target; the two-byte
    // value is too short to be one.
    const SCase cases[] = {
        {"turned", {{"__Macro2", 0.5f}}, {}, true},
        {"at zero", {{"__Macro2", 0.0f}}, {}, false},
        {"beyond 32 mappings", {}, {{"Macro3_Mapped33", JuceKelvoraLib::WriteMappedBytes(4)}}, false},
        {"two bytes", {}, {{"Macro1_Mapped1", std::string("\x04\x00", 2)}}, false},
        {"no target", {}, {{"Macro1_Mapped1", JuceKelvoraLib::WriteMappedBytes(0xFFFFFFFFu)}}, false},
        {"a target", {}, {{"Macro4_Mapped32", JuceKelvoraLib::WriteMappedBytes(4)}}, true},
    };
    for (const SCase& entry : cases)
    {
        // Both maps are replaced as a whole, so nothing from the case before can make the next one
        // true.
        preset.mValues = entry.mValues;
        preset.mStringValues = entry.mData;
        EXPECT_EQ(mManager->PresetHasMacros(0), entry.mHasMacros) << entry.mLabel;
    }
    preset.mValues.clear();
    // One stored mapping is asked about with two arguments, and only 1 finds it. The number 20
    // further down is not found with argument 2, so having some hardware mapping in the preset is
    // not enough.
    preset.mStringValues = {{"__HW_Mapped__0", JuceKelvoraLib::WriteMappedBytes(3)}};
    EXPECT_FALSE(mManager->PresetHasHardwareMappings(0));
    EXPECT_TRUE(mManager->PresetHasHardwareMappings(1));
    preset.mStringValues = {{"__HW_Mapped__20", JuceKelvoraLib::WriteMappedBytes(3)}};
    EXPECT_FALSE(mManager->PresetHasHardwareMappings(2));
}

TEST_F(MacroTest, NamesAreTheNameParametersTextUpToItsFirstZero)
{
    DescribeMacros(2, 2);
    Start();
    LoadAndInitialize("");
    // The value is eight bytes long, six letters and two zeros, and the zeros must not end up in
    // the macro's name.
    const char text[8] = {'B', 'r', 'i', 'g', 'h', 't', 0, 0};
    SetValue("Macro1 Name", ParamValue(text, sizeof text));
    mManager->OnMacroNameChanged(Id("Macro1 Name"));
    EXPECT_THAT(mManager->GetSlot(0).mMacroNames, ElementsAre("Bright", ""));
    EXPECT_TRUE(mManager->mMacroMappingsEdited);

    // While the editor is being built names wait for the end of the building.
    mManager->SetBuildingEditor(true);
    // Three bytes without a closing zero: the reader has to stop at the value's size as well as at
    // a zero.
    SetValue("Macro2 Name", ParamValue("Air", 3));
    mManager->OnMacroNameChanged(Id("Macro2 Name"));
    EXPECT_THAT(mManager->GetSlot(0).mMacroNames, ElementsAre("Bright", ""));
    // Leaving the building state takes up the waiting name without another OnMacroNameChanged
    // call.
    mManager->SetBuildingEditor(false);
    EXPECT_THAT(mManager->GetSlot(0).mMacroNames, ElementsAre("Bright", "Air"));
}

// Parts 1 and 2: eight hardware controls, each mapped to a single-mapping link that drives a
// plain parameter of the part.
class DefaultMacrosTest : public MacroTest
{
protected:
    // The parameters form a chain: control Hw1 has its target in __HW_Mapped__1, which Connect
    // points at Link1, and Link1 has its own target in Link_Mapped1, which Connect points at
    // Target1. A default macro has to follow both steps to reach Target1.
    void DescribePart(uint32_t slot)
    {
        Instrument part = Part(slot);
        for (int h = 0; h < 8; ++h)
            part.Host(Mappable("Hw" + std::to_string(h), "__HW_Mapped__" + std::to_string(h)));
        for (int h = 0; h < 8; ++h)
            part.Host(Mappable("Link" + std::to_string(h), "Link_Mapped" + std::to_string(h)));
        for (int h = 0; h < 8; ++h)
            part.Host(Plain("Target" + std::to_string(h)));
        for (int h = 0; h < 8; ++h)
            part.Internal(MappingParam("__HW_Mapped__" + std::to_string(h)));
        for (int h = 0; h < 8; ++h)
            part.Internal(MappingParam("Link_Mapped" + std::to_string(h)));
    }
    void Connect(uint32_t slot, int hardware)
    {
        const std::string h = std::to_string(hardware);
        // Stored targets are relative to the part: slot * 60000 is taken off the full id, because
        // StartParts declares both families with the current slot as destination. Storing the full
        // id here would count the slot twice.
        SetValue("__HW_Mapped__" + h, Stored(static_cast<int32_t>(Id("Link" + h, slot) - slot * 60000)), slot);
        SetValue("Link_Mapped" + h, Stored(static_cast<int32_t>(Id("Target" + h, slot) - slot * 60000)), slot);
    }
    void StartParts(int32_t macros)
    {
        // The tables of all three slots are described before the start, and the mappings are
        // connected last, when the parameters exist and both parts are initialized.
        DescribeMacros(macros, 2);
        DescribePart(1);
        DescribePart(2);
        Start({1, 2});
        LoadAndInitialize("<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"x\"/></param>"
                          "<param name=\"Link_Mapped\" dest_slot=\"current\"><dest name=\"x\"/></param>");
        mManager->InitializeSlot(1, 5);
        mManager->InitializeSlot(2, 5);
        // Control 1 is connected in both parts, 3 and 5 only in part 1 and 7 only in part 2, so
        // the tests meet shared and one-sided controls.
        for (const int hardware : {1, 3, 5})
            Connect(1, hardware);
        Connect(2, 1);
        Connect(2, 7);
    }
    // A mapping without a target reads as -1.
    std::vector<int32_t> Targets(int macro)
    {
        return {StoredOf("Macro" + std::to_string(macro) + "_Mapped1"), StoredOf("Macro" + std::to_string(macro) + "_Mapped2")};
    }
    // The full id with its slot, as the main macros store it, unlike the part-relative numbers
    // written by Connect.
    int32_t T(const std::string& name, uint32_t slot) { return static_cast<int32_t>(Id(name, slot)); }
};

TEST_F(DefaultMacrosTest, BothPartsGiveTheMainMacrosTheirTargetsAndNames)
{
    StartParts(4);
    mManager->ResetMacrosToDefault(0);
    // Macro N takes its targets from control 2N - 1 of each part: macro 1 from control 1, macro 2
    // from 3, macro 3 from 5 and macro 4 from 7. Part 1's target comes first. If only part 2 has
    // one, as for macro 4, it moves up to the first mapping and leaves no gap.
    EXPECT_THAT(Targets(1), ElementsAre(T("Target1", 1), T("Target1", 2)));
    EXPECT_THAT(Targets(2), ElementsAre(T("Target3", 1), -1));
    EXPECT_THAT(Targets(3), ElementsAre(T("Target5", 1), -1));
    EXPECT_THAT(Targets(4), ElementsAre(T("Target7", 2), -1)) << "part 1's control 7 has no target";
    EXPECT_EQ(NameOf("Macro1 Name"), "Brightness");
    EXPECT_EQ(NameOf("Macro2 Name"), "Timbre");
    EXPECT_EQ(NameOf("Macro3 Name"), "Time");
    EXPECT_EQ(NameOf("Macro4 Name"), "Movement");
    // Left on the last macro treated, with the manager's own source.
    EXPECT_FLOAT_EQ(mController.Param(Id("Macro Edited")).GetValue().GetFloat(), 1.0f);
    EXPECT_EQ(mManager->GetCurrentSlot(), 2u);
}

TEST_F(DefaultMacrosTest, PartTwoAloneKeepsTheNamesAndThreeMacrosTakeThreeRows)
{
    // With three macros only controls 1, 3 and 5 are used. Part 2's control 7 would belong to a
    // fourth macro, so nothing but control 1 gives part 2 a target.
    StartParts(3);
    mManager->ResetMacrosToDefault(2);
    EXPECT_THAT(Targets(1), ElementsAre(T("Target1", 2), -1));
    EXPECT_THAT(Targets(3), ElementsAre(-1, -1));
    EXPECT_EQ(NameOf("Macro1 Name"), "");
    // Part 1 alone brings both the targets and the names. Macro 3 was empty after the reset for
    // part 2 and now gets the target of control 5.
    mManager->ResetMacrosToDefault(1);
    EXPECT_THAT(Targets(3), ElementsAre(T("Target5", 1), -1));
    EXPECT_EQ(NameOf("Macro3 Name"), "Time");
}

// A multi preset converted from a single one: choosing part 1 after it received an
// instrument resets the main macros to the part's defaults, unless a macro was chosen after
// the conversion; without the conversion flag it never resets them and forgets the choice.
TEST_F(DefaultMacrosTest, APartSelectedAfterAConversionResetsTheMacrosUnlessOneWasChosen)
{
    StartParts(4);
    mManager->SetReady(true);
    struct SCase
    {
        const char* mLabel;
        bool mConverted;
        bool mChosen;
        bool mReset;
    };
    // The cases share one manager and their order matters. The third sets a choice without a
    // conversion; if that choice survived, the fourth would not reset the macros and its name
    // would stay empty.
    const SCase cases[] = {
        {"converted, nothing chosen", true, false, true},
        {"converted, a macro chosen after", true, true, false},
        {"not converted, a macro chosen", false, true, false},
        {"converted again: the choice was forgotten", true, false, true},
    };
    for (const SCase& entry : cases)
    {
        mPresets.mState = {};
        mPresets.mState.mInstrumentId = 1;
        // Both parts hold instrument 5, the id with which StartParts initialized slots 1 and 2.
        mPresets.mState.mPartInstrumentIds = {5, 5};
        mPresets.mState.mConvertedSingle = 1;
        mPresets.mState.mConverted = entry.mConverted;
        if (entry.mChosen)
            mManager->SetMacroChosenAfterConversion();
        mManager->SelectCurrentPart(1);
        // The reset names the macros; the slot loads alone leave the names empty.
        const std::string name = NameOf("Macro1 Name");
        // The text is cut at its first zero. Without a zero, find returns npos and substr keeps
        // the whole text.
        EXPECT_EQ(name.substr(0, name.find('\0')), entry.mReset ? "Brightness" : "") << entry.mLabel;
        EXPECT_EQ(mManager->GetCurrentPart(), 1u) << entry.mLabel;
    }
}
} // namespace
