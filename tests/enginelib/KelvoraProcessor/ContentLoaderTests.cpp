/*
 * Writes small XML descriptions to disk, loads them and compares the result code, the processor
 * registry, the parameter tables and the log with what each description should give. A load
 * answers 1 for success and 2 for failure. A default SDescription loads without error, so a test
 * changes just the parts it is about. Registries and tables outlive a single load, which lets a
 * test load again and see what the first attempt left behind. The refusal table pairs one change
 * with the error text it must cause, and one parameterised test runs every row.
 */
#include "LoaderTestSupport.h"

#include <cstdio>

using namespace WrapperLib;
using LoaderTest::Params;
using LoaderTest::SDescription;

namespace
{
class ContentLoaderReadTest : public LoaderTest::ContentLoaderTest
{
};

TEST_F(ContentLoaderReadTest, MinimalDescriptionIsReadOnceAndRemembered)
{
    ASSERT_EQ(LoadDescription(SDescription()), 1);

    // Nothing below can be read without a main processor, so a wrong count stops the test here.
    ASSERT_EQ(Processors().GetCount(), 1u);
    const ProcessorDescriptor& synth = Processors().GetMain();
    EXPECT_EQ(synth.mProcessorInstanceName, "synth");
    EXPECT_EQ(synth.mLibraryPath, "processors/librefsynth.so");
    EXPECT_EQ(synth.mProcessorId, 0);

    // Two parameters come from the description itself; the constant covers those the loader
    // appends to the main instrument's table.
    EXPECT_EQ(Table().GetVstParamCount(), 2u + ContentLoader::kAddedMainVstParamCount);
    EXPECT_EQ(Table().GetInternalParamCount(), ContentLoader::kAddedInternalParamCount);
    EXPECT_EQ(Table().GetVersionMajor(), 1);
    EXPECT_TRUE(WasLogged("Parsing processor contents file " + mPath));

    // A second instance in the same process: the recorded result, the file not read again.
    std::remove(mPath.c_str());
    // Drains the log of the first load. Without this the loop below would find the first load's
    // parsing line and fail.
    TakeLogged();
    // The file is gone by now, so a real second read could not succeed; a 1 can only come from the
    // recorded result.
    EXPECT_EQ(Load(mPath), 1);
    for (const DescTest::SLogLine& line : TakeLogged())
        EXPECT_EQ(line.mMessage.find("Parsing processor contents file"), std::string::npos);
    // Unchanged counts show that the second load registered nothing on top of the first.
    EXPECT_EQ(Processors().GetCount(), 1u);
    EXPECT_EQ(Table().GetVstParamCount(), 2u + ContentLoader::kAddedMainVstParamCount);
}

TEST_F(ContentLoaderReadTest, RootAttributesReachTheTable)
{
    SDescription description;
    // 127 is the highest minor and bugfix number accepted; the refusal table covers 128 for each
    // of them.
    description.mRootAttributes =
        "version=\"2.127.127\" instrument_version_generated=\"build 42\" quodeck_params=\"0\"";
    ASSERT_EQ(LoadDescription(description), 1);
    EXPECT_EQ(Table().GetVersionMajor(), 2);
    EXPECT_EQ(Table().GetVersionMinor(), 127);
    EXPECT_EQ(Table().GetVersionBugfix(), 127);
    EXPECT_EQ(Table().GetGeneratedVersion(), "build 42");
}

// One row of the refusal table: a description with a single defect and the error it must produce.
struct SRefusal
{
    // Also becomes the last part of the test's name, so it has to be unique among the rows and
    // limited to characters that gtest allows in names.
    const char* mCase;
    SDescription mDescription;
    // The text up to, but not including, the opening bracket that follows it in the real error.
    std::string mMessage;
};

// gtest finds this by argument-dependent lookup. Without it a failing row would be printed as raw
// bytes instead of its case name.
void PrintTo(const SRefusal& refusal, std::ostream* out)
{
    *out << refusal.mCase;
}

// Takes a plain function pointer, so the lambdas passed in must capture nothing. Constants at
// namespace scope can still be used inside them.
SDescription With(void (*change)(SDescription&))
{
    SDescription description;
    change(description);
    return description;
}

// Neither element carries is_main. A single processor becomes the main one without the flag, but
// with two the choice is left open and the load must fail.
const std::string kTwoProcessors =
    "<processor instance=\"synth\" libname=\"a\" libpath=\"p\"/>"
    "<processor instance=\"fx\" libname=\"b\" libpath=\"p\"/>";

class ContentLoaderRefusalTest : public LoaderTest::ContentLoaderTest,
                                 public ::testing::WithParamInterface<SRefusal>
{
};

// Each refusal fails the read with its text and leaves no processor and no parameter behind.
TEST_P(ContentLoaderRefusalTest, FailsWithItsMessageAndLeavesNothingBehind)
{
    // The default file name is used here and good.xml further down, so the second load works on a
    // different file.
    EXPECT_EQ(LoadDescription(GetParam().mDescription), 2);
    const std::string error = ParseError();
    // Compares one character more than the message, so a bracket must follow it directly. For
    // "Duplicate processor name synth", 30 characters, the first 31 of the error are compared; a
    // longer text that merely starts the same way fails.
    EXPECT_EQ(error.substr(0, GetParam().mMessage.size() + 1), GetParam().mMessage + "(") << error;

    // Names left over from a half-finished read would collide with the same names in the next
    // description, so processors, both parameter lists and the name lookup must all be empty.
    EXPECT_EQ(Processors().GetCount(), 0u);
    EXPECT_EQ(Table().GetVstParamCount(), 0u);
    EXPECT_EQ(Table().GetInternalParamCount(), 0u);
    EXPECT_FALSE(Table().GetParamIdByName("VST3_CtrlAllSoundsOff"));

    // The same instance names and parameter names read from a good description afterwards.
    EXPECT_EQ(LoadDescription(SDescription(), "good.xml"), 1);
    // Exactly one processor: the good description's own, with none surviving from the refused one.
    EXPECT_EQ(Processors().GetCount(), 1u);
}

// Each row starts from the valid default and breaks one thing, so the reported error can be traced
// to that change. The function at the end turns mCase into the test name in place of a running
// number.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ContentLoaderRefusalTest,
    ::testing::Values(
        SRefusal{"NoMainProcessor",
                 With([](SDescription& d) {
                     // Both processors are well formed and have different names, so the missing
                     // main flag is the cause of the refusal.
                     d.mProcessors = kTwoProcessors;
                     d.mVst = "<param name=\"VST3_CtrlAllSoundsOff\" processor_instance=\"synth\"/>";
                 }),
                 "No main processor !"},
        SRefusal{"DuplicateProcessor",
                 With([](SDescription& d) { d.mProcessors = LoaderTest::kOneProcessor + LoaderTest::kOneProcessor; }),
                 "Duplicate processor name synth"},
        SRefusal{"MissingLibpath",
                 With([](SDescription& d) { d.mProcessors = "<processor instance=\"synth\" libname=\"a\"/>"; }),
                 "Attribute (libpath) required not defined"},
        SRefusal{"MissingInstance",
                 With([](SDescription& d) { d.mProcessors = "<processor libname=\"a\" libpath=\"p\"/>"; }),
                 "Attribute (instance) required not defined"},
        SRefusal{"BadIsMain",
                 With([](SDescription& d) {
                     // The flag takes only 0 or 1. The message names the node by its instance,
                     // synth, which helps when several processors are declared.
                     d.mProcessors = "<processor instance=\"synth\" libname=\"a\" libpath=\"p\" is_main=\"yes\"/>";
                 }),
                 "Invalid argument for attribute is_main in node synth: required 0 or 1 instead of : yes"},
        SRefusal{"MissingVersion", With([](SDescription& d) { d.mRootAttributes = ""; }),
                 "Attribute (version) required not defined"},
        SRefusal{"MajorTooHigh", With([](SDescription& d) { d.mRootAttributes = "version=\"128.0.0\""; }),
                 "Version major should be inferior to 127"},
        SRefusal{"MinorTooHigh", With([](SDescription& d) { d.mRootAttributes = "version=\"2.128.0\""; }),
                 "Version minor should be inferior to 127"},
        SRefusal{"BugfixTooHigh", With([](SDescription& d) { d.mRootAttributes = "version=\"1.0.128\""; }),
                 "Version bugfix should be inferior to 127"},
        SRefusal{"BadPresetHostFlag",
                 With([](SDescription& d) { d.mRootAttributes = "version=\"1.0.0\" quodeck_params=\"2\""; }),
                 "Invalid argument for attribute quodeck_params in node rootnode: required 0 or 1 instead of : 2"},
        SRefusal{"UnsupportedConstant",
                 With([](SDescription& d) { d.mHead = "<constants><int name=\"N\" value=\"1\"/></constants>"; }),
                 "[Param XML] Couldn't parse constants node."},
        SRefusal{"MissingInternal",
                 With([](SDescription& d) { d.mHasInternal = false; }),
                 // The foundation's text ends with a blank.
                 "Node (internal) required not defined "},
        SRefusal{"SecondVst", With([](SDescription& d) { d.mTail = "<vst/>"; }), "Only one vst node is allowed"},
        SRefusal{"SecondInternal", With([](SDescription& d) { d.mTail = "<internal/>"; }),
                 "Only one internal node is allowed"},
        SRefusal{"AutomatableAfterReadOnly",
                 With([](SDescription& d) { d.mVst = "<param name=\"Fixed\" automatable=\"0\"/>" + LoaderTest::kMandatoryControllers; }),
                 "Parameter VST3_CtrlAllSoundsOff can't be automatable because the previous parameter  is non automatable."},
        SRefusal{"DeclaresLoaderHostParam",
                 With([](SDescription& d) { d.mVst += "<param name=\"Oct Plus\"/>"; }),
                 "Oct Plus: duplicate parameter name."},
        SRefusal{"DeclaresUncheckedBuiltIn",
                 With([](SDescription& d) { d.mInternal = "<param name=\"GUI Visible\"/>"; }),
                 "GUI Visible: duplicate parameter name."},
        SRefusal{"LibraryOutsideInstallation",
                 With([](SDescription& d) {
                     // An absolute libpath is taken as it stands, and the error shows libpath,
                     // "/lib" and libname joined, without the file ending.
                     d.mProcessors = "<processor instance=\"synth\" libname=\"evil\" libpath=\"/tmp/elsewhere\"/>";
                 }),
                 "Processor library /tmp/elsewhere/libevil of synth is outside the installation folders"},
        SRefusal{"LibraryClimbsOut",
                 With([](SDescription& d) {
                     // The relative counterpart of the row above: enough parent steps leave the
                     // installation although the path does not start at the root.
                     d.mProcessors = "<processor instance=\"synth\" libname=\"evil\" libpath=\"../../..\"/>";
                 }),
                 "Processor library ../../../libevil of synth is outside the installation folders"}),
    [](const ::testing::TestParamInfo<SRefusal>& info) { return std::string(info.param.mCase); });

