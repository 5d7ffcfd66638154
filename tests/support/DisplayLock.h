#pragma once

// One X server for every test process that ctest runs side by side.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace HostFakes
{
// Held by a test while its window is on the display. ctest runs test processes side by side
// on one X server, and a window of another process opening over a test's window, or another
// test moving the shared pointer, takes that test's mouse events: window tests take turns.
class DisplayLock
{
public:
    DisplayLock()
    {
        std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
        for (char& c : display)
            if (c == '/' || c == ':' || c == '.')
                c = '_';
        mFile = ::open(("/tmp/vexo-test-display" + display + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (mFile >= 0)
            ::flock(mFile, LOCK_EX);
    }
    ~DisplayLock()
    {
        if (mFile >= 0)
            ::close(mFile); // releases the lock
    }
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    int mFile = -1;
};
} // namespace HostFakes
