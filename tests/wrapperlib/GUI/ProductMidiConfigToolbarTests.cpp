// The MIDI configuration toolbar in the product's editor, as a new user meets it: in the MIDI
// panel's top row it names the factory "Default", then "User1*" once a controller is learned;
// its menu saves it, and "Save Current Config As... " opens the centred save popup whose name
// editor takes the focus after its delay. What was saved is in the user's file once the
// plug-in closes.
#include "ProductLayoutFixture.h"

#include "tests/support/AnsweringFileChooser.h"
#include "tests/support/DisplayLock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnremovableFolder.h"
#include "tests/support/RecordingMenuPresenter.h"
#include "tests/support/Waits.h"
#include "tests/support/WindowFocus.h"

#include "jucekelvoralib/src/MidiList/KelvoraToolbarMidiConfig.h"
#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "PixelChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::KelvoraToolbarMidiConfig;
using PixelChecks::NearColour;

// Fixture for the tests below: SetUp builds the editor and hands its toolbar a recording menu
// presenter, so menu rows are chosen by id with no real menu on screen. ClosePlugIn and Restart
// let a test follow a configuration past the plug-in's life. After ClosePlugIn the controller,
// builder and root are null, so Find, Label and UserFile may be used again only after Restart.
class ProductMidiToolbarTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ProductLayoutFixture::PrepareResources(resources);
        // The factory configurations, "Default" among them, come from this file. Without
        // overwrite_existing the copy would fail if the base class had already put a file of that
        // name there.
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "plugin.prefmidi.xml",
                                   std::filesystem::path(resources) / "plugin.prefmidi.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void SetUp() override
    {
        StartWithBuiltLayout();
        // A fatal assertion leaves only the function it stands in, so SetUp has to stop here
        // itself before it uses the builder.
        if (HasFatalFailure())
            return;
        mToolbar = dynamic_cast<KelvoraToolbarMidiConfig*>(mBuilder->FindComponent("MidiConfigToolbar"));
        ASSERT_NE(mToolbar, nullptr);
        mToolbar->SetMenuPresenter(mMenus);
    }
    void TearDown() override
    {
        // The root is null once a test has closed the plug-in. A window still on the desktop
        // leaves it while the display lock is held; the lock goes next, and the base class tears
        // down last.
        if (mRoot != nullptr && mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        mDisplay.reset();
        ProductLayoutFixture::TearDown();
    }
    SmartComponent& Find(const std::string& name)
    {
        SmartComponent* component = mBuilder->FindComponent(name);
        EXPECT_NE(component, nullptr) << name;
        // A missing component is recorded as a failure, and the root stands in so that the
        // reference stays valid. The test then goes on, which is why callers needing a special
        // type cast the result and check it.
        return component != nullptr ? *component : *mRoot;
    }
    void Click(SmartComponent& component)
    {
        ProductLayoutSupport::ClickWith(component, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }
    void Menu(const std::string& text)
    {
        // The click fills the presenter's list with the menu's rows; the first row whose text
        // matches exactly, trailing spaces included, is then chosen by its id.
        Click(Find("Toolbar_MidiConfig_MidiMenu"));
        for (const JuceKelvoraLib::SMenuItem& item : mMenus->mItems)
            if (item.mText == text)
            {
                mMenus->Choose(item.mId);
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    std::string Label() { return Find("Toolbar_MidiConfig_ConfigName").GetText(); }
    juce::Image Snapshot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f); }
    uint32_t Helper(int32_t controller, int32_t channel) const
    {
        // Each channel takes a run of 130 helper parameters, and channels count from 0: controller
        // 20 on channel 0 is the first index plus 20, on channel 1 it would be the first index
        // plus 150.
        return mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) +
               static_cast<uint32_t>(channel * 130 + controller);
    }
    // The MIDI panel open, learn on, a click on Volume selects it, CC 20 moves.
    void LearnVolumeOnController20()
    {
        Find("MidiPanel").OpenComponent(std::string());
        ASSERT_TRUE(Find("MidiPanel").isVisible());
        Click(Find("MidiLearn"));
        ASSERT_TRUE(mController->GetMidiLearn().IsMidiAssignOn());
        SmartComponent& volume = Find("Knob_Volume");
        const juce::Point<float> middle = volume.getLocalBounds().getCentre().toFloat();
        // Press and release at the same point make a plain click, with no drag that could turn the
        // knob.
        volume.mouseDown(ProductLayoutSupport::PressEvent(volume, middle, middle));
        volume.mouseUp(ProductLayoutSupport::PressEvent(volume, middle, middle));
        // The controller's move arrives as a host delivers it, as a normalised value on the helper
        // parameter: 100 of 127 is about 0.787.
        mController->setParamNormalized(Helper(20, 0), 100.0 / 127.0);
    }

    // The editor goes, then the plug-in.
    void ClosePlugIn()
    {
        // The toolbar belongs to the editor's component tree, so the pointer is cleared before
        // that tree goes. The controller outlives its editor and is then shut down in the host's
        // order: processing off, inactive, terminated, released.
        mToolbar = nullptr;
        mBuilder.reset();
        mRoot.reset();
        mController->setComponentHandler(nullptr);
        mController->setProcessing(false);
        mController->setActive(false);
        mController->terminate();
        mController->release();
        mController = nullptr;
    }
    // The plug-in closes and starts again on the same home, its editor built anew.
    void Restart()
    {
        // Assertions in here leave only Restart, so a caller has to check HasFatalFailure before
        // it uses the new controller or editor.
        ClosePlugIn();
        mController = NewController();
        mController->LocateDescriptionFiles("Vexo V.so");
        ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk) << LoggedText();
        ConnectHost();
        BuildProductLayout(true);
        ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
        // The rebuilt editor has a new toolbar, which needs the presenter again: without it Menu
        // would look for rows in a list the new toolbar never fills.
        mToolbar = dynamic_cast<KelvoraToolbarMidiConfig*>(mBuilder->FindComponent("MidiConfigToolbar"));
        ASSERT_NE(mToolbar, nullptr);
        mToolbar->SetMenuPresenter(mMenus);
    }
    // "Save Current Config As... " with the name typed and Ok clicked.
    void SaveAs(const std::string& name)
    {
        // The space after the dots is part of the row's text; without it Menu finds no match.
        Menu("Save Current Config As... ");
        auto* editor = dynamic_cast<JuceKelvoraLib::TextBox*>(&Find("Save MidiConfig Name Editor"));
        ASSERT_NE(editor, nullptr);
        editor->mEditor.setText(name, false);
        Click(Find("MidiConfig Save Buttons Ok"));
    }
    // The cast of a reference throws std::bad_cast if the component has another type, also when
    // Find fell back to the root; the test then fails rather than reading a wrong object.
    JuceKelvoraLib::MessagePopup& Messages() { return dynamic_cast<JuceKelvoraLib::MessagePopup&>(Find("MessagePopup")); }
    std::string UserFile() const { return mController->GetDataFolder() + "/tmp/plugin.prefmidi.xml"; }

    // Not owned: it points into the editor's tree and is null from ClosePlugIn until Restart finds
    // the new toolbar.
    KelvoraToolbarMidiConfig* mToolbar = nullptr;
    // Shared with the toolbar and kept over a restart, so the old and the new toolbar record into
    // the same list.
    std::shared_ptr<MenuTest::RecordingPresenter> mMenus = std::make_shared<MenuTest::RecordingPresenter>();
    // Held only by the test that puts the editor on the desktop; the others draw into images and
    // take no lock.
    std::optional<HostFakes::DisplayLock> mDisplay;
};

