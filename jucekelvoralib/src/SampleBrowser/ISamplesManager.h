#pragma once

namespace JuceKelvoraLib
{
// A processing slot's samples manager, made from the "samplesmanager" element of the action
// description and kept in the slot's record.
class ISamplesManager
{
public:
    virtual ~ISamplesManager() = default;
};
} // namespace JuceKelvoraLib
