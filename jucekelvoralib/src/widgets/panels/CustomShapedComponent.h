#pragma once

// A component whose background is a polygon given by its "point" children (pixels of the
// component as laid out). The polygon scales with the component, its corners are rounded by
// the drawable's corner size, and the background, inner border, text and foreground are
// clipped to it. Mouse events still cover the whole rectangle.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class CustomShapedComponent : public DeclarativeUI::SmartComponent
{
public:
    CustomShapedComponent(const std::string& name, std::vector<juce::Point<float>> points);
    ~CustomShapedComponent() override;

    static CustomShapedComponent* Create(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    const juce::Path& GetShape() const { return mShape; }

private:
    std::vector<juce::Point<float>> mPoints;
    // The polygon in fractions of the size at loading, and at the current size.
    juce::Path mUnitShape;
    juce::Path mShape;
};
} // namespace JuceKelvoraLib
