// The fader thumb: its attributes, its painting (image or shape, glow, inner shadow, text,
// disabled tint) and the press outside it that jumps to the mouse.

#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
using SliderFeatures::kErrorSource;

// Image headers larger than this are not believed.
constexpr int kMaxImageSide = 16384;
// Either flag alone matches, since GetDragSensitivity tests the mask with a bitwise and.
constexpr int kPopupModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;

// Moves the edges to whole pixels without cutting anything off. The size comes from the snapped
// edges, not from rounding the width: x 10.4 to 20.2 becomes 10 to 21, so the width is 11, where
// rounding 9.8 up would give 10 and lose the right edge.
juce::Rectangle<float> SnappedOutwards(const juce::Rectangle<float>& r)
{
    const float left = std::floor(r.getX());
    const float top = std::floor(r.getY());
    return {left, top, std::ceil(r.getRight()) - left, std::ceil(r.getBottom()) - top};
}

// A corner of 0 takes the plain rectangle. The corner must already be scaled, as ShapePath does.
void AddShape(juce::Path& path, const juce::Rectangle<float>& r, float corner)
{
    if (corner > 0.0f)
        path.addRoundedRectangle(r, corner);
    else
        path.addRectangle(r);
}
} // namespace

// The image is registered by role instead of by member, so painting fetches it again with
// GetImage(kImageRole). The shape goes through ParseShape, so its text is checked by the same
// function as in SetAttributes.
void WithFader::AddAttributesToMap(AttributesMap& map)
{
    map.DefImage<DeclarativeUI::SmartComponent>(kImageRole)
        .DefReadWrite("fader-size", &WithFader::mSize, 0.0f)
        .DefReadWrite("fader-moustache-box-external-size", &WithFader::mMoustacheExternalSize, 0.0f)
        .DefReadWrite("fader-shape", &WithFader::mShape, static_cast<uint32_t>(kRectangle), &WithFader::ParseShape)
        .DefReadWrite("fader-color", &WithFader::mColour, juce::Colour(kTransparentBlack))
        .DefReadWrite("fader-glow", &WithFader::mGlow, false)
        .DefReadWrite("fader-glow-size", &WithFader::mGlowSize, 17.0f)
        .DefReadWrite("fader-inner-shadow-radius", &WithFader::mInnerShadowRadius, 0.0f)
        .DefReadWrite("fader-corners-size", &WithFader::mCornersSize, 0.0f)
        .DefReadWrite("jump-to-mouse", &WithFader::mJumpToMouse, true)
        .DefReadWrite("fader-with-text", &WithFader::mWithText, false);
}

// The match is exact and case-sensitive, and unknown or empty text throws with the owner's name in
// the message. A layout that leaves the attribute out never gets that far, because SetAttributes
// passes "rectangle" as the fallback.
uint32_t WithFader::ParseShape(const std::string& text, const std::string& owner)
{
    if (text == "rectangle")
        return kRectangle;
    if (text == "circle")
        return kCircle;
    if (text == "moustache-box")
        return kMoustacheBox;
    throw CException(owner + ": Fader shape " + text + " doesn't exists.", kErrorSource, 39);
}

