/*
 * Turns mouse events on a small square component into owner calls that carry the point's index
 * and, for press, drag and release, a centre clamped to the owner's size. The handlers also keep
 * the hovered and pressed flags, which the painting reads to choose opacity and visibility.
 * Entering and leaving start a timer that steps mDiameter between its rest and hover sizes, and
 * the paint methods draw from that diameter. A press must come before a drag, because it records
 * the centre that the drag offsets are added to.
 */
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kRestFraction = 0.4f;
constexpr float kHoverFraction = 0.6f;
constexpr float kRingFraction = 0.9f;
constexpr juce::uint8 kActiveFillAlpha = 0x99;
constexpr juce::uint8 kRestFillAlpha = 0x4C;
constexpr juce::uint8 kRingAlpha = 0x99;
} // namespace

// The owner may be null, in which case no calls are made. If it is not a component, the cast
// yields null and positions are reported unclamped.
DraggablePoint::DraggablePoint(const std::string& name, Owner* owner, int index, juce::Point<int> centre)
    : SmartComponent(name), mOwner(owner), mOwnerComponent(dynamic_cast<const juce::Component*>(owner)),
      mIndex(index)
{
    // The size has to be set first: it triggers resized(), which sets the rest diameter, and the
    // next line needs the width. A centre of (100, 50) puts the top left corner at (87, 37).
    setBounds(0, 0, kReferenceSize, kReferenceSize);
    setTopLeftPosition(centre.x - getWidth() / 2, centre.y - getWidth() / 2);
    setRepaintsOnMouseActivity(true);
    SetTextDisplay(false);
    if (mOwner != nullptr)
        SetPointAttributes(mOwner->mPointAttributes);
}

DraggablePoint::~DraggablePoint()
{
    // An owner can delete a point while it is still growing or shrinking, so the timer may be
    // running here.
    stopTimer();
}

void DraggablePoint::SetPointAttributes(const SDraggablePointAttributes& attributes)
{
    mShape = attributes.mShape;
    mFill = attributes.mFill;
    mHighlightColour = attributes.mHighlightColour;
    mFillColour = attributes.mFillColour;
    mCircled = attributes.mCircled;
    // An empty path must drop the earlier image, or a restyled point would go on showing it.
    if (attributes.mImagePath.empty())
        RemoveBackgroundImage();
    else
        SetImage("bg-image", attributes.mImagePath, true);
    mDisplayImage = attributes.mDisplayImage;
    mDisplayOnHover = attributes.mDisplayOnHover;
    mShadow = attributes.mShadow;
    repaint();
}

void DraggablePoint::SetCircled(bool circled)
{
    if (circled == mCircled)
        return;
    mCircled = circled;
    repaint();
}

void DraggablePoint::SetDisplayImage(bool display)
{
    if (display == mDisplayImage)
        return;
    mDisplayImage = display;
    repaint();
}

void DraggablePoint::SetHighlightColour(juce::Colour colour)
{
    if (colour == mHighlightColour)
        return;
    mHighlightColour = colour;
    repaint();
}

juce::Point<int> DraggablePoint::Clamped(juce::Point<int> position) const
{
    if (mOwnerComponent == nullptr)
        return position;
    // Both ends are included, so a centre may lie right on the owner's edge with half the point
    // outside. With an owner 200 wide, x = 215 becomes 200 and x = -4 becomes 0.
    return {std::clamp(position.x, 0, mOwnerComponent->getWidth()),
            std::clamp(position.y, 0, mOwnerComponent->getHeight())};
}

void DraggablePoint::Guarded(const char* where, FunctionRef call)
{
    GuardGui(*this, where, call);
}

void DraggablePoint::mouseEnter(const juce::MouseEvent& event)
{
    Guarded("mouseEnter", [&] {
        SmartComponent::mouseEnter(event);
        mHovered = true;
        if (mOwner != nullptr)
            mOwner->OnPointEnter(this, mIndex, event);
        mGrowing = true;
        // A point still shrinking from a quick exit grows back and stays hovered.
        mShrinking = false;
        // Starting a running timer again would reset its countdown and delay the next step.
        if (!isTimerRunning())
            startTimer(kHoverIntervalMs);
    });
}

