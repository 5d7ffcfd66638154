#pragma once

#include <string>

namespace WrapperLib
{
// The text display of the connected hardware keyboard.
class IHardwareDisplay
{
public:
    virtual ~IHardwareDisplay() = default;

    // Shows the text, cut to what the display's data parameter holds; nothing when the
    // keyboard has no display parameter.
    virtual void SetDisplayText(const std::string& text) = 0;
};
} // namespace WrapperLib
