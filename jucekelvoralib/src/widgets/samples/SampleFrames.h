#pragma once

// The float frames of a sound file as the sample widgets keep them, read within bounds: the
// arrays grow with what the file actually delivers (its header only limits the read), and no
// more than a cap of frames per channel is kept.

#include "basictools/SndfileApi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SndfileHandle;

namespace JuceKelvoraLib
{
// 2^25 frames per channel: 128 MB of floats, over 12 minutes at 44.1 kHz.
inline constexpr uint64_t kMaxSampleFrames = uint64_t(1) << 25;
inline constexpr size_t kSampleReadBlock = 512;

// Opens the path read-only when it names a regular file (a FIFO or a device named by a preset
// would block the thread on its open); false otherwise, the handle closed.
bool OpenSampleFile(SndfileHandle& file, const std::string& path);

// Reads the open file from its current position in blocks of kSampleReadBlock frames. Mono
// fills left; stereo fills left and right, and when both name the same array each frame keeps
// its second sample. The arrays are emptied first. The frames read stop at the header's count,
// at maxDurationMs (whole seconds of it; 0 is no limit) and at maxFrames; cutting at maxFrames
// logs one "gui" warning with the path. Other channel counts read nothing and give false;
// otherwise true when every frame those limits allow was read.
bool ReadSampleFrames(SNDFILE* file, const SF_INFO& info, const std::string& path, std::vector<float>& left,
                      std::vector<float>& right, uint64_t maxDurationMs, uint64_t maxFrames = kMaxSampleFrames);
} // namespace JuceKelvoraLib
