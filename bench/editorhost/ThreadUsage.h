#pragma once

// What the process's threads have cost so far: CPU time, context switches (each a wakeup) of
// all threads, of JUCE's timer threads (the host's, the bench plug-in's and the plug-in's own
// copy of JUCE each run one) and of the plug-in's own timer thread alone.

#include <vector>

namespace EditorHostBench
{
struct SUsage
{
    double mCpuSeconds = 0.0;
    long mSwitches = 0;
    long mTimerSwitches = 0;
    // The voluntary switches of the given timer threads: each is one sleep, so one wakeup after
    // it, whatever the load; the others are the threads' preemptions, which the load makes.
    long mOwnTimerWakeups = 0;
    int mThreads = 0;
};

// The thread ids of the process's JUCE timer threads.
std::vector<long> TimerThreads();

SUsage Usage(const std::vector<long>& ownTimerThreads);
} // namespace EditorHostBench
