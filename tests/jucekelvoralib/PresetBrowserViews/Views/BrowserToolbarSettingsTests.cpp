// The toolbar's settings menu: its rows in each state, what each answer does against the
// lists the menu was built from, the settings button's toggle around the menu and the two
// tool windows with the builder's global listener.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "BrowserToolbarTestSupport.h"

#include "DisplayLock.h"
#include "Waits.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignTaskState.h"
#include "jucekelvoralib/src/sounddesign/Views/SoundDesignerWindow.h"

#include "basictools/Resources.h"

#include <atomic>
#include <fstream>

namespace
{
using namespace ToolbarTest;
using JuceKelvoraLib::IFileChooser;
using JuceKelvoraLib::SFileChooserRequest;
using JuceKelvoraLib::DeclarativeUI::UIBuilder;
namespace UI = JuceKelvoraLib::DeclarativeUI;
namespace fs = std::filesystem;

// A builder with three editor sizes that records the sizes it is asked to apply.
class SizesBuilder : public UIBuilder
{
public:
    // The three sizes become the Resize Window rows in this order, and the row named by
    // mCurrentResolution is the ticked one. With the fixture's two banks they take ids 19 to 21,
    // with none 17 to 19.
    SizesBuilder(JuceKelvoraLib::IPresetManager* manager, JuceKelvoraLib::DeclarativeUI::SmartComponent* root)
        : UIBuilder(manager, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        GetShared().mResolutions = {{"75%", "75%", 675, 405}, {"90%", "90%", 810, 486}, {"100%", "100%", 900, 540}};
        GetShared().mCurrentResolution = "100%";
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    // Records the name and then moves the current size on, so a menu built afterwards ticks the
    // chosen row. No component is resized, which keeps the tests to the question of which size the
    // toolbar asked for.
    void SetResolution(const std::string& name) override
    {
        mApplied.push_back(name);
        GetShared().mCurrentResolution = name;
    }
    std::vector<std::string> mApplied;
};

// Stands in for the file dialog: it keeps the request's title and reports a successful launch. The
// callback is dropped, so an import or export driven through it stops at the request and touches
// no file.
class RecordingChooser : public IFileChooser
{
public:
    bool Launch(const SFileChooserRequest& request, Callback) override
    {
        mTitles.push_back(request.mTitle);
        return true;
    }
    std::vector<std::string> mTitles;
};

// A toolbar of a derived product that adds its own item and records the hooks' calls.
class CustomItemsToolbar : public BrowserToolbarPreset
{
public:
    using BrowserToolbarPreset::BrowserToolbarPreset;
    void AddCustomMenuItems(int firstFreeId, std::vector<JuceKelvoraLib::SMenuItem>& menu) override
    {
        menu.emplace_back(firstFreeId, "Own");
    }
    // Writes both numbers into one string, so "24 99" means answer 99 to a menu whose first free
    // id was 24.
    void HandleCustomMenuItem(int firstFreeId, int result) override
    {
        mHandled.push_back(std::to_string(firstFreeId) + " " + std::to_string(result));
    }
    std::vector<std::string> mHandled;
};

// Adds to the toolbar what the settings menu depends on: a builder for the sizes, a chooser and an
// address opener that only record, a default preset on disk and listeners on the signals. Several
// rows are left out when their precondition is missing, so SetUp provides these and single tests
// take them away again.
class ToolbarSettingsTest : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        Build();
        mBuilder = std::make_unique<SizesBuilder>(&mManager, mRoot.get());
        mToolbar->SetUIBuilder(mBuilder.get());
        // The toolbar owns the chooser after the move; mChooser is only a borrowed view of it. It
        // is valid as long as this toolbar lives, so a test that calls Build again must install a
        // new chooser before it looks at titles.
        auto chooser = std::make_unique<RecordingChooser>();
        mChooser = chooser.get();
        mToolbar->SetFileChooser(std::move(chooser));
        mToolbar->SetUrlOpener([this](const std::string& address) { mOpened.push_back(address); });
        // New Preset is offered only while this file exists, and answer 3 loads exactly this path.
        WriteFile(mController->GetDefaultPresetPath());
        // The tutorial editor marker is looked for below the resources folder, so it is pointed
        // into the test's own directory instead of the machine's.
        Resources::Instance()->SetResourcesFolder(mDir.File("programdata"));
        // Rows that only emit a signal are offered once something is connected to it. Without this
        // call Save, Audio Midi Settings, About, Tutorials and both zoom rows would be missing
        // from the menus below.
        Listen({"Save", "OpenAudioSettings", "OpenAbout", "TutoClicked", "ZoomIn", "ZoomOut"});
    }
    void TearDown() override
    {
        // The tree goes before the builder because the toolbar keeps a pointer to the builder and
        // takes its tutorial editor off it when it ends. The base TearDown resets mRoot once more,
        // which does nothing on an empty pointer.
        mRoot.reset();
        mBuilder.reset();
        ToolbarFixture::TearDown();
    }
    // Creates the parent folders first, as an ofstream does not create them and would fail without
    // a word. The single character only makes the file exist and be non-empty.
    static void WriteFile(const std::string& path)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }
    std::vector<std::string> Rows() { return MenuTest::RecordingPresenter::RowsOf(mToolbar->BuildSettingsMenu().mItems); }
    bool HasRow(const std::string& row)
    {
        const std::vector<std::string> rows = Rows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    // Leaves only the factory bank "Basics", which is the state of a user who has saved nothing
    // yet.
    void RemoveUserBanks()
    {
        mController->DeletePresetAtPath(mLeadPath);
        mController->DeletePresetAtPath(mIdeaPath);
    }
    // Goes through the named slot, as a layout connection would, instead of through a setter. The
    // any_cast needs the exact stored type and throws on another one. A failing ASSERT_TRUE leaves
    // only this helper, not the test that called it.
    void EnableAudioSettings(bool on)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(mToolbar->GetSlot("SetAudioSettingsEnabled", entry));
        boost::any_cast<UI::SlotOf<UI::e_void_int>>(entry.object)(on ? 1 : 0);
    }
    // Opens the menu through a click on the settings button turned on.
    void OpenMenu()
    {
        // The handler reads the button's toggle state, so the state has to be on before the click
        // is delivered; with it off the click opens nothing.
        Button* settings = mToolbar->GetSettingsButton();
        settings->SetToggleState(true);
        mToolbar->onSmartComponentClicked(settings, SmartTest::MouseAt(*settings, 1, 1));
    }

    std::unique_ptr<SizesBuilder> mBuilder;
    // Borrowed from the toolbar, which owns the chooser.
    RecordingChooser* mChooser = nullptr;
    std::vector<std::string> mOpened;
};

