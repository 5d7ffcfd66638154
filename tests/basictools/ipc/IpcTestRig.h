#pragma once

// The rig of the messaging library's tests: a private runtime folder per test, raw peers that
// a test scripts byte by byte (a plain client socket, or a plain listening socket standing in
// for a server), and a handler that records what it is given.

#include "ConditionWaits.h"

#include "basictools/ipc/ChannelLog.h"
#include "basictools/ipc/ChannelPaths.h"
#include "basictools/ipc/IMessageServer.h"
#include "basictools/ipc/SocketFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace IpcTests
{
using namespace Kelvora::IPC;

inline constexpr const char* kChannel = "Vexo V.control";

// Gives every test its own $XDG_RUNTIME_DIR (mode 0700, like the system's), so the channel
// folder is "<it>/Kelvora".
class PrivateRuntimeFolder : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string ChannelFolderPath() const { return mRuntime + "/Kelvora"; }
    std::string SocketPath(const std::string& channel = kChannel) const { return ChannelPathsFor(channel).mSocket; }

    std::string mRuntime;

private:
    std::optional<std::string> mSavedRuntime;
};

// A plain socket the test writes and reads itself. Closes on destruction.
class RawSocket
{
public:
    explicit RawSocket(int descriptor = -1) : mDescriptor(descriptor) {}
    ~RawSocket();
    RawSocket(RawSocket&& other) noexcept : mDescriptor(other.mDescriptor) { other.mDescriptor = -1; }
    RawSocket& operator=(RawSocket&& other) noexcept;
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    // Connects to the channel's socket (blocking socket); invalid when that fails.
    static RawSocket ConnectTo(const std::string& channel = kChannel);
    static RawSocket ConnectToPath(const std::string& path);

    bool IsOpen() const { return mDescriptor >= 0; }
    int Get() const { return mDescriptor; }
    void Send(const std::string& bytes);
    // The body of the next whole frame, none when the peer closed or nothing came in time.
    std::optional<std::string> ReadFrameBody(std::chrono::milliseconds deadline = TestWaits::kDeadline);
    // Whether the peer closes the connection within the deadline (bytes before the end are
    // skipped).
    bool WaitForClose(std::chrono::milliseconds deadline = TestWaits::kDeadline);
    void Close();

private:
    // Whether something can be read (or the stream ended) before the end.
    bool WaitReadable(std::chrono::steady_clock::time_point end) const;
    // Reads exactly that many bytes; false on end of stream or time-out.
    bool ReadExactly(char* into, size_t size, std::chrono::steady_clock::time_point end);

    int mDescriptor;
};

// A listening socket at the channel's path in a private channel folder: a server the test
// scripts.
class RawServer
{
public:
    explicit RawServer(const std::string& channel = kChannel);
    ~RawServer();
    bool IsListening() const { return mListening >= 0; }
    // The next connection, waited for with the deadline; invalid when none came.
    RawSocket Accept(std::chrono::milliseconds deadline = TestWaits::kDeadline);

private:
    int mListening = -1;
    std::string mPath;
};

// Every line the library logs while it lives; standard error again afterwards.
class ChannelLogCapture
{
public:
    ChannelLogCapture();
    ~ChannelLogCapture();
    ChannelLogCapture(const ChannelLogCapture&) = delete;
    ChannelLogCapture& operator=(const ChannelLogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // All the lines, one a line, for a failure's message.
    std::string Text() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

// What a handler was given.
struct SReceived
{
    std::shared_ptr<IMessageServer::Session> mSession;
    std::string mText;
    bool mReplyExpected = false;
    std::string mName;
    int64_t mId = 0;
};

// Records every call; `mOnMessage`, when set, runs inside the handler (to reply or to throw).
class RecordingHandler
{
public:
    MessageHandler Handler();
    std::vector<SReceived> Received() const;
    size_t Count() const;
    bool WaitForCount(size_t count, std::chrono::milliseconds deadline = TestWaits::kDeadline) const;

    std::function<void(IMessageServer::Session&, const std::string&, bool)> mOnMessage;

private:
    mutable std::mutex mMutex;
    std::vector<SReceived> mReceived;
};

// The body of a frame (its bytes after the length).
inline std::string BodyOf(const std::string& frame)
{
    return frame.substr(4);
}
} // namespace IpcTests
