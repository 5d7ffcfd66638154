// The MIDI configuration toolbar in an editor the product's controller built from a small
// layout: its label and menu follow the working configuration, save, save as, delete, switch,
// import and export go to the manager, the questions come before unsaved changes are lost,
// and every assignment reaches the bound widgets through the assignment parameter.

#include "../../jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "../VST3/EditorTestSupport.h"
#include "ProductLayoutFixture.h"

#include "tests/support/RecordingMenuPresenter.h"

#include "jucekelvoralib/src/MidiList/KelvoraToolbarMidiConfig.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/ParamInterface.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include <sys/stat.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::KelvoraToolbarMidiConfig;
using JuceKelvoraLib::MidiConfig;
using JuceKelvoraLib::SFileChooserRequest;
using JuceKelvoraLib::SMenuItem;
namespace fs = std::filesystem;

// Builds the layout text every test opens. With withExtension the toolbar element carries
// extension="midicfg" and the file choosers filter on "*.midicfg"; without it they offer "*". Both
// popups stand beside the toolbar as hidden top-level elements, and the titles are the keys Find()
// looks components up by, so renaming one here breaks the helpers below.
std::string ToolbarLayout(bool withExtension)
{
    return EditorTest::LayoutWith(
        std::string(R"(<smartcomponent title="MidiPanel" x="0" y="0" w="426" h="100">
  <toolbar_midiconfig title="MidiConfigToolbar" x="8" y="40" w="410" h="28" )") +
        (withExtension ? R"(extension="midicfg")" : "") + R"(>
    <label title="Toolbar_MidiConfig_ConfigName" x="0" y="0" w="330" h="28"/>
    <button title="Toolbar_MidiConfig_MidiMenu" x="334" y="0" w="76" h="28" text="Configs" monostable="1"/>
  </toolbar_midiconfig>
</smartcomponent>
<softknob title="Cutoff" param="Cutoff" x="0" y="120" w="56" h="56"/>
<button title="Elsewhere" x="100" y="120" w="40" h="20" text="x" monostable="1"/>
<toplevel title="MidiSavePopup" x="220" y="210" w="360" h="180" hide="1">
  <label title="MidiConfig_Save_Title" x="12" y="12" w="336" h="26" text="Save Current Config As... "/>
  <label title="Save MidiConfig Name Label" x="12" y="46" w="336" h="26" text="Enter a name for the configuration"/>
  <textbox title="Save MidiConfig Name Editor" editable="1" x="12" y="80" w="336" h="26"/>
  <button title="MidiConfig Save Buttons Discard" x="12" y="142" w="96" h="26" text="Discard" monostable="1" hide="1"/>
  <button title="MidiConfig Save Buttons Cancel" x="148" y="142" w="96" h="26" text="Cancel" monostable="1"/>
  <button title="MidiConfig Save Buttons Ok" x="252" y="142" w="96" h="26" text="Ok" monostable="1"/>
</toplevel>
)" + MessagePopupFixture::PopupElement("MessagePopup", 200, 200, 400, 200, "hide=\"1\""));
}

// Answers every dialog with the next scripted path (none: the user cancelled).
class ScriptedChooser : public JuceKelvoraLib::IFileChooser
{
public:
    // Calls back before returning, so an import or export is finished by the time Menu() comes
    // back and a test can check its effect on the next line.
    bool Launch(const SFileChooserRequest& request, Callback onChosen) override
    {
        mRequests.push_back(request);
        std::vector<std::string> paths;
        // An empty path list is what the toolbar receives for a cancelled dialog.
        if (mNext)
            paths.push_back(*mNext);
        onChosen(paths);
        return true;
    }
    // Not consumed by Launch: the same path answers each later dialog until a test changes or
    // resets it, which the second export to the same file relies on.
    std::optional<std::string> mNext;
    std::vector<SFileChooserRequest> mRequests;
};

// The assignment records as "param controller channel", in the order written.
class RecordListener : public WrapperLib::IParamListener
{
public:
    // Turns the raw bytes of the assignment parameter into readable text. The size is compared
    // before the copy, so a payload of another length is recorded as "size N" and shows up as a
    // mismatch in the expected list rather than being read as a record.
    void ParamChangedNotification(uint32_t, const WrapperLib::ParamValue& value, int32_t) override
    {
        const void* data = nullptr;
        uint64_t size = 0;
        value.GetDataPointer(data, size);
        JuceKelvoraLib::SMidiAssignmentData record;
        if (size != sizeof(record))
        {
            mRecords.push_back("size " + std::to_string(size));
            return;
        }
        // Copied into a local record because the data pointer carries no promise of alignment for
        // the struct.
        std::memcpy(&record, data, sizeof(record));
        // The cast to a signed type makes an id with all bits set print as "-1", which is how the
        // expected lists write it.
        mRecords.push_back(std::to_string(static_cast<int32_t>(record.mParamId)) + " " +
                           std::to_string(record.mController) + " " + std::to_string(record.mChannel));
    }
    std::vector<std::string> mRecords;
};

