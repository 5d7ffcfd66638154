#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/Log.h"

#include <utility>

namespace WrapperLib
{
RemoteController::RemoteController(IConsoleHost* host, std::string channel)
    : mHost(host), mChannel(std::move(channel))
{
}

RemoteController::~RemoteController()
{
    if (mRunning)
        RemoteController::Stop();
}

bool RemoteController::Start()
{
    if (mRunning)
        return false;
    mRunning = true;
    CSingleton<CLog>::Instance()->Log("remote", CLog::kNotice, "remote console started on ", mChannel);
    return true;
}

void RemoteController::Stop()
{
    if (!mRunning)
        return;
    mRunning = false;
    CSingleton<CLog>::Instance()->Log("remote", CLog::kNotice, "remote console stopped on ", mChannel);
}
} // namespace WrapperLib
