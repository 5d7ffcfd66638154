/*
 * Reads the thumb settings of a sliding knob and paints the knob as two arcs, a full background
 * ring and a short thumb on top of it. SetSpecificAttributes lets SoftKnob read its own attributes
 * first, then fills mThumbAngle and mThumbPosition. PaintBackground takes the current parameter
 * value and asks ThumbStart and ThumbLength for the thumb's arc, both as shares of the sweep.
 */
#include "jucekelvoralib/src/widgets/sliders/SlidingKnob.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

namespace JuceKelvoraLib
{
struct SlidingKnobTable
{
    static AttributesMap Build()
    {
        using K = SlidingKnob;
        AttributesMap map(K::kElementName, SoftKnob::ViewAttributesMap());
        map.DefReadWrite("thumb-angle", &K::mThumbAngle, 0.15707963705062866)
            .DefReadWrite("thumb-position", &K::mThumbPosition, 0,
                          [](const std::string& text, const std::string& owner) {
                              // The table uses the same parser as the layout, so both accept the
                              // same four words and throw on others.
                              return static_cast<int64_t>(K::ParseThumbPosition(text, owner));
                          });
        return map;
    }
};

SlidingKnob::SlidingKnob(const std::string& name, const ISliderAttribute& attributes,
                         DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<uint32_t>& paramIds)
    : SoftKnob(name, attributes, generator, paramIds)
{
}

SlidingKnob::~SlidingKnob() = default;

SlidingKnob::ThumbPosition SlidingKnob::ParseThumbPosition(const std::string& text, const std::string& componentName)
{
    if (text == "standard")
        return Standard;
    if (text == "centered")
        return Centered;
    if (text == "left")
        return Left;
    if (text == "right")
        return Right;
    throw CException(componentName + ": thumb-position unknown: '" + text + "'.", SliderViews::kErrorSource, __LINE__);
}

const AttributesMap& SlidingKnob::ViewAttributesMap()
{
    // Built on the first call and shared by all sliding knobs; a local static is initialised once,
    // even when threads race for it.
    static const AttributesMap table = SlidingKnobTable::Build();
    return table;
}

const AttributesMap& SlidingKnob::GetAttributesMap() const
{
    return ViewAttributesMap();
}

void SlidingKnob::SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    SoftKnob::SetSpecificAttributes(node, shared);
    const std::string name = getName().toStdString();
    // Tested after the base call, so whatever SoftKnob left in mBipolar counts.
    if (mBipolar)
        throw CException(name + ": SlidingKnob can't be bipolar.", SliderViews::kErrorSource, __LINE__);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // The member is its own fallback: without the attribute the thumb angle stays as it was.
    mThumbAngle = SliderViews::ReadFiniteFloat("thumb-angle", node, style, mThumbAngle, shared);
    mThumbPosition = ParseThumbPosition(
        Utils::GetStringAttribute("thumb-position", node, style, shared.mStringConstants, "standard"), name);
}

float SlidingKnob::ThumbLength() const
{
    // The sweep spans twice mAngle, so a thumb angle of 0.5 with mAngle 2.5 gives a share of 0.1.
    return mThumbAngle / (2.0f * mAngle);
}

float SlidingKnob::ThumbStart(float v) const
{
    const float c = ThumbLength();
    switch (mThumbPosition)
    {
    case Standard:
        // The start moves from 0 to 1 - c as v goes from 0 to 1, which keeps the thumb within the
        // sweep; with c = 0.1 and v = 0.5 it starts at 0.45.
        return v - c * v;
    case Centered:
        return v - 0.5f * c;
    case Left:
        // The thumb ends at v: with c = 0.1 and v = 0.5 it covers 0.4 to 0.5.
        return v - c;
    case Right:
        return v;
    }
    return 0.0f;
}

void SlidingKnob::PaintBackground(juce::Graphics& graphics)
{
    const uint32_t painted = GetPaintedParamId();
    float v = GetParamController(painted)->GetValue();
    if (mReverse)
        v = 1.0f - v;
    const float T = mRingThickness;
    // The ring goes first because the thumb is drawn over it with the same thickness.
    PaintArc(graphics, mBgColour, true, true, 0.0f, 1.0f, 1.0f, T, 1.0f, 0.0f);
    PaintArc(graphics, mForegroundColour, true, true, ThumbStart(v), ThumbLength(), 1.0f, T, 1.0f, 0.0f);
    juce::Colour learn;
    if (PaintLearnOverlay(graphics, painted, learn) && SliderViews::IsVisible(learn))
        PaintArc(graphics, learn, true, true, 0.0f, 1.0f, 1.0f, T, 1.0f, 0.0f);
}
} // namespace JuceKelvoraLib
