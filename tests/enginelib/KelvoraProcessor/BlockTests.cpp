// Blocks: generated names, display names and processor names of their instances,
// "paramid" checks and included parameter files.

#include "ParamReadTestSupport.h"

namespace
{
using ParamReadTest::ParamReadTest;
using ::ParamReadTest::ParamRefusalTest;

// The names of the host parameters after the two mandatory ones, in table order.
std::vector<std::string> DeclaredNames(const WrapperLib::InstrumentParamDesc &table, bool display,
                                       size_t count)
{
    std::vector<std::string> names;
    // Index 2 skips the two mandatory parameters that head the table. at() throws when the table
    // is shorter than expected, so a missing instance fails the test instead of reading past the
    // end.
    for (size_t i = 2; i < 2 + count; ++i)
    {
        const WrapperLib::ParamDescriptor &descriptor = table.GetVstParamDescriptors().at(i);
        names.push_back(display ? descriptor.mDisplayName : descriptor.mName);
    }
    return names;
}

struct SNameCase
{
    const char *mCase;
    std::string mDeclaration; // "%" stands for the parameter
    std::string mParam;
    // Its length also tells the test how many descriptors to read and where the loader-added
    // parameters must begin.
    std::vector<std::string> mNames;
    std::vector<std::string> mDisplayNames;
};

class BlockNameTest : public ParamReadTest, public ::testing::WithParamInterface<SNameCase>
{
};

// Loads the declaration with the parameter filled in and compares both name lists. The last check
// catches surplus instances, which the list comparisons would not see: with three names, index 5
// must already be VST_ProgramChange_0.
TEST_P(BlockNameTest, InstancesGetTheirNames)
{
    const SNameCase &c = GetParam();
    std::string vst = c.mDeclaration;
    // Replaces the first "%". A declaration without one makes replace() throw, because find() then
    // returns npos.
    vst.replace(vst.find('%'), 1, c.mParam);
    ASSERT_TRUE(Loaded(vst, "", "<constants><double name=\"Four\" value=\"4\"/></constants>"));
    EXPECT_EQ(c.mNames, DeclaredNames(Table(), false, c.mNames.size()));
    EXPECT_EQ(c.mDisplayNames, DeclaredNames(Table(), true, c.mDisplayNames.size()));
    // The parameter after the instances is the first loader-added one.
    EXPECT_EQ("VST_ProgramChange_0", Table().GetVstParamDescriptors().at(2 + c.mNames.size()).mName);
}

// Stands before kNameCases because the table copies it during initialisation, which runs in order
// of definition within one source file.
const std::string kCutoff = "<param name=\"Cutoff\"/>";

// Instances are numbered from 1 or from firstblock, and a block with a single instance gets no
// number. underscore="0" removes the separator after that block's prefix; around the parameter
// itself the display name keeps its space, but for an outer Layer it closes up too, giving
// "Layer1Osc Cutoff". In nested blocks the inner index runs fastest. IDX_Osc becomes the instance
// number, and an empty display_name drops both prefix and number from the display name. Four-2
// gives two instances.
const SNameCase kNameCases[] = {
    {"Three",
     "<block name=\"Osc\" nbblock=\"3\">%</block>",
     kCutoff,
     {"Osc1_Cutoff", "Osc2_Cutoff", "Osc3_Cutoff"},
     {"Osc1 Cutoff", "Osc2 Cutoff", "Osc3 Cutoff"}},
    {"FirstBlockZero",
     "<block name=\"Osc\" nbblock=\"3\" firstblock=\"0\">%</block>",
     kCutoff,
     {"Osc0_Cutoff", "Osc1_Cutoff", "Osc2_Cutoff"},
     {"Osc0 Cutoff", "Osc1 Cutoff", "Osc2 Cutoff"}},
    {"NoUnderscore",
     "<block name=\"Osc\" nbblock=\"3\" underscore=\"0\">%</block>",
     kCutoff,
     {"Osc1Cutoff", "Osc2Cutoff", "Osc3Cutoff"},
     {"Osc1 Cutoff", "Osc2 Cutoff", "Osc3 Cutoff"}},
    {"SingleInstance",
     "<block name=\"Osc\" nbblock=\"1\">%</block>",
     kCutoff,
     {"Osc_Cutoff"},
     {"Osc Cutoff"}},
    {"DisplayName",
     "<block name=\"Osc\" nbblock=\"3\" display_name=\"Oscillator \">%</block>",
     kCutoff,
     {"Osc1_Cutoff", "Osc2_Cutoff", "Osc3_Cutoff"},
     {"Oscillator 1 Cutoff", "Oscillator 2 Cutoff", "Oscillator 3 Cutoff"}},
    {"InstanceNames",
     "<block name=\"Osc\" nbblock=\"2\" block1_name=\"Main\" block2_name=\"Sub\">%</block>",
     kCutoff,
     {"Main_Cutoff", "Sub_Cutoff"},
     {"Main Cutoff", "Sub Cutoff"}},
    {"ParamDisplayIndex",
     "<block name=\"Osc\" nbblock=\"3\">%</block>",
     "<param name=\"Cutoff\" display_name=\"Cutoff IDX_Osc\"/>",
     {"Osc1_Cutoff", "Osc2_Cutoff", "Osc3_Cutoff"},
     {"Osc1 Cutoff 1", "Osc2 Cutoff 2", "Osc3 Cutoff 3"}},
    {"Nested",
     "<block name=\"Layer\" nbblock=\"2\"><block name=\"Osc\" nbblock=\"3\">%</block></block>",
     kCutoff,
     {"Layer1_Osc1_Cutoff", "Layer1_Osc2_Cutoff", "Layer1_Osc3_Cutoff", "Layer2_Osc1_Cutoff",
      "Layer2_Osc2_Cutoff", "Layer2_Osc3_Cutoff"},
     {"Layer1 Osc1 Cutoff", "Layer1 Osc2 Cutoff", "Layer1 Osc3 Cutoff", "Layer2 Osc1 Cutoff",
      "Layer2 Osc2 Cutoff", "Layer2 Osc3 Cutoff"}},
    {"NestedInNoUnderscore",
     "<block name=\"Layer\" nbblock=\"2\" underscore=\"0\"><block name=\"Osc\" "
     "nbblock=\"1\">%</block></block>",
     kCutoff,
     {"Layer1Osc_Cutoff", "Layer2Osc_Cutoff"},
     {"Layer1Osc Cutoff", "Layer2Osc Cutoff"}},
    {"EmptyDisplayName",
     "<block name=\"Osc\" nbblock=\"2\" display_name=\"\">%</block>",
     kCutoff,
     {"Osc1_Cutoff", "Osc2_Cutoff"},
     {"Cutoff", "Cutoff"}},
    {"BlockDisplayIndex",
     "<block name=\"Layer\" nbblock=\"2\"><block name=\"Osc\" nbblock=\"1\" "
     "block1_displayname=\"Osc of IDX_Layer\">%</block></block>",
     kCutoff,
     {"Layer1_Osc_Cutoff", "Layer2_Osc_Cutoff"},
     {"Layer1 Osc of 1 Cutoff", "Layer2 Osc of 2 Cutoff"}},
    {"CountFromConstant",
     "<block name=\"Osc\" nbblock=\"Four-2\">%</block>",
     kCutoff,
     {"Osc1_Cutoff", "Osc2_Cutoff"},
     {"Osc1 Cutoff", "Osc2 Cutoff"}},
};
INSTANTIATE_TEST_SUITE_P(WorkedNames, BlockNameTest, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<SNameCase> &info) { return info.param.mCase; });

