/*
 * Records what connections deliver and plays either end of a channel by hand, so a test can set
 * one real side against a scripted one. Connection handlers append events to a mutex-guarded log,
 * and waiting tests poll copies of that log. The scripted client and service both set a handler
 * before resuming their connection, and on destruction cancel it and wait for the invalid event
 * before their members go. A gate works the other way round: it holds a handler in the middle of
 * its work until the test lets it continue.
 */
#include "XpcTestRig.h"

namespace IpcTests
{
XpcConnection::EventHandler EventLog::Handler()
{
    // shared_from_this() throws std::bad_weak_ptr unless a shared_ptr already owns the log, so
    // logs come from Make() and not from the stack.
    return [log = shared_from_this()](const XpcObjectPtr& event) { log->Record(event); };
}

void EventLog::Record(const XpcObjectPtr& event)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.push_back(event);
}

std::vector<XpcObjectPtr> EventLog::Events() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

size_t EventLog::CountOf(XpcErrorKind kind) const
{
    size_t count = 0;
    // Events() locks and returns a copy, so this loop runs unlocked; taking mMutex here as well
    // would deadlock, since std::mutex is not recursive.
    for (const auto& event : Events())
        count += IsError(event, kind) ? 1 : 0;
    return count;
}

bool EventLog::WaitForInvalid(std::chrono::milliseconds deadline) const
{
    return TestWaits::PollUntil([&] { return CountOf(XpcErrorKind::ConnectionInvalid) > 0; }, deadline);
}

std::vector<std::string> EventLog::Messages() const
{
    std::vector<std::string> texts;
    for (const auto& event : Events())
    {
        if (event->GetType() == XpcType::Dictionary)
            texts.push_back(static_cast<const XpcDictionary&>(*event).GetData("message").value_or("<none>"));
    }
    return texts;
}

bool EventLog::WaitForMessages(size_t count) const
{
    return TestWaits::PollUntil([&] { return Messages().size() >= count; });
}

void Gate::Pass()
{
    std::unique_lock<std::mutex> lock(mMutex);
    // The arrival is announced before the wait, which gives up the mutex, so WaitForArrivals can
    // see a handler that is still held. mOpen stays true once set: later callers pass without
    // stopping.
    ++mArrived;
    mChanged.notify_all();
    mChanged.wait(lock, [this] { return mOpen; });
}

void Gate::Open()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = true;
    mChanged.notify_all();
}

bool Gate::WaitForArrivals(int count, std::chrono::milliseconds deadline) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, deadline, [&] { return mArrived >= count; });
}

XpcDictionary MessageOf(const std::string& source, const std::string& text)
{
    XpcDictionary message;
    message.SetString("source", source);
    message.SetData("message", text);
    return message;
}

XpcPeer::XpcPeer(const std::string& channel)
    : mConnection(XpcConnection::CreateMachService(Kelvora::IPC::ServiceNameFor(channel), nullptr, 0)),
      mChannel(channel)
{
    mConnection->SetEventHandler(mLog->Handler());
    mConnection->Resume();
}

XpcPeer::~XpcPeer()
{
    mConnection->Cancel();
    mLog->WaitForInvalid();
}

void XpcPeer::Send(const std::string& source, const std::string& text)
{
    mConnection->SendMessage(MessageOf(source, text));
}

std::optional<std::string> XpcPeer::NextNotification()
{
    if (!mLog->WaitForMessages(mRead + 1))
        return std::nullopt;
    size_t seen = 0;
    for (const auto& event : mLog->Events())
    {
        // seen++ runs only for dictionaries, because || stops at the first true operand, so error
        // events do not shift the position. With mRead at 2, the dictionaries numbered 0 and 1 are
        // skipped and number 2 is taken.
        if (event->GetType() != XpcType::Dictionary || seen++ < mRead)
            continue;
        ++mRead;
        const auto& dictionary = static_cast<const XpcDictionary&>(*event);
        if (dictionary.GetString("source") != mChannel)
            return "<from " + dictionary.GetString("source").value_or("nobody") + ">";
        return dictionary.GetData("message");
    }
    return std::nullopt;
}
LayerService::LayerService(const std::string& name)
    : mListener(XpcConnection::CreateMachService(name, mQueue, kXpcListener))
{
    mListener->SetEventHandler([this](const XpcObjectPtr& event) {
        mListenerLog->Record(event);
        if (event->GetType() != XpcType::Connection)
            return;
        auto peer = std::static_pointer_cast<XpcConnection>(event);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mPeers.push_back(peer);
        }
        if (mIdle)
            return;
        peer->SetTargetQueue(mQueue);
        // The connection holds this handler, so capturing a strong pointer to it would form a
        // cycle that keeps it alive.
        std::weak_ptr<XpcConnection> weak = peer;
        peer->SetEventHandler([this, weak](const XpcObjectPtr& message) {
            if (const auto kept = weak.lock())
                OnMessage(kept, message);
        });
        peer->Resume();
    });
    mListener->Resume();
}

LayerService::~LayerService()
{
    for (const auto& peer : Peers())
        peer->Cancel();
    mListener->Cancel();
    mListenerLog->WaitForInvalid();
    // Released connections queue nothing more; the steps they queued before find them gone.
    std::vector<XpcConnectionPtr> peers;
    {
        // The swap takes the connections out under the lock, and they are released after it is
        // dropped, so no destructor runs here while holding the mutex that OnMessage needs.
        std::lock_guard<std::mutex> lock(mMutex);
        peers.swap(mPeers);
    }
    peers.clear();
    mQueue->Sync([] {});
}

void LayerService::OnMessage(const XpcConnectionPtr& peer, const XpcObjectPtr& event)
{
    if (event->GetType() != XpcType::Dictionary)
        return;
    auto message = std::static_pointer_cast<XpcDictionary>(event);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReceived.push_back(message);
    }
    const std::string text = message->GetData("message").value_or("");
    auto reply = XpcDictionary::CreateReply(*message);
    // rfind with position 0 tests for a prefix: "echo a" is answered, "an echo" is not.
    if (!reply || text.rfind("echo", 0) != 0)
        return;
    if (mAnswer)
    {
        const XpcDictionary answer = mAnswer(text);
        for (const auto& [key, value] : answer.GetEntries())
            reply->SetEntry(key, value);
    }
    else
    {
        reply->SetString("source", "service");
        reply->SetData("message", "re: " + text);
    }
    peer->SendMessage(*reply);
}

std::vector<XpcConnectionPtr> LayerService::Peers() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPeers;
}

std::vector<XpcDictionaryPtr> LayerService::Received() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

bool LayerService::WaitForReceived(size_t count) const
{
    return TestWaits::PollUntil([&] { return Received().size() >= count; });
}
} // namespace IpcTests
