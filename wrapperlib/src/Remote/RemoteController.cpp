// The console's life and its sessions: the server runs from construction to destruction, and
// every message is one command run on the message thread.
//
// The serving thread never waits on the message thread without a limit: the console may be
// destroyed there while a command waits for it (a new console request, the controller's
// teardown), and a wait without end would then never let the server stop. A message thread
// that does not run the command within kCommandTimeLimit (a modal dialog, a host that blocks
// it) gets the answer "busy" and the command is dropped, so one stuck step never holds every
// client of the console. The job holds the shared state, not the console, so one that runs
// after the console went, or after its client was told "busy", does nothing.

#include "wrapperlib/src/Remote/RemoteController.h"

#include "wrapperlib/src/Remote/IMessageThreadRunner.h"

#include "basictools/Log.h"
#include "basictools/ipc/ChannelLog.h"
#include "basictools/ipc/TransportKind.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace WrapperLib
{
namespace
{
const char* const kNoMessageManager = "Error: Can't execute command: message manager not created.";
constexpr std::chrono::milliseconds kWaitSlice{10};

// One command handed to the message thread, and its result.
struct SPendingCommand
{
    std::string mResult;
    bool mDone = false;
    bool mAbandoned = false; // answered "busy": the job must not run when its turn comes
};
// Why the console's channel does not serve (a path too long, a folder not private) goes to
// the product's log: the plug-in plays on, and the log says why the console is silent.
void SendChannelLinesToTheLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Kelvora::IPC::SetChannelLogSink([](const std::string& line) {
            CSingleton<CLog>::Instance()->Log("remote", CLog::kWarning, "remote console: ", line);
        });
    });
}
} // namespace

// What the console's jobs share with it: whether it still lives, guarded so that a job and the
// destructor never overlap.
struct SConsoleLife
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mAlive = true;
};

RemoteController::RemoteController(IConsoleHost* host, std::string channel, IMessageThreadRunner* runner)
    : mHost(host),
      mChannel(std::move(channel)),
      mRunner(runner != nullptr ? runner : &GetJuceMessageThreadRunner()),
      mLife(std::make_shared<SConsoleLife>())
{
    if (mChannel.empty())
        return;
    SendChannelLinesToTheLog();
    mServer = std::make_unique<Kelvora::IPC::IPCServer>(mChannel, Kelvora::IPC::kTransportSocket);
    mServer->RunServer([this](std::shared_ptr<Kelvora::IPC::IMessageServer::Session> session,
                              const std::string& text, bool replyExpected) {
        OnMessage(session, text, replyExpected);
    });
}

RemoteController::RemoteController(IConsoleHost* host) : RemoteController(host, kDefaultChannel) {}

RemoteController::~RemoteController()
{
    {
        std::lock_guard<std::mutex> lock(mLife->mMutex);
        mLife->mAlive = false;
    }
    mLife->mChanged.notify_all();
    mNoteNumbers.clear();
    for (SNameList& list : mParameterNames)
        list = SNameList();
    if (mServer != nullptr)
        mServer->StopServer();
    mServer.reset();
}

void RemoteController::ClearParameterNames(int slot)
{
    if (slot >= 0 && slot < static_cast<int>(mParameterNames.size()))
        mParameterNames[static_cast<size_t>(slot)] = SNameList();
}

void RemoteController::OnMessage(const std::shared_ptr<Kelvora::IPC::IMessageServer::Session>& session,
                                 const std::string& text, bool replyExpected)
{
    if (mHost == nullptr)
        return;
    if (!mRunner->Exists())
    {
        if (replyExpected)
            session->Reply(kNoMessageManager);
        return;
    }
    if (mRunner->IsMessageThread())
    {
        const std::string result = ExecuteCommand(text);
        if (replyExpected)
            session->Reply(result);
        return;
    }
    auto pending = std::make_shared<SPendingCommand>();
    const std::shared_ptr<SConsoleLife> life = mLife;
    mRunner->Post([this, life, pending, text] {
        std::lock_guard<std::mutex> lock(life->mMutex);
        if (!life->mAlive || pending->mAbandoned)
            return;
        try
        {
            pending->mResult = ExecuteCommand(text);
        }
        catch (...)
        {
            // ExecuteCommand answers every error itself; nothing may leave the message loop.
        }
        pending->mDone = true;
        life->mChanged.notify_all();
    });
    const auto deadline = std::chrono::steady_clock::now() + kCommandTimeLimit;
    std::unique_lock<std::mutex> lock(life->mMutex);
    while (!pending->mDone)
    {
        if (!life->mAlive || !mServer->IsRunning())
        {
            // The console goes: no reply, the client sees its connection close.
            CSingleton<CLog>::Instance()->Log("remote", CLog::kNotice, "remote command abandoned: ", text);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            pending->mAbandoned = true;
            lock.unlock();
            CSingleton<CLog>::Instance()->Log("remote", CLog::kWarning,
                                              "remote command dropped, the message thread did not run it: ", text);
            if (replyExpected)
                session->Reply(kBusyReply);
            return;
        }
        life->mChanged.wait_for(lock, kWaitSlice);
    }
    const std::string result = std::move(pending->mResult);
    lock.unlock();
    if (replyExpected)
        session->Reply(result);
}
} // namespace WrapperLib