// List entries replace the block name together with its number, so the first instance is A_Cut and
// not A1_Cut. block2_name overrides the entry B of name_list but leaves display_name_list in
// force, so Second_Cut is shown as "Tb Cut".
TEST_F(ParamReadTest, NameListsNameTheInstancesUnlessAnInstanceIsNamed)
{
    ASSERT_TRUE(
        Loaded("<block name=\"Osc\" nbblock=\"3\" name_list=\"Names\" display_name_list=\"Titles\" "
               "block2_name=\"Second\"><param name=\"Cut\"/></block>",
               "",
               "<item_list name=\"Names\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/></item_list>"
               "<item_list name=\"Titles\"><item text=\"Ta\"/><item text=\"Tb\"/><item text=\"Tc\"/>"
               "</item_list>"));
    EXPECT_EQ((std::vector<std::string>{"A_Cut", "Second_Cut", "C_Cut"}), DeclaredNames(Table(), false, 3));
    EXPECT_EQ((std::vector<std::string>{"Ta Cut", "Tb Cut", "Tc Cut"}), DeclaredNames(Table(), true, 3));
}

struct SProcessorNameCase
{
    const char *mCase;
    std::string mVst;
    // Full host name of the instance to look up, block prefix included.
    std::string mParam;
    std::string mProcessorName;
};

class ProcessorNameTest : public ParamReadTest, public ::testing::WithParamInterface<SProcessorNameCase>
{
};

