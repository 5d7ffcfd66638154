// The run loop a VST2 host's idle calls drive: ready descriptors and due timers are served
// once per idle call, on the test's own clock, and nothing runs twice from inside itself.
#include "platform/vst2/Vst2RunLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// Serves as descriptor handler and timer handler at once and records each call. Through mDuring a
// test can act from inside a callback, where the loop is in the middle of its work.
class Handler final : public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler
{
public:
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override
    {
        mServed.push_back(fd);
        if (mDuring)
            mDuring();
    }
    void PLUGIN_API onTimer() override
    {
        ++mTicks;
        if (mDuring)
            mDuring();
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    // The tests own the handlers, so the counts are constant and the loop's references neither
    // keep one alive nor delete it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<int> mServed;
    int mTicks = 0;
    std::function<void()> mDuring;
};

// A real pipe, so the loop polls a descriptor that becomes ready exactly when a test writes to it.
class Pipe
{
public:
    Pipe() { EXPECT_EQ(::pipe(mFds), 0); }
    ~Pipe()
    {
        // CloseRead skips a descriptor already set to -1, so a test may close the read end early
        // without a second close here, which could hit a number that has been reused.
        CloseRead();
        ::close(mFds[1]);
    }
    int Read() const { return mFds[0]; }
    void Write() { ASSERT_EQ(::write(mFds[1], "x", 1), 1); }
    // Takes the one byte Write put in. Without a byte waiting the read would block, so the calls
    // must come in pairs.
    void Drain()
    {
        char byte = 0;
        ASSERT_EQ(::read(mFds[0], &byte, 1), 1);
    }
    void CloseRead()
    {
        if (mFds[0] >= 0)
            ::close(mFds[0]);
        mFds[0] = -1;
    }

private:
    int mFds[2] = {-1, -1};
};

class Vst2RunLoopTest : public ::testing::Test
{
protected:
    // Stands before the loop, so it is initialised before the loop's constructor runs. The clock
    // function reads it at each call, and time moves only when a test adds to it.
    std::chrono::steady_clock::time_point mNow{};
    Vst2::RunLoop mLoop{[this] { return mNow; }};
    Handler mHandler;
    Pipe mPipe;
};
} // namespace

TEST_F(Vst2RunLoopTest, AReadyDescriptorIsServedAtTheNextIdleCallOnly)
{
    ASSERT_EQ(mLoop.registerEventHandler(&mHandler, mPipe.Read()), Steinberg::kResultTrue);
    mLoop.Idle();
    EXPECT_TRUE(mHandler.mServed.empty()) << "nothing to read yet";

    mPipe.Write();
    mLoop.Idle();
    EXPECT_EQ(mHandler.mServed, std::vector<int>{mPipe.Read()});
    // The handler records the call but does not read, so the test has to empty the pipe. Otherwise
    // the descriptor would still be readable at the next idle call.
    mPipe.Drain();
    mLoop.Idle();
    EXPECT_EQ(mHandler.mServed.size(), 1u);

    ASSERT_EQ(mLoop.unregisterEventHandler(&mHandler), Steinberg::kResultTrue);
    mPipe.Write();
    mLoop.Idle();
    EXPECT_EQ(mHandler.mServed.size(), 1u) << "served after it was unregistered";
}

TEST_F(Vst2RunLoopTest, ATimerFiresAtTheFirstIdleCallAfterItsPeriodAndStopsWhenUnregistered)
{
    ASSERT_EQ(mLoop.registerTimer(&mHandler, 100), Steinberg::kResultTrue);
    // One millisecond short of the period. The step after it reaches exactly 100 ms, which already
    // counts as due.
    mNow += 99ms;
    mLoop.Idle();
    EXPECT_EQ(mHandler.mTicks, 0);
    mNow += 1ms;
    mLoop.Idle();
    EXPECT_EQ(mHandler.mTicks, 1);
    mLoop.Idle();
    EXPECT_EQ(mHandler.mTicks, 1) << "one tick per period, not per idle call";
    mNow += 100ms;
    mLoop.Idle();
    EXPECT_EQ(mHandler.mTicks, 2);

    ASSERT_EQ(mLoop.unregisterTimer(&mHandler), Steinberg::kResultTrue);
    mNow += 1s;
    mLoop.Idle();
    EXPECT_EQ(mHandler.mTicks, 2);
}

TEST_F(Vst2RunLoopTest, AnIdleCallFromInsideAHandlerReturnsAtOnce)
{
    ASSERT_EQ(mLoop.registerEventHandler(&mHandler, mPipe.Read()), Steinberg::kResultTrue);
    ASSERT_EQ(mLoop.registerTimer(&mHandler, 10), Steinberg::kResultTrue);
    // Both callbacks call Idle again. The byte is still unread at that moment, so a nested call
    // that served descriptors would enter the handler again without end.
    mHandler.mDuring = [this] { mLoop.Idle(); };
    mPipe.Write();
    mNow += 10ms;
    mLoop.Idle();
    EXPECT_EQ(mHandler.mServed.size(), 1u);
    EXPECT_EQ(mHandler.mTicks, 1);
}

TEST_F(Vst2RunLoopTest, AHandlerUnregisteredByAnotherDuringTheSameIdleCallIsNotServed)
{
    Handler second;
    Pipe other;
    ASSERT_EQ(mLoop.registerEventHandler(&mHandler, mPipe.Read()), Steinberg::kResultTrue);
    ASSERT_EQ(mLoop.registerEventHandler(&second, other.Read()), Steinberg::kResultTrue);
    // Both pipes are ready when Idle starts, so the second handler is already due when the first
    // removes it. The test depends on the handlers being served in the order they were registered.
    mHandler.mDuring = [&] { mLoop.unregisterEventHandler(&second); };
    mPipe.Write();
    other.Write();
    mLoop.Idle();
    EXPECT_EQ(mHandler.mServed.size(), 1u);
    EXPECT_TRUE(second.mServed.empty());
}

TEST_F(Vst2RunLoopTest, RegistrationsBeyondTheBoundAreRefusedAndAClosedDescriptorIsDropped)
{
    // One handler more than the bound, created up front: the vector is not resized later, so the
    // addresses given to the loop stay valid.
    std::vector<Handler> handlers(Vst2::RunLoop::kMostHandlers + 1);
    // The handlers all share one descriptor, so the bound counts registrations and not
    // descriptors.
    for (size_t index = 0; index < Vst2::RunLoop::kMostHandlers; ++index)
        ASSERT_EQ(mLoop.registerEventHandler(&handlers[index], mPipe.Read()), Steinberg::kResultTrue);
    EXPECT_EQ(mLoop.registerEventHandler(&handlers.back(), mPipe.Read()), Steinberg::kResultFalse);
    for (size_t index = 0; index < Vst2::RunLoop::kMostTimers; ++index)
        ASSERT_EQ(mLoop.registerTimer(&handlers[index], 100), Steinberg::kResultTrue);
    EXPECT_EQ(mLoop.registerTimer(&handlers.back(), 100), Steinberg::kResultFalse);
    EXPECT_EQ(mLoop.TimerCount(), Vst2::RunLoop::kMostTimers);

    // A descriptor closed under the loop would poll ready forever.
    mPipe.CloseRead();
    // One idle call must drop each registration on the closed descriptor without calling its
    // handler. The clock has not moved, so no timer is due.
    mLoop.Idle();
    EXPECT_EQ(mLoop.HandlerCount(), 0u);
    for (const Handler& handler : handlers)
        EXPECT_TRUE(handler.mServed.empty());
}
