#pragma once

// The pointer moved and its button pressed through the X server's own input path (its test
// extension), as a user's reach a window: the server delivers them to the window under the
// pointer with real times. A connection of the test's own.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdint>

namespace DemoHost
{
class XPointer
{
public:
    XPointer() : mDisplay(XOpenDisplay(nullptr))
    {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        mHasTest = mDisplay != nullptr && XTestQueryExtension(mDisplay, &event, &error, &major, &minor);
    }
    ~XPointer()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool IsOpen() const { return mHasTest; }

    // To (x, y) of the window.
    void MoveTo(void* nativeWindow, int x, int y)
    {
        const auto window = static_cast<::Window>(reinterpret_cast<uintptr_t>(nativeWindow));
        int rootX = x;
        int rootY = y;
        ::Window child = 0;
        XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), rootX, rootY, CurrentTime);
        XFlush(mDisplay);
    }
    // Whether the server has the pointer at (x, y) of the window: it has taken every motion
    // asked for before (the requests of one connection are served in order).
    bool IsAt(void* nativeWindow, int x, int y)
    {
        const auto window = static_cast<::Window>(reinterpret_cast<uintptr_t>(nativeWindow));
        ::Window root = 0;
        ::Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        return XQueryPointer(mDisplay, window, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask) != 0 &&
               windowX == x && windowY == y;
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(mDisplay, Button1, down ? True : False, CurrentTime);
        XFlush(mDisplay);
    }
    // One notch of the wheel under the pointer: the server's buttons 4 (up) and 5 (down).
    void Wheel(bool up)
    {
        const unsigned int button = up ? Button4 : Button5;
        XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
        XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
        XFlush(mDisplay);
    }
    // A left click at (x, y) of the window.
    void Click(void* nativeWindow, int x, int y)
    {
        MoveTo(nativeWindow, x, y);
        Button(true);
        Button(false);
    }

private:
    Display* mDisplay;
    bool mHasTest = false;
};
} // namespace DemoHost
