#pragma once

// Whether this machine has ALSA's sequencer, which JUCE's virtual MIDI ports need: containers
// and CI machines usually lack it, and the tests on such ports skip there.

#include <fcntl.h>
#include <unistd.h>

namespace AlsaSequencer
{
inline bool Opens()
{
    const int descriptor = ::open("/dev/snd/seq", O_RDWR);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}
} // namespace AlsaSequencer
