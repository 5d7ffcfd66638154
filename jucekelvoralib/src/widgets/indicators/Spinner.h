#pragma once

// A busy indicator: the drawable's text (one icon glyph) turns around once per period while
// the spinner is spinning and visible. The slot "SetSpinning" starts and stops it.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <string>

namespace JuceKelvoraLib
{
class Spinner : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    static constexpr int kTickMs = 20;

    // Period in seconds per turn, above 0.
    Spinner(const std::string& name, float period);
    ~Spinner() override;

    static Spinner* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetSpinning(bool on);
    bool IsSpinning() const { return mSpinning; }
    float GetStep() const { return mStep; }
    float GetPeriod() const { return mPeriod; }

    bool RegisterSlotImpl(const std::string& name) override;
    void visibilityChanged() override;
    void timerCallback() override;

private:
    void StartIfShown();

    bool mSpinning = true;
    float mPeriod;
    float mStep;
};
} // namespace JuceKelvoraLib