TEST_F(ContentLoaderReadTest, TwoProcessorsWithoutMainReportTheMissingMain)
{
    SDescription description;
    description.mProcessors = kTwoProcessors;
    // The refusal table checks the error text for this same input; this test looks at the line the
    // processor registry logs.
    EXPECT_EQ(LoadDescription(description), 2);
    EXPECT_TRUE(WasLogged("ProcessorDescriptors: main processor not found."));
}

TEST_F(ContentLoaderReadTest, TheProcessorFlaggedMainReceivesTheLoaderParameters)
{
    SDescription description;
    // The flag sits on the second element, so "first processor wins" would give index 0 and fail
    // here.
    description.mProcessors = "<processor instance=\"synth\" libname=\"a\" libpath=\"p\"/>"
                              "<processor instance=\"fx\" libname=\"b\" libpath=\"p/\" is_main=\"1\"/>";
    // The two controllers are bound to synth by name, which is index 0. That keeps them apart from
    // the loader's own parameters, which must go to the main processor at index 1.
    description.mVst = "<param name=\"VST3_CtrlAllSoundsOff\" processor_instance=\"synth\"/>"
                       "<param name=\"VST3_CtrlAllNotesOff\" processor_instance=\"synth\"/>";
    ASSERT_EQ(LoadDescription(description), 1);
    EXPECT_EQ(Processors().GetMain().mProcessorInstanceName, "fx");
    // The separator is added whether or not libpath already ends with one: "p/" plus "/lib" plus
    // "b" plus ".so" gives "p//libb.so".
    EXPECT_EQ(Processors().GetMain().mLibraryPath, "p//libb.so");
    EXPECT_FALSE(Processors().GetByIndex(0).mIsMain);
    // Both parameters come from the loader, not from the description, and must point at fx, index
    // 1.
    EXPECT_EQ(Table().GetDescriptor(IdOf("GUI Visible")).mProcessorId, 1);
    EXPECT_EQ(Table().GetDescriptor(IdOf("MPE_Brightness_2")).mProcessorId, 1);
}

