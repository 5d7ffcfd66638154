// The bound envelope editor's parameter side: the points read from and written to their
// parameters, insertions and removals as one undo step each, a drag as one edit gesture,
// and the changes made elsewhere (presets, automation, other controls) applied to the view.

#include "jucekelvoralib/src/widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// The id that GetParamIdFromIdx is expected to give for a place outside the list.
constexpr uint32_t kNoId = 0xFFFFFFFFu;

// A negative index would turn into a huge one, so range tests come before this conversion.
size_t At(int index)
{
    return static_cast<size_t>(index);
}
} // namespace

// ---- Parameter access ----

IParameterController* BasicMultiPointEnvelopEditor::ControllerAt(int position) const
{
    // Logs an index outside the list; an unknown id must not fall back on another entry.
    if (GetParamIdFromIdx(position) == kNoId)
        return nullptr;
    // The entry's controller may itself be null, which is why the callers test the result.
    return GetControlledParams()[At(position)].mController;
}

float BasicMultiPointEnvelopEditor::ValueAt(int position) const
{
    // A missing parameter reads as 0.
    IParameterController* controller = ControllerAt(position);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

void BasicMultiPointEnvelopEditor::WriteAt(int position, float value)
{
    // A missing controller makes the write do nothing, so callers need no test of their own.
    if (IParameterController* controller = ControllerAt(position))
        controller->SetValue(value, false);
}

int BasicMultiPointEnvelopEditor::StepIndexAt(int position) const
{
    IParameterController* controller = ControllerAt(position);
    // The step number of a discrete parameter, not its normalized value. The fallback of 0 makes a
    // count parameter without a controller read as one point.
    return controller != nullptr ? controller->GetItemIndex() : 0;
}

float BasicMultiPointEnvelopEditor::IndexValue(int index) const
{
    // Scaled by the maximum and not by the active count, so an index keeps its value as points
    // come and go. With 16 points at most, index 3 is 3 / 15 = 0.2.
    return mMaxPoints <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(mMaxPoints - 1);
}

float BasicMultiPointEnvelopEditor::GetPointXFromParamId(uint32_t paramId)
{
    // Takes the id from the change notice instead of a place in the list, so the id must already
    // have been matched to one of this editor's parameters.
    return GetParamController(paramId)->GetValue();
}

float BasicMultiPointEnvelopEditor::GetPointYFromParamId(uint32_t paramId)
{
    return GetParamController(paramId)->GetValue();
}

// ---- Reads ----

int BasicMultiPointEnvelopEditor::GetNbPointsFromParam()
{
    if (!IsBound(kNbPointsRole))
        return mMaxPoints;
    // The parameter holds the index of the last active point, so step 3 means 4 points.
    return StepIndexAt(GetRolePosition(kNbPointsRole)) + 1;
}

float BasicMultiPointEnvelopEditor::GetPointXFromParam(int index)
{
    // Point i has its x at place 2 * i and its y right after it, as BuildParamIndexTables lays
    // them out.
    return ValueAt(2 * index);
}

float BasicMultiPointEnvelopEditor::GetPointYFromParam(int index)
{
    return ValueAt(2 * index + 1);
}

float BasicMultiPointEnvelopEditor::GetSegmentTensionFromParam(int index)
{
    // 0.5 is the middle of the stored range and stands for a bend of 0, a straight segment.
    if (!mHasTension || index < 0 || index >= static_cast<int>(mTensionPositions.size()))
        return 0.5f;
    return ValueAt(mTensionPositions[At(index)]);
}

float BasicMultiPointEnvelopEditor::GetPointRandXFromParam(int index)
{
    const int entry = 2 * index;
    // Covers an empty table, a point beyond it and a point without a randomness parameter. Each
    // reads as no randomness.
    if (entry < 0 || entry >= static_cast<int>(mRandomPositions.size()) || mRandomPositions[At(entry)] < 0)
        return 0.0f;
    return ValueAt(mRandomPositions[At(entry)]);
}

float BasicMultiPointEnvelopEditor::GetPointRandYFromParam(int index)
{
    const int entry = 2 * index + 1;
    if (entry < 0 || entry >= static_cast<int>(mRandomPositions.size()) || mRandomPositions[At(entry)] < 0)
        return 0.0f;
    return ValueAt(mRandomPositions[At(entry)]);
}

// ---- Writes ----

void BasicMultiPointEnvelopEditor::SendPoint(int index)
{
    // The limit is the maximum and not the active count, so a point outside the active range can
    // be sent too.
    if (index < 0 || index >= mMaxPoints)
        return;
    WriteAt(2 * index, mX[At(index)]);
    WriteAt(2 * index + 1, mY[At(index)]);
    // Keeps the Edited X and Edited Y parameters in step when the point they show is written.
    if (index == mEditedPoint)
        SendEditedXY();
}

void BasicMultiPointEnvelopEditor::SendEditedXY()
{
    if (mEditedPoint < 0 || mEditedPoint >= mNbPoints)
        return;
    if (IsBound(kEditedXRole))
        WriteAt(GetRolePosition(kEditedXRole), mX[At(mEditedPoint)]);
    if (IsBound(kEditedYRole))
        WriteAt(GetRolePosition(kEditedYRole), mY[At(mEditedPoint)]);
}

void BasicMultiPointEnvelopEditor::SendNbPoints()
{
    // The reverse of GetNbPointsFromParam: 4 active points of 16 are sent as index 3, which is
    // 0.2.
    if (IsBound(kNbPointsRole))
        WriteAt(GetRolePosition(kNbPointsRole), IndexValue(mNbPoints - 1));
}

void BasicMultiPointEnvelopEditor::SendSegmentTension(int index)
{
    // Maps a bend between -mMaxTension and mMaxTension to 0 to 1: with a maximum of 8, a bend of 4
    // is 12 / 16 = 0.75. A maximum of 0 would divide by zero, so it stores 0. The local value is
    // kept even when no tension parameter takes it.
    if (const BendableSegment* segment = GetSegment(index))
        mTension[At(index)] =
            mMaxTension * 2.0f == 0.0f ? 0.0f : (mMaxTension + segment->GetBend()) / (2.0f * mMaxTension);
    if (mHasTension && index >= 0 && index < static_cast<int>(mTensionPositions.size()))
        WriteAt(mTensionPositions[At(index)], mTension[At(index)]);
}

void BasicMultiPointEnvelopEditor::SendPointRandomness(int index)
{
    // The first of the two entries is the x randomness and the second the y, so an even entry
    // takes mRandX. An axis without a parameter is skipped.
    for (const int entry : {2 * index, 2 * index + 1})
        if (entry >= 0 && entry < static_cast<int>(mRandomPositions.size()) && mRandomPositions[At(entry)] >= 0)
            WriteAt(mRandomPositions[At(entry)], entry % 2 == 0 ? mRandX[At(index)] : mRandY[At(index)]);
}

void BasicMultiPointEnvelopEditor::SendAddedPoint(int index)
{
    // The sent index counts from 1: with 16 points at most, adding point 2 sends 3 / 15 = 0.2.
    // SendRemovedPoint uses the same scale.
    if (IsBound(kAddedPointRole))
        WriteAt(GetRolePosition(kAddedPointRole), IndexValue(index + 1));
}

void BasicMultiPointEnvelopEditor::SendRemovedPoint(int index)
{
    if (IsBound(kRemovedPointRole))
        WriteAt(GetRolePosition(kRemovedPointRole), IndexValue(index + 1));
}

void BasicMultiPointEnvelopEditor::InUndoStep(const std::string& name, FunctionRef writes)
{
    // Without a generator, preset manager or undo system the writes still run, just outside a
    // step.
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    IPresetManager::IUndoSystem* undo = presets != nullptr ? presets->GetUndoSystem() : nullptr;
    // Only the call that opened the step closes it. A nested call writes into the step already
    // open and leaves it so.
    const bool opens = undo != nullptr && !undo->IsInTransaction();
    if (opens)
        undo->BeginTransaction(name, false);
    // Closing in a destructor ends the step even if the writes throw, so it cannot stay open and
    // absorb later edits.
    struct SCloser
    {
        IPresetManager::IUndoSystem* mUndo;
        // Merging lets the drag that follows a press-to-add join the same step.
        ~SCloser()
        {
            if (mUndo != nullptr)
                mUndo->EndTransaction(true);
        }
    } closer{opens ? undo : nullptr};
    writes();
}

void BasicMultiPointEnvelopEditor::OnPointAdded(int index)
{
    // A press that adds a point drags it at once: its gesture opens before the step, so that
    // the drag's writes join the step instead of starting another.
    if (mPressAdding)
        BeginGestureAt({2 * index, 2 * index + 1});
    InUndoStep(getName().toStdString() + " : Adding Point", [&] { IMultiPointEnvelopeEditor::OnPointAdded(index); });
}

void BasicMultiPointEnvelopEditor::OnPointRemoved(int index)
{
    InUndoStep(getName().toStdString() + " : Removing Point",
               [&] { IMultiPointEnvelopeEditor::OnPointRemoved(index); });
}

void BasicMultiPointEnvelopEditor::SetEditedPoint(int index, bool notify)
{
    IMultiPointEnvelopeEditor::SetEditedPoint(index, notify);
    // Callers pass notify as false when the change came from the parameter itself, which would
    // otherwise be written straight back.
    if (notify)
        SendEditedPointIndex();
    // An editor on a hidden page keeps its selection up to date but leaves the Edited X and Edited
    // Y parameters to the one on screen.
    if (Showing())
        SendEditedXY();
}

void BasicMultiPointEnvelopEditor::SendEditedPointIndex()
{
    if (!IsBound(kEditedPointRole))
        return;
    IParameterController* controller = ControllerAt(GetRolePosition(kEditedPointRole));
    if (controller == nullptr)
        return;
    // Scaled by the parameter's own number of steps, which need not equal the point count: with 17
    // steps, point 4 is 4 / 16 = 0.25.
    const int count = controller->GetItemCount();
    const float value =
        count <= 1 ? 0.0f : static_cast<float>(mEditedPoint) / static_cast<float>(count - 1);
    // An equal value is not written again, which avoids a needless change notice. The signal below
    // is sent either way.
    if (controller->GetValue() != value)
        controller->SetValue(value, false);
    if (mDiscreteParameterValueChangedSignal)
        (*mDiscreteParameterValueChangedSignal)(mEditedPoint);
}

bool BasicMultiPointEnvelopEditor::Showing() const
{
    // isShowing also requires the parents to be visible, which isVisible alone would not tell.
    return isShowing();
}

// ---- The drag's gesture ----

void BasicMultiPointEnvelopEditor::BeginGestureAt(const std::vector<int>& positions)
{
    for (const int position : positions)
    {
        const uint32_t id = GetParamIdFromIdx(position);
        // A place without a parameter is passed over and the rest still open.
        if (id != kNoId)
            BeginGestureOn(id);
    }
}

void BasicMultiPointEnvelopEditor::BeginTensionGesture(int segment)
{
    if (mHasTension && segment >= 0 && segment < static_cast<int>(mTensionPositions.size()))
        BeginGestureAt({mTensionPositions[At(segment)]});
}

// Point, segment and editor releases, disabling and destruction end here, and it closes whatever
// is open instead of naming parameters.
void BasicMultiPointEnvelopEditor::EndDragGesture()
{
    EndAllGestures();
}

void BasicMultiPointEnvelopEditor::OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                                               const juce::MouseEvent& event)
{
    IMultiPointEnvelopeEditor::OnPointDown(point, index, position, event);
    // The gesture has to cover each parameter the drag may write, so the list is built from the
    // same rules that moving a point follows.
    std::vector<int> positions{2 * index, 2 * index + 1};
    // A shift drag moves the following points too.
    if (event.mods.isShiftDown() && !mConstrainedLastPoint)
        for (int j = index + 1; j < mNbPoints; ++j)
        {
            positions.push_back(2 * j);
            positions.push_back(2 * j + 1);
        }
    // The other end follows a linked end.
    if (mLinkFirstAndLast && mNbPoints >= 2 && (index == 0 || index == mNbPoints - 1))
        positions.push_back(2 * (index == 0 ? mNbPoints - 1 : 0) + 1);
    // SendPoint also writes the edited x and y when it sends the edited point, so those two
    // parameters belong to the drag.
    if (index == mEditedPoint)
        for (const ERole role : {kEditedXRole, kEditedYRole})
            if (IsBound(role))
                positions.push_back(GetRolePosition(role));
    BeginGestureAt(positions);
}

