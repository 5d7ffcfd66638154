#pragma once

// Runs a piece of work in a child process and reports how it ended and the child's peak
// resident memory, so that a test can bound what a reader takes for a given input.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

namespace CoreTest
{
struct SChildRun
{
    bool mExited = false; // ended by _exit, not by a signal
    int mCode = -1;       // the work's answer when it exited
    size_t mPeakBytes = 0;
};

// The work's int becomes the child's exit code; an exception that leaves the work is 99.
inline SChildRun RunInChild(const std::function<int()>& work)
{
    SChildRun run;
    const pid_t child = fork();
    if (child == 0)
    {
        int code = 99;
        try
        {
            code = work();
        }
        catch (...)
        {
        }
        _exit(code);
    }
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.mExited = WIFEXITED(status);
    run.mCode = run.mExited ? WEXITSTATUS(status) : -1;
    run.mPeakBytes = static_cast<size_t>(usage.ru_maxrss) * 1024; // kilobytes on Linux
    return run;
}
} // namespace CoreTest
