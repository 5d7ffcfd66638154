// MIDI learn in the real plug-in: the factory configuration it starts with, a learned
// controller kept across sessions in the user's file, and a hardware-controller description
// that cannot be read.
#include "PresetPluginTestSupport.h"
#include "ControllersDescriptionFiles.h"

#include <gmock/gmock.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
// Runs the real plug-in controller through whole sessions and checks what its MIDI learn state and
// its controller descriptions do from one session to the next. SetUp builds a private resource
// tree; a test then calls Start, works on mController and calls Stop, and may repeat this. The
// user's MIDI file lies outside that tree, in the user data folder, and carries assignments from
// one session into the next. TearDown stops a controller that a test left running, so a test may
// end at a failed assertion.
class MidiPluginTest : public ControllerTest::ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Configure("LogInRelease 1\ninit notice\ninternal error\nmidi warning\ndescription error\n");
        // The descriptions are held in process-wide instances, so those of an earlier test must go
        // before a controller reads this test's resource files.
        Reset();
        namespace fs = std::filesystem;
        const fs::path resources = mDir.File(mResources);
        fs::create_directories(resources);
        // This copy comes before the loop below: the three files of the loop must end up in place
        // of any installed ones of the same name, and the other order would put the installed ones
        // back.
        fs::copy(VEXO_TEST_INSTALLATION_DIR, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* file : {"Vexo V_gui.xml", "Vexo V_actions.xml", "plugin.prefmidi.xml"})
            fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / file, resources / file, fs::copy_options::overwrite_existing);
    }

    void TearDown() override
    {
        // The controller is closed while the shared descriptions it was started with still exist;
        // Reset drops them afterwards.
        Stop();
        Reset();
        ControllerFixture::TearDown();
    }

    static void Reset()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    // Overwrites mController without closing the previous controller, so a caller either calls
    // Stop first or keeps the old pointer, as the two-instance test does. The pointer is set
    // before initialize runs, so after a failed start TearDown still terminates and releases the
    // controller.
    Steinberg::tresult Start()
    {
        mController = new PluginController;
        mController->LocateDescriptionFiles("Vexo V.so");
        return mController->initialize(mContext.get());
    }

    void Stop()
    {
        // Lets TearDown call Stop after a test that has already closed its controller.
        if (mController == nullptr)
            return;
        mController->terminate();
        // Gives back the one reference that new created; clearing the pointer next keeps a second
        // Stop from releasing it again.
        mController->release();
        mController = nullptr;
    }

    // Looks in slot 0 and needs a controller in mController, so it cannot be used between Stop and
    // the next Start.
    uint32_t IdOf(const std::string& name) { return mController->GetParamIdFromName(0, name); }

    // owned() takes over the reference that new created, so the context goes with the fixture; all
    // sessions of a test share it.
    Steinberg::IPtr<Steinberg::FObject> mContext = Steinberg::owned(new Steinberg::FObject);
    PluginController* mController = nullptr;
};

TEST_F(MidiPluginTest, CC74MovesTheCutoffAndALearnedControllerSurvivesTheNextSession)
{
    ASSERT_EQ(Start(), Steinberg::kResultOk);
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "Default");
    Steinberg::Vst::ParamID helper = 0;
    ASSERT_EQ(mController->getMidiControllerAssignment(0, 0, 74, helper), Steinberg::kResultTrue);
    // The host is not given Cutoff's own id but that of a helper parameter, found by adding the
    // controller number to the channel's first helper. Writing 0.3 to the helper is then what
    // moves Cutoff to 0.3.
    EXPECT_EQ(helper, mController->GetFirstMIDICCHelperVstIndex(0) + 74);
    ASSERT_EQ(mController->setParamNormalized(helper, 0.3), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), 0.3f);
    Steinberg::Vst::ParamID wheel = 0;
    ASSERT_EQ(mController->getMidiControllerAssignment(0, 0, 1, wheel), Steinberg::kResultTrue);
    // Controller 1 is answered with a named parameter of the slot, unlike controller 74 above.
    EXPECT_EQ(wheel, IdOf("VST3_CtrlModWheel"));

    const uint32_t resonance = IdOf("Resonance");
    ASSERT_TRUE(mController->GetMidiLearn().SetMIDICCAssigned(resonance, 20, 3, false, false));
    // Learning while the factory configuration is current switches to a new one, which leaves
    // "Default" unchanged, as the last check of this test confirms.
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "User1");
    Stop();

    ASSERT_EQ(Start(), Steinberg::kResultOk);
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "User1");
    // Neither -1 is an expected result, so a search that writes nothing fails the comparison with
    // 20 and 3.
    int32_t controller = -1;
    int32_t channel = -1;
    EXPECT_TRUE(mController->GetMidiLearn().FindControllerForParam(resonance, controller, channel, false));
    EXPECT_EQ(std::make_pair(controller, channel), std::make_pair(20, 3));
    EXPECT_EQ(mController->GetMidiLearn().GetConfig("Default").mCCAssignments.size(), 1u);
}

