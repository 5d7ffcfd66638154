/*
 * Reads a rotary knob's look from its layout node and works out which part of the knob the pointer
 * is on. SetSpecificAttributes takes each value from the node or its predefined style, lets hover
 * values default to the normal ones, and derives missing centre or ring sizes. mouseMove measures
 * the pointer against the hover-blended sizes and stores the result in mMouseZone, which the other
 * mouse queries and the painting code read. That tracking runs only while mHasCenterLayer is set,
 * a flag derived from the three centre colours.
 */
#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
const juce::Colour kNotSet(DeclarativeUI::kUnsetColour);

using SliderViews::ParseHexColour;

// The marker is itself an ARGB value, so a layout asking for exactly that colour is treated as
// having given none.
bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != DeclarativeUI::kUnsetColour;
}
} // namespace

// A friend of SoftKnob, so that the table can point at protected fields.
struct SoftKnobTable
{
    static AttributesMap Build()
    {
        using K = SoftKnob;
        AttributesMap map(K::kElementName, ISlider::ViewAttributesMap());
        // The angle is half the sweep: 2.67 radians is about 153 degrees to each side of the top,
        // which leaves a gap of about 54 degrees at the bottom. The three centre colours go
        // through accessors and not through their fields, because writing them must also refresh
        // mHasCenterLayer.
        map.DefReadWrite("angle", &K::mAngle, 2.670353889465332)
            .DefReadWrite("radius", &K::mRadius, 1.0f)
            .DefReadWrite("ring-thickness", &K::mRingThickness, 0.4f)
            .DefReadWrite("inner-ring-thickness", &K::mInnerRingThickness, 0.133f)
            .DefReadWrite("show-span-outline", &K::mShowSpanOutline, false)
            .DefReadWrite("span-glow", &K::mSpanGlow, 0.0f)
            .DefReadWrite("span-hover-glow", &K::mSpanHoverGlow, 0.0f)
            .DefReadWrite("bipolar", &K::mBipolar, false)
            .DefReadWrite("center-size", &K::mCenterSize, 0.0f)
            .DefAccessors("center-color", &K::GetCenterColour, &K::SetCenterColour, kNotSet)
            .DefAccessors("center-hover-color", &K::GetCenterHoverColour, &K::SetCenterHoverColour, kNotSet)
            .DefAccessors("center-value-color", &K::GetCenterValueColour, &K::SetCenterValueColour, kNotSet)
            .DefReadWrite("center-value-min-color", &K::mCenterValueMinColour, kNotSet)
            .DefReadWrite("center-value-max-color", &K::mCenterValueMaxColour, kNotSet)
            .DefReadWrite("center-value-thickness", &K::mCenterValueThickness, 0.2f)
            .DefReadWrite("center-value-width", &K::mCenterValueWidth, 0.6f)
            .DefReadWrite("center-shadow", &K::mCenterShadow, false)
            .DefReadWrite("center-hover-shadow", &K::mCenterHoverShadow, false)
            .DefReadWrite("border-hover-color", &K::mBorderHoverColour, kNotSet)
            .DefReadWrite("hover-color-on-ring", &K::mHoverColourOnRing, true)
            .DefReadWrite("max-angle-color", &K::mMaxAngleColour, kNotSet)
            .DefReadWrite("shadow-color", &K::mShadowColour, juce::Colour(0x90000000u))
            .DefReadWrite("shadow-hover-color", &K::mShadowHoverColour, juce::Colour(0x90000000u));
        return map;
    }
};

