// Targets of mappables, the mappables of a target, names along mapping chains, and the
// assignment of clicked parameters to the edited macro.

#include "MappingTestSupport.h"

using namespace MappingTest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Slot 0: one macro of 4 mappings, two hardware controls, four plain parameters.
class MappingQueryTest : public MappingFixture
{
protected:
    // Declares the parameters but does not start the manager, so that a derived fixture can add a
    // part first. Hosts are declared in the order that gives them their index.
    void SetUp() override
    {
        MappingFixture::SetUp();
        Instrument main = Main();
        main.Host(Mappable("Macro1", "Macro1_Mapped1", 4))
            .Host(Mappable("Hw1", "__HW_Mapped__1"))
            .Host(Mappable("Hw2", "__HW_Mapped__2"))
            .Host(Mappable("Hw9", "__HW_Mapped__9")); // a control whose mapping parameter is missing
        for (const char* name : {"Cutoff", "Reso", "Drive", "Pan"})
            main.Host(Plain(name));
        for (int k = 1; k <= 4; ++k)
            main.Internal(MappingParam("Macro1_Mapped" + std::to_string(k)));
        main.Internal(MappingParam("__HW_Mapped__1")).Internal(MappingParam("__HW_Mapped__2"));
        main.Internal(MacroName("Macro1 Name")).Reserved(8);
    }
    // Starts with slot 0 alone. PartTargetTest does not use it, because its part has to be
    // declared before Start.
    void StartMain()
    {
        Start();
        // The family's prefix for slot 0 is what puts "Main: " before a target's name when a name
        // is asked for with its prefix.
        LoadAndInitialize("<param name=\"__HW_Mapped__\" dest_slot=\"current\" prefix_slot0=\"Main: \">"
                          "<dest name=\"Cutoff\"/></param>");
    }
    void Store(const std::string& mappingParam, int32_t index) { SetValue(mappingParam, Stored(index)); }
    // Writes as many mappings as the list has entries; a shorter list leaves the later ones as
    // they were, so the tests pass all four. -1 empties a mapping.
    void StoreMacro(std::vector<int32_t> targets)
    {
        for (size_t k = 0; k < targets.size(); ++k)
            Store("Macro1_Mapped" + std::to_string(k + 1), targets[k]);
    }
    std::vector<int32_t> MacroTargets()
    {
        std::vector<int32_t> targets;
        for (int k = 1; k <= 4; ++k)
            targets.push_back(StoredOf("Macro1_Mapped" + std::to_string(k)));
        return targets;
    }
    // Signed, to compare with stored targets, where -1 means none. In slot 0 an id equals its
    // index, so the result can also be passed to Store; for a part's parameter the two differ.
    int32_t I(const std::string& name) { return static_cast<int32_t>(Id(name)); }
};

// A macro has several mappings, so the query without a number answers false even though mapping 0
// has a target. Numbers run from 0 to 3 here, which makes 4 the first one out of range.
TEST_F(MappingQueryTest, AMacroAnswersOnlyByTheNumberOfItsMapping)
{
    StartMain();
    StoreMacro({I("Reso"), -1, -1, -1});
    uint32_t target = 0;
    EXPECT_FALSE(mManager->GetMappedParamId(Id("Macro1"), target));
    EXPECT_TRUE(mManager->GetNthMappedParamId(Id("Macro1"), target, 0));
    EXPECT_EQ(target, Id("Reso"));
    // An empty mapping answers false and still hands out -1.
    target = 0;
    EXPECT_FALSE(mManager->GetNthMappedParamId(Id("Macro1"), target, 1));
    EXPECT_EQ(target, kInvalidParamId);
    EXPECT_FALSE(mManager->GetNthMappedParamId(Id("Macro1"), target, 4));

    std::vector<MappableAmount> unassigned;
    // Asking for the invalid id lists the mappings that have no target. Hw9 is left out of the
    // five because its mapping parameter does not exist.
    mManager->GetAllMappablesAndAmountsForMapped(kInvalidParamId, unassigned);
    // Macro mappings 2 to 4 and both hardware controls.
    EXPECT_EQ(unassigned.size(), 5u);
    std::vector<MappableAmount> onReso;
    mManager->GetAllMappablesAndAmountsForMapped(Id("Reso"), onReso);
    ASSERT_EQ(onReso.size(), 1u);
    EXPECT_EQ(onReso[0].mMappableId, Id("Macro1"));
    // SetUp declares no amount parameter for the macro, and the record says so with this value
    // instead of a usable id.
    EXPECT_EQ(onReso[0].mAmountParamId, kNoMappingParam);
}

