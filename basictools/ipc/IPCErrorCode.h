#pragma once

// The result of every client operation of the local messaging library: a code (0 is success)
// and a message. Two results are equal when their codes are; a result tests true when it is
// an error.

#include <cstdint>
#include <string>

namespace Kelvora::IPC
{
class IPCErrorCode
{
public:
    // The codes the library produces; every one carries an empty message.
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kTransportError = 1; // an answer that came back as a transport error
    static constexpr int32_t kNoConnection = 2;
    static constexpr int32_t kTimedOut = 3;
    static constexpr int32_t kBusy = 4;
    static constexpr int32_t kNothingAwaited = 5;
    static constexpr int32_t kBadFrame = 6;

    IPCErrorCode(int32_t code = kSuccess, std::string message = {}) : mCode(code), mMessage(std::move(message)) {}
    virtual ~IPCErrorCode() = default;
    IPCErrorCode(const IPCErrorCode&) = default;
    IPCErrorCode& operator=(const IPCErrorCode&) = default;
    IPCErrorCode(IPCErrorCode&&) = default;
    IPCErrorCode& operator=(IPCErrorCode&&) = default;

    int32_t GetCode() const { return mCode; }
    const std::string& GetMessage() const { return mMessage; }

    explicit operator bool() const { return mCode != kSuccess; }
    bool operator==(const IPCErrorCode& other) const { return mCode == other.mCode; }
    bool operator!=(const IPCErrorCode& other) const { return mCode != other.mCode; }

    // The library's one success value; successful operations return copies of it.
    static const IPCErrorCode& Success();

private:
    int32_t mCode;
    std::string mMessage;
};
} // namespace Kelvora::IPC
