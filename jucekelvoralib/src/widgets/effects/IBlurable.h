#pragma once

// What an animation asks of a component it can blur while it moves it.

namespace JuceKelvoraLib
{
class IBlurable
{
public:
    virtual ~IBlurable() = default;
    // Mode 0 off, 1 along x, 2 along y; the amount is the blur size in pixels.
    virtual void SetBlur(int mode, float amount) = 0;
};
} // namespace JuceKelvoraLib