// A clicked parameter goes directly after the last mapping in use, not into the first gap: with
// Cutoff, none, Drive, none the new target lands in the fourth mapping. A full macro, and a
// parameter the macro already holds, leave the mappings unchanged.
TEST_F(MappingQueryTest, ClickedParametersFillTheLastFreeRunOfTheEditedMacro)
{
    StartMain();
    struct SCase
    {
        std::vector<std::string> mBefore; // "" for none
        std::string mClicked;
        std::vector<std::string> mAfter;
    };
    const SCase cases[] = {
        {{"Cutoff", "Reso", "", ""}, "Drive", {"Cutoff", "Reso", "Drive", ""}},
        {{"Cutoff", "", "Drive", ""}, "Pan", {"Cutoff", "", "Drive", "Pan"}},
        {{"", "", "", ""}, "Pan", {"Pan", "", "", ""}},
        {{"Cutoff", "Reso", "Drive", "Pan"}, "Hw1", {"Cutoff", "Reso", "Drive", "Pan"}},
        {{"Cutoff", "Reso", "", ""}, "Reso", {"Cutoff", "Reso", "", ""}},
    };
    const auto ids = [this](const std::vector<std::string>& names) {
        std::vector<int32_t> result;
        for (const std::string& name : names)
            result.push_back(name.empty() ? -1 : I(name));
        return result;
    };
    for (const SCase& entry : cases)
    {
        // All four mappings are written for each case, so no target from the previous case
        // remains.
        StoreMacro(ids(entry.mBefore));
        mManager->AssignParamToMacro(Id(entry.mClicked));
        EXPECT_EQ(MacroTargets(), ids(entry.mAfter)) << entry.mClicked;
    }
    // The last click selected its parameter as the shown target.
    EXPECT_FLOAT_EQ(mController.Param(Id("CurrentMapAssignTargetParamId")).GetValue().GetFloat(),
                    static_cast<float>(Id("Reso")));
    EXPECT_EQ(mManager->GetSelectedMappableId(), I("Macro1"));
}

// Having a panel changes how a click ends: mapping mode is switched off and the shown target goes
// back to -1, where without a panel the clicked parameter stays selected.
TEST_F(MappingQueryTest, WithAPanelTheAssignmentEndsMappingModeAndTellsTheEditor)
{
    StartMain();
    RecordingPanel panel;
    mManager->SetMacroContentPanel(&panel);
    SetValue("MapAssignModeOn", 1.0f);
    StoreMacro({-1, -1, -1, -1});
    mManager->AssignParamToMacro(Id("Drive"));
    EXPECT_EQ(MacroTargets()[0], I("Drive"));
    EXPECT_FLOAT_EQ(mController.Param(Id("MapAssignModeOn")).GetValue().GetFloat(), 0.0f);
    EXPECT_FLOAT_EQ(mController.Param(Id("CurrentMapAssignTargetParamId")).GetValue().GetFloat(), -1.0f);
    const ParamValue& message = mController.Param(Id("MacroAssignedParamIdChanged")).GetValue();
    ASSERT_EQ(message.GetSize(), 8u);
    // Filled with values that differ from both expected ones, -1 and 0, so a message that is not
    // copied out makes the checks fail.
    int32_t record[2] = {0, 7};
    message.GetData(record, sizeof record);
    EXPECT_EQ(record[0], -1);
    EXPECT_EQ(record[1], 0);
    // The new target refreshes the rows, then the assignment updates the enablement.
    EXPECT_THAT(panel.mCalls, ElementsAre("refresh", "enablement"));
    mManager->AssignParamToMacro(Id("Drive"));
    // Drive is assigned already, so this second click adds a refresh but no enablement update. The
    // list keeps growing over both clicks.
    EXPECT_THAT(panel.mCalls, ElementsAre("refresh", "enablement", "refresh"));
}

