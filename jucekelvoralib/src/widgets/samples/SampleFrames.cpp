/*
 * Opens audio files with libsndfile and decodes them into separate float channels, within a
 * duration limit and a frame limit. OpenSampleFile comes first: its handle supplies the file and
 * the info that ReadSampleFrames needs. The vectors keep what was read even when the result is
 * false.
 */
#include "jucekelvoralib/src/widgets/samples/SampleFrames.h"

#include "basictools/Log.h"
#include "basictools/SndfileHandle.h"
#include "basictools/SndfileLibrary.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
bool OpenSampleFile(SndfileHandle& file, const std::string& path)
{
    // Closed first, so that a refused path does not leave the previous file open.
    file.Close();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    return file.Open(path.c_str(), SFM_READ) && file.IsOpen();
}

bool ReadSampleFrames(SNDFILE* file, const SF_INFO& info, const std::string& path, std::vector<float>& left,
                      std::vector<float>& right, uint64_t maxDurationMs, uint64_t maxFrames)
{
    left.clear();
    right.clear();
    const int channels = info.channels;
    if (file == nullptr || (channels != 1 && channels != 2) || info.frames <= 0)
        return false;
    uint64_t wanted = static_cast<uint64_t>(info.frames);
    // Counts whole seconds: 6000 ms at 44100 Hz allow 264600 frames. A duration of 0 sets no
    // limit.
    if (maxDurationMs != 0)
        wanted = std::min(wanted, maxDurationMs / 1000 * static_cast<uint64_t>(std::max(info.samplerate, 0)));
    const bool capped = wanted > maxFrames;
    wanted = std::min(wanted, maxFrames);

    const auto& read = SndfileLibrary::Instance().mSfReadfFloat;
    // A caller may pass one vector for both channels; of a stereo file it then receives the right
    // one.
    const bool shared = &left == &right;
    std::array<float, kSampleReadBlock * 2> block{};
    uint64_t done = 0;
    while (done < wanted)
    {
        const auto ask = static_cast<sf_count_t>(std::min<uint64_t>(kSampleReadBlock, wanted - done));
        const sf_count_t got = read(file, block.data(), ask);
        // The file ended before its announced length, so the result is false.
        if (got <= 0)
            break;
        // Keeps the copies below inside block.
        const auto frames = static_cast<size_t>(std::min(got, ask));
        if (channels == 1)
        {
            left.insert(left.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames));
        }
        else
        {
            // Grown by what was read, block by block.
            const size_t at = right.size();
            right.resize(at + frames);
            float* second = right.data() + at;
            // Stereo frames are interleaved: for i = 1, block[3] is right and block[2] left.
            for (size_t i = 0; i < frames; ++i)
                second[i] = block[2 * i + 1];
            if (!shared)
            {
                left.resize(at + frames);
                float* first = left.data() + at;
                for (size_t i = 0; i < frames; ++i)
                    first[i] = block[2 * i];
            }
        }
        done += frames;
    }
    // Logged only for a cut by maxFrames, not by duration.
    if (capped && done == wanted)
        CLog::Instance()->Log("gui", CLog::kWarning, "Sample ", path, " keeps only its first ",
                              std::to_string(maxFrames), " frames");
    return done == wanted;
}
} // namespace JuceKelvoraLib
