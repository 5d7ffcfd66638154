#include "basictools/ipc/XPCSession.h"

#include "basictools/ipc/xpclite/XpcObject.h"

namespace Kelvora::IPC
{
using namespace XpcLite;

void DeferredReleases::Add(std::shared_future<void> finalEvent, XpcConnectionPtr connection)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.push_back({std::move(finalEvent), std::move(connection)});
}

void DeferredReleases::ReleaseSettled()
{
    std::vector<SEntry> settled;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto entry = mEntries.begin(); entry != mEntries.end();)
        {
            if (entry->mFinalEvent.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            {
                settled.push_back(std::move(*entry));
                entry = mEntries.erase(entry);
            }
            else
                ++entry;
        }
    }
    // The connections go outside the lock: their destruction joins their threads.
}

void DeferredReleases::ReleaseAll(std::chrono::milliseconds wait)
{
    std::vector<SEntry> all;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        all.swap(mEntries);
    }
    const auto end = std::chrono::steady_clock::now() + wait;
    for (const auto& entry : all)
        entry.mFinalEvent.wait_until(end);
}

size_t DeferredReleases::Count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries.size();
}

std::shared_ptr<XPCSession> XPCSession::Create(int64_t number, std::string channelName, XpcConnectionPtr peer,
                                               IMessageServer::MessageHandler handler,
                                               std::shared_ptr<DeferredReleases> deferred)
{
    std::shared_ptr<XPCSession> session(
        new XPCSession(number, std::move(channelName), peer, std::move(handler), std::move(deferred)));
    session->mLink->mSession = session;
    peer->SetEventHandler([link = session->mLink](const XpcObjectPtr& event) { OnEvent(link, event); });
    peer->Resume();
    return session;
}

XPCSession::XPCSession(int64_t number, std::string channelName, XpcConnectionPtr peer,
                       IMessageServer::MessageHandler handler, std::shared_ptr<DeferredReleases> deferred)
    : mNumber(number), mServerName(std::move(channelName)), mPeer(std::move(peer)), mHandler(std::move(handler)),
      mDeferred(std::move(deferred)), mLink(std::make_shared<SLink>())
{
    mLink->mFinalEvent = mLink->mFinalPromise.get_future().share();
}

XPCSession::~XPCSession()
{
    Close();
    if (!mLink->mFinalCame.load())
    {
        // The final event comes on the server's queue: waiting for it there would never end,
        // so a destruction on the queue leaves the wait to the serving task.
        const XpcQueuePtr queue = mPeer->GetTargetQueue();
        if (queue && queue->IsCurrent() && mDeferred)
            mDeferred->Add(mLink->mFinalEvent, std::move(mPeer));
        else
            mLink->mFinalEvent.wait_for(kFinalEventWait);
    }
    mPeer.reset();
}

void XPCSession::OnEvent(const std::shared_ptr<SLink>& link, const XpcObjectPtr& event)
{
    if (!event)
        return;
    if (event->GetType() == XpcType::Error)
    {
        if (IsError(event, XpcErrorKind::ConnectionInvalid))
        {
            link->mClosed = true;
            if (!link->mFinalCame.exchange(true))
                link->mFinalPromise.set_value();
        }
        else if (IsError(event, XpcErrorKind::TerminationImminent))
        {
            if (const auto session = link->mSession.lock())
                session->Close();
        }
        return;
    }
    if (event->GetType() != XpcType::Dictionary)
        return;
    // A session being destroyed takes no more messages.
    if (const auto session = link->mSession.lock())
        session->OnMessage(static_cast<const XpcDictionary&>(*event));
}

void XPCSession::OnMessage(const XpcDictionary& message)
{
    const auto source = message.GetString("source");
    auto text = message.GetData("message");
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const bool accepted = source && text && (mPeerName.empty() || mPeerName == *source);
        if (accepted)
        {
            mPeerName = *source;
            mPendingAnswer = XpcDictionary::CreateReply(message);
        }
        else
            text.reset();
    }
    if (!text)
    {
        Close();
        return;
    }
    bool replyExpected = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        replyExpected = mPendingAnswer != nullptr;
    }
    if (mHandler)
    {
        try
        {
            mHandler(shared_from_this(), *text, replyExpected);
        }
        catch (...)
        {
            // The client learns nothing but the missing answer; the server keeps serving.
        }
    }
    // From here on the client gets no answer to this message.
    std::lock_guard<std::mutex> lock(mMutex);
    mPendingAnswer.reset();
}

bool XPCSession::Reply(const std::string& text)
{
    XpcDictionaryPtr answer;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        answer = std::move(mPendingAnswer);
        mPendingAnswer.reset();
    }
    if (!answer)
        return false;
    const XpcConnectionPtr remote = answer->GetRemoteConnection();
    if (!remote)
        return false;
    answer->SetString("source", mServerName);
    answer->SetData("message", text);
    remote->SendMessage(*answer);
    return true;
}

void XPCSession::Send(const std::string& text)
{
    XpcDictionary message;
    message.SetString("source", mServerName);
    message.SetData("message", text);
    mPeer->SendMessage(message);
}

void XPCSession::Close()
{
    if (mLink->mClosed.exchange(true))
        return;
    if (mPeer)
        mPeer->Cancel();
}

bool XPCSession::IsClosed() const
{
    return mLink->mClosed.load();
}

bool XPCSession::HasFinalEvent() const
{
    return mLink->mFinalCame.load();
}

std::string XPCSession::GetName() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPeerName;
}
} // namespace Kelvora::IPC
