// Mapped sensitivity, the constrainer, discretization, the custom reset and the write of a
// second parameter on release.

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesValue.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
using SliderFeatures::kErrorSource;
using SliderFeatures::TitleIndex;

constexpr int kSensitivityFineModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;
constexpr std::pair<float, bool> kNoOpinion{-1.0f, false};

// Setting a parameter to a position: rounded as the parameter requires, through the slider's
// own mapping when it has one.
void SetToPosition(ISlider& slider, uint32_t paramId, float position)
{
    slider.SetValueFromPosition(paramId, slider.MappingOf(paramId), false, position);
}
} // namespace

// ---- Mapped sensitivity ----

void WithMappedSensitivity::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("bipolar-sensitivity", &WithMappedSensitivity::mBipolar, false);
}

void WithMappedSensitivity::SetAttributes(const XmlTools::Node* node, const std::string& name,
                                          DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    const float min = SliderViews::ReadFiniteFloat("min-sensitivity", node, style, kDefaultSensitivity, shared);
    if (!(min > 0.0f))
        throw CException("(" + name + ") WithMappedSensitivity: Invalid min sensitivity", kErrorSource, __LINE__);
    const float max = SliderViews::ReadFiniteFloat("max-sensitivity", node, style, kDefaultSensitivity, shared);
    if (!(max > 0.0f))
        throw CException("(" + name + ") WithMappedSensitivity: Invalid max sensitivity", kErrorSource, __LINE__);
    const std::string curve = DeclarativeUI::UIBuilderUtils::GetStringAttribute("sensitivity-mapping", node, style,
                                                                                shared.mStringConstants, "linear");
    MappingTools::GetPotardMapping(mSensitivityMapping, curve, -1, min, max);
    mBipolar = SliderViews::ReadFlag("bipolar-sensitivity", node, style, shared, false);
}

float WithMappedSensitivity::GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId)
{
    ISlider& slider = GetSlider();
    float d = slider.GetPosition(paramId);
    IParameterController* controller = slider.GetParamController(paramId);
    if (mBipolar && controller->IsResetable())
    {
        const float f = controller->GetDefaultValue();
        // Each side of the default spans 0..1; a side without width (the default at an end,
        // the value on it) is the default itself.
        const float span = d >= f ? 1.0f - f : f;
        d = span > 0.0f ? std::fabs(d - f) / span : 0.0f;
    }
    if (!std::isfinite(d))
        d = 0.0f;
    d = std::clamp(d, 0.0f, 1.0f);
    // The record's curve applies the inverted flag and the scaling to [min, max] itself.
    float s = mSensitivityMapping.ToPlain(d);
    if ((event.mods.getRawFlags() & kSensitivityFineModifiers) != 0)
        s *= kFineFactor;
    return s;
}

// ---- Constrainer ----

void WithParamConstrainer::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("constrain-upper-margin", &WithParamConstrainer::mUpperMargin, 0.0f)
        .DefReadWrite("constrain-lower-margin", &WithParamConstrainer::mLowerMargin, 0.0f);
}

void WithParamConstrainer::SetAttributes(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared, const SParameterAttribute& parameters)
{
    mUpperParamIdx = TitleIndex(parameters, "constrain-upper");
    mLowerParamIdx = TitleIndex(parameters, "constrain-lower");
    if (mUpperParamIdx < 0 && mLowerParamIdx < 0)
        throw CException("(" + name + ") WithParamConstrainer requires at least a multiple-param with title \"" +
                             "constrain-upper" + "\" or \"" + "constrain-lower" + "\"",
                         kErrorSource, __LINE__);
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    mUpperMargin = SliderViews::ReadFiniteFloat("constrain-upper-margin", node, style, 0.0f, shared);
    mLowerMargin = SliderViews::ReadFiniteFloat("constrain-lower-margin", node, style, 0.0f, shared);
    // The limits hold from the start, not only once their parameters have moved.
    ISlider& slider = GetSlider();
    if (mUpperParamIdx >= 0)
        OnParamValueChanged(slider.GetParamIdFromIdx(mUpperParamIdx));
    if (mLowerParamIdx >= 0)
        OnParamValueChanged(slider.GetParamIdFromIdx(mLowerParamIdx));
}

void WithParamConstrainer::OnParamValueChanged(uint32_t paramId)
{
    ISlider& slider = GetSlider();
    if (mUpperParamIdx >= 0 && paramId == slider.GetParamIdFromIdx(mUpperParamIdx))
        mUpperLimit = slider.GetPositionOf(paramId) - mUpperMargin;
    else if (mLowerParamIdx >= 0 && paramId == slider.GetParamIdFromIdx(mLowerParamIdx))
        mLowerLimit = slider.GetPositionOf(paramId) + mLowerMargin;
}

std::pair<float, bool> WithParamConstrainer::ApplyDragDelta(uint32_t paramId, float value, float delta)
{
    const ISlider& slider = GetSlider();
    if ((mUpperParamIdx >= 0 && paramId == slider.GetParamIdFromIdx(mUpperParamIdx)) ||
        (mLowerParamIdx >= 0 && paramId == slider.GetParamIdFromIdx(mLowerParamIdx)))
        return kNoOpinion;
    // Crossed limits: the lower one wins.
    return {std::max(std::min(value + delta, mUpperLimit), mLowerLimit), false};
}

// ---- Discretization ----

void WithDiscretization::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("steps", &WithDiscretization::mNbSteps, -1);
}

