// Linked into every test program: when its tests have run, no process it started is still
// alive. A child that outlives its test (a demo host not ended, a forked child stuck before its
// exec) would run on after ctest's job, unseen; it fails the program, named, and is ended. The
// program takes in the orphans of its descendants (a child subreaper), so that what a demo host
// leaves behind is counted too. Children that end within a few seconds (a demo host that was
// told to quit) are waited for.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct SLiveChild
{
    pid_t mPid = 0;
    std::string mCommand;
};

// A file of /proc, empty where it cannot be read: any process of the machine may end while
// the list is read, and a stream would throw there.
std::string ProcFile(const std::string& path)
{
    std::string text;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(file);
    return text;
}

// The fields after the command's closing parenthesis: the state, then the parent.
bool ReadState(pid_t pid, char& state, pid_t& parent)
{
    const std::string text = ProcFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(text.substr(close + 1));
    return static_cast<bool>(rest >> state >> parent);
}

std::string CommandLine(pid_t pid)
{
    std::string text = ProcFile("/proc/" + std::to_string(pid) + "/cmdline");
    for (char& c : text)
        if (c == 0)
            c = ' ';
    return text;
}

// This program's children that have not ended; those that ended are reaped on the way.
std::vector<SLiveChild> LiveChildren()
{
    std::vector<SLiveChild> found;
    const pid_t self = ::getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        char state = 0;
        pid_t parent = 0;
        if (!ReadState(pid, state, parent) || parent != self)
            continue;
        if (state == 'Z' || state == 'X')
        {
            ::waitpid(pid, nullptr, WNOHANG);
            continue;
        }
        found.push_back({pid, CommandLine(pid)});
    }
    return found;
}

class NoProcessLeftBehind : public ::testing::Environment
{
public:
    void SetUp() override { ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0); }

    void TearDown() override
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<SLiveChild> alive = LiveChildren();
        while (!alive.empty() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            alive = LiveChildren();
        }
        // An ended child's own children come to this program in turn: a few rounds end them too.
        for (int round = 0; round < 10 && !alive.empty(); ++round)
        {
            for (const SLiveChild& child : alive)
            {
                ADD_FAILURE() << "A process this test program started is still alive at its end: " << child.mPid
                              << " (" << child.mCommand << "); ended now";
                ::kill(child.mPid, SIGKILL);
                while (::waitpid(child.mPid, nullptr, 0) < 0 && errno == EINTR)
                {
                }
            }
            alive = LiveChildren();
        }
    }
};

::testing::Environment* const kNoProcessLeftBehind = ::testing::AddGlobalTestEnvironment(new NoProcessLeftBehind);
} // namespace