TEST_P(ProcessorNameTest, FirstInstanceUsesItsProcessorPrefix)
{
    ASSERT_TRUE(Loaded(GetParam().mVst));
    EXPECT_EQ(GetParam().mProcessorName, Param(GetParam().mParam).mProcessorParamName);
}

const std::string kCut = "<param name=\"Cutoff\" processor_paramname=\"cut\"/>";

// With a processor_paramname, the prefix is block_procname or else the block name, followed by the
// instance number: vco1_cut. Without a processor_paramname the host name is used unchanged and
// block_procname has no effect. In nested blocks, a block_procname on the inner block replaces the
// whole prefix, Layer1 included. One on the outer block leaves out the inner block's name but
// keeps its separator, hence the two underscores in vco1__cut.
const SProcessorNameCase kProcessorNames[] = {
    {"NamePrefix", "<block name=\"Osc\" nbblock=\"3\">" + kCut + "</block>", "Osc1_Cutoff", "Osc1_cut"},
    {"BlockProcName", "<block name=\"Osc\" nbblock=\"3\" block_procname=\"vco\">" + kCut + "</block>",
     "Osc1_Cutoff", "vco1_cut"},
    {"NoPrefix", "<block name=\"Osc\" nbblock=\"3\" block_procname_no_prefix=\"1\">" + kCut + "</block>",
     "Osc1_Cutoff", "cut"},
    {"SameAsVstName",
     "<block name=\"Osc\" nbblock=\"3\" block_procname=\"vco\"><param name=\"Cutoff\"/></block>",
     "Osc1_Cutoff", "Osc1_Cutoff"},
    {"InnerProcName",
     "<block name=\"Layer\" nbblock=\"2\"><block name=\"Osc\" nbblock=\"3\" block_procname=\"vco\">" + kCut +
         "</block></block>",
     "Layer1_Osc1_Cutoff", "vco1_cut"},
    {"OuterProcName",
     "<block name=\"Layer\" nbblock=\"2\" block_procname=\"vco\"><block name=\"Osc\" nbblock=\"3\">" + kCut +
         "</block></block>",
     "Layer1_Osc1_Cutoff", "vco1__cut"},
};
INSTANTIATE_TEST_SUITE_P(Blocks, ProcessorNameTest, ::testing::ValuesIn(kProcessorNames),
                         [](const ::testing::TestParamInfo<SProcessorNameCase> &info)
                         { return info.param.mCase; });

TEST_F(ParamReadTest, ParamIdsCountEveryInstanceOfABlock)
{
    // Three parameters in two instances take ids 0 to 5: c in the second instance gets 1 * 3 + 2 =
    // 5, so 6 is the next free id.
    const std::string block =
        "<block name=\"B\" nbblock=\"2\" paramid=\"0\"><param name=\"a\" paramid=\"0\"/>"
        "<param name=\"b\" paramid=\"1\"/><param name=\"c\" paramid=\"2\"/></block>";
    // After takes 6, and "next" is accepted as whatever id follows, here 7. The block None has no
    // instances, yet its paramid is still checked against the running count, and 8 fits.
    ASSERT_TRUE(
        Loaded("", block + "<param name=\"After\" paramid=\"6\"/><param name=\"Next\" paramid=\"next\"/>"
                           "<block name=\"None\" nbblock=\"0\" paramid=\"8\"><param name=\"x\"/></block>"));
    // The high bit marks an internal parameter and the rest is its position, here 1 * 3 + 0.
    EXPECT_EQ(0x80000000u + 3, IdOf("B2_a"));
    EXPECT_EQ(0x80000000u + 6, IdOf("After"));
    EXPECT_FALSE(HasParam("None_x"));
    // A declared id above the running count is reported as a gap and one below it as a duplicate.
    // The block has used 0 to 5, so 7 leaves out 6, and 5 is already taken.
    EXPECT_EQ("Missing param id 6 (After has id 7)",
              Refusal("", block + "<param name=\"After\" paramid=\"7\"/>"));
    EXPECT_EQ("Duplicate param id 5 in After", Refusal("", block + "<param name=\"After\" paramid=\"5\"/>"));
}

