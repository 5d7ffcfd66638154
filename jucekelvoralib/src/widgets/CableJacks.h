#pragma once

// The jacks of a cable manager: plain components drawn by their layout that carry what the
// manager needs. An input names the discrete parameter that stores its connection; an output
// names the item of that parameter it stands for and the colour of its cables.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class CableInput : public DeclarativeUI::SmartComponent
{
public:
    explicit CableInput(const std::string& name) : SmartComponent(name) {}

    static CableInput* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    uint32_t GetParamId() const { return mParamId; }
    int GetNoneIndex() const { return mNoneIndex; }
    int GetBypassIndex() const { return mBypassIndex; }

protected:
    uint32_t mParamId = 0xFFFFFFFFu;
    // The item "Remove Connection" restores, and the one "Bypass Default Connection" selects.
    int mNoneIndex = -1;
    int mBypassIndex = -1;
};

class CableOutput : public DeclarativeUI::SmartComponent
{
public:
    CableOutput(const std::string& name, const std::string& target) : SmartComponent(name), mTarget(target) {}

    static CableOutput* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    const std::string& GetTarget() const { return mTarget; }
    juce::Colour GetCableColour() const { return mCableColour; }

protected:
    // One of the item names of the manager's cable parameters.
    std::string mTarget;
    juce::Colour mCableColour{0u};
};
} // namespace JuceKelvoraLib
