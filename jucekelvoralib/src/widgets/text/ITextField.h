#pragma once

// A component whose text a caller reads and replaces: the name field of a popup, say.

#include <string>

namespace JuceKelvoraLib
{
class ITextField
{
public:
    virtual ~ITextField() = default;
    virtual std::string GetFieldText() const = 0;
    virtual void SetFieldText(const std::string& text) = 0;
};
} // namespace JuceKelvoraLib
