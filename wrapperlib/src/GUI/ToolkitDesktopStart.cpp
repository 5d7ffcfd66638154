#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"

#include "basictools/Log.h"

// JUCE's X11 layer comes with its module header once the X headers are asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

namespace WrapperLib
{
namespace ToolkitDesktop
{
namespace
{
// A host that loads an instance only to read its description ends it within this time: its
// desktop is never made.
constexpr std::chrono::milliseconds kDelayAfterLoad{250};

std::atomic<bool> gAllowedAtLoad{false};

struct SStart
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mNow = false;
    bool mCancelled = false;
    // Hosts call from one thread at a time, not always the same one: the thread's start and
    // join take this lock (the thread itself never does).
    std::mutex mThreadMutex;
    std::thread mThread;

    // A process that exits with an instance never released (its runtime never ended) still
    // holds the thread: a waiting start is called off, one making the desktop waited for.
    ~SStart()
    {
        if (!mThread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mCancelled = true;
        }
        mChanged.notify_all();
        mThread.join();
    }
};

SStart& Start()
{
    static SStart start;
    return start;
}

bool DisplayNamed()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}

void MakeDesktop(std::chrono::milliseconds delay)
{
    SStart& start = Start();
    {
        std::unique_lock<std::mutex> lock(start.mMutex);
        start.mChanged.wait_for(lock, delay, [&start] { return start.mNow || start.mCancelled; });
        if (start.mCancelled)
            return;
    }
    try
    {
        juce::Desktop::getInstance();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "The toolkit's desktop: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("gui", CLog::kError, "The toolkit's desktop: unknown exception");
    }
}

// Until the thread is joined nothing else may ask for the desktop: the toolkit makes its
// singleton without a lock.
void StartThread(std::chrono::milliseconds delay)
{
    SStart& start = Start();
    // The desktop's displays make the display layer: once it is there, so is the desktop.
    if (start.mThread.joinable() || juce::XWindowSystem::getInstanceWithoutCreating() != nullptr)
        return;
    {
        const std::lock_guard<std::mutex> lock(start.mMutex);
        start.mNow = false;
        start.mCancelled = false;
    }
    start.mThread = std::thread(MakeDesktop, delay);
}

void Tell(bool now, bool cancelled)
{
    SStart& start = Start();
    {
        const std::lock_guard<std::mutex> lock(start.mMutex);
        start.mNow = start.mNow || now;
        start.mCancelled = start.mCancelled || cancelled;
    }
    start.mChanged.notify_all();
}
} // namespace

void AllowStartAtLoad()
{
    gAllowedAtLoad = true;
}

void StartAtLoad()
{
    if (!gAllowedAtLoad || !DisplayNamed())
        return;
    const std::lock_guard<std::mutex> lock(Start().mThreadMutex);
    StartThread(kDelayAfterLoad);
}

void Finish()
{
    SStart& start = Start();
    const std::lock_guard<std::mutex> lock(start.mThreadMutex);
    StartThread(std::chrono::milliseconds(0));
    if (!start.mThread.joinable())
        return; // the desktop was there already, and the fonts were scanned with its first build
    Tell(true, false);
    // The desktop's making mostly waits for its child process; the font scan reads files and
    // shares nothing with it. Joined before an exception goes on: the desktop may be asked for
    // again.
    try
    {
        juce::Font::findAllTypefaceNames();
    }
    catch (...)
    {
        start.mThread.join();
        throw;
    }
    start.mThread.join();
}

void Join()
{
    SStart& start = Start();
    const std::lock_guard<std::mutex> lock(start.mThreadMutex);
    if (!start.mThread.joinable())
        return;
    Tell(false, true);
    start.mThread.join();
}
} // namespace ToolkitDesktop
} // namespace WrapperLib
