// The console's sessions on a real socket: each message runs as a command on the message thread
// (here a runner the test drives), replies go back only when asked for, a console that goes
// while a command waits neither hangs nor runs it, and no stuck peer or message thread holds it.

#include "ConsoleFixture.h"
#include "IpcTestRig.h"

#include "wrapperlib/src/Remote/IMessageThreadRunner.h"

#include "basictools/ipc/IPCErrorCode.h"
#include "basictools/ipc/SocketFrame.h"
#include "basictools/ipc/SocketClient.h"
#include "basictools/ipc/SocketServer.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
// A peer that stops half way through a frame, and more peers than the console serves, hold
// nothing: the client is answered meanwhile, a ninth session is told why it is refused, the half
// frame's session closes after its time limit, and its place serves a tenth client.
TEST_F(ConsoleSessionTest, AStuckPeerAndTooManySessionsCannotHoldTheConsole)
{
    using IpcTests::RawSocket;
    EXPECT_EQ(Ask("get Cutoff"), "Cutoff: 20.000000 (0.000000)");
    std::vector<RawSocket> idle;
    for (int k = 0; k < 6; ++k)
    {
        idle.push_back(RawSocket::ConnectTo());
        ASSERT_TRUE(idle.back().IsOpen());
    }
    RawSocket stuck = RawSocket::ConnectTo();
    ASSERT_TRUE(stuck.IsOpen());
    RawSocket ninth = RawSocket::ConnectTo();
    ASSERT_TRUE(ninth.IsOpen());
    const auto refusal = ninth.ReadFrameBody();
    ASSERT_TRUE(refusal) << "the ninth session is told why";
    EXPECT_EQ(*refusal, "source:" + std::string(IpcTests::kChannel) + "\nmessage:" +
                            Kelvora::IPC::SocketServer::kTooManySessions);
    EXPECT_TRUE(ninth.WaitForClose());

    const std::string frame = Kelvora::IPC::BuildRequestFrame("stuck", true, "set Cutoff 1n");
    stuck.Send(frame.substr(0, frame.size() / 2));
    EXPECT_EQ(Ask("get Cutoff"), "Cutoff: 20.000000 (0.000000)") << "served while a half frame waits";
    EXPECT_TRUE(stuck.WaitForClose()) << "the half frame's session closes";
    EXPECT_TRUE(mHost.mSets.empty());

    SocketClient tenth("tenth", IpcTests::kChannel, nullptr, 30000, true);
    ASSERT_FALSE(tenth.SendMessageWithReply("get Cutoff", true));
    ASSERT_TRUE(mRunner.RunOne());
    std::string reply;
    ASSERT_FALSE(tenth.WaitForReply(reply));
    EXPECT_EQ(reply, "Cutoff: 20.000000 (0.000000)");
}

TEST_F(ConsoleSessionTest, ACommandTheMessageThreadDoesNotRunInTimeAnswersBusyAndIsDropped)
{
    // Nobody runs the job: the answer comes once the time limit has passed.
    ASSERT_FALSE(Client().SendMessageWithReply("set Cutoff 0.5n", true));
    std::string reply;
    ASSERT_FALSE(Client().WaitForReply(reply));
    EXPECT_EQ(reply, RemoteController::kBusyReply);
    EXPECT_EQ(reply.rfind("Error: ", 0), 0u) << "a dropped command reads as a failure: " << reply;
    // The job's late turn does nothing: the client was told its command did not run.
    ASSERT_TRUE(mRunner.RunOne());
    EXPECT_TRUE(mHost.mSets.empty());
    EXPECT_EQ(Ask("get Cutoff"), "Cutoff: 20.000000 (0.000000)") << "the session goes on";
}

// A channel folder that is not the user's own stops the console's channel only: the log says
// which folder, its owner and mode; commands still run, and the channel serves once it is mended.
TEST_F(ConsoleSessionTest, AnUntrustedChannelFolderIsNamedInTheLogAndThePlugInPlaysOn)
{
    mConsole.reset();
    const std::string folder = ChannelFolderPath();
    std::filesystem::remove_all(folder);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const bool root = ::geteuid() == 0;
    const std::string owner = root ? "nobody (uid 65534) with mode 0700" : "with mode 0755";
    ASSERT_EQ(root ? ::chown(folder.c_str(), 65534, 65534) : ::chmod(folder.c_str(), 0755), 0);
    const IpcTests::ChannelLogCapture log;
    mConsole = std::make_unique<RemoteController>(&mHost, IpcTests::kChannel, &mRunner);
    EXPECT_TRUE(mConsole->IsRunning());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_THAT(log.Lines()[0], ::testing::StartsWith("channel folder \"" + folder + "\" is a folder of owner "));
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr(owner));
    EXPECT_EQ(mConsole->ExecuteCommand("get Cutoff"), "Cutoff: 20.000000 (0.000000)\n");

    ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    ASSERT_TRUE(TestWaits::PollUntil([&] { return IpcTests::RawSocket::ConnectTo().IsOpen(); }));
    EXPECT_EQ(Ask("get Cutoff"), "Cutoff: 20.000000 (0.000000)");
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
}
} // namespace
