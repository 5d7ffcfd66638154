// A hide and show of the host's window as a user meets it: the built bundle's editor in JUCE's
// VST3 host, hidden while its window goes from the child the host keeps, shown again with its
// pixels, its clicks and the key focus the host gives it. Points and colours come from the
// installed layout's constants.

#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{
using PixelChecks::NearColour;

// A window the plug-in destroys while the test reads the tree answers with an error, which the
// default handler (back once the plug-in's toolkit has let go of its own) turns into an exit.
class IgnoredXErrors
{
public:
    explicit IgnoredXErrors(Display* display) : mDisplay(display)
    {
        XSync(mDisplay, False);
        mPrevious = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~IgnoredXErrors()
    {
        XSync(mDisplay, False);
        XSetErrorHandler(mPrevious);
    }
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

private:
    Display* mDisplay;
    XErrorHandler mPrevious = nullptr;
};

::Window ParentOf(Display* display, ::Window window)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree(children);
    return parent;
}

// The X client that made a window: the server gives each client its own range of ids.
constexpr ::Window kClientOfId = ~static_cast<::Window>(0x1FFFFF);

// Every window below that one, read on a connection of the test's own.
void AddDescendants(Display* display, ::Window window, std::vector<::Window>& found)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    const std::vector<::Window> these(children, children + count);
    if (children != nullptr)
        XFree(children);
    for (::Window child : these)
    {
        found.push_back(child);
        AddDescendants(display, child, found);
    }
}

// For a failure's message: each window's id, place, size and whether it is mapped.
std::string Describe(Display* display, const std::vector<::Window>& windows)
{
    const IgnoredXErrors ignored(display);
    std::string text;
    for (::Window window : windows)
    {
        XWindowAttributes attributes{};
        text += (text.empty() ? "" : ", ") + std::to_string(window);
        if (XGetWindowAttributes(display, window, &attributes) == 0)
            continue;
        const char* state = attributes.map_state == IsViewable   ? " viewable"
                            : attributes.map_state == IsUnmapped ? " unmapped"
                                                                 : " unviewable";
        text += " " + std::to_string(attributes.width) + "x" + std::to_string(attributes.height) + "+" +
                std::to_string(attributes.x) + "+" + std::to_string(attributes.y) + state;
    }
    return text;
}

class HideShowInHostTest : public DemoHost::EditorInHostTest
{
protected:
    void TearDown() override
    {
        if (mX != nullptr)
            XCloseDisplay(mX);
        EditorInHostTest::TearDown();
    }
    std::vector<::Window> Descendants()
    {
        const IgnoredXErrors ignored(mX);
        std::vector<::Window> found;
        AddDescendants(mX, static_cast<::Window>(reinterpret_cast<uintptr_t>(mWindow->getWindowHandle())), found);
        std::sort(found.begin(), found.end());
        return found;
    }
    // The window an OpenGL context makes inside the editor's own: a window of the plug-in's in
    // another of its own, itself inside a window of another client's (the host's).
    bool EditorHoldsAnOpenGLWindow()
    {
        const std::vector<::Window> found = Descendants();
        const IgnoredXErrors ignored(mX);
        const auto inTree = [&](::Window window) { return std::binary_search(found.begin(), found.end(), window); };
        for (::Window window : found)
        {
            const ::Window parent = ParentOf(mX, window);
            if (!inTree(parent) || (parent & kClientOfId) != (window & kClientOfId))
                continue;
            const ::Window grandparent = ParentOf(mX, parent);
            if (inTree(grandparent) && (grandparent & kClientOfId) != (parent & kClientOfId))
                return true;
        }
        return false;
    }
    ::Window FocusedWindow()
    {
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus(mX, &focused, &revert);
        return focused;
    }
    // The host gives its plug-in area the key focus, as a click on its window would.
    void FocusThePlugInArea()
    {
        mWindow->toFront(true);
        for (juce::Component* child : mEditor->getChildren())
            if (child->getWantsKeyboardFocus())
                child->grabKeyboardFocus();
    }

    Display* mX = XOpenDisplay(nullptr);
};

