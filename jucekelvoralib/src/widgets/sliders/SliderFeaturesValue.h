#pragma once

// The feature mixins that shape how a drag or a click becomes parameter values: a sensitivity
// that follows a curve over the value, limits taken from two other parameters, snapping to
// equally spaced plain values, a reset to a fixed value and a second parameter written only on
// release. Each reaches its slider only through GetSlider(); the composition calls the hooks
// (SliderComposerImpl.h).

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
class AttributesMap;
namespace DeclarativeUI
{
struct SShared;
}

// The drag sensitivity (value change per pixel) read from a curve over the value, or over the
// distance from the default with "bipolar-sensitivity".
class WithMappedSensitivity : public SliderFeature
{
public:
    static constexpr float kDefaultSensitivity = 0.004f;
    static constexpr float kFineFactor = 0.0625f;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    float GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId);

private:
    bool mBipolar = false;
    // Constant at the default until the layout is read.
    MappingTools::PotardMapping mSensitivityMapping{1, -1, kDefaultSensitivity, kDefaultSensitivity, 1.0f, 0.5f};
};

// Keeps the dragged value between the parameters titled "constrain-lower" and
// "constrain-upper" of the slider, each with its margin. Only drags are limited.
class WithParamConstrainer : public SliderFeature
{
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const SParameterAttribute& parameters);
    void OnParamValueChanged(uint32_t paramId);
    std::pair<float, bool> ApplyDragDelta(uint32_t paramId, float value, float delta);

    float GetUpperLimit() const { return mUpperLimit; }
    float GetLowerLimit() const { return mLowerLimit; }

private:
    float mUpperMargin = 0.0f;
    float mLowerMargin = 0.0f;
    int32_t mUpperParamIdx = -1;
    int32_t mLowerParamIdx = -1;
    float mUpperLimit = 1.0f;
    float mLowerLimit = 0.0f;
};

// Snaps the dragged value to "steps" equally spaced plain values of the current parameter's
// mapping; the slider re-anchors its drag on each new step.
class WithDiscretization : public SliderFeature
{
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    std::pair<float, bool> ApplyDragDelta(uint32_t paramId, float value, float delta);

    int32_t GetNbSteps() const { return mNbSteps; }

private:
    int32_t mNbSteps = -1;
};

// A double click resets to "custom-reset-value" instead of the parameter's default.
class WithCustomResetValue : public SliderFeature
{
public:
    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    float GetCustomResetValue() const { return mCustomResetValue; }
    // Clamped into 0..1 (NaN: the default).
    void SetCustomResetValue(float position);

private:
    float mCustomResetValue = 0.5f;
    bool mUseCustomReset = true;
};

// The parameter titled "secondary" takes the edited parameter's value when the mouse is
// released, and its default on a double click.
class WithNotifyOnMouseUp : public SliderFeature
{
public:
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const SParameterAttribute& parameters);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    // A gesture ended without its release (a disable): the copy the release would have made.
    void OnGestureAbandoned();

private:
    // The secondary written at that position as one edit of its own.
    void WriteSecondary(float position);

    int32_t mSecondaryParamIdx = -1;
};
} // namespace JuceKelvoraLib
