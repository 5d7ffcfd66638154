// MIDI configuration files: what a save writes, what the reader keeps and refuses, loading,
// importing and exporting.
#include "MidiTestSupport.h"

#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace JuceKelvoraLib;
using namespace MidiTest;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace
{
// Wraps configurations in a complete file. An empty default name leaves the default element out
// altogether; a test that wants the element with an empty name writes it into `configs` itself.
// Nothing is escaped, so the text lands in the file as given.
std::string File(const std::string& defaultName, const std::string& configs)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" +
           (defaultName.empty() ? std::string() : "<defaultmidiconfig name=\"" + defaultName + "\"/>") + configs +
           "</rootnode>\n";
}

class FilesTest : public MidiFixture
{
protected:
    // Returns the full path for the load calls. Writing the same name again stands for another
    // program changing the file.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = mDir.File(name);
        CoreTest::WriteFile(path, text);
        return path;
    }
};

TEST_F(FilesTest, ASaveWritesTheGoldenFile)
{
    MidiConfig config("Mine");
    config.AssignCC(74, 0, 4);
    // The id has its top bit set, and the file holds ids as signed numbers: 0x80000002 is written
    // as -2147483646.
    config.AssignCC(1, 1, 0x80000002u);
    // 0.503937 is 64/127, a value the stored steps can hold, so the file shows the same digits
    // that were passed in.
    config.SetAssignmentRange(1, 1, 0.0f, 0.503937f);
    // Controller 1 on channel 1 has the key 1 + 130. It comes after 74 in the file, as entries are
    // written in key order and not by controller number.
    config.FindCC(1 + 130)->mRelative = 1;
    mManager.AddConfig("Mine", config, false);
    mManager.SelectConfig("Mine");
    const std::string path = mDir.File("saved.prefmidi.xml");
    ASSERT_TRUE(mManager.SaveMIDIConfigs(path));
    EXPECT_EQ(CoreTest::ReadFile(path),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<rootnode>\n"
              "\t<defaultmidiconfig name=\"Mine\"/>\n"
              "\t<midiconfig name=\"Mine\">\n"
              "\t\t<assignment controller=\"74\" channel=\"0\" paramid=\"4\" min=\"0.000000\" max=\"1.000000\" "
              "isrelative=\"0\"/>\n"
              "\t\t<assignment controller=\"1\" channel=\"1\" paramid=\"-2147483646\" min=\"0.000000\" "
              "max=\"0.503937\" isrelative=\"1\"/>\n"
              "\t</midiconfig>\n"
              "</rootnode>\n\n");
}

TEST_F(FilesTest, SaveAndReloadKeepCCRangeRelativeAndTakeoverAndDropParameterNumbers)
{
    const std::string source = Write(
        "source.xml",
        File("Mine", "<midiconfig name=\"Mine\">"
                     "<assignment controller=\"9\" channel=\"3\" paramid=\"5\" min=\"0.25\" max=\"0.75\" isrelative=\"1\" "
                     "takeover=\"hook\"/>"
                     "<assignment controller=\"2\" channel=\"0\" paramid=\"6\"/>"
                     "<assignment rpn=\"7\" channel=\"0\" paramid=\"8\"/>"
                     "<assignment nrpn=\"130\" channel=\"0\" paramid=\"10\"/>"
                     "</midiconfig>"));
    ASSERT_TRUE(mManager.LoadPluginConfigs(source));
    // Controller 9 on channel 3 has the key 9 + 3 * 130 = 399.
    EXPECT_EQ(mManager.GetCurrentConfig(false).FindCC(9 + 390)->mTakeoverMode, e_hook);
    const std::string saved = mDir.File("saved.xml");
    ASSERT_TRUE(mManager.SaveMIDIConfigs(saved));
    const std::string text = CoreTest::ReadFile(saved);
    // The source lists controller 9 first, but its channel gives it the higher key, so the save
    // puts controller 2 in front.
    EXPECT_LT(text.find("controller=\"2\""), text.find("controller=\"9\""));
    // Neither "rpn" nor "nrpn" occurs, as the second contains the first: parameter number
    // assignments are not written.
    EXPECT_THAT(text, Not(HasSubstr("rpn")));
    // Only the assignment that has a mode other than "none" says so.
    EXPECT_THAT(text, HasSubstr("paramid=\"6\" min=\"0.000000\" max=\"1.000000\" isrelative=\"0\"/>"));

    Manager reloaded;
    ASSERT_TRUE(reloaded.LoadPluginConfigs(saved));
    const MidiCCAssignment* entry = reloaded.GetCurrentConfig(false).FindCC(9 + 390);
    ASSERT_NE(entry, nullptr);
    // 0.25 and 0.75 are stored as 32 and 95. The save writes them as 0.251969 and 0.748031, which
    // read back as the same steps, so a second round trip shifts nothing.
    EXPECT_EQ(std::make_tuple(entry->mParamId, entry->mMin, entry->mMax, entry->mRelative, entry->mTakeoverMode),
              std::make_tuple(5u, uint8_t{32}, uint8_t{95}, 1, int32_t{e_hook}));
    const MidiCCAssignment* plain = reloaded.GetCurrentConfig(false).FindCC(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mTakeoverMode, e_none);
    EXPECT_TRUE(reloaded.GetCurrentConfig(false).mRPNAssignments.empty());
    EXPECT_TRUE(reloaded.GetCurrentConfig(false).mNRPNAssignments.empty());
}

