#pragma once

// A container of indicators, one per voice, that flashes the child a parameter change points
// to: one parameter whose value picks the child by position, or one parameter per child that
// lights it on reaching 1. A lit child goes out 300 ms after the last change concerning it.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class VoiceModulator : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       public juce::Timer
{
public:
    static constexpr int kLitMs = 300;

    // With more than one id, list mode: the first id is child 0's.
    VoiceModulator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<uint32_t>& paramIds, bool multiParam, juce::Colour activeColour);
    ~VoiceModulator() override;

    static VoiceModulator* Create(const XmlTools::Node* node, const std::string& name,
                                  DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;

    bool IsLit(int child) const;

private:
    void Update(uint32_t paramId);
    void Light(int child);
    void PutOut(int child);
    void PutOutAll();

    juce::Colour mActiveColour;
    juce::Colour mSavedColour{0x00000000};
    uint32_t mFirstParamId;
    bool mMultiParam;
    int mLastLit = -1;
    std::vector<bool> mLit;
    bool mToldNonFinite = false;
};
} // namespace JuceKelvoraLib
