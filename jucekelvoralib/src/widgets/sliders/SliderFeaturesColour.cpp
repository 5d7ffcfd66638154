// The cover at the default value and the varying background opacity. The drawable's
// properties are read and written by name through the slider's attribute table, the road any
// code that does not know the slider's class takes.

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesColour.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// A reversed position differs from the value it mirrors by the float rounding of 1 - v: 0.8
// reversed is 0.19999999, which stands at a default of 0.2.
constexpr float kSameValue = 1e-6f;

// The drawable property of that name as the slider's table reports it.
AttributeValue DrawableProperty(const ISlider& slider, const char* name)
{
    return slider.GetAttributesMap().GetEntry(name).mGetter(slider);
}

uint8_t AlphaByte(float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<uint8_t>(alpha * 255.996f);
}
} // namespace

// ---- Hide on default value ----

void WithHideOnDefaultValue::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("hidding-color", &WithHideOnDefaultValue::mHidingColor, juce::Colour(kHidingColour));
}

void WithHideOnDefaultValue::SetAttributes(const XmlTools::Node* node, const std::string& /*name*/,
                                           DeclarativeUI::SShared& shared)
{
    mHidingColor = CSingleton<KColour>::Instance()->GetColourAttributeOr(
        "hidding-color", node, SliderViews::PredefinedStyleOf(node, shared), mHidingColor, shared);
    // The cover follows the button: a press or a release must paint the slider again, whether
    // the value moved or not.
    GetSlider().setRepaintsOnMouseActivity(true);
}

void WithHideOnDefaultValue::PaintFeature(juce::Graphics& graphics)
{
    ISlider& slider = GetSlider();
    const uint32_t painted = slider.GetPaintedParamId();
    const float position = slider.GetPosition(painted);
    // The default as the parameter reports it, not reversed.
    const float defaultValue = slider.GetParamController(painted)->GetDefaultValue();
    const bool childFocused = slider.hasKeyboardFocus(true) && !slider.hasKeyboardFocus(false);
    if (slider.isMouseButtonDown() || !(std::fabs(position - defaultValue) <= kSameValue) || childFocused)
        return;
    const float thickness =
        static_cast<bool>(DrawableProperty(slider, "border"))
            ? static_cast<float>(DrawableProperty(slider, "border-thickness"))
            : 0.0f;
    const float corners = static_cast<float>(DrawableProperty(slider, "rounded-corners-size"));
    const juce::Rectangle<float> area = slider.getLocalBounds().toFloat().reduced(thickness);
    graphics.setColour(mHidingColor);
    if (corners > 0.0f)
        graphics.fillRoundedRectangle(area, corners);
    else
        graphics.fillRect(area);
}

// ---- Varying colour ----

void WithVaryingColor::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("min-alpha", &WithVaryingColor::mMinAlpha, 0.5f)
        .DefReadWrite("max-alpha", &WithVaryingColor::mMaxAlpha, 1.0f)
        .DefReadWrite("alpha-origin", &WithVaryingColor::mAlphaOrigin, 0.5f);
}

void WithVaryingColor::SetAttributes(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    using SliderFeatures::kErrorSource;
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    mMinAlpha = SliderViews::ReadFiniteFloat("min-alpha", node, style, 0.5f, shared);
    if (mMinAlpha < 0.0f || mMinAlpha > 1.0f)
        throw CException("(" + name + ") WithVaryingColor: Invalid min alpha", kErrorSource, __LINE__);
    mMaxAlpha = SliderViews::ReadFiniteFloat("max-alpha", node, style, 1.0f, shared);
    if (mMaxAlpha < mMinAlpha || mMaxAlpha > 1.0f)
        throw CException("(" + name + ") WithVaryingColor: Invalid max alpha", kErrorSource, __LINE__);
    mAlphaOrigin = SliderViews::ReadFiniteFloat("alpha-origin", node, style, 0.5f, shared);
    if (mAlphaOrigin < 0.0f || mAlphaOrigin > 1.0f)
        throw CException("(" + name + ") WithVaryingColor: Invalid alpha origin", kErrorSource, __LINE__);
    mMaxDistance = std::max(mMaxAlpha - mAlphaOrigin, mAlphaOrigin - mMinAlpha);
    mBackground = &GetSlider().GetAttributesMap().GetEntry("bg-color");
}

void WithVaryingColor::OnParamValueChanged(uint32_t paramId)
{
    ISlider& slider = GetSlider();
    if (paramId != slider.GetPaintedParamId())
        return;
    float c = std::fabs(slider.GetPosition(paramId) - mAlphaOrigin) / mMaxDistance;
    if (std::isnan(c))
        c = 0.0f;
    c = std::clamp(c, 0.0f, 1.0f);
    const float alpha = mMinAlpha + (mMaxAlpha - mMinAlpha) * c;
    if (mBackground == nullptr)
        mBackground = &slider.GetAttributesMap().GetEntry("bg-color");
    const AttributesMap::Entry& background = *mBackground;
    const juce::Colour colour = background.mGetter(slider);
    background.mSetter(slider, AttributeValue(colour.withAlpha(AlphaByte(alpha))));
    slider.repaint();
}
} // namespace JuceKelvoraLib
