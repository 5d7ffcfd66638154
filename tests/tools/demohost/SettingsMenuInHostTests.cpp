// The toolbar's settings menu as a user meets it in a host: the built bundle's editor in JUCE's
// VST3 host, the settings button clicked and the menu's items chosen with the arrow keys and
// Return through the X server's test extension. Points come from the installed layout's
// constants; what an item did is read from the editor's size and the user's files.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "EditorInHostFixture.h"
#include "HostedPluginAccess.h"
#include "LayoutConstants.h"
#include "ResultListRows.h"
#include "WindowPixels.h"
#include "XPointer.h"
#include "tests/support/Waits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class SettingsMenuInHostTest : public DemoHost::EditorInHostTest
{
protected:
    void SetUp() override
    {
        DemoHost::EditorInHostTest::SetUp();
        juce::String error;
        mLayout = DemoHost::ReadLayoutConstants(
            juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
        ASSERT_TRUE(mLayout.has_value()) << error;
        for (const char* name : {"EDITOR_W", "EDITOR_H", "HEADER_H", "TOOL_LEFT", "TOOL_SETTINGS_X", "TOOL_STEP_W"})
            ASSERT_EQ(mLayout->mNumbers.count(name), 1u) << "the layout defines no " << name;
        ASSERT_TRUE(mClicker.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    }

    double Number(const char* name) const { return mLayout->Number(name); }
    // A point of the layout at the editor's present size.
    juce::Point<int> Scaled(double x, double y) const
    {
        const double scale = mEditor->getWidth() / Number("EDITOR_W");
        return {static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale))};
    }
    juce::Point<int> SettingsButton() const
    {
        return Scaled(Number("TOOL_LEFT") + Number("TOOL_SETTINGS_X") + Number("TOOL_STEP_W") / 2,
                      Number("HEADER_H") / 2);
    }
    void Click(juce::Point<int> at) { mClicker.Click(mWindow->getWindowHandle(), at.x, at.y); }

    // The editor's first paint: more than the host window's black under the settings button.
    bool Painted()
    {
        const juce::Point<int> at = SettingsButton();
        return TestWaits::PumpUntil([&] { return (PixelAt(at.x, at.y).getARGB() & 0xFFFFFFu) != 0; });
    }

    // Opens the settings menu (it shows under its button) and types the keys into it.
    bool ChooseInSettingsMenu(const std::vector<juce::String>& keys)
    {
        const juce::Point<int> button = SettingsButton();
        const juce::Point<int> below(button.x, button.y + static_cast<int>(Number("HEADER_H") / 2) + 12);
        const juce::Colour before = PixelAt(below.x, below.y);
        // A click that another test's window took is made again.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt)
        {
            Click(button);
            opened = TestWaits::PumpUntil([&] { return PixelAt(below.x, below.y) != before; },
                                          std::chrono::seconds(5));
        }
        if (!opened)
        {
            ADD_FAILURE() << "no menu under the settings button; " << CoveredBy(below);
            return false;
        }
        juce::String error;
        for (const juce::String& key : keys)
            if (!mReader.TypeKey(key, error))
            {
                ADD_FAILURE() << error;
                return false;
            }
        return true;
    }

    // The editor of an instance already loaded, shown again in a new host window.
    bool ShowEditorOf(juce::AudioPluginInstance& plugin)
    {
        mEditor.reset(plugin.createEditorIfNeeded());
        if (mEditor == nullptr)
            return false;
        mWindow = std::make_unique<DemoHost::HostWindow>();
        mWindow->Show(*mEditor);
        return mWindow->getPeer() != nullptr;
    }
    // The host closes the editor. The toolkit's embedding answers a resize in a call of its own
    // that must not outlive the editor: its messages are delivered first.
    void CloseEditor()
    {
        DemoHost::DeliverPendingMessages();
        DemoHost::DeliverPendingMessages();
        mEditor.reset();
        mWindow.reset();
        DemoHost::DeliverPendingMessages();
    }
    int Width(double fraction) const { return static_cast<int>(Number("EDITOR_W") * fraction); }
    bool EditorIs(double fraction)
    {
        return TestWaits::PumpUntil([&] {
            return mEditor->getWidth() == Width(fraction) &&
                   mEditor->getHeight() == static_cast<int>(Number("EDITOR_H") * fraction);
        });
    }

    std::optional<DemoHost::SLayoutConstants> mLayout;
    DemoHost::XPointer mClicker;
};

