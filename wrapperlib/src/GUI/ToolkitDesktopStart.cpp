#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"

#include "basictools/Log.h"

// JUCE's X11 layer comes with its module header once the X headers are asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <thread>

namespace WrapperLib
{
namespace ToolkitDesktop
{
namespace
{
std::atomic<bool> gAllowedAtLoad{false};
// The display connection was made at loading and its desktop is still to be made.
std::atomic<bool> gDesktopPending{false};

bool DisplayNamed()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}

bool DisplayLayerMade()
{
    return juce::XWindowSystem::getInstanceWithoutCreating() != nullptr;
}

void Guarded(const char* what, void (*step)())
{
    try
    {
        step();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, what, error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("gui", CLog::kError, what, "unknown exception");
    }
}

void MakeDesktop()
{
    Guarded("The toolkit's desktop: ", [] { juce::Desktop::getInstance(); });
}

void ScanFontFolders()
{
    Guarded("The font folders' scan: ", [] { juce::Font::findAllTypefaceNames(); });
}
} // namespace

void AllowStartAtLoad()
{
    gAllowedAtLoad = true;
}

void StartAtLoad()
{
    if (!gAllowedAtLoad || !DisplayNamed() || DisplayLayerMade())
        return;
    // On the host's thread, not on one of ours: the connection's start swaps the process's X
    // error handler for a moment (the shared-memory probe), which on another thread could undo
    // a handler the host installs meanwhile.
    juce::XWindowSystem::getInstance();
    gDesktopPending = true;
}

void Finish()
{
    if (!DisplayNamed())
        return;
    // A connection there that the loading did not make came with its desktop, or the desktop is
    // made where it is first asked for. Without one there is no desktop either: the desktop
    // asks for the connection as it starts. (The toolkit's runtime, ended and started again
    // between instances, takes a pending connection with it: none is there then.)
    if (!DisplayLayerMade())
        juce::XWindowSystem::getInstance();
    else if (!gDesktopPending.exchange(false))
        return;
    gDesktopPending = false;
    // The desktop is a message-thread object whose singleton the toolkit makes without a lock:
    // it is made here. Meanwhile a thread of ours scans the font folders, which touches nothing
    // of the desktop and nothing else asks for until the thread is joined.
    std::thread scanner;
    try
    {
        scanner = std::thread(ScanFontFolders);
    }
    catch (const std::system_error& error)
    {
        CLog::Instance()->Log("gui", CLog::kWarning, "The font folders' scan on this thread: ", error.what());
    }
    MakeDesktop();
    if (scanner.joinable())
        scanner.join();
    else
        ScanFontFolders();
}
} // namespace ToolkitDesktop
} // namespace WrapperLib