TEST_F(FilesTest, EveryTakeoverModeOfAUsersConfigurationSurvivesTheSaveAtClose)
{
    // The names are the exact spellings in the file. The null one marks the mode that is saved by
    // leaving the attribute out.
    const std::pair<TakeoverMode, const char*> modes[] = {{e_none, nullptr},
                                                          {e_hook, "hook"},
                                                          {e_scale, "scale"},
                                                          {e_legacy_relative, "legacy_relative"},
                                                          {e_knob, "knob"},
                                                          {e_global, "global"}};
    MidiConfig config("User");
    for (const auto& [mode, name] : modes)
    {
        // The mode's number is added to both controller and parameter id, which gives each mode an
        // entry of its own to be found by.
        config.AssignCC(10 + mode, 0, 20u + static_cast<uint32_t>(mode));
        config.FindCC(10 + mode)->mTakeoverMode = mode;
    }
    mManager.AddConfig("User", config, false);
    mManager.SelectConfig("User");
    const std::string saved = mDir.File("plugin.prefmidi.xml");
    ASSERT_TRUE(mManager.SaveMIDIConfigs(saved));
    const std::string text = CoreTest::ReadFile(saved);

    Manager reloaded;
    ASSERT_TRUE(reloaded.LoadPluginConfigs(saved));
    for (const auto& [mode, name] : modes)
    {
        // The line runs to the closing "/>", so for the mode without a name it also proves that no
        // takeover attribute was written.
        const std::string line = "paramid=\"" + std::to_string(20 + mode) + "\" min=\"0.000000\" max=\"1.000000\" isrelative=\"0\"" +
                                 (name == nullptr ? std::string() : std::string(" takeover=\"") + name + "\"") + "/>";
        EXPECT_THAT(text, HasSubstr(line)) << mode;
        const MidiCCAssignment* entry = reloaded.GetCurrentConfig(false).FindCC(10 + mode);
        ASSERT_NE(entry, nullptr) << mode;
        EXPECT_EQ(entry->mTakeoverMode, mode);
    }
}