void BasicMultiPointEnvelopEditor::OnPointUp(DraggablePoint* point, int index, juce::Point<int> position,
                                             const juce::MouseEvent& event)
{
    // The base goes first, so that a last write on release still falls inside the gesture.
    IMultiPointEnvelopeEditor::OnPointUp(point, index, position, event);
    EndDragGesture();
}

void BasicMultiPointEnvelopEditor::mouseDown(const juce::MouseEvent& event)
{
    // Set just while the base handles the press, so OnPointAdded can tell an insertion by mouse
    // from one made in another way. The latter has no release that would close a gesture.
    mPressAdding = true;
    IMultiPointEnvelopeEditor::mouseDown(event);
    mPressAdding = false;
}

void BasicMultiPointEnvelopEditor::mouseUp(const juce::MouseEvent& event)
{
    IMultiPointEnvelopeEditor::mouseUp(event);
    EndDragGesture();
}

void BasicMultiPointEnvelopEditor::enablementChanged()
{
    IMultiPointEnvelopeEditor::enablementChanged();
    if (!isEnabled())
    {
        // Disabling can cut a drag short, so its gesture and its state are dropped here without
        // waiting for the release.
        EndDragGesture();
        ForgetDrag();
    }
}

// ---- Changes made elsewhere ----

void BasicMultiPointEnvelopEditor::RebuildCurve()
{
    if (mCurveBatch > 0)
    {
        // The request is remembered, not lost: the end of the outermost parameter change carries
        // it out.
        mCurvePending = true;
        return;
    }
    IMultiPointEnvelopeEditor::RebuildCurve();
}

