// The bend handle of a segment: a vertical drag moves log(1 + |bend|) linearly, so that the
// bend grows quickly far from straight and slowly near it; moving up always bends the drawn
// curve up. The pointer moves freely during the drag and comes back onto the handle.

#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kDragFactor = 0.02f;
constexpr float kFineDragFactor = 0.002f;
// Either of these held during a drag selects the fine factor: 10 pixels then shift the logarithm
// by 0.02 instead of 0.2.
constexpr int kFineModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;
constexpr juce::uint8 kRestAlpha = 0x7F;
// The gap between the two triangles at the reference width.
constexpr float kGapFraction = 8.0f / 26.0f;
} // namespace

// The owner must not be null and must outlive the segment, since the handlers and the painting
// dereference it unchecked.
IMultiPointEnvelopeEditor::BendableSegment::BendableSegment(const std::string& name, IMultiPointEnvelopeEditor* owner,
                                                            int index)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
    setSize(kSegmentWidth, kSegmentHeight);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    SetTextDisplay(false);
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseEnter(const juce::MouseEvent& /*event*/)
{
    mHovered = true;
    repaint();
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseExit(const juce::MouseEvent& /*event*/)
{
    mHovered = false;
    repaint();
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDown(const juce::MouseEvent& event)
{
    mOwner->Guarded("Segment mouseDown", [&] {
        SmartComponent::mouseDown(event);
        // Keeps the handle bright while the drag carries the pointer off it and mouseExit clears
        // mHovered.
        mPressed = true;
        mOwner->Port().SetUnbounded(event, true);
        // Drag offsets are measured from the press, so each new drag has to start from zero or its
        // first step would include the previous drag's travel.
        mLastOffset = 0.0f;
    });
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDrag(const juce::MouseEvent& event)
{
    // The segment joins points mIndex and mIndex + 1; without a following point there is no level
    // to compare and nothing to bend.
    if (mIndex + 1 >= mOwner->mNbPoints)
        return;
    mOwner->Guarded("Segment mouseDrag", [&] {
        SmartComponent::mouseDrag(event);
        const float offset = static_cast<float>(juce::roundToInt(event.position.y - event.mouseDownPosition.y));
        const float factor = (event.mods.getRawFlags() & kFineModifiers) != 0 ? kFineDragFactor : kDragFactor;
        // Only the travel since the previous event counts, so pressing or releasing a fine
        // modifier mid-drag changes the speed from there on without making the bend jump.
        float change = (mLastOffset - offset) * factor;
        mLastOffset = offset;
        // A positive bend stays near the first point's level: on a falling segment that is up.
        if (mOwner->GetPoint(mIndex)->getY() < mOwner->GetPoint(mIndex + 1)->getY())
            change = -change;
        const float current = mBend;
        // Each sign works on its own magnitude, so the logarithm's argument stays at 1 or above.
        // On a falling segment with bend 1, 10 pixels up give change -0.2 and expm1(log(2) + 0.2),
        // about 1.44; from bend -1 the same move gives about -0.64.
        const float bent = current < 0.0f ? -std::expm1(std::log(1.0f - current) + change)
                                          : std::expm1(std::log(1.0f + current) - change);
        mBend = std::clamp(bent, -mOwner->mMaxTension, mOwner->mMaxTension);
        mOwner->UpdateSegmentTension(mIndex);
        mOwner->UpdateSegment(mIndex);
        // With mSetValueOnMouseUp the drag only updates the display, and mouseUp sends the final
        // tension.
        if (!mOwner->mSetValueOnMouseUp)
            mOwner->SendSegmentTension(mIndex);
    });
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseUp(const juce::MouseEvent& event)
{
    mOwner->Guarded("Segment mouseUp", [&] {
        SmartComponent::mouseUp(event);
        mPressed = false;
        IPointerPort& port = mOwner->Port();
        port.SetUnbounded(event, false);
        // The target is computed at release, so it is right even if the handle has moved since the
        // press.
        port.MovePointerTo(localPointToGlobal(getLocalBounds().getCentre().toFloat()));
        if (mOwner->mSetValueOnMouseUp && mIndex + 1 < mOwner->mNbPoints)
            mOwner->SendSegmentTension(mIndex);
    });
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    if (mIndex + 1 >= mOwner->mNbPoints)
        return;
    mOwner->Guarded("Segment mouseDoubleClick", [&] {
        // Zero is the straight segment. Unlike a drag, this reset is sent at once, whatever
        // mSetValueOnMouseUp says.
        mBend = std::clamp(0.0f, -mOwner->mMaxTension, mOwner->mMaxTension);
        mOwner->UpdateSegmentTension(mIndex);
        mOwner->UpdateSegment(mIndex);
        mOwner->SendSegmentTension(mIndex);
        mOwner->RebuildCurve();
    });
}

void IMultiPointEnvelopeEditor::BendableSegment::PaintBackground(juce::Graphics& graphics)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Colour colour = mOwner->mSegmentColour;
    graphics.setColour(colour.brighter(0.4f).withAlpha(mHovered || mPressed ? colour.getAlpha() : kRestAlpha));
    // At 26 by 26 the gap is 8 and each triangle is 9 high, filling 0 to 9 and 17 to 26.
    const float gap = kGapFraction * w;
    const float g = (h - gap) / 2.0f;
    juce::Path triangles;
    triangles.addTriangle(w / 2.0f, 0.0f, 0.8f * w, g, 0.2f * w, g);
    triangles.addTriangle(0.2f * w, g + gap, 0.8f * w, g + gap, w / 2.0f, h);
    graphics.fillPath(triangles);
}
} // namespace JuceKelvoraLib
