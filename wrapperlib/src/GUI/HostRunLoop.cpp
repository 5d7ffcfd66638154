#include "wrapperlib/src/GUI/HostRunLoop.h"

#include "wrapperlib/src/GUI/X11WindowState.h"

#include "basictools/Log.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <exception>
#include <set>
#include <vector>

#include <poll.h>

namespace WrapperLib
{
// One handler for the process: JUCE's descriptors are process-wide, so they are given to one
// run loop at a time (the first known), whichever editor registered it.
class HostRunLoop::Handler : public Steinberg::Linux::IEventHandler, private juce::LinuxEventLoopInternal::Listener
{
public:
    static Handler& Instance()
    {
        static Handler* handler = new Handler(); // outlives every editor; never destroyed
        return *handler;
    }

    void Add(Steinberg::Linux::IRunLoop* loop)
    {
        // JUCE's event loop is made again with each new GUI runtime of the process: this
        // handler tells the current one it listens (a second registration is ignored).
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
        Refresh([this, loop] { mLoops.insert(loop); });
        MakeThisTheMessageThread();
    }

    void Remove(Steinberg::Linux::IRunLoop* loop)
    {
        Refresh([this, loop] {
            auto found = mLoops.find(loop);
            if (found != mLoops.end())
                mLoops.erase(found);
        });
    }

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override
    {
        try
        {
            MakeThisTheMessageThread();
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
            DeliverX11EventsReadAhead(fd);
        }
        catch (const std::exception& error)
        {
            CLog::Instance()->Log("gui", CLog::kError, "Host run loop: ", error.what());
        }
        catch (...)
        {
            CLog::Instance()->Log("gui", CLog::kError, "Host run loop: unknown exception");
        }
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IEventHandler::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = static_cast<Steinberg::Linux::IEventHandler*>(this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefCount; }
    Steinberg::uint32 PLUGIN_API release() override { return --mRefCount; }

private:
    Handler() = default;

    // The host's thread that serves the descriptors is JUCE's message thread.
    static void MakeThisTheMessageThread()
    {
        juce::MessageManager* messages = juce::MessageManager::getInstance();
        if (!messages->isThisTheMessageThread())
            messages->setCurrentThreadAsMessageThread();
    }

    void fdCallbacksChanged() override { Refresh([] {}); }

    // A round trip to the X server made outside the display's own callback (a timer's query of
    // the window, a paint's sync) reads the events that came meanwhile into Xlib's queue, and
    // the descriptor no longer announces them: a click would wait there for the next unrelated
    // X traffic, which an editor at rest never makes. They are handed over here instead.
    static void DeliverX11EventsReadAhead(int servedFd)
    {
        const int displayFd = JuceX11Descriptor();
        if (displayFd >= 0 && displayFd != servedFd && HasX11EventsReadAhead())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(displayFd);
    }

    // There is no call to drop one descriptor: all go, then all of today's come back.
    template <class Change>
    void Refresh(Change&& change)
    {
        if (mAttached != nullptr)
            mAttached->unregisterEventHandler(this);
        mAttached = nullptr;
        change();
        if (mLoops.empty())
            return;
        mAttached = *mLoops.begin();
        for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            mAttached->registerEventHandler(this, fd);
    }

    std::atomic<Steinberg::uint32> mRefCount{1};
    std::multiset<Steinberg::Linux::IRunLoop*> mLoops;
    Steinberg::Linux::IRunLoop* mAttached = nullptr;
};

HostRunLoop::HostRunLoop() = default;

HostRunLoop::~HostRunLoop()
{
    Detach();
}

void HostRunLoop::Attach(Steinberg::IPlugFrame* frame)
{
    Steinberg::Linux::IRunLoop* loop = nullptr;
    if (frame != nullptr &&
        frame->queryInterface(Steinberg::Linux::IRunLoop::iid, reinterpret_cast<void**>(&loop)) != Steinberg::kResultOk)
        loop = nullptr;
    if (loop == mRunLoop)
    {
        if (loop != nullptr)
            loop->release(); // already held from the first registration
        return;
    }
    Detach();
    if (loop == nullptr)
        return;
    mRunLoop = loop; // the reference queryInterface took is released by Detach
    Handler::Instance().Add(loop);
}

void HostRunLoop::Detach()
{
    if (mRunLoop == nullptr)
        return;
    Handler::Instance().Remove(mRunLoop);
    mRunLoop->release();
    mRunLoop = nullptr;
}

bool HostRunLoop::IsAttached() const
{
    return mRunLoop != nullptr;
}

std::vector<int> HostRunLoop::RegisteredDescriptors()
{
    return juce::LinuxEventLoopInternal::getRegisteredFds();
}

void HostRunLoop::ServeReadyDescriptors()
{
    std::vector<pollfd> ready;
    for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        ready.push_back({fd, POLLIN, 0});
    if (ready.empty() || ::poll(ready.data(), ready.size(), 0) <= 0)
        return;
    for (const pollfd& entry : ready)
        if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            Handler::Instance().onFDIsSet(entry.fd);
}
} // namespace WrapperLib
