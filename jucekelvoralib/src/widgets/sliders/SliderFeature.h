#pragma once

// The base of every feature mixin of a composed slider. A feature reaches its slider only
// through these two accessors, which the composition answers with itself; it holds no
// pointer to it.

namespace JuceKelvoraLib
{
class ISlider;

class SliderFeature
{
public:
    virtual ISlider& GetSlider() = 0;
    virtual const ISlider& GetSlider() const = 0;

protected:
    // Never deleted through this base.
    ~SliderFeature() = default;
};

// The feature of the plain kind: no members, no hooks.
class WithNoFeature : public SliderFeature
{
};
} // namespace JuceKelvoraLib
