#pragma once

// What the knob animations read of a knob drawn from an image strip: its displayed position
// (0 to 1), its number of strip frames ("image-nb") and its style; its images are those it
// holds under the role "image".

namespace JuceKelvoraLib
{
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
