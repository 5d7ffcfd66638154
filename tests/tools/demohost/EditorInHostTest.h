#pragma once

// The built bundle's editor in JUCE's VST3 host as a user meets it: clicks made through the X
// server's test extension, what the screen shows read back from the X server.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "HostWindow.h"
#include "HostedPluginTest.h"
#include "WindowPixels.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

#include <memory>

namespace DemoHost
{
// Clicks through the X server's own input path (its test extension): the pointer moves and the
// button goes down and up as a user's would, and the server delivers them to the window under
// the pointer, the plug-in's own, with real times. A connection of the test's own.
class XClicker
{
public:
    XClicker() : mDisplay(XOpenDisplay(nullptr))
    {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        mHasTest = mDisplay != nullptr && XTestQueryExtension(mDisplay, &event, &error, &major, &minor);
    }
    ~XClicker()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    XClicker(const XClicker&) = delete;
    XClicker& operator=(const XClicker&) = delete;

    bool IsOpen() const { return mHasTest; }

    // A left click at (x, y) of the window.
    void Click(void* nativeWindow, int x, int y)
    {
        const auto window = static_cast<::Window>(reinterpret_cast<uintptr_t>(nativeWindow));
        const ::Window root = DefaultRootWindow(mDisplay);
        int rootX = x;
        int rootY = y;
        ::Window child = 0;
        XTranslateCoordinates(mDisplay, window, root, x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(mDisplay, Button1, True, CurrentTime);
        XTestFakeButtonEvent(mDisplay, Button1, False, CurrentTime);
        XFlush(mDisplay);
    }

private:
    Display* mDisplay;
    bool mHasTest = false;
};

class EditorInHostTest : public HostedPluginTest
{
protected:
    void TearDown() override
    {
        // The plug-in's window is a child of the host's: it goes first.
        mEditor.reset();
        mWindow.reset();
        HostedPluginTest::TearDown();
    }

    // The bundle's editor shown in a host window at the screen's origin.
    bool OpenEditor()
    {
        juce::AudioPluginInstance* plugin = Load();
        if (plugin == nullptr)
            return false;
        mEditor.reset(plugin->createEditorIfNeeded());
        if (mEditor == nullptr)
        {
            ADD_FAILURE() << "the plug-in offers no editor";
            return false;
        }
        mWindow = std::make_unique<HostWindow>();
        mWindow->Show(*mEditor);
        return mWindow->getPeer() != nullptr;
    }

    juce::Colour PixelAt(int x, int y)
    {
        juce::String error;
        const juce::Image image = mReader.Read(mWindow->getWindowHandle(), {x, y, 1, 1}, error);
        EXPECT_TRUE(image.isValid()) << error;
        return image.isValid() ? image.getPixelAt(0, 0) : juce::Colour();
    }

    std::unique_ptr<juce::AudioProcessorEditor> mEditor;
    std::unique_ptr<HostWindow> mWindow;
    ScreenReader mReader;
    // The host's window sits at the screen's origin: no other test's window may cover it.
    UiTest::DisplayLock mLock;
};

} // namespace DemoHost
