/*
 * Reads the preset ids of many files on several threads that draw indexes from one atomic counter.
 * Each entry of the list belongs to the thread that drew its index, so results are written without
 * a lock, while the one reader is called from several threads at once.
 */
#include "jucekelvoralib/src/PresetBrowser/ScanIdentityReads.h"

#include <algorithm>
#include <exception>
#include <mutex>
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
    // The standard lets hardware_concurrency answer 0 when it can't tell; the clamp then gives one
    // reader.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxScanReaders);
}

bool ReadIdentities(IPresetFileReader& reader, std::vector<SIdentityRead>& reads, unsigned threads,
                    const std::atomic<bool>& stop)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        for (;;)
        {
            if (stop || failed)
                return;
            const size_t index = next++;
            if (index >= reads.size())
                return;
            SIdentityRead& read = reads[index];
            try
            {
                read.mRead = reader.ReadPresetId(read.mPath, *read.mId);
            }
            catch (...)
            {
                std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
                return;
            }
        }
    };

    // The calling thread reads too, hence the minus one. With 8 threads and 200 files the helpers
    // are min(7, 3) = 3; below 64 files there are none.
    const size_t helpers =
        std::min<size_t>(std::max(threads, 1u) - 1, reads.size() / kFilesPerReader);
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    try
    {
        for (size_t i = 0; i < helpers; ++i)
            pool.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the threads that started and this one read them all.
    }
    work();
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    // A stop set after the last index was drawn still answers false.
    return next.load() >= reads.size() && !stop;
}
} // namespace JuceKelvoraLib
