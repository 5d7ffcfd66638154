#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"

#include "basictools/Log.h"

// JUCE's X11 layer comes with its module header once the X headers are asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdlib>
#include <exception>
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

void MakeDesktop()
{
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
    // The toolkit makes its desktop singleton without a lock: until the thread is joined this
    // thread only scans the font folders. Joined before an exception goes on.
    std::thread maker(MakeDesktop);
    try
    {
        juce::Font::findAllTypefaceNames();
    }
    catch (...)
    {
        maker.join();
        throw;
    }
    maker.join();
}
} // namespace ToolkitDesktop
} // namespace WrapperLib