void BasicMultiPointEnvelopEditor::OnParamValueChanged(uint32_t paramId)
{
    // A counter and not a flag, because a write made while handling one change can bring in
    // another. Just the outermost call brings it back to 0 and rebuilds.
    ++mCurveBatch;
    struct SBatchEnd
    {
        BasicMultiPointEnvelopEditor& mEditor;
        // Being a destructor, this runs on the early returns below as well.
        ~SBatchEnd()
        {
            if (--mEditor.mCurveBatch == 0 && mEditor.mCurvePending)
            {
                // Cleared before the call, and with the count already at 0 the rebuild goes
                // through to the base instead of being put off again.
                mEditor.mCurvePending = false;
                mEditor.RebuildCurve();
            }
        }
    } batchEnd{*this};
    Guarded("OnParamValueChanged", [&] {
        // Roles come first. What is left is looked up by place as a tension, a point or a
        // randomness value.
        if (ApplyRoleChange(paramId))
            return;
        const int position = GetParamIdxFromId(paramId);
        if (position < 0)
            return;
        const auto tension = std::find(mTensionPositions.begin(), mTensionPositions.end(), position);
        if (tension != mTensionPositions.end())
        {
            const int j = static_cast<int>(tension - mTensionPositions.begin());
            // A tension beyond the active segments has no handle to bend, so its change ends here.
            if (j < static_cast<int>(mSegments.size()))
            {
                const float value = GetParamController(paramId)->GetValue();
                mTension[At(j)] = value;
                // The reverse of SendSegmentTension: with a maximum of 8, 0.75 becomes 16 * 0.75 -
                // 8 = 4.
                GetSegment(j)->SetBend(std::clamp(2.0f * mMaxTension * value - mMaxTension, -mMaxTension, mMaxTension));
                UpdateSegment(j);
                RebuildCurve();
            }
            return;
        }
        const auto point = std::find(mPointPositions.begin(), mPointPositions.end(), position);
        if (point != mPointPositions.end())
        {
            ApplyPointChange(static_cast<int>(point - mPointPositions.begin()));
            return;
        }
        // Unbound entries hold -1 and cannot match, since negative positions have already
        // returned.
        const auto random = std::find(mRandomPositions.begin(), mRandomPositions.end(), position);
        if (random != mRandomPositions.end())
            ApplyRandomnessChange(static_cast<int>(random - mRandomPositions.begin()));
    });
}