TEST_F(ContentLoaderReadTest, LibraryInsideTheInstallationIsAccepted)
{
    SDescription description;
    // Parent steps as such are not refused. "processors/../lib" resolves to the lib folder below
    // the test directory, which is still inside.
    description.mProcessors = "<processor instance=\"synth\" libname=\"refsynth\" libpath=\"" +
                              mDir.Path() + "/processors/../lib\"/>";
    ASSERT_EQ(LoadDescription(description), 1);
    // The path is stored as written, with the parent step still in it; resolving it serves the
    // check alone.
    EXPECT_EQ(Processors().GetMain().mLibraryPath, mDir.Path() + "/processors/../lib/librefsynth.so");
}

TEST_F(ContentLoaderReadTest, ProcessorWithEmptyInstanceIsSkippedBesideTheMain)
{
    SDescription description;
    // An empty instance differs from a missing one. Without the attribute the whole read is
    // refused, as the MissingInstance row shows; with an empty value just this processor is
    // dropped and the load succeeds.
    description.mProcessors = "<processor instance=\"synth\" libname=\"a\" libpath=\"p\" is_main=\"1\"/>"
                              "<processor instance=\"\" libname=\"b\" libpath=\"p\"/>";
    ASSERT_EQ(LoadDescription(description), 1);
    EXPECT_EQ(Processors().GetCount(), 1u);
    EXPECT_TRUE(WasLogged("empty id or type of descriptor"));
    EXPECT_TRUE(WasLogged("processor descriptor could not be added\n[LOG] ## instance_name = "));
}

