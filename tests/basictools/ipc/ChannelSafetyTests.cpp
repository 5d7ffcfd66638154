// The channel belongs to the user who runs the program: its folder, socket and lock are the
// user's alone, an untrusted folder serves nothing, and peers of other users are refused.

#include "IpcTestRig.h"

#include "basictools/ipc/SocketSupport.h"

#include "basictools/ipc/IPCClient.h"
#include "basictools/ipc/IPCServer.h"
#include "basictools/ipc/SocketClient.h"

#include <gmock/gmock.h>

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
// The log check for a folder of another user expects both the name nobody and this number, so the
// system's user table has to map one to the other.
constexpr uid_t kNobody = 65534;

// Uses lstat, so a link is reported as a link and not as what it points to. The permission bits
// are returned with the set-id and sticky bits kept, so a comparison with 0700 fails on those too.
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
        // The server is started first and stays alive while the client tries, so the client is not
        // refused merely because nobody started one. This order also puts the server's log line
        // before the client's, and the folder test reads them by index.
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
    // With the umask cleared, a mode the library left to the default would come out wider than the
    // ones checked below. The umask is process-wide, so it is put back before the first assertion
    // that can leave the test.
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

TEST_F(ChannelSafetyTest, AnUntrustedChannelFolderServesNothingRefusesClientsAndSaysWhy)
{
    const std::string folder = ChannelFolderPath();
    const std::string elsewhere = mRuntime + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    const std::string self = "uid " + std::to_string(::geteuid());
    struct SCase
    {
        const char* mWhat;
        // Run inside the loop and not while the table is built, since the cases all make their
        // entry at the same path.
        std::function<void()> mMake;
        bool mNeedsRoot;
        std::string mSaid; // what the line says the folder is
    };
    // chmod follows mkdir because mkdir's mode is filtered by the umask, while chmod sets exactly
    // the bits asked for.
    const SCase cases[] = {
        {"mode 0755", [&] { ::mkdir(folder.c_str(), 0700), ::chmod(folder.c_str(), 0755); }, false,
         "is a folder of owner "},
        {"a link to a private folder", [&] { ::symlink(elsewhere.c_str(), folder.c_str()); }, false, "is a link of owner "},
        {"another user's", [&] { ::mkdir(folder.c_str(), 0700), (void)!::chown(folder.c_str(), kNobody, kNobody); }, true,
         "is a folder of owner nobody (uid 65534) with mode 0700"},
    };
    for (const auto& entry : cases)
    {
        // Only root may give a folder away with chown. Other users skip this case and still run
        // the rest.
        if (entry.mNeedsRoot && ::geteuid() != 0)
            continue;
        entry.mMake();
        // Begins after the entry is made and ends with the pass, so the count below covers this
        // case alone.
        const ChannelLogCapture log;
        ExpectNoChannel(entry.mWhat);
        // The server and the client each say it once, naming the folder, its owner and mode.
        const std::vector<std::string> lines = log.Lines();
        // Fatal on a mismatch, because the checks below index both lines.
        ASSERT_EQ(lines.size(), 2u) << entry.mWhat << "\n" << log.Text();
        const std::string named = "channel folder \"" + folder + "\" " + entry.mSaid;
        EXPECT_THAT(lines[0], ::testing::StartsWith(named)) << entry.mWhat;
        // The closing parenthesis after the uid matters: without it, uid 100 would also match a
        // line that says 1000.
        EXPECT_THAT(lines[0], ::testing::HasSubstr(self + ") with mode 0700, not a link")) << entry.mWhat;
        EXPECT_THAT(lines[0], ::testing::EndsWith(": channel \"" + std::string(kChannel) + "\" not served"));
        EXPECT_THAT(lines[1], ::testing::StartsWith(named)) << entry.mWhat;
        EXPECT_THAT(lines[1], ::testing::EndsWith(": no connection to channel \"" + std::string(kChannel) + "\""));
        std::error_code ignored;
        // Clears the path for the next case. For the link case remove_all deletes the link itself
        // and leaves its target.
        std::filesystem::remove_all(folder, ignored);
    }
    // The link's target is still there and empty, so nothing was created through the link.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

// A socket path is used whole where it fits a socket address (107 characters); one that does
// not is refused with a line naming it and the limit, the channel then lives in the user's
// fallback folder when its path fits there, and nowhere else: never at a cut path.
TEST_F(ChannelSafetyTest, ASocketPathIsUsedWholeOrRefusedWithTheLimitAndNeverCut)
{
    const std::string fallback = FallbackChannelFolder();
    // Channel names of this process only: the fallback folder is the user's, shared.
    const std::string own = "path-" + std::to_string(::getpid()) + "-";
    // The folder and its slash count towards the limit. A runtime folder such as
    // /tmp/vexo-ipc-abcdef has 20 characters, "/Kelvora" adds 8 and the slash 1, so the prefix is
    // 29.
    const size_t prefix = ChannelFolderPath().size() + 1;
    // Pads the name so that the whole path has exactly the wanted length. With prefix 29 and a 10
    // character "path-1234-", named(107) adds 107 - 29 - 10 = 68 letters. The subtraction is
    // unsigned, so the length asked for must be at least prefix plus own.
    const auto named = [&](size_t pathLength) { return own + std::string(pathLength - prefix - own.size(), 'c'); };
    // The folder alone is longer than 107 characters (20 + 1 + 120 = 141), so even a short channel
    // name cannot fit below it.
    const std::string deep = mRuntime + "/" + std::string(120, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    struct SCase
    {
        const char* mWhat;
        std::string mRuntimeFolder;
        std::string mChannel;
        std::string mServedAt; // empty: refused everywhere
    };
    // The lengths sit on both sides of the limit. At 108 the name itself has 79 characters, which
    // fits the shorter fallback: under /tmp/Kelvora-1000 the path is 17 + 1 + 79 = 97. The last
    // name has over 110 characters by itself, so no folder can hold it.
    const SCase cases[] = {
        {"106 characters", mRuntime, named(106), mRuntime + "/Kelvora/" + named(106)},
        {"107 characters", mRuntime, named(107), mRuntime + "/Kelvora/" + named(107)},
        {"108 characters", mRuntime, named(108), fallback + "/" + named(108)},
        {"the product's channel in a deep folder", deep, kChannel, fallback + "/" + kChannel},
        {"too long for the fallback too", mRuntime, own + std::string(110, 'c'), ""},
    };
    for (const SCase& entry : cases)
    {
        ::setenv("XDG_RUNTIME_DIR", entry.mRuntimeFolder.c_str(), 1);
        // The path in the runtime folder, which the refusal has to name in full even when the
        // channel ends up elsewhere.
        const std::string first = entry.mRuntimeFolder + "/Kelvora/" + entry.mChannel;
        const ChannelLogCapture log;
        RecordingHandler handler;
        handler.mOnMessage = [](IMessageServer::Session& session, const std::string& text, bool) {
            session.Reply("answer to " + text);
        };
        // Held by pointer so that it can be destroyed before the lock file is removed at the end
        // of the pass.
        auto server = std::make_unique<IPCServer>(entry.mChannel, 1);
        server->RunServer(handler.Handler());
        SocketClient client("cli", entry.mChannel, {}, 5000, false);
        const IPCErrorCode connected = client.Connect();
        const std::string refusal = "socket path \"" + first + "\" is " + std::to_string(first.size()) +
                                    " characters, over the 107 a socket address holds";
        if (entry.mServedAt.empty())
        {
            EXPECT_FALSE(server->IsValid()) << entry.mWhat;
            EXPECT_EQ(connected.GetCode(), IPCErrorCode::kNoConnection) << entry.mWhat;
            EXPECT_EQ(connected.GetMessage(), refusal) << entry.mWhat;
            // Exactly two lines, the server's before the client's, and the same refusal text as in
            // the client's error.
            EXPECT_THAT(log.Lines(), ::testing::ElementsAre(refusal + ": channel \"" + entry.mChannel + "\" not served",
                                                            refusal + ": no connection to channel \"" + entry.mChannel + "\""))
                << entry.mWhat;
        }
        else
        {
            ASSERT_TRUE(server->IsValid()) << entry.mWhat << "\n" << log.Text();
            // An error code tests true only for an error, so false here means connected. The same
            // holds for the send and the wait below.
            ASSERT_FALSE(connected) << entry.mWhat << ": " << connected.GetMessage();
            ASSERT_FALSE(client.SendMessageWithReply("ping", false)) << entry.mWhat;
            std::string reply;
            EXPECT_FALSE(client.WaitForReply(reply)) << entry.mWhat;
            EXPECT_EQ(reply, "answer to ping") << entry.mWhat;
            struct stat info {};
            // The round trip alone would succeed wherever both sides agree to meet. This proves
            // that the socket is at the expected path.
            EXPECT_EQ(::lstat(entry.mServedAt.c_str(), &info), 0) << entry.mWhat;
            EXPECT_TRUE(S_ISSOCK(info.st_mode)) << entry.mWhat;
            // A path that fits is served without a word. For a longer one exactly one line is
            // expected, although both a server and a client used the channel.
            if (first.size() <= kMaxSocketPathLength)
                EXPECT_TRUE(log.Lines().empty()) << entry.mWhat << "\n" << log.Text();
            else
                EXPECT_THAT(log.Lines(), ::testing::ElementsAre(refusal + "; the channel uses \"" + fallback + "\" instead"))
                    << entry.mWhat;
        }
        // Never cut: nothing was made at the first 107 characters of a path that is longer.
        if (first.size() > kMaxSocketPathLength)
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(first.substr(0, kMaxSocketPathLength))))
                << entry.mWhat;
        // The server goes first, so its lock is no longer in use when the file is removed. The
        // fallback folder outlives the test, so only this channel's lock is deleted there. The
        // rfind at position 0 is a "starts with" test, which an empty mServedAt does not pass.
        server.reset();
        if (entry.mServedAt.rfind(fallback, 0) == 0)
            std::filesystem::remove(entry.mServedAt + ".lock");
    }
}

