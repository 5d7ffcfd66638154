// Construction locates the description files named after the plug-in file.
#include "ControllerTestSupport.h"
#include "ControllersDescriptionFiles.h"

#include "basictools/LogBootstrap.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>

using namespace ControllerTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace
{
// VST3 objects are reference counted and delete themselves when the count reaches zero, so the
// smart pointer gives up its reference instead of calling delete.
struct ReleaseController
{
    void operator()(ProbeController* controller) const { controller->release(); }
};
using ControllerPtr = std::unique_ptr<ProbeController, ReleaseController>;

// The test is a logging user of its own, so that the logger outlives every controller.
class ConstructionTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // This adds one to LogBootstrap::UserCount, which is why a test with one controller sees
        // two users.
        LogBootstrap::Acquire();
    }
    void TearDown() override
    {
        // Given back before the fixture is torn down, in the reverse order of SetUp.
        LogBootstrap::Release();
        ControllerFixture::TearDown();
    }

    // The pointer takes over the reference a new object starts with, so there is no addRef here.
    ControllerPtr Make() { return ControllerPtr(new ProbeController); }
};
} // namespace

// Only the folders and a leading "lib" go: "/opt/Vexo V.so" gives "Vexo V.so". The extension
// stays, as LocateDescriptionFiles is the one to drop it. A bare name and an empty path come back
// unchanged.
TEST(PluginFileName, IsTheLastPathPartWithoutALibPrefix)
{
    struct Case
    {
        const char* binary;
        const char* expected;
    };
    const Case cases[] = {{"/usr/lib/vst3/Vexo V.vst3/Contents/x86_64-linux/libVexo V.so", "Vexo V.so"},
                          {"/opt/Vexo V.so", "Vexo V.so"},
                          {"Vexo V", "Vexo V"},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(WrapperLib::BaseController::PluginFileName(c.binary), c.expected) << c.binary;
}

// When both hardware-controller files exist, controllers.prefmidi.xml wins, and the common file is
// used only in its absence. The actions and controllers files are optional, and a missing one
// leaves its path empty.
TEST_F(ConstructionTest, FindsEveryFileOfTheBaseNameInTheBundleResources)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> files; // below the bundle's resources
        std::string actions;            // expected, relative to the resources; "" for none
        std::string controllers;
    };
    const Case cases[] = {
        {"everything",
         {"Vexo V.xml", "Vexo V_actions.xml", "Vexo V_gui.xml", "controllers/controllers.prefmidi.xml",
          "controllers/controllers-common.prefmidi.xml"},
         "Vexo V_actions.xml",
         "controllers/controllers.prefmidi.xml"},
        {"common controllers only",
         {"Vexo V.xml", "Vexo V_gui.xml", "controllers/controllers-common.prefmidi.xml"},
         "",
         "controllers/controllers-common.prefmidi.xml"},
        {"no actions, no controllers", {"Vexo V.xml", "Vexo V_gui.xml"}, "", ""},
    };
    for (const Case& c : cases)
    {
        // Files of the previous case must go first: the controllers.prefmidi.xml of the first case
        // would otherwise win over the common file in the second.
        std::filesystem::remove_all(mDir.File("Plug-Ins"));
        for (const std::string& file : c.files)
            Place(mResources + file);
        // A new controller for each case, so no path found earlier can carry over. Each one also
        // adds a notice of its own to the count checked at the end.
        ControllerPtr controller = Make();
        controller->LocateDescriptionFiles("Vexo V.so");
        const std::string resources = mDir.File(mResources);
        EXPECT_EQ(controller->GetParamXML(), resources + "Vexo V.xml") << c.name;
        EXPECT_EQ(controller->GetGUIXML(), resources + "Vexo V_gui.xml") << c.name;
        // An empty expectation means that the path itself is empty, so the resources folder isn't
        // put in front of it.
        EXPECT_EQ(controller->GetActionsXML(), c.actions.empty() ? "" : resources + c.actions) << c.name;
        EXPECT_EQ(controller->GetControllersXML(), c.controllers.empty() ? "" : resources + c.controllers)
            << c.name;
    }
    // Each construction first looks for this program's own files (three notices), then the two
    // cases without an action description give theirs.
    EXPECT_THAT(Logged("There's no parameter actions XML."), SizeIs(3 + 2));
}