// The menu's rows for a factory preset: "New Preset...", "Save Preset" (disabled, which the keys
// pass over), "Save Preset As...", "Import...", "Export", then "Resize Window", whose submenu
// opens on its first row, "Zoom Out", above "Zoom In". The layout's sizes are its 75 %, 90 % and
// 100 % of EDITOR_W by EDITOR_H; the editor opens at 100 %.
TEST_F(SettingsMenuInHostTest, ZoomOutAndZoomInStepTheEditorToTheNextSizeAndBackNeedsDisplay)
{
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    const int fullWidth = static_cast<int>(Number("EDITOR_W"));
    const int fullHeight = static_cast<int>(Number("EDITOR_H"));
    ASSERT_EQ(mEditor->getWidth(), fullWidth);
    ASSERT_TRUE(Painted()) << "the editor never painted";

    ASSERT_TRUE(ChooseInSettingsMenu({"Down", "Down", "Down", "Down", "Down", "Right", "Return"}));
    const int smallerWidth = static_cast<int>(Number("EDITOR_W") * 0.9);
    const int smallerHeight = static_cast<int>(Number("EDITOR_H") * 0.9);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mEditor->getWidth() == smallerWidth; }))
        << "after Zoom Out the editor is " << mEditor->getWidth() << " x " << mEditor->getHeight();
    EXPECT_EQ(mEditor->getHeight(), smallerHeight);
    ASSERT_TRUE(Painted());

    ASSERT_TRUE(ChooseInSettingsMenu({"Down", "Down", "Down", "Down", "Down", "Right", "Down", "Return"}));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mEditor->getWidth() == fullWidth; }))
        << "after Zoom In the editor is " << mEditor->getWidth() << " x " << mEditor->getHeight();
    EXPECT_EQ(mEditor->getHeight(), fullHeight);
    // The toolkit's embedding answers a resize in a call of its own that must not outlive the
    // editor: the resizes are painted and their messages delivered before it goes.
    EXPECT_TRUE(Painted());
    // The first delivery reads the X events already sent, the second runs what they posted.
    DemoHost::DeliverPendingMessages();
    DemoHost::DeliverPendingMessages();
}

// The menu's "Zoom Out (Ctrl + Num-)" as a user types it: the keypad's minus as the X server
// delivers it, after a click on the editor's margin has given the editor the keyboard.
TEST_F(SettingsMenuInHostTest, CtrlAndTheKeypadsMinusZoomOutStepByStepNeedsDisplay)
{
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_TRUE(EditorIs(1.0));
    ASSERT_TRUE(Painted()) << "the editor never painted";
    for (const double fraction : {0.9, 0.75})
    {
        Click(Scaled(4, Number("HEADER_H") + 4));
        // The keys go where the keyboard focus is: typed once the click has given it to the
        // editor (on a loaded machine the click's events can come after a first turn).
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return mEditor->hasKeyboardFocus(true); }))
            << "the editor takes the keyboard on a click in its margin";
        juce::String error;
        ASSERT_TRUE(mReader.SetControlKey(true, error)) << error;
        const bool typed = mReader.TypeKey("KP_Subtract", error);
        ASSERT_TRUE(mReader.SetControlKey(false, error)) << error;
        ASSERT_TRUE(typed) << error;
        EXPECT_TRUE(EditorIs(fraction)) << "after Ctrl + Num- the editor is " << mEditor->getWidth() << " x "
                                        << mEditor->getHeight();
        ASSERT_TRUE(Painted());
    }
    DemoHost::DeliverPendingMessages();
    DemoHost::DeliverPendingMessages();
}