// The order of the reads matters: the size must be read before the image, the glow size before the
// glow flag, and both the glow and the shadow radius before their exclusion check. Errors are
// thrown midway, after some members have already been changed.
void WithFader::SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    ISlider& slider = GetSlider();
    // Resolved first because the reads below take the style as their second source. The style's
    // own name is looked up on the node alone.
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // Without the attribute on the node or in the style, the fallback is returned. Callers pass
    // the member itself to keep its present value.
    auto flag = [&](const char* attribute, bool fallback) {
        const XmlTools::Attribute* found = Utils::FindAttribute(attribute, node, style);
        return found != nullptr ? XmlTools::GetBoolAttributeWithConstants(found, attribute, shared.mConstants)
                                : fallback;
    };

    const std::string image = Utils::GetStringAttribute(kImageRole, node, style, shared.mStringConstants, "");
    mSize = SliderViews::ReadSize("fader-size", node, style, 0.0f, shared);
    mMoustacheExternalSize = SliderViews::ReadSize("fader-moustache-box-external-size", node, style, 0.0f, shared);
    mShape = ParseShape(Utils::GetStringAttribute("fader-shape", node, style, shared.mStringConstants, "rectangle"),
                        name);
    if (!image.empty())
    {
        if (!slider.SetImage(kImageRole, image, true))
            throw CException("Fader image " + image + " doesn't exists.", kErrorSource, 56);
        // A size of 0 means "take it from the image": the side along the slider's direction of
        // travel. A 24 x 60 image gives 24 on a horizontal slider and 60 on a vertical one. An
        // explicit size wins, and the image file is then not measured.
        if (mSize == 0.0f)
        {
            int width = 0;
            int height = 0;
            const bool read = slider.GetImageFileSize(kImageRole, width, height);
            const int side = slider.IsHorizontal() ? width : height;
            if (!read || side <= 0 || side > kMaxImageSide)
                throw CException("Can't get size of image: " + image, kErrorSource, 66);
            mSize = static_cast<float>(side);
        }
    }
    else if (mSize == 0.0f)
    {
        throw CException("Fader " + name + " needs a fader-image or a fader-size", kErrorSource, 59);
    }

    mColour = CSingleton<KColour>::Instance()->GetColourAttributeOr("fader-color", node, style, mColour, shared);
    mJumpToMouse = flag("jump-to-mouse", mJumpToMouse);
    // -1 stands for "not given": the size stays at its default and the flag as it is.
    const float glowSize = SliderViews::ReadFiniteFloat("fader-glow-size", node, style, -1.0f, shared);
    // Giving a glow size also turns the glow on, so a layout needs just that one attribute.
    if (glowSize == -1.0f)
    {
        mGlowSize = 17.0f;
    }
    else
    {
        mGlowSize = SliderViews::ReadSize("fader-glow-size", node, style, -1.0f, shared);
        mGlow = true;
    }
    // Read after the size so that an explicit flag has the last word: "fader-glow-size" 10 with
    // "fader-glow" false stores the size but draws no glow.
    mGlow = flag("fader-glow", mGlow);
    mInnerShadowRadius = SliderViews::ReadSize("fader-inner-shadow-radius", node, style, mInnerShadowRadius, shared);
    mCornersSize = SliderViews::ReadSize("fader-corners-size", node, style, mCornersSize, shared);
    mWithText = flag("fader-with-text", mWithText);
    // OnParamValueChanged invalidates the thumb's old place from this member, so it needs a real
    // position before the first change arrives.
    mThumbPosition = slider.GetPosition(slider.GetPaintedParamId());
    // This has to come after the glow flag is settled, because a glow switched on by its size
    // alone also conflicts with the shadow.
    if (mGlow && mInnerShadowRadius > 0.0f)
        throw CException(name + ": fader-glow and fader-inner-shadow-radius are exclusive.", kErrorSource, 94);

    // A fader puts the pointer back on its thumb unless the layout says otherwise, with or
    // without a predefined style.
    if (Utils::FindAttribute("drag-release-pos", node, style) == nullptr)
        slider.mDragReleasePos =
            slider.mAutomaticResetMs == -1 ? ISliderAttribute::kReleaseValue : ISliderAttribute::kReleaseMiddle;

    slider.RegisterSlot<void(const std::string&)>("SetFaderColor", DeclarativeUI::e_void_string,
                                                  [this](const std::string& text) {
                                                      // The slot captures this and must not run after the
                                                      // feature is gone. The slider is fetched when the
                                                      // slot runs, and the repaint covers the whole slider
                                                      // because a colour change leaves the thumb position
                                                      // untouched.
                                                      ISlider& target = GetSlider();
                                                      SliderViews::SetColourFromSlot(
                                                          mColour, text, target.getName().toStdString(),
                                                          "SetFaderColor");
                                                      target.repaint();
                                                  });
}

// Layout sizes are given for the initial height, so they are multiplied by this factor: 200 grown
// to 300 gives 1.5. Height is used for horizontal sliders too. An initial height of 0 or less
// gives 1 and avoids the division.
float WithFader::Scale() const
{
    const ISlider& slider = GetSlider();
    const int initial = slider.GetInitialHeight();
    return initial > 0 ? static_cast<float>(slider.getHeight()) / static_cast<float>(initial) : 1.0f;
}

// Computed afresh from the painted parameter on each call, so painting and hit testing use the
// same rectangle. The scaled size is truncated to whole pixels: 15 at scale 1.5 is 22.5 and
// becomes 22.
juce::Rectangle<float> WithFader::ThumbBounds()
{
    ISlider& slider = GetSlider();
    const float position = slider.GetPosition(slider.GetPaintedParamId());
    return slider.GetThumbBounds(static_cast<int>(mSize * Scale()), position);
}

