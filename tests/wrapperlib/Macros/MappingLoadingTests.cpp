// Loading the mapping configuration once, the macro lists and mappables of a slot, and what
// unloading leaves behind.

#include "MappingTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <filesystem>

using namespace MappingTest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class MappingLoadingTest : public MappingFixture
{
protected:
    // Slot 0 with the given number of macros ("MacroN" driving "MacroN_Mapped1..4").
    void DescribeMacros(int32_t macros, int32_t names, int32_t editedItems)
    {
        Instrument main = Main();
        for (int32_t i = 1; i <= macros; ++i)
            main.Host(Mappable("Macro" + std::to_string(i), "Macro" + std::to_string(i) + "_Mapped1", 4));
        main.Reserved(editedItems);
        for (int32_t i = 1; i <= names; ++i)
            main.Internal(MacroName("Macro" + std::to_string(i) + " Name"));
    }
    std::vector<std::string> FamilyNames() const
    {
        std::vector<std::string> names;
        for (const MappingFamily& family : mManager->GetMappingFamilies())
            names.push_back(family.mName);
        return names;
    }
    // The double slash belongs to the expected text. The log lines are compared with it, so a
    // tidied path would no longer match.
    std::string MainPath() const { return mDir.Path() + "//mapping.pref.xml"; }
    // The per-instrument file of a catalogue id, under the instrument's full name.
    void WriteInstrumentFile(uint32_t id, const std::string& children)
    {
        // The folder has to exist before the mapping file is written into it.
        const std::string folder = mDir.File(JuceKelvoraLib::GetInstrumentFullName(id) + "/resources");
        std::filesystem::create_directories(folder);
        WriteMapping(children, JuceKelvoraLib::GetInstrumentFullName(id) + "/resources/mapping.pref.xml");
    }
};

const std::string kHardware = "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"A\"/></param>";

TEST_F(MappingLoadingTest, OwnInstrumentAddsOneFamilyPerMacroAfterTheFilesFamilies)
{
    DescribeMacros(3, 0, 3);
    Start();
    WriteMapping(kHardware);
    EXPECT_TRUE(Load(51));
    EXPECT_THAT(FamilyNames(), ElementsAre("__HW_Mapped__", "Macro1_Mapped", "Macro2_Mapped", "Macro3_Mapped"));
    // The file's own family stands at position 0, so position 2 is Macro2. Its mIndex of 1 counts
    // the macros from zero and leaves the file's family out.
    const MappingFamily& second = mManager->GetMappingFamilies()[2];
    EXPECT_EQ(second.mIndex, 1);
    EXPECT_EQ(second.mDestSlot, kDestSlotAny);
    EXPECT_EQ(second.mPages.size(), 1u);
    // Slot 0's macros found their families.
    EXPECT_EQ(mManager->GetSlot(0).mMappables.size(), 3u);
    // The mappable points at the element in the manager's list and holds no copy, so the elements
    // must stay where they are once a slot has found its families.
    EXPECT_EQ(mManager->GetSlot(0).mMappables.at(Id("Macro2")).mFamily, &second);

    // Only the first call reads anything.
    EXPECT_TRUE(Load(50));
    EXPECT_EQ(FamilyNames().size(), 4u);
}

TEST_F(MappingLoadingTest, PresetHostsReadEveryInstrumentsDefaultMacrosInstead)
{
    DescribeMacros(2, 0, 2);
    Start();
    // Default macros are kept under the catalogue id. Instrument 3 has two in file order, while
    // instrument 5 has a readable file without the element and ends up with an empty list.
    // Instruments without a file do not make the load fail.
    WriteInstrumentFile(3, "<defaultmappingmacro name=\"x\"><macro name=\"Warm\"><dest name=\"Cutoff\"/></macro>"
                           "<macro name=\"Air\"><dest name=\"Reso\"/></macro></defaultmappingmacro>");
    WriteInstrumentFile(5, "<other name=\"y\"/>");
    WriteMapping(kHardware);
    EXPECT_TRUE(Load(50));
    // The two macros of slot 0 add no family here, while the load with id 51 in the test above
    // adds one per macro.
    EXPECT_THAT(FamilyNames(), ElementsAre("__HW_Mapped__"));
    const auto& macros = mManager->GetDefaultMacros()[3];
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[1].mName, "Air");
    EXPECT_EQ(macros[1].mMappings.at(0).mName, "Reso");
    EXPECT_TRUE(mManager->GetDefaultMacros()[5].empty());
}

TEST_F(MappingLoadingTest, WithoutAMappingFileEveryMappableIsReportedAndTheSubscriptionsStillHold)
{
    DescribeMacros(2, 0, 2);
    Start();
    // A missing file is logged but the load still succeeds, unlike a file that exists and cannot
    // be used.
    EXPECT_TRUE(Load());
    EXPECT_EQ(Lines(" No param mapping file : " + MainPath()).size(), 1u);
    EXPECT_EQ(Lines("Couldn't find parameter Macro1_Mapped in the list of mapped parameters.").size(), 1u);
    EXPECT_EQ(Lines("Couldn't find parameter Macro2_Mapped in the list of mapped parameters.").size(), 1u);
    // Mappables whose family is not found are left out of the slot instead of being kept with a
    // null family.
    EXPECT_TRUE(mManager->GetSlot(0).mMappables.empty());
    // The manager is not called directly: it learns of the mode through its subscription to the
    // parameter, which is what this checks.
    SetValue("MapAssignModeOn", 1.0f);
    EXPECT_TRUE(mManager->IsMappingInProgress());

    mManager->UnloadConfig();
    // The parameter goes back to zero, but the manager keeps the state it had when it stopped
    // listening.
    SetValue("MapAssignModeOn", 0.0f);
    EXPECT_TRUE(mManager->IsMappingInProgress()) << "no longer listening";
    EXPECT_EQ(mManager->GetPresetManager(), nullptr);
}

