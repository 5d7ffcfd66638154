#pragma once

// One accepted connection of a socket server. It reads frames as the serving thread finds the
// socket readable, never past the end of the current frame, hands each message to the handler
// and sends replies and notifications. Owned through shared pointers; served only while it is
// in its server's list.

#include "basictools/ipc/IMessageServer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace Kelvora::IPC
{
class SocketSession : public IMessageServer::Session, public std::enable_shared_from_this<SocketSession>
{
public:
    enum class State
    {
        Idle = 0,
        ReadingBody = 1,
        ReadingLength = 2,
        Writing = 3,
        Closed = 4,
    };

    // Takes over an accepted, non-blocking descriptor (-1: the accept failed, the session
    // stays closed).
    SocketSession(int64_t id, std::string channelName, MessageHandler handler, int socket);
    ~SocketSession() override;

    bool Reply(const std::string& text) override;
    bool IsValid() const override { return true; }
    std::string GetName() const override { return mPeerName; }
    int64_t GetId() const override { return mId; }

    // Sends a notification; false unless the session is idle.
    bool SendNotification(const std::string& text, bool blocking);
    State GetState() const { return mState; }
    int GetSocket() const { return mSocket; }
    // Reads what the socket holds, frame by frame, and calls the handler for each one.
    void OnReadable();
    // Sends what is left of the output frame; blocking, it waits at most kBlockingFlushLimitMs.
    void Flush(bool blocking);

    // Closes the session when the frame it reads began more than `limit` before `now`: a
    // peer that sends half a frame and stops holds nothing for long. True when it closed.
    bool CloseIfFrameOverdue(std::chrono::steady_clock::time_point now, std::chrono::milliseconds limit);

    // A blocking flush gives a peer that keeps its receive buffer full this long, then the
    // session closes: a stop must not wait on a peer that never reads.
    static constexpr int kBlockingFlushLimitMs = 100;

private:
    void Send(const char* kind, const std::string& text, bool blocking);
    void Close();
    // Reads the rest of the length; false when the session has to wait or closed.
    bool ReadLength();
    bool ReadBody();
    void HandleFrame();

    const int64_t mId;
    int mSocket = -1;
    State mState = State::Closed;
    const std::string mChannelName;
    std::string mPeerName;
    MessageHandler mHandler;
    bool mReplyExpected = false;
    uint32_t mRemaining = 0;
    std::chrono::steady_clock::time_point mFrameStart; // when the first bytes of this frame came
    std::stringstream mInput;
    std::string mOutput;
    unsigned char mLength[4]{};
};
} // namespace Kelvora::IPC
