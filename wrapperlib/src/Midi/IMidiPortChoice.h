#pragma once

// What the MIDI panel's port choice asks of the output MIDI manager: the ports the current
// hardware controller may use, the one it uses, and the user's choice among them. Message
// thread.

#include <string>
#include <vector>

namespace WrapperLib
{
class IMidiPortChoice
{
public:
    virtual ~IMidiPortChoice() = default;
    // False while the current controller uses no port ("None").
    virtual bool CurrentControllerTakesPort() const = 0;
    // The present ports its names match, in the system's order.
    virtual std::vector<std::string> ListCurrentControllerPorts() = 0;
    // Empty while it has none.
    virtual std::string GetCurrentPort() const = 0;
    // False when the current port did not open or is no longer listed: nothing reaches it.
    virtual bool IsCurrentPortOpen() = 0;
    // The current controller uses that port from now on, also at its later selections.
    virtual void ChoosePort(const std::string& port) = 0;
};
} // namespace WrapperLib