TEST_F(ChannelSafetyTest, ARuntimeFolderThatIsNotPrivateFallsBackToTheUsersTmpFolder)
{
    const std::string fallback = "/tmp/Kelvora-" + std::to_string(::geteuid());
    const std::string open = mRuntime + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    // A relative path, an empty value, a folder that does not exist and one whose mode is 0755.
    // The unset variable is a fifth case, checked after the loop.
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
        // Only root can switch the child process to another uid. Skipping in SetUp keeps the test
        // body from running.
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
    // Opened only after the server is up, because a channel folder with mode 0755 is refused at
    // the start. Connecting needs search permission on both folders and write permission on the
    // socket.
    ASSERT_EQ(::chmod(mRuntime.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(ChannelFolderPath().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    // The child reports by exit code: 0 when the server closed the connection, 2 when the user
    // switch failed, 3 when it could not connect, 4 when no close was seen in time. It leaves
    // through _exit, so the parent's test state is not torn down twice, and the alarm ends it if
    // it hangs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::alarm(20);
        // The group is changed first, since after setuid the process has no right left to change
        // it.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        RawSocket peer = RawSocket::ConnectToPath(path);
        if (!peer.IsOpen())
            ::_exit(3);
        // A well-formed request, so a refusal cannot be put down to a bad frame. The send result
        // is ignored because the server may have closed already, and MSG_NOSIGNAL keeps that from
        // killing the child with SIGPIPE.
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
    // Counted after the stop, so a late message from the other user would still show up here.
    ASSERT_EQ(handler.Count(), 1u);
    EXPECT_EQ(handler.Received()[0].mName, "own");
}

TEST_F(OtherUserTest, AServerOfAnotherUserIsRefusedByTheClient)
{
    // Done by the parent as root, so the child finds a folder it can bind in before it gives up
    // its rights.
    ASSERT_TRUE(PreparePrivateFolder(ChannelFolderPath()));
    int ready[2];
    // Nothing is written to this pipe: the parent closes its write end and the child's read then
    // sees the end of the stream. The child must close its own copy of that end first, or its read
    // would not return.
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
    // Waits until the child is listening, so the refusal below is not just a missing socket.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    SocketClient client("cli", kChannel, {}, 1000, false);
    EXPECT_EQ(client.Connect().GetCode(), IPCErrorCode::kNoConnection);
    EXPECT_FALSE(client.IsConnected());
    ::close(release[1]);
    int status = 0;
    // Exit code 0 shows that the child was listening until it was released, and was not ended by
    // its alarm.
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
        // 1400 leaves room for the 1100 held descriptors and the program's own. The request is
        // capped at the hard limit, which an ordinary process may not exceed.
        limit.rlim_cur = std::min<rlim_t>(1400, limit.rlim_max);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    if (limit.rlim_cur < 1200)
        GTEST_SKIP() << "the descriptor limit cannot be raised";
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<int> held;
    // Each duplicate takes the lowest free number, so the numbers below the last one are all in
    // use.
    for (int k = 0; k < 1100; ++k)
        held.push_back(::fcntl(null, F_DUPFD_CLOEXEC, 0));
    // select can watch only descriptors below FD_SETSIZE, 1024 on Linux. Sockets opened from here
    // on get higher numbers, so a wait built on select would break.
    ASSERT_GT(held.back(), 1024);

    RecordingHandler handler;
    handler.mOnMessage = [](IMessageServer::Session& session, const std::string& text, bool) {
        session.Reply("echo " + text);
    };
    {
        // The inner block destroys the client and the server before the held descriptors are
        // closed and the limit is put back.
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