// Counts the list rebuilds a publication asks for, and where they came among the records.
class ConfigsListener : public JuceKelvoraLib::MidiConfigManager::IListener
{
public:
    // Keeps a reference to the record listener, which must therefore outlive this object. The
    // number stored at each call is how many records had arrived by then, so 4 means the rebuild
    // came after the fourth record.
    explicit ConfigsListener(const RecordListener& records) : mRecords(records) {}
    void OnMidiConfigsChanged() override { mAtRecord.push_back(mRecords.mRecords.size()); }
    void OnParamSelectedForMidiAssignment(uint32_t) override {}
    void OnMidiCCAssignmentChanged(uint32_t, int32_t, int32_t, float, float) override {}
    void OnMidiAssignmentRangeChanged(int32_t, int32_t, float, float) override {}
    const RecordListener& mRecords;
    std::vector<size_t> mAtRecord;
};

// Drives the toolbar as a user would: a click on the menu button fills the recording presenter,
// Choose() picks an entry by its text, and popup buttons are clicked by name or caption. Results
// are then read from three places: the manager, the label and the widgets.
class MidiToolbarTest : public EditorTest::EditorFixture
{
protected:
    // The base class prepares the folder first; the layout and the configuration file then replace
    // whatever it put there. mWithExtension is read here, so a later change to it has no effect on
    // the layout.
    void PrepareResources(const std::string& resources) override
    {
        EditorFixture::PrepareResources(resources);
        WriteLayout(ToolbarLayout(mWithExtension));
        // The product's factory configurations ("Default": CC 74 drives Cutoff).
        fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / "plugin.prefmidi.xml", fs::path(resources) / "plugin.prefmidi.xml",
                      fs::copy_options::overwrite_existing);
    }
    // The base set-up comes first because the steps after it use the controller and the resources
    // folder.
    void SetUp() override
    {
        EditorFixture::SetUp();
        Configure("LogInRelease 1\ninit notice\npreset error\ninternal error\ngui debug\ndescription error\n"
                  "midi notice\n");
        // Two configurations of the test's own.
        AddConfig("User1", {{20, 0, "Volume"}});
        // "User1" and "B" both assign Volume but on different controllers, CC 20 channel 0 against
        // CC 11 channel 2, so a switch between them has an old assignment to clear as well as new
        // ones to publish.
        AddConfig("B", {{7, 0, "Resonance"}, {11, 2, "Volume"}});
        mFolder = fs::path(mResourcesFolder) / "exchange";
        fs::create_directories(mFolder);
    }
    // The listener is a member of this fixture, so it is taken off the parameter before the base
    // class tears down. mParam stays null in tests that never call Record().
    void TearDown() override
    {
        if (mParam != nullptr)
            mParam->RemoveListener(&mRecords);
        EditorFixture::TearDown();
    }

    // Each tuple is controller, channel and parameter name. Adding under a name already listed
    // replaces that configuration, which the switch test uses to put "User1" back to its first
    // content.
    void AddConfig(const std::string& name, const std::vector<std::tuple<int, int, std::string>>& assignments)
    {
        MidiConfig config(name);
        for (const auto& [cc, channel, param] : assignments)
            config.AssignCC(cc, channel, IdOf(param));
        mController->GetMidiLearn().AddConfig(name, config, false);
    }
    // The working configuration "name" with one more assignment, CC 30 on Cutoff, not yet
    // saved. Set directly: a learn would rename a reserved configuration first.
    void SelectModified(const std::string& name)
    {
        // Selecting comes first because the edit goes to whichever configuration is current. For
        // "User1" the working copy then holds CC 20 on Volume and CC 30 on Cutoff, while the
        // stored one is untouched until a save.
        mController->GetMidiLearn().SelectConfig(name);
        MidiConfig& working = mController->GetMidiLearn().GetCurrentConfig(false);
        working.AssignCC(30, 0, IdOf("Cutoff"));
        // This edit goes round the toolbar, so the modified flag is raised and the label refreshed
        // by hand; only then does the label read "User1*".
        working.mModified = true;
        if (mToolbar != nullptr)
            mToolbar->UpdateConfigNameLabel();
    }

    KelvoraToolbarMidiConfig* OpenToolbar()
    {
        if (Open() == nullptr)
            return nullptr;
        auto* toolbar = dynamic_cast<KelvoraToolbarMidiConfig*>(Find("MidiConfigToolbar"));
        if (toolbar == nullptr)
            return nullptr;
        toolbar->SetMenuPresenter(mMenus);
        auto chooser = std::make_unique<ScriptedChooser>();
        // The raw pointer is taken before ownership moves to the toolbar. It stays usable only
        // while the toolbar keeps this chooser.
        mChooser = chooser.get();
        toolbar->SetFileChooser(std::move(chooser));
        mToolbar = toolbar;
        return toolbar;
    }
    // Starts recording from this moment on. Call it after the starting configuration has been
    // selected, or the records of that selection are mixed with the ones under test.
    void Record()
    {
        mParam = mController->FindParam(IdOf("ParamIdMidiAssignmentChanged"));
        ASSERT_NE(mParam, nullptr);
        mParam->AddListener(&mRecords);
    }
    // Looks in the first UI builder of the editor. Label(), Popup(), NameEditor() and
    // SavePopupShown() use the result without a null check, so they may be called only when the
    // layout holds the component.
    JuceKelvoraLib::DeclarativeUI::SmartComponent* Find(const std::string& name)
    {
        return mController->GetEditor().GetUIBuilder(0)->FindComponent(name);
    }
    std::string Label() { return Find("Toolbar_MidiConfig_ConfigName")->GetText(); }
    JuceKelvoraLib::MessagePopup& Popup() { return *dynamic_cast<JuceKelvoraLib::MessagePopup*>(Find("MessagePopup")); }
    JuceKelvoraLib::TextBox& NameEditor() { return *dynamic_cast<JuceKelvoraLib::TextBox*>(Find("Save MidiConfig Name Editor")); }
    bool SavePopupShown() { return Find("MidiSavePopup")->isVisible(); }

    void Click(const std::string& name)
    {
        auto* component = Find(name);
        ASSERT_NE(component, nullptr) << name;
        ProductLayoutSupport::ClickWith(*component, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }
    void OpenMenu() { Click("Toolbar_MidiConfig_MidiMenu"); }
    // Searches by id among real items, passing over headers and separators. The pointer leads into
    // the presenter's item list, so use it before another menu is opened.
    const SMenuItem* Item(int id) const
    {
        for (const SMenuItem& item : mMenus->mItems)
            if (item.mKind == SMenuItem::kItem && item.mId == id)
                return &item;
        return nullptr;
    }
    // Works on the menu presented last, so OpenMenu() must come first. The text must match
    // exactly: "Save Current Config As... " includes its trailing space.
    void Choose(const std::string& text)
    {
        for (const SMenuItem& item : mMenus->mItems)
            if (item.mKind == SMenuItem::kItem && item.mText == text)
            {
                mMenus->Choose(item.mId);
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    // Opens the menu afresh each time, because the rows, their ids and their enabled states depend
    // on the current configuration.
    void Menu(const std::string& text)
    {
        OpenMenu();
        Choose(text);
    }
    // The message popup's answer of that text.
    void Answer(const std::string& text)
    {
        JuceKelvoraLib::MessagePopup& popup = Popup();
        ASSERT_TRUE(popup.isVisible()) << "no question open for " << text;
        // Hidden buttons are passed over, so a caption left on a button the question does not show
        // is not accepted as an answer.
        for (size_t i = 0; i < popup.GetButtonCount(); ++i)
            if (popup.GetButton(i)->isVisible() && popup.GetButton(i)->GetText() == text)
            {
                ProductLayoutSupport::ClickWith(*popup.GetButton(i),
                                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
                return;
            }
        ADD_FAILURE() << "no answer " << text << " to " << popup.GetMessageText();
    }
    // The text is set without a change notification, so Ok has to read the name from the editor
    // itself.
    void TypeAndOk(const std::string& name)
    {
        NameEditor().mEditor.setText(name, false);
        Click("MidiConfig Save Buttons Ok");
    }
    std::vector<std::string> Names() { return mController->GetMidiLearn().GetConfigNames(); }
    // Reads the controller from the widget rather than from the manager, which shows that the
    // assignment travelled all the way. -1 means no controller is assigned; -2 means the component
    // takes no assignments at all, so the two failures can be told apart.
    int32_t ShownController(const std::string& param)
    {
        auto* view = dynamic_cast<JuceKelvoraLib::DeclarativeUI::IViewControlled*>(Find(param));
        return view == nullptr ? -2 : view->GetMidiAssignable(IdOf(param)).GetAssignedController();
    }
    // Looks in the stored configuration of that name, not in the working copy, so an unsaved edit
    // is not seen here. Returns 0xFFFFFFFF when the controller and channel have no entry.
    uint32_t AssignedTo(int cc, int channel, const std::string& config)
    {
        const JuceKelvoraLib::MidiCCAssignment* entry =
            mController->GetMidiLearn().GetConfig(config).FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(cc, channel));
        return entry == nullptr ? 0xFFFFFFFFu : entry->mParamId;
    }

    bool mWithExtension = true;
    std::shared_ptr<MenuTest::RecordingPresenter> mMenus = std::make_shared<MenuTest::RecordingPresenter>();
    // Not owned; the toolbar holds the chooser.
    ScriptedChooser* mChooser = nullptr;
    KelvoraToolbarMidiConfig* mToolbar = nullptr;
    RecordListener mRecords;
    WrapperLib::ParamInterface* mParam = nullptr;
    fs::path mFolder;
};

} // namespace

// The cases run in order and build on each other: the second stores what the first modified, and
// the last deletes every listed configuration. Moving one changes what the following ones start
// from.
TEST_F(MidiToolbarTest, TheLabelAndTheMenuFollowTheWorkingConfiguration)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    struct SCase
    {
        const char* mState;
        std::function<void()> mSet;
        const char* mLabel;
        bool mSave;
        bool mDelete;
        bool mExport;
        // The texts of all ticked items joined together, so two ticks at once would fail as well
        // as a wrong one.
        const char* mTicked;
    };
    // Two rules show in the table. Save needs a modified configuration that is not reserved, so
    // "Default*" leaves it disabled although it has changes. A configuration is ticked only while
    // the working copy matches it, so both modified cases expect no tick.
    const std::vector<SCase> cases = {
        {"User1 modified", [&] { SelectModified("User1"); }, "User1*", true, true, true, ""},
        {"User1 saved", [&] { mController->GetMidiLearn().StoreCurrentConfig(); }, "User1", false, true, true, "User1"},
        {"Default modified", [&] { SelectModified("Default"); }, "Default*", false, false, true, ""},
        {"Empty listed", [&] {
             AddConfig("Empty", {});
             mController->GetMidiLearn().SelectConfig("Empty");
         }, "Empty", false, false, true, "Empty"},
        {"no plug-in configuration", [&] {
             // Names() returns a copy, so deleting from the manager does not disturb the loop.
             for (const std::string& name : Names())
                 mController->GetMidiLearn().DeleteConfig(name);
         }, nullptr, false, false, false, ""},
    };
    for (const SCase& each : cases)
    {
        SCOPED_TRACE(each.mState);
        each.mSet();
        mToolbar->UpdateConfigNameLabel();
        if (each.mLabel != nullptr)
            EXPECT_EQ(Label(), each.mLabel);
        OpenMenu();
        ASSERT_FALSE(mMenus->mItems.empty());
        EXPECT_EQ(mMenus->mItems[0].mKind, SMenuItem::kSectionHeader);
        EXPECT_EQ(mMenus->mItems[0].mText, "MIDI Controller Configs");
        // The fixed ids are 1 save as, 2 save, 3 delete, 4 import and 5 export; save as and import
        // are enabled in every state.
        EXPECT_TRUE(Item(1)->mEnabled);
        EXPECT_EQ(Item(2)->mEnabled, each.mSave);
        EXPECT_EQ(Item(3)->mEnabled, each.mDelete);
        EXPECT_TRUE(Item(4)->mEnabled);
        EXPECT_EQ(Item(5)->mEnabled, each.mExport);
        std::string ticked;
        for (const SMenuItem& item : mMenus->mItems)
            if (item.mTicked)
                ticked += item.mText;
        EXPECT_EQ(ticked, each.mTicked);
        // Id 0 is JUCE's result for a menu closed without a choice. It ends this menu before the
        // next case opens another.
        mMenus->Choose(0);
    }
    // The rows after the second separator: the configurations, from id 6 in list order.
    AddConfig("Z", {});
    OpenMenu();
    const std::vector<std::string> rows = mMenus->Rows();
    // One header, seven fixed rows and one configuration make nine. The range from begin + 1 to
    // begin + 8 covers the seven fixed rows, which leaves index 8 for "6 Z".
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 8),
              (std::vector<std::string>{"1 Save Current Config As... ", "2 Save Current Config disabled",
                                        "3 Delete Current Config disabled", "separator", "4 Import Config",
                                        "5 Export Current Config", "separator"}));
    EXPECT_EQ(rows[8], "6 Z");
}

