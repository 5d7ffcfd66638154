#pragma once

// Runs a piece of work in a child process and reports how it ended and how far the child's
// resident memory rose above what it held when the work began, so that a test can bound what
// a reader takes for a given input. The rise, not the peak, is the work's own: the child starts
// with the parent's resident pages, and a sanitizer build's shadow memory and runtime, which
// differ from build to build.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>

namespace CoreTest
{
struct SChildRun
{
    bool mExited = false; // ended by _exit, not by a signal
    int mCode = -1;       // the work's answer when it exited
    size_t mPeakBytes = 0;   // the child's peak resident size
    size_t mGrowthBytes = 0; // that peak above the resident size when the work began
};

// The resident size of this process now; 0 when it cannot be read.
inline size_t ResidentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    unsigned long total = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &total, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The work's int becomes the child's exit code; an exception that leaves the work is 99.
inline SChildRun RunInChild(const std::function<int()>& work)
{
    SChildRun run;
    int startPipe[2];
    if (pipe(startPipe) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0)
    {
        close(startPipe[0]);
        const size_t start = ResidentBytes();
        const bool sent = write(startPipe[1], &start, sizeof start) == static_cast<ssize_t>(sizeof start);
        close(startPipe[1]);
        int code = 99;
        try
        {
            if (sent)
                code = work();
        }
        catch (...)
        {
        }
        _exit(code);
    }
    close(startPipe[1]);
    if (child < 0)
    {
        close(startPipe[0]);
        return run;
    }
    size_t start = 0;
    const bool received = read(startPipe[0], &start, sizeof start) == static_cast<ssize_t>(sizeof start);
    close(startPipe[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !received || start == 0)
        return run;
    run.mExited = WIFEXITED(status);
    run.mCode = run.mExited ? WEXITSTATUS(status) : -1;
    run.mPeakBytes = static_cast<size_t>(usage.ru_maxrss) * 1024; // kilobytes on Linux
    run.mGrowthBytes = run.mPeakBytes > start ? run.mPeakBytes - start : 0;
    return run;
}
} // namespace CoreTest
