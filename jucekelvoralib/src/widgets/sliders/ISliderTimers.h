#pragma once

// The animations of a slider: the return to the default after a drag, the hover amount, and
// the end of a wheel's gesture. All run on the message thread.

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

// A run of wheel steps is one host gesture: it ends this long after its last step (or at the
// next press).
class ISliderTimerWheelEnd : public juce::Timer
{
public:
    static constexpr int kDelayMs = 300;
    explicit ISliderTimerWheelEnd(ISlider& slider) : mSlider(slider) {}
    ~ISliderTimerWheelEnd() override { stopTimer(); }
    void timerCallback() override;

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