void WithDiscretization::SetAttributes(const XmlTools::Node* node, const std::string& /*name*/,
                                       DeclarativeUI::SShared& shared)
{
    mNbSteps = DeclarativeUI::UIBuilderUtils::CheckAttributeRange<int>(
        "steps", node, SliderViews::PredefinedStyleOf(node, shared), -1, shared.mConstants,
        std::numeric_limits<int>::max());
    GetSlider().RegisterSlot<void(int)>("SetNbDiscretizationSteps", DeclarativeUI::e_void_int,
                                        [this](int steps) { mNbSteps = steps; });
}

std::pair<float, bool> WithDiscretization::ApplyDragDelta(uint32_t paramId, float value, float delta)
{
    if (delta == 0.0f)
        return {value, false};
    if (mNbSteps <= 1)
        return {value + delta, false};
    // The grid of the current (painted) parameter whichever one the drag moves, in that
    // parameter's own mapping, also when the slider maps with its own.
    (void)paramId;
    ISlider& slider = GetSlider();
    const MappingTools::PotardMapping& mapping = slider.GetParamControllerById(slider.GetPaintedParamId())->GetMapping();
    // The record's ToPlain and ToNormalized apply the inverted flag, the clamping and the
    // scaling to the plain range.
    const float top = mapping.ToPlain(1.0f);
    const float bottom = mapping.ToPlain(0.0f);
    const float inverse = static_cast<float>(mNbSteps - 1) / (top - bottom);
    // A range of one value (or none that is finite) has no steps to snap to.
    if (!std::isfinite(inverse))
        return {value + delta, false};
    const float p = mapping.ToPlain(value + delta);
    // Multiples of the step counted from 0, not from the bottom.
    const float q = std::round(p * inverse) / inverse;
    const float k = mapping.ToNormalized(q);
    return {k, k != value};
}

// ---- Custom reset ----

void WithCustomResetValue::AddAttributesToMap(AttributesMap& map)
{
    map.DefAccessors("custom-reset-value", &WithCustomResetValue::GetCustomResetValue,
                     &WithCustomResetValue::SetCustomResetValue, 0.5f);
}

void WithCustomResetValue::SetCustomResetValue(float position)
{
    // A position: the reset writes it through the slider's mapping.
    mCustomResetValue = std::isnan(position) ? 0.5f : std::clamp(position, 0.0f, 1.0f);
}

void WithCustomResetValue::SetAttributes(const XmlTools::Node* node, const std::string& /*name*/,
                                         DeclarativeUI::SShared& shared)
{
    mCustomResetValue = SliderViews::ReadUnitFloat("custom-reset-value", node,
                                                   SliderViews::PredefinedStyleOf(node, shared), 0.5f, shared);
    GetSlider().RegisterSlot<void(int)>("UseCustomReset", DeclarativeUI::e_void_int,
                                        [this](int use) { mUseCustomReset = use > 0; });
}

bool WithCustomResetValue::HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId)
{
    if (kind != ISlider::kMouseDoubleClick || !mUseCustomReset ||
        (event.mods.getRawFlags() & juce::ModifierKeys::ctrlModifier) != 0)
        return false;
    ISlider& slider = GetSlider();
    if (!slider.GetParamController(paramId)->IsResetable())
        return false;
    // As the slider's own reset: the value as it stands, and one edit of its own, which a host
    // takes as one undo step.
    slider.ClearFineResidue();
    slider.BeginEditOf(paramId);
    SetToPosition(slider, paramId, mCustomResetValue);
    slider.EndGestureOn(paramId);
    return true;
}

// ---- Notify on mouse up ----

void WithNotifyOnMouseUp::SetAttributes(const XmlTools::Node* /*node*/, const std::string& name,
                                        DeclarativeUI::SShared& /*shared*/, const SParameterAttribute& parameters)
{
    mSecondaryParamIdx = TitleIndex(parameters, "secondary");
    if (mSecondaryParamIdx < 0)
        throw CException("(" + name + ") WithNotifyOnMouseUp requires a multiple-param with title \"" + "secondary" +
                             "\" ",
                         kErrorSource, __LINE__);
}

void WithNotifyOnMouseUp::WriteSecondary(float position)
{
    ISlider& slider = GetSlider();
    const uint32_t secondary = slider.GetParamIdFromIdx(mSecondaryParamIdx);
    slider.BeginEditOf(secondary);
    SetToPosition(slider, secondary, position);
    slider.EndGestureOn(secondary);
}

void WithNotifyOnMouseUp::OnGestureAbandoned()
{
    // The release that would have copied the value never comes: the copy is made now, and the
    // slider then ends the main's edit itself.
    ISlider& slider = GetSlider();
    WriteSecondary(slider.GetPosition(slider.GetCurrentParamId()));
}

bool WithNotifyOnMouseUp::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, uint32_t& paramId)
{
    ISlider& slider = GetSlider();
    if (kind == ISlider::kMouseUp)
    {
        const float position = slider.GetPosition(paramId);
        // The slider's own end is skipped: every edit it opened ends here, once.
        slider.EndOpenEdits();
        WriteSecondary(position);
        return true;
    }
    if (kind == ISlider::kMouseDoubleClick)
    {
        const float value = slider.GetParamController(paramId)->GetDefaultValue();
        // The default as it stands, as the slider's own reset that follows writes it.
        slider.ClearFineResidue();
        WriteSecondary(slider.mReverse ? 1.0f - value : value);
    }
    return false;
}
} // namespace JuceKelvoraLib