TEST_F(MappingLoadingTest, AFileWithoutItsRootElementFailsTheLoad)
{
    DescribeMacros(1, 0, 1);
    Start();
    // The XML is well formed and only its root element is wrong. The log still reports this as an
    // error on opening the file.
    CoreTest::WriteFile(mDir.File("mapping.pref.xml"), "<?xml version=\"1.0\"?>\n<other/>\n");
    EXPECT_FALSE(Load(51));
    EXPECT_EQ(Lines("[XML] Error on parse mapping file " + MainPath() +
                    " : Error on opening mapping XML file : " + MainPath())
                  .size(),
              1u);

    // The configuration is read once, so the second half starts again before it loads. This time
    // the main file is good and the file of instrument 2 is the broken one.
    Start();
    WriteMapping(kHardware);
    const std::string name = JuceKelvoraLib::GetInstrumentFullName(2);
    std::filesystem::create_directories(mDir.File(name + "/resources"));
    CoreTest::WriteFile(mDir.File(name + "/resources/mapping.pref.xml"), "<?xml version=\"1.0\"?>\n<other/>\n");
    EXPECT_FALSE(Load(60));
    // The message names the main file first and the broken instrument file after it, again with
    // the double slashes of the joined path.
    EXPECT_EQ(Lines("[XML] Error on parse mapping file " + MainPath() + " : Error on opening mapping XML file : " +
                    mDir.Path() + "//" + name + "/resources//mapping.pref.xml")
                  .size(),
              1u);
    // The main file was not read.
    EXPECT_TRUE(FamilyNames().empty());
}

TEST_F(MappingLoadingTest, AFormatErrorIsLoggedWithTheMainFileAndFailsTheLoad)
{
    DescribeMacros(1, 0, 1);
    Start();
    // The first family is complete and the second has no name attribute, so the error comes after
    // one family has already been read.
    WriteMapping(kHardware + "<param dest_slot=\"0\"><dest name=\"A\"/></param>");
    EXPECT_FALSE(Load());
    EXPECT_EQ(Lines("[XML] Error on parse mapping file " + MainPath() + " : Attribute (param) required not defined")
                  .size(),
              1u);
    // A failed load is not rolled back: what was read before the error stays in the list.
    EXPECT_THAT(FamilyNames(), ElementsAre("__HW_Mapped__"));
}

TEST_F(MappingLoadingTest, MacroNameListsFollowTheMacros)
{
    struct SCase
    {
        int32_t mNames;
        int32_t mEdited;
        bool mResult;
        const char* mMessage;
    };
    // Having no name parameters at all is allowed, but having some and not one per macro is an
    // error. In the third case the names fit, and "Macro Edited" offers 2 items for 3 macros.
    const SCase cases[] = {
        {0, 3, true, nullptr},
        {2, 3, false,
         "There is 3 macro parameters, but there is 2 parameters to give the name of these macros. These numbers "
         "should be equal."},
        {3, 2, false,
         "The parameter Macro Edited has 2 macros, but there are actually 3 macro parameters defined in the XML.\n"
         "[LOG] ## (A macro is a param with mappable=\"1\" and nb_mapping=\"X\", X > 1)"},
    };
    for (const SCase& entry : cases)
    {
        // The descriptor tables belong to the process and are only appended to. Without deleting
        // them the second round would describe six macros instead of three.
        InstrumentParamDescArray::DeleteInstance();
        DescribeMacros(3, entry.mNames, entry.mEdited);
        Start();
        const size_t before = SinkLines().size();
        EXPECT_EQ(mManager->RebuildMacroLists(0), entry.mResult) << entry.mNames;
        const SlotMappings& slot = mManager->GetSlot(0);
        // The lists get one entry per macro even when the check fails, so a macro index can be
        // used in all three. Missing name parameters are filled with kNoMappingParam.
        EXPECT_EQ(slot.mMacroParamIds.size(), 3u);
        EXPECT_EQ(slot.mMacroNameParamIds.size(), 3u);
        EXPECT_EQ(slot.mMacroNames.size(), 3u);
        if (entry.mNames == 0)
            EXPECT_THAT(slot.mMacroNameParamIds, ElementsAre(kNoMappingParam, kNoMappingParam, kNoMappingParam));
        if (entry.mNames == 2)
            EXPECT_EQ(slot.mMacroNameParamIds[2], kNoMappingParam);
        if (entry.mMessage == nullptr)
            EXPECT_EQ(SinkLines().size(), before);
        else
            EXPECT_EQ(Lines(entry.mMessage).size(), 1u) << entry.mMessage;
    }
}

TEST_F(MappingLoadingTest, FamilyNamesAreTheMappingParameterWithoutItsNumber)
{
    // The digits at the end are cut off, so Knob_Mapped12 belongs to Knob_Mapped. A name made only
    // of digits is kept whole, since cutting it would leave nothing to look up.
    Main().Host(Mappable("Knob", "Knob_Mapped12")).Host(Mappable("Digits", "2024")).Reserved(0);
    Start();
    LoadAndInitialize("<param name=\"Knob_Mapped\" dest_slot=\"current\"><dest name=\"A\"/></param>"
                      "<param name=\"2024\" dest_slot=\"current\"><dest name=\"A\"/></param>");
    const auto& mappables = mManager->GetSlot(0).mMappables;
    EXPECT_EQ(mappables.at(Id("Knob")).mFamily->mName, "Knob_Mapped");
    EXPECT_EQ(mappables.at(Id("Knob")).mMappingParamName, "Knob_Mapped12");
    EXPECT_EQ(mappables.at(Id("Digits")).mFamily->mName, "2024");
}
} // namespace
