#pragma once

// The fade of a button whose parameter fell back: about 10 ms steps of falling opacity, and
// the switch to off at half opacity.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
class Button;

class ButtonTimerReset : public juce::Timer
{
public:
    ButtonTimerReset(Button* button, int resetMs) : mButton(button), mResetMs(resetMs) {}
    ~ButtonTimerReset() override { stopTimer(); }

    // Starts a fade from the button's state: from opaque when it is on, at once when off.
    void StartFade(bool buttonOn);
    void timerCallback() override;

    int GetResetMs() const { return mResetMs; }
    void SetResetMs(int ms) { mResetMs = ms; }
    int GetStepsLeft() const { return mStepsLeft; }

private:
    int TotalSteps() const;

    Button* mButton;
    int mResetMs;
    int mStepsLeft = 0;
    float mStartOpacity = 0;
};
} // namespace JuceKelvoraLib