// The area to invalidate for a thumb at the given position, which may be the old one. It must hold
// whatever PaintFeature can draw there, or traces stay behind when the thumb moves. The shape is
// joined in because a circle or a moustache box can reach past the thumb rectangle, and the glow
// then widens the result on every side.
juce::Rectangle<int> WithFader::ThumbPaintArea(float position)
{
    ISlider& slider = GetSlider();
    const juce::Rectangle<float> thumb = slider.GetThumbBounds(static_cast<int>(mSize * Scale()), position);
    juce::Rectangle<float> area = SnappedOutwards(thumb).getUnion(ShapePath(thumb).getBounds());
    if (mGlow)
        area = area.expanded(mGlowSize * Scale());
    return area.getSmallestIntegerContainer();
}

void WithFader::OnParamValueChanged(uint32_t paramId)
{
    ISlider& slider = GetSlider();
    const uint32_t painted = slider.GetPaintedParamId();
    if (paramId != painted)
        return;
    const float position = slider.GetPosition(painted);
    // An exact comparison is enough: it just skips the repaint when the change leaves the thumb
    // where it was.
    if (position == mThumbPosition)
        return;
    // Both places are invalidated, the old one to erase the thumb and the new one to draw it. The
    // member may be overwritten only after the first call has used it.
    slider.repaint(ThumbPaintArea(mThumbPosition));
    slider.repaint(ThumbPaintArea(position));
    mThumbPosition = position;
}

// Builds the outline in the slider's coordinates, around the thumb rectangle it is given. Painting
// and ThumbPaintArea share it, so a new shape is covered by the repaint area as well.
juce::Path WithFader::ShapePath(const juce::Rectangle<float>& thumb)
{
    const float scale = Scale();
    const float corner = mCornersSize > 0.0f ? mCornersSize * scale : 0.0f;
    juce::Path path;
    switch (mShape)
    {
    case kCircle:
    {
        // The diameter is the scaled size before truncation, so the circle can be slightly larger
        // than the thumb rectangle it is centred on.
        const float diameter = mSize * scale;
        path.addEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(thumb.getCentre()));
        break;
    }
    case kMoustacheBox:
    {
        ISlider& slider = GetSlider();
        const float position = slider.GetPosition(slider.GetPaintedParamId());
        // The bounds at the current position supply the size alone. Moving them to the thumb's
        // centre keeps the outline right when ThumbPaintArea asks for an earlier position.
        const juce::Rectangle<float> outer =
            slider.GetThumbBounds(static_cast<int>(mMoustacheExternalSize * scale), position)
                .withCentre(thumb.getCentre());
        AddShape(path, outer, corner);
        // The inner box is the middle half of the thumb at full height: a thumb from x 0 with
        // width 40 gives a box from 10 to 30.
        AddShape(path,
                 {thumb.getX() + thumb.getWidth() / 4.0f, thumb.getY(), thumb.getWidth() / 2.0f, thumb.getHeight()},
                 corner);
        break;
    }
    default: AddShape(path, thumb, corner); break;
    }
    return path;
}

void WithFader::PaintImageThumb(juce::Graphics& graphics, const juce::Image& image, const juce::Rectangle<float>& thumb)
{
    ISlider& slider = GetSlider();
    const juce::Rectangle<float> area = SnappedOutwards(thumb);
    // drawImage applies the opacity of the current brush, so a translucent colour left by earlier
    // painting would fade the thumb.
    graphics.setOpacity(1.0f);
    graphics.setColour(juce::Colours::white);
    graphics.drawImage(image, area);
    // The last argument makes JUCE fill the image's alpha channel with the current brush, so the
    // second pass colours the thumb's own pixels and leaves its transparent parts alone.
    if (slider.GetMidiAssignable(slider.GetPaintedParamId()).PaintOverlay(graphics))
        graphics.drawImage(image, area, juce::RectanglePlacement::stretchToFit, true);
}

void WithFader::PaintText(juce::Graphics& graphics, const juce::Rectangle<float>& thumb)
{
    ISlider& slider = GetSlider();
    graphics.setColour(slider.GetTextColour());
    graphics.setFont(slider.GetFont());
    graphics.drawText(slider.GetParamController(DeclarativeUI::kCurrentParamId)->GetValueText(),
                      SnappedOutwards(thumb), juce::Justification::centred, true);
}

