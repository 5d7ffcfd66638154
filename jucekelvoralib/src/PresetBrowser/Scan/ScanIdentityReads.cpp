/*
 * Reads preset identities in parallel and assembles them into batches. ReadScanBatch lays out one
 * entry per file, hands ReadIdentities pointers into those entries, and merges the lookup values
 * on the calling thread once the reads have ended.
 */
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
    // hardware_concurrency may answer 0 when the count is unknown, which the clamp turns into 1. A
    // count asked for explicitly is not capped.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxScanReaders);
}

bool ReadIdentities(IPresetFileReader& reader, std::vector<SIdentityRead>& reads, unsigned threads,
                    const std::atomic<bool>& stop)
{
    // With 4 threads, 63 files get no helper, 130 get two and 200 get three.
    const size_t helpers = std::min<size_t>(std::max(threads, 1u) - 1, reads.size() / kFilesPerReader);
    const bool allTaken = ForEachIndexOnThreads(reads.size(), helpers, stop, [&](size_t index) {
        SIdentityRead& read = reads[index];
        read.mRead = reader.ReadPresetId(read.mPath, *read.mId);
        return true;
    });
    return allTaken && !stop;
}

bool ReadScanBatch(IPresetFileReader& reader, const std::vector<SScanFile>& files, size_t first, size_t end,
                   unsigned threads, const std::atomic<bool>& stop, SScanBatch& batch)
{
    batch.mEntries.clear();
    batch.mValues = ScanLookupValues();
    // Sized in full before the loop takes the address of each mId; growing the vector later would
    // leave those pointers dangling.
    batch.mEntries.resize(end - first);
    std::vector<SIdentityRead> reads;
    reads.reserve(end - first);
    for (size_t i = first; i < end; ++i)
    {
        const SScanFile& file = files[i];
        ScanEntry& entry = batch.mEntries[i - first];
        entry.mText = file.IsStored() ? *file.mKey : *file.mPath;
        entry.mTime = file.mTime;
        entry.mStored = file.IsStored();
        entry.mFolder = file.mFolder;
        reads.push_back({*file.mPath, &entry.mId, false});
    }
    if (!ReadIdentities(reader, reads, threads, stop))
        return false;
    // Merged in file order, not in the order the reads finish, so which characteristic list wins
    // does not depend on thread timing.
    for (size_t i = 0; i < reads.size(); ++i)
    {
        batch.mEntries[i].mRead = reads[i].mRead;
        if (!reads[i].mRead)
            continue;
        PresetDataId& id = batch.mEntries[i].mId;
        // Filled in before Add, so the file name also reaches the batch's sound designers.
        if (!batch.mEntries[i].mStored && id.mSoundDesigner.empty())
            id.mSoundDesigner = files[first + i].FileName();
        batch.mValues.Add(id);
    }
    return true;
}
} // namespace JuceKelvoraLib