TEST_F(ProductMidiToolbarTest, TheToolbarSitsInTheMidiPanelsTopRowAndNamesTheLearnedConfiguration)
{
    SmartComponent& label = Find("Toolbar_MidiConfig_ConfigName");
    EXPECT_EQ(mRoot->getLocalArea(&label, label.getLocalBounds()), juce::Rectangle<int>(24, 120, 330, 28));
    EXPECT_EQ(mToolbar->GetExtension(), "midicfg");
    EXPECT_EQ(Label(), "Default");

    LearnVolumeOnController20();
    EXPECT_EQ(Label(), "User1*") << "the first edit of \"Default\" becomes \"User1\"";

    // The name in the label's box, in the bright ink.
    const juce::Image image = Snapshot();
    const juce::Colour ink = Colour("INK_BRIGHT");
    // The loops cover just the label's rectangle checked above: x from 24 to 24 + 330 = 354, y
    // from 120 to 120 + 28 = 148. A handful of matching pixels is not enough to count as a drawn
    // name.
    int inked = 0;
    for (int y = 120; y < 148; ++y)
        for (int x = 24; x < 354; ++x)
            inked += NearColour(image.getPixelAt(x, y), ink) ? 1 : 0;
    EXPECT_GT(inked, 10) << "no text in the label's box";
}

