/*
 * Keeps a second X connection, opened on the first nonzero Watch, and turns its structure events
 * into at most one call of each callback per wake-up. Watch stores the window and SelectAncestors
 * asks for events along its parent chain; the event loop then runs OnReadable when the descriptor
 * has data. After a reparent the chain is selected anew before the callbacks run, so they find the
 * new ancestors already watched. Close undoes everything and leaves the object ready for another
 * Watch.
 */
#include "wrapperlib/src/GUI/X11MapWatcher.h"

#include "wrapperlib/src/GUI/X11QuietErrors.h"

#include "basictools/Log.h"

// JUCE's X11 layer (the symbols it loaded) comes with its module header once the X headers are
// asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <exception>

namespace WrapperLib
{
namespace
{
::Display* AsDisplay(void* display)
{
    return static_cast<::Display*>(display);
}
} // namespace

X11MapWatcher::X11MapWatcher(std::function<void()> onChange, std::function<void()> onMove)
    : mOnChange(std::move(onChange)), mOnMove(std::move(onMove))
{
}

X11MapWatcher::~X11MapWatcher()
{
    Close();
}

void X11MapWatcher::Close()
{
    // The descriptor leaves the event loop before the display closes, since closing frees its
    // number for reuse and the callback captures this object.
    if (mFd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback(mFd);
    mFd = -1;
    if (mDisplay != nullptr)
        juce::X11Symbols::getInstance()->xCloseDisplay(AsDisplay(mDisplay));
    mDisplay = nullptr;
    mWindow = 0;
    mSelected.clear();
}

bool X11MapWatcher::Watch(unsigned long window)
{
    if (window == 0)
    {
        Close();
        return true;
    }
    if (mDisplay == nullptr)
    {
        ::Display* display = juce::X11Symbols::getInstance()->xOpenDisplay(nullptr);
        if (display == nullptr)
            return false;
        mDisplay = display;
        mFd = juce::X11Symbols::getInstance()->xConnectionNumber(display);
        juce::LinuxEventLoop::registerFdCallback(mFd, [this](int) { OnReadable(); });
    }
    // A later call with another window reuses the open connection; SelectAncestors drops the old
    // selections first.
    mWindow = window;
    SelectAncestors();
    return true;
}

void X11MapWatcher::SelectAncestors()
{
    auto& x = *juce::X11Symbols::getInstance();
    ::Display* display = AsDisplay(mDisplay);
    // A window in the chain can vanish between two requests; its error is then dropped.
    const X11QuietErrors quiet(display);
    // Windows no longer above the watched one (a reparent) are left first.
    for (unsigned long each : mSelected)
        x.xSelectInput(display, each, NoEventMask);
    mSelected.clear();
    ::Window current = mWindow;
    while (current != 0)
    {
        x.xSelectInput(display, current, StructureNotifyMask);
        mSelected.push_back(current);
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        // Zero means the query failed, as for a destroyed window: the climb ends and the windows
        // selected so far stay in mSelected.
        if (x.xQueryTree(display, current, &root, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            x.xFree(children);
        // The root itself is never selected.
        if (parent == root)
            break;
        current = parent;
    }
}

bool X11MapWatcher::IsShown()
{
    if (!IsWatching())
        return true;
    ::Display* display = AsDisplay(mDisplay);
    XWindowAttributes attributes{};
    const X11QuietErrors quiet(display);
    // IsViewable: the window and every ancestor are mapped.
    const Status status = juce::X11Symbols::getInstance()->xGetWindowAttributes(display, mWindow, &attributes);
    // A failed query, for instance on a destroyed window, counts as not shown.
    return status != 0 && attributes.map_state == IsViewable;
}

void X11MapWatcher::OnReadable()
{
    try
    {
        auto& x = *juce::X11Symbols::getInstance();
        ::Display* display = AsDisplay(mDisplay);
        bool changed = false;
        bool reparented = false;
        bool moved = false;
        // Runs until nothing is pending, because events Xlib has already read into its queue no
        // longer make the descriptor readable.
        while (display != nullptr && x.xPending(display) > 0)
        {
            XEvent event{};
            x.xNextEvent(display, &event);
            changed = changed || event.type == MapNotify || event.type == UnmapNotify ||
                      event.type == ReparentNotify || event.type == DestroyNotify;
            reparented = reparented || event.type == ReparentNotify;
            moved = moved || event.type == ConfigureNotify;
        }
        if (reparented && IsWatching())
            SelectAncestors();
        if (changed && mOnChange)
            mOnChange();
        // A reparent counts as a move too, so it fires both callbacks.
        if ((moved || reparented) && mOnMove)
            mOnMove();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "X11MapWatcher: ", error.what());
    }
}
} // namespace WrapperLib
