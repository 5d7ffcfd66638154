// The editor's shortcuts and the view component's slots and signals, through an editor the
// controller made: search, Escape, zoom, undo in the standalone application only, the about
// box, the optimal size and the splash image.

#include "EditorTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/Preset/Manager/StandaloneHostNotifier.h"
#include "platform/vst3/IStandaloneHostBridge.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBar.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <gmock/gmock.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace EditorTest;
using JuceKelvoraLib::DeclarativeUI::SKeyPress;

namespace
{
constexpr int kKeysCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kKeysShift = juce::ModifierKeys::shiftModifier;

// The key code and the typed character are separate because they can differ: the undo tests pass
// code 'Z' with character 'z'. The character stays 0 for keys that type nothing, such as Escape.
SKeyPress ShortcutKey(int code, int modifiers, juce::juce_wchar character = 0)
{
    return SKeyPress{juce::KeyPress(code, juce::ModifierKeys(modifiers), character), -1};
}

// Keys go in through the view, slots through the view component, and the recorder hears the
// signals that come out. The tests count on what the layout written here contains and on what it
// lacks.
class EditorKeysTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The search bar is the target of Ctrl+F, and the message manager is where the undo tests
        // read their notice. There is no AboutPanel, which the about test relies on.
        WriteLayout(LayoutWith(R"(<smartsearchbar title="searchbar" editable="1" x="0" y="0" w="100" h="20"/>)",
                               R"(<sharedcomponents><messagemanager x="0" y="0" w="10" h="10"/></sharedcomponents>)"));
        mView = Open();
        ASSERT_NE(mView, nullptr);
        // An editor opens even when its layout fails to build, so a view alone proves nothing. The
        // empty error shows that the components the tests look up were really built.
        ASSERT_EQ(mController->GetEditor().GetUIBuilder(0)->GetLastError(), "");
        mRecorder.Listen(*mController->GetEditor().GetViewComp());
    }

    // Finds a slot by name and calls it as a connected control would. The stored object is a
    // boost::any, so only slots of type void() can go through here; another type makes the cast
    // throw. A failed assertion leaves this helper only, and the calling test goes on.
    void Invoke(const std::string& slot)
    {
        DUI::SignalSlotEntry entry;
        ASSERT_TRUE(mController->GetEditor().GetViewComp()->GetSlot(slot, entry)) << slot;
        boost::any_cast<DUI::Slot<void()>>(entry.object)();
    }

    const std::string& Resolution() { return mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(); }

    WrapperLib::JucedBaseView* mView = nullptr;
    SignalRecorder mRecorder;
};

