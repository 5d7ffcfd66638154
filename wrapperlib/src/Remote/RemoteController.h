#pragma once

// The remote text console of one plug-in instance; the controller creates it when the
// stand-alone host asks for it. Until the console itself exists this is its stand-in: it
// keeps its channel name and whether its server runs, and logs its start and stop. The
// console's socket is the console's own business (a per-user folder of mode 0700, the
// socket of mode 0600, the peer's user id checked on every connection); nothing here opens
// one.

#include "basictools/Log.h"

#include <cstdint>
#include <string>
#include <utility>

namespace WrapperLib
{
class RemoteController
{
public:
    explicit RemoteController(std::string channel) : mChannel(std::move(channel)) {}
    // Stops the server first when it still runs.
    virtual ~RemoteController()
    {
        if (mRunning)
            RemoteController::Stop();
    }
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    // Starts the message server on the channel; false when it is already running.
    virtual bool Start()
    {
        if (mRunning)
            return false;
        mRunning = true;
        CSingleton<CLog>::Instance()->Log("remote", CLog::kNotice, "remote console started on ", mChannel);
        return true;
    }
    virtual void Stop()
    {
        if (!mRunning)
            return;
        mRunning = false;
        CSingleton<CLog>::Instance()->Log("remote", CLog::kNotice, "remote console stopped on ", mChannel);
    }
    // Forgets what the console kept for a part that was prepared again.
    virtual void ClearSlot(uint32_t /*slot*/) {}

    bool IsRunning() const { return mRunning; }
    const std::string& GetChannel() const { return mChannel; }

private:
    std::string mChannel;
    bool mRunning = false;
};
} // namespace WrapperLib
