// The computer keyboard in a stand-alone host: the demo host's test attaches itself as the
// plug-in's stand-alone host, and letter keys pressed through the X server play the
// instrument's notes (A is C3, X moves an octave up); with the browser's search bar focused the
// same letter goes into the bar and plays nothing. Points come from the installed layout.

#include "BrowserInHostFixture.h"
#include "HeardPitch.h"

#include "jucekelvoralib/src/Preset/Manager/StandaloneHostNotifier.h"
#include "platform/vst3/IStandaloneHostBridge.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
// Keys held and let go through the X server's test extension, on a connection of the test's own.
class XKeys
{
public:
    XKeys() : mDisplay(XOpenDisplay(nullptr)) {}
    ~XKeys()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    XKeys(const XKeys&) = delete;
    XKeys& operator=(const XKeys&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    void Set(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, symbol), down ? True : False, CurrentTime);
        XSync(mDisplay, False);
    }

private:
    Display* mDisplay;
};

// A stand-alone host that hears nothing it needs.
class QuietHost : public JuceKelvoraLib::IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t, const char*) override {}
};

class ComputerKeyboardInHostTest : public DemoHost::BrowserInHostTest
{
protected:
    void TearDown() override
    {
        if (mBridge != nullptr)
        {
            mBridge->attachStandaloneHost(nullptr);
            mBridge->release();
        }
        BrowserInHostTest::TearDown();
    }

    // The loaded plug-in's editor open, the test attached as its stand-alone host, the
    // keyboard focus in the editor (a click on the product's name, which does nothing else).
    void OpenAsStandaloneHost()
    {
        juce::String error;
        ASSERT_TRUE(mPointer.IsOpen() && mReader.IsOpen(error) && mKeys.IsOpen())
            << "needs an X server (scripts/xvfb-run-with-atoms)";
        ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
        DemoHost::ComponentOf visitor;
        mPlugins.back()->getExtensions(visitor);
        ASSERT_NE(visitor.mComponent, nullptr);
        void* bridge = nullptr;
        ASSERT_EQ(visitor.mComponent->queryInterface(Vexo::IStandaloneHostBridge::iid, &bridge), Steinberg::kResultOk)
            << "the plug-in offers no stand-alone host bridge";
        mBridge = static_cast<Vexo::IStandaloneHostBridge*>(bridge);
        mBridge->attachStandaloneHost(&mHost);
        Click(At(N("NAME_LEFT") + 20, N("NAME_H") / 2));
        TestWaits::PumpFor(100);
    }

    // The pitch the instrument plays, the editor taking its turn between the blocks.
    std::optional<double> PlayedPitch()
    {
        return DemoHost::HeardPitch(*mPlugins.back(), kBlockSize, kSampleRate, {}, [] { TestWaits::PumpFor(5); });
    }

    // Holds the key until the instrument plays (or a deadline), and lets it go until the note
    // has ended; what was heard while it was held.
    std::optional<double> PitchWhileHeld(KeySym key)
    {
        mKeys.Set(key, true);
        std::optional<double> pitch;
        TestWaits::PumpUntil([&] { return (pitch = PlayedPitch()).has_value(); });
        mKeys.Set(key, false);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !PlayedPitch().has_value(); })) << "the note ends with its key";
        return pitch;
    }

    static double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

    XKeys mKeys;
    QuietHost mHost;
    Vexo::IStandaloneHostBridge* mBridge = nullptr;
};

TEST_F(ComputerKeyboardInHostTest, LetterKeysPlayTheirNotesAndXMovesAnOctaveUpNeedsDisplay)
{
    ASSERT_NO_FATAL_FAILURE(OpenAsStandaloneHost());
    ASSERT_FALSE(PlayedPitch().has_value()) << "nothing plays before a key";

    const std::optional<double> a = PitchWhileHeld(XK_a);
    ASSERT_TRUE(a.has_value()) << "A plays a note";
    EXPECT_NEAR(*a, NoteHz(48), NoteHz(48) * 0.02) << "A plays C3";
    const std::optional<double> k = PitchWhileHeld(XK_k);
    ASSERT_TRUE(k.has_value()) << "K plays a note";
    EXPECT_NEAR(*k, NoteHz(60), NoteHz(60) * 0.02) << "K plays C4";

    // X: one octave up, then A plays C4.
    mKeys.Set(XK_x, true);
    mKeys.Set(XK_x, false);
    TestWaits::PumpFor(150);
    const std::optional<double> up = PitchWhileHeld(XK_a);
    ASSERT_TRUE(up.has_value());
    EXPECT_NEAR(*up, NoteHz(60), NoteHz(60) * 0.02) << "A an octave up";
}

TEST_F(ComputerKeyboardInHostTest, ATextFieldWithTheFocusKeepsItsLettersNeedsDisplay)
{
    ASSERT_NO_FATAL_FAILURE(OpenAsStandaloneHost());
    ASSERT_NO_FATAL_FAILURE(ShowBrowser());
    const juce::Point<int> bar = SearchBar();
    const int barW = static_cast<int>(N("SEARCH_W"));
    const int barH = static_cast<int>(N("SEARCH_H"));
    const juce::Rectangle<int> barArea(bar.x - barW / 2 + 2, bar.y - barH / 2 + 2, barW - 4, barH - 4);
    Click(bar);
    TestWaits::PumpFor(200);
    const juce::Image before = AreaAt(barArea);

    // Held until the bar shows the letter: the editor has had the key, and plays nothing.
    mKeys.Set(XK_a, true);
    const bool typed = TestWaits::PumpUntil([&] {
        const juce::Image now = AreaAt(barArea);
        for (int y = 0; y < now.getHeight(); ++y)
            for (int x = 0; x < now.getWidth(); ++x)
                if (!PixelChecks::NearColour(now.getPixelAt(x, y), before.getPixelAt(x, y), 8))
                    return true;
        return false;
    });
    const std::optional<double> heard = PlayedPitch();
    mKeys.Set(XK_a, false);
    EXPECT_TRUE(typed) << "the search bar shows the letter; " << KeepPicture("keyboard-search-bar");
    EXPECT_FALSE(heard.has_value()) << "the letter went to the search bar, not to the instrument";
}
} // namespace