SoftKnob::SoftKnob(const std::string& name, const ISliderAttribute& attributes,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : ISlider(name, attributes, generator, paramIds)
{
}

SoftKnob::~SoftKnob() = default;

const AttributesMap& SoftKnob::ViewAttributesMap()
{
    // Built once, on first use; every later call returns the same table.
    static const AttributesMap table = SoftKnobTable::Build();
    return table;
}

const AttributesMap& SoftKnob::GetAttributesMap() const
{
    return ViewAttributesMap();
}

void SoftKnob::UpdateCenterLayer()
{
    // One colour of the three is enough. The flag switches on zone tracking in mouseMove and
    // changes the band that PaintHighlightedRegion draws.
    mHasCenterLayer = IsSet(mCenterColour) || IsSet(mCenterHoverColour) || IsSet(mCenterValueColour);
}

// The layer flag is stored and not computed on demand, so this setter and the two below refresh it
// after each write. None of them calls repaint.
void SoftKnob::SetCenterColour(juce::Colour colour)
{
    mCenterColour = colour;
    UpdateCenterLayer();
}

void SoftKnob::SetCenterHoverColour(juce::Colour colour)
{
    mCenterHoverColour = colour;
    UpdateCenterLayer();
}

void SoftKnob::SetCenterValueColour(juce::Colour colour)
{
    mCenterValueColour = colour;
    UpdateCenterLayer();
}

void SoftKnob::SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    RegisterSlot<void(const std::string&)>("SetBorderHoverColor", DeclarativeUI::e_void_string,
                                           [this](const std::string& text) {
                                               mBorderHoverColour = ParseHexColour(text);
                                               repaint();
                                           });
    RegisterSlot<void(const std::string&)>("SetCenterValueColor", DeclarativeUI::e_void_string,
                                           [this](const std::string& text) {
                                               mCenterValueColour = ParseHexColour(text);
                                               // The two end colours follow the new colour;
                                               // otherwise they would keep what the layout gave
                                               // them.
                                               mCenterValueMinColour = mCenterValueColour;
                                               mCenterValueMaxColour = mCenterValueColour;
                                               repaint();
                                           });
    RegisterSlot<void(int)>("ShowSpanOutline", DeclarativeUI::e_void_int, [this](int value) {
        mShowSpanOutline = value != 0;
        repaint();
    });

    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const float kMax = std::numeric_limits<float>::max();
    auto number = [&](const char* name, float fallback) {
        return Utils::GetFloatAttribute(name, node, style, fallback, shared.mConstants, kMax);
    };
    auto flag = [&](const char* name, bool fallback) {
        // The fallback counts only when neither node nor style has the attribute; an explicit
        // false is kept even where the fallback is true.
        const XmlTools::Attribute* attribute = Utils::FindAttribute(name, node, style);
        return attribute != nullptr ? XmlTools::GetBoolAttributeWithConstants(attribute, name, shared.mConstants)
                                    : fallback;
    };
    const KColour& colours = *CSingleton<KColour>::Instance();
    auto colour = [&](const char* name, juce::Colour fallback) {
        return colours.GetColourAttributeOr(name, node, style, fallback, shared);
    };

    // Where a field is its own fallback, an absent attribute leaves its present value alone.
    mAngle = number("angle", mAngle);
    mRadius = number("radius", mRadius);
    // Each normal value must be read before its hover partner, which falls back to it. A radius of
    // 0.8 without hover-radius gives 0.8 for both, and hovering then changes no size.
    mHoverRadius = number("hover-radius", mRadius);
    mRingThickness = number("ring-thickness", mRingThickness);
    mHoverRingThickness = number("hover-ring-thickness", mRingThickness);
    mInnerRingThickness = number("inner-ring-thickness", mInnerRingThickness);
    mBipolar = flag("bipolar", false);
    mShowSpanOutline = flag("show-span-outline", false);
    mSpanGlow = number("span-glow", 0.0f);
    mSpanHoverGlow = number("span-hover-glow", mSpanGlow);
    mCenterColour = colour("center-color", mCenterColour);
    mCenterHoverColour = colour("center-hover-color", mCenterHoverColour);
    // A centre colour given alone also serves as the hover colour. The reverse does not hold: a
    // hover colour given alone leaves the normal one unset.
    if (!IsSet(mCenterHoverColour))
        mCenterHoverColour = mCenterColour;
    mCenterValueColour = colour("center-value-color", mCenterValueColour);
    // Both ends start from the value colour read just above, so a layout with one colour gets a
    // uniform one.
    mCenterValueMinColour = colour("center-value-min-color", mCenterValueColour);
    mCenterValueMaxColour = colour("center-value-max-color", mCenterValueColour);
    mCenterValueThickness = number("center-value-thickness", mCenterValueThickness);
    mCenterValueWidth = number("center-value-width", mCenterValueWidth);
    // A size of 0 stands for "not given" and is replaced by complete below.
    mCenterSize = number("center-size", 0.0f);
    mHoverCenterSize = number("hover-center-size", mCenterSize);
    // The colours above were written straight to their fields, past the setters, so the layer flag
    // has to be brought up to date here.
    UpdateCenterLayer();

    // The ring and the centre share the knob's radius: one given alone sizes the other.
    auto complete = [](float& centre, float& ring) {
        // Zero means not given, and a derived pair adds up to 0.94 of the radius. Centre 0 with
        // ring 0.3 gives a centre of 0.64, centre 0.6 with ring 0 gives a ring of 0.34, and two
        // zeros give 0.4 and 0.54. Two non-zero values stay as they are, whatever their sum.
        if (centre == 0.0f)
        {
            if (ring == 0.0f)
                ring = 0.4f;
            centre = 0.94f - ring;
        }
        else if (ring == 0.0f)
        {
            ring = 0.94f - centre;
        }
    };
    // The hover values were copied before this step, so a centre of 0 is still 0 in both pairs and
    // each pair is completed from its own ring. With ring 0.4 and hover ring 0.3 the centres
    // become 0.54 and 0.64.
    complete(mCenterSize, mRingThickness);
    complete(mHoverCenterSize, mHoverRingThickness);

    mCenterShadow = flag("center-shadow", false);
    mCenterHoverShadow = flag("center-hover-shadow", mCenterShadow);
    mShadowColour = colour("shadow-color", mShadowColour);
    mShadowHoverColour = colour("shadow-hover-color", mShadowColour);
    mBorderHoverColour = colour("border-hover-color", mBorderHoverColour);
    mHoverColourOnRing = flag("hover-color-on-ring", mHoverColourOnRing);
    mMaxAngleColour = colour("max-angle-color", mMaxAngleColour);
    mFeaturesInterceptCenter = flag("features-intercept-center", false);
}

