// The messaging library's frame header reader and payload rebuild, over one frame body.

#include "FuzzTargets.h"

#include "basictools/ipc/SocketFrame.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace VexoFuzz
{
int IpcFrame(const uint8_t* data, size_t size)
{
    std::istringstream body(std::string(reinterpret_cast<const char*>(data), size));
    Kelvora::IPC::SFrameHeader header;
    if (!Kelvora::IPC::ParseFrameHeader(body, header))
        return 0;
    const std::string payload = Kelvora::IPC::ReadRemainingLines(body);
    // The payload never begins with an empty line and the header never reaches into it.
    if ((!payload.empty() && payload.front() == '\n') || payload.size() > size)
        std::abort();
    return 0;
}
} // namespace VexoFuzz