// The edited macro is stored as a fraction of the last item: item 2 of eight, numbered 0 to 7,
// becomes 2 / 7. The write carries the manager's own source, which only helps to recognise it if
// no controller can be given the same number.
TEST_F(MappingQueryTest, TheEditedMacroIsChosenWithTheManagersOwnSource)
{
    StartMain();
    // Start and loading may write too; the count of two below is for SetEditedMacro alone.
    mController.mWrites.clear();
    mManager->SetEditedMacro(2);
    // Choosing another macro also clears the target shown for the selected driver.
    ASSERT_EQ(mController.mWrites.size(), 2u);
    EXPECT_EQ(mController.mWrites[0].mId, Id("Macro Edited"));
    EXPECT_FLOAT_EQ(mController.mWrites[0].mValue.GetFloat(), 2.0f / 7.0f);
    EXPECT_EQ(mController.mWrites[0].mSource, ParamMappingMgr::kManagerEditSource);
    EXPECT_EQ(mController.mWrites[1].mId, Id("CurrentMapAssignTargetParamId"));
    EXPECT_FLOAT_EQ(mController.mWrites[1].mValue.GetFloat(), -1.0f);

    // The controller's counter never hands out that source, also once it wraps.
    ControllerSourceCounter counter(INT32_MAX - 30);
    for (int i = 0; i < 100000; ++i)
        ASSERT_NE(counter.Next(), ParamMappingMgr::kManagerEditSource) << i;
}

// The reset goes by the parameter ids in the record and skips those that are not set. The direct
// link names only a base value parameter, so nothing is written for it.
TEST_F(MappingQueryTest, ResettingAMappingWritesOnlyTheParametersItHas)
{
    StartMain();
    MappableAmount link;
    link.mBaseValueParamId = Id("Cutoff");
    mController.mWrites.clear();
    mManager->ResetMapping(link);
    EXPECT_TRUE(mController.mWrites.empty()) << "a direct link";

    // ResetMapping writes to whatever ids the record names, so plain parameters can take the roles
    // of amount, steps and one envelope point. Telling the roles apart needs four different ids.
    MappableAmount record;
    record.mAmountParamId = Id("Cutoff");
    record.mEnvelope.mStepsParamId = I("Reso");
    record.mEnvelope.mPointXParamIds = {Id("Drive")};
    record.mEnvelope.mPointYParamIds = {Id("Pan")};
    mManager->ResetMapping(record);
    std::vector<std::pair<uint32_t, float>> writes;
    for (const SWrite& write : mController.mWrites)
    {
        // Writes of a reset carry this source so that they can be told from a user's change.
        EXPECT_EQ(write.mSource, kSourceMappingTarget);
        writes.emplace_back(write.mId, write.mValue.GetFloat());
    }
    // The order is part of the check: amount to 1, then the point's X and Y to 0, and the steps to
    // 1 last.
    EXPECT_THAT(writes, ElementsAre(std::make_pair(Id("Cutoff"), 1.0f), std::make_pair(Id("Drive"), 0.0f),
                                    std::make_pair(Id("Pan"), 0.0f), std::make_pair(Id("Reso"), 1.0f)));
}