TEST_F(FilesTest, TheReaderClampsKeepsInvertedRangesAndSkipsBadElementsWithTheirMessages)
{
    // mMin and mMax are the stored steps from 0 to 127, not the fractions of the file. An empty
    // message means that none is looked for.
    struct SCase
    {
        std::string mAssignment;
        bool mKept;
        int mMin, mMax;
        std::string mMessage;
    };
    // -0.5 and 2 are clamped to 0 and 127. 0.8 * 127 = 101.6 and 0.2 * 127 = 25.4 give 102 and 25,
    // left in their inverted order. The limits are tried one step outside: controller 130, channel
    // 16 and number 16384, one above the 14-bit maximum. A missing controller or channel counts as
    // out of range too.
    const SCase cases[] = {
        {"controller=\"1\" channel=\"0\" paramid=\"5\" min=\"-0.5\" max=\"2\"", true, 0, 127, ""},
        {"controller=\"1\" channel=\"0\" paramid=\"5\" min=\"0.8\" max=\"0.2\"", true, 102, 25, ""},
        {"controller=\"1\" channel=\"0\" rpn=\"3\" paramid=\"5\"", false, 0, 0,
         " Error : We cannot have CC and RPN/NRPN assigned to the same param"},
        {"controller=\"1\" channel=\"0\" paramid=\"5\" takeover=\"Hook\"", false, 0, 0, " Unknown takeover mode : Hook"},
        {"controller=\"1\" channel=\"0\" param=\"Cutoff\"", false, 0, 0,
         "Can't use a param name in that context. Please use paramid instead."},
        {"controller=\"1\" channel=\"0\" param=\"Cutoff\" paramid=\"5\"", false, 0, 0,
         " Can't have both 'param' and 'paramid' attributes."},
        {"channel=\"0\" paramid=\"5\"", false, 0, 0, "Refused assignment out of range"},
        {"controller=\"130\" channel=\"0\" paramid=\"5\"", false, 0, 0, "Refused assignment out of range"},
        {"controller=\"1\" paramid=\"5\"", false, 0, 0, "Refused assignment out of range"},
        {"controller=\"1\" channel=\"16\" paramid=\"5\"", false, 0, 0, "Refused assignment out of range"},
        {"nrpn=\"16384\" channel=\"0\" paramid=\"5\"", false, 0, 0, "Refused assignment out of range"},
    };
    int n = 0;
    for (const SCase& c : cases)
    {
        // A new manager and a new file for each case, so an entry kept from one case can't be
        // found in the next.
        Manager manager;
        const std::string path =
            Write("case" + std::to_string(++n) + ".xml",
                  File("C", "<midiconfig name=\"C\"><assignment controller=\"2\" channel=\"0\" paramid=\"9\"/>"
                            "<assignment " + c.mAssignment + "/></midiconfig>"));
        // One bad element doesn't fail the load: the file is still accepted and its default
        // configuration selected.
        ASSERT_TRUE(manager.LoadPluginConfigs(path)) << c.mAssignment;
        const MidiConfig& config = manager.GetCurrentConfig(false);
        // The assignment before it always stays.
        EXPECT_NE(config.FindCC(2), nullptr) << c.mAssignment;
        const MidiCCAssignment* entry = config.FindCC(1);
        EXPECT_EQ(entry != nullptr, c.mKept) << c.mAssignment;
        if (entry != nullptr)
        {
            EXPECT_EQ(std::make_pair(int{entry->mMin}, int{entry->mMax}), std::make_pair(c.mMin, c.mMax));
        }
        // The element that names both a controller and a parameter number must not slip into the
        // other lists after being refused as a controller.
        EXPECT_TRUE(config.mRPNAssignments.empty() && config.mNRPNAssignments.empty()) << c.mAssignment;
        if (!c.mMessage.empty())
        {
            EXPECT_THAT(Logged(c.mMessage), Not(IsEmpty())) << c.mAssignment;
        }
    }
}

TEST_F(FilesTest, ConfigurationsWithoutANameAreSkippedSilently)
{
    const std::string path =
        Write("names.xml", File("B", "<midiconfig><assignment controller=\"1\" channel=\"0\" paramid=\"1\"/></midiconfig>"
                                     "<midiconfig name=\"B\"/>"));
    // Silence can only be shown by counting: the sink must hold as many lines after the load as
    // before it.
    const size_t before = SinkLines().size();
    ASSERT_TRUE(mManager.LoadPluginConfigs(path));
    // Loading adds "Empty" by itself, after the configurations of the file.
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"B", "Empty"}));
    EXPECT_EQ(SinkLines().size(), before);
}

