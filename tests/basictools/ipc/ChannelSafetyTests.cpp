// The channel belongs to the user who runs the program: its folder, socket and lock are the
// user's alone, an untrusted folder serves nothing, and peers of other users are refused.

#include "IpcTestRig.h"

#include "basictools/ipc/IPCClient.h"
#include "basictools/ipc/IPCServer.h"
#include "basictools/ipc/SocketClient.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace IpcTests
{
namespace
{
constexpr uid_t kNobody = 65534;

mode_t ModeOf(const std::string& path, mode_t& type)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    type = info.st_mode & S_IFMT;
    return info.st_mode & 07777;
}

class ChannelSafetyTest : public PrivateRuntimeFolder
{
protected:
    // Whether a server listens on the channel and a client can reach it.
    void ExpectNoChannel(const std::string& what)
    {
        RecordingHandler handler;
        IPCServer server(kChannel, 1);
        server.RunServer(handler.Handler());
        EXPECT_FALSE(server.IsValid()) << what;
        SocketClient client("cli", kChannel, {}, 1000, false);
        EXPECT_EQ(client.Connect().GetCode(), IPCErrorCode::kNoConnection) << what;
    }
};

TEST_F(ChannelSafetyTest, TheFolderTheSocketAndTheLockAreTheUsersAlone)
{
    const mode_t saved = ::umask(0);
    RecordingHandler handler;
    IPCServer server(kChannel, 1);
    server.RunServer(handler.Handler());
    ::umask(saved);
    ASSERT_TRUE(server.IsValid());
    const SChannelPaths paths = ChannelPathsFor(kChannel);
    EXPECT_EQ(paths.mSocket, ChannelFolderPath() + "/" + kChannel);
    EXPECT_EQ(paths.mLock, paths.mSocket + ".lock");
    mode_t type = 0;
    EXPECT_EQ(ModeOf(ChannelFolderPath(), type), 0700u);
    EXPECT_EQ(type, static_cast<mode_t>(S_IFDIR));
    EXPECT_EQ(ModeOf(paths.mSocket, type), 0600u);
    EXPECT_EQ(type, static_cast<mode_t>(S_IFSOCK));
    EXPECT_EQ(ModeOf(paths.mLock, type), 0600u);
    EXPECT_EQ(type, static_cast<mode_t>(S_IFREG));
}

TEST_F(ChannelSafetyTest, AnUntrustedChannelFolderServesNothingAndRefusesClients)
{
    const std::string folder = ChannelFolderPath();
    const std::string elsewhere = mRuntime + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    struct SCase
    {
        const char* mWhat;
        std::function<void()> mMake;
        bool mNeedsRoot;
    };
    const SCase cases[] = {
        {"mode 0755", [&] { ::mkdir(folder.c_str(), 0700), ::chmod(folder.c_str(), 0755); }, false},
        {"a link to a private folder", [&] { ::symlink(elsewhere.c_str(), folder.c_str()); }, false},
        {"another user's", [&] { ::mkdir(folder.c_str(), 0700), (void)!::chown(folder.c_str(), kNobody, kNobody); }, true},
    };
    for (const auto& entry : cases)
    {
        if (entry.mNeedsRoot && ::geteuid() != 0)
            continue;
        entry.mMake();
        ExpectNoChannel(entry.mWhat);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(ChannelSafetyTest, AFolderPathLeavingNoRoomForTheChannelServesNothing)
{
    const std::string deep = mRuntime + "/" + std::string(100, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    EXPECT_FALSE(ChannelPathsFor(kChannel).mFits);
    ExpectNoChannel("long folder");
}

TEST_F(ChannelSafetyTest, ARuntimeFolderThatIsNotPrivateFallsBackToTheUsersTmpFolder)
{
    const std::string fallback = "/tmp/Kelvora-" + std::to_string(::geteuid());
    const std::string open = mRuntime + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    for (const char* runtime : {"relative/dir", "", "/nonexistent-runtime", open.c_str()})
    {
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        EXPECT_EQ(ChannelFolder(), fallback) << runtime;
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ChannelFolder(), fallback);
}

// Another user's process, forked from this one (run as root), as a client or as a server.
class OtherUserTest : public ChannelSafetyTest
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to run a peer as another user";
        ChannelSafetyTest::SetUp();
    }
};

TEST_F(OtherUserTest, AClientOfAnotherUserIsClosedBeforeItsFrameIsRead)
{
    RecordingHandler handler;
    IPCServer server(kChannel, 1);
    server.RunServer(handler.Handler());
    ASSERT_TRUE(server.IsValid());
    // Let the other user reach the socket at all: the peer check is what must refuse it.
    const std::string path = SocketPath();
    ASSERT_EQ(::chmod(mRuntime.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(ChannelFolderPath().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::alarm(20);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        RawSocket peer = RawSocket::ConnectToPath(path);
        if (!peer.IsOpen())
            ::_exit(3);
        const std::string frame = BuildRequestFrame("intruder", true, "set Cutoff 1");
        (void)!::send(peer.Get(), frame.data(), frame.size(), MSG_NOSIGNAL);
        ::_exit(peer.WaitForClose() ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child) << std::strerror(errno);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The server still serves its own user, and never saw the other's message.
    RawSocket own = RawSocket::ConnectToPath(path);
    own.Send(BuildRequestFrame("own", false, "hello"));
    ASSERT_TRUE(handler.WaitForCount(1));
    server.StopServer();
    ASSERT_EQ(handler.Count(), 1u);
    EXPECT_EQ(handler.Received()[0].mName, "own");
}

TEST_F(OtherUserTest, AServerOfAnotherUserIsRefusedByTheClient)
{
    ASSERT_TRUE(PreparePrivateFolder(ChannelFolderPath()));
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::alarm(20);
        ::close(release[1]);
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const SSocketAddress address = MakeSocketAddress(SocketPath());
        // Bound where only this user may write, then listening as the other user: the peer
        // credentials a client sees are those of the listening call.
        if (::bind(listening, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) != 0 ||
            ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::listen(listening, 4) != 0)
            ::_exit(2);
        (void)!::write(ready[1], "r", 1);
        char byte;
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    SocketClient client("cli", kChannel, {}, 1000, false);
    EXPECT_EQ(client.Connect().GetCode(), IPCErrorCode::kNoConnection);
    EXPECT_FALSE(client.IsConnected());
    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const int descriptor : {ready[0], ready[1], release[0]})
        ::close(descriptor);
}

TEST_F(ChannelSafetyTest, ARoundTripWorksWithMoreThanAThousandDescriptorsOpen)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    if (limit.rlim_cur < 1400)
    {
        limit.rlim_cur = std::min<rlim_t>(1400, limit.rlim_max);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    if (limit.rlim_cur < 1200)
        GTEST_SKIP() << "the descriptor limit cannot be raised";
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<int> held;
    for (int k = 0; k < 1100; ++k)
        held.push_back(::fcntl(null, F_DUPFD_CLOEXEC, 0));
    ASSERT_GT(held.back(), 1024);

    RecordingHandler handler;
    handler.mOnMessage = [](IMessageServer::Session& session, const std::string& text, bool) {
        session.Reply("echo " + text);
    };
    {
        IPCServer server(kChannel, 1);
        server.RunServer(handler.Handler());
        IPCClient client("cli", kChannel, 1, {}, 5000, false, false);
        ASSERT_EQ(client.SendMessageWithReply("ping", true).GetCode(), 0);
        std::string reply;
        EXPECT_EQ(client.WaitForReply(reply).GetCode(), 0);
        EXPECT_EQ(reply, "echo ping");
    }
    for (const int descriptor : held)
        ::close(descriptor);
    ::close(null);
    ::setrlimit(RLIMIT_NOFILE, &saved);
}
} // namespace
} // namespace IpcTests
