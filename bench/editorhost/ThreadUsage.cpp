/*
 * Reads Linux's per-thread files under /proc/self/task, while the CPU time comes from getrusage
 * for the whole process. The ids that TimerThreads finds by name can be handed to Usage, which
 * counts own wakeups for those threads alone. The figures are running totals, so the cost of an
 * interval is the difference between two calls.
 */
#include "ThreadUsage.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace EditorHostBench
{
namespace
{
constexpr const char* kTimerThreadName = "JUCE Timer";

long Field(const std::string& line)
{
    // atol skips the tab after the colon, so "voluntary_ctxt_switches:\t150" gives 150.
    return std::atol(line.substr(line.find(':') + 1).c_str());
}
} // namespace

std::vector<long> TimerThreads()
{
    std::vector<long> found;
    // With an error code, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ignored))
    {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == kTimerThreadName)
            found.push_back(std::atol(task.path().filename().c_str()));
    }
    return found;
}

SUsage Usage(const std::vector<long>& ownTimerThreads)
{
    SUsage usage;
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    usage.mCpuSeconds = self.ru_utime.tv_sec + self.ru_utime.tv_usec / 1e6 + self.ru_stime.tv_sec +
                        self.ru_stime.tv_usec / 1e6;
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ignored))
    {
        ++usage.mThreads;
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        const long id = std::atol(task.path().filename().c_str());
        const bool own = std::find(ownTimerThreads.begin(), ownTimerThreads.end(), id) != ownTimerThreads.end();
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
        {
            // The match must be at position 0: "nonvoluntary_ctxt_switches:" contains the shorter
            // key, and a plain search would take preemptions for sleeps.
            const bool voluntary = line.rfind("voluntary_ctxt_switches:", 0) == 0;
            if (!voluntary && line.rfind("nonvoluntary_ctxt_switches:", 0) != 0)
                continue;
            const long switches = Field(line);
            usage.mSwitches += switches;
            if (name == kTimerThreadName)
                usage.mTimerSwitches += switches;
            if (own && voluntary)
                usage.mOwnTimerWakeups += switches;
        }
    }
    return usage;
}
} // namespace EditorHostBench
