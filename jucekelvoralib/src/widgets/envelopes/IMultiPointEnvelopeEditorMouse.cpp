// The editor's gestures: a press on the background inserts a point and drags it, and the
// points' calls move, remove, ring and reset them. A subclass hook that throws ends the drag.

#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"

namespace JuceKelvoraLib
{
namespace
{
constexpr int kPopupModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;

bool PopupHeld(const juce::MouseEvent& event)
{
    // Either bit is enough, since the test is for any overlap with the mask: a left press with
    // Ctrl held counts as much as a right press.
    return (event.mods.getRawFlags() & kPopupModifiers) != 0;
}
} // namespace

void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    Guarded("mouseDown", [&] {
        SmartComponent::mouseDown(event);
        // The button test and the point limit come before any change, so a refused press leaves
        // the points and mPressCreatedIndex as they were.
        if (!mEditable || !event.mods.isLeftButtonDown() || mNbPoints >= mMaxPoints)
            return;
        const juce::Point<int> press = event.getPosition();
        float tension = 0.5f;
        // The new point inherits the tension of the segment it splits. The range is half open, so
        // a press exactly on a centre belongs to the segment on its right: with centres at 0, 40
        // and 100, a press at 40 takes mTension[1]. A press outside all segments keeps 0.5. The
        // tension has to be read before AddPoint changes the points.
        for (int j = 0; j + 1 < mNbPoints; ++j)
            if (PointCentre(j).x <= press.x && press.x < PointCentre(j + 1).x)
                tension = mTension[static_cast<size_t>(j)];
        const int k = AddPoint(press.x, press.y, true, tension, 0.5f);
        if (k < 0)
            return;
        // JUCE keeps sending the drag to the component that took the press, which is the editor
        // and not the new point. This index lets mouseDrag and mouseUp pass the gesture on, with
        // the event converted to the point's own coordinates.
        mPressCreatedIndex = k;
        SetEditedPoint(k, false);
        if (DraggablePoint* point = GetPoint(k))
            point->mouseDown(event.getEventRelativeTo(point));
    });
}

void IMultiPointEnvelopeEditor::mouseDrag(const juce::MouseEvent& event)
{
    Guarded("mouseDrag", [&] {
        SmartComponent::mouseDrag(event);
        // Points can be removed while the button is held, so an index past the end is dropped to
        // -1, the value for no point created by this press.
        if (mPressCreatedIndex >= mNbPoints)
            mPressCreatedIndex = -1;
        if (DraggablePoint* point = GetPoint(mPressCreatedIndex))
            point->mouseDrag(event.getEventRelativeTo(point));
    });
}

void IMultiPointEnvelopeEditor::mouseUp(const juce::MouseEvent& event)
{
    Guarded("mouseUp", [&] {
        SmartComponent::mouseUp(event);
        const int index = mPressCreatedIndex < mNbPoints ? mPressCreatedIndex : -1;
        // The index is cleared before the editable test and before the point is called, so neither
        // an early return nor a throw carries it into the next gesture.
        mPressCreatedIndex = -1;
        if (!mEditable)
            return;
        if (DraggablePoint* point = GetPoint(index))
            point->mouseUp(event.getEventRelativeTo(point));
    });
}

void IMultiPointEnvelopeEditor::OnPointDown(DraggablePoint* /*point*/, int index, juce::Point<int> /*position*/,
                                            const juce::MouseEvent& event)
{
    // This replaces the index saved by OnPointEnter, so OnPointExit selects the pressed point
    // again instead of the one edited before the pointer came in.
    mRestoreIndex = index;
    // The removal is marked here and carried out by OnPointUp, so the point still exists for the
    // whole gesture. Index 0 is never marked.
    if (PopupHeld(event) && index > 0 && index < mNbPoints)
        mRemoveOnRelease = true;
}

void IMultiPointEnvelopeEditor::OnPointDragged(DraggablePoint* /*point*/, int index, juce::Point<int> position,
                                               const juce::MouseEvent& event)
{
    if (index < 0 || index >= mNbPoints)
        return;
    Guarded("OnPointDragged", [&] {
        // With mSetValueOnMouseUp set, the fourth argument is false during the drag and OnPointUp
        // sends the point once at the end.
        MovePoint(position.x, position.y, index, !mSetValueOnMouseUp, event.mods.isShiftDown());
        mLastDragX = NormToPixelX(index);
        mDraggedIndex = index;
        // The event reference need not outlive this callback, so a copy is kept until OnPointUp
        // drops it.
        mLastDragEvent = std::make_unique<juce::MouseEvent>(event);
        NotifyListeners([&](DeclarativeUI::ISmartComponentListener* listener) {
            listener->onSmartComponentMouseDrag(this, event);
        });
    });
}

void IMultiPointEnvelopeEditor::OnPointUp(DraggablePoint* /*point*/, int index, juce::Point<int> /*position*/,
                                          const juce::MouseEvent& event)
{
    Guarded("OnPointUp", [&] {
        if (index >= 0 && index < mNbPoints)
        {
            if (mSetValueOnMouseUp)
                SendPoint(index);
            if (mRemoveOnRelease)
            {
                // The value is sent before the removal, because afterwards the index no longer
                // names this point. The flag is cleared before RemovePoint so that a throw there
                // cannot leave it set for the next release.
                mRemoveOnRelease = false;
                RemovePoint(index, true);
            }
        }
        mRemoveOnRelease = false;
        NotifyListeners([&](DeclarativeUI::ISmartComponentListener* listener) {
            listener->onSmartComponentMouseUp(this, event);
        });
    });
    // The drag is over: nothing may replay it.
    mLastDragEvent.reset();
    mDraggedIndex = -1;
}

void IMultiPointEnvelopeEditor::OnPointEnter(DraggablePoint* /*point*/, int index, const juce::MouseEvent& /*event*/)
{
    Guarded("OnPointEnter", [&] {
        mRestoreIndex = mEditedPoint;
        SetEditedPoint(index, false);
    });
}

void IMultiPointEnvelopeEditor::OnPointExit(DraggablePoint* /*point*/, int /*index*/, const juce::MouseEvent& /*event*/)
{
    Guarded("OnPointExit", [&] { SetEditedPoint(mRestoreIndex, false); });
}

void IMultiPointEnvelopeEditor::OnPointDoubleClicked(DraggablePoint* /*point*/, int index,
                                                     const juce::MouseEvent& /*event*/)
{
    if (index < 0 || index >= mNbPoints)
        return;
    Guarded("OnPointDoubleClicked", [&] {
        // The rest value is the middle of the range for a bipolar envelope and the bottom
        // otherwise. It is stored first because the calls below are given just the index.
        mY[static_cast<size_t>(index)] = mBipolar ? 0.5f : 0.0f;
        SendPoint(index);
        UpdatePointPosition(index);
        EmitPointMoved(index);
    });
}

DraggablePoint* IMultiPointEnvelopeEditor::GetScrolledPoint(int index)
{
    // The first point is never offered for scrolling, in line with OnPointDown, which never marks
    // it for removal.
    return index > 0 ? GetPoint(index) : nullptr;
}
} // namespace JuceKelvoraLib