TEST_F(HideShowInHostTest, AfterAHideAndShowTheEditorDrawsAnswersClicksAndTakesTheKeyFocusNeedsDisplay)
{
    juce::String error;
    const std::optional<DemoHost::SLayoutConstants> layout = DemoHost::ReadLayoutConstants(
        juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
    ASSERT_TRUE(layout.has_value()) << error;
    const DemoHost::SLayoutConstants& c = *layout;
    DemoHost::XPointer clicker;
    ASSERT_TRUE(mX != nullptr && clicker.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";

    const int boxLeft = static_cast<int>((c.Number("EDITOR_W") - c.Number("ABOUT_W")) / 2);
    const int boxTop = static_cast<int>((c.Number("EDITOR_H") - c.Number("ABOUT_H")) / 2);
    const juce::Point<int> darkened(100, 100);
    // The margin's top right corner lies over the Envelope panel's rows, which a software
    // paint fills (the filter's OpenGL screen at its left may still be black).
    const juce::Point<int> margin(boxLeft + static_cast<int>(c.Number("ABOUT_W")) - 10, boxTop + 10);
    const juce::Point<int> about(static_cast<int>(c.Number("EDITOR_W") - c.Number("GAP") - c.Number("ABOUT_SIDE") / 2),
                                 static_cast<int>(c.Number("HEADER_H") / 2));
    const auto painted = [&](juce::Colour& at, juce::Colour& inMargin) {
        at = PixelAt(darkened.x, darkened.y);
        inMargin = PixelAt(margin.x, margin.y);
        return (at.getARGB() & 0xFFFFFFu) != 0 && (inMargin.getARGB() & 0xFFFFFFu) != 0;
    };
    juce::Colour darkenedBefore;
    juce::Colour marginBefore;
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return painted(darkenedBefore, marginBefore); })) << "the editor never painted";
    // The first editor of a process paints in software until the probe of the OpenGL driver
    // has ended, then draws through a context whose window it adds: where the test programs
    // accept the software rasteriser, the editor before the hide is the one with that window.
    const char* rasteriser = std::getenv("VEXO_OPENGL_SOFTWARE_RASTERISER");
    if (rasteriser != nullptr && std::string(rasteriser) == "1")
    {
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return EditorHoldsAnOpenGLWindow(); }))
            << "the editor never drew through OpenGL; windows " << Describe(mX, Descendants());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return painted(darkenedBefore, marginBefore); }))
            << "the editor never painted through OpenGL";
    }
    const std::vector<::Window> shown = Descendants();

    // The key focus the host gives its plug-in area reaches a window of the editor's.
    const auto editorHasTheFocus = [&](const std::vector<::Window>& kept) {
        FocusThePlugInArea();
        return TestWaits::PumpUntil(
            [&] {
                const std::vector<::Window> now = Descendants();
                const ::Window focused = FocusedWindow();
                return std::binary_search(now.begin(), now.end(), focused) &&
                       !std::binary_search(kept.begin(), kept.end(), focused);
            });
    };

    mWindow->setVisible(false);
    std::vector<::Window> hidden;
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        hidden = Descendants();
        return hidden.size() < shown.size();
    })) << "the editor's window stays while hidden (" << static_cast<int>(shown.size()) << " windows)";
    EXPECT_FALSE(hidden.empty());
    EXPECT_TRUE(std::includes(shown.begin(), shown.end(), hidden.begin(), hidden.end()))
        << "the host's window changed the children it keeps";

    mWindow->setVisible(true);
    juce::Colour darkenedAgain;
    juce::Colour marginAgain;
    std::vector<::Window> again;
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        const std::vector<::Window> now = Descendants();
        again = now;
        return now.size() == shown.size() && std::includes(now.begin(), now.end(), hidden.begin(), hidden.end()) &&
               painted(darkenedAgain, marginAgain) && NearColour(darkenedAgain, darkenedBefore) &&
               NearColour(marginAgain, marginBefore);
    })) << "shown again: " << darkenedAgain.toDisplayString(true) << " where " << darkenedBefore.toDisplayString(true)
        << " was; windows " << Describe(mX, again) << " where " << Describe(mX, shown) << " were, "
        << Describe(mX, hidden) << " while hidden; " << CoveredBy(darkened);

    // A click on About shows its box (a click another test's window took is made again).
    clicker.Click(mWindow->getWindowHandle(), about.x, about.y);
    bool boxShown = false;
    for (int attempt = 1; attempt < 4 && !boxShown; ++attempt)
    {
        boxShown = TestWaits::PumpUntil(
            [&] { return NearColour(PixelAt(margin.x, margin.y), c.Colour("BG_TITLEBAR")); }, std::chrono::seconds(5));
        if (!boxShown)
            clicker.Click(mWindow->getWindowHandle(), about.x, about.y);
    }
    EXPECT_TRUE(boxShown) << "the box's margin " << PixelAt(margin.x, margin.y).toDisplayString(true) << "; "
                          << CoveredBy(about);

    EXPECT_TRUE(editorHasTheFocus(hidden)) << "the key focus is on window " << FocusedWindow()
                                           << ", not one of the editor's";
}
} // namespace