// Saving keeps the name and drops the star from the label. Save As stores under the typed name and
// also makes that name the current one.
TEST_F(MidiToolbarTest, SaveAndSaveAsStoreTheWorkingConfigurationUnderItsName)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    SelectModified("User1");
    Menu("Save Current Config");
    EXPECT_EQ(Label(), "User1");
    EXPECT_EQ(AssignedTo(30, 0, "User1"), IdOf("Cutoff"));

    SelectModified("User1");
    Menu("Save Current Config As... ");
    EXPECT_TRUE(SavePopupShown());
    // The editor is prefilled with the bare name, without the star the label shows for a modified
    // configuration.
    EXPECT_EQ(NameEditor().mEditor.getText(), "User1");
    // Discard makes sense only when a switch is waiting for the answer, so a plain Save As hides
    // it.
    EXPECT_FALSE(Find("MidiConfig Save Buttons Discard")->isVisible());
    TypeAndOk("MyCfg");
    EXPECT_FALSE(SavePopupShown());
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "MyCfg");
    EXPECT_EQ(Label(), "MyCfg");
    EXPECT_THAT(Names(), testing::Contains("MyCfg"));
    EXPECT_EQ(AssignedTo(30, 0, "MyCfg"), IdOf("Cutoff"));

    // Only the exact reserved names are refused.
    for (const char* reserved : {"Default", "Empty"})
    {
        Menu("Save Current Config As... ");
        TypeAndOk(reserved);
        EXPECT_TRUE(Popup().isVisible());
        EXPECT_EQ(Popup().GetMessageText(), "This config name is reserved");
        Answer("Ok");
        // A refused name leaves the working configuration where the previous save put it.
        EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "MyCfg");
    }
    Menu("Save Current Config As... ");
    TypeAndOk("default");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "default");
    EXPECT_FALSE(Popup().isVisible());
}