// A valid image replaces the shape altogether: that branch returns before the glow, the shadow and
// the text. For a shape the order is glow, fill, inner shadow, disabled tint, text, so the fill
// covers the inner part of the glow and the text stays on top of the tint.
void WithFader::PaintFeature(juce::Graphics& graphics)
{
    ISlider& slider = GetSlider();
    // Records what is about to be drawn, so the next value change invalidates the place where the
    // thumb really is.
    mThumbPosition = slider.GetPosition(slider.GetPaintedParamId());
    const juce::Rectangle<float> thumb = ThumbBounds();
    const juce::Colour disable = slider.GetDisabledOverlayColour();
    const bool tint = !slider.IsEnabledWithParents() && SliderViews::IsSet(disable);
    const juce::Image image = slider.GetImage(kImageRole);
    if (image.isValid())
    {
        PaintImageThumb(graphics, image, thumb);
        if (tint)
        {
            graphics.setColour(disable);
            graphics.fillRect(SnappedOutwards(thumb));
        }
        return;
    }
    // Transparent black is the default and means there is no shape to draw, so the glow, the tint
    // and the text are skipped with it.
    if (mColour.getARGB() == kTransparentBlack)
        return;
    const float scale = Scale();
    const juce::Path path = ShapePath(thumb);
    if (mGlow)
        CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, path, mColour, 1.0f, mGlowSize * scale);
    graphics.setColour(mColour.overlaidWith(slider.GetLearnOverlayColour(slider.GetPaintedParamId())));
    graphics.fillPath(path);
    if (mInnerShadowRadius > 0.0f)
        slider.DrawInnerShadow(graphics, path, juce::Colour(0x4C000000u), mInnerShadowRadius * scale, 0.0f);
    if (tint)
    {
        // The tint covers the same margin the glow was drawn with, otherwise a disabled fader
        // would keep a bright rim.
        juce::Rectangle<float> area = thumb;
        if (mGlow)
        {
            const float grow = mGlowSize * scale;
            area = {area.getX() - grow, area.getY() - grow, std::max(area.getWidth() + 2.0f * grow, 0.0f),
                    std::max(area.getHeight() + 2.0f * grow, 0.0f)};
        }
        graphics.setColour(disable);
        graphics.fillRect(area);
    }
    if (mWithText)
        PaintText(graphics, thumb);
}

void WithFader::HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId)
{
    // Only the press itself can jump; later events of the gesture leave the value alone here.
    if (kind != ISlider::kMouseDown || !mJumpToMouse)
        return;
    ISlider& slider = GetSlider();
    if (slider.GetMidiAssignable(paramId).IsActive())
        return;
    // The thumb shows the painted parameter, so a press meant for another parameter of the slider
    // must not be measured against it.
    if (paramId != slider.GetParamIdFromIdx(static_cast<int32_t>(slider.GetPaintedParamIdx())))
        return;
    const juce::Rectangle<float> thumb = ThumbBounds();
    const float x = event.position.x;
    const float y = event.position.y;
    // Pressing the thumb itself leaves the value unchanged, so grabbing it causes no step. The
    // right and bottom edges count as outside.
    if (thumb.getX() <= x && x < thumb.getRight() && thumb.getY() <= y && y < thumb.getBottom())
        return;
    const float w = static_cast<float>(slider.getWidth());
    const float h = static_cast<float>(slider.getHeight());
    // Vertical sliders grow upwards while y grows downwards, hence the inversion: y 50 in a height
    // of 200 gives 0.75. A slider with no extent gives 0 instead of dividing by zero.
    float position = slider.IsHorizontal() ? (w > 0.0f ? x / w : 0.0f) : (h > 0.0f ? 1.0f - y / h : 0.0f);
    position = std::clamp(position, 0.0f, 1.0f);
    // The placeholder for the current parameter is replaced by the real id, so that the begin of
    // the edit and the write name the same parameter.
    const uint32_t id = paramId == DeclarativeUI::kCurrentParamId ? slider.GetCurrentParamId() : paramId;
    position = slider.ApplyDragDelta(id, position, 0.0f).first;
    // The jump is the first write of the press's gesture: the host sees its begin first.
    slider.BeginEditOf(id);
    slider.SetValueFromPosition(id, slider.MappingFor(id), false, position);
}

// Gives a vertical slider whose parameter has items its own sensitivity, half a unit spread over
// the slider's height: 0.5 / 200 = 0.0025. Horizontal sliders, presses with a popup modifier,
// parameters without items and a height of 0 or less get kOwnSensitivity instead.
float WithFader::GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId) const
{
    const ISlider& slider = GetSlider();
    if ((event.mods.getRawFlags() & kPopupModifiers) != 0 || slider.IsHorizontal() || slider.getHeight() <= 0)
        return ISlider::kOwnSensitivity;
    IParameterController* controller = const_cast<ISlider&>(slider).GetParamController(paramId);
    if (!controller->HasItems() || controller->GetItemCount() <= 0)
        return ISlider::kOwnSensitivity;
    return 0.5f / static_cast<float>(slider.getHeight());
}
} // namespace JuceKelvoraLib
