/*
 * Serves a view's descriptors and timers from the host's idle calls. Registrations fill mHandlers
 * and mTimers; Idle polls the descriptors without waiting, then runs the timers that have come
 * due. Both passes walk copies and look an entry up again before calling it, because a handler may
 * change the registrations while it runs. Nothing is locked, so registrations and Idle have to
 * come from one thread.
 */
#include "platform/vst2/Vst2RunLoop.h"

#include "basictools/Log.h"

#include <algorithm>

namespace Vst2
{
using Steinberg::kResultFalse;
using Steinberg::kResultTrue;

RunLoop::RunLoop(Clock clock) : mClock(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now))
{
    // Room for the most entries the limits allow, so neither a registration nor an idle call has
    // to grow a list.
    mHandlers.reserve(kMostHandlers);
    mTimers.reserve(kMostTimers);
    mPolled.reserve(kMostHandlers);
    mServed.reserve(kMostHandlers);
    mDueTimers.reserve(kMostTimers);
}

Steinberg::tresult PLUGIN_API RunLoop::registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                            Steinberg::Linux::FileDescriptor fd)
{
    // poll ignores negative descriptors, so such an entry would never be served.
    if (handler == nullptr || fd < 0)
        return kResultFalse;
    // Repeating a pair succeeds without a second entry, which would call the handler twice per
    // pass. One handler may still register several descriptors.
    if (IsRegistered(handler, fd))
        return kResultTrue;
    if (mHandlers.size() >= kMostHandlers)
    {
        CLog::Instance()->Log("gui", CLog::kError, "VST2 run loop: more than ", kMostHandlers,
                              " descriptors registered; descriptor ", fd, " refused");
        return kResultFalse;
    }
    mHandlers.push_back({handler, fd});
    return kResultTrue;
}

Steinberg::tresult PLUGIN_API RunLoop::unregisterEventHandler(Steinberg::Linux::IEventHandler* handler)
{
    // Every descriptor of the handler goes at once; an unchanged size means it had none.
    const auto size = mHandlers.size();
    mHandlers.erase(std::remove_if(mHandlers.begin(), mHandlers.end(),
                                   [handler](const SHandler& entry) { return entry.mHandler == handler; }),
                    mHandlers.end());
    return mHandlers.size() != size ? kResultTrue : kResultFalse;
}

Steinberg::tresult PLUGIN_API RunLoop::registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                     Steinberg::Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
        return kResultFalse;
    const std::chrono::milliseconds period(milliseconds);
    // A handler has one timer: registering it again restarts it with the new period. This comes
    // before the limit check, so a full list still accepts the change.
    for (STimer& timer : mTimers)
        if (timer.mHandler == handler)
        {
            timer.mPeriod = period;
            timer.mDue = mClock() + period;
            return kResultTrue;
        }
    if (mTimers.size() >= kMostTimers)
    {
        CLog::Instance()->Log("gui", CLog::kError, "VST2 run loop: more than ", kMostTimers,
                              " timers registered; one more refused");
        return kResultFalse;
    }
    mTimers.push_back({handler, period, mClock() + period});
    return kResultTrue;
}

Steinberg::tresult PLUGIN_API RunLoop::unregisterTimer(Steinberg::Linux::ITimerHandler* handler)
{
    const auto size = mTimers.size();
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(),
                                 [handler](const STimer& entry) { return entry.mHandler == handler; }),
                  mTimers.end());
    return mTimers.size() != size ? kResultTrue : kResultFalse;
}

void RunLoop::Idle()
{
    // A nested pass would clear the scratch lists the outer one is still walking.
    if (mIdling)
        return;
    mIdling = true;
    ServeDescriptors();
    ServeTimers();
    mIdling = false;
}

bool RunLoop::IsRegistered(const Steinberg::Linux::IEventHandler* handler, int fd) const
{
    return std::any_of(mHandlers.begin(), mHandlers.end(),
                       [&](const SHandler& entry) { return entry.mHandler == handler && entry.mFd == fd; });
}

bool RunLoop::IsRegistered(const Steinberg::Linux::ITimerHandler* handler) const
{
    return std::any_of(mTimers.begin(), mTimers.end(), [&](const STimer& entry) { return entry.mHandler == handler; });
}

void RunLoop::ServeDescriptors()
{
    if (mHandlers.empty())
        return;
    mPolled.clear();
    mServed.clear();
    for (const SHandler& entry : mHandlers)
        mPolled.push_back({entry.mFd, POLLIN, 0});
    // Filled in the same order as mPolled, so one index names the same entry in both. It is a copy
    // because handlers may change mHandlers during the loop.
    mServed.assign(mHandlers.begin(), mHandlers.end());
    // The zero timeout keeps the GUI thread from waiting. Nothing ready and a failed poll both end
    // the pass; the next idle call polls again.
    if (::poll(mPolled.data(), mPolled.size(), 0) <= 0)
        return;
    for (size_t index = 0; index < mPolled.size(); ++index)
    {
        const SHandler& entry = mServed[index];
        const short events = mPolled[index].revents;
        if ((events & POLLNVAL) != 0)
        {
            // A closed descriptor would poll ready at every idle call: it goes.
            CLog::Instance()->Log("gui", CLog::kError, "VST2 run loop: descriptor ", entry.mFd,
                                  " is not open; dropped");
            // Only this pair goes, not the handler's other descriptors. entry refers to mServed,
            // so shifting mHandlers leaves it intact.
            mHandlers.erase(std::remove_if(mHandlers.begin(), mHandlers.end(),
                                           [&](const SHandler& kept) {
                                               return kept.mHandler == entry.mHandler && kept.mFd == entry.mFd;
                                           }),
                            mHandlers.end());
            continue;
        }
        // A handler served before may have unregistered this one.
        if ((events & (POLLIN | POLLHUP | POLLERR)) != 0 && IsRegistered(entry.mHandler, entry.mFd))
            entry.mHandler->onFDIsSet(entry.mFd);
    }
}

void RunLoop::ServeTimers()
{
    const TimePoint now = mClock();
    mDueTimers.clear();
    for (STimer& timer : mTimers)
        if (now >= timer.mDue)
        {
            // The next due time counts from now, so missed ticks are not made up: a 20 ms timer
            // due at 100 and served at 170 is next due at 190. It is set before onTimer runs, so a
            // new period registered from inside the callback stands.
            timer.mDue = now + timer.mPeriod;
            mDueTimers.push_back(timer);
        }
    // onTimer may remove its own timer or another one that is due, hence the copies and the check
    // before each call.
    for (const STimer& timer : mDueTimers)
        if (IsRegistered(timer.mHandler))
            timer.mHandler->onTimer();
}

Steinberg::tresult PLUGIN_API RunLoop::queryInterface(const Steinberg::TUID iid, void** object)
{
    if (object == nullptr)
        return Steinberg::kInvalidArgument;
    // The pointer goes out without an addRef, since the count is fixed at 1 and release frees
    // nothing.
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IRunLoop::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
    {
        *object = static_cast<Steinberg::Linux::IRunLoop*>(this);
        return Steinberg::kResultOk;
    }
    *object = nullptr;
    return Steinberg::kNoInterface;
}
} // namespace Vst2
