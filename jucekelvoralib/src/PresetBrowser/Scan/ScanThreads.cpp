/*
 * Shares a list of indexes among threads through one atomic counter, so no index is handed out
 * twice and no lock is taken per item. The calling thread works alongside its helpers, then joins
 * them and passes on the first exception that a job threw.
 */
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanThreads.h"

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace JuceKelvoraLib
{
bool ForEachIndexOnThreads(size_t count, size_t helpers, const std::atomic<bool>& stop,
                           const std::function<bool(size_t)>& job)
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
            if (index >= count)
                return;
            try
            {
                // A false answer ends this worker only; the others go on taking indexes.
                if (!job(index))
                    return;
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

    std::vector<std::thread> pool;
    pool.reserve(helpers);
    try
    {
        for (size_t i = 0; i < helpers; ++i)
            pool.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the threads that started and this one take them all.
    }
    work();
    // The workers hold references to the locals above, so all must end before this function
    // returns or reads the failure without its lock.
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return next.load() >= count;
}
} // namespace JuceKelvoraLib