// A host that scans the plug-in before it plays it runs two sessions: the first one's save at
// close must leave the user's takeover modes for the second, whose controllers wait for them.
TEST_F(MidiPluginTest, AUsersTakeoverModesHoldTheControllersOfTheNextSession)
{
    namespace fs = std::filesystem;
    const fs::path user = fs::path(Kelvora::UserDataFolder()) / "tmp";
    fs::create_directories(user);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Start reads it.
    std::ofstream(user / "plugin.prefmidi.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<defaultmidiconfig name=\"User\"/>\n"
           "\t<midiconfig name=\"User\">\n\t\t<assignment controller=\"74\" channel=\"0\" paramid=\"4\" "
           "takeover=\"hook\"/>\n\t\t<assignment controller=\"71\" channel=\"0\" paramid=\"5\" "
           "takeover=\"scale\"/>\n\t</midiconfig>\n</rootnode>\n";
    ASSERT_EQ(Start(), Steinberg::kResultOk);
    // The file above names its parameters by number. These two checks tie 4 and 5 to the names, so
    // a changed numbering fails here and not in the takeover checks.
    ASSERT_EQ(IdOf("Cutoff"), 4u);
    ASSERT_EQ(IdOf("Resonance"), 5u);
    // This session changes no assignment; its close is the step that could lose the takeover
    // attributes.
    Stop();

    ASSERT_EQ(Start(), Steinberg::kResultOk);
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "User");
    const float cutoff = mController->GetParamValue(4);
    const float resonance = mController->GetParamValue(5);
    // Both far from the knobs' top, so neither mode may take the parameter at once.
    ASSERT_LT(cutoff, 0.9f);
    ASSERT_LT(resonance, 0.9f);
    Steinberg::Vst::ParamID helper = 0;
    ASSERT_EQ(mController->getMidiControllerAssignment(0, 0, 74, helper), Steinberg::kResultTrue);
    // The first message puts the knob at 1.0 while the value is below 0.9, so the two have not met
    // and Cutoff must stay.
    ASSERT_EQ(mController->setParamNormalized(helper, 1.0), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(mController->GetParamValue(4), cutoff) << "\"hook\" waits for the knob to meet the value";
    ASSERT_EQ(mController->getMidiControllerAssignment(0, 0, 71, helper), Steinberg::kResultTrue);
    ASSERT_EQ(mController->setParamNormalized(helper, 1.0), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(mController->GetParamValue(5), resonance) << "\"scale\" needs a second message to move";
}

// A user file the start could not load is the user's all the same: the close leaves it as
// it is, whatever this session did to its configurations.
TEST_F(MidiPluginTest, AUserFileThatDidNotLoadIsLeftAsItIsAtClose)
{
    namespace fs = std::filesystem;
    const fs::path user = fs::path(Kelvora::UserDataFolder()) / "tmp" / "plugin.prefmidi.xml";
    fs::create_directories(user.parent_path());
    // Three ways not to load: text cut off inside a tag, well-formed XML whose configuration has
    // no assignment, and text that is no XML.
    for (const std::string& damaged :
         {std::string("<rootnode><midiconfig name=\"Mine\"><assignment controller=\"20\""),
          std::string("<rootnode><midiconfig name=\"Mine\"/></rootnode>"), std::string("not xml at all")})
    {
        SCOPED_TRACE(damaged);
        CoreTest::WriteFile(user.string(), damaged);
        ASSERT_EQ(Start(), Steinberg::kResultOk);
        // Gives the session something to save. Without a change, an untouched file could just mean
        // that there was nothing to write.
        ASSERT_TRUE(mController->GetMidiLearn().SetMIDICCAssigned(IdOf("Resonance"), 21, 0, false, false));
        Stop();
        EXPECT_EQ(CoreTest::ReadFile(user.string()), damaged);
    }
}

// Two instances of one home: each saves a configuration of its own, and the file keeps both
// once both have closed, whichever closes last; the next session finds both.
TEST_F(MidiPluginTest, TwoInstancesSavingConfigurationsKeepBothInTheUsersFile)
{
    // Both closing orders are run because the later close is the one that could overwrite what the
    // earlier one saved.
    for (const bool firstClosesFirst : {true, false})
    {
        SCOPED_TRACE(firstClosesFirst ? "A closes first" : "B closes first");
        namespace fs = std::filesystem;
        // Without this the second round would find "A" and "B" from the first and pass without
        // saving anything. A missing file is no error for remove.
        fs::remove(fs::path(Kelvora::UserDataFolder()) / "tmp" / "plugin.prefmidi.xml");
        ASSERT_EQ(Start(), Steinberg::kResultOk);
        PluginController* first = mController;
        ASSERT_EQ(Start(), Steinberg::kResultOk);
        PluginController* second = mController;
        // A fatal assertion leaves just the lambda, not the test. Both calls look the id up
        // through mController, which is the second instance by then, so the code relies on both
        // instances numbering Resonance alike.
        const auto saveAs = [&](PluginController& instance, const std::string& name, int32_t controller) {
            ASSERT_TRUE(instance.GetMidiLearn().SetMIDICCAssigned(IdOf("Resonance"), controller, 0, false, false));
            JuceKelvoraLib::MidiConfig copy = instance.GetMidiLearn().GetCurrentConfig(false);
            // The copy is renamed before it is added, so the name it carries and the name it is
            // filed under agree.
            copy.SetName(name);
            instance.GetMidiLearn().AddConfig(name, copy, false);
            instance.GetMidiLearn().SelectConfig(name);
        };
        saveAs(*first, "A", 21);
        saveAs(*second, "B", 22);
        // Stop acts on mController and then clears it, so pointing it at one instance after the
        // other sets the closing order.
        mController = firstClosesFirst ? first : second;
        Stop();
        mController = firstClosesFirst ? second : first;
        Stop();

        ASSERT_EQ(Start(), Steinberg::kResultOk);
        int32_t controller = -1;
        int32_t channel = -1;
        // Different controller numbers, 21 and 22, show that each name kept its own assignment and
        // that neither configuration was saved under both names.
        for (const auto& [name, expected] : {std::make_pair("A", 21), std::make_pair("B", 22)})
        {
            ASSERT_TRUE(mController->GetMidiLearn().HasConfig(name)) << name;
            EXPECT_TRUE(mController->GetMidiLearn().GetConfig(name).FindControllerForParam(IdOf("Resonance"), controller, channel))
                << name;
            EXPECT_EQ(controller, expected) << name;
        }
        // Closes the session before the next round removes the file and overwrites mController.
        Stop();
    }
}

TEST_F(MidiPluginTest, AHardwareControllerDescriptionThatCannotBeReadFailsTheStart)
{
    const std::string path = mDir.File(mResources + "controllers/controllers.prefmidi.xml");
    Place(mResources + "controllers/controllers.prefmidi.xml", "<rootnode><midiconfig name=\"Keys\"/></rootnode>");
    // Unlike an unreadable user file, which lets the session start, an unreadable hardware
    // description makes initialize fail.
    EXPECT_EQ(Start(), Steinberg::kResultFalse);
    EXPECT_THAT(Logged("Failed to load controller MIDI Config on file " + path), ::testing::Not(::testing::IsEmpty()));
}

// The controllers description names parameters the controller resolves; one that fails to read
// fails the start, with the reader's text in the log.
TEST_F(MidiPluginTest, TheHardwareControllersDescriptionNamesParametersTheControllerResolves)
{
    const std::string controllers = mResources + "controllers/controllers.prefmidi.xml";
    Place(controllers, ControllersTest::Description("<controller name=\"Pads\" midiname=\"Pads MIDI\">"
                                                    "<action type=\"rpn\" param=\"Cutoff\" itemid=\"5\"/>"
                                                    "</controller>",
                                                    "Pads"));
    ASSERT_EQ(Start(), Steinberg::kResultOk);
    WrapperLib::OutputMidiManager& output = mController->GetHardware().GetOutputMidiManager();
    EXPECT_EQ(output.GetCurrentController(), "Pads");
    // The size is asserted before the first entry is read, since indexing an empty list would be
    // undefined.
    ASSERT_EQ(output.FindController("Pads").mParamActions.size(), 1u);
    EXPECT_EQ(output.FindController("Pads").mParamActions[0].mParamId, IdOf("Cutoff"));
    EXPECT_EQ(output.GetMidiOutput(), nullptr) << "no port is chosen yet";
}

TEST_F(MidiPluginTest, AFaultInTheHardwareControllersDescriptionFailsTheStart)
{
    // Differs from the description in the previous test just in the parameter name, so the failed
    // start comes from "Nope".
    Place(mResources + "controllers/controllers.prefmidi.xml", ControllersTest::Description("<controller name=\"Pads\" midiname=\"Pads MIDI\">"
                                                    "<action type=\"rpn\" param=\"Nope\" itemid=\"5\"/>"
                                                    "</controller>",
                                                    "Pads"));
    EXPECT_EQ(Start(), Steinberg::kResultFalse);
    // The message puts the controller's name, "Pads", before the reason, and exactly one such
    // entry is expected.
    EXPECT_THAT(Logged("Error when parsing xml file: Pads: bad parameter name: Nope"), ::testing::SizeIs(1));
}
} // namespace
#endif
