#pragma once

// The slider drawn from an image strip: one picture per value step, the frame of the current
// value stretched over the component, a second strip while the pointer is over it, and a
// marker strip that features draw at a position of their own (a modulation or feedback value).
// Frames come decoded from the image manager's cache; a value change repaints only when the
// frame changes.

#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ImageSlider : public ISlider
{
public:
    static constexpr const char* kElementName = "imageslider";

    ImageSlider(const std::string& name, const ISliderAttribute& attributes,
                DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~ImageSlider() override;

    static const AttributesMap& ViewAttributesMap();
    const AttributesMap& GetAttributesMap() const override;
    void SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    // Frame 1 of the strip gives the size where the layout leaves it unset.
    void SetSizeFromImage(const std::string& role) override;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    // With "alpha-hit-test" on, a point hits where the current frame's alpha is above 63.
    bool hitTest(int x, int y) override;

    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void SetParamIdxToPaint(size_t index) override;
    void PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, uint32_t paramId,
                          float position) override;
    void RepaintValueMarkers(float oldPosition, float newPosition) override;

    // The frame (1 to count) that shows a position; 1 for a count below 1.
    static int32_t FrameForPosition(int32_t count, float position);

    int32_t GetFrameCount() const { return mFrameCount; }
    int32_t GetCurrentFrame() const { return mCurrentFrame; }
    int32_t GetMarkerFrameCount() const { return mMarkerFrameCount; }
    // The marker's rectangle at the current height (design pixels scaled by the height).
    juce::Rectangle<int> GetMarkerBounds() const;

protected:
    friend struct ImageSliderTable;

    // Draws the image into the rectangle, then each visible tint over its alpha: the first
    // tint, the hover colour while the pointer is on the enabled slider, the foreground
    // colour, and the disabled colour while the slider or a parent is disabled.
    void DrawTinted(juce::Graphics& graphics, const juce::Image& image, juce::Rectangle<int> area,
                    juce::Colour firstTint);
    // The current frame from the painted parameter; true when it changed.
    bool UpdateCurrentFrame();
    void RepaintForNewPosition() override {}
    void RegisterStrip(const char* role, const std::string& path, const char* what);

    int32_t mFrameCount = 1;
    int32_t mCurrentFrame = 0;
    bool mHasHoverStrip = false;
    bool mPointerOver = false;
    int32_t mMarkerFrameCount = 0;
    int32_t mMarkerX = 0;
    int32_t mMarkerY = 0;
    int32_t mMarkerW = 0;
    int32_t mMarkerH = 0;
};
} // namespace JuceKelvoraLib