// The search runs separately for each file. The description is found beside the binary and the GUI
// file in the bundle's resources, so finding one file doesn't tie the others to its folder.
TEST_F(ConstructionTest, TheFirstResourceFolderThatHoldsAFileWins)
{
    // The second folder of the search list: "resources/" beside the binary.
    Place(mBundle + "/Contents/x86_64-linux/resources/Vexo V.xml");
    Place(mResources + "Vexo V_gui.xml");
    ControllerPtr controller = Make();
    controller->LocateDescriptionFiles("Vexo V.so");
    EXPECT_EQ(controller->GetParamXML(), mDir.File(mBundle + "/Contents/x86_64-linux/resources/Vexo V.xml"));
    EXPECT_EQ(controller->GetGUIXML(), mDir.File(mResources + "Vexo V_gui.xml"));
    // The hardware-controller file is looked for beside the description only.
    Place(mResources + "controllers/controllers.prefmidi.xml");
    // The second search still finds the description beside the binary, and that folder has no
    // controllers file. The one just placed in the bundle's resources is therefore not picked up.
    controller->LocateDescriptionFiles("Vexo V.so");
    EXPECT_EQ(controller->GetControllersXML(), "");
}

// The dot in a folder name must not count as the start of an extension. Cutting "v1.2/Vexo V" at
// its last dot would leave "v1" and look for "v1.xml".
TEST_F(ConstructionTest, OnlyTheExtensionOfTheLastPathPartIsDropped)
{
    Place(mResources + "Vexo V.xml");
    Place(mResources + "v1.2/Vexo V.xml");
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {{"Vexo V.so", "Vexo V.xml"},
                          {"Vexo V", "Vexo V.xml"},
                          {"v1.2/Vexo V", "v1.2/Vexo V.xml"},
                          {"v1.2/Vexo V.so", "v1.2/Vexo V.xml"}};
    // One controller serves all the cases, so each call also has to replace the path found by the
    // one before.
    ControllerPtr controller = Make();
    for (const Case& c : cases)
    {
        controller->LocateDescriptionFiles(c.name);
        EXPECT_EQ(controller->GetParamXML(), mDir.File(mResources + c.expected)) << c.name;
    }
}

TEST_F(ConstructionTest, MissingDescriptionsAreReportedAndLeaveTheirPathsEmpty)
{
    // No file is placed in this test, so every lookup comes up empty.
    ControllerPtr controller = Make();
    controller->LocateDescriptionFiles("Vexo V.so");
    EXPECT_EQ(controller->GetParamXML(), "");
    EXPECT_EQ(controller->GetActionsXML(), "");
    EXPECT_EQ(controller->GetGUIXML(), "");
    // Without a description the file-system root is not searched for controllers.
    EXPECT_EQ(controller->GetControllersXML(), "");

    // Filtering by file name keeps out the report from construction, which searched under the test
    // program's own name.
    const std::vector<std::string> param = Logged("[LOG] ## filename = Vexo V.xml");
    // ASSERT rather than EXPECT, because the next lines read param[0], which doesn't exist if
    // nothing was logged.
    ASSERT_THAT(param, SizeIs(1));
    EXPECT_THAT(param[0], HasSubstr("| description     | error  | assert fail  => fileStatus\nat file : "
                                    "BaseController.cpp +"));
    // The log shows the path as it stands after the search, so the empty value after "mParamXML =
    // " confirms that nothing was stored.
    EXPECT_THAT(param[0], HasSubstr("\n[XML] File not found, unlock and exit.\n[LOG] ## filename = Vexo V.xml\n"
                                    "[LOG] ## mParamXML = \n"));
    const std::vector<std::string> gui = Logged("[LOG] ## filename_gui = Vexo V_gui.xml");
    ASSERT_THAT(gui, SizeIs(1));
    EXPECT_THAT(gui[0], HasSubstr("[XML] File not found, unlock and exit.\n[LOG] ## filename_gui = Vexo V_gui.xml\n"
                                  "[LOG] ## mGUIXML = \n"));
}

