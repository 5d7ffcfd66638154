/*
 * Loads small instrument descriptions and checks the parameters that ContentLoader adds to the
 * declared ones. In the host table and in the internal table alike, the declared parameters come
 * first and the loader's follow in a fixed order, so a row added to the loader shifts the expected
 * positions after it. The tests load a description first, then find descriptors by position or by
 * name, and compare the controller maps with the ids found that way.
 */
#include "LoaderTestSupport.h"

using namespace WrapperLib;
using LoaderTest::Params;
using LoaderTest::SDescription;

namespace
{
class BuiltInParamsTest : public LoaderTest::ContentLoaderTest
{
protected:
    const ParamDescriptor& Vst(uint32_t index) { return Table().GetVstParamDescriptors().at(index); }
    // Goes from name to id to descriptor, so it finds host and internal parameters alike.
    const ParamDescriptor& Named(const std::string& name) { return Table().GetDescriptor(IdOf(name)); }

    // The start index lets a test step over the description's own parameters. A start past the end
    // gives an empty list.
    std::vector<std::string> InternalNamesFrom(uint32_t first)
    {
        std::vector<std::string> names;
        const std::vector<ParamDescriptor>& internals = Table().GetInternalParamDescriptors();
        for (size_t i = first; i < internals.size(); ++i)
            names.push_back(internals[i].mName);
        return names;
    }
};

TEST_F(BuiltInParamsTest, LoaderHostParametersFollowTheDescriptionsOwn)
{
    SDescription description;
    description.mVst = Params("P", 198) + LoaderTest::kMandatoryControllers;
    ASSERT_EQ(LoadDescription(description), 1);

    // The 2160 are 16 program changes (200 to 215), 15 rows from "Select Preset Timeout" to "Oct
    // Plus" (216 to 230), 49 MPE rows (231 to 279) and 16 * 130 MIDI CC helpers (280 to 2359).
    ASSERT_EQ(Table().GetVstParamCount(), 200u + 2160u);
    EXPECT_EQ(Vst(200).mName, "VST_ProgramChange_0");
    EXPECT_EQ(Vst(215).mName, "VST_ProgramChange_15");
    EXPECT_EQ(Vst(216).mName, "Select Preset Timeout");
    EXPECT_EQ(Vst(230).mName, "Oct Plus");
    EXPECT_EQ(Vst(231).mName, "MPE_PitchBend_0");
    EXPECT_EQ(Vst(279).mName, "MPE_GlobalBrightness");
    EXPECT_EQ(Vst(280).mName, "MIDI CC helper 0 [1]");
    // A helper sits at 280 + 130 * (channel - 1) + controller, with the channel in brackets
    // counted from 1: controller 5 on channel 2 is at 415.
    EXPECT_EQ(Vst(280 + 130 + 5).mName, "MIDI CC helper 5 [2]");
    EXPECT_EQ(Vst(2359).mName, "MIDI CC helper 129 [16]");
    EXPECT_EQ(Table().GetFirstMIDICCHelperVstIndex(), 280u);

    // The lists were reserved for everything added: nothing moved while they grew.
    EXPECT_EQ(Table().GetVstParamDescriptors().capacity(), 200u + 2160u);
    EXPECT_EQ(Table().GetInternalParamDescriptors().capacity(), 54u);
}

TEST_F(BuiltInParamsTest, LoaderHostParametersCarryTheirValues)
{
    ASSERT_EQ(LoadDescription(SDescription()), 1);

    const ParamDescriptor& program = Named("VST_ProgramChange_3");
    EXPECT_EQ(program.mVstFlags, kVstProgramChange);
    EXPECT_EQ(program.mFlags, kIgnoreOnLoad);
    EXPECT_EQ(program.mVstUnitId, 1);
    EXPECT_FALSE(program.mTransmittedToProcessor);
    ASSERT_NE(program.mItemList, nullptr);
    ASSERT_EQ(program.mItemList->mTexts.size(), 128u);
    EXPECT_EQ(program.mItemList->mTexts[127], "127");
    EXPECT_EQ(program.mDefaultValue.GetFloat(), 0.0f);

    const ParamDescriptor& browse = Named("Browse Preset");
    EXPECT_EQ(browse.mDisplayName, "Navigate through presets");
    EXPECT_EQ(browse.mFlags, kIgnoreOnLoad | kMidiAssignable);
    EXPECT_EQ(browse.mVstFlags, kVstHiddenReadOnly);
    EXPECT_EQ(browse.mDefaultValue.GetFloat(), 0.5f);
    EXPECT_EQ(Named("Select Multi Filter").mFlags, kIgnoreOnLoad);
    EXPECT_EQ(Named("Next Preset").mFlags, kIgnoreOnLoad | kMidiAssignable);
    EXPECT_EQ(Named("Oct Minus").mDefaultValue.GetFloat(), 0.0f);

    const ParamDescriptor& bend = Named("MPE_PitchBend_7");
    // Unlike the program changes, the MPE rows are passed on to the main processor, under their
    // own names.
    EXPECT_TRUE(bend.mTransmittedToProcessor);
    EXPECT_EQ(bend.mProcessorId, Processors().GetMain().mProcessorId);
    EXPECT_EQ(bend.mProcessorParamName, "MPE_PitchBend_7");
    EXPECT_EQ(bend.mVstFlags, kVstMidiCCHelper);
    EXPECT_EQ(bend.mMapping.min, -1.0f);
    EXPECT_EQ(Named("MPE_Aftertouch_0").mMapping.min, 0.0f);

    const ParamDescriptor& ccHelper = Named("MIDI CC helper 64 [3]");
    // -1 lies below the 0 to 1 range of normalised values, so an untouched helper differs from one
    // that received controller value 0.
    EXPECT_EQ(ccHelper.mDefaultValue.GetFloat(), -1.0f);
    EXPECT_EQ(ccHelper.mResetValueNorm, -1.0f);
    EXPECT_EQ(ccHelper.mFlags, 0u);
    EXPECT_FALSE(ccHelper.mTransmittedToProcessor);
}

TEST_F(BuiltInParamsTest, ControllersReachTheirParameters)
{
    SDescription description;
    description.mVst = "<param name=\"VST3_CtrlSustainOnOff\"/><param name=\"VST3_PitchBend\"/>" +
                       LoaderTest::kMandatoryControllers;
    ASSERT_EQ(LoadDescription(description), 1);

    const uint32_t sustain = IdOf("VST3_CtrlSustainOnOff");
    // Keyed by MIDI controller number: 64 is the sustain pedal and 1 the modulation wheel. A
    // controller whose parameter is not declared has no entry.
    EXPECT_EQ(Table().GetReservedParams().at(64), sustain);
    EXPECT_EQ(Table().GetDescriptor(sustain).mVstFlags, 0);
    EXPECT_EQ(Table().GetDescriptor(sustain).mFlags & kMidiAssignable, 0u);
    EXPECT_EQ(Table().GetReservedParams().count(1), 0u); // "VST3_CtrlModWheel" is not declared

    // Keyed by channel and controller, with channel -1 for parameters that belong to no single
    // channel. 74 is brightness; 128 for aftertouch and 129 for pitch bend lie above the MIDI
    // controller range of 0 to 127.
    const auto& channels = Table().GetChannelControllerParams();
    EXPECT_EQ(channels.at({3, 74}), IdOf("MPE_Brightness_3"));
    EXPECT_EQ(channels.at({15, 128}), IdOf("MPE_Aftertouch_15"));
    EXPECT_EQ(channels.at({-1, 74}), IdOf("MPE_GlobalBrightness"));
    EXPECT_EQ(channels.at({-1, 129}), IdOf("VST3_PitchBend"));
    EXPECT_EQ(channels.count({-1, 128}), 0u); // "VST3_AfterTouch" is not declared
}

TEST_F(BuiltInParamsTest, TheProductWithoutPresetNavigationRenamesTwoRows)
{
    ASSERT_EQ(LoadDescription(SDescription(), "Klavro.xml"), 1);
    // Two mandatory parameters, 16 program changes and ten further rows come before, which gives
    // 28. Renaming the two rows rather than removing them leaves the positions after them
    // unchanged.
    const uint32_t first = 2 + 16 + 10;
    EXPECT_EQ(Table().GetVstParamDescriptors()[first].mName, "Unused");
    EXPECT_EQ(Table().GetVstParamDescriptors()[first + 1].mDisplayName, "Unused2");
    EXPECT_EQ(Table().GetVstParamDescriptors()[first].mFlags, kIgnoreOnLoad);
    EXPECT_FALSE(Table().GetParamIdByName("Previous Preset"));
}

TEST_F(BuiltInParamsTest, InternalParametersFollowTheDescriptionsOwn)
{
    SDescription description;
    description.mInternal = LoaderTest::Params("I", 3);
    ASSERT_EQ(LoadDescription(description), 1);

    const std::vector<std::string> names = InternalNamesFrom(3);
    // Five rows from "CPU" on, 20 __Mapped__ slots from 5, 20 __HW_Mapped__ slots from 25 and nine
    // rows from "MIDI Controller" at 45 make 54.
    ASSERT_EQ(names.size(), 54u);
    EXPECT_EQ(names[0], "CPU");
    EXPECT_EQ(names[4], "CurrentParamIdSelectedForMidiCCAssignment");
    EXPECT_EQ(names[5], "__Mapped__0");
    EXPECT_EQ(names[25], "__HW_Mapped__0");
    EXPECT_EQ(names[44], "__HW_Mapped__19");
    EXPECT_EQ(names[45], "MIDI Controller");
    EXPECT_EQ(names[53], "PluginHostType");
    // An internal id is the position in the internal list with a flag bit set; three declared
    // parameters put "CPU" at 3.
    EXPECT_EQ(IdOf("CPU"), 3u | kInternalParamIdFlag);

    const ParamDescriptor& mapped = Named("__Mapped__7");
    EXPECT_TRUE(mapped.mIsMappingParam);
    EXPECT_EQ(mapped.mDefaultValue.GetSize(), 4u);
    EXPECT_EQ(mapped.mFlags, kSavedInState | kSavedInPreset);
    EXPECT_EQ(Named("ParamIdMidiAssignmentChanged").mDefaultValue.GetSize(), 24u);
    EXPECT_EQ(Named("MIDI Channel").mItemList->mTexts.size(), 17u);
    EXPECT_EQ(Named("MIDI Controller").mItemList->mTexts, std::vector<std::string>{"None"});

    const ParamDescriptor& hostType = Named("PluginHostType");
    ASSERT_EQ(hostType.mItemList->mTexts.size(), 47u);
    EXPECT_EQ(hostType.mItemList->mTexts[0], "Unknown Host");
    EXPECT_EQ(hostType.mItemList->mTexts[38], "Studio One");
    EXPECT_EQ(hostType.mItemList->mTexts[46], "Maschine");
    EXPECT_FALSE(hostType.mTransmittedToProcessor);
    EXPECT_TRUE(Named("GUI Visible").mTransmittedToProcessor);
    EXPECT_EQ(Named("GUI Visible").mProcessorParamName, "GUI Visible");
    for (const ParamDescriptor& internal : Table().GetInternalParamDescriptors())
        EXPECT_EQ(internal.mFlags & kMidiAssignable, 0u) << internal.mName;
}

TEST_F(BuiltInParamsTest, WithoutPresetHostTheMappingSlotsAreLeftOut)
{
    SDescription description;
    description.mRootAttributes = "version=\"1.0.0\" quodeck_params=\"0\"";
    const std::string path = Write("plain.xml", description.Text());
    // Built here and not through LoadDescription because the controller names go to the
    // constructor. They take the place of the lone "None" entry in the "MIDI Controller" list.
    ContentLoader loader(0, {"Pad One", "Pad Two"});
    ASSERT_EQ(loader.Load(path, ""), 1);

    const std::vector<std::string> names = InternalNamesFrom(0);
    // Both groups of 20 mapping slots are gone, 54 - 40, so "MIDI Controller" moves up from 45 to
    // 5.
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names[4], "CurrentParamIdSelectedForMidiCCAssignment");
    EXPECT_EQ(names[5], "MIDI Controller");
    EXPECT_EQ(Named("MIDI Controller").mItemList->mTexts,
              (std::vector<std::string>{"Pad One", "Pad Two"}));
}

TEST_F(BuiltInParamsTest, DeclaredCheckedBuiltInIsKeptWithAWarning)
{
    SDescription description;
    description.mInternal = "<param name=\"CPU\" defaultvalnorm=\"0.25\"/>";
    ASSERT_EQ(LoadDescription(description), 1);
    EXPECT_EQ(IdOf("CPU"), 0u | kInternalParamIdFlag);
    // The declared CPU stands in for the loader's own, which then adds 53 rows instead of 54, so
    // the name occurs once.
    EXPECT_EQ(Table().GetInternalParamCount(), 1u + 53u);
    EXPECT_TRUE(WasLogged("Internal parameter CPU is automatically added on the ContentLoader - "
                          "please remove it from the param xml file"));
}
} // namespace