// The store is deferred to the answer, so what matters is the working copy at that time and not at
// the time the question opened.
TEST_F(MidiToolbarTest, ATakenNameAsksAndOverwriteStoresTheConfigurationOfThatMoment)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    SelectModified("User1");
    Menu("Save Current Config As... ");
    TypeAndOk("B");
    EXPECT_EQ(Popup().GetMessageText(), "This config name is already in use. Overwrite ?");
    EXPECT_EQ(AssignedTo(7, 0, "B"), IdOf("Resonance")) << "nothing stored before the answer";
    Answer("Cancel");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "User1");
    EXPECT_EQ(AssignedTo(7, 0, "B"), IdOf("Resonance"));

    // Cancelling kept the working copy with its unsaved CC 30, so the same save can be tried again
    // without preparing it anew.
    Menu("Save Current Config As... ");
    TypeAndOk("B");
    // Changed after the question opened: the answer stores what is current when it comes.
    mController->GetMidiLearn().SetMIDICCAssigned(IdOf("Volume"), 40, 0, false, false);
    Answer("Overwrite");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "B");
    // Overwriting replaces the whole content and does not merge: CC 7, which only the old "B" had,
    // is gone, while CC 30 and the late CC 40 are both there.
    EXPECT_EQ(AssignedTo(7, 0, "B"), 0xFFFFFFFFu);
    EXPECT_EQ(AssignedTo(30, 0, "B"), IdOf("Cutoff"));
    EXPECT_EQ(AssignedTo(40, 0, "B"), IdOf("Volume"));
    EXPECT_EQ(Label(), "B");
}