TEST_F(ProductMidiToolbarTest, DeleteInTheListMarksTheNameOnlyWhenItRemovedAnAssignment)
{
    Find("MidiPanel").OpenComponent(std::string());
    auto* list = dynamic_cast<JuceKelvoraLib::MidiAssigmentResultList*>(&Find("MidiList"));
    ASSERT_NE(list, nullptr);
    // The list gets a presenter of its own, so its rows do not mix with those of the toolbar's
    // menu.
    auto listMenus = std::make_shared<MenuTest::RecordingPresenter>();
    list->SetMenuPresenter(listMenus);
    // The editor is not on the desktop in this test, so the list is told by hand that it shows
    // before its rows are counted.
    list->NotifyShowingChanged(true);
    ASSERT_EQ(list->GetRowCount(), 1u) << "the factory assignment of \"Default\"";

    // A pending row: chosen from the list's menu, no controller moved yet.
    Click(Find("Midi Assign From List"));
    // The flag limits the choice to the first "Volume" row, should the text occur more than once.
    bool chosen = false;
    for (const JuceKelvoraLib::SMenuItem& item : listMenus->mItems)
        if (!chosen && item.mText == "Volume")
        {
            listMenus->Choose(item.mId);
            chosen = true;
        }
    ASSERT_TRUE(chosen);
    ASSERT_EQ(list->GetRowCount(), 2u);
    // The pending row comes second and is selected by itself, so the Delete key below acts on it
    // and not on the factory assignment in row 0.
    ASSERT_EQ(list->GetSelectedRows(), std::vector<int>{1});
    list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
    EXPECT_EQ(Label(), "Default") << "nothing was removed";
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "Default");
    // Label, name and flag are checked apart: a flag set by mistake would put the star on the name
    // only at a later refresh.
    EXPECT_FALSE(mController->GetMidiLearn().GetCurrentConfig(false).mModified);
    // What the toolbar shows after its next refresh (a menu, a configuration change).
    mToolbar->UpdateConfigNameLabel();
    EXPECT_EQ(Label(), "Default");

    // Row 0 is the factory assignment, controller 74 on channel 0. Removing it is a real edit, so
    // "Default" gives way to "User1*" just as it does after a learn.
    list->SetSelectedRows({0}, false);
    list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfig(false).FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(74, 0)),
              nullptr);
    EXPECT_EQ(Label(), "User1*");
}

