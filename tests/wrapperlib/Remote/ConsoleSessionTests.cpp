// The console's sessions on a real socket: each message runs as a command on the message thread
// (here a runner the test drives), replies go back only when asked for, and a console that goes
// while a command waits neither hangs nor runs it.

#include "ConsoleFixture.h"
#include "IpcTestRig.h"

#include "wrapperlib/src/Remote/IMessageThreadRunner.h"

#include "basictools/ipc/IPCErrorCode.h"
#include "basictools/ipc/SocketFrame.h"
#include "basictools/ipc/SocketClient.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>

namespace
{
using Kelvora::IPC::IPCErrorCode;
using Kelvora::IPC::SocketClient;
using WrapperLib::RemoteController;

// The message thread of these tests: jobs wait until the test runs them.
class ManualRunner : public WrapperLib::IMessageThreadRunner
{
public:
    bool Exists() const override { return mExists; }
    bool IsMessageThread() const override { return false; }
    void Post(std::function<void()> job) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mJobs.push_back(std::move(job));
        mPosted.notify_all();
    }
    // Waits for a posted job and takes it.
    std::function<void()> TakeJob()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mPosted.wait_for(lock, TestWaits::kDeadline, [this] { return !mJobs.empty(); }))
            return {};
        std::function<void()> job = std::move(mJobs.front());
        mJobs.pop_front();
        return job;
    }
    bool RunOne()
    {
        std::function<void()> job = TakeJob();
        if (!job)
            return false;
        job();
        return true;
    }
    size_t Pending()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mJobs.size();
    }

    bool mExists = true;

private:
    std::mutex mMutex;
    std::condition_variable mPosted;
    std::deque<std::function<void()>> mJobs;
};

class ConsoleSessionTest : public IpcTests::PrivateRuntimeFolder
{
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        mConsole = std::make_unique<RemoteController>(&mHost, IpcTests::kChannel, &mRunner);
        ASSERT_TRUE(mConsole->IsRunning());
    }
    void TearDown() override
    {
        mClient.reset();
        mConsole.reset();
        PrivateRuntimeFolder::TearDown();
    }
    SocketClient& Client(uint32_t timeoutMs = 30000)
    {
        if (mClient == nullptr)
            mClient = std::make_unique<SocketClient>("test client", IpcTests::kChannel, nullptr, timeoutMs, true);
        return *mClient;
    }
    // Sends the line, runs its job, and returns the reply.
    std::string Ask(const std::string& line)
    {
        EXPECT_FALSE(Client().SendMessageWithReply(line, true));
        EXPECT_TRUE(mRunner.RunOne()) << line;
        std::string reply;
        const IPCErrorCode result = Client().WaitForReply(reply);
        EXPECT_EQ(result.GetCode(), IPCErrorCode::kSuccess) << line;
        return reply;
    }

    ConsoleTest::FakeConsoleHost mHost;
    ManualRunner mRunner;
    std::unique_ptr<RemoteController> mConsole;
    std::unique_ptr<SocketClient> mClient;
};

TEST_F(ConsoleSessionTest, AMessageWithoutReplyRunsAndOnlyAskedRepliesComeBack)
{
    ASSERT_FALSE(Client().SendMessage("set Cutoff 0.5n", true));
    ASSERT_TRUE(mRunner.RunOne());
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !mHost.mSets.empty(); }));
    EXPECT_FLOAT_EQ(mHost.mSets[0].mValue, 0.5f);
    // Had the set been answered, that answer would stand where this one is read (the frame
    // drops a final line feed).
    EXPECT_EQ(Ask("get Cutoff"), "Cutoff: 460.000000 (0.500000)");
}

TEST_F(ConsoleSessionTest, AnEmptyResultIsStillAReplyFrame)
{
    mHost.mBrowser->mPresets = {{"Saw", "Alpha", 51, "/p/Saw.kvp"}};
    IpcTests::RawSocket peer = IpcTests::RawSocket::ConnectTo();
    ASSERT_TRUE(peer.IsOpen());
    peer.Send(Kelvora::IPC::BuildRequestFrame("raw", true, "load Saw"));
    ASSERT_TRUE(mRunner.RunOne());
    const auto body = peer.ReadFrameBody();
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "source:" + std::string(IpcTests::kChannel) + "\nmessage:");
    EXPECT_EQ(mHost.mBrowser->mLoads.size(), 1u);
}

TEST_F(ConsoleSessionTest, WithoutAMessageThreadTheClientIsTold)
{
    mRunner.mExists = false;
    ASSERT_FALSE(Client().SendMessageWithReply("set Cutoff 0.5n", true));
    std::string reply;
    ASSERT_FALSE(Client().WaitForReply(reply));
    EXPECT_EQ(reply, "Error: Can't execute command: message manager not created.");
    EXPECT_TRUE(mHost.mSets.empty());
}

TEST_F(ConsoleSessionTest, AConsoleWithoutControllerDropsEveryMessage)
{
    mConsole.reset();
    mConsole = std::make_unique<RemoteController>(nullptr, IpcTests::kChannel, &mRunner);
    IpcTests::RawSocket peer = IpcTests::RawSocket::ConnectTo();
    ASSERT_TRUE(peer.IsOpen());
    peer.Send(Kelvora::IPC::BuildRequestFrame("raw", true, "help"));
    // Nothing can be waited for: a short look shows that no reply comes.
    EXPECT_FALSE(peer.ReadFrameBody(std::chrono::milliseconds(200)));
    EXPECT_EQ(mRunner.Pending(), 0u);
}

TEST_F(ConsoleSessionTest, AConsoleThatGoesWhileACommandWaitsAbandonsIt)
{
    ASSERT_FALSE(Client().SendMessageWithReply("set Cutoff 0.5n", true));
    std::function<void()> job = mRunner.TakeJob();
    ASSERT_TRUE(job);
    // Destroyed where the job would run, as the controller does on the message thread.
    std::future<void> gone = std::async(std::launch::async, [this] { mConsole.reset(); });
    if (gone.wait_for(TestWaits::kDeadline) != std::future_status::ready)
    {
        ADD_FAILURE() << "the console's destructor hangs";
        std::_Exit(1);
    }
    job();
    EXPECT_TRUE(mHost.mSets.empty()) << "a late job does nothing";
    std::string reply;
    EXPECT_EQ(Client().WaitForReply(reply).GetCode(), IPCErrorCode::kNoConnection);
}

TEST_F(ConsoleSessionTest, ANewConsoleOnTheChannelServesANewClient)
{
    mConsole.reset();
    mConsole = std::make_unique<RemoteController>(&mHost, IpcTests::kChannel, &mRunner);
    ASSERT_TRUE(mConsole->IsRunning());
    EXPECT_EQ(Ask("get Cutoff"), "Cutoff: 20.000000 (0.000000)");
}
} // namespace
