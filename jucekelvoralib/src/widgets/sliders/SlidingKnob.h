#pragma once

// The knob that draws only its ring and, on it, a thumb: an arc of a fixed angle sliding
// along the sweep with the value, placed in one of four ways relative to it. No background
// image, centre, border or ticks; never bipolar.

#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"

namespace JuceKelvoraLib
{
class SlidingKnob : public SoftKnob
{
public:
    static constexpr const char* kElementName = "slidingknob";
    enum ThumbPosition : int32_t
    {
        Standard = 0,
        Centered = 1,
        Left = 2,
        Right = 3
    };

    SlidingKnob(const std::string& name, const ISliderAttribute& attributes,
                DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~SlidingKnob() override;

    // "standard", "centered", "left" or "right" exactly; CException naming the component else.
    static ThumbPosition ParseThumbPosition(const std::string& text, const std::string& componentName);
    static const AttributesMap& ViewAttributesMap();
    const AttributesMap& GetAttributesMap() const override;

    void PaintBackground(juce::Graphics& graphics) override;
    void SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;

    // The thumb's share of the sweep, and where it starts for the position v along the sweep.
    float ThumbLength() const;
    float ThumbStart(float v) const;
    float GetThumbAngle() const { return mThumbAngle; }
    ThumbPosition GetThumbPosition() const { return mThumbPosition; }

protected:
    friend struct SlidingKnobTable;

    float mThumbAngle = 0.15707964f;
    ThumbPosition mThumbPosition = Standard;
};
} // namespace JuceKelvoraLib
