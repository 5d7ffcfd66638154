#pragma once

// The run loop a VST2 host's editor window offers the plug-in's view on Linux. VST2 hosts
// have no run loop interface: they call the effect's idle opcode from their GUI thread, so the
// registered descriptors and timers are served there, a poll with no wait each time.

#include "pluginterfaces/gui/iplugview.h"

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace Vst2
{
class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    // Bounds what one view may register: a runaway registration must not grow the idle call.
    static constexpr size_t kMostHandlers = 64;
    static constexpr size_t kMostTimers = 64;

    // The clock is the steady clock unless a test gives its own.
    explicit RunLoop(Clock clock = {});
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Serves the descriptors that are ready and the timers that are due, once each. A call
    // made from inside a handler or timer returns at once.
    void Idle();

    size_t HandlerCount() const { return mHandlers.size(); }
    size_t TimerCount() const { return mTimers.size(); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    // Owned by the editor, which outlives every registration.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct SHandler
    {
        Steinberg::Linux::IEventHandler* mHandler;
        int mFd;
    };
    struct STimer
    {
        Steinberg::Linux::ITimerHandler* mHandler;
        std::chrono::milliseconds mPeriod;
        TimePoint mDue;
    };

    bool IsRegistered(const Steinberg::Linux::IEventHandler* handler, int fd) const;
    bool IsRegistered(const Steinberg::Linux::ITimerHandler* handler) const;
    void ServeDescriptors();
    void ServeTimers();

    Clock mClock;
    std::vector<SHandler> mHandlers;
    std::vector<STimer> mTimers;
    // Kept between calls so that an idle call allocates nothing.
    std::vector<pollfd> mPolled;
    std::vector<SHandler> mServed;
    std::vector<STimer> mDueTimers;
    bool mIdling = false;
};
} // namespace Vst2
