#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"

#include "basictools/Log.h"

// JUCE's X11 layer comes with its module header once the X headers are asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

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

struct SStart
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mNow = false;
    bool mCancelled = false;
    bool mMade = false; // the thread made the desktop
    // Hosts call from one thread at a time, not always the same one: the thread's start and
    // join take this lock (the thread itself never does), and so does the allowance.
    std::mutex mThreadMutex;
    std::thread mThread;
    bool mAllowedAtLoad = false;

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
    const std::lock_guard<std::mutex> lock(start.mMutex);
    start.mMade = true;
}

// Until the thread is joined nothing else may ask for the desktop: the toolkit makes its
// singleton without a lock. The display layer is made here, on the host's thread, before the
// thread starts: its start swaps the process's X error handler for a moment (the shared-memory
// probe), which on another thread could undo a handler the host installs meanwhile. The thread
// makes the rest: the displays and the dark-mode and scale checks with their child processes.
void StartThread(std::chrono::milliseconds delay)
{
    SStart& start = Start();
    // A layer there without a start (a start called off takes its layer away) came with a
    // desktop.
    if (start.mThread.joinable() || DisplayLayerMade())
        return;
    juce::XWindowSystem::getInstance();
    {
        const std::lock_guard<std::mutex> lock(start.mMutex);
        start.mNow = false;
        start.mCancelled = false;
        start.mMade = false;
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

bool MadeByTheThread()
{
    SStart& start = Start();
    const std::lock_guard<std::mutex> lock(start.mMutex);
    return start.mMade;
}
} // namespace

bool DisplayLayerMade()
{
    return juce::XWindowSystem::getInstanceWithoutCreating() != nullptr;
}

void AllowStartAtLoad()
{
    const std::lock_guard<std::mutex> lock(Start().mThreadMutex);
    Start().mAllowedAtLoad = true;
}

void StartAtLoad()
{
    SStart& start = Start();
    const std::lock_guard<std::mutex> lock(start.mThreadMutex);
    if (start.mAllowedAtLoad && DisplayNamed())
        StartThread(kDelayAfterLoad);
}

void Finish()
{
    if (!DisplayNamed())
        return; // the desktop is made where it is first asked for, as without a start
    SStart& start = Start();
    const std::lock_guard<std::mutex> lock(start.mThreadMutex);
    StartThread(std::chrono::milliseconds(0));
    if (!start.mThread.joinable())
        return; // the desktop was there already, and the fonts were scanned with its first build
    Tell(true, false);
    // The desktop's making mostly waits for its child processes; the font scan reads files and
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
    // Called off before the desktop: its display layer goes too, so that a layer there always
    // means a desktop there.
    if (!MadeByTheThread())
        juce::XWindowSystem::deleteInstance();
}
} // namespace ToolkitDesktop
} // namespace WrapperLib