void DraggablePoint::mouseExit(const juce::MouseEvent& event)
{
    Guarded("mouseExit", [&] {
        SmartComponent::mouseExit(event);
        mHovered = false;
        if (mOwner != nullptr)
            mOwner->OnPointExit(this, mIndex, event);
        // mGrowing is left as it is: after a quick exit both flags are set, and timerCallback
        // finishes the growth before it shrinks the point.
        mShrinking = true;
        if (!isTimerRunning())
            startTimer(kHoverIntervalMs);
    });
}

void DraggablePoint::mouseDown(const juce::MouseEvent& event)
{
    // A point of a disabled editor takes no press.
    if (!isEnabled())
        return;
    Guarded("mouseDown", [&] {
        SmartComponent::mouseDown(event);
        mPressed = true;
        mDragStartX = getX() + getWidth() / 2;
        mDragStartY = getY() + getWidth() / 2;
        // Only the reported position is clamped; the stored start keeps the real centre, so that
        // drag offsets add up from where the point stands.
        if (mOwner != nullptr)
            mOwner->OnPointDown(this, mIndex, Clamped({mDragStartX, mDragStartY}), event);
    });
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& event)
{
    Guarded("mouseDrag", [&] {
        SmartComponent::mouseDrag(event);
        // From the press, not from the last step: the owner moves the point meanwhile.
        const juce::Point<float> offset = event.position - event.mouseDownPosition;
        // With a press at centre (100, 50), an offset of (7.6, -3.2) gives (108, 47).
        const juce::Point<int> position{mDragStartX + juce::roundToInt(offset.x),
                                        mDragStartY + juce::roundToInt(offset.y)};
        if (mOwner != nullptr)
            mOwner->OnPointDragged(this, mIndex, Clamped(position), event);
    });
}

void DraggablePoint::mouseUp(const juce::MouseEvent& event)
{
    Guarded("mouseUp", [&] {
        SmartComponent::mouseUp(event);
        // Cleared before the owner is called, since no member may be touched once the point could
        // be gone.
        mPressed = false;
        repaint();
        // Last: the owner may delete this point.
        if (mOwner != nullptr)
            mOwner->OnPointUp(this, mIndex, Clamped(GetCentre()), event);
    });
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& event)
{
    // No double-click signal for points: the owner alone decides.
    Guarded("mouseDoubleClick", [&] {
        if (mOwner != nullptr)
            mOwner->OnPointDoubleClicked(this, mIndex, event);
    });
}

// The whole square takes the mouse, not just the drawn shape, which leaves a margin for grabbing a
// small point. If the point or any ancestor is disabled, the mouse passes to what lies beneath.
bool DraggablePoint::hitTest(int /*x*/, int /*y*/)
{
    for (const juce::Component* component = this; component != nullptr; component = component->getParentComponent())
        if (!component->isEnabled())
            return false;
    return true;
}

void DraggablePoint::resized()
{
    SmartComponent::resized();
    mDiameter = GetRestDiameter();
}

// Moves the diameter one pixel per tick. At height 26 it grows from 10.4 to 15.6 in six ticks, the
// last one cut back to the limit, which takes about 120 ms.
void DraggablePoint::timerCallback()
{
    Guarded("timerCallback", [&] {
        if (mGrowing)
        {
            mDiameter += 1.0f;
            if (mDiameter > GetHoverDiameter())
            {
                mDiameter = GetHoverDiameter();
                mGrowing = false;
            }
        }
        else if (mShrinking)
        {
            mDiameter -= 1.0f;
            if (mDiameter < GetRestDiameter())
            {
                mDiameter = GetRestDiameter();
                mShrinking = false;
            }
        }
        // Once neither direction is pending the timer rests until the next enter or exit; the
        // repaint below still shows the final step.
        if (!mGrowing && !mShrinking)
            stopTimer();
        repaint();
    });
}