TEST_F(FilesTest, TheUsersDefaultNeverReplacesTheFactoryOne)
{
    const std::string factory = Write(
        "factory.xml",
        File("Default", "<midiconfig name=\"Default\"><assignment controller=\"74\" channel=\"0\" paramid=\"4\"/></midiconfig>"));
    const std::string user = Write(
        "user.xml", File("Default", "<midiconfig name=\"Default\"><assignment controller=\"3\" channel=\"0\" paramid=\"5\"/>"
                                    "</midiconfig><midiconfig name=\"Mine\"/>"));
    // The order matters: the file loaded first provides "Default", and the same name in the later
    // file is passed over as a whole, not merged entry by entry.
    ASSERT_TRUE(mManager.LoadPluginConfigs(factory));
    ASSERT_TRUE(mManager.LoadPluginConfigs(user));
    EXPECT_NE(mManager.GetConfig("Default").FindCC(74), nullptr);
    EXPECT_EQ(mManager.GetConfig("Default").FindCC(3), nullptr);
    // Names are listed in the order they were added. "Empty" came with the first load, so "Mine"
    // from the second stands behind it.
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Default", "Empty", "Mine"}));
}

TEST_F(FilesTest, AFileWithoutDefaultLoadsItsConfigurationsButSelectsNothing)
{
    const std::string path = Write("nodefault.xml", File("", "<midiconfig name=\"A\"/>"));
    // The return value reports whether a default could be selected, not whether anything was read:
    // "A" is in the list although the call fails.
    EXPECT_FALSE(mManager.LoadPluginConfigs(path));
    EXPECT_TRUE(mManager.HasConfig("A"));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "");
    EXPECT_THAT(Logged("[XML] Error on parse midi config file " + path + " : "), Not(IsEmpty()));
    EXPECT_FALSE(mManager.LoadPluginConfigs(mDir.File("missing.xml")));
    EXPECT_THAT(Logged(" Error on opening XML file : filename_plug_prefmidi = " + mDir.File("missing.xml")),
                Not(IsEmpty()));
}

TEST_F(FilesTest, AnEmptyDefaultNameSelectsTheEmptyConfigurationLoadingCreated)
{
    // The default element is written by hand, since File leaves it out for an empty name. An empty
    // name and a missing element lead to different results.
    const std::string path = Write("emptyname.xml", File("", "<defaultmidiconfig name=\"\"/><midiconfig name=\"A\"/>"));
    ASSERT_TRUE(mManager.LoadPluginConfigs(path));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Empty");
}

TEST_F(FilesTest, AHardwareControllerFileThatCannotBeLoadedThrows)
{
    const std::string path = Write("controllers.xml", File("", "<midiconfig name=\"Keys\"/>"));
    try
    {
        // The file has no default element. For a plug-in file that is merely a false return; for a
        // hardware file it is an exception.
        mManager.LoadControllerConfigs(path, {});
        // Reached only if the call returned normally. FAIL records the failure and returns, so the
        // handler below doesn't take it for the expected exception.
        FAIL() << "no exception";
    }
    catch (const std::exception& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("Failed to load controller MIDI Config on file " + path));
    }
}

TEST_F(FilesTest, HardwareFilesNameParametersAndMayNameInternalOnes)
{
    const std::string path = Write(
        "hardware.xml", File("Keys", "<midiconfig name=\"Keys\"><assignment controller=\"1\" channel=\"0\" param=\"Wheel\"/>"
                                     "<assignment controller=\"2\" channel=\"0\" param=\"Unknown\"/></midiconfig>"));
    // The callable turns a name into an id and answers 0xFFFFFFFF, which is -1 when signed, for a
    // name it doesn't know. That element is then dropped with a message while the rest loads.
    ASSERT_TRUE(mManager.LoadControllerConfigs(path, [](const std::string& name) {
        return name == "Wheel" ? 0x80000007u : 0xFFFFFFFFu;
    }));
    EXPECT_EQ(mManager.GetCurrentControllerConfigName(), "Keys");
    // An id with its top bit set is accepted from a hardware file. The look-up returns it as a
    // negative number other than -1.
    EXPECT_EQ(AssignedId(1, 0), static_cast<int32_t>(0x80000007u));
    EXPECT_EQ(AssignedId(2, 0), -1);
    EXPECT_THAT(Logged("Can't load param name Unknown"), Not(IsEmpty()));
}

