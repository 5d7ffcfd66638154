#pragma once

// The objects of the local XPC-like layer: dictionaries of string and data entries, the three
// error objects and connections (XpcConnection.h), told apart by their type. Objects are shared
// pointers; holding one retains it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Kelvora::IPC::XpcLite
{
enum class XpcType
{
    Dictionary,
    Error,
    Connection
};

class XpcObject
{
public:
    virtual ~XpcObject() = default;
    virtual XpcType GetType() const = 0;
};
using XpcObjectPtr = std::shared_ptr<XpcObject>;

enum class XpcErrorKind
{
    ConnectionInvalid,     // the connection is over; its last event
    ConnectionInterrupted, // the peer went away for a moment; the connection stays usable
    TerminationImminent    // the serving program is about to end
};

class XpcError : public XpcObject
{
public:
    explicit XpcError(XpcErrorKind kind) : mKind(kind) {}
    XpcType GetType() const override { return XpcType::Error; }
    XpcErrorKind GetKind() const { return mKind; }

private:
    XpcErrorKind mKind;
};

// The layer's one object of each error.
const std::shared_ptr<XpcError>& ErrorObject(XpcErrorKind kind);
// Whether the object is that error.
bool IsError(const XpcObjectPtr& object, XpcErrorKind kind);

class XpcConnection;

class XpcDictionary : public XpcObject
{
public:
    enum class ValueType : uint8_t
    {
        String = 1,
        Data = 2
    };
    struct SValue
    {
        ValueType mType = ValueType::Data;
        std::string mBytes;
    };

    XpcType GetType() const override { return XpcType::Dictionary; }

    // A string stops at its first zero byte, as a C string would.
    void SetString(const std::string& key, const std::string& value);
    void SetData(const std::string& key, std::string bytes);
    // Present only when the entry exists with that type.
    std::optional<std::string> GetString(const std::string& key) const;
    std::optional<std::string> GetData(const std::string& key) const;

    const std::map<std::string, SValue>& GetEntries() const { return mEntries; }
    // Replaces or adds an entry as read from the wire.
    void SetEntry(const std::string& key, SValue value) { mEntries[key] = std::move(value); }

    // The reply dictionary of a message: none unless the message was sent with a reply block.
    static std::shared_ptr<XpcDictionary> CreateReply(const XpcDictionary& message);
    // The connection a reply goes out on (none for other dictionaries, or once it is gone).
    std::shared_ptr<XpcConnection> GetRemoteConnection() const { return mRemote.lock(); }

    // The layer's own bookkeeping: the number of the request a received message awaits an
    // answer to, or of the request a reply answers.
    std::optional<uint64_t> mAwaitsReply;
    std::optional<uint64_t> mRepliesTo;
    std::weak_ptr<XpcConnection> mRemote;

private:
    std::map<std::string, SValue> mEntries;
};
using XpcDictionaryPtr = std::shared_ptr<XpcDictionary>;
} // namespace Kelvora::IPC::XpcLite