// Pins the whole menu row by row, so a row added, dropped or moved fails here, while the state
// tests below look only for single rows.
TEST_F(ToolbarSettingsTest, ANewUsersMenuReadsInOrderWithTheBankAndSizeIdsAfterTheFixedOnes)
{
    RemoveUserBanks();
    const BrowserToolbarPreset::SSettingsMenu menu = mToolbar->BuildSettingsMenu();
    // A row reads as id, label and state, with two more spaces of indent per submenu level. The
    // fixed ids end at 16 and do not follow the display order. With no banks the three sizes start
    // right after them, at 17.
    EXPECT_EQ(MenuTest::RecordingPresenter::RowsOf(menu.mItems),
              (std::vector<std::string>{"3 New Preset...", "separator", "1 Save Preset", "2 Save Preset As...",
                                        "4 Import...", "sub Export", "  5 Export Preset...", "separator",
                                        "sub Resize Window", "  16 Zoom Out (Ctrl + Num-)",
                                        "  15 Zoom In (Ctrl + Num+)", "  17 75%", "  18 90%", "  19 100% ticked",
                                        "separator", "9 Tutorials", "7 About", "separator"}))
        << "no bank to export and no help site: neither submenu is offered empty";
    // The sizes end at 19, and 20 and 21 stay reserved for the manual and the FAQ although the
    // Help submenu is not shown. So 22 is the first id a derived toolbar may use, whether or not a
    // help site is set.
    EXPECT_EQ(menu.FirstFreeId(), 22);
}