TEST_F(ProductMidiToolbarTest, SaveKeepsUser1AndSaveAsOpensTheCentredPopupNeedsDisplay)
{
    LearnVolumeOnController20();
    // The star stands for unsaved changes: saving drops it and keeps the name "User1".
    Menu("Save Current Config");
    EXPECT_EQ(Label(), "User1");

    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "needs an X server (scripts/xvfb-run-with-atoms)";
    // The lock is taken before the window appears and is released in TearDown after the window has
    // gone.
    mDisplay.emplace();
    mRoot->setTopLeftPosition(40, 40);
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    ASSERT_NE(mRoot->getPeer(), nullptr);
    // A component can hold the keyboard focus only while its window has it, so this wait has to
    // come before the popup opens; otherwise the later focus check could fail for the window's
    // sake.
    ASSERT_TRUE(TestWaits::FocusWindow(*mRoot)) << "the editor's window never took the display's focus";

    Menu("Save Current Config As... ");
    SmartComponent& popup = Find("MidiSavePopup");
    ASSERT_TRUE(popup.isVisible());
    const int width = Pixels("MCFG_DLG_WIDTH");
    const int height = Pixels("MCFG_DLG_HEIGHT");
    // Half of the space left over lies on each side, with the same whole-number division the
    // expected position uses, so an odd remainder rounds down.
    EXPECT_EQ(popup.getBounds(), juce::Rectangle<int>((Pixels("EDITOR_W") - width) / 2,
                                                      (Pixels("EDITOR_H") - height) / 2, width, height));
    EXPECT_TRUE(NearColour(Snapshot().getPixelAt(450, 270), Colour("BG_TITLEBAR"))) << "the popup at the centre";
    auto* editor = dynamic_cast<JuceKelvoraLib::TextBox*>(&Find("Save MidiConfig Name Editor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mEditor.getText(), "User1");
    // The focus comes only after a delay, so the message loop has to run; checking once right
    // after the menu choice would be too early.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return editor->mEditor.hasKeyboardFocus(true); }))
        << "the name editor never took the focus";

    // The factory's name is refused: the popup explains it.
    editor->mEditor.setText("Default", false);
    Click(Find("MidiConfig Save Buttons Ok"));
    auto* messages = dynamic_cast<JuceKelvoraLib::MessagePopup*>(&Find("MessagePopup"));
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(messages->GetMessageText(), "This config name is reserved");
    messages->CloseComponent(std::string());
}

// A chosen file that holds no configuration: the popup names it, as a failed export's does,
// and the configurations stay as they were.
TEST_F(ProductMidiToolbarTest, AnImportThatFailsSaysSoInThePopupAndChangesNoConfiguration)
{
    auto chooser = std::make_unique<GuiTestSupport::AnsweringFileChooser>();
    // The reference is taken before the pointer moves into the toolbar. The chooser object itself
    // stays where it is, so the test can still answer the dialog for as long as the toolbar keeps
    // it.
    GuiTestSupport::AnsweringFileChooser& dialog = *chooser;
    mToolbar->SetFileChooser(std::move(chooser));
    const std::vector<std::string> names = mController->GetMidiLearn().GetConfigNames();
    auto* messages = dynamic_cast<JuceKelvoraLib::MessagePopup*>(&Find("MessagePopup"));
    ASSERT_NE(messages, nullptr);
    // Two ways to hold no configuration: text that does not parse at all, and well-formed XML that
    // has a midiconfig element but under a foreign root.
    for (const std::string& content : {std::string("plain text, no XML"), std::string("<notes><midiconfig name=\"X\"/></notes>")})
    {
        SCOPED_TRACE(content);
        const std::string file = mDir.File("Not A Config.midicfg");
        CoreTest::WriteFile(file, content);
        Menu("Import Config");
        // The menu choice only opens the dialog; the import runs on this answer.
        dialog.Choose(file);
        EXPECT_TRUE(messages->isVisible());
        EXPECT_EQ(messages->GetMessageText(), "The configuration could not be imported from " + file);
        EXPECT_EQ(mController->GetMidiLearn().GetConfigNames(), names);
        EXPECT_EQ(Label(), "Default");
        // Closed again so that the visible popup in the next round is that round's own.
        messages->CloseComponent(std::string());
    }
}

TEST_F(ProductMidiToolbarTest, TheSavedConfigurationIsInTheUsersFileOnceThePluginCloses)
{
    LearnVolumeOnController20();
    Menu("Save Current Config");
    // Path and parameter id are fetched while the plug-in is alive, since ClosePlugIn leaves the
    // controller null.
    const std::string file = mController->GetDataFolder() + "/tmp/plugin.prefmidi.xml";
    const uint32_t volume = IdOf("Volume");
    ClosePlugIn();

    // A manager of the test's own reads the file, so the checks see what was written and not what
    // the plug-in held in memory.
    JuceKelvoraLib::MidiConfigManager read;
    ASSERT_TRUE(read.LoadPluginConfigs(file)) << file;
    ASSERT_TRUE(read.HasConfig("User1"));
    const JuceKelvoraLib::MidiCCAssignment* learned =
        read.GetConfig("User1").FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(20, 0));
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->mParamId, volume);
    ASSERT_TRUE(read.HasConfig("Default"));
    EXPECT_NE(read.GetConfig("Default").FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(74, 0)), nullptr);
    // The learn on "Default" must land in "User1" alone; the factory configuration keeps
    // controller 74 and gains no controller 20.
    EXPECT_EQ(read.GetConfig("Default").FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(20, 0)), nullptr)
        << "\"Default\" unchanged";
}
// The mode chosen from an assignment's row menu is an edit like any other: the toolbar marks
// the configuration changed, and the close keeps it.
TEST_F(ProductMidiToolbarTest, AModeChosenFromTheRowsMenuMarksTheNameAndTheCloseKeepsIt)
{
    LearnVolumeOnController20();
    // Saving first clears the star, so the star seen later can come only from the mode change.
    Menu("Save Current Config");
    ASSERT_EQ(Label(), "User1");
    auto* list = dynamic_cast<JuceKelvoraLib::MidiAssigmentResultList*>(&Find("MidiList"));
    ASSERT_NE(list, nullptr);
    auto rowMenus = std::make_shared<MenuTest::RecordingPresenter>();
    list->SetMenuPresenter(rowMenus);
    // With the delay off the click takes effect within mouseUp, and the menu's rows can be checked
    // right after it.
    list->SetDelayedClick(false);
    list->NotifyShowingChanged(true);
    // The row is found by its controller because the factory assignment is in the list too; -1
    // means that no row has controller 20.
    int row = -1;
    for (size_t r = 0; r < list->mRows.size(); ++r)
        if (list->mRows[r].mCC == 20)
            row = static_cast<int>(r);
    ASSERT_GE(row, 0);
    // Ten pixels in from the left and halfway down the row, well inside it whatever its height.
    const juce::Point<float> at(10.0f, static_cast<float>(list->GetRowY(row) + list->GetRowHeight() / 2));
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), at, right, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, list, list, now, at, now, 1, false);
    list->mouseDown(press);
    list->mouseUp(press);
    ASSERT_EQ(rowMenus->mItems.size(), 2u);
    EXPECT_EQ(rowMenus->mItems[1].mText, "Relative");
    rowMenus->Choose(JuceKelvoraLib::MidiAssigmentResultList::kRelativeItem);
    EXPECT_EQ(Label(), "User1*");

    const std::string file = UserFile();
    // No save is chosen after the mode change, so the mode can reach the file only through the
    // close.
    ClosePlugIn();
    JuceKelvoraLib::MidiConfigManager read;
    ASSERT_TRUE(read.LoadPluginConfigs(file)) << file;
    const JuceKelvoraLib::MidiCCAssignment* learned =
        read.GetConfig("User1").FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(20, 0));
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->mRelative, 1);
}

