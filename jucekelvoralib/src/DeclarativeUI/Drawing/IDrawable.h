#pragma once

// The base of every drawable: a name and the size of the parent area it is placed in.

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace JuceKelvoraLib
{
class IDrawable
{
public:
    explicit IDrawable(const std::string& name) : mName(name) {}
    virtual ~IDrawable() = default;

    virtual void SetParentBounds(int width, int height) { mParentBounds = {0, 0, width, height}; }
    virtual void Paint(juce::Graphics& graphics) = 0;
    virtual void ApplySkin(const std::string& /*skin*/) {}

    const std::string& GetName() const { return mName; }
    const juce::Rectangle<int>& GetParentBounds() const { return mParentBounds; }

    // Raises CException while the parent's width or height is still 0.
    static void CheckParentBounds(const IDrawable& drawable);

protected:
    std::string mName;
    juce::Rectangle<int> mParentBounds;
};
} // namespace JuceKelvoraLib
