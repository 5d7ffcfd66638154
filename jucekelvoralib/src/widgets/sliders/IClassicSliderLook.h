#pragma once

// What the knob animations read of a knob drawn from an image strip: its displayed position
// (0 to 1), its number of strip frames ("image-nb") and its style; its images are those it
// holds under the role "image".

#include <algorithm>

namespace JuceKelvoraLib
{
// The position a knob shows for its parameter's normalised value: a discrete knob of `steps`
// positions stands on the item the value falls in (of `itemCount` items), so its position is
// item / (steps - 1); an inverted knob shows 1 - position.
inline float ClassicKnobPosition(float value, int steps, int itemCount, bool inverted)
{
    float position = value;
    if (steps > 0)
    {
        const int item =
            itemCount < 1 ? 0 : std::clamp(static_cast<int>(value * static_cast<float>(itemCount)), 0, itemCount - 1);
        position = steps == 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(steps - 1);
    }
    return inverted ? 1.0f - position : position;
}

class IClassicSliderLook
{
public:
    static constexpr int kRotary = 0;
    static constexpr int kVerticalFader = 1;
    static constexpr int kHorizontalFader = 4;

    virtual ~IClassicSliderLook() = default;
    virtual float GetDisplayValue() const = 0;
    virtual int GetImageNb() const = 0;
    virtual int GetStyle() const = 0;
};
} // namespace JuceKelvoraLib
