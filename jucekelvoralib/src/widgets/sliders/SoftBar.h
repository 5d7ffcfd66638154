#pragma once

// The flat, vector-drawn bar slider: a main bar filled from its start (or from the centre when
// bipolar) to the value, an optional centre line, and an optional thin feature bar beside it
// in which the features draw their markers and regions. Horizontal or vertical.

#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

namespace JuceKelvoraLib
{
class SoftBar : public ISlider
{
public:
    static constexpr const char* kElementName = "softbar";
    // The part of the slider under the pointer.
    enum BarZone : int32_t
    {
        Outside = 0,
        MainBar = 1,
        FeatureBar = 2
    };

    SoftBar(const std::string& name, const ISliderAttribute& attributes,
            DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~SoftBar() override;

    static const AttributesMap& ViewAttributesMap();
    const AttributesMap& GetAttributesMap() const override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void resized() override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    juce::Rectangle<float> GetThumbBounds(int size, float position) override;
    void PaintRange(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, bool mirrored, float start,
                    float length) override;
    void PaintHighlightedRegion(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                                std::pair<bool, bool> flags, float from, float to) override;
    void PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, uint32_t paramId,
                          float position) override;
    void RepaintValueMarkers(float a, float b) override;
    bool IsValueAreaHovered() override;

    // ---- Geometry, in component coordinates ----
    juce::Rectangle<float> GetMainBar() const;
    // Empty without a feature bar.
    juce::Rectangle<float> GetFeatureBar() const;
    // The 1-pixel line of a value marker at that position (not clamped); empty without a
    // marker area. RepaintValueMarkers repaints these bounds.
    juce::Rectangle<float> ValueMarkerLine(float position) const;
    BarZone GetBarZone() const { return mBarZone; }
    float GetInnerWidth() const { return mInnerWidth; }
    float GetInnerHeight() const { return mInnerHeight; }
    float GetFeatureBarThickness() const { return mFeatureBarThickness; }
    float GetFeatureBarMargin() const { return mFeatureBarMargin; }

protected:
    friend struct SoftBarTable;

    bool IsHorizontal() const { return mDragDirection == kHorizontal; }
    // Where markers and regions go: the feature bar, the main bar without one, nothing for a
    // negative thickness.
    bool GetMarkerArea(juce::Rectangle<float>& area) const;
    juce::Rectangle<float> RangeRectangle(float start, float length, float crossFactor) const;
    void PaintValue(juce::Graphics& graphics, float value, const juce::Rectangle<float>& bar);
    void PaintBarBorder(juce::Graphics& graphics, juce::Rectangle<float> bar, bool hovered);

    BarZone mBarZone = Outside;
    float mInnerWidth = 1.0f;
    float mInnerHeight = 1.0f;
    float mSpanThickness = 1.0f;
    bool mBipolar = false;
    bool mFullPosition = true;
    juce::Colour mCenterColour{DeclarativeUI::kUnsetColour};
    bool mInnerCenter = false;
    juce::Colour mBorderHoverColour{DeclarativeUI::kUnsetColour};
    float mFeatureBarThickness = 0.0f;
    float mFeatureBarMargin = 0.0f;
    bool mFeatureBarFirst = false;

private:
    // Pixel sizes and margins become fractions of the size; false while the size is 0, when
    // they stay as they are for the first resize that gives one.
    bool ConvertPixelSizes();

    bool mPixelSizesPending = false;
};
} // namespace JuceKelvoraLib
