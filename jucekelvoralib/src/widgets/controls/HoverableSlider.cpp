// The hoverable strip knob: its factory, its circular hit test and its two strips.

#include "jucekelvoralib/src/widgets/controls/HoverableSlider.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Passed as the place of origin to the exception and to the attribute checks in Create.
const char* const kHoverableUnit = "jucekelvoralib/src/widgets/HoverableSlider";
// Serves both as the layout attribute and as the role under which the strip is stored, so
// SetImageStrip, the size query and PaintBackground have to use the same text.
const char* const kHoverableRole = "hover-image";
} // namespace

// Falls back to 1 for anything that is not a finite number above zero: "abc", "-2" and "0" all
// give 1. Parsing stops at the first character that does not fit, so "0,64" is read as 0 and also
// gives 1.
float HoverableSlider::HitRadiusOf(const std::string& text)
{
    // Not atof: a host's decimal comma would read "0.64" as 0.
    float value = 0.0f;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    // from_chars accepts a minus but no plus sign, so a leading plus is skipped by hand.
    if (first != last && *first == '+')
        ++first;
    const std::from_chars_result read = std::from_chars(first, last, value);
    // from_chars also reads "inf" and "nan", which would make the hit circle endless or empty. A
    // number out of range is reported through ec.
    if (read.ec != std::errc() || !std::isfinite(value) || !(value > 0.0f))
        return 1.0f;
    return value;
}

HoverableSlider* HoverableSlider::Create(const XmlTools::Node* node, const std::string& name,
                                         IMidiAssignmentManager* midiListener, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const SSliderAttribute attributes = LoadAttributes(node, shared);
    auto slider = std::make_unique<HoverableSlider>(name, attributes, shared.mBuilder, params.mParamId);
    // Noted before the strips are loaded and put back further down, so that SetSizeFromImage
    // starts from the size the slider was constructed with.
    const int width = slider->getWidth();
    const int height = slider->getHeight();
    if (attributes.mImagePath.empty())
        throw CException("Can't find image strip  for slider " + name, kHoverableUnit, __LINE__);
    // The frame count and strip checks, the binding, MIDI learn and tooltips of the classic slider.
    FinishCreate(*slider, node, name, attributes, params, midiListener, shared, "slider", kHoverableUnit, __LINE__,
                 __LINE__);

    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        UIBuilderUtils::FindAttribute("predefined-style", node, nullptr), shared.mPredefinedStyles,
        shared.mStringConstants);
    const XmlTools::Attribute* hover = UIBuilderUtils::FindAttribute(kHoverableRole, node, style);
    XmlTools::RequireAttribute(hover, kHoverableUnit, __LINE__, kHoverableRole, "");
    // A hover strip that cannot be found leaves the normal one.
    slider->SetImageStrip(kHoverableRole, ResolveConstant(LayoutXml::ValueOf(hover), shared.mStringConstants));
    if (const XmlTools::Attribute* radius = UIBuilderUtils::FindAttribute("hit-radius", node, style))
        slider->mHitRadiusFactor = HitRadiusOf(LayoutXml::ValueOf(radius));

    // The size is the wider frame's, where the element leaves it open.
    int imageWidth = 0;
    int imageHeight = 0;
    int hoverWidth = 0;
    int hoverHeight = 0;
    slider->GetIndexedImageFileSize("image", 1, imageWidth, imageHeight);
    const bool hasHover = slider->GetIndexedImageFileSize(kHoverableRole, 1, hoverWidth, hoverHeight);
    // Normal frames 40 wide with hover frames 50 wide choose the hover strip; 50 and 40 choose the
    // normal one, and equal widths the hover strip. Without a hover frame the normal strip
    // decides.
    const bool useImage = (!hasHover && imageWidth > 0) || (hasHover && hoverWidth < imageWidth);
    slider->setSize(width, height);
    slider->SetSizeFromImage(useImage ? "image" : kHoverableRole);
    return slider.release();
}

// Only records which strip is wanted. PaintBackground still falls back to the normal frame when
// the hover strip has none for the current index.
void HoverableSlider::mouseEnter(const juce::MouseEvent& /*event*/)
{
    mImageRole = kHoverableRole;
}

void HoverableSlider::mouseExit(const juce::MouseEvent& /*event*/)
{
    mImageRole = "image";
}

// Accepts points inside a circle around the centre, measured by the width, and then leaves the
// decision to the classic slider.
bool HoverableSlider::hitTest(int x, int y)
{
    const float half = static_cast<float>(getWidth()) / 2.0f;
    const float dx = static_cast<float>(x) - half;
    const float dy = static_cast<float>(y) - static_cast<float>(getHeight()) / 2.0f;
    // The factor scales the squared radius. At a width of 100 and a factor of 0.64 the limit is
    // 2500 * 0.64 = 1600, a radius of 40 instead of 50. A point exactly on the circle is outside.
    if (dx * dx + dy * dy >= half * half * mHitRadiusFactor)
        return false;
    return Slider::hitTest(x, y);
}

void HoverableSlider::PaintBackground(juce::Graphics& graphics)
{
    // The frame index is the classic slider's, within the normal strip; a hover strip
    // shorter than that has no frame there and the normal frame shows.
    const juce::Image normal = FrameImage(mCurrentImage);
    const juce::Image hover = GetImageFromStrip(kHoverableRole, mCurrentImage);
    const bool hovering = mImageRole == kHoverableRole && hover.isValid();
    const juce::Image& frame = hovering ? hover : normal;
    if (!frame.isValid())
        return;
    const int w = getWidth();
    const int h = getHeight();
    juce::Rectangle<int> target(0, 0, w, h);
    // The component may be sized for wider hover frames, so the normal frame is shrunk by the
    // ratio of the widths and centred. Normal 48, hover 64 and a 64 by 64 component give r = 0.75
    // and a margin of 0.125, so the frame is drawn at 8, 8 with a size of 48 by 48.
    if (!hovering && hover.isValid() && hover.getWidth() > 0)
    {
        const float r = static_cast<float>(normal.getWidth()) / static_cast<float>(hover.getWidth());
        const float margin = (1.0f - r) / 2.0f;
        target = {static_cast<int>(margin * static_cast<float>(w)), static_cast<int>(margin * static_cast<float>(h)),
                  static_cast<int>(r * static_cast<float>(w)), static_cast<int>(r * static_cast<float>(h))};
    }
    // With silhouette set, drawImage uses only the frame's alpha and fills it with the current
    // colour, so a tint follows the outline of the knob.
    auto draw = [&](bool silhouette) {
        graphics.drawImage(frame, target.getX(), target.getY(), target.getWidth(), target.getHeight(), 0, 0,
                           frame.getWidth(), frame.getHeight(), silhouette);
    };
    draw(false);
    // PaintOverlay has to run before the silhouette, which is filled with whatever colour the
    // graphics context holds at that point. The list is tested first because front() on an empty
    // one is undefined.
    if (!mControlledParams.empty() && mControlledParams.front().mMidiAssignable.PaintOverlay(graphics))
        draw(true);
    // The foreground colour is laid over everything drawn so far: a transparent one changes
    // nothing, an opaque one hides the frame.
    graphics.setColour(GetForegroundColour());
    draw(true);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Entry point for the layout builder. Unlike the factories of the drop target and the navigator,
// it also passes on the MIDI assignment manager, which FinishCreate needs.
SmartComponent* CreateHoverableSlider(const SWidgetArgs& args)
{
    return HoverableSlider::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