TEST_F(FilesTest, ImportsNeverReplaceAndNeverChangeTheCurrentConfiguration)
{
    AddConfig("A", {});
    AddConfig("Current", {{{1, 0, 1}}});
    mManager.SelectConfig("Current");
    const std::string path =
        Write("import.xml", File("", "<midiconfig name=\"A\"><assignment controller=\"5\" channel=\"0\" paramid=\"3\"/>"
                                     "</midiconfig>"));
    // The first import finds "A" taken and becomes "A_1". The second finds "A" and then "A_1"
    // taken and becomes "A_1_1": the suffix is added to the last name tried.
    ASSERT_TRUE(mManager.ImportMIDIConfigFromFile(path));
    ASSERT_TRUE(mManager.ImportMIDIConfigFromFile(path));
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"A", "Current", "A_1", "A_1_1"}));
    // Imports only add to the list; the selection from before them stays.
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Current");
    EXPECT_NE(mManager.GetConfig("A_1_1").FindCC(5), nullptr);
    EXPECT_EQ(mManager.GetConfig("A").FindCC(5), nullptr);
}

TEST_F(FilesTest, ImportingALongTakenNameNumbersItWithin127Bytes)
{
    // With 120 characters the name is legal, but repeated suffixes would soon carry it past the
    // limit.
    const std::string name(120, 'x');
    AddConfig(name, {{{1, 0, 1}}});
    const std::string path = Write("long.xml", File("", "<midiconfig name=\"" + name + "\"/>"));
    ASSERT_TRUE(mManager.ImportMIDIConfigFromFile(path));
    ASSERT_TRUE(mManager.ImportMIDIConfigFromFile(path));
    const std::vector<std::string> names = mManager.GetConfigNames();
    ASSERT_EQ(names.size(), 3u);
    // A name this long is first cut to 100 characters and then numbered, so the second import
    // counts up to "_2" instead of adding another "_1". Both results are 102 bytes long.
    EXPECT_EQ(names[1], std::string(100, 'x') + "_1");
    EXPECT_EQ(names[2], std::string(100, 'x') + "_2");
    // The configuration that held the name first keeps its full name and its entry.
    EXPECT_NE(mManager.GetConfig(name).FindCC(1), nullptr);
}

TEST_F(FilesTest, AnExportChangesNoListCannotBeLoadedButCanBeImported)
{
    AddConfig("Mine", {{{1, 0, 1}}});
    mManager.SelectConfig("Mine");
    // The edit changes the working copy only. The export takes it from there, while the listed
    // "Mine" must stay without controller 3.
    mManager.SetMIDICCAssigned(2, 3, 0, false, false); // not yet stored
    const std::string path = mDir.File("export.xml");
    ASSERT_TRUE(mManager.ExportCurrentMIDIConfigOnFile(path, "Shared"));
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(mManager.GetConfig("Mine").FindCC(3), nullptr);
    Manager other;
    // An exported file has no default element, so loading it as a plug-in file reports failure,
    // while an import doesn't need one.
    EXPECT_FALSE(other.LoadPluginConfigs(path));
    Manager importer;
    ASSERT_TRUE(importer.ImportMIDIConfigFromFile(path));
    EXPECT_NE(importer.GetConfig("Shared").FindCC(3), nullptr);
    // The path is a folder, so the file can't be written there.
    EXPECT_FALSE(mManager.ExportCurrentMIDIConfigOnFile(mDir.Path(), "Shared"));
    EXPECT_THAT(Logged(" Failed to save midi config pref on file " + mDir.Path()), Not(IsEmpty()));
}

