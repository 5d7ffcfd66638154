#pragma once

// The transports the facades choose from by number, and the refusal of a kind not built.

#include <stdexcept>
#include <string>

namespace Kelvora::IPC
{
inline constexpr int kTransportXpc = 0;
inline constexpr int kTransportSocket = 1;

// Thrown by the facades' constructors: a facade without a transport could do nothing.
inline std::invalid_argument UnavailableTransport(int kind)
{
    return std::invalid_argument("IPC transport kind " + std::to_string(kind) + " is not available");
}
} // namespace Kelvora::IPC