TEST_F(MidiToolbarTest, ALongNameIsCutAtACharacterBoundary)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    // Each character takes two bytes in UTF-8, so the name has 200 bytes. A cut at 127 would split
    // the 64th character, so the result goes back to 126 bytes, 63 whole characters. With a
    // one-byte "a" in front, 1 + 126 fills the 127 exactly.
    std::string name;
    for (int i = 0; i < 100; ++i)
        name += "\xC3\xA9";
    Menu("Save Current Config As... ");
    TypeAndOk(name);
    const std::string stored = mController->GetMidiLearn().GetCurrentConfigName();
    EXPECT_EQ(stored, name.substr(0, 126));
    EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(stored.data(), static_cast<int>(stored.size())));
    EXPECT_THAT(Names(), testing::Contains(stored));
    EXPECT_EQ(KelvoraToolbarMidiConfig::CutConfigName("a" + name).size(), 127u);
}

// With Save the stored "User1" gains CC 30 before "B" is loaded; with Discard it keeps only what
// it had.
TEST_F(MidiToolbarTest, ASwitchAsksBeforeUnsavedChangesAreLost)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    for (const char* answer : {"Save", "Discard"})
    {
        SCOPED_TRACE(answer);
        SelectModified("User1");
        Menu("B");
        EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "User1") << "no switch before the answer";
        EXPECT_EQ(Popup().GetMessageText(), "Would you like to save your current MIDI config ?");
        Answer(answer);
        EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "B");
        EXPECT_EQ(Label(), "B");
        EXPECT_EQ(AssignedTo(30, 0, "User1"), std::string(answer) == "Save" ? IdOf("Cutoff") : 0xFFFFFFFFu);
        // Without this the stored "User1" would still hold CC 30, and the Discard round would find
        // Cutoff where it expects no entry.
        if (std::string(answer) == "Save")
        {
            // Undo the save for the next round.
            AddConfig("User1", {{20, 0, "Volume"}});
        }
    }
}

// A reserved name cannot be saved under itself, so leaving a modified "Default" opens the name
// popup in place of the plain save question. The pending switch then depends on how that popup
// ends: a stored name or Discard runs it, a refused name drops it.
TEST_F(MidiToolbarTest, FromAModifiedDefaultTheSavePopupOffersDiscardAndAReservedNameCancelsTheSwitch)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    SelectModified("Default");
    Menu("B");
    EXPECT_TRUE(SavePopupShown());
    EXPECT_TRUE(Find("MidiConfig Save Buttons Discard")->isVisible());
    EXPECT_EQ(Find("MidiConfig_Save_Title")->GetText(), "Unsaved changes will be lost when loading a new MIDI config.");
    EXPECT_EQ(Find("Save MidiConfig Name Label")->GetText(), "Enter a name to save the config or discard the changes");
    EXPECT_EQ(NameEditor().mEditor.getText(), "Default");
    TypeAndOk("Empty");
    EXPECT_EQ(Popup().GetMessageText(), "This config name is reserved");
    Answer("Ok");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "Default") << "the switch is cancelled";
    // The star is still there: the refusal dropped the switch but kept the unsaved changes.
    EXPECT_EQ(Label(), "Default*");

    // A taken name: the switch runs only after the overwrite, so the configuration left is stored.
    Menu("B");
    // Two questions in a row: the name is taken, so the switch to "B" has to wait for the
    // overwrite answer too.
    TypeAndOk("User1");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "Default");
    Answer("Overwrite");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "B");
    EXPECT_EQ(AssignedTo(30, 0, "User1"), IdOf("Cutoff"));
    // CC 7 belongs to "B". Finding it in "User1" would mean that the switch ran before the store
    // and the wrong content was saved.
    EXPECT_EQ(AssignedTo(7, 0, "User1"), 0xFFFFFFFFu) << "not the configuration switched to";

    // A new name saves, then switches; Discard switches without saving; the next Save As
    // shows the popup's own texts again.
    SelectModified("Default");
    Menu("User1");
    TypeAndOk("Kept");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "User1");
    EXPECT_EQ(AssignedTo(30, 0, "Kept"), IdOf("Cutoff"));
    SelectModified("Default");
    Menu("B");
    Click("MidiConfig Save Buttons Discard");
    EXPECT_FALSE(SavePopupShown());
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "B");
    // The star is only part of the label and must not end up in a stored name.
    EXPECT_FALSE(mController->GetMidiLearn().HasConfig("Default*"));
    // The switch replaced the title and the label text and showed Discard, so a plain Save As has
    // to put all of that back.
    Menu("Save Current Config As... ");
    EXPECT_EQ(Find("MidiConfig_Save_Title")->GetText(), "Save Current Config As... ");
    EXPECT_FALSE(Find("MidiConfig Save Buttons Discard")->isVisible());
    // Cancel closes it and saves nothing.
    const std::vector<std::string> before = Names();
    // A name not yet in the list, so that a save by mistake would show up as an extra entry.
    NameEditor().mEditor.setText("Never", false);
    Click("MidiConfig Save Buttons Cancel");
    EXPECT_FALSE(SavePopupShown());
    EXPECT_EQ(Names(), before);
}

