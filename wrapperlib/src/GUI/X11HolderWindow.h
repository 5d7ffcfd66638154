#pragma once

// A plain X window of our own that the host's window holds for as long as the editor is
// attached; the toolkit's window of the editor lives inside it. The toolkit's window can then go
// while the host hides the editor (and its repaint timer with it, which ticks at the display's
// rate for as long as the window lives) and come back when it is shown, while the host keeps the
// same child: hosts that embed it take a child that goes for a closed editor.
//
// The holder speaks XEmbed to the host in the toolkit window's place: the key focus the host
// gives it and the host's focus and activation messages go on to the window inside.

#include <functional>

namespace WrapperLib
{
class X11HolderWindow
{
public:
    // Called on the message thread when the key focus enters or leaves the holder or the window
    // inside, and when the holder is mapped or unmapped.
    explicit X11HolderWindow(std::function<void()> onChange) : mOnChange(std::move(onChange)) {}
    ~X11HolderWindow();
    X11HolderWindow(const X11HolderWindow&) = delete;
    X11HolderWindow& operator=(const X11HolderWindow&) = delete;

    // Makes the holder, mapped, in the host's window at its top left corner; false without an
    // X server or with a host window that is gone (nothing is held then).
    bool Open(unsigned long hostWindow, int width, int height);
    void Close();
    bool IsOpen() const { return mWindow != 0; }
    unsigned long Handle() const { return mWindow; }
    void SetSize(int width, int height);
    // The toolkit's window inside; 0 while there is none.
    void SetClient(unsigned long window);
    unsigned long GetClient() const { return mClient; }

private:
    void OnReadable();
    void FocusClientIfHeld();

    std::function<void()> mOnChange;
    void* mDisplay = nullptr;
    int mFd = -1;
    unsigned long mWindow = 0;
    unsigned long mClient = 0;
    unsigned long mXEmbedAtom = 0;
    int mWidth = 0;
    int mHeight = 0;
};
} // namespace WrapperLib