// With no target stored, the answer depends on the current part: true while the main part is
// selected, false once part 1 is. With a target stored, the kind of target decides.
TEST_F(MappingQueryTest, AnUnassignedHardwareControlCountsAsPlainOnlyOnTheMainPart)
{
    StartMain();
    EXPECT_TRUE(mManager->IsMappedToPlainParam(Id("Hw1")));
    EXPECT_FALSE(mManager->IsMappedToMacro(Id("Hw1")));
    // Readiness and a matching preset state are set up first so that part 1 can be selected; the
    // ASSERT below makes sure it was, as the check after it would otherwise ask about the main
    // part again.
    mManager->SetReady(true);
    mPresets.mState.mInstrumentId = 1;
    mPresets.mState.mPartInstrumentIds = {5, 5};
    mManager->SelectCurrentPart(1);
    ASSERT_EQ(mManager->GetCurrentPart(), 1u);
    EXPECT_FALSE(mManager->IsMappedToPlainParam(Id("Hw1")));
    // Goes back to the main part before the next checks, which concern stored targets and not the
    // part.
    mPresets.mState = {};
    mManager->SelectCurrentPart(0);

    Store("__HW_Mapped__1", I("Macro1"));
    EXPECT_TRUE(mManager->IsMappedToMacro(Id("Hw1")));
    EXPECT_FALSE(mManager->IsMappedToPlainParam(Id("Hw1")));
    Store("__HW_Mapped__1", I("Cutoff"));
    EXPECT_TRUE(mManager->IsMappedToPlainParam(Id("Hw1")));
    // A control without a mapping position, and parameters that are no mappable of the
    // tables, answer false, never from the descriptor of parameter 0.
    EXPECT_FALSE(mManager->IsMappedToPlainParam(Id("Hw9")));
    EXPECT_FALSE(mManager->IsMappedToMacro(Id("Hw9")));
    EXPECT_FALSE(mManager->IsMappedToPlainParam(Id("Cutoff")));
    EXPECT_FALSE(mManager->IsMappedToMacro(Id("Cutoff")));
}

// Asking twice must not register twice, or one removal would leave the manager still listening.
TEST_F(MappingQueryTest, ListeningTwiceRegistersOnce)
{
    StartMain();
    mManager->ListenToParam(Id("Cutoff"));
    mManager->ListenToParam(Id("Cutoff"));
    EXPECT_EQ(mManager->GetSlot(0).mListenedParamIds.size(), 1u);
    // One registration: the first removal succeeds, the second does not.
    EXPECT_TRUE(mController.Param(Id("Cutoff")).RemoveListener(mManager.get()));
    EXPECT_FALSE(mController.Param(Id("Cutoff")).RemoveListener(mManager.get()));
    // 0x7000 is 28672, below 60000 and so in slot 0, but past its last parameter: that throws. The
    // invalid id stands for no parameter and is ignored without an exception.
    EXPECT_THROW(mManager->ListenToParam(0x7000u), std::out_of_range);
    mManager->ListenToParam(kInvalidParamId);
}

TEST_F(MappingQueryTest, TheDumpFollowsTheChainOfADriver)
{
    StartMain();
    // Only the second mapping has a target, which is why the dump can show that the macro's own
    // targets are not followed here: its last line reads NONE although Reso is assigned.
    StoreMacro({-1, I("Reso"), -1, -1});
    Store("__HW_Mapped__1", I("Macro1"));
    std::vector<std::string> plain;
    std::vector<std::string> driver;
    {
        // Each capture has its own block so that it has ended before the next one starts; the
        // texts are copied out to outlive it.
        CoreTest::CoutCapture capture;
        mManager->DumpParamMapping(Id("Cutoff"));
        plain.push_back(capture.Text());
    }
    {
        CoreTest::CoutCapture capture;
        mManager->DumpParamMapping(Id("Hw1"));
        driver.push_back(capture.Text());
    }
    EXPECT_EQ(plain[0], "ParamName: Cutoff mappable : 0\n");
    EXPECT_EQ(driver[0], "ParamName: Hw1 mappable : 1\nMapped: Macro1\nMapped - NbMapping: 4\n"
                         "Mapped - Mappable:1\nMappedMapped: NONE\n");
}