TEST_F(EditorKeysTest, CtrlFFocusesTheSearchBarAndEscapeIsAnnounced)
{
    auto* bar = dynamic_cast<JuceKelvoraLib::SmartSearchBar*>(mController->GetEditor().GetUIBuilder(0)->FindComponent("searchbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(mView->HandleKeyPressed(ShortcutKey('f', kKeysCtrl, 'f')));
    EXPECT_TRUE(bar->IsEditing());
    // Editing is switched off between the steps, so the next check can pass only if the slot
    // itself focused the bar again.
    bar->SetEditingState(false);
    Invoke("FocusSearchBar");
    EXPECT_TRUE(bar->IsEditing()) << "the slot is the same shortcut";
    bar->SetEditingState(false);
    // An extra Shift makes it another key: the modifiers have to match as a whole, and the
    // unhandled key is reported with false.
    EXPECT_FALSE(mView->HandleKeyPressed(ShortcutKey('f', kKeysCtrl | kKeysShift, 'F')));
    EXPECT_FALSE(bar->IsEditing());

    EXPECT_TRUE(mView->HandleKeyPressed(ShortcutKey(juce::KeyPress::escapeKey, 0)));
    EXPECT_EQ(mRecorder.Count("KeyPressedEchap"), 1);
    EXPECT_FALSE(mView->HandleKeyPressed(ShortcutKey(juce::KeyPress::escapeKey, kKeysShift)));
    // Still 1: Escape with Shift is neither handled nor announced.
    EXPECT_EQ(mRecorder.Count("KeyPressedEchap"), 1);
}

TEST_F(EditorKeysTest, CtrlShiftPlusZoomsInAndCtrlShiftMinusDoesNotZoomOut)
{
    mController->GetEditor().GetUIBuilder(0)->SetResolution("50%");
    EXPECT_TRUE(mView->HandleKeyPressed(ShortcutKey('+', kKeysCtrl | kKeysShift, '+')));
    EXPECT_EQ(Resolution(), "100%");
    // The two directions differ on purpose of the check: plus is accepted with Shift, which many
    // keyboard layouts need to type it, while minus is accepted with Ctrl alone.
    EXPECT_FALSE(mView->HandleKeyPressed(ShortcutKey('-', kKeysCtrl | kKeysShift, '-')));
    EXPECT_EQ(Resolution(), "100%");
    EXPECT_TRUE(mView->HandleKeyPressed(ShortcutKey('-', kKeysCtrl, '-')));
    EXPECT_EQ(Resolution(), "50%");
    // The keypad's plus has a key code of its own and comes without a character here, so it must
    // be recognised by its code.
    EXPECT_TRUE(mView->HandleKeyPressed(ShortcutKey(juce::KeyPress::numberPadAdd, kKeysCtrl)));
    EXPECT_EQ(Resolution(), "100%");
}

TEST_F(EditorKeysTest, UndoBelongsToTheStandaloneApplication)
{
    WrapperLib::UndoSystem& undo = *mController->GetUndoSystem();
    const std::string description(200, 'd');
    // The change has to be added between begin and end, and CanUndo holds only after the
    // transaction is closed. The second function is the one an undo runs, so the counter tells how
    // often that happened. The description of 200 characters is longer than the notice can show.
    undo.BeginTransaction(description, true);
    int undone = 0;
    undo.AddLambdaChange([] { return true; }, [&] { ++undone; return true; }, description);
    undo.EndTransaction(false);
    ASSERT_TRUE(undo.CanUndo());

    // Returning false leaves the key to the host. The transaction stays on the undo stack, which
    // the second attempt below needs.
    EXPECT_FALSE(mView->HandleKeyPressed(ShortcutKey('z', kKeysCtrl, 'z'))) << "a host undoes with its own shortcuts";
    EXPECT_EQ(undone, 0);

    // The host name alone turns the shortcut on, and it is read at the key press: the editor is
    // already open and is not rebuilt.
    Editor().mHostName = "Standalone Kelvora";
    EXPECT_TRUE(mView->HandleKeyPressed(ShortcutKey('Z', kKeysCtrl, 'z')));
    EXPECT_EQ(undone, 1);
    JuceKelvoraLib::MessageManager* messages = mController->GetEditor().GetUIBuilder(0)->GetMessageManager();
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->IsTimedMessageShown());
    EXPECT_TRUE(messages->GetNotification().isVisible());
    const std::string& shown = messages->GetNotification().GetText();
    // 160 is the whole notice: an opening quote, 146 characters of the description, three dots, a
    // closing quote and the 9 characters of " Undone !".
    EXPECT_EQ(shown.size(), 160u);
    EXPECT_EQ(shown, "\"" + description.substr(0, 146) + "...\" Undone !");
}

TEST_F(EditorKeysTest, TheUndoMessageCutLeavesACharacterWholeOrOut)
{
    // Two bytes across the cut: the character is left out whole, not split.
    WrapperLib::UndoSystem& undo = *mController->GetUndoSystem();
    // The two bytes of the accented character sit at offsets 145 and 146. A cut after 146 bytes
    // would keep the first and lose the second, so only the 145 letters before it remain and the
    // notice is 159 bytes long.
    const std::string accented = std::string(145, 'd') + "\xC3\xA9" + std::string(60, 'd');
    undo.BeginTransaction(accented, true);
    undo.AddLambdaChange([] { return true; }, [] { return true; }, accented);
    undo.EndTransaction(false);
    Editor().mHostName = "Standalone Kelvora";
    ASSERT_TRUE(mView->HandleKeyPressed(ShortcutKey('Z', kKeysCtrl, 'z')));
    JuceKelvoraLib::MessageManager* messages = mController->GetEditor().GetUIBuilder(0)->GetMessageManager();
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->GetNotification().GetText(), "\"" + std::string(145, 'd') + "...\" Undone !");
}

