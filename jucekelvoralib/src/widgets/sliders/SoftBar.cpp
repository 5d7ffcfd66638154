// The soft bar's attributes, geometry and mouse zones.

#include "jucekelvoralib/src/widgets/sliders/SoftBar.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
struct SoftBarTable
{
    // The defaults repeat the member initialisers of the class, so a change to one needs the same
    // change to the other. The margins have no entry here, as they share the fields of the inner
    // sizes.
    static AttributesMap Build()
    {
        using B = SoftBar;
        const juce::Colour notSet(DeclarativeUI::kUnsetColour);
        AttributesMap map(B::kElementName, ISlider::ViewAttributesMap());
        map.DefReadWrite("inner-width", &B::mInnerWidth, 1.0f)
            .DefReadWrite("inner-height", &B::mInnerHeight, 1.0f)
            .DefReadWrite("bipolar", &B::mBipolar, false)
            .DefReadWrite("center-color", &B::mCenterColour, notSet)
            .DefReadWrite("inner-center", &B::mInnerCenter, false)
            .DefReadWrite("full-position", &B::mFullPosition, true)
            .DefReadWrite("span-thickness", &B::mSpanThickness, 1.0f)
            .DefReadWrite("border-hover-color", &B::mBorderHoverColour, notSet)
            .DefReadWrite("feature-bar-thickness", &B::mFeatureBarThickness, 0.0f)
            .DefReadWrite("feature-bar-margin", &B::mFeatureBarMargin, 0.0f)
            .DefReadWrite("is-feature-bar-first", &B::mFeatureBarFirst, false);
        return map;
    }
};

SoftBar::SoftBar(const std::string& name, const ISliderAttribute& attributes,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : ISlider(name, attributes, generator, paramIds)
{
}

SoftBar::~SoftBar() = default;

const AttributesMap& SoftBar::ViewAttributesMap()
{
    static const AttributesMap table = SoftBarTable::Build();
    return table;
}

const AttributesMap& SoftBar::GetAttributesMap() const
{
    return ViewAttributesMap();
}

void SoftBar::SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    // The slot captures this and changes only the colour, so a repaint is all that has to follow.
    RegisterSlot<void(const std::string&)>("SetBorderHoverColor", DeclarativeUI::e_void_string,
                                           [this](const std::string& text) {
                                               mBorderHoverColour = SliderViews::ParseHexColour(text);
                                               repaint();
                                           });
    // The style is found from the node alone; the reads below then take both the node and that
    // style.
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const std::string name = getName().toStdString();
    auto integer = [&](const char* attribute) {
        // The fallback and the lower bound are both 0, so an absent attribute and an explicit 0
        // look the same to the code below.
        return Utils::CheckAttributeRange<int>(attribute, node, style, 0, shared.mConstants,
                                               std::numeric_limits<int>::max());
    };
    // A size in pixels, or a margin stored negated; both converted once the size is known.
    auto size = [&](const char* inner, const char* margin, float& field, int line) {
        const int pixels = integer(inner);
        const int gap = integer(margin);
        if (pixels != 0 && gap != 0)
            throw CException(std::string("Can't have both ") + inner + " and " + margin + " for slider " + name,
                             SliderViews::kErrorSource, line);
        // With neither attribute given the field is left alone and keeps its fraction, 1 by
        // default. The sign tells the two cases apart until ConvertPixelSizes runs: 180 is a size,
        // -20 a margin.
        if (pixels != 0)
            field = static_cast<float>(pixels);
        else if (gap != 0)
            field = -static_cast<float>(gap);
    };
    size("inner-width", "margin-width", mInnerWidth, 439);
    size("inner-height", "margin-height", mInnerHeight, 450);

    auto flag = [&](const char* attribute, bool fallback) {
        const XmlTools::Attribute* found = Utils::FindAttribute(attribute, node, style);
        return found != nullptr ? XmlTools::GetBoolAttributeWithConstants(found, attribute, shared.mConstants)
                                : fallback;
    };
    const KColour& colours = *CSingleton<KColour>::Instance();
    mSpanThickness = SliderViews::ReadFiniteFloat("span-thickness", node, style, mSpanThickness, shared);
    mBipolar = flag("bipolar", false);
    mFullPosition = flag("full-position", true);
    mInnerCenter = flag("inner-center", false);
    mCenterColour = colours.GetColourAttributeOr("center-color", node, style, mCenterColour, shared);
    mBorderHoverColour = colours.GetColourAttributeOr("border-hover-color", node, style, mBorderHoverColour, shared);
    mFeatureBarThickness =
        SliderViews::ReadFiniteFloat("feature-bar-thickness", node, style, mFeatureBarThickness, shared);
    mFeatureBarMargin = SliderViews::ReadFiniteFloat("feature-bar-margin", node, style, mFeatureBarMargin, shared);
    // Needs both values, so it follows their reads. A negative thickness passes this test; it
    // stands for a bar whose markers are not shown at all.
    if (mFeatureBarMargin != 0.0f && mFeatureBarThickness == 0.0f)
        throw CException("Can't have feature-bar-margin if feature-bar-thickness is zero (no feature bar) for slider " +
                             name,
                         SliderViews::kErrorSource, 470);
    mFeatureBarFirst = flag("is-feature-bar-first", mFeatureBarFirst);
    if (mFeatureBarFirst && mFeatureBarThickness == 0.0f)
        throw CException(
            "Can't have is-feature-bar-first if feature-bar-thickness is zero (no feature bar) for slider " + name,
            SliderViews::kErrorSource, 475);
}

