// Every refusal of a single parameter declaration, with the message the read fails with.

#include "ParamReadTestSupport.h"

namespace
{
using ParamReadTest::ParamRefusalTest;
using ParamReadTest::SRefusal;

// Goes into the document-level elements of the rows that refer to item lists. Two lists are needed
// because the row on version order names a different one for each version. It must stay above
// kRefusals: both are built at start-up in the order they are written, and the table copies this
// string into its rows.
const std::string kListL = "<item_list name=\"L\"><item text=\"a\"/></item_list>"
                           "<item_list name=\"M\"><item text=\"b\"/></item_list>";

// Each row gives the case name, the host parameters, the internal parameters, the document-level
// elements and the message. Several rules fire on the mere presence of an attribute, so their rows
// use "0": mappable="0" still requires mapping_param, and midiassignable="0" is still refused on
// an internal parameter. Other rows sit just past a limit: default_item 5 with five items, where 4
// is the last index, a byte of 256, a datasize of 6, and version 1.1.9 after 1.2.0. Rows about
// data sizes and initial bytes use the internal section, since the host section refuses data as
// such.
const SRefusal kRefusals[] = {
    {"AutomatableAfterNonAutomatable", "<param name=\"A\" automatable=\"0\"/><param name=\"B\"/>", "", "",
     "Parameter B can't be automatable because the previous parameter  is non automatable."},
    {"MissingName", "<param display_name=\"x\"/>", "", "", "Attribute (name) required not defined"},
    {"UnknownProcessor", "<param name=\"A\" processor_instance=\"nope\"/>", "", "",
     "Processor name not defined nope"},
    {"TransmittedNotBoolean", "<param name=\"A\" transmittedtoprocessor=\"yes\"/>", "", "",
     "Invalid argument for attribute transmittedtoprocessor in node A: required 0 or 1 instead of : yes"},
    {"StringDataInVst", "<param name=\"A\" datainittype=\"string\" datainitval=\"x\"/>", "", "",
     "Param Data not allowed in vst params A"},
    {"SizedDataInVst", "<param name=\"A\" datasize=\"4\"/>", "", "", "Param Data not allowed in vst params A"},
    {"VariableSizeTransmitted", "", "<param name=\"D\" datasize=\"4\" variablesize=\"1\"/>", "",
     "D: variablesize param MUST have transmittedtoprocessor=\"0\""},
    {"FloatInitNotMultipleOf4", "", "<param name=\"D\" datasize=\"6\" datainitval=\"0.25\"/>", "",
     "D: When using datainitval, the datasize should be a multiple of 4"},
    {"ByteInitAbove255", "", "<param name=\"D\" datasize=\"3\" datainittype=\"byte\" datainitval=\"256\"/>", "",
     "D: byte datainitval must be between 0 and 255."},
    {"ByteInitNegative", "", "<param name=\"D\" datasize=\"3\" datainittype=\"byte\" datainitval=\"-1\"/>", "",
     "D: byte datainitval must be between 0 and 255."},
    {"VersionedAndNormalItems",
     "<param name=\"A\"><item text=\"x\"/><item_list name=\"L\" version=\"1.0.0\"/></param>", "", kListL,
     "A: can't have versionned item_list and normal items in the same param."},
    {"VersionedUnknownList", "<param name=\"A\"><item_list name=\"Nope\" version=\"1.0.0\"/></param>", "",
     kListL, "Item List Nope not existing"},
    {"VersionedListWithoutVersionName", "<param name=\"A\"><item_list version=\"1.0.0\"/></param>", "",
     kListL, "Attribute (name) required not defined"},
    {"VersionedListsOutOfOrder",
     "<param name=\"A\"><item_list name=\"L\" version=\"1.2.0\"/><item_list name=\"M\" version=\"1.1.9\"/></param>",
     "", kListL, "Versionned item lists must be ordered by version number"},
    {"DefaultItemOutside",
     "<param name=\"A\" default_item=\"5\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/>"
     "<item text=\"d\"/><item text=\"e\"/></param>",
     "", "", "A: default_item 5 invalid. Parameter has 5 discrete values."},
    {"MidiAssignableInternal", "", "<param name=\"I\" midiassignable=\"0\"/>", "",
     "An internal parameter cannot be midiassignable : I"},
    {"MappableWithoutMappingParam", "<param name=\"A\" mappable=\"0\"/>", "", "",
     "Attribute (mapping_param) required not defined"},
    {"MappingParamWithoutMappable", "<param name=\"A\" is_mapping_param=\"0\"/>", "", "",
     "Attribute (mappable_param) required not defined"},
    {"RoleWithoutMappingIndex", "<param name=\"A\" is_mapping_amount_param=\"1\" mappable_param=\"X\"/>", "",
     "", "Attribute (mapping_index) required not defined"},
    {"RoleBesideMappingParam",
     "<param name=\"A\" is_mapping_param=\"1\" is_mapping_maxvalue_param=\"1\" mappable_param=\"X\" "
     "mapping_index=\"0\"/>",
     "", "", "Param A can't have is_mapping_param and is_mapping_maxvalue_param at the same time."},
    {"MacroNameBesideMappingAmount",
     "", "<param name=\"I\" datasize=\"8\" is_mapping_amount_param=\"1\" mappable_param=\"X\" "
         "mapping_index=\"2\" is_macro_name_param=\"1\"/>",
     "", "Param I can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the same time."},
    {"MacroNameOnFloat", "<param name=\"A\" is_macro_name_param=\"0\"/>", "", "",
     "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)"},
    {"MappingAttributesAndChild",
     "<param name=\"A\" mapping-min=\"0\" mapping-max=\"1\"><mapping version=\"1.0.0\" mapping-max=\"2\" "
     "mapping-min=\"0\"/></param>",
     "", "", "A: can't have <mapping> child node if the param already has mapping attributes"},
    {"MappingChildWithoutMapping", "<param name=\"A\"><mapping version=\"1.0.0\"/></param>", "", "",
     "A: missing mapping info in <mapping> child node."},
    {"MappingChildWithoutVersion", "<param name=\"A\"><mapping mapping-min=\"0\" mapping-max=\"1\"/></param>",
     "", "", "A: Attribute (version) required not defined"},
    {"VersionedMappingsOutOfOrder",
     "<param name=\"A\"><mapping version=\"2.0.0\" mapping-min=\"0\" mapping-max=\"1\"/>"
     "<mapping version=\"1.5.0\" mapping-min=\"0\" mapping-max=\"2\"/></param>",
     "", "", "Versionned mappings must be ordered by version number"},
    {"BothDefaults", "<param name=\"A\" defaultvalnorm=\"0.1\" defaultvalmapped=\"0.2\"/>", "", "",
     "Param A: can't have both defaultvalnorm and defaultvalmapped."},
    {"SingleIdNotInteger", "<param name=\"A\" singleid=\"x\"/>", "", "", "stoi"},
    {"MappedSlotNotInteger", "<param name=\"A\" mappable=\"1\" mapping_param=\"M\" mapped_slot=\"two\"/>", "",
     "", "stoi"},
    {"DataSizeNotExpression", "", "<param name=\"D\" datasize=\"4#\"/>", "",
     "Unknown character in expression 4#"},
    {"IdxUnknownBlock", "<block name=\"Osc\" nbblock=\"3\"><param name=\"Level\" display_name=\"IDX_Lfo\"/></block>",
     "", "", "Couldn't find idx in block Lfo for parameter Osc1_Level"},
    {"IdxEmptyBlockName", "<block name=\"Osc\" nbblock=\"3\"><param name=\"Level\" display_name=\"IDX_\"/></block>",
     "", "", "Empty block name in 'IDX_' for parameter Osc1_Level"},
    {"IdxWithoutDigits", "<param name=\"Level_Osc\" display_name=\"IDX_Osc\"/>", "", "",
     "Bad block index for parameter Level_Osc: "},
    // The host, storage and sample-data flags.
    {"ExclusiveHostFlags", "<param name=\"A\" automatable=\"0\" ismetervalue=\"1\"/>", "", "",
     "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
    {"ExclusiveVstNoFlagAndBypass", "<param name=\"A\" vstnoflag=\"1\" bypass=\"1\"/>", "", "",
     "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
    {"HostFlagOnInternal", "", "<param name=\"I\" isprogramchange=\"0\"/>", "",
     "Internal parameter I can't have vst flags."},
    {"UselessVstNoFlag", "<param name=\"A\" vstnoflag=\"0\"/>", "", "", "Useless parameters vstnoflag"},
    {"UselessBypass", "<param name=\"A\" bypass=\"yes\"/>", "", "", "Useless parameters bypass"},
    {"UselessMidiCC", "<param name=\"A\" midicc=\"0\"/>", "", "", "Useless parameters IsMidiCCHelper"},
    {"UselessMeterValue", "<param name=\"A\" ismetervalue=\"0\"/>", "", "", "Useless parameters metervalue"},
    {"AutomatableNotExpression", "<param name=\"A\" automatable=\"#\"/>", "", "",
     "Unknown character in expression #"},
    {"SavedInStateConstantOfTwo", "<param name=\"A\" savedinstate=\"two\"/>", "",
     "<constants><double name=\"two\" value=\"2\"/></constants>",
     "Invalid argument for attribute savedinstate in node A: required 0 or 1 instead of : 2"},
    {"OptimizeSaveBesideSaveLoad", "<param name=\"A\" optimizesave=\"1\" optimizesaveload=\"1\"/>", "", "",
     "A: Can't have optimizesave if optimizesaveload is present."},
    {"OptimizeLoadBesideSaveLoad", "<param name=\"A\" optimizeload=\"0\" optimizesaveload=\"1\"/>", "", "",
     "A: Can't have optimizeload if optimizesaveload is present."},
    {"OptimizeSaveLoadWithIgnoreOnLoad", "<param name=\"A\" ignoreonload=\"1\" optimizesaveload=\"1\"/>", "",
     "", "A: Can't have optimizeload and ignoreonload on a parameter."},
    {"OptimizeLoadWithIgnoreOnLoad", "<param name=\"A\" ignoreonload=\"1\" optimizeload=\"0\"/>", "", "",
     "A: Can't have optimizeload and ignoreonload on a parameter."},
    {"TransmittedFileIndexer", "", "<param name=\"I\" is_file_indexer=\"1\"/>", "",
     "I: file indexer param MUST have transmittedtoprocessor=\"0\""},
    {"TransmittedAudioSampleObject", "", "<param name=\"I\" is_audio_sample_object=\"1\"/>", "",
     "I: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
    {"IndexerOfMoreThan256Slots", "",
     "<param name=\"I\" is_file_indexer=\"1\" transmittedtoprocessor=\"0\" indexer_max_paths_count=\"300\"/>",
     "", "I: indexer_max_paths_count must be between 1 and 256"},
    {"StreamNotInteger", "<param name=\"A\" stream=\"first\"/>", "", "", "stoi"},
};

// Runs once per row of kRefusals, each time on a new fixture object, so LoadParams takes its
// first-read path and does not reset the registries itself. A new refusal needs only a new row. It
// must break a single rule: the read reports one message, and a second mistake in the same
// declaration could hide the one meant. When a rule compares a parameter with the one before it,
// as for automatable parameters, the row has to declare both, and the message names the later one.
TEST_P(ParamRefusalTest, FailsTheReadWithItsMessage)
{
    // The texts go into the description unchanged, so a generated name in a message is that of the
    // copy being read: with three Osc blocks the refusal already comes at Osc1_Level. A value
    // given through a constant is reported as its result, "2" for the constant "two", while a
    // plain word such as "yes" is reported as written.
    const SRefusal& refusal = GetParam();
    // Refusal also expects the load to return 2, without stopping the test, so a description
    // accepted by mistake shows both failures. It cuts the error at its last "(", where the source
    // location begins; earlier parentheses stay, as in "(requires attribute datasize)". The rest
    // must match exactly, down to the trailing space after "Level_Osc:". The rows expecting "stoi"
    // hold the exception text of std::stoi as libstdc++ words it, and other standard libraries use
    // a different one.
    EXPECT_EQ(refusal.mMessage, Refusal(refusal.mVst, refusal.mInternal, refusal.mHead));
    // A refused read leaves no parameter of the description behind.
    EXPECT_EQ(0u, Table().GetVstParamCount());
}

// ValuesIn copies the rows when googletest registers the suite, after the table in this file has
// been built. RefusalCaseName turns mCase into the last part of the test name, so each case name
// must be unique and made of letters, digits and underscores only. A single refusal can then be
// run by filtering on its name.
INSTANTIATE_TEST_SUITE_P(Params, ParamRefusalTest, ::testing::ValuesIn(kRefusals),
                         ParamReadTest::RefusalCaseName);
} // namespace