// Save As writes the user's file at once: a write that fails says so and the close writes it
// again; a user file that cannot be read is left as it is and the configuration goes beside
// it; a host killed after the save loses nothing. "A" (CC 20 on Volume) is there after it all.
enum class ESaveFault
{
    // The user's file may not grow past a small limit while the save runs.
    kSizeLimit,
    // The folder of the user's file refuses changes while the save runs.
    kUnwritableFolder,
    // The plug-in starts on a user file whose XML breaks off in the middle.
    kDamagedUserFile,
    // The file is read straight after the save, with the plug-in still open.
    kHostKilledAfterTheSave,
};

// Adds the fault as the test's parameter; each value runs as a test of its own, with a new fixture
// and plug-in.
class ProductMidiSaveTest : public ProductMidiToolbarTest, public ::testing::WithParamInterface<ESaveFault>
{
};

TEST_P(ProductMidiSaveTest, ASavedConfigurationIsInTheFileAtOnceOrThePopupSaysWhy)
{
    namespace fs = std::filesystem;
    const std::string user = UserFile();
    const std::string beside = mController->GetDataFolder() + "/tmp/plugin.prefmidi.recovered.xml";
    // The text ends inside a tag, so it cannot be parsed, yet it holds a configuration the user
    // would not want overwritten.
    const std::string damaged = "<rootnode><midiconfig name=\"Mine\"><assignment controller=\"20\"";
    fs::create_directories(fs::path(user).parent_path());
    if (GetParam() == ESaveFault::kDamagedUserFile)
    {
        // SetUp has already started the plug-in, so the damaged file only counts for a second
        // start, which Restart makes.
        CoreTest::WriteFile(user, damaged);
        Restart();
        ASSERT_FALSE(HasFatalFailure());
    }
    LearnVolumeOnController20();
    std::string expected;
    switch (GetParam())
    {
    case ESaveFault::kSizeLimit:
    {
        // The limit ends with this block. It has to be gone before Restart, whose close is
        // expected to write the file again.
        const TestSupport::ScopedFileSizeLimit limit(64);
        SaveAs("A");
        expected = "The MIDI configurations could not be written to " + user +
                   ": the change is kept until the plug-in closes, which writes it again";
        break;
    }
    case ESaveFault::kUnwritableFolder:
    {
        // As with the size limit, the folder takes changes again at the end of the block, before
        // the plug-in closes.
        const CoreTest::UnremovableFolder folder(fs::path(user).parent_path().string());
        if (!folder.IsSet())
            GTEST_SKIP() << "the folder could not be made unwritable here";
        SaveAs("A");
        expected = "The MIDI configurations could not be written to " + user +
                   ": the change is kept until the plug-in closes, which writes it again";
        break;
    }
    // The fault is the file written before the restart, so nothing needs to be set up around the
    // save.
    case ESaveFault::kDamagedUserFile:
        SaveAs("A");
        expected = "The MIDI configuration file " + user +
                   " could not be read and is left as it is: the configurations are saved in " + beside;
        break;
    case ESaveFault::kHostKilledAfterTheSave:
        SaveAs("A");
        break;
    }
    // The name is "A" after a failed write too: the configuration is saved in memory, and only the
    // file lags behind.
    EXPECT_EQ(Label(), "A");
    // An empty text stands for a save that went through, where a popup would be wrong.
    if (expected.empty())
        EXPECT_FALSE(Messages().isVisible()) << Messages().GetMessageText();
    else
    {
        EXPECT_TRUE(Messages().isVisible());
        EXPECT_EQ(Messages().GetTitleText(), "Save Current Config As... ");
        EXPECT_EQ(Messages().GetMessageText(), expected);
    }

    const uint32_t volume = IdOf("Volume");
    // Serves both a manager that read the file and the restarted plug-in's own configurations. The
    // parameter id is compared too, so an assignment of controller 20 to something else does not
    // pass.
    const auto holdsA = [&](JuceKelvoraLib::MidiConfigManager& configs) {
        const JuceKelvoraLib::MidiCCAssignment* learned =
            configs.GetConfig("A").FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(20, 0));
        return configs.HasConfig("A") && learned != nullptr && learned->mParamId == volume;
    };
    if (GetParam() == ESaveFault::kHostKilledAfterTheSave)
    {
        // The host dies without closing the plug-in: the next start reads what the save left.
        JuceKelvoraLib::MidiConfigManager read;
        ASSERT_TRUE(read.LoadPluginConfigs(user));
        EXPECT_TRUE(holdsA(read));
        return;
    }
    // After a failed write this close is the second attempt; with the damaged file the new start
    // has to pick up the configurations saved beside it.
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(holdsA(mController->GetMidiLearn()));
    // The damaged file must still hold the same text after the save, the close and the new start.
    if (GetParam() == ESaveFault::kDamagedUserFile)
        EXPECT_EQ(CoreTest::ReadFile(user), damaged);
}

// Gives each case a readable ending, such as Faults/ProductMidiSaveTest with /SizeLimit after the
// test's name. Googletest wants these names unique and made of letters, digits and underscores.
std::string SaveFaultName(const ::testing::TestParamInfo<ESaveFault>& info)
{
    switch (info.param)
    {
    case ESaveFault::kSizeLimit: return "SizeLimit";
    case ESaveFault::kUnwritableFolder: return "UnwritableFolder";
    case ESaveFault::kDamagedUserFile: return "DamagedUserFile";
    case ESaveFault::kHostKilledAfterTheSave: return "HostKilledAfterTheSave";
    }
    return "Unknown";
}

// A new fault has to be listed here to run at all, and it needs its own case in the test's switch
// and in SaveFaultName.
INSTANTIATE_TEST_SUITE_P(Faults, ProductMidiSaveTest,
                         ::testing::Values(ESaveFault::kSizeLimit, ESaveFault::kUnwritableFolder,
                                           ESaveFault::kDamagedUserFile, ESaveFault::kHostKilledAfterTheSave),
                         SaveFaultName);
} // namespace
#endif
