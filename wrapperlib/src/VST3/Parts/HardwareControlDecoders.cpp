/*
 * Turns raw control values into browse steps and button states. The controller's name and the
 * host's code are asked for at each call, so a change of hardware takes effect at once, while the
 * last positions and toggles are kept per parameter id.
 */
#include "wrapperlib/src/VST3/Parts/HardwareControlDecoders.h"

#include "enginelib/src/Params/IParamManager.h"

#include <algorithm>
#include <cmath>

namespace WrapperLib
{
int32_t HardwareControlDecoders::GetEncoderStep(uint32_t paramId, float value)
{
    if (mControllerName() == "Generic MIDI Controller")
    {
        // Absolute knobs: the first position only calibrates.
        const auto last = mLastValues.find(paramId);
        if (last == mLastValues.end())
        {
            mLastValues[paramId] = value;
            return 0;
        }
        int32_t step = 0;
        if (value < last->second)
            step = -1;
        else if (value > last->second)
            step = 1;
        else
            // A knob held at an end keeps moving that way.
            step = value > 0.5f ? 1 : -1;
        last->second = value;
        return step;
    }
    if (value == kEncoderCentre || value == 0.0f || std::isnan(value))
        return 0;
    // On the 0 to 127 scale 64 is rest: 65/127 gives +1, 70/127 gives 6, cut to +1, and 60/127
    // gives -1.
    const long steps = std::lround(static_cast<double>(value) * 127.0) - 64;
    const int32_t step = static_cast<int32_t>(std::clamp<long>(steps, -1, 1));
    // Puts the encoder back at its centre, a value the test above reads as no step.
    if (mWriter)
        mWriter(kSourceProgrammatic, paramId, kEncoderCentre);
    return step;
}

float HardwareControlDecoders::GetButtonState(uint32_t paramId, float value)
{
    if (mControllerName() != "Tinyko" || mHostCode() != kToggleButtonHost)
        return value;
    const auto last = mButtonStates.find(paramId);
    // The incoming value is ignored here: successive messages give 1, 0, 1, starting from
    // released.
    const bool released = last == mButtonStates.end() || last->second == 0.0f || std::isnan(last->second);
    const float state = released ? 1.0f : 0.0f;
    mButtonStates[paramId] = state;
    return state;
}

bool HardwareControlDecoders::IsTastroTwoOrLite() const
{
    const std::string name = mControllerName();
    return name == "Tastro Two" || name == "Tastro Two 88" || name == "Tastro Lite";
}
} // namespace WrapperLib
