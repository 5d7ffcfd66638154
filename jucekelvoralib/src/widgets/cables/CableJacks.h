#pragma once

// The jacks of a cable manager: plain components drawn by their layout that carry what the
// manager needs. An input names the discrete parameter that stores its connection; an output
// names the item of that parameter it stands for and the colour of its cables.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct SParameterAttribute;

// The element's "predefined-style" node, or null.
const XmlTools::Node* CableJackStyleOf(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

class CableInput : public DeclarativeUI::SmartComponent
{
public:
    explicit CableInput(const std::string& name) : SmartComponent(name) {}

    static CableInput* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    uint32_t GetParamId() const { return mParamId; }
    int GetNoneIndex() const { return mNoneIndex; }
    int GetBypassIndex() const { return mBypassIndex; }

protected:
    // Reads the element into this input; the parameter list it named.
    SParameterAttribute ReadJack(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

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
    // The element's own "out-target" (never its style's), constants resolved; a missing one
    // fails with context as the text's head.
    static std::string ReadTarget(const XmlTools::Node* node, DeclarativeUI::SShared& shared,
                                  const std::string& context);
    void ReadCableColour(const XmlTools::Node* node, const XmlTools::Node* style, DeclarativeUI::SShared& shared);

    // One of the item names of the manager's cable parameters.
    std::string mTarget;
    juce::Colour mCableColour{0u};
};
} // namespace JuceKelvoraLib
