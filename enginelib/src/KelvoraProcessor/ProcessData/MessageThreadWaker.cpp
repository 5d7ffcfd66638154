#include "enginelib/src/KelvoraProcessor/ProcessData/MessageThreadWaker.h"

#include "basictools/Log.h"

#include <juce_events/juce_events.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>

namespace WrapperLib
{
MessageThreadWaker::MessageThreadWaker(std::function<void()> onWake) : mOnWake(std::move(onWake))
{
    mFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (mFd < 0)
    {
        CLog::Instance()->Log("message", CLog::kError, "no event descriptor for the message thread: ",
                              std::strerror(errno));
        return;
    }
    juce::LinuxEventLoop::registerFdCallback(mFd, [this](int) { OnReadable(); });
}

MessageThreadWaker::~MessageThreadWaker()
{
    if (mFd < 0)
        return;
    juce::LinuxEventLoop::unregisterFdCallback(mFd);
    ::close(mFd);
}

void MessageThreadWaker::Wake() const noexcept
{
    if (mFd < 0)
        return;
    const uint64_t one = 1;
    // Only a counter at its maximum refuses the write, and that one wakes the reader anyway.
    [[maybe_unused]] const ssize_t written = ::write(mFd, &one, sizeof one);
}

void MessageThreadWaker::OnReadable() const
{
    uint64_t count = 0;
    // Empties the counter: the descriptor stays quiet until the next wake.
    [[maybe_unused]] const ssize_t read = ::read(mFd, &count, sizeof count);
    // Called from JUCE's event loop (or the host's): nothing may leave it.
    try
    {
        if (mOnWake)
            mOnWake();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("message", CLog::kError, "message thread wake: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("message", CLog::kError, "message thread wake: unknown exception");
    }
}
} // namespace WrapperLib