// Returns true as soon as the parameter is one of the roles, even if nothing had to change, so
// that the caller does not go on to treat it as a point value.
bool BasicMultiPointEnvelopEditor::ApplyRoleChange(uint32_t paramId)
{
    // The bound test comes first because an unbound role has place -1, which the list would log as
    // an error.
    const auto is = [&](ERole role) { return IsBound(role) && GetParamIdFromIdx(GetRolePosition(role)) == paramId; };
    const auto value = [&] { return GetParamController(paramId)->GetValue(); };
    const int n = mNbPoints;
    if (is(kNbPointsRole))
    {
        SetNbPoints(GetNbPointsFromParam());
        repaint();
    }
    else if (is(kEditedPointRole))
    {
        const int k = GetParamController(paramId)->GetItemIndex();
        if (k >= 0 && k < n)
        {
            SetEditedPoint(k, false);
            mRestoreIndex = k;
        }
        else
        {
            // One past the last selects the last; further keeps the current point.
            SetEditedPoint(std::max(k - 1, 0), false);
            // Read back from mEditedPoint, since the call above may have kept the old selection.
            // The parameter is then corrected to match: with 4 points, step 4 selects point 3 and
            // sends 3.
            mRestoreIndex = mEditedPoint;
            SendEditedPointIndex();
        }
    }
    else if (is(kEditedXRole))
    {
        const int k = mEditedPoint;
        // The parameter belongs to this role, so it counts as handled even when the editor is
        // hidden or has no valid edited point.
        if (!Showing() || k < 0 || k >= n)
            return true;
        const float v = GetPointXFromParamId(paramId);
        if (k == 0)
            mX[At(k)] = 0.0f;
        else if (mConstrainedLastPoint && k == n - 1)
            mX[At(k)] = 1.0f;
        else
            mX[At(k)] = std::clamp(v, mX[At(k - 1)], k + 1 < n ? std::max(mX[At(k + 1)], mX[At(k - 1)]) : 1.0f);
        UpdatePointPosition(k);
        EmitPointMoved(k);
        // The point's own parameter receives the limited value, not the one that came in.
        WriteAt(2 * k, mX[At(k)]);
    }
    else if (is(kEditedYRole))
    {
        const int k = mEditedPoint;
        if (!Showing() || k < 0 || k >= n)
            return true;
        float y = GetPointYFromParamId(paramId);
        // A pinned end ignores the incoming y and keeps the zero level of the current mode.
        if (mZeroFirstAndLast && (k == 0 || k == n - 1))
            y = mBipolar ? 0.5f : 0.0f;
        mY[At(k)] = y;
        UpdatePointPosition(k);
        EmitPointMoved(k);
        WriteAt(2 * k + 1, mY[At(k)]);
    }
    else if (is(kPhasePointRole))
        MovePhase([&] { mPhasePoint = GetParamController(paramId)->GetItemIndex(); });
    else if (is(kPhasePositionRole))
        MovePhase([&] { mPhasePosition = value(); });
    else if (is(kBipolarRole))
        SetBipolar(value() > 0.0f);
    else if (is(kLinkRole))
    {
        // The inversion swaps the meaning: with it set, a value above 0 turns the link off.
        const bool active = (value() > 0.0f) != mInvertLink;
        // Values are copied only when the link turns on, and then the first point wins. Once
        // linked, a change at either end carries over to the other.
        if (active && !mLinkFirstAndLast && n >= 2)
        {
            if (mRandY[At(n - 1)] != mRandY[0])
            {
                mRandY[At(n - 1)] = mRandY[0];
                SendPointRandomness(n - 1);
            }
            if (mY[At(n - 1)] != mY[0])
            {
                mY[At(n - 1)] = mY[0];
                SendPoint(n - 1);
                UpdatePointPosition(n - 1);
                EmitPointMoved(n - 1);
            }
        }
        // Set after the copying, so a change notice raised by those writes is still handled as
        // unlinked and does not copy back.
        mLinkFirstAndLast = active;
    }
    else if (is(kSnapRole))
    {
        mSnapToGrid = value() > 0.0f;
        // The grid lines are drawn stronger while snapping, so the switch needs a repaint even
        // though no point moves.
        repaint();
    }
    else
        return false;
    return true;
}