// A user's own preset, loaded from its row in the browser, saved by the menu's "Save Preset"
// (the second row once a user preset is loaded): its file is written again.
TEST_F(SettingsMenuInHostTest, SavePresetWritesTheLoadedUserPresetNeedsDisplay)
{
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "BROWSER_LEFT", "PANEL_TOP", "PRL_LEFT", "PRL_BODY_TOP",
                             "PRL_BODY_H", "PRL_PITCH"})
        ASSERT_EQ(mLayout->mNumbers.count(name), 1u) << "the layout defines no " << name;
    ASSERT_EQ(mLayout->mColours.count("BG_RESULT_ACTIVE"), 1u);

    // Any shipped preset, copied as the user's "AAA Saved" of the bank "Mine": first by name.
    const juce::File resources = juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources");
    const juce::File factory = resources.getChildFile("presets/Vexo V/Factory");
    const juce::Array<juce::File> shipped = factory.findChildFiles(juce::File::findFiles, true);
    ASSERT_FALSE(shipped.isEmpty()) << "the bundle ships no preset";
    const fs::path saved = mHome / ".local/share/Kelvora/Presets/Vexo V/User/Mine/AAA Saved";
    juce::ChildProcess maker;
    ASSERT_TRUE(maker.start(juce::StringArray{VEXO_PRESET_MAKER, "--user-copy", shipped[0].getFullPathName(),
                                              saved.c_str(), "Mine", "AAA Saved"}));
    maker.waitForProcessToFinish(60000);
    ASSERT_EQ(maker.getExitCode(), 0u) << maker.readAllProcessOutput();
    ASSERT_TRUE(fs::is_regular_file(saved));
    const fs::file_time_type written = fs::last_write_time(saved);

    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_TRUE(Painted()) << "the editor never painted";
    // The featured presets come first, then "AAA Saved" first by name; the list opens with
    // "Default" in sight and scrolls the clicked row into view.
    std::vector<std::string> library = DemoHost::FactoryPresetNames(resources);
    library.push_back("AAA Saved");
    DemoHost::OpeningResultList list(resources, library, "Default",
                                     static_cast<int>(Number("PRL_BODY_H") / Number("PRL_PITCH")));
    ASSERT_TRUE(list.InSight("AAA Saved"));
    const double listX = Number("BROWSER_LEFT") + Number("PRL_LEFT");
    const auto rowY = [&](const std::string& name) {
        return Number("PANEL_TOP") + Number("PRL_BODY_TOP") + (list.ShownRow(name) + 0.5) * Number("PRL_PITCH");
    };
    const auto active = [&](juce::Point<int> at) {
        return PixelAt(at.x, at.y).getARGB() == mLayout->Colour("BG_RESULT_ACTIVE").getARGB();
    };
    const juce::Point<int> current = Scaled(listX + 4, rowY("Default"));
    const juce::Point<int> row = Scaled(listX + 40, rowY("AAA Saved"));
    list.Select("AAA Saved");
    const juce::Point<int> mark = Scaled(listX + 4, rowY("AAA Saved"));
    Click(Scaled(Number("BROWSE_LEFT") + Number("BROWSE_W") / 2, Number("HEADER_H") / 2));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return active(current); })) << "the browser opens on Default's row";
    // The row's click loads its preset, which the row's highlight then shows.
    Click(row);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return active(mark); }))
        << "the user's preset is selected: " << PixelAt(mark.x, mark.y).toDisplayString(true);

    // The click is decided after the list's wait for a second click: the preset loads then.
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        return DemoHost::FindStateText(DemoHost::ComponentStateText(*mPlugins.front()), "AAA Saved") !=
               std::string::npos;
    })) << "the user's preset is loaded";
    ASSERT_TRUE(ChooseInSettingsMenu({"Down", "Down", "Return"}));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return fs::last_write_time(saved) != written; }))
        << "the preset's file is not written again";
}
// The size a user chose comes back: at the next opening of the same instance, in an instance
// that a saved session restores, and in a new instance, which opens at this machine's last size.
TEST_F(SettingsMenuInHostTest, TheChosenSizeComesBackAtTheNextOpeningAndWithTheSessionNeedsDisplay)
{
    const std::vector<juce::String> zoomOut = {"Down", "Down", "Down", "Down", "Down", "Right", "Return"};
    const std::vector<juce::String> zoomIn = {"Down", "Down", "Down", "Down", "Down", "Right", "Down", "Return"};
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    juce::AudioPluginInstance& first = *mPlugins.front();
    ASSERT_TRUE(EditorIs(1.0));
    ASSERT_TRUE(Painted()) << "the editor never painted";
    ASSERT_TRUE(ChooseInSettingsMenu(zoomOut));
    ASSERT_TRUE(EditorIs(0.9));
    ASSERT_TRUE(Painted());
    ASSERT_TRUE(ChooseInSettingsMenu(zoomOut));
    ASSERT_TRUE(EditorIs(0.75)) << "the editor is " << mEditor->getWidth() << " x " << mEditor->getHeight();
    ASSERT_TRUE(Painted());

    CloseEditor();
    ASSERT_TRUE(ShowEditorOf(first));
    EXPECT_TRUE(EditorIs(0.75)) << "reopened at " << mEditor->getWidth() << " x " << mEditor->getHeight();
    // The host holds the size as the plug-in's value, which it offers no automation for.
    juce::AudioProcessorParameter* size = DemoHost::Named(first, "GUI Size");
    ASSERT_NE(size, nullptr) << "the host lists no \"GUI Size\"";
    EXPECT_EQ(size->getValue(), 0.0f);
    EXPECT_FALSE(size->isAutomatable());

    juce::MemoryBlock session;
    first.getStateInformation(session);
    CloseEditor();
    juce::AudioPluginInstance* restored = Load();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(session.getData(), static_cast<int>(session.getSize()));
    DemoHost::DeliverPendingMessages();
    ASSERT_TRUE(ShowEditorOf(*restored));
    EXPECT_TRUE(EditorIs(0.75)) << "the session reopens at " << mEditor->getWidth() << " x " << mEditor->getHeight();

    // A size chosen after the session's own is the one the next opening keeps.
    ASSERT_TRUE(Painted());
    ASSERT_TRUE(ChooseInSettingsMenu(zoomIn));
    ASSERT_TRUE(EditorIs(0.9));
    ASSERT_TRUE(Painted());
    CloseEditor();
    ASSERT_TRUE(ShowEditorOf(*restored));
    EXPECT_TRUE(EditorIs(0.9)) << "reopened at " << mEditor->getWidth() << " x " << mEditor->getHeight();

    CloseEditor();
    juce::AudioPluginInstance* fresh = Load();
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(ShowEditorOf(*fresh));
    EXPECT_TRUE(EditorIs(0.9)) << "a new instance opens at " << mEditor->getWidth() << " x " << mEditor->getHeight();
    ASSERT_TRUE(Painted());
    DemoHost::DeliverPendingMessages();
    DemoHost::DeliverPendingMessages();
}
} // namespace