// Hw1 drives Hw2 and Hw2 drives Hw1. Each function that follows the chain has to stop by itself,
// and logs once under its own name. The name query then gives an empty text and the macro query
// answers false.
TEST_F(MappingQueryTest, AChainThatClosesOnItselfStopsWithOneLog)
{
    StartMain();
    Store("__HW_Mapped__1", I("Hw2"));
    Store("__HW_Mapped__2", I("Hw1"));
    EXPECT_EQ(mManager->GetMappedParamName(Id("Hw1"), true), "");
    EXPECT_EQ(Lines("[ BuildMappedParamName ] Mapping chain of parameter").size(), 1u);
    uint32_t macro = 0;
    EXPECT_FALSE(mManager->GetMacroNumber(Id("Hw1"), macro));
    EXPECT_EQ(Lines("[ GetMacroNumber ] Mapping chain of parameter").size(), 1u);
    // Returns true in spite of the loop: the cycle ends the walk along the chain, and that is
    // reported in the log rather than in the result.
    EXPECT_TRUE(mManager->SetMappingByName("Hw1", "Hw2", 0, 100));
    EXPECT_EQ(Lines("[ SetMappingByName ] Mapping chain of parameter").size(), 1u);
}

TEST_F(MappingQueryTest, ADriverOnAMacroIsShownUnderTheMacrosName)
{
    StartMain();
    Store("__HW_Mapped__1", I("Macro1"));
    const std::string name = "Brightness";
    SetValue("Macro1 Name", ParamValue(name.data(), name.size()));
    // The name has to be stored first, since this call passes only the id of the name parameter.
    mManager->OnMacroNameChanged(Id("Macro1 Name"));
    EXPECT_EQ(mManager->GetMappedParamName(Id("Hw1"), true), "Main: Brightness");
    EXPECT_EQ(mManager->GetMappedParamName(Id("Hw1"), false), "Brightness");
    // No target and no parameter both give an empty name, without even the prefix.
    EXPECT_EQ(mManager->GetMappedParamName(Id("Hw2"), true), "");
    EXPECT_EQ(mManager->GetMappedParamName(kInvalidParamId, true), "");
    uint32_t macro = 0;
    EXPECT_TRUE(mManager->GetMacroNumber(Id("Hw1"), macro));
    // The number follows the macro's name and counts from 1, and it is found through the control
    // that drives the macro.
    EXPECT_EQ(macro, 1u);

    // A selector of the control shows it, with its prefix.
    RecordingSelector selector(0);
    mManager->AddMappableComponent(0, Id("Hw1"), &selector);
    mManager->RefreshMappableComponents(Id("Hw1"), Id("Macro1"), 0);
    EXPECT_EQ(selector.mText, "Main: Brightness");
    EXPECT_TRUE(selector.mDefined);
    EXPECT_THAT(selector.mSignals, ElementsAre(std::make_pair(std::string("SetParamDefined"), 1),
                                               std::make_pair(std::string("SetAssociatedMacroDefined"), 0)));
}