TEST_F(ConstructionTest, ConstructionStartsTheGuiRuntimeAndCountsAsALoggingUser)
{
    // Checked first, as a message manager left by an earlier test would make the check after
    // construction pass for the wrong reason. This call only looks and doesn't create one.
    ASSERT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    ControllerPtr controller = Make();
    EXPECT_NE(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    // One user is the fixture's own Acquire, the other is the controller.
    EXPECT_EQ(LogBootstrap::UserCount(), 2);
    // The running binary names the files: this test program has none.
    EXPECT_EQ(controller->GetParamXML(), "");
    // The constructor searches by itself, with no call to LocateDescriptionFiles, and reports the
    // name it tried.
    EXPECT_THAT(Logged("[LOG] ## filename = wrapperlib_vst3_tests.xml"), SizeIs(1));
    EXPECT_THAT(Logged("There's no parameter actions XML."), SizeIs(1));
    // ElementsAre with one matcher also demands that exactly one such line was logged. Only the
    // start of the printed address is compared, since the rest changes from run to run.
    EXPECT_THAT(Logged("In : BaseController.cpp:"), ElementsAre(HasSubstr("[ BaseController ] 0x")));
}

// Two instances with the same parameter ids: a generic knob calibrates and steps per
// instance, and the browse-filter models are recognised from each one's own selection.
TEST_F(ConstructionTest, EachInstanceDecodesItsOwnHardwareControls)
{
    // Both controllers stay alive through the whole test, so state shared between them would show.
    ControllerPtr first = Make();
    ControllerPtr second = Make();
    const std::string controllers =
        "<controller name=\"Generic MIDI Controller\" midiname=\"Generic\"/>"
        "<controller name=\"Tastro Lite\" midiname=\"Tastro Lite MIDI\"/>";
    // Each instance loads the same two descriptions into its own MIDI manager. ASSERT stops the
    // test if loading fails, as the selections below depend on it.
    ASSERT_TRUE(ControllersTest::Load(first->GetHardware().GetOutputMidiManager(), mDir, controllers));
    ASSERT_TRUE(ControllersTest::Load(second->GetHardware().GetOutputMidiManager(), mDir, controllers));
    first->GetHardware().GetOutputMidiManager().SendControllerInit("Generic MIDI Controller");
    second->GetHardware().GetOutputMidiManager().SendControllerInit("Generic MIDI Controller");
    // The first value for a control only sets the starting point and gives step 0. Going from 0.3
    // to 0.4 then gives 1.
    EXPECT_EQ(first->GetHardware().GetDecoders().GetEncoderStep(7, 0.3f), 0);
    EXPECT_EQ(first->GetHardware().GetDecoders().GetEncoderStep(7, 0.4f), 1);
    // The second instance starts at 0.4 and moves down to 0.3, so it gives 0 and then -1, whatever
    // the first one has received.
    EXPECT_EQ(second->GetHardware().GetDecoders().GetEncoderStep(7, 0.4f), 0) << "calibrated by the other instance";
    EXPECT_EQ(second->GetHardware().GetDecoders().GetEncoderStep(7, 0.3f), -1);

    // Only the second instance changes its selection. The first keeps the generic controller, so
    // its check below must stay false.
    second->GetHardware().GetOutputMidiManager().SendControllerInit("Tastro Lite");
    EXPECT_TRUE(second->GetHardware().GetDecoders().IsTastroTwoOrLite());
    EXPECT_FALSE(first->GetHardware().GetDecoders().IsTastroTwoOrLite());
    // Outside the one host that sends a press as one message, a button's value passes.
    EXPECT_FLOAT_EQ(first->GetHardware().GetDecoders().GetButtonState(9, 0.0f), 0.0f);
}
