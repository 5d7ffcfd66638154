#pragma once

// The identity reads of one folder's new and changed files, on a few threads at once: each
// read is a file of its own into an identity of its own, so the walk's cost is the slowest
// thread's share instead of the sum.

#include "jucekelvoralib/src/PresetBrowser/Scan/PresetFileReader.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SIdentityRead
{
    std::string mPath;
    PresetDataId* mId = nullptr;
    bool mRead = false;
};

// The readers of a scan: this many threads, the caller's among them; 0 asks for the
// machine's count, at most kMaxScanReaders.
inline constexpr unsigned kMaxScanReaders = 4;
unsigned ScanReaderCount(unsigned asked);

// Reads every record's file into its identity with `threads` threads (the caller's among
// them; fewer when there are few files), each record once, until `stop` is set. The first
// exception a read throws stops the others and is thrown again here once every thread has
// ended. False when the stop came before every file was read.
bool ReadIdentities(IPresetFileReader& reader, std::vector<SIdentityRead>& reads, unsigned threads,
                    const std::atomic<bool>& stop);

// The entries of files [first, end) with their identities read as ReadIdentities does, and
// the lookup values of those read; a new file's preset that names no designer has its file's
// name as designer. False when the stop came before every file was read.
bool ReadScanBatch(IPresetFileReader& reader, const std::vector<SScanFile>& files, size_t first, size_t end,
                   unsigned threads, const std::atomic<bool>& stop, SScanBatch& batch);
} // namespace JuceKelvoraLib
