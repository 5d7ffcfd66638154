#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace DemoHost
{
// Reads what the X server shows at a window of ours (its native handle), from the screen at the
// window's place: what a user sees there, the child windows of other processes and their OpenGL
// frames included (Xvfb has no compositor). Its own connection to the display (DISPLAY).
class ScreenReader
{
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // False, with the reason, when no display could be opened.
    bool IsOpen(juce::String& error) const;
    // The area (x, y, width, height) of the window; an invalid image, with error set, when it
    // cannot be read (an area off the screen is refused, not read: that is an X error).
    juce::Image Read(void* nativeWindow, const juce::Rectangle<int>& area, juce::String& error);
    // Moves the pointer to a point of the window, as a user's hand would; false, with error
    // set, without a display.
    bool MovePointer(void* nativeWindow, juce::Point<int> point, juce::String& error);
    // Presses or releases the left button where the pointer is, as a user's hand would.
    bool SetLeftButton(bool down, juce::String& error);
    // Holds the left Ctrl key down or lets it go.
    bool SetControlKey(bool down, juce::String& error);
    // Presses and releases the key of that X name ("b", "B" with shift, "Down"), as a user's
    // hand would, to whichever window has the keyboard; false, with error set, for a name the
    // keyboard has no key for.
    bool TypeKey(const juce::String& name, juce::String& error);
    // The mapped top-level windows stacked above the window's own top-level that cover a point
    // of the window, as "x,y wxh" each: another process's window there hides what a test reads
    // and takes its clicks. Empty when none does.
    juce::String WindowsAbove(void* nativeWindow, juce::Point<int> point);

    // The first mapped top-level window (a child of the root) whose name is exactly that, as a
    // native handle; null when none is. Finds another toolkit's windows too (a plug-in's own
    // copy of JUCE makes its windows unseen by ours).
    void* FindTopLevelWindow(const juce::String& name);
    // The window's size; empty when it cannot be had.
    juce::Rectangle<int> SizeOf(void* nativeWindow);

private:
    struct SDisplay;
    std::unique_ptr<SDisplay> mDisplay;
};

// The window's pixels from (0, 0), width by height, through a reader of its own.
juce::Image ReadWindowPixels(void* nativeWindow, int width, int height, juce::String& error);

// Whether an X display can be opened (DISPLAY); error says why not.
bool HasXDisplay(juce::String& error);
} // namespace DemoHost
