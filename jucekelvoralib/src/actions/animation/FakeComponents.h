#pragma once

// Stand-ins that draw the look of a real knob or component, so an animation can move and fade
// them while the real widgets stay where they are. A stand-in whose widget is gone draws
// nothing.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

namespace JuceKelvoraLib
{
class IClassicSliderLook;

class FakeSlider : public DeclarativeUI::SmartComponent
{
public:
    // The slider must implement IClassicSliderLook.
    explicit FakeSlider(DeclarativeUI::SmartComponent* slider);

    void PaintBackground(juce::Graphics& graphics) override;

    DeclarativeUI::SmartComponent* GetSlider() const { return mSlider.getComponent(); }
    const IClassicSliderLook* GetLook() const;

    float mTargetValue = 0.0f;
    float mStartValue = 1.0f;
    float mCurrentValue = 1.0f;

private:
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSlider;
};

class FakeComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit FakeComponent(DeclarativeUI::SmartComponent* component);

    void PaintBackground(juce::Graphics& graphics) override;

    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent.getComponent(); }

private:
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
};
} // namespace JuceKelvoraLib
