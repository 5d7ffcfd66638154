#pragma once

// The server end of the local messaging library: a server owns a channel name and hands every
// message that arrives to one handler, with the session through which the handler answers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Kelvora::IPC
{
class IMessageServer
{
public:
    // One per accepted client connection, always owned through shared pointers.
    class Session
    {
    public:
        virtual ~Session() = default;
        // Sends the answer to the message that awaits one; false when none awaits one.
        virtual bool Reply(const std::string& text) = 0;
        // True for sessions with a peer; notifications go only to those.
        virtual bool IsValid() const = 0;
        virtual std::string GetName() const = 0;
        virtual int64_t GetId() const = 0;
    };

    // A session without a peer: messages the program posts to its own server arrive with it,
    // and whatever the handler answers goes nowhere.
    class DummySession : public Session
    {
    public:
        explicit DummySession(std::string name) : mName(std::move(name)) {}
        bool Reply(const std::string&) override { return false; }
        bool IsValid() const override { return false; }
        std::string GetName() const override { return mName; }
        int64_t GetId() const override { return -1; }

    private:
        std::string mName;
    };

    explicit IMessageServer(std::string channelName) : mChannelName(std::move(channelName)) {}
    virtual ~IMessageServer() = default;
    IMessageServer(const IMessageServer&) = delete;
    IMessageServer& operator=(const IMessageServer&) = delete;

    using MessageHandler = std::function<void(std::shared_ptr<Session>, const std::string&, bool)>;

    // Starts serving; on a running server it returns at once and keeps the handler it has.
    virtual void RunServer(const MessageHandler& handler) = 0;
    virtual bool IsRunning() const = 0;
    // Blocks until the serving has ended; never from within the handler.
    virtual void StopServer() = 0;
    // Queues a notification to the session's client; dropped when it cannot be delivered.
    virtual void Notify(std::weak_ptr<Session> session, const std::string& text) = 0;
    virtual bool HasPendingNotifications() const = 0;
    virtual bool IsValid() const = 0;
    // Hands the message to the handler as if a client of that name had sent it.
    virtual void PostLocalMessage(const std::string& source, const std::string& text) = 0;

    const std::string& GetChannelName() const { return mChannelName; }

private:
    const std::string mChannelName;
};

using MessageHandler = IMessageServer::MessageHandler;
} // namespace Kelvora::IPC
