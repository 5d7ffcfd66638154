/*
 * Counts damage reports for one X window on a background thread, over a display connection that
 * only this object uses. The constructor prepares the connection, pipe and damage object before
 * starting the thread; from then on the thread alone touches the connection until the destructor
 * has joined it. Writing to the pipe ends the thread's wait, which has no timeout.
 */
#include "FrameCounter.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

namespace EditorHostBench
{
FrameCounter::FrameCounter(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    mDisplay = display;
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &mEventBase, &errorBase) || ::pipe(mWakePipe) != 0)
        return;
    mDamage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // What the window held before is no frame of the count.
    XSync(display, False);
    XDamageSubtract(display, mDamage, 0, 0);
    // True throws away events already queued, so a report caused by the earlier contents cannot
    // raise the count.
    XSync(display, True);
    mCounting = true;
    mThread = std::thread([this] { Run(); });
}

FrameCounter::~FrameCounter()
{
    if (mThread.joinable())
    {
        const char stop = 0;
        (void)::write(mWakePipe[1], &stop, 1);
        mThread.join();
    }
    auto* display = static_cast<Display*>(mDisplay);
    if (display != nullptr)
    {
        if (mDamage != 0)
            XDamageDestroy(display, mDamage);
        XCloseDisplay(display);
    }
    for (int fd : mWakePipe)
        if (fd >= 0)
            ::close(fd);
}

// The counter's own connection, served on its own thread: the host's message loop never sees it.
void FrameCounter::Run()
{
    auto* display = static_cast<Display*>(mDisplay);
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {mWakePipe[0], POLLIN, 0}};
    for (;;)
    {
        // Empties Xlib's own queue before waiting: events already read from the socket would not
        // wake poll.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == mEventBase + XDamageNotify)
            {
                XDamageSubtract(display, mDamage, 0, 0);
                ++mCount;
            }
        }
        XFlush(display);
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
            return;
    }
}
} // namespace EditorHostBench
