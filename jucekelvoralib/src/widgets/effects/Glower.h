#pragma once

// A wrapper that draws a coloured glow along the outline of its one child (its rectangle, or
// the rounded rectangle its drawable fills), finished by a 1-pixel stroke of the outline. The
// glow width scales with the wrapper's height.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/panels/HeightScaledSizes.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace JuceKelvoraLib
{
class Glower : public DeclarativeUI::SmartComponent
{
public:
    Glower(const std::string& name, float thickness, juce::Colour colour);
    ~Glower() override;

    static Glower* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void resized() override;

    // Pixels at the current height (0 while the wrapper is 0 high).
    float GetGlowWidth() const { return mThickness.Pixels(0, getHeight()); }
    juce::Colour GetGlowColour() const { return mColour; }

    // The outline the child's drawable fills, in this component's coordinates.
    static juce::Path OutlineOf(const DeclarativeUI::SmartComponent& child);

private:
    HeightScaledSizes<1> mThickness;
    juce::Colour mColour;
};
} // namespace JuceKelvoraLib
