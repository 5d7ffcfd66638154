#include "basictools/LogBootstrap.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <mutex>
#include <string>

namespace LogBootstrap
{
namespace
{
const char* const kConfigFileName = "log.conf";

// Lock order: this mutex before the logger's singleton mutex.
std::mutex sMutex;
int32_t sUserCount = 0;

void ConfigureLogger()
{
    Resources& resources = *CSingleton<Resources>::Instance();
    if (resources.GetFolders().empty())
        resources.InitPaths();
    std::string folder;
    if (!Resources::FindFile(kConfigFileName, folder, true, resources.GetResourcesFolder(), resources.GetFolders()))
        return;
    CLog::Instance()->Configure(folder + kConfigFileName, std::string(), false, true);
}
} // namespace

void Acquire()
{
    std::lock_guard<std::mutex> lock(sMutex);
    if (sUserCount == 0)
        ConfigureLogger();
    ++sUserCount;
}

bool Release()
{
    std::lock_guard<std::mutex> lock(sMutex);
    // A release without an acquire must not drive the count negative: the next
    // first user would then skip the configuration.
    if (sUserCount == 0)
        return false;
    if (sUserCount-- > 1)
        return false;
    CSingleton<CLog>::DeleteInstance();
    return true;
}

int32_t UserCount()
{
    std::lock_guard<std::mutex> lock(sMutex);
    return sUserCount;
}
} // namespace LogBootstrap