// The order matters to the widgets and the list: old assignments are cleared first so none
// lingers, and the list is rebuilt once at the end, when the records are complete.
TEST_F(MidiToolbarTest, ASwitchClearsTheOldAssignmentsThenPublishesTheNewOnesThenRebuildsTheList)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    mController->GetMidiLearn().SelectConfig("User1");
    // Started after "User1" is selected, so that only the records of the switch to "B" are
    // counted.
    Record();
    ConfigsListener list(mRecords);
    mController->GetMidiLearn().AddListener(&list);
    Menu("B");
    // The listener lives on this test's stack and has to be removed before it goes out of scope.
    mController->GetMidiLearn().RemoveListener(&list);
    const std::string volume = std::to_string(IdOf("Volume"));
    const std::string resonance = std::to_string(IdOf("Resonance"));
    // Volume leaves CC 20 with "-1 -1", then comes a record with all three fields at -1, then the
    // two assignments of "B". Volume appears twice because it is cleared and then assigned to CC
    // 11 on channel 2.
    EXPECT_EQ(mRecords.mRecords, (std::vector<std::string>{volume + " -1 -1", "-1 -1 -1", resonance + " 7 0",
                                                           volume + " 11 2"}));
    EXPECT_EQ(list.mAtRecord, std::vector<size_t>{4u}) << "once, after the records";
}

TEST_F(MidiToolbarTest, AfterTheBuildTheWidgetsShowTheirControllers)
{
    // Published after binding: the knob was built before the configuration was known to it.
    ASSERT_NE(OpenToolbar(), nullptr);
    EXPECT_EQ(Label(), "Default");
    // CC 74 comes from the factory "Default" copied in PrepareResources.
    EXPECT_EQ(ShownController("Cutoff"), 74);
    // A switch to a configuration without it clears it.
    Menu("User1");
    EXPECT_EQ(ShownController("Cutoff"), -1);
}

TEST_F(MidiToolbarTest, DeleteAsksThenSelectsDefault)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    // "Default" is unmodified here, so the switch happens at once and no question opens.
    Menu("User1");
    EXPECT_EQ(ShownController("Cutoff"), -1);
    Menu("Delete Current Config");
    EXPECT_EQ(Popup().GetMessageText(), "Are you sure you want to delete this config?");
    Answer("Cancel");
    EXPECT_TRUE(mController->GetMidiLearn().HasConfig("User1"));
    Menu("Delete Current Config");
    Answer("Ok");
    EXPECT_FALSE(mController->GetMidiLearn().HasConfig("User1"));
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "Default");
    EXPECT_EQ(Label(), "Default");
    // The knob is checked as well as the name: selecting "Default" has to publish its assignments
    // again.
    EXPECT_EQ(ShownController("Cutoff"), 74);

    // Without a listed "Default" (nor "Empty", which the deletion selects first) the working
    // copy keeps its content under that name.
    mController->GetMidiLearn().DeleteConfig("Default");
    mController->GetMidiLearn().DeleteConfig("Empty");
    Menu("B");
    Menu("Delete Current Config");
    Answer("Ok");
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "Default");
    // The name is "Default" but the content is that of the deleted "B", so CC 7 still drives
    // Resonance. Cutoff without a controller confirms that the factory content did not come back.
    const JuceKelvoraLib::MidiCCAssignment* kept =
        mController->GetMidiLearn().GetCurrentConfig(false).FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(7, 0));
    ASSERT_NE(kept, nullptr) << testing::PrintToString(Names());
    EXPECT_EQ(kept->mParamId, IdOf("Resonance"));
    EXPECT_EQ(ShownController("Cutoff"), -1);
}