void BasicMultiPointEnvelopEditor::MovePhase(FunctionRef change)
{
    // The old area is taken before the change, because afterwards it could not be computed any
    // more. Painting just the old and new areas, rounded outwards, clears the dot without
    // redrawing the whole editor at each phase step.
    const juce::Rectangle<float> before = PhaseDotArea();
    change();
    repaint(before.getSmallestIntegerContainer());
    repaint(PhaseDotArea().getSmallestIntegerContainer());
}

void BasicMultiPointEnvelopEditor::ApplyPointChange(int entry)
{
    // Entry 7 is point 3, and being odd it is its y. Both coordinates are read again below,
    // whichever one changed.
    const int k = entry / 2;
    const int n = mNbPoints;
    if (k >= n)
        return;
    mX[At(k)] = ValueAt(2 * k);
    mY[At(k)] = ValueAt(2 * k + 1);
    // A change from elsewhere may place the point before its predecessor. It is then moved up to
    // it and the parameter corrected.
    if (mConstrainedLastPoint && k >= 1 && mX[At(k)] < mX[At(k - 1)])
    {
        mX[At(k)] = mX[At(k - 1)];
        WriteAt(2 * k, mX[At(k)]);
    }
    // The test against 0 keeps the correcting write from repeating when its own change arrives.
    if (mZeroLastY && k == n - 1 && mY[At(k)] != 0.0f)
    {
        mY[At(k)] = 0.0f;
        WriteAt(2 * k + 1, 0.0f);
    }
    if (mLinkFirstAndLast && entry % 2 == 1 && n >= 2 && (k == 0 || k == n - 1))
    {
        const int other = k == 0 ? n - 1 : 0;
        // Linked ends would otherwise answer each other without end. Once both hold the same y,
        // the notice from the second write changes nothing.
        if (mY[At(other)] != mY[At(k)])
        {
            mY[At(other)] = mY[At(k)];
            SendPoint(other);
            UpdatePointPosition(other);
            EmitPointMoved(other);
        }
    }
    UpdatePointPosition(k);
    EmitPointMoved(k);
    // While a whole block of parameters is being set, the edited values are left alone. Otherwise
    // they are written only if they differ, so an edit that began in those parameters is not
    // echoed back.
    if (!mUpdatingParamBlock && k == mEditedPoint)
    {
        const ERole role = entry % 2 == 0 ? kEditedXRole : kEditedYRole;
        const float shown = entry % 2 == 0 ? mX[At(k)] : mY[At(k)];
        if (IsBound(role) && ValueAt(GetRolePosition(role)) != shown)
            WriteAt(GetRolePosition(role), shown);
    }
    repaint();
}

void BasicMultiPointEnvelopEditor::ApplyRandomnessChange(int entry)
{
    const int k = entry / 2;
    const int n = mNbPoints;
    if (k >= n)
        return;
    if (entry % 2 == 1)
    {
        mRandY[At(k)] = GetPointRandYFromParam(k);
        if (mLinkFirstAndLast && n >= 2 && (k == 0 || k == n - 1))
        {
            const int other = k == 0 ? n - 1 : 0;
            // As with y, the comparison stops the two ends from triggering each other.
            if (mRandY[At(other)] != mRandY[At(k)])
            {
                mRandY[At(other)] = mRandY[At(k)];
                SendPointRandomness(other);
                UpdatePointPosition(other);
            }
        }
    }
    else
    {
        mRandX[At(k)] = GetPointRandXFromParam(k);
        // The ends do not move in time.
        if (k == 0 || (k == n - 1 && mConstrainedLastPoint))
        {
            mRandX[At(k)] = 0.0f;
            // Sends both axes of the point, so the parameter goes back to 0 and the y randomness
            // is written with the value already held.
            SendPointRandomness(k);
        }
    }
    UpdatePointPosition(k);
}
} // namespace JuceKelvoraLib
