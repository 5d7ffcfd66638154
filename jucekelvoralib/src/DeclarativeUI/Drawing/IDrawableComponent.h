#pragma once

// A widget the user draws on: drawing gestures act only while drawing is enabled.

namespace JuceKelvoraLib
{
class IDrawableComponent
{
public:
    virtual ~IDrawableComponent() = default;

    bool mDrawingEnabled = true;
};
} // namespace JuceKelvoraLib
