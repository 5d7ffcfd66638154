#include "basictools/ipc/ChannelLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Kelvora::IPC
{
namespace
{
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

ChannelLogSink& Sink()
{
    static ChannelLogSink sink;
    return sink;
}
} // namespace

void SetChannelLogSink(ChannelLogSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

void LogChannelLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    try
    {
        if (Sink())
            Sink()(line);
        else
            std::fprintf(stderr, "Kelvora IPC: %s\n", line.c_str());
    }
    catch (...)
    {
        // The line is lost; the channel goes on.
    }
}

void ChannelProblemReport::Report(const std::string& problem)
{
    if (problem == mLast)
        return;
    mLast = problem;
    if (!problem.empty())
        LogChannelLine(problem);
}
} // namespace Kelvora::IPC
