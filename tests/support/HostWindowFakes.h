#pragma once

// The host's side of a plug-in editor on Linux, for tests under an X server
// (scripts/xvfb-run-with-atoms): the host's editor window, made by the test, and a plug frame
// whose run loop serves the plug-in's descriptors only when the test says so.

#include "DisplayLock.h"
#include "tests/support/Waits.h"

#include "pluginterfaces/gui/iplugview.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace HostFakes
{
// A host's run loop: descriptors are served only inside Serve.
class FakeFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* rect) override
    {
        mResizes.push_back(*rect);
        view->onSize(rect);
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override
    {
        mHandlers.emplace_back(handler, fd);
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override
    {
        std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> kept;
        for (const auto& entry : mHandlers)
            if (entry.first != handler)
                kept.push_back(entry);
        mHandlers = kept;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler*) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IPlugFrame::iid))
            *object = static_cast<Steinberg::IPlugFrame*>(this);
        else if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IRunLoop::iid))
            *object = static_cast<Steinberg::Linux::IRunLoop*>(this);
        else
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        ++mRefs;
        return Steinberg::kResultOk;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefs; }
    Steinberg::uint32 PLUGIN_API release() override { return --mRefs; }

    // Serves the registered descriptors for that long, as the host's GUI thread does.
    void Serve(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
            ServeOnce(5);
    }
    // Serves until the condition holds; false when it does not by the deadline.
    bool ServeUntil(const std::function<bool()>& condition)
    {
        return TestWaits::WaitUntil(condition, [this] { ServeOnce(5); }, TestWaits::kDeadline);
    }
    void ServeOnce(int timeoutMs)
    {
        const auto handlers = mHandlers;
        std::vector<pollfd> fds;
        for (const auto& entry : handlers)
            fds.push_back({entry.second, POLLIN, 0});
        if (fds.empty())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
            return;
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
            return;
        for (size_t i = 0; i < fds.size(); ++i)
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                handlers[i].first->onFDIsSet(fds[i].fd);
    }

    std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> mHandlers;
    std::vector<Steinberg::ViewRect> mResizes;
    int mRefs = 1;
};

// A top-level X window of the test's own, standing for the host's editor window. It holds the
// display lock for as long as it exists: no other test process's window may cover it.
class ParentWindow
{
public:
    ParentWindow(int width, int height)
    {
        mDisplay = XOpenDisplay(nullptr);
        if (mDisplay == nullptr)
            return;
        const int screen = DefaultScreen(mDisplay);
        mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), kScreenX, kScreenY, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, BlackPixel(mDisplay, screen),
                                      WhitePixel(mDisplay, screen));
        Map(true);
    }
    ~ParentWindow()
    {
        if (mDisplay == nullptr)
            return;
        XDestroyWindow(mDisplay, mWindow);
        XCloseDisplay(mDisplay);
    }
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    // Where the window stands on the screen.
    static constexpr int kScreenX = 20;
    static constexpr int kScreenY = 20;

    bool IsOpen() const { return mDisplay != nullptr; }
    void* Handle() const { return reinterpret_cast<void*>(mWindow); }
    // The colour the X server shows at a point of the window, its own and its children's
    // (Xvfb has no compositor), as 0xRRGGBB.
    unsigned long ReadPixel(int x, int y) const
    {
        XImage* image = XGetImage(mDisplay, mWindow, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
        XDestroyImage(image);
        return pixel;
    }
    // The mapped top-level windows stacked above this one that cover a point of it (another
    // process's window hides what the test reads there), as "x,y wxh" each.
    std::string WindowsAbove(int x, int y) const
    {
        std::string found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(mDisplay, DefaultRootWindow(mDisplay), &root, &parent, &children, &count) == 0)
            return found;
        bool above = false;
        for (unsigned int i = 0; i < count; ++i)
        {
            if (children[i] == mWindow)
            {
                above = true;
                continue;
            }
            XWindowAttributes a;
            if (!above || XGetWindowAttributes(mDisplay, children[i], &a) == 0 || a.map_state != IsViewable)
                continue;
            const int px = kScreenX + x, py = kScreenY + y;
            if (px >= a.x && px < a.x + a.width && py >= a.y && py < a.y + a.height)
                found += std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.width) + "x" +
                         std::to_string(a.height) + "; ";
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }
    void Map(bool mapped)
    {
        if (mapped)
            XMapWindow(mDisplay, mWindow);
        else
            XUnmapWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
    }

private:
    DisplayLock mLock; // first: taken before the window is made, given back after it is gone
    Display* mDisplay = nullptr;
    Window mWindow = 0;
};
} // namespace HostFakes
