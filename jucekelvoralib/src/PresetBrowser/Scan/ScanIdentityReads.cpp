#include "jucekelvoralib/src/PresetBrowser/Scan/ScanIdentityReads.h"

#include "jucekelvoralib/src/PresetBrowser/Scan/ScanThreads.h"

#include <algorithm>
#include <thread>

namespace JuceKelvoraLib
{
namespace
{
// Below this many files per thread a thread costs more than its share of the reads.
constexpr size_t kFilesPerReader = 64;
} // namespace

unsigned ScanReaderCount(unsigned asked)
{
    if (asked != 0)
        return asked;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxScanReaders);
}

bool ReadIdentities(IPresetFileReader& reader, std::vector<SIdentityRead>& reads, unsigned threads,
                    const std::atomic<bool>& stop)
{
    const size_t helpers = std::min<size_t>(std::max(threads, 1u) - 1, reads.size() / kFilesPerReader);
    const bool allTaken = ForEachIndexOnThreads(reads.size(), helpers, stop, [&](size_t index) {
        SIdentityRead& read = reads[index];
        read.mRead = reader.ReadPresetId(read.mPath, *read.mId);
        return true;
    });
    return allTaken && !stop;
}
} // namespace JuceKelvoraLib
