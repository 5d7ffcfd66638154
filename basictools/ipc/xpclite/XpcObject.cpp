/*
 * Builds what connections hand to their handlers: one shared error object per kind, and
 * dictionaries whose entries are typed as string or data. CreateReply ties an answer to its
 * request by copying the request's number and connection, and SendMessage sends a dictionary with
 * such a number as a reply frame.
 */
#include "basictools/ipc/xpclite/XpcObject.h"

#include <cstring>

namespace Kelvora::IPC::XpcLite
{
const std::shared_ptr<XpcError>& ErrorObject(XpcErrorKind kind)
{
    static const std::shared_ptr<XpcError> invalid = std::make_shared<XpcError>(XpcErrorKind::ConnectionInvalid);
    static const std::shared_ptr<XpcError> interrupted =
        std::make_shared<XpcError>(XpcErrorKind::ConnectionInterrupted);
    static const std::shared_ptr<XpcError> terminating =
        std::make_shared<XpcError>(XpcErrorKind::TerminationImminent);
    switch (kind)
    {
    case XpcErrorKind::ConnectionInvalid:
        return invalid;
    case XpcErrorKind::ConnectionInterrupted:
        return interrupted;
    case XpcErrorKind::TerminationImminent:
        break;
    }
    return terminating;
}

bool IsError(const XpcObjectPtr& object, XpcErrorKind kind)
{
    return object && object->GetType() == XpcType::Error && static_cast<const XpcError&>(*object).GetKind() == kind;
}

void XpcDictionary::SetString(const std::string& key, const std::string& value)
{
    // A string ends at its first zero byte: the five bytes `ab`, zero, `cd` are kept as `ab`,
    // while SetData keeps all five.
    mEntries[key] = {ValueType::String, std::string(value.c_str(), std::strlen(value.c_str()))};
}

void XpcDictionary::SetData(const std::string& key, std::string bytes)
{
    mEntries[key] = {ValueType::Data, std::move(bytes)};
}

std::optional<std::string> XpcDictionary::GetString(const std::string& key) const
{
    const auto found = mEntries.find(key);
    // An entry of the other type counts as absent, so bytes stored with SetData cannot be read
    // back as a string.
    if (found == mEntries.end() || found->second.mType != ValueType::String)
        return std::nullopt;
    return found->second.mBytes;
}

std::optional<std::string> XpcDictionary::GetData(const std::string& key) const
{
    const auto found = mEntries.find(key);
    if (found == mEntries.end() || found->second.mType != ValueType::Data)
        return std::nullopt;
    return found->second.mBytes;
}

std::shared_ptr<XpcDictionary> XpcDictionary::CreateReply(const XpcDictionary& message)
{
    // The result is null when the message asked for no answer, so callers must test it.
    if (!message.mAwaitsReply)
        return nullptr;
    auto reply = std::make_shared<XpcDictionary>();
    reply->mRepliesTo = message.mAwaitsReply;
    reply->mRemote = message.mRemote;
    return reply;
}
} // namespace Kelvora::IPC::XpcLite
