#include "wrapperlib/src/GUI/PluginMessageThread.h"

#include "wrapperlib/src/GUI/HostRunLoop.h"

#include "basictools/Log.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace WrapperLib
{
namespace PluginMessageThread
{
namespace
{
// Bounds how long a descriptor JUCE registers meanwhile waits to be polled.
constexpr int kPollMilliseconds = 50;

struct SState
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    // The turn's holder (none when free) and how deep its calls nest.
    std::thread::id mOwner;
    int mDepth = 0;
    // Host calls waiting for the turn go before the plug-in's thread.
    int mWaitingHosts = 0;
    int mHostDriven = 0;
    int mUses = 0;
    int mControllers = 0;
    bool mStop = false;
    std::thread::id mServing;
    // Start and join of the thread, one at a time; the thread itself never takes it.
    std::mutex mLifecycle;
    std::thread mThread;
    // Wakes the thread from its poll to stop.
    int mWake = -1;
};

// Never destroyed: a host may close an effect while the process's statics go. Built in the
// library's own static storage, not on the heap: a host that unloads the library leaves no
// block behind for each load.
SState& State()
{
    alignas(SState) static unsigned char storage[sizeof(SState)];
    static SState* state = new (storage) SState();
    return *state;
}

// Under the mutex: nobody else turns the loop.
bool MayServe(const SState& state)
{
    return state.mHostDriven == 0 && state.mControllers <= state.mUses;
}

void MakeThisTheMessageThread()
{
    if (juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating())
        if (!messages->isThisTheMessageThread())
            messages->setCurrentThreadAsMessageThread();
}

// Without the turn: true once one of JUCE's descriptors can be read (the wake-up, the bound and
// a descriptor that is not open give false).
bool WaitForDescriptors(int wake, std::vector<pollfd>& polled)
{
    polled.clear();
    for (int fd : HostRunLoop::RegisteredDescriptors())
        polled.push_back({fd, POLLIN, 0});
    polled.push_back({wake, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), kPollMilliseconds) <= 0)
        return false;
    if ((polled.back().revents & POLLIN) != 0)
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(wake, &count, sizeof(count));
    }
    polled.pop_back();
    return std::any_of(polled.begin(), polled.end(),
                       [](const pollfd& entry) { return (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0; });
}

void Serve(int wake)
{
    SState& state = State();
    std::vector<pollfd> polled;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(state.mMutex);
            state.mChanged.wait(lock, [&state] { return state.mStop || MayServe(state); });
            if (state.mStop)
                return;
        }
        if (!WaitForDescriptors(wake, polled))
            continue;
        {
            std::unique_lock<std::mutex> lock(state.mMutex);
            state.mChanged.wait(lock, [&state] {
                return state.mStop ||
                       (state.mOwner == std::thread::id() && state.mWaitingHosts == 0 && MayServe(state));
            });
            if (state.mStop)
                return;
            state.mOwner = std::this_thread::get_id();
            state.mDepth = 1;
        }
        // This thread becomes JUCE's message thread as it serves.
        HostRunLoop::ServeReadyDescriptors();
        {
            const std::lock_guard<std::mutex> lock(state.mMutex);
            state.mOwner = std::thread::id();
            state.mDepth = 0;
        }
        state.mChanged.notify_all();
    }
}

void ServeAndCatch(int wake)
{
    try
    {
        Serve(wake);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Plug-in message thread ended: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Plug-in message thread ended: unknown exception");
    }
    // A thread that ends early gives the turn back.
    SState& state = State();
    {
        const std::lock_guard<std::mutex> lock(state.mMutex);
        if (state.mOwner == std::this_thread::get_id())
        {
            state.mOwner = std::thread::id();
            state.mDepth = 0;
        }
    }
    state.mChanged.notify_all();
}
} // namespace

Use::Use()
{
    SState& state = State();
    const std::lock_guard<std::mutex> lifecycle(state.mLifecycle);
    {
        const std::lock_guard<std::mutex> lock(state.mMutex);
        if (state.mUses++ > 0)
            return;
        state.mStop = false;
    }
    state.mWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    try
    {
        state.mThread = std::thread(&ServeAndCatch, state.mWake);
    }
    catch (const std::system_error& error)
    {
        // The host's editor idle calls still serve the loop.
        CLog::Instance()->Log("gui", CLog::kError, "Plug-in message thread not started: ", error.what());
        return;
    }
    const std::lock_guard<std::mutex> lock(state.mMutex);
    state.mServing = state.mThread.get_id();
}

Use::~Use()
{
    SState& state = State();
    const std::lock_guard<std::mutex> lifecycle(state.mLifecycle);
    {
        const std::lock_guard<std::mutex> lock(state.mMutex);
        if (--state.mUses > 0)
            return;
        state.mStop = true;
        state.mServing = std::thread::id();
    }
    state.mChanged.notify_all();
    if (state.mWake >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(state.mWake, &one, sizeof(one));
    }
    if (state.mThread.joinable())
    {
        if (state.mThread.get_id() == std::this_thread::get_id())
            state.mThread.detach();
        else
            state.mThread.join();
    }
    if (state.mWake >= 0)
        ::close(state.mWake);
    state.mWake = -1;
    MakeThisTheMessageThread();
}

void EnterHostCall()
{
    SState& state = State();
    const std::thread::id self = std::this_thread::get_id();
    bool served = false;
    {
        std::unique_lock<std::mutex> lock(state.mMutex);
        if (state.mOwner == self)
        {
            ++state.mDepth;
            return;
        }
        ++state.mWaitingHosts;
        state.mChanged.wait(lock, [&state] { return state.mOwner == std::thread::id(); });
        --state.mWaitingHosts;
        state.mOwner = self;
        state.mDepth = 1;
        served = state.mServing != std::thread::id();
    }
    // JUCE's message thread may be the plug-in's: for this call it is the host's.
    if (served)
        MakeThisTheMessageThread();
}

void LeaveHostCall()
{
    SState& state = State();
    {
        const std::lock_guard<std::mutex> lock(state.mMutex);
        if (state.mOwner != std::this_thread::get_id() || --state.mDepth > 0)
            return;
        state.mOwner = std::thread::id();
        state.mDepth = 0;
    }
    state.mChanged.notify_all();
}

HostDriven::HostDriven()
{
    SState& state = State();
    const std::lock_guard<std::mutex> lock(state.mMutex);
    ++state.mHostDriven;
}

HostDriven::~HostDriven()
{
    SState& state = State();
    {
        const std::lock_guard<std::mutex> lock(state.mMutex);
        --state.mHostDriven;
    }
    state.mChanged.notify_all();
}

ControllerLife::ControllerLife()
{
    SState& state = State();
    const std::lock_guard<std::mutex> lock(state.mMutex);
    ++state.mControllers;
}

ControllerLife::~ControllerLife()
{
    SState& state = State();
    {
        const std::lock_guard<std::mutex> lock(state.mMutex);
        --state.mControllers;
    }
    state.mChanged.notify_all();
}
} // namespace PluginMessageThread
} // namespace WrapperLib
