/*
 * Fades a button by timer: StartFade sets the step count and start opacity, and timerCallback
 * lowers the alpha tick by tick until the opacity is below one half, when the button is switched
 * off and made opaque again.
 */
#include "jucekelvoralib/src/widgets/controls/ButtonTimerReset.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
int ButtonTimerReset::TotalSteps() const
{
    return static_cast<int>(std::ceil(mResetMs * 0.1));
}

void ButtonTimerReset::StartFade(bool buttonOn)
{
    stopTimer();
    mStepsLeft = TotalSteps();
    mStartOpacity = buttonOn ? 1.0f : 0.0f;
    if (mButton != nullptr)
        mButton->setAlpha(1.0f);
    startTimer(std::max(1, std::min(mResetMs, 10)));
}

void ButtonTimerReset::timerCallback()
{
    if (mButton == nullptr)
        return;
    stopTimer();
    const int total = TotalSteps();
    // With 100 ms there are 10 steps: the first tick gives 0.9, the fifth exactly 0.5, which does
    // not switch yet, and the sixth 0.4, which does.
    const float opacity = total > 0 ? static_cast<float>(mStepsLeft - 1) * mStartOpacity / static_cast<float>(total) : 0.0f;
    const long byte = std::min(255L, std::lround(255.0 * static_cast<double>(opacity)));
    mButton->setAlpha(byte <= 0 ? 0.0f : static_cast<float>(byte) / 255.0f);
    if (mStepsLeft >= 2)
    {
        // An interval of 0 or less fires at the next timer pass.
        startTimer(std::max(1, std::min(mResetMs - 10 * mStepsLeft, 10)));
        --mStepsLeft;
    }
    if (opacity < 0.5f)
    {
        stopTimer();
        // The state change may delete the button, so mButton is used afterwards only while this
        // pointer holds.
        juce::Component::SafePointer<juce::Component> button(mButton);
        mButton->Button::SetToggleState(false);
        if (button != nullptr)
            mButton->setAlpha(1.0f);
    }
}
} // namespace JuceKelvoraLib