// Slot 1 holds three drivers whose families store targets differently.
class PartTargetTest : public MappingQueryTest
{
protected:
    void SetUp() override
    {
        // The main slot is declared first, then the part, and only after both does Start run.
        MappingQueryTest::SetUp();
        Instrument part = Part(1);
        part.Host(Mappable("A", "A_Mapped1")).Host(Mappable("B", "B_Mapped1")).Host(Mappable("C", "C_Mapped1"));
        part.Host(Mappable("PMacro", "Macro1_Mapped1", 4));
        // The four mappables take indices 0 to 3, so starting at 4 makes each number in a Filler
        // name its index: Filler25 is index 25 of slot 1, id 60025.
        for (int i = 4; i < 30; ++i)
            part.Host(Plain("Filler" + std::to_string(i)));
        part.Internal(MappingParam("A_Mapped1")).Internal(MappingParam("B_Mapped1")).Internal(MappingParam("C_Mapped1"));
        for (int k = 1; k <= 4; ++k)
            part.Internal(MappingParam("Macro1_Mapped" + std::to_string(k)));
        Start({1});
        // The families differ in dest_slot, which decides how a stored index is turned into an id:
        // the driver's own slot, a fixed slot 2, or any slot.
        LoadAndInitialize("<param name=\"A_Mapped\" dest_slot=\"current\"><dest name=\"x\"/></param>"
                          "<param name=\"B_Mapped\" dest_slot=\"2\"><slot id=\"0\"><dest name=\"x\"/></slot></param>"
                          "<param name=\"C_Mapped\" dest_slot=\"any\"><slot id=\"0\"><dest name=\"x\"/></slot></param>"
                          "<param name=\"Macro1_Mapped\" dest_slot=\"current\"><dest name=\"x\"/></param>");
        // The part's one macro against the eight items of "Macro Edited": logged, tables built.
        mManager->InitializeSlot(1, 5);
    }
};

// The same stored 25 gives three ids. For A it is read in the driver's slot, 1 * 60000 + 25 =
// 60025; for B in slot 2, 2 * 60000 + 25 = 120025; for C it comes back as 25.
TEST_F(PartTargetTest, AStoredIndexIsReadBackInTheFamilysDestinationSlot)
{
    struct SCase
    {
        const char* mDriver;
        const char* mMapping;
        uint32_t mTarget;
    };
    for (const SCase& entry : {SCase{"A", "A_Mapped1", 60025}, SCase{"B", "B_Mapped1", 120025}, SCase{"C", "C_Mapped1", 25}})
    {
        SetValue(entry.mMapping, Stored(25), 1);
        uint32_t target = 0;
        EXPECT_TRUE(mManager->GetNthMappedParamId(Id(entry.mDriver, 1), target, 0)) << entry.mDriver;
        EXPECT_EQ(target, entry.mTarget) << entry.mDriver;
    }
}

// A part's mapping stores the index 25 while the click delivers the id 60025. Comparing the two
// directly would miss the match and assign Filler25 again, to the second mapping; the stored index
// has to be turned into an id first.
TEST_F(PartTargetTest, APartsMacroRecognisesItsAssignedTargetByIdNotByIndex)
{
    mManager->SetReady(true);
    mPresets.mState.mInstrumentId = 1;
    mPresets.mState.mPartInstrumentIds = {5, 5};
    mManager->SelectCurrentPart(1);
    ASSERT_EQ(mManager->GetCurrentPart(), 1u);
    const uint32_t filler = Id("Filler25", 1);
    // Checks the numbering the rest of the test rests on: the stored 25 must mean this very
    // parameter.
    ASSERT_EQ(filler, 60025u);
    SetValue("Macro1_Mapped1", Stored(25), 1);
    mManager->AssignParamToMacro(filler);
    EXPECT_EQ(StoredOf("Macro1_Mapped2", 1), -1) << "assigned twice";

    // A main-slot parameter cannot join a part's macro, even one whose index matches.
    mManager->AssignParamToMacro(25);
    EXPECT_EQ(Lines("Cannot assign main parameter on a macro of a part.").size(), 1u);
    EXPECT_EQ(StoredOf("Macro1_Mapped2", 1), -1);

    mManager->AssignParamToMacro(Id("Filler26", 1));
    // What is stored is again the index within the part, 26, not the id 60026.
    EXPECT_EQ(StoredOf("Macro1_Mapped2", 1), 26);
}
} // namespace