TEST_F(EditorKeysTest, TheZoomSlotsStopAtTheEndsOfTheResolutions)
{
    // The steps are 50%, 100% and 200%. At either end a further step leaves the resolution as it
    // is and does not wrap round, and the step back still works afterwards.
    mController->GetEditor().GetUIBuilder(0)->SetResolution("200%");
    Invoke("ZoomIn");
    EXPECT_EQ(Resolution(), "200%");
    Invoke("ZoomOut");
    EXPECT_EQ(Resolution(), "100%");
    mController->GetEditor().GetUIBuilder(0)->SetResolution("50%");
    Invoke("ZoomOut");
    EXPECT_EQ(Resolution(), "50%");
    Invoke("ZoomIn");
    EXPECT_EQ(Resolution(), "100%");
}

TEST_F(EditorKeysTest, TheAboutSlotWithoutAnAboutPanelOnlyLogs)
{
    Invoke("OpenAbout");
    // Exactly one entry: the missing panel is reported once, and the call returns normally.
    EXPECT_EQ(Logged("No component called AboutPanel").size(), 1u);
}

TEST_F(EditorKeysTest, WithNoEditorOpenTheEditorSlotsDoNothing)
{
    Close(mView);
    // Cleared because the view is closed and must not be used again by this test.
    mView = nullptr;
    mController->GetEditor().GetUIBuilder(0)->SetResolution("100%");
    for (const char* slot : {"OpenAbout", "Automap", "FocusSearchBar", "ZoomIn", "ZoomOut", "OpenAudioSettings"})
        Invoke(slot);
    EXPECT_EQ(Resolution(), "100%");
    EXPECT_TRUE(Logged("No component called AboutPanel").empty());
    // The builder and its components outlive the closed editor, so the search bar can still be
    // asked whether the slot touched it.
    auto* bar = dynamic_cast<JuceKelvoraLib::SmartSearchBar*>(mController->GetEditor().GetUIBuilder(0)->FindComponent("searchbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsEditing());
}

// A stand-alone host application that records what it hears.
class NoticeHost : public JuceKelvoraLib::IStandaloneHost
{
public:
    // Keeps each notice as "kind:text". A null text is written as "null", because a std::string
    // must not be made from a null pointer; "0:null" is therefore kind 0 without a text.
    void OnPlugInNotification(int32_t kind, const char* text) override
    {
        mNotices.push_back(std::to_string(kind) + ":" + (text != nullptr ? text : "null"));
    }
    std::vector<std::string> mNotices;
};

TEST_F(EditorKeysTest, TheAudioSettingsAreOfferedToAndAskedOfTheAttachedStandaloneHostOnly)
{
    // No stand-alone host: nothing offers or hears the request.
    Invoke("OpenAudioSettings");
    EXPECT_EQ(mRecorder.Count("SetAudioSettingsEnabled:1"), 0);

    // The bridge gets a plain pointer to this local, so it has to be detached before the host goes
    // out of scope at the end of the test.
    NoticeHost host;
    void* object = nullptr;
    // A successful query adds a reference, which the release() below gives back. The cast from
    // void* is right only because the pointer was asked for with this very interface's id.
    ASSERT_EQ(mController->queryInterface(Vexo::IStandaloneHostBridge::iid, &object), Steinberg::kResultOk);
    auto* bridge = static_cast<Vexo::IStandaloneHostBridge*>(object);
    bridge->attachStandaloneHost(&host);
    EXPECT_EQ(mRecorder.Count("SetAudioSettingsEnabled:1"), 1) << "the menu offers the settings";
    Invoke("OpenAudioSettings");
    EXPECT_THAT(host.mNotices, testing::ElementsAre("0:null"));

    bridge->attachStandaloneHost(nullptr);
    bridge->release();
    EXPECT_EQ(mRecorder.Count("SetAudioSettingsEnabled:0"), 1) << "and no longer once the host has gone";
    Invoke("OpenAudioSettings");
    // The count is still 1: a request made after detaching no longer reaches the earlier host.
    EXPECT_EQ(host.mNotices.size(), 1u);
}

TEST_F(EditorKeysTest, TheViewComponentRegistersItsNineSignalsAndSevenSlots)
{
    WrapperLib::JucedViewComp& viewComp = *mController->GetEditor().GetViewComp();
    // Signals and slots are looked up by string at run time, so renaming one or changing its type
    // still compiles. This table is what notices it, and it must be changed together with the
    // registration.
    const std::pair<const char*, DUI::FunctionType> signals[] = {
        {"CurrentGuiNotActivated", DUI::e_void_void}, {"CurrentGuiVariation", DUI::e_void_string},
        {"CurrentGuiBuildInvalid", DUI::e_void_void}, {"CurrentSlotEdited", DUI::e_void_int},
        {"KeyPressedEchap", DUI::e_void_void},        {"SetAudioSettingsEnabled", DUI::e_void_int},
        {"GuiLoaded", DUI::e_void_void},              {"CanOptimizeSize", DUI::e_void_int},
        {"BaseViewLoaded", DUI::e_void_void}};
    for (const auto& [name, type] : signals)
        EXPECT_EQ(viewComp.GetSignalType(name), type) << name;
    for (const char* slot : {"OpenAudioSettings", "OpenAbout", "OptimizeSize", "Automap", "FocusSearchBar", "ZoomIn",
                             "ZoomOut"})
        EXPECT_EQ(viewComp.GetSlotType(slot), DUI::e_void_void) << slot;
}

// The size checks of the view component alone, against fixed displays.
class ViewCompSizeTest : public EditorFixture
{
};

TEST_F(ViewCompSizeTest, OptimizeSizeTakesWhatTheDisplayAllowsAndCanOptimizeSizeFollowsEachChange)
{
    // 922 - 22 of the title margin: 900 pixels.
    mDisplays.SetOne(1280, 922);
    WrapperLib::JucedViewComp viewComp;
    // The component stands alone here, with no controller or editor. It is given a pointer to the
    // fixture's displays, which outlive this local.
    viewComp.SetDisplayList(&mDisplays);
    SignalRecorder recorder;
    recorder.Listen(viewComp);
    // SetSize is the component's own and limits the height to the display: 1000 is asked for and
    // 900 results. The setSize call after it is JUCE's and simply makes the component 600 high,
    // which leaves room to grow.
    viewComp.SetSize(800, 1000);
    EXPECT_EQ(viewComp.getHeight(), 900);
    viewComp.setSize(800, 600);
    // Only a change is announced: three updates at the same size give one "CanOptimizeSize:1".
    for (int tick = 0; tick < 3; ++tick)
        viewComp.UpdateSize();
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{"CanOptimizeSize:1"})) << "once per change";

    DUI::SignalSlotEntry entry;
    ASSERT_TRUE(viewComp.GetSlot("OptimizeSize", entry));
    boost::any_cast<DUI::Slot<void()>>(entry.object)();
    EXPECT_EQ(viewComp.getHeight(), 900);
    // At 900 the height is used up, so the answer turns to 0, and the second update does not
    // repeat it.
    viewComp.UpdateSize();
    viewComp.UpdateSize();
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{"CanOptimizeSize:1", "CanOptimizeSize:0"}));
}

TEST_F(ViewCompSizeTest, TheSplashImageIsAPathBelowTheSplashFolder)
{
    WrapperLib::JucedViewComp viewComp;
    SignalRecorder recorder;
    recorder.Listen(viewComp);
    viewComp.SetSplashImage("Abcd");
    // An empty name gives an empty path, not the folder followed by ".jpg".
    viewComp.SetSplashImage("");
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{
                                    "CurrentGuiVariation:bitmap/bmp/100%/instrument_splash/Abcd.jpg",
                                    "CurrentGuiVariation:"}));
    // 34 characters of "bitmap/bmp/100%/instrument_splash/", 4 of the name and 4 of ".jpg", 42 in
    // all.
    EXPECT_EQ(WrapperLib::JucedViewComp::SplashImagePath("Abcd").size(), 34u + 4u + 4u);
}
} // namespace
#endif
