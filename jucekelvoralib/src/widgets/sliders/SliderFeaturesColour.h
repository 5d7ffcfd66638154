#pragma once

// The feature mixins that change a slider's look with its value: a cover over the whole slider
// while it sits at its default, and a background whose opacity grows with the distance from an
// origin. Both read and write the drawable's properties through the slider's attribute table.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// Covers the slider with "hidding-color" while its painted parameter is at its default, unless
// the mouse is held on it or one of its children has the keyboard focus.
class WithHideOnDefaultValue : public SliderFeature
{
public:
    static constexpr uint32_t kHidingColour = 0xFF555555u;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    void PaintFeature(juce::Graphics& graphics);

    juce::Colour GetHidingColour() const { return mHidingColor; }

private:
    juce::Colour mHidingColor{kHidingColour};
};

// Sets the alpha of the slider's "bg-color" from the distance between the painted value and
// "alpha-origin": "min-alpha" there, "max-alpha" at the largest distance.
class WithVaryingColor : public SliderFeature
{
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    void OnParamValueChanged(uint32_t paramId);

    float GetMaxDistance() const { return mMaxDistance; }

private:
    float mAlphaOrigin = 0.5f;
    float mMinAlpha = 0.5f;
    float mMaxAlpha = 1.0f;
    float mMaxDistance = 1.0f;
    // The "bg-color" entry of the slider's table, looked up once: the table never changes.
    const AttributesMap::Entry* mBackground = nullptr;
};
} // namespace JuceKelvoraLib