TEST_F(FilesTest, TheUsersFilesKeepOnlyParametersTheCheckAccepts)
{
    // Set before the load, since the check is applied as the file is read. Ids 4 and 60004 pass;
    // the one with its top bit set and 5 don't.
    mManager.SetUserParamCheck([](uint32_t id) { return id == 4 || id == 60004; });
    const std::string path = Write(
        "checked.xml", File("U", "<midiconfig name=\"U\">"
                                 "<assignment controller=\"1\" channel=\"0\" paramid=\"4\"/>"
                                 "<assignment controller=\"2\" channel=\"0\" paramid=\"60004\"/>"
                                 "<assignment controller=\"3\" channel=\"0\" paramid=\"-2147483646\"/>"
                                 "<assignment controller=\"4\" channel=\"0\" paramid=\"5\"/></midiconfig>"));
    ASSERT_TRUE(mManager.LoadPluginConfigs(path));
    EXPECT_EQ(AssignedId(1, 0), 4);
    EXPECT_EQ(AssignedId(2, 0), 60004);
    EXPECT_EQ(AssignedId(3, 0), -1);
    EXPECT_EQ(AssignedId(4, 0), -1);
    // Exactly one message for each refused entry.
    EXPECT_EQ(Logged("Refused assignment of a parameter").size(), 2u);
}

TEST_F(FilesTest, AFailedSaveKeepsThePreviousFile)
{
    const std::string folder = mDir.File("locked");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/plugin.prefmidi.xml";
    // Any text will do: the test only compares these bytes afterwards.
    CoreTest::WriteFile(path, "previous");
    // A name no XML file can hold (not UTF-8) fails the save while printing.
    AddConfig("bad \xFF name", {{{1, 0, 1}}});
    // The byte 0xFF can't occur in UTF-8, so the failure comes while the text is being made,
    // before the old file may be touched.
    EXPECT_FALSE(mManager.SaveMIDIConfigs(path));
    EXPECT_EQ(CoreTest::ReadFile(path), "previous");
    EXPECT_THAT(Logged("[XML] Error on write midi config file " + path), Not(IsEmpty()));
    // Without this, the save below would fail over the name again and say nothing about the
    // folder.
    mManager.DeleteConfig("bad \xFF name");
    // A folder that cannot be written (permissions do not bind the superuser).
    if (geteuid() != 0)
    {
        // 0500 takes the right to write from the folder, so no file can be created or renamed in
        // it, while the old file keeps its own mode. It is restored straight after the save so
        // that the folder can be cleaned up.
        chmod(folder.c_str(), 0500);
        EXPECT_FALSE(mManager.SaveMIDIConfigs(path));
        chmod(folder.c_str(), 0700);
        EXPECT_EQ(CoreTest::ReadFile(path), "previous");
    }
}
} // namespace

namespace
{
// The controller of a configuration's assignment of parameter 4 on channel 0; -1 without one.
int32_t ControllerOf(MidiConfigManager& manager, const std::string& name)
{
    // Stays -1 for a configuration that doesn't exist and for one without parameter 4. The
    // existence check comes first, so a missing name is never asked for its contents.
    int32_t controller = -1;
    int32_t channel = -1;
    if (!manager.HasConfig(name) || !manager.GetConfig(name).FindControllerForParam(4, controller, channel))
        return -1;
    return controller;
}

// One assignment, of parameter 4 on channel 0, is all a configuration holds here. Its controller
// number thus stands for its whole content, and a merge result can be written as three numbers.
std::string Assigned(const std::string& name, int controller)
{
    return "<midiconfig name=\"" + name + "\"><assignment controller=\"" + std::to_string(controller) +
           "\" channel=\"0\" paramid=\"4\"/></midiconfig>";
}

// One three-way merge: the start state is the same for all, mHere and mThere are the two sides'
// changes to it, and mExpected is the outcome.
struct SMergeCase
{
    // Names the case in the failure trace.
    const char* mWhat;
    // What this instance does after its start read X on 1 and Y on 2.
    std::function<void(MidiConfigManager&)> mHere;
    // The file as another instance left it meanwhile.
    std::string mThere;
    // X, Y and Z as the file holds them after the merge (-1: absent).
    std::array<int32_t, 3> mExpected;
};
} // namespace

