/*
 * Opens a display connection of its own, creates a child window in the host's window and hooks the
 * connection's descriptor into JUCE's event loop. Events then drain in one place, which passes key
 * focus, size changes and XEmbed messages on to the client window and reports focus and mapping
 * changes through the callback. The stored size tells a resize made here from one the host made. A
 * zero window or client means there is none, and most steps check for that first.
 */
#include "wrapperlib/src/GUI/X11HolderWindow.h"

#include "wrapperlib/src/GUI/X11QuietErrors.h"

#include "basictools/Log.h"

// JUCE's X11 layer (the symbols it loaded) comes with its module header once the X headers are
// asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <exception>

namespace WrapperLib
{
namespace
{
// XEmbed's messages that the window inside hears as if it were the host's child.
constexpr long kWindowActivate = 1;
constexpr long kWindowDeactivate = 2;
constexpr long kFocusIn = 4;
constexpr long kFocusOut = 5;

::Display* AsDisplay(void* display)
{
    return static_cast<::Display*>(display);
}

// X refuses a window with a zero side, and a negative int would wrap to a huge unsigned value: 0
// and -5 both become 1.
unsigned int Extent(int size)
{
    return static_cast<unsigned int>(std::max(1, size));
}
} // namespace

X11HolderWindow::~X11HolderWindow()
{
    Close();
}

bool X11HolderWindow::Open(unsigned long hostWindow, int width, int height)
{
    Close();
    auto& x = *juce::X11Symbols::getInstance();
    ::Display* display = x.xOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    mDisplay = display;
    mWidth = width;
    mHeight = height;
    {
        const X11QuietErrors quiet(display);
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None; // the window inside draws everything
        attributes.border_pixel = 0;
        // Focus changes arrive through the first mask, size and mapping changes through the
        // second. Client messages need no mask.
        attributes.event_mask = FocusChangeMask | StructureNotifyMask;
        mWindow = x.xCreateWindow(display, hostWindow, 0, 0, Extent(width), Extent(height), 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
        mXEmbedAtom = x.xInternAtom(display, "_XEMBED", False);
        const ::Atom info = x.xInternAtom(display, "_XEMBED_INFO", False);
        // Version 0, mapped: as the toolkit's own windows announce themselves.
        const unsigned long values[2] = {0, 1};
        // Xlib takes format 32 data as an array of longs, even where a long has 64 bits.
        x.xChangeProperty(display, mWindow, info, info, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(values), 2);
        x.xMapWindow(display, mWindow);
    }
    XWindowAttributes check{};
    bool made = false;
    {
        const X11QuietErrors quiet(display);
        // The create call returns an id before the server has answered, so a nonzero id proves
        // nothing. This query waits for a reply and gives 0 when the window was not made.
        made = mWindow != 0 && x.xGetWindowAttributes(display, mWindow, &check) != 0;
    }
    if (!made)
    {
        // Cleared so that Close skips destroying a window that does not exist and just drops the
        // connection.
        mWindow = 0;
        Close();
        return false;
    }
    mFd = x.xConnectionNumber(display);
    juce::LinuxEventLoop::registerFdCallback(mFd, [this](int) { OnReadable(); });
    // The query above may already have moved the map event into Xlib's queue, where the descriptor
    // no longer signals it. The change callback can therefore run before Open returns.
    OnReadable();
    return true;
}

void X11HolderWindow::Close()
{
    // Unregistered before the connection closes, since the callback captures this object and the
    // system may reuse the descriptor's number.
    if (mFd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback(mFd);
    mFd = -1;
    if (mDisplay != nullptr)
    {
        auto& x = *juce::X11Symbols::getInstance();
        if (mWindow != 0)
        {
            const X11QuietErrors quiet(mDisplay);
            // X destroys subwindows along with their parent, so a client still inside goes too.
            x.xDestroyWindow(AsDisplay(mDisplay), mWindow);
        }
        x.xCloseDisplay(AsDisplay(mDisplay));
    }
    mDisplay = nullptr;
    mWindow = 0;
    mClient = 0;
}

void X11HolderWindow::SetSize(int width, int height)
{
    if (mDisplay == nullptr || mWindow == 0 || (width == mWidth && height == mHeight))
        return;
    // Stored before the request: after a call with 800 by 600, the resulting ConfigureNotify
    // matches and is not taken for a resize by the host.
    mWidth = width;
    mHeight = height;
    {
        const X11QuietErrors quiet(mDisplay);
        juce::X11Symbols::getInstance()->xResizeWindow(AsDisplay(mDisplay), mWindow, Extent(width), Extent(height));
    }
    // The round trip may have read events that the descriptor no longer announces.
    OnReadable();
}

void X11HolderWindow::SetClient(unsigned long window)
{
    mClient = window;
    // The holder may have had the focus before this client came, in which case no new FocusIn
    // would follow.
    FocusClientIfHeld();
    OnReadable();
}

void X11HolderWindow::FocusClientIfHeld()
{
    if (mDisplay == nullptr || mWindow == 0 || mClient == 0)
        return;
    auto& x = *juce::X11Symbols::getInstance();
    ::Display* display = AsDisplay(mDisplay);
    const X11QuietErrors quiet(display);
    ::Window focused = 0;
    int revert = 0;
    x.xGetInputFocus(display, &focused, &revert);
    // The host gave its key focus to the window it holds: the keys belong to the window inside.
    if (focused == mWindow)
        x.xSetInputFocus(display, mClient, RevertToParent, CurrentTime);
}

void X11HolderWindow::OnReadable()
{
    try
    {
        auto& x = *juce::X11Symbols::getInstance();
        ::Display* display = AsDisplay(mDisplay);
        bool focusIn = false;
        bool changed = false;
        // One wake-up can stand for several events, so the queue is emptied. After Close the
        // display is null and nothing is read.
        while (display != nullptr && x.xPending(display) > 0)
        {
            XEvent event{};
            x.xNextEvent(display, &event);
            if (event.xany.window != mWindow)
                continue;
            changed = changed || event.type == FocusIn || event.type == FocusOut || event.type == MapNotify ||
                      event.type == UnmapNotify;
            if (event.type == FocusIn)
                focusIn = true;
            else if (event.type == ConfigureNotify && mClient != 0 &&
                     (event.xconfigure.width != mWidth || event.xconfigure.height != mHeight))
            {
                // The host sized the window it holds: the window inside follows, as it would
                // if the host held it directly.
                mWidth = event.xconfigure.width;
                mHeight = event.xconfigure.height;
                const X11QuietErrors quiet(display);
                x.xResizeWindow(display, mClient, Extent(mWidth), Extent(mHeight));
            }
            else if (event.type == ClientMessage && event.xclient.message_type == mXEmbedAtom &&
                     event.xclient.format == 32 && mClient != 0)
            {
                const long opcode = event.xclient.data.l[1];
                if (opcode == kFocusIn)
                    FocusClientIfHeld(); // before the message: the window inside checks that it has the focus
                if (opcode == kFocusIn || opcode == kFocusOut || opcode == kWindowActivate ||
                    opcode == kWindowDeactivate)
                {
                    XEvent forwarded = event;
                    // Only the destination changes; the copy keeps the time, opcode and detail the
                    // host sent.
                    forwarded.xclient.window = mClient;
                    const X11QuietErrors quiet(display);
                    x.xSendEvent(display, mClient, False, NoEventMask, &forwarded);
                }
            }
        }
        if (focusIn)
            FocusClientIfHeld();
        // One call covers the whole batch, after the focus has been handed on.
        if (changed && mOnChange)
            mOnChange();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "X11HolderWindow: ", error.what());
    }
}
} // namespace WrapperLib
