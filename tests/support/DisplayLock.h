#pragma once

// Window tests take turns on one X server.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace HostFakes
{
// Held by a test while its window is on the display. Test processes that share an X server (ctest
// without the servers of scripts/xvfb-run-with-atoms, which gives each its own, or several test
// programs run by hand on one display) would otherwise take each other's mouse events or focus: a
// window of another process opening over a test's window, or another test moving the shared
// pointer or taking the keyboard focus. The lock is per display (its file named after DISPLAY).
class DisplayLock
{
public:
    DisplayLock()
    {
        // Held again by the same process (a fixture and a helper it calls): counted, not
        // locked twice, since a second lock on a new descriptor of the file would wait forever.
        std::lock_guard<std::mutex> guard(Mutex());
        if (Holders()++ > 0)
            return;
        std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
        for (char& c : display)
            if (c == '/' || c == ':' || c == '.')
                c = '_';
        File() = ::open(("/tmp/vexo-test-display" + display + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (File() >= 0)
            ::flock(File(), LOCK_EX);
    }
    ~DisplayLock()
    {
        std::lock_guard<std::mutex> guard(Mutex());
        if (--Holders() > 0 || File() < 0)
            return;
        ::close(File()); // releases the lock
        File() = -1;
    }
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static int& Holders()
    {
        static int holders = 0;
        return holders;
    }
    static int& File()
    {
        static int file = -1;
        return file;
    }
};
} // namespace HostFakes
