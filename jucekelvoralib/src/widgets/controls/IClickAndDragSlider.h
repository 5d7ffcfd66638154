#pragma once

// What a click-and-drag sweep asks of the classic slider: enough to read its position and to
// hand the gesture from one slider to the next.

namespace JuceKelvoraLib
{
class IClickAndDragSlider
{
public:
    virtual ~IClickAndDragSlider() = default;

    // The style's value: 1, 2, 3 and 8 move vertically, 4, 5 and 6 horizontally.
    virtual int GetStyleValue() const = 0;
    // 0 or less for a continuous parameter.
    virtual int GetNbDiscreteValues() const = 0;
    virtual bool IsReversed() const = 0;
    virtual float GetNormalisedValue() = 0;

    // The pointer is locked during the slider's drags.
    virtual void SetUnboundedDrag(bool unbounded) = 0;
    // The slider ignores its own drags and only reports them to its listeners.
    virtual void SetForwardDragOnly(bool forward) = 0;
    // A press near the thumb grabs it without moving it.
    virtual void SetClickTolerance(bool tolerance) = 0;
};
} // namespace JuceKelvoraLib
