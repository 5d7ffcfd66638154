#pragma once

// The feature mixins of the first kinds: the fader thumb, the ghost range and the secondary
// parameter. Each reaches its slider only through GetSlider(); the composition calls the hooks
// (SliderComposerImpl.h).

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class AttributesMap;
namespace DeclarativeUI
{
struct SShared;
struct SParamInfo;
} // namespace DeclarativeUI

namespace SliderFeatures
{
// The source the features' layout errors name.
constexpr const char* kErrorSource = "jucekelvoralib/src/widgets/sliders/SliderFeatures";
// The index of the first parameter with that title, or -1.
int32_t TitleIndex(const SParameterAttribute& parameters, const char* title);
} // namespace SliderFeatures

// A thumb at the value: an image, or a rectangle, circle or moustache box with its colour,
// glow or inner shadow, corners and the value text; a press outside it jumps to the mouse.
class WithFader : public SliderFeature
{
public:
    enum SShape : uint32_t
    {
        kRectangle = 0,
        kCircle = 1,
        kMoustacheBox = 2
    };
    static constexpr const char* kImageRole = "fader-image";
    static constexpr uint32_t kTransparentBlack = 0x00000000u;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    void PaintFeature(juce::Graphics& graphics);
    // A view that repaints only what changes (a strip's frame) leaves the thumb to the fader.
    void OnParamValueChanged(uint32_t paramId);
    void HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    float GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId) const;

    static uint32_t ParseShape(const std::string& text, const std::string& owner);
    // Current height over the height when the children were built; 1 while that was 0.
    float Scale() const;
    // The thumb for the painted parameter's position.
    juce::Rectangle<float> ThumbBounds();

    juce::Colour GetFaderColour() const { return mColour; }
    float GetFaderSize() const { return mSize; }
    bool HasGlow() const { return mGlow; }
    float GetGlowSize() const { return mGlowSize; }

private:
    juce::Path ShapePath(const juce::Rectangle<float>& thumb);
    // Every pixel the thumb at that position paints: its shape, glow and tint.
    juce::Rectangle<int> ThumbPaintArea(float position);
    void PaintImageThumb(juce::Graphics& graphics, const juce::Image& image, const juce::Rectangle<float>& thumb);
    void PaintText(juce::Graphics& graphics, const juce::Rectangle<float>& thumb);

    uint32_t mShape = kRectangle;
    float mSize = 0.0f;
    float mMoustacheExternalSize = 0.0f;
    juce::Colour mColour{kTransparentBlack};
    bool mGlow = false;
    float mGlowSize = 17.0f;
    float mInnerShadowRadius = 0.0f;
    float mCornersSize = 0.0f;
    bool mJumpToMouse = true;
    bool mWithText = false;
    // The position the thumb was last drawn or asked to be drawn at.
    float mThumbPosition = 0.0f;
};

// A translucent range from the value to the ghost value the binding delivers.
class WithGhost : public SliderFeature
{
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    void PaintFeature(juce::Graphics& graphics);
    void SetGhostValue(float value);

    juce::Colour GetGhostColour() const { return mColour; }

private:
    juce::Colour mColour{0x3FFFFFFFu};
};

// A second parameter on the same slider: shown as a second marker, edited by a modified
// gesture (shift, ctrl or the right button), with its own sensitivity and tooltip line.
class WithSecondaryParam : public SliderFeature
{
public:
    static constexpr float kSensitivity = 0.004f;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const SParameterAttribute& parameters);
    void PaintFeature(juce::Graphics& graphics);
    void OnParamValueChanged(uint32_t paramId);
    void GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines);
    void HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    // A gesture that ended without its release: as the release, the selection is cleared.
    void OnGestureAbandoned();
    float GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId) const;

    bool IsSecondarySelected() const { return mSelected; }
    uint32_t SecondaryParamId() const;

private:
    float SecondaryPosition();
    // Unselected, and the main painted again when the secondary was painted in its place.
    void ClearSelection();

    juce::Colour mColour{0xFFFFFFFFu};
    bool mShowBoth = false;
    bool mHideTooltip = false;
    int32_t mIndex = -1;
    bool mSelected = false;
    float mLastValue = -1.0f;
};
} // namespace JuceKelvoraLib