TEST_F(ParamReadTest, IncludedFileIsWalkedWithoutPrefixes)
{
    // The file's own constant is read once, although both the counting and the walk meet it.
    Write("common.xml", "<params><constants><double name=\"BlobSize\" value=\"8\"/></constants>"
                        "<item_list name=\"Modes\"><item text=\"On\"/><item text=\"Off\"/></item_list>"
                        "<param name=\"Blob\" datasize=\"BlobSize\"/>"
                        "<param name=\"Mode\"><item_list name=\"Modes\"/></param></params>");
    ASSERT_TRUE(Loaded("", "<block name=\"Grp\" nbblock=\"1\"><xmlfile_parameters filename=\"common.xml\"/>"
                           "<param name=\"Own\" paramid=\"0\"/></block>"));
    // The size comes from the constant BlobSize, which the included file defines for itself.
    EXPECT_EQ(8u, Param("Blob").mDefaultValue.GetSize());
    EXPECT_EQ((std::vector<std::string>{"On", "Off"}), Param("Mode").GetItemTexts());
    EXPECT_TRUE(HasParam("Grp_Own"));
    // The included parameters come first but do not advance the including level's ids.
    EXPECT_EQ(0x80000000u + 2, IdOf("Grp_Own"));

    // Each instance of Grp walks the file again, and without a prefix the second walk produces
    // Blob a second time.
    EXPECT_EQ(
        "Blob: duplicate parameter name.",
        Refusal("",
                "<block name=\"Grp\" nbblock=\"2\"><xmlfile_parameters filename=\"common.xml\"/></block>"));
}

TEST_F(ParamReadTest, IndentedSectionsReadAsWritten)
{
    ASSERT_TRUE(Loaded("\n    <block name=\"Osc\" nbblock=\"2\">\n        <param name=\"Cut\"/>\n    </block>\n",
                       "\n    <param name=\"Own\"/>\n"));
    EXPECT_EQ((std::vector<std::string>{"Osc1_Cut", "Osc2_Cut"}), DeclaredNames(Table(), false, 2));
    EXPECT_TRUE(HasParam("Own"));
}

// The load succeeds and the parameter stays in the table; the log line is what tells the user that
// the declaration can go.
TEST_F(ParamReadTest, DeprecatedParameterIsKeptWithAWarning)
{
    ASSERT_TRUE(Loaded("<param name=\"PluginEnabled\"/>"));
    EXPECT_TRUE(HasParam("PluginEnabled"));
    EXPECT_TRUE(
        WasLogged("Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider "
                  "removing it."));
}

// Shared definitions given to every refusal row. Three entries let NameListTooShort ask for a
// fourth.
const std::string kNames =
    "<item_list name=\"Names\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/></item_list>";

// Columns are the case name, the host section, the internal section, the shared definitions and
// the expected message. Block attributes are checked even when the block holds no parameter, and
// in BlockParamIdMissing even when it has no instance: the two mandatory parameters hold ids 0 and
// 1, so 2 is expected where 5 is declared. A firstblock that is not a number comes out with the
// text of the failed std::stoul conversion.
const ::ParamReadTest::SRefusal kBlockRefusals[] = {
    {"UnknownElement", "<params/>", "", kNames, "Node not enabled params under parent vst"},
    {"UnknownElementInBlock", "<block name=\"Osc\" nbblock=\"1\"><item/></block>", "", kNames,
     "Node not enabled item under parent block"},
    {"BlockWithoutName", "<block nbblock=\"1\"/>", "", kNames, "Attribute (name) required not defined"},
    {"BlockWithoutCount", "<block name=\"Osc\"/>", "", kNames, "Attribute (nbblock) required not defined"},
    {"NegativeCount", "<block name=\"Osc\" nbblock=\"-1\"/>", "", kNames, "Bad nbblock in block Osc: -1"},
    {"CountNotExpression", "<block name=\"Osc\" nbblock=\"#\"/>", "", kNames,
     "Unknown character in expression #"},
    {"FirstBlockNotNumber", "<block name=\"Osc\" nbblock=\"1\" firstblock=\"a\"/>", "", kNames, "stoul"},
    {"UnderscoreNotBoolean", "<block name=\"Osc\" nbblock=\"1\" underscore=\"2\"/>", "", kNames,
     "Invalid argument for attribute underscore in node Osc: required 0 or 1 instead of : 2"},
    {"UnknownNameList", "<block name=\"Osc\" nbblock=\"3\" name_list=\"Nope\"/>", "", kNames,
     "can't find item_list Nope for block Osc"},
    {"NameListTooShort", "<block name=\"Osc\" nbblock=\"4\" display_name_list=\"Names\"/>", "", kNames,
     "item_list Names has 3 values but block Osc expects 4"},
    {"BlockParamIdMissing", "<block name=\"Osc\" nbblock=\"0\" paramid=\"5\"/>", "", kNames,
     "Missing param id 2 (Osc has id 5)"},
};
INSTANTIATE_TEST_SUITE_P(Blocks, ParamRefusalTest, ::testing::ValuesIn(kBlockRefusals),
                         ::ParamReadTest::RefusalCaseName);
} // namespace