void DraggablePoint::PaintBackground(juce::Graphics& graphics)
{
    // The hidden point still takes the mouse, because hitTest ignores this flag; that is how
    // hovering brings it back.
    if (mDisplayOnHover && !IsActive())
        return;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // Keeps the outline in proportion: 2 pixels thick at height 26, 4 at height 52.
    const float scale = height / static_cast<float>(kReferenceSize);
    const float lineWidth = mLineThickness * scale;
    if (mShadow && mHighlightColour.getAlpha() != 0)
    {
        graphics.setGradientFill(juce::ColourGradient(juce::Colours::black, width / 2.0f, height / 2.0f,
                                                      juce::Colours::transparentBlack, 0.0f, height / 2.0f, true));
        graphics.fillRect(getLocalBounds());
    }
    juce::Colour fill = mFillColour.getARGB() == DeclarativeUI::kUnsetColour ? mHighlightColour : mFillColour;
    // Replaces the colour's own alpha; a point with mFill set keeps it.
    if (!mFill)
        fill = fill.withAlpha(IsActive() ? kActiveFillAlpha : kRestFillAlpha);
    // The space on both sides together, so half of it is the shape's offset: at rest in a width of
    // 26, 15.6 in all and 7.8 per side.
    const float margin = width - mDiameter;
    if (mShape == SDraggablePointAttributes::kCircle)
        PaintCircle(graphics, margin, lineWidth, fill);
    else if (mShape == SDraggablePointAttributes::kSquare)
        PaintSquare(graphics, margin, lineWidth, fill);
    PaintText(graphics);
}

void DraggablePoint::PaintCircle(juce::Graphics& graphics, float margin, float lineWidth, juce::Colour fill)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const juce::Image image = GetBackgroundImage();
    if (image.isValid() && mDisplayImage)
    {
        const float d = mDiameter + 2.0f * lineWidth;
        // The clip to the disc must end with this block, or the wider ring drawn below would be
        // cut away.
        juce::Graphics::ScopedSaveState state(graphics);
        juce::Path disc;
        disc.addEllipse((width - d) / 2.0f, (height - d) / 2.0f, d, d);
        graphics.reduceClipRegion(disc);
        const int left = static_cast<int>(std::floor((width - d) / 2.0f));
        const int side = static_cast<int>(std::ceil(d));
        graphics.drawImage(image, left, left, side, side, 0, 0, image.getWidth(), image.getHeight());
    }
    else
    {
        graphics.setColour(mHighlightColour);
        graphics.drawEllipse(margin / 2.0f, margin / 2.0f, mDiameter, mDiameter, lineWidth);
        graphics.setColour(fill);
        // The outline straddles its ellipse, so the fill is inset by half a line on each side and
        // a translucent fill does not tint the outline.
        graphics.fillEllipse((margin + lineWidth) / 2.0f, (margin + lineWidth) / 2.0f, mDiameter - lineWidth,
                             mDiameter - lineWidth);
    }
    if (mCircled)
    {
        // Sized from the height rather than mDiameter, so the ring stays still while the point
        // grows inside it: 23.4 across at height 26.
        const float ring = kRingFraction * height;
        graphics.setColour(mHighlightColour.withAlpha(kRingAlpha));
        graphics.drawEllipse((width - ring) / 2.0f, (height - ring) / 2.0f, ring, ring, lineWidth * 2.0f / 3.0f);
    }
}

void DraggablePoint::PaintSquare(juce::Graphics& graphics, float margin, float lineWidth, juce::Colour fill)
{
    const juce::Image image = GetBackgroundImage();
    // Any valid image replaces outline and fill here; mDisplayImage matters only for circles.
    if (image.isValid())
    {
        const int at = static_cast<int>(margin / 2.0f);
        const int side = static_cast<int>(mDiameter);
        graphics.drawImage(image, at, at, side, side, 0, 0, image.getWidth(), image.getHeight());
        return;
    }
    graphics.setColour(mHighlightColour);
    graphics.drawRect(margin / 2.0f, margin / 2.0f, mDiameter, mDiameter, lineWidth);
    graphics.setColour(fill);
    graphics.fillRect((margin + lineWidth) / 2.0f, (margin + lineWidth) / 2.0f, mDiameter - lineWidth,
                      mDiameter - lineWidth);
}

void DraggablePoint::PaintText(juce::Graphics& graphics)
{
    if (!GetTextDisplay())
        return;
    // The text grows with the point, from about 8.3 to 12.5 high at height 26; the lower bound
    // keeps the font height positive when the diameter is zero.
    graphics.setFont(GetFont().withHeight(std::clamp(0.8f * mDiameter, 0.1f, 10000.0f)));
    graphics.setColour(mHighlightColour);
    graphics.drawFittedText(GetText(), getLocalBounds(), juce::Justification::centred, 1);
}
} // namespace JuceKelvoraLib
