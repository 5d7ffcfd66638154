/*
 * Tells whether the ALSA sequencer device opens by opening and closing it on each call; the path,
 * and the flag that limits the warning to one per path setting, are process-wide state.
 */
#include "basictools/mididevices/SystemSequencer.h"

#include "basictools/Log.h"

#include <atomic>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr const char* kDefaultDevice = "/dev/snd/seq";

std::mutex sDeviceMutex;
std::string sDevice = kDefaultDevice;
std::atomic<bool> sMissLogged{false};

// Returns a copy, so the open and the log call run without the lock.
std::string Device()
{
    std::lock_guard<std::mutex> lock(sDeviceMutex);
    return sDevice;
}
} // namespace

bool SystemSequencerOpens()
{
    const std::string device = Device();
    // Opened as ALSA opens it; nothing is read or written.
    const int descriptor = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0)
    {
        ::close(descriptor);
        return true;
    }
    // exchange lets just one of several threads that miss together write the warning.
    if (!sMissLogged.exchange(true))
        CLog::Instance()->Log("midi", CLog::kWarning, "No MIDI sequencer device (", device,
                              "): the system's MIDI ports are not listed");
    return false;
}

void SetSystemSequencerDevice(const std::string& path)
{
    std::lock_guard<std::mutex> lock(sDeviceMutex);
    sDevice = path.empty() ? kDefaultDevice : path;
    // Another device: its absence is told again.
    sMissLogged.store(false);
}
