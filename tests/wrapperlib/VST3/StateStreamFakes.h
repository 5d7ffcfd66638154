/*
 * Keeps a byte string and one position behind the IBStream interface. Reading advances the
 * position and seeking keeps it between 0 and the size, while writing appends at the end and
 * leaves the position there. A test that wants to read back what was written therefore has to seek
 * to the start first, or pass Bytes() to a new stream.
 */
#pragma once

// A host's state stream in memory; it can be made to stop taking bytes after a given count,
// as a full disk or a broken pipe does.

#include "pluginterfaces/base/ibstream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace StateFakes
{
class MemoryStream : public Steinberg::IBStream
{
public:
    explicit MemoryStream(std::string bytes = {}, size_t writeLimit = std::numeric_limits<size_t>::max())
        : mBytes(std::move(bytes)), mWriteLimit(writeLimit)
    {
    }

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        // The position never exceeds the size, so the subtraction cannot wrap. A negative request
        // counts as 0, and at the end the read succeeds with 0 bytes.
        const size_t count = std::min(static_cast<size_t>(std::max(numBytes, 0)), mBytes.size() - mPosition);
        std::memcpy(buffer, mBytes.data() + mPosition, count);
        mPosition += count;
        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<Steinberg::int32>(count);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override
    {
        // The limit covers the whole content, including the bytes given to the constructor. With a
        // limit of 10 and 8 bytes held, a write of 5 stores 2.
        const size_t room = mWriteLimit > mBytes.size() ? mWriteLimit - mBytes.size() : 0;
        const size_t count = std::min(static_cast<size_t>(std::max(numBytes, 0)), room);
        mBytes.append(static_cast<const char*>(buffer), count);
        mPosition = mBytes.size();
        // The count is the one sign of a short write, since the result stays kResultOk.
        if (numBytesWritten != nullptr)
            *numBytesWritten = static_cast<Steinberg::int32>(count);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto size = static_cast<Steinberg::int64>(mBytes.size());
        const Steinberg::int64 base = mode == kIBSeekSet   ? 0
                                      : mode == kIBSeekCur ? static_cast<Steinberg::int64>(mPosition)
                                                           : size;
        const Steinberg::int64 target = base + pos;
        // The end itself is a valid target. A refused seek leaves both the position and *result
        // untouched.
        if (target < 0 || target > size)
            return Steinberg::kResultFalse;
        mPosition = static_cast<size_t>(target);
        if (result != nullptr)
            *result = target;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = static_cast<Steinberg::int64>(mPosition);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Lives on the test's stack.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    // The count is constant, so releasing a reference never deletes the stream.
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    const std::string& Bytes() const { return mBytes; }

private:
    std::string mBytes;
    // The default is the largest size_t, which amounts to no limit.
    size_t mWriteLimit;
    size_t mPosition = 0;
};
} // namespace StateFakes
