#include "basictools/ipc/XPCServer.h"

#include "basictools/ipc/ServiceName.h"
#include "basictools/ipc/xpclite/XpcConnection.h"

#include <algorithm>
#include <thread>

namespace Kelvora::IPC
{
using namespace XpcLite;

XPCServer::XPCServer(std::string channelName) : IMessageServer(std::move(channelName)) {}

XPCServer::~XPCServer()
{
    XPCServer::StopServer();
    mDeferred->ReleaseAll(XPCSession::kFinalEventWait);
}

XpcQueuePtr XPCServer::GetQueue() const
{
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueue;
}

bool XPCServer::IsRunning() const
{
    return mHasTask.load() && !mStopRequested.load();
}

void XPCServer::RunServer(const MessageHandler& handler)
{
    // A stop that the listener requested by itself is completed first.
    if (mStopRequested.load())
        StopServer();
    if (IsRunning())
        return;
    mSessions.clear();
    mStopRequested = false;
    mListenerInvalid = false;
    mHandler = handler;
    mNextSession = 0;
    std::promise<void> started;
    auto listening = started.get_future();
    mServing = std::async(std::launch::async, [this, &started] { Serve(started); });
    mHasTask = true;
    // Returns once the queue and the listener exist, as the socket transport returns once it
    // serves: a message posted or sent right after RunServer is then served.
    try
    {
        listening.get();
    }
    catch (...)
    {
        // The serving task failed before it listened; StopServer collects it.
    }
}

void XPCServer::Serve(std::promise<void>& started)
{
    // The promise lives on RunServer's stack until it is fulfilled or broken here.
    std::promise<void> report = std::move(started);
    try
    {
        ServeWith(report);
    }
    catch (...)
    {
        // A task that failed counts as stopped; StopServer drops what it threw.
        mStopRequested = true;
        throw;
    }
}

void XPCServer::ServeWith(std::promise<void>& report)
{
    const XpcQueuePtr queue = XpcQueue::Create(kQueueLabel);
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue = queue;
    }
    const XpcConnectionPtr listener =
        XpcConnection::CreateMachService(ServiceNameFor(GetChannelName()), queue, kXpcListener);
    listener->SetEventHandler([this](const XpcObjectPtr& event) { OnListenerEvent(event); });
    listener->Resume();
    report.set_value();
    while (!mStopRequested.load())
    {
        std::this_thread::sleep_for(kTick);
        queue->Async([this] {
            // Only sessions whose final event has come leave the list: destroying one whose
            // event is still to come would wait for this queue.
            mSessions.erase(std::remove_if(mSessions.begin(), mSessions.end(),
                                           [](const auto& session) {
                                               return session->IsClosed() && session->HasFinalEvent();
                                           }),
                            mSessions.end());
        });
        mDeferred->ReleaseSettled();
    }
    listener->Cancel();
    for (int round = 0; round < 10 && !mListenerInvalid.load(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    queue->Sync([this] {
        for (const auto& session : mSessions)
            session->Close();
    });
    mSessions.clear();
    mDeferred->ReleaseAll(XPCSession::kFinalEventWait);
}

void XPCServer::OnListenerEvent(const XpcObjectPtr& event)
{
    if (!event)
        return;
    if (event->GetType() == XpcType::Error)
    {
        if (IsError(event, XpcErrorKind::TerminationImminent))
            mStopRequested = true;
        else if (!IsError(event, XpcErrorKind::ConnectionInterrupted))
        {
            mStopRequested = true;
            mListenerInvalid = true;
        }
        return;
    }
    if (event->GetType() != XpcType::Connection)
        return;
    auto peer = std::static_pointer_cast<XpcConnection>(event);
    peer->SetTargetQueue(GetQueue());
    const int64_t number = mNextSession++;
    mSessions.push_back(XPCSession::Create(number, GetChannelName(), std::move(peer), mHandler, mDeferred));
}

void XPCServer::StopServer()
{
    mStopRequested = true;
    if (mServing.valid())
    {
        try
        {
            mServing.get();
        }
        catch (...)
        {
            // Whatever ended the serving task ends with it.
        }
    }
    mHasTask = false;
    XpcQueuePtr released;
    std::lock_guard<std::mutex> lock(mQueueMutex);
    released.swap(mQueue);
}

void XPCServer::Notify(std::weak_ptr<Session> session, const std::string& text)
{
    const XpcQueuePtr queue = GetQueue();
    if (!queue)
        return;
    ++*mPendingNotifications;
    queue->Async([session = std::move(session), text, pending = mPendingNotifications] {
        const auto target = std::dynamic_pointer_cast<XPCSession>(session.lock());
        if (target && target->IsValid() && !target->IsClosed())
            target->Send(text);
        --*pending;
    });
}

void XPCServer::PostLocalMessage(const std::string& source, const std::string& text)
{
    const XpcQueuePtr queue = GetQueue();
    if (!queue)
        return;
    queue->Async([source, text, handler = mHandler] {
        if (handler)
            handler(std::make_shared<DummySession>(source), text, false);
    });
}
} // namespace Kelvora::IPC