// ---- Geometry ----

float SoftKnob::HalfSize() const
{
    return static_cast<float>(std::min(getWidth() / 2, getHeight() / 2));
}

bool SoftKnob::IsHoveredOrDragged() const
{
    // A drag keeps the hover look even after the pointer has left the knob.
    return IsHovered() || mDragging;
}

// With the animation mHoverAmount runs between the two values: radius 0.8, hover radius 1.0 and an
// amount of 0.25 give 0.85. Without it the value jumps at once.
float SoftKnob::Blend(float normal, float hover) const
{
    if (mHoverAnimation)
        return normal * (1.0f - mHoverAmount) + hover * mHoverAmount;
    return IsHoveredOrDragged() ? hover : normal;
}

juce::Rectangle<float> SoftKnob::GetThumbBounds(int size, float position)
{
    const float x = std::clamp(position, 0.0f, 1.0f);
    const float theta = AngleOf(x);
    // The thumb sits at 0.8 of the blended radius. In a 100 by 100 knob of radius 1 the reach is
    // 40, so at position 0.5 a thumb of size 10 has its top left corner at 45, 5.
    const float reach = 0.8f * HalfSize() * BlendedRadius();
    const float half = static_cast<float>(size / 2);
    const float cx = static_cast<float>(getWidth()) * 0.5f;
    const float cy = static_cast<float>(getHeight()) * 0.5f;
    // Angles start at the top and grow clockwise while y grows downwards, hence sine for x and
    // minus cosine for y.
    return {cx - half + reach * std::sin(theta), cy - half - reach * std::cos(theta), static_cast<float>(size),
            static_cast<float>(size)};
}

// ---- Mouse ----

bool SoftKnob::HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, uint32_t& paramId)
{
    // Over the centre the event is redirected to the knob's own current parameter; elsewhere
    // paramId stays as the caller passed it.
    if (mHasCenterLayer && mMouseZone == Centre)
        paramId = GetParamController(DeclarativeUI::kCurrentParamId)->mParamId;
    return false;
}

