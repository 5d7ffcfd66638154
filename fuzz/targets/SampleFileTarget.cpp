// The sound files that presets and host states name, as the sample widgets read them: the
// first byte chooses the frame cap, the duration limit and whether both channels share one
// array; the rest is the file, opened from memory. After each read: no array holds more than
// the cap, a stereo read fills both channels alike, a mono one leaves the second empty.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/widgets/samples/SampleFrames.h"

#include "basictools/SndfileLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace VexoFuzz
{
namespace
{
struct SMemoryFile
{
    const uint8_t* mData;
    sf_count_t mSize;
    sf_count_t mPosition = 0;
};

sf_count_t Length(void* file)
{
    return static_cast<SMemoryFile*>(file)->mSize;
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<SMemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->mPosition : file->mSize;
    const sf_count_t position = base + offset;
    if (position < 0 || position > file->mSize)
        return -1;
    file->mPosition = position;
    return position;
}

sf_count_t Read(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<SMemoryFile*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, file->mSize - file->mPosition));
    std::memcpy(out, file->mData + file->mPosition, static_cast<size_t>(n));
    file->mPosition += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* file)
{
    return static_cast<SMemoryFile*>(file)->mPosition;
}
} // namespace

int SampleFile(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    if (size < 1)
        return 0;
    constexpr uint64_t kCaps[] = {1, 700, 4096, JuceKelvoraLib::kMaxSampleFrames};
    constexpr uint64_t kDurations[] = {0, 999, 1500, 6000};
    const uint64_t cap = kCaps[data[0] & 3];
    const uint64_t duration = kDurations[(data[0] >> 2) & 3];
    const bool shared = (data[0] & 16) != 0;
    SndfileLibrary& library = SndfileLibrary::Instance();
    SMemoryFile file{data + 1, static_cast<sf_count_t>(size - 1)};
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    SNDFILE* sound = library.mSfOpenVirtual(&io, SFM_READ, &info, &file);
    if (sound == nullptr)
        return 0;
    std::vector<float> left;
    std::vector<float> right;
    JuceKelvoraLib::ReadSampleFrames(sound, info, "fuzz.wav", left, shared ? left : right, duration, cap);
    library.mSfClose(sound);
    if (left.size() > cap || right.size() > cap)
        std::abort();
    if (info.channels == 2 && !shared && left.size() != right.size())
        std::abort();
    if (info.channels != 2 && !right.empty())
        std::abort();
    return 0;
}
} // namespace VexoFuzz
