// What one "param" element becomes: names, processor binding, value kind and default.

#include "ParamReadTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"

#include <cstring>

namespace
{
using WrapperLib::ParamDescriptor;
using ParamReadTest::ParamReadTest;

// The same bare element is read once per section: the first argument of Loaded fills the host
// section, the second the internal one. The host copy can be automated and is MIDI assignable, the
// internal copy is neither, and both are saved in state and preset.
TEST_F(ParamReadTest, PlainParameterGetsTheDefaultsOfItsSection)
{
    ASSERT_TRUE(Loaded("<param name=\"Cutoff\"/>", "<param name=\"Cutoff2\"/>"));
    const ParamDescriptor& host = Param("Cutoff");
    // Without display_name and processor_paramname, both names fall back to the name attribute.
    EXPECT_EQ("Cutoff", host.mDisplayName);
    EXPECT_EQ("Cutoff", host.mProcessorParamName);
    EXPECT_EQ(Processors().FindByInstanceName("synth").mProcessorId, host.mProcessorId);
    EXPECT_TRUE(host.mTransmittedToProcessor);
    EXPECT_TRUE(host.mDefaultValue == 0.5f);
    EXPECT_EQ(0.5f, host.mResetValueNorm);
    EXPECT_EQ(WrapperLib::kVstCanAutomate, host.mVstFlags);
    EXPECT_EQ(WrapperLib::kSavedInState | WrapperLib::kSavedInPreset | WrapperLib::kMidiAssignable,
              host.mFlags);
    EXPECT_FALSE(host.mHasItems);

    const ParamDescriptor& internal = Param("Cutoff2");
    EXPECT_EQ(WrapperLib::kVstNoFlag, internal.mVstFlags);
    EXPECT_EQ(WrapperLib::kSavedInState | WrapperLib::kSavedInPreset, internal.mFlags);
    // The id of this internal parameter carries bit 31, which VST 3 keeps out of the id range open
    // to plug-in parameters.
    EXPECT_NE(0u, IdOf("Cutoff2") & 0x80000000u);
}

TEST_F(ParamReadTest, ProcessorBindingFollowsTransmissionAttributes)
{
    ASSERT_TRUE(Loaded("<param name=\"Off\" transmittedtoprocessor=\"0\" processor_paramname=\"Cut\"/>"
                 "<param name=\"Old\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
                 "<param name=\"Renamed\" processor_paramname=\"Cut\" text_desc=\"the cut\"/>"));
    // transmittedtoprocessor="0" wins over processor_paramname: the name "Cut" is dropped and the
    // descriptor keeps an empty one.
    EXPECT_FALSE(Param("Off").mTransmittedToProcessor);
    EXPECT_EQ("", Param("Off").mProcessorParamName);
    // The retired marker still switches transmission off, but unlike the attribute it stays in the
    // descriptor as the processor name, and the log asks for the attribute instead.
    EXPECT_FALSE(Param("Old").mTransmittedToProcessor);
    EXPECT_EQ("DONT_TRANSMIT_TO_ENGINE", Param("Old").mProcessorParamName);
    EXPECT_TRUE(WasLogged("DONT_TRANSMIT_TO_ENGINE doesn't exist anymore - set transmittedtoprocessor to 0 "
                          "for param Old"));
    EXPECT_EQ("Cut", Param("Renamed").mProcessorParamName);
    EXPECT_EQ("the cut", Param("Renamed").mTextDesc);
}

TEST_F(ParamReadTest, DataParametersHoldTheirInitialBytes)
{
    // Data parameters are declared in the internal section because the host section refuses them.
    // datasize is an expression, so "2*3" gives 6 bytes, and variablesize needs
    // transmittedtoprocessor="0" to be accepted.
    ASSERT_TRUE(Loaded("", "<param name=\"Floats\" datasize=\"8\" datainitval=\"0.25\"/>"
                     "<param name=\"Zeros\" datasize=\"2*3\"/>"
                     "<param name=\"Sevens\" datasize=\"3\" datainittype=\"byte\" datainitval=\"7\"/>"
                     "<param name=\"NoSevens\" datasize=\"0\" datainittype=\"byte\" datainitval=\"7\"/>"
                     "<param name=\"Text\" datainittype=\"string\" datainitval=\"abc\"/>"
                     "<param name=\"NoText\" datainittype=\"string\"/>"
                     "<param name=\"Variable\" datasize=\"4\" variablesize=\"1\" transmittedtoprocessor=\"0\"/>"));
    // datainitval is a float unless datainittype says otherwise, and it is repeated to fill the
    // size: 8 bytes hold 0.25 twice. The bytes are copied out because a string buffer cannot
    // simply be read as floats.
    const std::string floats = Bytes(Param("Floats").mDefaultValue);
    ASSERT_EQ(8u, floats.size());
    float values[2];
    std::memcpy(values, floats.data(), sizeof(values));
    EXPECT_EQ(0.25f, values[0]);
    EXPECT_EQ(0.25f, values[1]);
    // The expected string is built from a count, since a literal of zero bytes would end at its
    // first one.
    EXPECT_EQ(std::string(6, '\0'), Bytes(Param("Zeros").mDefaultValue));
    EXPECT_EQ("\x07\x07\x07", Bytes(Param("Sevens").mDefaultValue));
    // A size of zero still makes a data value, not the float default, so the kind and the size are
    // checked apart.
    EXPECT_TRUE(Param("NoSevens").mDefaultValue.IsData());
    EXPECT_EQ(0u, Param("NoSevens").mDefaultValue.GetSize());
    // Without datasize the text sets the size: "abc" gives three bytes and no terminator.
    EXPECT_EQ("abc", Bytes(Param("Text").mDefaultValue));
    EXPECT_TRUE(Param("NoText").mDefaultValue.IsData());
    EXPECT_EQ(0u, Param("NoText").mDefaultValue.GetSize());
    EXPECT_NE(0u, Param("Variable").mFlags & WrapperLib::kVariableSize);
    EXPECT_EQ(0u, Param("Floats").mFlags & WrapperLib::kVariableSize);
}

TEST_F(ParamReadTest, DiscreteDefaultComesFromTheDefaultItem)
{
    const std::string five = "<item text=\"a\"/><item text=\"b\"/><item text=\"c\"/><item text=\"d\"/>"
                             "<item text=\"e\"/>";
    ASSERT_TRUE(Loaded("<param name=\"Middle\" default_item=\"2\">" + five + "</param>"
                 "<param name=\"Single\" default_item=\"0\"><item text=\"a\"/></param>"
                 "<param name=\"First\">" + five + "</param>"));
    // The default is the item index over the last index: item 2 of five gives 2 / 4 = 0.5.
    EXPECT_TRUE(Param("Middle").mHasItems);
    EXPECT_TRUE(Param("Middle").mDefaultValue == 0.5f);
    EXPECT_EQ(0.5f, Param("Middle").mResetValueNorm);
    // A single item leaves no steps to divide by (1 - 1 = 0), and the default must then be 0.
    EXPECT_TRUE(Param("Single").mDefaultValue == 0.0f);
    EXPECT_TRUE(Param("First").mDefaultValue == 0.0f);
    // The reset value does not follow an implied default: without default_item the parameter
    // starts on its first item, 0, yet resets to 0.5.
    EXPECT_EQ(0.5f, Param("First").mResetValueNorm);
}

TEST_F(ParamReadTest, MappingRolesReachTheDescriptor)
{
    // nbblock="2" generates Macro1_ and Macro2_ copies. The checks use the second, where a block
    // number left at 1 would show.
    ASSERT_TRUE(Loaded("<block name=\"Macro\" nbblock=\"2\">"
                 "<param name=\"Target\" is_mapping_param=\"1\" mappable_param=\"Src_IDX_Macro\"/>"
                 "<param name=\"Amount\" is_mapping_amount_param=\"1\" mappable_param=\"Src\" "
                 "mapping_index=\"10*IDX_Macro\"/>"
                 "</block>"
                 "<param name=\"Knob\" mappable=\"1\" mapping_param=\"Map\" nb_mapping=\"1+1\" mapped_slot=\"3\"/>"));
    const ParamDescriptor& target = Param("Macro2_Target");
    EXPECT_TRUE(target.mIsMappingParam);
    EXPECT_EQ("Src_2", target.mMappableParamName);
    // A mapping parameter gets a data default without any datasize, even in the host section: four
    // 0xFF bytes, which read as a 32-bit integer are -1.
    EXPECT_EQ(std::string(4, '\xFF'), Bytes(target.mDefaultValue));
    EXPECT_NE(0u, target.mFlags & WrapperLib::kSavedInState);
    EXPECT_TRUE(Param("Macro2_Amount").mIsMappingAmountParam);
    // The block number is put in before the expression is computed, and it counts from one: 10 * 2
    // = 20.
    EXPECT_EQ(20, Param("Macro2_Amount").mMappingIndex);
    const ParamDescriptor& knob = Param("Knob");
    EXPECT_TRUE(knob.mMappable);
    EXPECT_EQ("Map", knob.mMappingParamName);
    EXPECT_EQ(2, knob.mNbMapping);
    EXPECT_EQ(3, knob.mMappedSlot);
    // No attribute of its own asks for this flag; the mappable declaration brings it.
    EXPECT_TRUE(knob.mMapAssignable);
}

TEST_F(ParamReadTest, MappedDefaultIsTheCurvePositionOfTheValue)
{
    // Over -1 to 1 the position is (value + 1) / 2: 0 gives 0.5, and 5 would give 3 but is held at
    // 1. Flipping turns the position p into 1 - p, so -1 moves from 0 to 1.
    const std::string range = " mapping-min=\"-1\" mapping-max=\"1\"";
    ASSERT_TRUE(Loaded("<param name=\"Zero\"" + range + " defaultvalmapped=\"0\"/>"
                 "<param name=\"Above\"" + range + " defaultvalmapped=\"5\"/>"
                 "<param name=\"Flipped\"" + range + " mapping-flipped=\"1\" defaultvalmapped=\"-1\"/>"
                 "<param name=\"Norm\" defaultvalnorm=\"1.5\" resetable=\"1\"/>"
                 "<param name=\"Reset\" defaultvalnorm=\"0.2\" resetvalnorm=\"0.7\"/>"));
    EXPECT_TRUE(Param("Zero").mDefaultValue == 0.5f);
    EXPECT_EQ(0.5f, Param("Zero").mResetValueNorm);
    EXPECT_TRUE(Param("Above").mDefaultValue == 1.0f);
    EXPECT_TRUE(Param("Flipped").mDefaultValue == 1.0f);
    // Only the mapped default is limited to the range; defaultvalnorm is kept as written, even
    // above 1.
    EXPECT_TRUE(Param("Norm").mDefaultValue == 1.5f);
    EXPECT_TRUE(Param("Norm").mResetable);
    EXPECT_TRUE(Param("Reset").mDefaultValue == 0.2f);
    EXPECT_EQ(0.7f, Param("Reset").mResetValueNorm);
}

TEST_F(ParamReadTest, VersionedItemListsAndMappingsKeepTheirOrder)
{
    // The two lists differ in length, so the item count tells which one a parameter ended up with.
    const std::string lists = "<constants><string name=\"NEW\" value=\"1.2\"/></constants>"
                              "<item_list name=\"Old\"><item text=\"a\"/></item_list>"
                              "<item_list name=\"New\"><item text=\"a\"/><item text=\"b\"/></item_list>";
    ASSERT_TRUE(Loaded("<param name=\"Listed\"><item_list name=\"Old\" version=\"1.0.0\"/>"
                 "<item_list name=\"New\" version=\"NEW\"/></param>"
                 "<param name=\"Same\"><item_list name=\"Old\" version=\"1.0.0\"/>"
                 "<item_list name=\"New\" version=\"1.0.0\"/></param>"
                 "<param name=\"Mapped\"><mapping version=\"1.0.0\" mapping-min=\"0\" mapping-max=\"2\"/>"
                 "<mapping version=\"2.0.0\" mapping-min=\"0\" mapping-max=\"4\"/></param>",
                 "", lists));
    const ParamDescriptor& listed = Param("Listed");
    ASSERT_EQ(2u, listed.mVersionedItemLists.size());
    EXPECT_EQ(WrapperLib::Version(1, 0, 0), listed.mVersionedItemLists[0].mVersion);
    // A version attribute may name a constant: NEW stands for "1.2", and the part left out reads
    // as 0.
    EXPECT_EQ(WrapperLib::Version(1, 2, 0), listed.mVersionedItemLists[1].mVersion);
    // The last declared version is also the parameter's current item list.
    EXPECT_EQ(listed.mVersionedItemLists[1].mItemList, listed.mItemList);
    EXPECT_EQ(2u, listed.GetItemTexts().size());
    // Equal versions are accepted; only a version lower than the one before it is refused.
    EXPECT_EQ(2u, Param("Same").mVersionedItemLists.size());

    const ParamDescriptor& mapped = Param("Mapped");
    ASSERT_EQ(2u, mapped.mVersionedItemLists.size());
    // Versioned mappings share this vector with versioned item lists, so an entry made by a
    // mapping has a null mItemList, and code walking the vector must expect that.
    EXPECT_EQ(nullptr, mapped.mVersionedItemLists[0].mItemList);
    EXPECT_EQ(2.0f, mapped.mVersionedItemLists[0].mMapping.max);
    EXPECT_EQ(4.0f, mapped.mMapping.max);
}

TEST_F(ParamReadTest, BlockIndexesAreReplacedFromTheGeneratedName)
{
    ASSERT_TRUE(Loaded("<block name=\"Osc\" nbblock=\"2\"><param name=\"Level\" display_name=\"Level IDX_Osc\" "
                 "singleid=\"IDX_Osc\"/></block>"
                 "<param name=\"Osc_A_Osc12\" display_name=\"Part IDX_Osc\"/>"));
    // The display name is the block's own prefix "Osc2" followed by the replaced text "Level 2".
    EXPECT_EQ("Osc2 Level 2", Param("Osc2_Level").mDisplayName);
    // singleid counts from zero while the block number counts from one, so Osc2 gives 1 and Osc1
    // gives 0.
    EXPECT_EQ(1, Param("Osc2_Level").mSingleId);
    EXPECT_EQ(0, Param("Osc1_Level").mSingleId);
    // The name holds "Osc" twice, and the number comes from the one followed by digits. Outside a
    // block element no prefix is added.
    EXPECT_EQ("Part 12", Param("Osc_A_Osc12").mDisplayName);
}

struct SIndexCase
{
    std::string mText;
    std::string mName;
    // Added to the number found in the name before it is written: 7 with 5 gives 12, 2 with -1
    // gives 1.
    int32_t mOffset;
    std::string mExpected;
};

TEST(ReplaceBlockIndexesTest, EveryTokenTakesTheNumberAfterItsBlockName)
{
    // A token's block name ends at an underscore, a space or the next "IDX_". "IDX_OscIDX_Layer"
    // is thus two tokens, and with Layer4_Osc10_Cut they become "10" and "4", written together as
    // "104".
    const SIndexCase cases[] = {
        {"no token", "Osc2_Level", 0, "no token"},
        {"Level IDX_Osc", "Osc2_Level", 0, "Level 2"},
        {"IDX_Osc", "Osc2_Level", -1, "1"},
        {"IDX_Layer IDX_Osc", "Layer1_Osc3_Cut", 0, "1 3"},
        {"IDX_OscIDX_Layer", "Layer4_Osc10_Cut", 0, "104"},
        {"IDX_Osc_x", "Osc_A_Osc12", 0, "12_x"},
        {"IDX_Osc", "Level_Osc7", 5, "12"},
    };
    for (const SIndexCase& c : cases)
        EXPECT_EQ(c.mExpected, WrapperLib::ParamAttributeText::ReplaceBlockIndexes(c.mText, c.mName, c.mOffset))
            << c.mText << " / " << c.mName;
}
} // namespace