// One toolbar state with rows that must be there and rows that must not. Rows named in neither
// list go unchecked, so a case states only what its state changes.
struct SShapeCase
{
    const char* mWhat;
    std::function<void()> mState;
    std::vector<std::string> mPresent;
    std::vector<std::string> mAbsent;
};

// Rows are compared as whole strings, so "1 Save Preset" does not match "1 Save Preset disabled"
// and the id is checked along with the label. Some labels end in a space, which is why the ticked
// mode row has two spaces before "ticked".
TEST_F(ToolbarSettingsTest, TheMenuFollowsTheToolbarsState)
{
    // Each case starts from the fixture's user preset "Mine/Lead" with two user banks.
    const std::vector<SShapeCase> cases = {
        {"two user banks", [] {},
         {"    17 Drafts", "    18 Mine", "  19 75%", "  21 100% ticked", "1 Save Preset"},
         {"    17 Basics", "11 Sound Designer Mode ", "6 Audio Midi Settings", "13 Open Tuto Editor Window ",
          "sub Help"}},
        {"a help site", [this] { mToolbar->SetHelpPages("https://example.org/", "synth"); },
         {"sub Help", "  22 User Manual", "  23 FAQ"}, {}},
        {"a help address that is not secure", [this] { mToolbar->SetHelpPages("file:///etc/", "passwd"); },
         {}, {"sub Help"}},
        {"factory preset",
         [this] { mManager.EditedPreset().mPreset.mId = IdOf("Basics", "Sub Bass", true); },
         {"1 Save Preset disabled", "2 Save Preset As..."}, {}},
        {"sound design on a factory preset",
         [this] {
             // With sound design on, the factory bank joins the export list in front of the two
             // user banks. Three banks take 17 to 19, so the first size moves from 19 to 20. The
             // same factory preset whose save row is disabled in the case before can now be saved
             // through "1 Save (SD)".
             mManager.EditedPreset().mPreset.mId = IdOf("Basics", "Sub Bass", true);
             mManager.mSoundDesign = true;
             mManager.mSoundDesignAvailable = true;
         },
         {"1 Save (SD)", "    17 Basics", "    18 Drafts", "    19 Mine", "  20 75%", "11 Sound Designer Mode  ticked",
          "12 Open Sound Design Window "},
         {"1 Save Preset"}},
        {"sound design available but off", [this] { mManager.mSoundDesignAvailable = true; },
         {"11 Sound Designer Mode "}, {"12 Open Sound Design Window "}},
        {"audio settings", [this] { EnableAudioSettings(true); },
         {"6 Audio Midi Settings"}, {}},
        {"no default preset", [this] { fs::remove(mController->GetDefaultPresetPath()); },
         {"1 Save Preset"}, {"3 New Preset..."}},
        {"a readable marker",
         [this] { WriteFile(mDir.File("programdata/Kelvora/tutoeditormode.txt")); },
         {"13 Open Tuto Editor Window "}, {}},
        {"enable-save off", [this] { mToolbar->SetEnableSave(false); },
         {}, {"1 Save Preset", "2 Save Preset As...", "4 Import...", "sub Export"}},
        {"another size", [this] { mBuilder->GetShared().mCurrentResolution = "90%"; },
         {"  19 75%", "  20 90% ticked", "  21 100%"}, {"  21 100% ticked"}},
    };
    // The cases share one toolbar, so everything a case may change is put back here. A new case
    // that touches another state must add it, or the change leaks into the cases after it.
    const auto reset = [&] {
        mManager.mSoundDesign = false;
        mManager.mSoundDesignAvailable = false;
        mManager.EditedPreset().mPreset.mId = IdOf("Mine", "Lead", false);
        EnableAudioSettings(false);
        WriteFile(mController->GetDefaultPresetPath());
        fs::remove(mDir.File("programdata/Kelvora/tutoeditormode.txt"));
        mBuilder->GetShared().mCurrentResolution = "100%";
        mToolbar->SetEnableSave(true);
        mToolbar->SetHelpPages("", "");
    };
    for (const SShapeCase& c : cases)
    {
        // The reset runs before the case and not after it, so the first case also starts from the
        // stated values and not from the defaults.
        reset();
        c.mState();
        const std::vector<std::string> rows = Rows();
        for (const std::string& row : c.mPresent)
            EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << c.mWhat << ": " << row;
        for (const std::string& row : c.mAbsent)
            EXPECT_EQ(std::find(rows.begin(), rows.end(), row), rows.end()) << c.mWhat << ": " << row;
    }
}
// The save, import and export rows all go, and the menu must not keep the separators around them:
// New Preset, one separator and then the sizes.
TEST_F(ToolbarSettingsTest, WithoutSavingNewPresetAndItsSeparatorLeadToTheSizes)
{
    mToolbar->SetEnableSave(false);
    const std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "3 New Preset...");
    EXPECT_EQ(rows[1], "separator");
    EXPECT_EQ(rows[2], "sub Resize Window");
}

