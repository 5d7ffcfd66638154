#pragma once

// Frames that reach a window on the X server, counted as the server's damage reports: each
// report is subtracted at once, so every later drawing into the window or a window inside it
// (the plug-in's child window and its OpenGL surface) is one more report.

#include <atomic>
#include <thread>

namespace EditorHostBench
{
class FrameCounter
{
public:
    // Counts from now on; nothing (Count stays 0) without the server's damage extension.
    explicit FrameCounter(unsigned long window);
    ~FrameCounter();
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    bool IsCounting() const { return mCounting; }
    long Count() const { return mCount.load(); }

private:
    void Run();

    void* mDisplay = nullptr;
    unsigned long mDamage = 0;
    int mEventBase = 0;
    int mWakePipe[2] = {-1, -1};
    bool mCounting = false;
    std::atomic<long> mCount{0};
    std::thread mThread;
};
} // namespace EditorHostBench