// Runs once the attributes have been read, since the conversion works on the fields they filled.
// If the component has no size yet, the pending flag hands the work to resized.
void SoftBar::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    RegisterSlot<void(const std::string&)>("SetCenterColor", DeclarativeUI::e_void_string,
                                           [this](const std::string& text) {
                                               mCenterColour = SliderViews::ParseHexColour(text);
                                               repaint();
                                           });
    mPixelSizesPending = !ConvertPixelSizes();
}

void SoftBar::resized()
{
    ISlider::resized();
    // A successful conversion clears the flag, so later resizes leave the fractions alone and the
    // bars scale with the component. A second pass would spoil a size larger than the component:
    // 300 pixels in 200 become 1.5, which would be divided again.
    if (mPixelSizesPending)
        mPixelSizesPending = !ConvertPixelSizes();
}

bool SoftBar::ConvertPixelSizes()
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Nothing has been changed at this point, so the caller can retry later with the original
    // pixel values.
    if (w <= 0.0f || h <= 0.0f)
        return false;
    auto fraction = [](float& value, float length) {
        // The margin step must precede the division, because it yields a pixel size: -20 in a
        // width of 200 becomes 180, then 0.9. The margin is thus the total for both sides, 10
        // pixels each once the area is centred.
        if (value < 0.0f)
            value += length;
        if (value > 1.0f)
            value /= length;
    };
    fraction(mInnerWidth, w);
    fraction(mInnerHeight, h);
    // Both feature bar sizes are fractions of the width, also on a vertical bar.
    if (mFeatureBarThickness > 1.0f)
        mFeatureBarThickness /= w;
    // Values up to 1 are taken as fractions already and stay as they are.
    if (mFeatureBarMargin > 1.0f)
        mFeatureBarMargin /= w;
    return true;
}

// ---- Geometry ----

namespace
{
// The two rectangles of one layout, computed together so that they agree on the space they share.
struct SBars
{
    juce::Rectangle<float> mMain;
    juce::Rectangle<float> mFeature;
};

// Centres the inner area in the component, then cuts the feature bar and its margin from one long
// edge. For a horizontal 200 x 20 bar with full inner sizes, thickness 0.25 and margin 0.05, g is
// 6 and f is 5: the main bar takes y 0 to 14, the feature bar 15 to 20, and 1 pixel stays free
// between them.
SBars ComputeBars(float w, float h, bool horizontal, float innerWidth, float innerHeight, float thickness,
                         float margin, bool featureFirst)
{
    const float bw = innerWidth * w;
    const float bh = innerHeight * h;
    const juce::Rectangle<float> area((w - bw) * 0.5f, (h - bh) * 0.5f, bw, bh);
    // Without a feature bar, or with a negative thickness, the main bar gets the whole area and
    // the other rectangle is empty.
    if (thickness <= 0.0f)
        return {area, {}};
    // Thickness and margin are shares of the component's size across the bar, not of the inset
    // area: 0.25 of a height of 20 is 5 pixels even if the inner area is only 10 high.
    const float cross = horizontal ? h : w;
    const float areaCross = horizontal ? bh : bw;
    // Capped at the area's size, so an oversized feature bar leaves an empty main bar instead of a
    // negative one.
    const float g = std::min((thickness + margin) * cross, areaCross);
    const float f = std::min(thickness * cross, areaCross);
    SBars bars;
    if (horizontal)
    {
        bars.mMain = featureFirst ? area.withTrimmedTop(g) : area.withTrimmedBottom(g);
        bars.mFeature = featureFirst ? area.withHeight(f) : area.withTop(area.getBottom() - f);
    }
    else
    {
        bars.mMain = featureFirst ? area.withTrimmedLeft(g) : area.withTrimmedRight(g);
        bars.mFeature = featureFirst ? area.withWidth(f) : area.withLeft(area.getRight() - f);
    }
    return bars;
}
} // namespace

// Computed afresh from the current size on each call, so no cached rectangle has to be refreshed
// after a resize or an attribute change.
juce::Rectangle<float> SoftBar::GetMainBar() const
{
    return ComputeBars(static_cast<float>(getWidth()), static_cast<float>(getHeight()), IsHorizontal(), mInnerWidth,
                       mInnerHeight, mFeatureBarThickness, mFeatureBarMargin, mFeatureBarFirst)
        .mMain;
}

juce::Rectangle<float> SoftBar::GetFeatureBar() const
{
    return ComputeBars(static_cast<float>(getWidth()), static_cast<float>(getHeight()), IsHorizontal(), mInnerWidth,
                       mInnerHeight, mFeatureBarThickness, mFeatureBarMargin, mFeatureBarFirst)
        .mFeature;
}

