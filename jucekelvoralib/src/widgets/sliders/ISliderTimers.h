#pragma once

// The two animations of a slider: the return to the default after a drag and the hover
// amount. Both run on the message thread.

#include <juce_events/juce_events.h>

namespace JuceKelvoraLib
{
class ISlider;

class ISliderTimerReset : public juce::Timer
{
public:
    explicit ISliderTimerReset(ISlider& slider) : mSlider(slider) {}
    ~ISliderTimerReset() override { stopTimer(); }
    void timerCallback() override;

    int mDurationMs = -1;
    int mStepsLeft = 0;
    float mStartPosition = 0.0f;

private:
    ISlider& mSlider;
};

class ISliderTimerHover : public juce::Timer
{
public:
    explicit ISliderTimerHover(ISlider& slider) : mSlider(slider) {}
    ~ISliderTimerHover() override { stopTimer(); }
    void timerCallback() override;

    // True while fading in.
    bool mFadeIn = true;

private:
    ISlider& mSlider;
};
} // namespace JuceKelvoraLib