bool SoftKnob::FeaturesHandleMouse()
{
    // Features get the mouse everywhere except over the centre, and there too if
    // features-intercept-center is set. Without a centre layer the answer is always true.
    return !(mHasCenterLayer && mMouseZone == Centre && !mFeaturesInterceptCenter);
}

bool SoftKnob::IsValueAreaHovered()
{
    return IsEnabledWithParents() && mMouseZone == Ring;
}

void SoftKnob::mouseMove(const juce::MouseEvent& event)
{
    ISlider::mouseMove(event);
    if (!mHasCenterLayer)
        return;
    try
    {
        const uint32_t own = GetParamController(DeclarativeUI::kCurrentParamId)->mParamId;
        const MouseZone before = mMouseZone;
        // The old zone is cleared before the call because HandleMouseEvent reads it: a Centre left
        // from the last move would force the id back to the knob's own. The old value is kept in
        // before for the comparison below.
        mMouseZone = None;
        uint32_t id = own;
        HandleMouseEvent(kMouseMove, event, id);
        MouseZone zone = None;
        // An id that comes back unchanged means no other parameter is under the pointer, so the
        // zone stays None and a drag would move the knob's own.
        if (id == own)
        {
            mDraggedParamId = own;
        }
        else
        {
            const float w = static_cast<float>(getWidth());
            const float h = static_cast<float>(getHeight());
            const float dx = event.position.x - w / 2.0f;
            // Flipped so that up is positive; atan2(dx, dy) then gives the angle clockwise from
            // the top, as AngleOf does.
            const float dy = h / 2.0f - event.position.y;
            const float m = HalfSize();
            const float R = BlendedRadius();
            // The sum of the ring's inner radius and the centre disc's radius; half of it is the
            // border between the zones. With m 50, R 1, ring 0.4 and centre 0.54 that is (30 + 27)
            // / 2 = 28.5 pixels.
            const float inner = (1.0f - BlendedRingThickness()) * m * R + m * R * BlendedCenterSize();
            const float distance = std::sqrt(dx * dx + dy * dy);
            // The sweep is widened by 0.1 radian at both ends so that the ring's ends are easier
            // to hit. A point in the gap at the bottom counts as Centre however far out it is.
            if (distance >= inner * 0.5f && std::fabs(std::atan2(dx, dy)) <= mAngle + 0.1f)
            {
                zone = Ring;
                mDraggedParamId = id;
            }
            else
            {
                zone = Centre;
                mDraggedParamId = own;
            }
        }
        mMouseZone = zone;
        // Moves within one zone cost no repaint. A disabled knob keeps the normal cursor over its
        // ring too.
        if (zone != before)
        {
            setMouseCursor(zone == Ring && IsEnabledWithParents() ? juce::MouseCursor::UpDownResizeCursor
                                                                   : juce::MouseCursor::NormalCursor);
            repaint();
        }
    }
    catch (const std::exception& e)
    {
        // Errors are reported here and so don't escape into JUCE's event dispatch.
        OnCallbackException("mouseMove", e);
    }
}

void SoftKnob::mouseEnter(const juce::MouseEvent& event)
{
    ISlider::mouseEnter(event);
    // Entering needs a paint only if the centre looks different on hover.
    if (mHasCenterLayer && !(mCenterColour == mCenterHoverColour && mCenterShadow == mCenterHoverShadow &&
                             mShadowColour == mShadowHoverColour))
        repaint();
}

void SoftKnob::mouseExit(const juce::MouseEvent& event)
{
    // During a drag the hover look must stay, so the animation back is not started.
    if (mHoverAnimation && !mDragging)
        RestartHoverTimer(false);
    SmartComponent::mouseExit(event);
    if (mHasCenterLayer)
    {
        // No mouseMove reports that the pointer has gone, so the zone has to be reset here or the
        // ring would stay highlighted.
        mMouseZone = None;
        setMouseCursor(juce::MouseCursor::NormalCursor);
        repaint();
    }
}
} // namespace JuceKelvoraLib