bool SoftBar::GetMarkerArea(juce::Rectangle<float>& area) const
{
    if (mFeatureBarThickness < 0.0f)
        return false;
    area = mFeatureBarThickness > 0.0f ? GetFeatureBar() : GetMainBar();
    return true;
}

// The travel is shortened by the thumb's size, which keeps the thumb inside for positions 0 to 1:
// size 20 in a width of 200 at position 0.5 starts at x 90. mFullPosition chooses between the
// whole component and the main bar as the track.
juce::Rectangle<float> SoftBar::GetThumbBounds(int size, float position)
{
    const float s = static_cast<float>(size);
    const float x = position;
    if (mDragDirection != kHorizontal && mDragDirection != kVertical)
        return {};
    if (mFullPosition)
    {
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        if (IsHorizontal())
            return {(w - s) * x, 0.0f, s, h};
        // Component y grows downwards, so the position is flipped to put 0 at the bottom.
        return {0.0f, (h - s) * (1.0f - x), w, s};
    }
    const juce::Rectangle<float> main = GetMainBar();
    if (IsHorizontal())
        return {main.getX() + (main.getWidth() - s) * x, main.getY(), s, main.getHeight()};
    return {main.getX(), main.getY() + (main.getHeight() - s) * (1.0f - x), main.getWidth(), s};
}

juce::Rectangle<float> SoftBar::ValueMarkerLine(float position) const
{
    juce::Rectangle<float> area;
    if (!GetMarkerArea(area))
        return {};
    // One pixel is taken off the travel so that position 1 lands on the last pixel inside the
    // area: with a width of 101, position 0.5 is 50 pixels in.
    if (IsHorizontal())
        return {area.getX() + (area.getWidth() - 1.0f) * position, area.getY(), 1.0f, area.getHeight()};
    return {area.getX(), area.getY() + (area.getHeight() - 1.0f) * (1.0f - position), area.getWidth(), 1.0f};
}

// A negative length extends the range to the other side of start: 0.75 with -0.5 covers 0.25 to
// 0.75. PaintRange relies on this for the mirrored half.
juce::Rectangle<float> SoftBar::RangeRectangle(float start, float length, float crossFactor) const
{
    const juce::Rectangle<float> main = GetMainBar();
    const float a = std::min(start, start + length);
    const float b = a + std::fabs(length);
    const float mw = main.getWidth();
    const float mh = main.getHeight();
    if (IsHorizontal())
    {
        // The ends are clamped one by one, so a range that overshoots is cut at the edge: 0.8 to
        // 1.2 on a 200 pixel bar fills 160 to 200.
        const float x0 = main.getX() + std::clamp(mw * a, 0.0f, mw);
        const float x1 = main.getX() + std::clamp(mw * b, 0.0f, mw);
        const float cross = crossFactor * mh;
        return {x0, main.getCentreY() - cross * 0.5f, x1 - x0, cross};
    }
    // The larger position b gives the upper edge here, since y runs against the value.
    const float y0 = main.getY() + std::clamp(mh * (1.0f - b), 0.0f, mh);
    const float y1 = main.getY() + std::clamp(mh * (1.0f - a), 0.0f, mh);
    const float cross = crossFactor * mw;
    return {main.getCentreX() - cross * 0.5f, y0, cross, y1 - y0};
}

void SoftBar::RepaintValueMarkers(float a, float b)
{
    for (float position : {a, b})
    {
        const juce::Rectangle<float> line = ValueMarkerLine(position);
        // Rounding outwards covers both pixel columns or rows that a line at a fractional
        // coordinate touches. The space between the two markers is not invalidated.
        if (!line.isEmpty())
            repaint(line.getSmallestIntegerContainer());
    }
}

// ---- Mouse ----

bool SoftBar::IsValueAreaHovered()
{
    return mBarZone == FeatureBar;
}

void SoftBar::mouseMove(const juce::MouseEvent& event)
{
    ISlider::mouseMove(event);
    const juce::Point<int> at = event.getPosition();
    BarZone zone = Outside;
    // The integer containers can overlap by a pixel where the bars meet; the main bar is tested
    // first and wins there. An empty feature bar contains no point.
    if (GetMainBar().getSmallestIntegerContainer().contains(at))
        zone = MainBar;
    else if (GetFeatureBar().getSmallestIntegerContainer().contains(at))
        zone = FeatureBar;
    // Movement within one zone changes nothing on screen, so the repaint is saved.
    if (zone == mBarZone)
        return;
    mBarZone = zone;
    setMouseCursor(zone == FeatureBar && IsEnabledWithParents() ? juce::MouseCursor::UpDownResizeCursor
                                                                 : juce::MouseCursor::NormalCursor);
    repaint();
}

void SoftBar::mouseExit(const juce::MouseEvent& event)
{
    ISlider::mouseExit(event);
    // The zone has to be cleared here, as no further move would do it and PaintBackground would
    // keep the hover colours.
    mBarZone = Outside;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}
} // namespace JuceKelvoraLib
