#pragma once

// Cable jacks that carry a stack of cables: an input takes one, an output up to "stack-max".
// They are plain jacks to the cable manager, which finds them by name like any other.

#include "jucekelvoralib/src/widgets/cables/CableJacks.h"
#include "jucekelvoralib/src/widgets/cables/IStackableCableIO.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
// The ring over a stackable end; hue 0 is red, kOutputMarkerHue green.
void PaintStackableMarker(juce::Graphics& graphics, const juce::Component& end, const IStackableCableIO& marker,
                          float hue);

class StackableCableInput : public CableInput, public IStackableCableIO
{
public:
    explicit StackableCableInput(const std::string& name) : CableInput(name) {}

    static StackableCableInput* Create(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;

    int AddCable() override;
    bool CanAddCable() const override { return mIsFree; }
    void RemoveCable() override { mIsFree = true; }
    int GetNbCables() const override { return mIsFree ? 0 : 1; }

    uint32_t GetSecondParamId() const { return mSecondParamId; }

private:
    bool mIsFree = true;
    uint32_t mSecondParamId = 0xFFFFFFFFu;
};

class StackableCableOutput : public CableOutput, public IStackableCableIO
{
public:
    static constexpr float kOutputMarkerHue = 0.36f;

    StackableCableOutput(const std::string& name, const std::string& target, int stackMax)
        : CableOutput(name, target), mStackMax(stackMax)
    {
    }

    static StackableCableOutput* Create(const XmlTools::Node* node, const std::string& name,
                                        DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;

    int AddCable() override;
    bool CanAddCable() const override { return mNbCables < mStackMax; }
    int GetNbCables() const override { return mNbCables; }
    void RemoveCable() override;

    int GetStackMax() const { return mStackMax; }

private:
    int mNbCables = 0;
    int mStackMax = 1;
};
} // namespace JuceKelvoraLib
