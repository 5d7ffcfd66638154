#include "basictools/MultiThreadLoader.h"

#include "basictools/Log.h"

#include <exception>
#include <map>
#include <mutex>

namespace Kelvora
{
namespace
{
// Belongs to the process, not to a loader or a plug-in instance; never cleared: every instance
// shares the descriptor tables the first parse filled, and the host's parameters point into
// them for the whole session. One small entry per description path, so it does not grow with
// layout reads.
struct SParseCache
{
    std::mutex mMutex;
    std::map<std::string, int> mResults;
};

SParseCache& ParseCache()
{
    static SParseCache cache;
    return cache;
}
} // namespace

int MultiThreadLoader::Load(const std::string& path, const std::string& text)
{
    SParseCache& cache = ParseCache();
    std::lock_guard<std::mutex> lock(cache.mMutex);

    const auto cached = cache.mResults.find(path);
    if (cached != cache.mResults.end() && cached->second != kNotLoaded)
        return cached->second;

    mFilePath = path;
    int result = kFailed;
    try
    {
        result = ReadContent(text);
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError,
                                          "[XML] Error on parse file ", path, " : ", error.what());
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError,
                                          "[XML] Error on parse file ", path);
    }
    cache.mResults[path] = result;
    return result;
}
} // namespace Kelvora