// The exported name comes from the file name: the current configuration is "B", yet the file says
// "MyConfig".
TEST_F(MidiToolbarTest, ExportWritesTheCurrentConfigurationUnderTheFileName)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    Menu("B");
    const fs::path target = mFolder / "MyConfig.midicfg";
    mChooser->mNext = target.string();
    Menu("Export Current Config");
    ASSERT_EQ(mChooser->mRequests.size(), 1u);
    EXPECT_EQ(mChooser->mRequests[0].mTitle, "Export MIDI Configuration");
    EXPECT_EQ(mChooser->mRequests[0].mWildcard, "*.midicfg");
    EXPECT_TRUE(mChooser->mRequests[0].mFlags & juce::FileBrowserComponent::saveMode);
    EXPECT_TRUE(mChooser->mRequests[0].mFlags & juce::FileBrowserComponent::warnAboutOverwriting);
    EXPECT_EQ(mChooser->mRequests[0].mInitialLocation,
              juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName().toStdString());
    std::stringstream first;
    first << std::ifstream(target).rdbuf();
    EXPECT_THAT(first.str(), testing::HasSubstr("name=\"MyConfig\""));

    // Again, after a change: the file is replaced by a rename, its inode changes and no
    // temporary stays beside it.
    const auto inode = [](const fs::path& path) {
        // Gives 0 when the file cannot be read, otherwise its inode number. A file rewritten in
        // place keeps its inode; one replaced by a rename gets another.
        struct stat info{};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode(target);
    mController->GetMidiLearn().SetMIDICCAssigned(IdOf("Cutoff"), 90, 0, false, false);
    // The chooser still holds the same path, so this export meets the file written by the first
    // one.
    Menu("Export Current Config");
    std::stringstream second;
    second << std::ifstream(target).rdbuf();
    EXPECT_THAT(second.str(), testing::HasSubstr("controller=\"90\""));
    EXPECT_NE(inode(target), before);
    // The folder was empty at the start, so a temporary left beside the export would make the
    // count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
}

// Replacing by rename would swap the link for a plain file, and writing through it would change
// the file it points to. Both are checked at the end, along with the folder's content.
TEST_F(MidiToolbarTest, AFolderOrALinkAsTheExportTargetIsRefusedAndLeftAsItWas)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    const fs::path folder = mFolder / "Folder.midicfg";
    fs::create_directories(folder / "inside");
    CoreTest::WriteFile((folder / "inside" / "keep.txt").string(), "keep");
    const fs::path real = mFolder / "real.txt";
    CoreTest::WriteFile(real.string(), "real");
    const fs::path link = mFolder / "Link.midicfg";
    fs::create_symlink(real, link);
    for (const fs::path& target : {folder, link})
    {
        SCOPED_TRACE(target.string());
        mChooser->mNext = target.string();
        Menu("Export Current Config");
        // A refusal is reported twice, in the log and to the user, and both messages name the full
        // target path.
        EXPECT_FALSE(Logged(" Failed to save midi config pref on file " + target.string()).empty());
        EXPECT_EQ(Popup().GetTitleText(), "Export Current Config");
        EXPECT_EQ(Popup().GetMessageText(), "The configuration could not be exported to " + target.string());
        Answer("Ok");
    }
    EXPECT_TRUE(fs::exists(folder / "inside" / "keep.txt"));
    EXPECT_TRUE(fs::is_symlink(link));
    std::stringstream text;
    text << std::ifstream(real).rdbuf();
    EXPECT_EQ(text.str(), "real");
}

TEST_F(MidiToolbarTest, ImportAddsTheFilesConfigurationsAndKeepsTheCurrentOne)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    Menu("B");
    const fs::path file = mFolder / "In.midicfg";
    // The parameter id is written from IdOf() so that the file matches the plug-in's parameters.
    CoreTest::WriteFile(file.string(), "<?xml version=\"1.0\"?><rootnode><midiconfig name=\"Imported\">"
                                       "<assignment controller=\"5\" channel=\"0\" paramid=\"" +
                                           std::to_string(IdOf("Volume")) + "\" min=\"0\" max=\"1\" isrelative=\"0\"/>"
                                           "</midiconfig></rootnode>");
    mChooser->mNext = file.string();
    Menu("Import Config");
    ASSERT_EQ(mChooser->mRequests.size(), 1u);
    EXPECT_EQ(mChooser->mRequests[0].mTitle, "Import MIDI Configuration File ");
    EXPECT_EQ(mChooser->mRequests[0].mWildcard, "*.midicfg");
    EXPECT_TRUE(mChooser->mRequests[0].mFlags & juce::FileBrowserComponent::openMode);
    EXPECT_TRUE(mController->GetMidiLearn().HasConfig("Imported"));
    EXPECT_EQ(AssignedTo(5, 0, "Imported"), IdOf("Volume"));
    // Importing only adds to the list; it does not select what it brought in.
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "B");
    EXPECT_EQ(Label(), "B");

    // A chooser closed without a file does nothing.
    const size_t count = Names().size();
    // With no path both dialogs count as cancelled: the list keeps its length and no message
    // opens.
    mChooser->mNext.reset();
    Menu("Import Config");
    Menu("Export Current Config");
    EXPECT_EQ(Names().size(), count);
    EXPECT_FALSE(Popup().isVisible());

    // A file too large for any configuration list is refused unread.
    const fs::path large = mFolder / "Large.midicfg";
    {
        // The inner block closes the stream, so the whole file is on disk before the import reads
        // it.
        std::ofstream out(large, std::ios::binary);
        out << "<rootnode><midiconfig name=\"Large\"/>";
        // 17 MiB of blanks keep the XML well formed, so the size is the only reason left for
        // refusing it.
        out << std::string(17 * 1024 * 1024, ' ') << "</rootnode>";
    }
    mChooser->mNext = large.string();
    Menu("Import Config");
    EXPECT_FALSE(mController->GetMidiLearn().HasConfig("Large"));
    EXPECT_FALSE(Logged(" Error on opening XML file : filename_plug_prefmidi = " + large.string()).empty());
}