// The save at close reads the file again and merges it against what this start read: the
// other instance's saves and deletions stay beside this instance's own.
TEST_F(FilesTest, TheSaveAtCloseMergesWhatAnotherInstanceSavedMeanwhile)
{
    // Makes an edit that gives a configuration another controller for parameter 4. The name and
    // number are captured by value, since the returned function runs long after this call has
    // ended.
    const auto reassign = [](const std::string& name, int32_t controller) {
        return [name, controller](MidiConfigManager& manager) {
            // Works on a copy and adds it under the same name, as a save by the user would. Done
            // with the old number, it changes no content but still counts as a save, and that is
            // enough to outweigh the other instance's deletion.
            MidiConfig copy = manager.GetConfig(name);
            copy.AssignCC(controller, 0, 4);
            manager.AddConfig(name, copy, false);
        };
    };
    // The start state is X on 1 and Y on 2. A configuration that only one side touched takes that
    // side's state, absence included; one that both touched takes this instance's. With X moved to
    // 7 here and Z added on 3 there, the file ends as 7, 2, 3.
    const SMergeCase cases[] = {
        {"another added Z", [](MidiConfigManager&) {}, Assigned("X", 1) + Assigned("Y", 2) + Assigned("Z", 3), {1, 2, 3}},
        {"another changed Y", [](MidiConfigManager&) {}, Assigned("X", 1) + Assigned("Y", 5), {1, 5, -1}},
        {"another deleted Y", [](MidiConfigManager&) {}, Assigned("X", 1), {1, -1, -1}},
        {"both changed Y: this one's", reassign("Y", 6), Assigned("X", 1) + Assigned("Y", 5), {1, 6, -1}},
        {"another deleted Y, this one saved it again as it was", reassign("Y", 2), Assigned("X", 1), {1, 2, -1}},
        {"this one deleted X", [](MidiConfigManager& manager) { manager.DeleteConfig("X"); },
         Assigned("X", 1) + Assigned("Y", 2) + Assigned("Z", 3), {-1, 2, 3}},
        {"this one changed X, another added Z", reassign("X", 7),
         Assigned("X", 1) + Assigned("Y", 2) + Assigned("Z", 3), {7, 2, 3}},
        {"both made Z: this one's",
         [](MidiConfigManager& manager) {
             // Z is in neither instance's start state. Both sides create it, on 8 here and on 3
             // there, and the one made here is kept.
             MidiConfig made("Z");
             made.AssignCC(8, 0, 4);
             manager.AddConfig("Z", made, false);
         },
         Assigned("X", 1) + Assigned("Y", 2) + Assigned("Z", 3), {1, 2, 8}},
    };
    for (const SMergeCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Puts the file back to the common start state, which the case before has overwritten.
        const std::string path = Write("user.prefmidi.xml", File("X", Assigned("X", 1) + Assigned("Y", 2)));
        MidiConfigManager here;
        ASSERT_TRUE(here.LoadPluginConfigs(path));
        // Must come after the load and before the edits: it keeps the state against which the
        // merge later tells what this instance changed or deleted.
        here.KeepLoadedConfigs();
        c.mHere(here);
        // Replaces the file behind this instance's back, between its start and its save.
        Write("user.prefmidi.xml", File("X", c.mThere));
        ASSERT_TRUE(here.SaveMergedMIDIConfigs(path));

        // A fresh manager reads the result, so the check is on what the file holds and not on what
        // the saving instance has in memory.
        MidiConfigManager next;
        ASSERT_TRUE(next.LoadPluginConfigs(path));
        EXPECT_EQ((std::array<int32_t, 3>{ControllerOf(next, "X"), ControllerOf(next, "Y"), ControllerOf(next, "Z")}),
                  c.mExpected);
    }
    // A file that cannot be read again is left as it is.
    const std::string path = Write("user.prefmidi.xml", File("X", Assigned("X", 1)));
    MidiConfigManager here;
    ASSERT_TRUE(here.LoadPluginConfigs(path));
    here.KeepLoadedConfigs();
    // Breaks off inside an element, as a half-written file would. The merge can't know what the
    // other instance had saved, so it fails instead of writing its own state over it.
    Write("user.prefmidi.xml", "<rootnode><midiconfig");
    EXPECT_FALSE(here.SaveMergedMIDIConfigs(path));
    EXPECT_EQ(CoreTest::ReadFile(path), "<rootnode><midiconfig");
}
