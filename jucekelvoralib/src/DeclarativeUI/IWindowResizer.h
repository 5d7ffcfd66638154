#pragma once

namespace JuceKelvoraLib::DeclarativeUI
{
// A widget that adds its own extra size to the editor's window: told after every applied
// resolution so that it can re-apply that size.
class IWindowResizer
{
public:
    virtual ~IWindowResizer() = default;
    virtual void OnResolutionChanged() = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