// Items that only emit a signal do nothing while the layout connects nothing to it: a toolbar
// nobody listens to offers none of them, and the sizes, which act themselves, stay.
TEST_F(ToolbarSettingsTest, ItemsWhoseSignalNobodyHearsAreNotOffered)
{
    // Builds a second toolbar, to which the recorder is not connected, in place of the one SetUp
    // listened to. The builder belongs to the old toolbar's settings and has to be given again, or
    // there would be no sizes to look for.
    Build();
    mToolbar->SetUIBuilder(mBuilder.get());
    EnableAudioSettings(true);
    const std::vector<std::string> rows = Rows();
    for (const char* row : {"1 Save Preset", "6 Audio Midi Settings", "7 About", "9 Tutorials",
                            "  15 Zoom In (Ctrl + Num+)", "  16 Zoom Out (Ctrl + Num-)"})
        EXPECT_EQ(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    for (const char* row : {"2 Save Preset As...", "sub Resize Window", "  19 75%", "  21 100% ticked"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
}

// What one answer may cause, by recorder. An empty list is a claim too: nothing may arrive there,
// so a side effect of the wrong kind fails the case.
struct SActionCase
{
    const char* mWhat;
    int mId;
    std::vector<std::string> mEvents;
    std::vector<std::string> mLoads;
    std::vector<std::string> mChooserTitles;
    std::vector<std::string> mSizes;
};

// Drives PerformSettingsItem directly with a menu and an id, without showing a menu. The load text
// "0 path read" stands for slot 0 with the read option on. Ids 0 and 99 belong to no row and must
// leave the recorders empty.
TEST_F(ToolbarSettingsTest, EachAnswerDoesItsOneThing)
{
    // Menu of the fixture: banks Drafts 17, Mine 18; sizes 19 to 21; manual 22, FAQ 23.
    const std::string defaultPath = mController->GetDefaultPresetPath();
    const std::vector<SActionCase> cases = {
        {"save", 1, {"Save 1"}, {}, {}, {}},
        {"new preset", 3, {}, {"0 " + defaultPath + " read"}, {}, {}},
        {"import", 4, {}, {}, {"Import"}, {}},
        {"export preset", 5, {}, {}, {"Export Preset User/Mine/Lead"}, {}},
        {"audio settings", 6, {"OpenAudioSettings"}, {}, {}, {}},
        {"about", 7, {"OpenAbout"}, {}, {}, {}},
        {"tutorials", 9, {"TutoClicked"}, {}, {}, {}},
        {"zoom in", 15, {"ZoomIn"}, {}, {}, {}},
        {"zoom out", 16, {"ZoomOut"}, {}, {}, {}},
        {"a bank", 18, {}, {}, {"Export Bank User/Mine"}, {}},
        {"a size", 19, {}, {}, {}, {"75%"}},
        {"last size", 21, {}, {}, {}, {"100%"}},
        {"dismissed", 0, {}, {}, {}, {}},
        {"unknown", 99, {}, {}, {}, {}},
    };
    for (const SActionCase& c : cases)
    {
        const BrowserToolbarPreset::SSettingsMenu menu = mToolbar->BuildSettingsMenu();
        // The recorders live as long as the fixture, so they are emptied per case; otherwise the
        // events of "save" would still be there when "new preset" is compared.
        mEvents.clear();
        mController->mLoads.clear();
        mChooser->mTitles.clear();
        mBuilder->mApplied.clear();
        mToolbar->PerformSettingsItem(menu, c.mId);
        EXPECT_EQ(mEvents, c.mEvents) << c.mWhat;
        EXPECT_EQ(mController->mLoads, c.mLoads) << c.mWhat;
        EXPECT_EQ(mChooser->mTitles, c.mChooserTitles) << c.mWhat;
        EXPECT_EQ(mBuilder->mApplied, c.mSizes) << c.mWhat;
        EXPECT_TRUE(mOpened.empty()) << c.mWhat;
        // A message an answer may have raised is hidden again, so the next case does not run with
        // it in front.
        if (mMessage->isVisible())
            mMessage->setVisible(false);
    }
}

// One menu serves all four answers. The mode item flips the manager's present mode rather than the
// one the menu was built in, so answer 11 switches on the first time and off the second.
TEST_F(ToolbarSettingsTest, SaveAsOpensTheSavePopupAndTheModeItemTogglesSoundDesign)
{
    const BrowserToolbarPreset::SSettingsMenu menu = mToolbar->BuildSettingsMenu();
    mToolbar->PerformSettingsItem(menu, 2);
    EXPECT_TRUE(mPopup->isVisible());
    mToolbar->PerformSettingsItem(menu, 11);
    EXPECT_TRUE(mManager.mSoundDesign);
    mToolbar->PerformSettingsItem(menu, 11);
    EXPECT_FALSE(mManager.mSoundDesign);

    // A switch that cannot be stored is told, and the mode stays.
    mManager.mSoundDesignStored = false;
    // The manager now refuses the switch by returning false and leaving its flag alone. The
    // toolbar has to act on that return value: it shows the marker's path in the message instead
    // of taking the mode as on.
    mToolbar->PerformSettingsItem(menu, 11);
    EXPECT_FALSE(mManager.mSoundDesign);
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ(mMessage->GetTitleText(), "Error");
    EXPECT_EQ(mMessage->GetMessageText(), "Sound Designer Mode could not be switched on: " +
                                              JuceKelvoraLib::GetSoundDesignMarkerPath() +
                                              " could not be written. The mode stays off.");
}

// The menu is built before any site is set, and its help ids stay usable afterwards because they
// are reserved in every state. The address is read when the answer comes, not when the menu is
// built.
TEST_F(ToolbarSettingsTest, HelpPagesOpenOnlySecureProductAddresses)
{
    const BrowserToolbarPreset::SSettingsMenu menu = mToolbar->BuildSettingsMenu();
    mToolbar->PerformSettingsItem(menu, menu.ManualId());
    mToolbar->PerformSettingsItem(menu, menu.FaqId());
    EXPECT_TRUE(mOpened.empty()) << "the product has no site yet";
    mToolbar->SetHelpPages("https://example.org/", "synth");
    mToolbar->PerformSettingsItem(menu, menu.ManualId());
    mToolbar->PerformSettingsItem(menu, menu.FaqId());
    EXPECT_EQ(mOpened, (std::vector<std::string>{"https://example.org/synth/resources", "https://example.org/synth/faq"}));
    mOpened.clear();
    // An address with another scheme is refused at the answer as well, not only left out of the
    // menu, so an id arriving from an older menu opens nothing.
    mToolbar->SetHelpPages("file:///etc/", "passwd");
    mToolbar->PerformSettingsItem(menu, menu.ManualId());
    EXPECT_TRUE(mOpened.empty());
}

// Bank and size ids depend on how many banks there were when the menu was built, so the answer is
// resolved with the menu object that was shown.
TEST_F(ToolbarSettingsTest, AnAnswerIsReadAgainstTheBanksOfItsOwnMenu)
{
    const BrowserToolbarPreset::SSettingsMenu before = mToolbar->BuildSettingsMenu();
    ASSERT_EQ(before.mBanks, (std::vector<std::string>{"Drafts", "Mine"}));
    // "Drafts" goes while the menu is open: id 17 still names it, and 19 is still a size.
    mController->DeletePresetAtPath(mIdeaPath);
    ASSERT_EQ(mToolbar->BuildSettingsMenu().mBanks, std::vector<std::string>{"Mine"});
    // Read against a fresh menu, 17 would be "Mine" and 19 would be "90%", as the sizes would
    // start at 18. The old menu still gives "Drafts" and "75%".
    mToolbar->PerformSettingsItem(before, 17);
    EXPECT_EQ(mChooser->mTitles, std::vector<std::string>{"Export Bank User/Drafts"});
    mToolbar->PerformSettingsItem(before, 19);
    EXPECT_EQ(mBuilder->mApplied, std::vector<std::string>{"75%"});
}

// The toggle state stands for the open menu: a click that turns the button off opens nothing, and
// an answer turns it off again.
TEST_F(ToolbarSettingsTest, TheSettingsButtonIsOnExactlyWhileItsMenuIsOpen)
{
    Button* settings = mToolbar->GetSettingsButton();
    settings->SetToggleState(false);
    mToolbar->onSmartComponentClicked(settings, SmartTest::MouseAt(*settings, 1, 1));
    EXPECT_EQ(mPresenter->mShowCount, 0) << "a click turning it off opens nothing";
    OpenMenu();
    ASSERT_EQ(mPresenter->mShowCount, 1);
    EXPECT_EQ(mPresenter->mTarget, settings);
    EXPECT_EQ(mPresenter->mOptions.mMinimumWidth, settings->getWidth());
    EXPECT_TRUE(settings->GetToggleState());
    // Delivers the answer as the presenter would. Both effects are checked: the button goes off
    // and the chosen row still does its work.
    mPresenter->Choose(7);
    EXPECT_FALSE(settings->GetToggleState());
    EXPECT_EQ(mEvents, std::vector<std::string>{"OpenAbout"});
}

TEST_F(ToolbarSettingsTest, WithoutABrowserControllerNoMenuOpensAndTheButtonGoesOff)
{
    // Only the manager's pointer is taken away; the controller itself lives on and is put back
    // right after the click. The button was turned on by OpenMenu, so the failed opening has to
    // turn it off, or it would look open with no menu.
    mManager.mBrowser = nullptr;
    OpenMenu();
    mManager.mBrowser = mController.get();
    EXPECT_EQ(mPresenter->mShowCount, 0);
    EXPECT_FALSE(mToolbar->GetSettingsButton()->GetToggleState());
    EXPECT_FALSE(Lines("The preset Browser Controller hasn't been created yet").empty());
}

// Here the menu opens normally and the controller disappears before the answer. Answer 3 is used
// because New Preset loads through the controller. The failure must end in the log, and the button
// must go off although the action did not succeed.
TEST_F(ToolbarSettingsTest, AFailingAnswerIsLoggedAndTheToolbarStays)
{
    OpenMenu();
    mManager.mBrowser = nullptr;
    mPresenter->Choose(3);
    mManager.mBrowser = mController.get();
    EXPECT_FALSE(mToolbar->GetSettingsButton()->GetToggleState());
    EXPECT_FALSE(Lines("The preset Browser Controller hasn't been created yet").empty());
}

TEST_F(ToolbarSettingsTest, ADerivedToolbarsItemTakesTheFirstFreeIdAndOtherAnswersReachItsHook)
{
    CustomItemsToolbar* custom = nullptr;
    // Build calls this instead of making the plain toolbar. The tree owns the result; custom is
    // only a view for reading the recorded calls.
    mMakeToolbar = [&] {
        custom = new CustomItemsToolbar("PresetToolbar", mManager, "vxp", false, 0);
        return custom;
    };
    Build();
    mToolbar->SetUIBuilder(mBuilder.get());
    const BrowserToolbarPreset::SSettingsMenu menu = mToolbar->BuildSettingsMenu();
    // Banks take 17 and 18, sizes 19 to 21 and the two help pages 22 and 23, so the derived item
    // gets 24 and comes last.
    EXPECT_EQ(MenuTest::RecordingPresenter::RowsOf(menu.mItems).back(), "24 Own");
    for (const int answer : {0, 24, 99})
        mToolbar->PerformSettingsItem(menu, answer);
    // The hook is also called for a dismissed menu, answer 0, and for an id nobody offered, 99. A
    // derived toolbar must compare the result with its own ids and not take the call itself as a
    // choice.
    EXPECT_EQ(custom->mHandled, (std::vector<std::string>{"24 0", "24 24", "24 99"}));
}

// Opens real windows, so it holds a display lock and replaces the screen's area by a fixed one;
// the expected bounds below then do not depend on the machine.
class ToolWindowsTest : public ToolbarSettingsTest
{
protected:
    void SetUp() override
    {
        ToolbarSettingsTest::SetUp();
        mToolbar->SetPrimaryDisplayArea([] { return juce::Rectangle<int>(0, 0, 1280, 1024); });
    }
    // Built with the fixture object, before SetUp, and destroyed after TearDown, so the lock
    // covers the whole life of the windows.
    std::optional<HostFakes::DisplayLock> mDisplay{std::in_place};
};

TEST_F(ToolWindowsTest, WindowsArePlacedOnTheDisplayAndASecondOpeningReplacesTheFirstNeedsDisplay)
{
    mToolbar->OpenSoundDesignWindow();
    ASSERT_NE(mToolbar->GetSoundDesignWindow(), nullptr);
    // The width is three eighths of 1280 and the height seven eighths of 1024, centred: (1280 -
    // 480) / 2 = 400 and (1024 - 896) / 2 = 64.
    EXPECT_EQ(mToolbar->GetSoundDesignWindow()->getBounds(), juce::Rectangle<int>(400, 64, 480, 896));
    EXPECT_TRUE(mToolbar->GetSoundDesignWindow()->isUsingNativeTitleBar());
    // A SafePointer turns null when its component is deleted, which proves that the second opening
    // destroyed the first window and did not just hide or forget it.
    juce::Component::SafePointer<juce::Component> first(mToolbar->GetSoundDesignWindow());
    mToolbar->OpenSoundDesignWindow();
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(mToolbar->GetSoundDesignWindow(), nullptr);
    mToolbar->GetSoundDesignWindow()->closeButtonPressed();
    EXPECT_EQ(mToolbar->GetSoundDesignWindow(), nullptr);

    mToolbar->OpenTutoEditorWindow();
    ASSERT_NE(mToolbar->GetTutoEditorWindow(), nullptr);
    // Three quarters of the width, 960, centred at 160. The height is 819, four fifths of 1024
    // with the fraction dropped; the top stays at 64, so this window is not centred vertically.
    EXPECT_EQ(mToolbar->GetTutoEditorWindow()->getBounds(), juce::Rectangle<int>(160, 64, 960, 819));
    EXPECT_EQ(mToolbar->GetTutoEditorWindow()->getName(), "Tutorial Editor");
    EXPECT_FALSE(mToolbar->GetTutoEditorWindow()->isAlwaysOnTop());
    EXPECT_EQ(mBuilder->GetGlobalComponentListener(), &mToolbar->GetTutoEditorWindow()->GetController());
    mToolbar->OpenTutoEditorWindow();
    // The replaced editor must not clear the listener after the new one has registered, or the
    // builder would end up with none. Comparing with the new window's controller catches that
    // order.
    EXPECT_EQ(mBuilder->GetGlobalComponentListener(), &mToolbar->GetTutoEditorWindow()->GetController());
    mToolbar->GetTutoEditorWindow()->closeButtonPressed();
    EXPECT_EQ(mToolbar->GetTutoEditorWindow(), nullptr);
    EXPECT_EQ(mBuilder->GetGlobalComponentListener(), nullptr);
}

// The builder outlives the tree here, so a listener left registered would point to a destroyed
// controller.
TEST_F(ToolWindowsTest, TheToolbarsEndTakesItsTutorialEditorOffTheBuilderNeedsDisplay)
{
    mToolbar->OpenTutoEditorWindow();
    ASSERT_NE(mBuilder->GetGlobalComponentListener(), nullptr);
    mRoot.reset();
    EXPECT_EQ(mBuilder->GetGlobalComponentListener(), nullptr);
}

TEST_F(ToolWindowsTest, TheMenuOpensTheWindowsNeedsDisplay)
{
    // Row 12 belongs to the menu only while sound design is on. Row 13 would need the marker file,
    // which this test does not write: the answer goes by its id and not by whether the row was
    // offered.
    mManager.mSoundDesign = true;
    const BrowserToolbarPreset::SSettingsMenu menu = mToolbar->BuildSettingsMenu();
    mToolbar->PerformSettingsItem(menu, 12);
    EXPECT_NE(mToolbar->GetSoundDesignWindow(), nullptr);
    mToolbar->PerformSettingsItem(menu, 13);
    EXPECT_NE(mToolbar->GetTutoEditorWindow(), nullptr);
}

TEST_F(ToolWindowsTest, TheSoundDesignWindowIsResizableOnTopWithItsFiveTabsNeedsDisplay)
{
    mToolbar->SetPrimaryDisplayArea([] { return juce::Rectangle<int>(0, 0, 1440, 900); });
    mToolbar->OpenSoundDesignWindow();
    SoundDesignManager::SoundDesignerWindow* window = mToolbar->GetSoundDesignWindow();
    ASSERT_NE(window, nullptr);
    // Another screen shape shows the rounding: seven eighths of 900 is 787.5, cut to 787. Of the
    // 113 pixels left over, 57 go above the window and 56 below; the width is 540 at 450.
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(450, 57, 540, 787));
    EXPECT_EQ(window->getName(), "Sound Design Manager");
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_TRUE(window->isResizable());
    bool corner = false;
    // isResizable is true for a border resizer as well, so the children are searched for the
    // corner one.
    for (juce::Component* child : window->getChildren())
        corner = corner || dynamic_cast<juce::ResizableCornerComponent*>(child) != nullptr;
    EXPECT_TRUE(corner);
    EXPECT_EQ(window->getContentComponent(), &window->GetContent());
    EXPECT_EQ(window->GetContent().GetTabs().getTabNames(),
              juce::StringArray({"Validation", "Featured", "Utilities", "Leveling", "Export"}));
}

// Closing only asks the task to stop and deletes the window at once, so the worker may still be
// running when closeButtonPressed returns. The job therefore must not use the window after a
// cancel.
TEST_F(ToolWindowsTest, ClosingTheWindowStopsItsTaskAndDeletesItNeedsDisplay)
{
    mToolbar->OpenSoundDesignWindow();
    ASSERT_NE(mToolbar->GetSoundDesignWindow(), nullptr);
    juce::Component::SafePointer<juce::Component> window(mToolbar->GetSoundDesignWindow());
    std::atomic<bool> started{false};
    // Stays at -1 until the job has left its loop, which only a cancel can bring about; 0 at the
    // end proves that the request arrived.
    std::atomic<int> presetsAfterCancel{-1};
    mToolbar->GetSoundDesignWindow()->GetContent().GetController().RunJob(
        [&](SoundDesignManager::SJob& job) {
            started = true;
            // One preset after another until the cancel, which is looked at between two.
            while (!job.IsCancelRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            presetsAfterCancel = 0;
        });
    // Closing before the job has begun would prove nothing about a running task, so the test waits
    // until the worker is inside it.
    ASSERT_TRUE(TestWaits::PollUntil([&] { return started.load(); }));
    mToolbar->GetSoundDesignWindow()->closeButtonPressed();
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(mToolbar->GetSoundDesignWindow(), nullptr);
    // The close does not wait for the task: asked to stop, it ends on its own.
    ASSERT_TRUE(SoundDesignManager::SoundDesignWorkers::WaitForAll(TestWaits::kDeadline));
    EXPECT_EQ(presetsAfterCancel, 0);
}
} // namespace