// Broken files name the file and what is missing; a good description still loads afterwards.
TEST_F(ContentLoaderReadTest, BrokenFilesFailWithTheirCauseAndLeaveTheRegistriesUsable)
{
    struct SCase
    {
        const char* mText;
        // Only the beginning is compared, because the rest of the text depends on the file.
        std::string mMessageStart;
    };
    // In order: a vst element that is never closed, which the parser itself rejects; well-formed
    // XML with the wrong root; and an empty file, which gets as far as the search for the root
    // node.
    const SCase cases[] = {
        {"<rootnode version=\"1.0.0\"><vst><param name=\"A\"/></rootnode>", "Failed to parse "},
        {"<other version=\"1.0.0\"/>", "Node (rootnode) required not defined"},
        {"", "Node (rootnode) required not defined"},
    };
    int n = 0;
    for (const SCase& broken : cases)
    {
        // Each text gets a file of its own, since broken0.xml is needed again after the loop.
        mPath = Write("broken" + std::to_string(n++) + ".xml", broken.mText);
        EXPECT_EQ(Load(mPath), 2) << broken.mText;
        const std::string error = ParseError();
        EXPECT_EQ(error.compare(0, broken.mMessageStart.size(), broken.mMessageStart), 0) << error;
    }
    // The parser's error names the file it was reading.
    mPath = mDir.File("broken0.xml");
    // ParseError works on mPath, which the loop left at broken2.xml, so it is pointed back at the
    // unclosed file first.
    EXPECT_NE(ParseError().find(mPath), std::string::npos) << ParseError();

    // A file that does not exist fails with the same code as a broken one and must not spoil the
    // good load that follows.
    EXPECT_EQ(Load(mDir.File("never-written.xml")), 2);
    EXPECT_EQ(LoadDescription(SDescription(), "good.xml"), 1);
}

TEST_F(ContentLoaderReadTest, EmptyPathIsRefusedWithoutReading)
{
    EXPECT_EQ(Load(""), 2);
    // This line comes from the guard for an empty path, so the loader gave up before opening
    // anything.
    EXPECT_TRUE(WasLogged("[XML] File not initialized, unlock and exit."));
}

TEST_F(ContentLoaderReadTest, MissingMandatoryControllerFailsTheChecks)
{
    SDescription description;
    // Replaces the default vst content, so one of the two mandatory controllers is gone while the
    // XML itself stays valid.
    description.mVst = "<param name=\"VST3_CtrlAllNotesOff\"/>";
    EXPECT_EQ(LoadDescription(description), 2);
    EXPECT_TRUE(WasLogged("[XML] Cannot find mandatory parameter VST3_CtrlAllSoundsOff"));
    // The path follows "exit." with no blank between them.
    EXPECT_TRUE(WasLogged("[XML] CheckKelvoraMandatoryParameterDescriptors failed, exit." + mPath));
    // The one declared controller was valid, yet it must not stay in the table after the failed
    // check.
    EXPECT_EQ(Table().GetVstParamCount(), 0u);
}

