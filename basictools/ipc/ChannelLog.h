#pragma once

// Where the messaging library says why a channel does not serve or connect: a path that does
// not fit a socket address, a channel folder that is not private. The library has no logger of
// its own; the product points this at its log, and until then the lines go to standard error.

#include <functional>
#include <string>

namespace Kelvora::IPC
{
using ChannelLogSink = std::function<void(const std::string& line)>;

// Replaces the sink of every channel of the process; an empty sink restores standard error.
void SetChannelLogSink(ChannelLogSink sink);

// Writes one line to the sink (thread-safe; a sink that throws loses its line only).
void LogChannelLine(const std::string& line);

// Writes a problem once for as long as it stays the same: a server retrying its set-up every
// 100 ms, or a client connecting for every request, says it once, and again when it changes.
class ChannelProblemReport
{
public:
    // An empty problem: the last one is gone, and the next one is written again.
    void Report(const std::string& problem);

private:
    std::string mLast;
};
} // namespace Kelvora::IPC