TEST_F(MidiToolbarTest, ClicksOnAnotherComponentAreReported)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    auto* elsewhere = dynamic_cast<JuceKelvoraLib::DeclarativeUI::SmartComponent*>(Find("Elsewhere"));
    ASSERT_NE(elsewhere, nullptr);
    const juce::MouseEvent event = ProductLayoutSupport::PressEvent(*elsewhere, {2.0f, 2.0f}, {2.0f, 2.0f});
    // The handler is called directly with a component from outside the toolbar; the log line is
    // the only effect checked.
    mToolbar->onSmartComponentClicked(elsewhere, event);
    EXPECT_FALSE(Logged("No widgets contains the event").empty());
}

// Opening the popup starts a 500 ms timer, and its first tick gives the editor the focus and stops
// the timer. The tick and the key handlers are called by hand, so the test neither waits nor needs
// real key events.
TEST_F(MidiToolbarTest, TheTimerGivesTheNameEditorTheFocusAndEscapeClosesThePopup)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    Menu("Save Current Config As... ");
    EXPECT_TRUE(mToolbar->isTimerRunning());
    EXPECT_EQ(mToolbar->getTimerInterval(), 500);
    mToolbar->timerCallback();
    EXPECT_FALSE(mToolbar->isTimerRunning());
    EXPECT_TRUE(NameEditor().IsEditing());
    mToolbar->textEditorEscapeKeyPressed(NameEditor().mEditor);
    EXPECT_FALSE(SavePopupShown());
    // Escape also empties the editor, so the abandoned name does not remain in it.
    EXPECT_EQ(NameEditor().mEditor.getText(), "");

    // Return validates.
    Menu("Save Current Config As... ");
    // Return takes the same way as a click on Ok: the typed name is stored and becomes current.
    NameEditor().mEditor.setText("ByReturn", false);
    mToolbar->textEditorReturnKeyPressed(NameEditor().mEditor);
    EXPECT_EQ(mController->GetMidiLearn().GetCurrentConfigName(), "ByReturn");
}

class MidiToolbarNoExtensionTest : public MidiToolbarTest
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        // Has to be set before the base call, which reads it while writing the layout.
        mWithExtension = false;
        MidiToolbarTest::PrepareResources(resources);
    }
};

TEST_F(MidiToolbarNoExtensionTest, TheChoosersOfferEveryFile)
{
    ASSERT_NE(OpenToolbar(), nullptr);
    // The scripted chooser has no path here, so the dialog counts as cancelled and only the
    // request is checked.
    Menu("Import Config");
    ASSERT_EQ(mChooser->mRequests.size(), 1u);
    EXPECT_EQ(mChooser->mRequests[0].mWildcard, "*");
}

class MidiToolbarInertTest : public MidiToolbarTest
{
protected:
    // The editor built without one of the popups the toolbar needs.
    void OpenWithout(const std::string& removed, const std::string& logged)
    {
        // A message popup goes whole: its name is the form its children's names follow.
        const std::regex element = removed == "MessagePopup" ? std::regex("<message-popup .*</message-popup>")
                                                             : std::regex("title=\"" + removed + "\"");
        // Overwrites the layout from PrepareResources, so it must come before Open(). The save
        // popup stays in the layout under the title "Other", which is enough for the lookup by
        // name to fail. The message popup pattern matches only within one line, since a dot does
        // not cross a line break in this regex grammar.
        WriteLayout(std::regex_replace(ToolbarLayout(true), element, removed == "MessagePopup" ? "" : "title=\"Other\""));
        ASSERT_NE(Open(), nullptr);
        EXPECT_FALSE(Logged(logged).empty());
        auto* toolbar = dynamic_cast<KelvoraToolbarMidiConfig*>(Find("MidiConfigToolbar"));
        ASSERT_NE(toolbar, nullptr);
        toolbar->SetMenuPresenter(mMenus);
        // Its questions have nowhere to go: the answers that need them do nothing.
        Menu("Delete Current Config");
        EXPECT_TRUE(mController->GetMidiLearn().HasConfig("Default"));
    }
};

TEST_F(MidiToolbarInertTest, WithoutTheSavePopupTheEditorOpens)
{
    OpenWithout("MidiSavePopup", "Mandatory component midiconfig save popup not found");
    // There is no popup to open, so the test passes when the choice simply returns.
    Menu("Save Current Config As... ");
}

TEST_F(MidiToolbarInertTest, WithoutTheMessagePopupTheEditorOpens)
{
    OpenWithout("MessagePopup", "Mandatory component MessagePopup not found in KelvoraToolbarMidiConfig");
}
#endif