TEST_F(ContentLoaderReadTest, KeyboardNotesMustBeComplete)
{
    SDescription complete;
    // The names count from 1 to 128, not from 0.
    for (int i = 1; i <= 128; ++i)
        complete.mInternal += "<param name=\"KeyboardNote" + std::to_string(i) + "\"/>";
    EXPECT_EQ(LoadDescription(complete, "complete.xml"), 1);

    // The complete set is registered by now. Loading the second description on top of it would
    // test duplicates instead of the gap.
    LoaderTest::ContentLoaderTest::ResetRegistries();
    // Set again after the reset so that the second load runs with the same resources folder as the
    // test directory.
    CSingleton<Kelvora::Resources>::Instance()->SetResourcesFolder(mDir.Path());
    SDescription gap = complete;
    // 15 is the length of KeyboardNote64 with its closing quote. The result still holds 128 names
    // that begin with KeyboardNote, so counting them would not reveal the gap; number 64 itself
    // has to be missed.
    gap.mInternal.replace(gap.mInternal.find("KeyboardNote64\""), 15, "KeyboardNoteX\"");
    EXPECT_EQ(LoadDescription(gap, "gap.xml"), 2);
    EXPECT_TRUE(WasLogged("[XML] One parameter KeyboardNote is defined - 128 need to be defined to "
                          "handle the keyboard gui automatically"));
}

TEST_F(ContentLoaderReadTest, TransientParametersLeaveStateAndPresets)
{
    SDescription description;
    // This name is declared like any other internal parameter; its flags must follow from the
    // name, since the XML asks for nothing special.
    description.mInternal = "<param name=\"PresetLoading\"/>";
    ASSERT_EQ(LoadDescription(description), 1);
    for (const char* name : {"PresetLoading", "VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"})
    {
        const uint64_t flags = Table().GetDescriptor(IdOf(name)).mFlags;
        // The mask covers both bits at once, so either one being set fails the check.
        EXPECT_EQ(flags & (kSavedInState | kSavedInPreset), 0u) << name;
        EXPECT_NE(flags & kIgnoreOnLoad, 0u) << name;
    }
}

TEST_F(ContentLoaderReadTest, VstDumpListsTheLeadingAutomatableRun)
{
    SDescription description;
    // Cutoff is automatable by default and Meter ends the run. The controllers need
    // automatable="0" as well, because an automatable parameter after a read-only one is refused.
    description.mVst = "<param name=\"Cutoff\"/><param name=\"Meter\" automatable=\"0\"/>"
                       "<param name=\"VST3_CtrlAllSoundsOff\" automatable=\"0\"/>"
                       "<param name=\"VST3_CtrlAllNotesOff\" automatable=\"0\"/>";
    ASSERT_EQ(LoadDescription(description), 1);
    EXPECT_TRUE(WasLogged("VST Parameters:\n0: Cutoff\n"));
}

TEST_F(ContentLoaderReadTest, SecondaryInstrumentsGetTablesOfTheirOwn)
{
    // The main instrument is loaded first, so the processor count below can show whether the
    // secondary load adds to it.
    ASSERT_EQ(LoadDescription(SDescription()), 1);
    SDescription secondary;
    // Holds neither mandatory controller, and the load still succeeds; for the main instrument the
    // same omission is an error.
    secondary.mVst = Params("S", 3);
    ASSERT_EQ(LoadDescription(secondary, "secondary.xml", 3), 1);

    // Loading index 3 makes the array reach from 0 to 3. Tables 1 and 2 exist but stay empty.
    EXPECT_EQ(InstrumentParamDescArray::Instance()->GetCount(), 4u);
    EXPECT_EQ(Table(1).GetVstParamCount(), 0u);
    EXPECT_EQ(Table(2).GetVstParamCount(), 0u);
    // The processors belong to the main instrument: none is registered twice.
    EXPECT_EQ(Processors().GetCount(), 1u);
    // A secondary table gets a different number of added parameters than the main one, hence the
    // other constant.
    EXPECT_EQ(Table(3).GetVstParamCount(), 3u + ContentLoader::kAddedVstParamCount);
    // The MIDI CC helpers are not among the parameters added to a secondary table.
    EXPECT_FALSE(Table(3).GetParamIdByName("MIDI CC helper 0 [1]"));
    // The loader's parameters come after the declared ones, so the last entry is one of its own.
    EXPECT_EQ(Table(3).GetVstParamDescriptors().back().mName, "MPE_GlobalBrightness");
}
} // namespace
