#include "basictools/ipc/XPCClient.h"

#include "basictools/ipc/ServiceName.h"

#include <chrono>
#include <thread>

namespace Kelvora::IPC
{
using namespace XpcLite;

XPCClient::XPCClient(const std::string& ownName, const std::string& serverName, NotificationCallback callback,
                     uint32_t timeoutMs, bool privileged, bool connectNow)
    : IMessageClient(ownName, serverName), mTimeoutMs(timeoutMs), mPrivileged(privileged)
{
    mShared->mCallback = std::move(callback);
    if (connectNow)
        (void)ConnectIfNeeded();
}

XPCClient::~XPCClient()
{
    Disconnect();
}

IPCErrorCode XPCClient::Connect()
{
    Disconnect();
    mAwaited = {};
    mShared->mConnected = true;
    mConnection =
        XpcConnection::CreateMachService(ServiceNameFor(GetServerName()), nullptr, mPrivileged ? kXpcPrivileged : 0);
    std::weak_ptr<XpcConnection> weakConnection = mConnection;
    mConnection->SetEventHandler([shared = mShared, weakConnection](const XpcObjectPtr& event) {
        if (!event)
            return;
        if (event->GetType() == XpcType::Error)
        {
            if (IsError(event, XpcErrorKind::TerminationImminent))
            {
                // The connection-invalid event that follows the cancel ends the connection.
                if (const auto connection = weakConnection.lock())
                    connection->Cancel();
            }
            else if (!IsError(event, XpcErrorKind::ConnectionInterrupted))
                shared->mConnected = false;
            return;
        }
        if (event->GetType() != XpcType::Dictionary || !shared->mCallback)
            return;
        if (const auto text = static_cast<const XpcDictionary&>(*event).GetData("message"))
        {
            try
            {
                shared->mCallback(*text);
            }
            catch (...)
            {
                // A notification has no one to answer; the connection stays.
            }
        }
    });
    mConnection->Resume();
    return IPCErrorCode::Success();
}

std::pair<IPCErrorCode, bool> XPCClient::ConnectIfNeeded()
{
    if (mShared->mConnected.load())
        return {IPCErrorCode::Success(), false};
    return {Connect(), true};
}

IPCErrorCode XPCClient::SendMessage(const std::string& text, bool connectIfNeeded)
{
    return Send(text, connectIfNeeded, nullptr);
}

IPCErrorCode XPCClient::SendMessageWithReply(const std::string& text, bool connectIfNeeded)
{
    return Send(text, connectIfNeeded, std::make_shared<std::promise<IPCErrorCode>>());
}

IPCErrorCode XPCClient::Send(const std::string& text, bool connectIfNeeded,
                             std::shared_ptr<std::promise<IPCErrorCode>> answer)
{
    if (mAwaited.valid())
        return IPCErrorCode(IPCErrorCode::kBusy);
    if (connectIfNeeded)
        (void)ConnectIfNeeded();
    if (!mConnection)
        return IPCErrorCode(IPCErrorCode::kNoConnection);
    XpcDictionary message;
    message.SetString("source", GetName());
    message.SetData("message", text);
    if (!answer)
    {
        mConnection->SendMessage(message);
        return IPCErrorCode::Success();
    }
    mAwaited = answer->get_future();
    {
        std::lock_guard<std::mutex> lock(mShared->mMutex);
        mShared->mAnswerText.clear();
    }
    mConnection->SendMessageWithReply(message, nullptr, [shared = mShared, answer](const XpcObjectPtr& reply) {
        int32_t code = IPCErrorCode::kTransportError;
        if (reply && reply->GetType() == XpcType::Dictionary)
        {
            if (const auto data = static_cast<const XpcDictionary&>(*reply).GetData("message"))
            {
                std::lock_guard<std::mutex> lock(shared->mMutex);
                shared->mAnswerText = *data;
            }
            code = IPCErrorCode::kSuccess;
        }
        else if (IsError(reply, XpcErrorKind::ConnectionInvalid) || IsError(reply, XpcErrorKind::ConnectionInterrupted))
            code = IPCErrorCode::kNoConnection;
        answer->set_value(IPCErrorCode(code));
    });
    return IPCErrorCode::Success();
}

IPCErrorCode XPCClient::WaitForReply(std::string& reply)
{
    if (!mAwaited.valid())
        return IPCErrorCode(IPCErrorCode::kNothingAwaited);
    if (mTimeoutMs != 0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(mTimeoutMs);
        if (mAwaited.wait_until(end) != std::future_status::ready)
        {
            // The cancel makes the reply block run, with connection-invalid unless the answer
            // came meanwhile.
            mConnection->Cancel();
            return mAwaited.get();
        }
    }
    const IPCErrorCode result = mAwaited.get();
    std::lock_guard<std::mutex> lock(mShared->mMutex);
    reply = mShared->mAnswerText;
    return result;
}

void XPCClient::Disconnect()
{
    if (mShared->mConnected.load() && mConnection)
    {
        mConnection->Cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (mAwaited.valid())
        (void)mAwaited.get();
    for (int round = 0; round < 10 && mShared->mConnected.load(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mConnection.reset();
}
} // namespace Kelvora::IPC
