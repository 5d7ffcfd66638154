#pragma once

// The soft knob drawn from pictures: the background image (optionally tinted), a centre image
// with a hover variant placed in a rectangle of the design, and an image over the ring while
// the pointer is on it. The ring, span, border and overlays are the soft knob's.

#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"

namespace JuceKelvoraLib
{
class SoftImageKnob : public SoftKnob
{
public:
    static constexpr const char* kElementName = "softimageknob";

    SoftImageKnob(const std::string& name, const ISliderAttribute& attributes,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~SoftImageKnob() override;

    static const AttributesMap& ViewAttributesMap();
    const AttributesMap& GetAttributesMap() const override;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    void PaintBackgroundImage(juce::Graphics& graphics) override;
    void PaintCenter(juce::Graphics& graphics, bool highlighted, bool enabled) override;

    // The centre image's place at the current size: left and top floored, right and bottom
    // ceiled, so that rounding never shrinks it.
    juce::Rectangle<int> GetCenterImageBounds() const;
    // Current height over the height at build; 1 while that was 0.
    float GetDesignScale() const;
    juce::Colour GetBgImageColour() const { return mBgImageColour; }
    juce::Colour GetSpanHoverImageColour() const { return mSpanHoverImageColour; }

protected:
    friend struct SoftImageKnobTable;

    juce::Colour mBgImageColour{DeclarativeUI::kUnsetColour};
    juce::Colour mSpanHoverImageColour{DeclarativeUI::kUnsetColour};
    int32_t mCenterImageX = 0;
    int32_t mCenterImageY = 0;
    int32_t mCenterImageW = 0;
    int32_t mCenterImageH = 0;
};
} // namespace JuceKelvoraLib
