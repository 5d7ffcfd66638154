#pragma once

// A small digit display for a discrete parameter: the current item's text (a short signed
// number) drawn from a strip of twelve glyphs in three positions, sign, middle digit and last
// digit. It drags like every slider.

#include "jucekelvoralib/src/widgets/sliders/ImageSlider.h"

#include <array>
#include <string>

namespace JuceKelvoraLib
{
class ImageTextSlider : public ImageSlider
{
public:
    static constexpr const char* kElementName = "imagetextslider";
    // The strip's frames 0 to 9 are the digits; these two the minus sign and the blank.
    static constexpr int kMinusFrame = 10;
    static constexpr int kBlankFrame = 11;
    // A position the text leaves empty.
    static constexpr int kNoGlyph = -1;

    ImageTextSlider(const std::string& name, const ISliderAttribute& attributes,
                    DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds);
    ~ImageTextSlider() override;

    void SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;
    void resized() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;

    // The frames of the sign, middle and last positions for an item text (not empty).
    static std::array<int, 3> GlyphsFor(const std::string& text);
    // The item text shown now; empty without an item list or for an index outside it.
    std::string CurrentItemText();
    float GetDigitHeightRatio() const { return mDigitHeightRatio; }

private:
    void UpdateCursor();
    // Frame 11's height over the component's; kept at 1 while the component has no height.
    void UpdateDigitHeightRatio();

    float mDigitHeightRatio = 1.0f;
    bool mRatioPending = false;
};
} // namespace JuceKelvoraLib
