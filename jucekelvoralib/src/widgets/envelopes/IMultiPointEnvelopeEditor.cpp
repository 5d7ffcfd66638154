// The editor's points: reading its element, building the points from the parameters, and
// inserting, removing and moving them with their handles and markers.

#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

// Holds a breakpoint envelope as normalised arrays of x, y, randomness and tension, beside child
// components that show them: one point per slot, one bend handle between neighbours and optionally
// one marker per point. Parameter values come in through the subclass's Get…FromParam hooks, and
// edits change the arrays and go out through its Send… hooks. Pixels are derived from the arrays,
// points first and handles after, since a handle sits between two placed points. ReadAttributes
// has to run before the points are built, because it sizes the arrays that everything else indexes
// without checks.
IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& name)
    : SmartComponent(name), mX(2, 0.0f), mY(2, 0.0f), mRandX(2, 0.0f), mRandY(2, 0.0f), mTension(1, 0.5f)
{
    mPointAttributes.mShadow = true;
    RegisterSignal("PointMoved", e_void_int, &mPointMoved);
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    // Detaches the children while they all still exist; the vectors then delete them.
    removeAllChildren();
    mMarkers.clear();
    mSegments.clear();
    mPoints.clear();
}

void IMultiPointEnvelopeEditor::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    const std::string name = getName().toStdString();
    DraggablePoint::ReadAttributes(this, node, shared);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // The field's current value goes in as the fallback, so an attribute that is missing leaves
    // the member's default in place.
    const auto flag = [&](const char* attribute, bool& field) {
        field = Utils::GetBoolAttribute(attribute, node, style, field, shared.mConstants);
    };
    mSegmentColour = CSingleton<KColour>::Instance()->GetRequiredColourAttribute("segment-color", node, style, shared, name);

    const double maxPoints =
        Utils::GetRequiredDoubleAttribute("max-points", node, style, shared.mConstants, name, kMaxPointsLimit);
    // Fewer than two would size the segment arrays below zero.
    if (!(maxPoints >= 2.0))
        THROW_EXCEPTION(name + ": BasicMultiPointEnvelopEditor needs at least 2 points");
    // The negated comparison above also turns away NaN, which would pass a plain "less than 2"
    // test. The cast drops a fraction, so 5.7 gives 5 points.
    mMaxPoints = static_cast<int>(maxPoints);
    // The arrays get their full size once, and mNbPoints tells how many slots are in use; adding
    // and removing points only shifts values inside them. There is one tension fewer than points,
    // so 8 points have 7. The starting tension of 0.5 means a straight segment.
    mX.assign(static_cast<size_t>(mMaxPoints), 0.0f);
    mY.assign(static_cast<size_t>(mMaxPoints), 0.0f);
    mRandX.assign(static_cast<size_t>(mMaxPoints), 0.0f);
    mRandY.assign(static_cast<size_t>(mMaxPoints), 0.0f);
    mTension.assign(static_cast<size_t>(mMaxPoints - 1), 0.5f);
    mPoints.reserve(static_cast<size_t>(mMaxPoints));

    if (const XmlTools::Attribute* minPoints = Utils::FindAttribute("min-points", node, style))
    {
        const std::string text = ResolveConstant(std::string(minPoints->value(), minPoints->value_size()),
                                                        shared.mStringConstants);
        // Text that is not a number becomes 0 here and is then rejected by the lower bound.
        const int value = std::atoi(text.c_str());
        // Removal stops at min points while the count clamp keeps at most max points.
        if (value < 2 || value > mMaxPoints)
            THROW_EXCEPTION(name + ": min-points " + std::to_string(value) + " outside 2 … " +
                            std::to_string(mMaxPoints));
        mMinPoints = value;
    }
    mMaxTension = Utils::GetFloatAttribute("max-tension", node, style, mMaxTension, shared.mConstants,
                                           std::numeric_limits<float>::max());
    flag("constrained-last-point", mConstrainedLastPoint);
    // pretty-alpha is read only when draw-alpha is present; otherwise both keep their defaults.
    if (Utils::FindAttribute("draw-alpha", node, style) != nullptr)
    {
        flag("draw-alpha", mDrawAlpha);
        flag("pretty-alpha", mPrettyAlpha);
    }
    flag("draw-glow", mDrawGlow);
    flag("fill-bottom", mFillBottom);
    flag("bipolar", mBipolar);
    mWidgetsScale = Utils::GetFloatAttribute("widgets-scale", node, style, mWidgetsScale, shared.mConstants,
                                             std::numeric_limits<float>::max());
    mSetValueOnMouseUp = Utils::GetBoolAttribute("set-value-on-mouse-up", node, style, false, shared.mConstants);
}

float IMultiPointEnvelopeEditor::Scale() const
{
    return GetScale() * mWidgetsScale;
}

int IMultiPointEnvelopeEditor::PointSize() const
{
    // The product is cut to a whole pixel: a combined scale of 0.75 gives 48, and 0.33 gives 21
    // rather than 21.12.
    return static_cast<int>(static_cast<float>(kPointSize) * Scale());
}

juce::Rectangle<int> IMultiPointEnvelopeEditor::SegmentSize() const
{
    return {static_cast<int>(static_cast<float>(kSegmentWidth) * Scale()),
            static_cast<int>(static_cast<float>(kSegmentHeight) * Scale())};
}

juce::Rectangle<int> IMultiPointEnvelopeEditor::MarkerSize() const
{
    return {getWidth() / 4, getHeight() / 2};
}

DraggablePoint* IMultiPointEnvelopeEditor::GetPoint(int index) const
{
    // Bounds come from the component list, not from mNbPoints, so a stale or negative index yields
    // null instead of a bad access.
    return index >= 0 && index < static_cast<int>(mPoints.size()) ? mPoints[static_cast<size_t>(index)].get() : nullptr;
}

IMultiPointEnvelopeEditor::BendableSegment* IMultiPointEnvelopeEditor::GetSegment(int index) const
{
    return index >= 0 && index < static_cast<int>(mSegments.size()) ? mSegments[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

RandomnessMarker* IMultiPointEnvelopeEditor::GetMarker(int index) const
{
    return index >= 0 && index < static_cast<int>(mMarkers.size()) ? mMarkers[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

juce::Point<int> IMultiPointEnvelopeEditor::PointCentre(int index) const
{
    // A missing point reads as the origin, which can't be told apart from a real centre at 0, 0;
    // check the index first where that matters.
    const DraggablePoint* point = GetPoint(index);
    return point == nullptr ? juce::Point<int>{} : point->GetCentre();
}

std::unique_ptr<DraggablePoint> IMultiPointEnvelopeEditor::MakePoint(int index, juce::Point<int> centre)
{
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(index), this, index, centre);
    point->setSize(PointSize(), PointSize());
    // Half the width serves for both axes because the point has just been made square.
    point->setTopLeftPosition(centre.x - point->getWidth() / 2, centre.y - point->getWidth() / 2);
    addAndMakeVisible(*point);
    return point;
}

std::unique_ptr<RandomnessMarker> IMultiPointEnvelopeEditor::MakeMarker(int index)
{
    auto marker = std::make_unique<RandomnessMarker>("RandMarker " + std::to_string(index), index);
    marker->setBounds(MarkerSize());
    marker->SetColour(mSegmentColour);
    marker->SetPointSize(PointSize());
    addAndMakeVisible(*marker);
    return marker;
}

std::unique_ptr<IMultiPointEnvelopeEditor::BendableSegment> IMultiPointEnvelopeEditor::MakeSegment(int index)
{
    // CreateSegment hands over a raw pointer that this unique_ptr takes over, so an override must
    // return a new object that nobody else owns.
    std::unique_ptr<BendableSegment> segment(CreateSegment("Segment " + std::to_string(index), index));
    segment->setSize(SegmentSize().getWidth(), SegmentSize().getHeight());
    segment->SetBend(0.0f);
    addAndMakeVisible(*segment);
    // Handles go behind their siblings, so that where a point and a handle overlap the point gets
    // the mouse.
    segment->toBack();
    return segment;
}

IMultiPointEnvelopeEditor::BendableSegment* IMultiPointEnvelopeEditor::CreateSegment(const std::string& name, int index)
{
    return new BendableSegment(name, this, index);
}

void IMultiPointEnvelopeEditor::ForgetDrag()
{
    mLastDragEvent.reset();
    mDraggedIndex = -1;
    mPressCreatedIndex = -1;
    mRemoveOnRelease = false;
}

// After a removal: what names a deleted point goes.
void IMultiPointEnvelopeEditor::ForgetDragIfGone()
{
    // Removal drops the last component, so only an index at or past the new count is stale. Going
    // from 5 points to 4, a drag of point 4 is forgotten while a drag of point 3 goes on.
    if (mDraggedIndex >= mNbPoints)
    {
        mLastDragEvent.reset();
        mDraggedIndex = -1;
    }
    if (mPressCreatedIndex >= mNbPoints)
        mPressCreatedIndex = -1;
}

void IMultiPointEnvelopeEditor::RebuildPoints(bool send)
{
    // A preset or automation may hold any count: the arrays hold max points.
    const int n = std::min(std::max(GetNbPointsFromParam(), mMinPoints), mMaxPoints);
    // The drag state names points by index, so it is cleared before the components it refers to
    // are deleted.
    ForgetDrag();
    // Only the editor's own points, markers and handles go: children declared inside the
    // editor's element stay where the layout put them.
    mMarkers.clear();
    mSegments.clear();
    mPoints.clear();
    mPoints.reserve(static_cast<size_t>(mMaxPoints));
    mNbPoints = n;
    for (int i = 0; i < n; ++i)
    {
        // The centre is only a placeholder; the loops at the end place the point once every value
        // is loaded.
        mPoints.push_back(MakePoint(i, {}));
        if (mShowRandomness)
        {
            mMarkers.push_back(MakeMarker(i));
            mRandX[static_cast<size_t>(i)] = GetPointRandXFromParam(i);
            mRandY[static_cast<size_t>(i)] = GetPointRandYFromParam(i);
            mMarkers.back()->SetRandomness(mRandX[static_cast<size_t>(i)], mRandY[static_cast<size_t>(i)]);
        }
        mY[static_cast<size_t>(i)] = GetPointYFromParam(i);
        // A constrained last point is pinned to the right end whatever its parameter holds.
        mX[static_cast<size_t>(i)] = mConstrainedLastPoint && i == n - 1 ? 1.0f : GetPointXFromParam(i);
    }
    for (int j = 0; j + 1 < n; ++j)
    {
        mSegments.push_back(MakeSegment(j));
        mTension[static_cast<size_t>(j)] = GetSegmentTensionFromParam(j);
    }
    // The pinned x may differ from the stored parameter, so the caller can ask for it to be
    // written back.
    if (send && mConstrainedLastPoint)
        SendPoint(n - 1);
    // The previous edited index may lie past the new count; the lookup then gives null and nothing
    // is uncircled.
    SetEditedPoint(0, false);
    // Placement waits until all points and handles exist, because each call also rebuilds the
    // curve from the whole row.
    for (int i = 0; i < n; ++i)
        UpdatePointPosition(i);
    for (int j = 0; j + 1 < n; ++j)
        UpdateSegment(j);
}

void IMultiPointEnvelopeEditor::PlaceMarker(int index)
{
    RandomnessMarker* marker = GetMarker(index);
    if (marker == nullptr)
        return;
    marker->setCentrePosition(PointCentre(index));
    marker->SetRandomness(mRandX[static_cast<size_t>(index)], mRandY[static_cast<size_t>(index)]);
}

void IMultiPointEnvelopeEditor::UpdatePointPosition(int index)
{
    if (index < 0 || index >= mNbPoints || GetPoint(index) == nullptr)
        return;
    // The first point always sits at pixel 0, and a constrained last one at the full width,
    // without asking the subclass to convert their x.
    const int py = NormToPixelY(index);
    int px = 0;
    if (index == 0)
        px = 0;
    else if (index == mNbPoints - 1 && mConstrainedLastPoint)
        px = getWidth();
    else
        px = NormToPixelX(index);
    DraggablePoint& point = *GetPoint(index);
    point.setTopLeftPosition(px - point.getWidth() / 2, py - point.getWidth() / 2);
    // Listeners hear of the move after the component has its new place but before the marker and
    // the curve follow.
    EmitPointMoved(index);
    if (mShowRandomness)
        PlaceMarker(index);
    RebuildCurve();
}

void IMultiPointEnvelopeEditor::EmitPointMoved(int index)
{
    mPointMoved(index);
}

void IMultiPointEnvelopeEditor::PlaceAllFrom(int first)
{
    // Callers pass the index before the one they changed, which is -1 for the first point, hence
    // the lower limit. All points are placed before any handle, since a handle reads the centres
    // on both sides.
    for (int i = std::max(first, 0); i < mNbPoints; ++i)
        UpdatePointPosition(i);
    for (int j = std::max(first, 0); j + 1 < mNbPoints; ++j)
        UpdateSegment(j);
}

int IMultiPointEnvelopeEditor::ClampPointX(int index, int pixelX, bool moveFollowing)
{
    // Works in pixels and keeps the points in order. With a width of 400 and centres 0, 100, 200
    // and 400, moving point 1 to 250 stops at 200. If the later points move along and the last one
    // is at 300, the limit is the full width and 250 stands. Once the last point touches the right
    // edge there is no room to push, and the next point is the limit again.
    if (index <= 0)
        return 0;
    const int width = getWidth();
    int upper = width;
    if (index >= mNbPoints - 1)
    {
        if (mConstrainedLastPoint)
            return width;
    }
    else if (!moveFollowing)
        upper = PointCentre(index + 1).x;
    else if (PointCentre(mNbPoints - 1).x == width)
        upper = PointCentre(index + 1).x;
    if (pixelX >= upper)
        return upper;
    return std::max(pixelX, PointCentre(index - 1).x);
}

void IMultiPointEnvelopeEditor::MovePoint(int pixelX, int pixelY, int index, bool send, bool shift)
{
    if (index < 0 || index >= mNbPoints)
        return;
    const auto at = [](int i) { return static_cast<size_t>(i); };
    // Later points can be pushed along only when the last one is free to move.
    const bool moveFollowing = shift && !mConstrainedLastPoint;
    const int cx = ClampPointX(index, pixelX, moveFollowing);
    const float old = mX[at(index)];
    const float nx = PixelToNormX(cx, index - 1);
    // The shift for the later points is taken from the clamped pixel, so they move as far as the
    // point was allowed to, not as far as the mouse went.
    const float delta = nx - old;
    // Converting from whole pixels can land slightly below the previous value, so the maximum
    // keeps the x values from running backwards.
    mX[at(index)] = index > 0 ? std::max(nx, mX[at(index - 1)]) : nx;
    mY[at(index)] = std::clamp(PixelToNormY(ClampPointY(index, pixelY)), 0.0f, 1.0f);
    UpdatePointPosition(index);
    EmitPointMoved(index);
    // The handles beside the point follow it.
    if (index > 0)
        UpdateSegment(index - 1);
    if (index + 1 < mNbPoints)
        UpdateSegment(index);
    // Later points shift only while this one is strictly right of its predecessor in pixels.
    if (shift && index > 0 && !mConstrainedLastPoint && PointCentre(index - 1).x < PointCentre(index).x)
    {
        for (int j = index + 1; j < mNbPoints; ++j)
        {
            // Runs left to right so that each point is held against a predecessor already moved. A
            // shift of 0.1 turns 0.5 and 0.95 into 0.6 and 1.0; several points may pile up at 1.0.
            mX[at(j)] = std::max(std::min(mX[at(j)] + delta, 1.0f), mX[at(j - 1)]);
            SendPoint(j);
            EmitPointMoved(j);
        }
        PlaceAllFrom(index);
    }
    if (send)
        SendPoint(index);
}

int IMultiPointEnvelopeEditor::AddPoint(int pixelX, int pixelY, bool notify, float leftTension, float rightTension)
{
    if (mNbPoints >= mMaxPoints)
        return -1;
    const auto at = [](int i) { return static_cast<size_t>(i); };
    int k = 0;
    // Finds the slot by pixel position. A point at the same x stays in front: with centres 0, 100
    // and 200, a click at 100 gives slot 2.
    while (k < mNbPoints && PointCentre(k).x <= pixelX)
        ++k;
    ++mNbPoints;
    const int n = mNbPoints;
    // New components go at the end of the lists whatever the slot, because a component shows the
    // values at its own index. Only the values are shifted, and PlaceAllFrom then moves the
    // components to match.
    mPoints.push_back(MakePoint(n - 1, {pixelX, pixelY}));
    if (mShowRandomness)
        mMarkers.push_back(MakeMarker(n - 1));
    if (n >= 2)
        mSegments.push_back(MakeSegment(n - 2));
    // Goes from the back so that no value is overwritten before it has been copied.
    for (int i = n - 1; i > k; --i)
    {
        mX[at(i)] = mX[at(i - 1)];
        mY[at(i)] = mY[at(i - 1)];
        mRandX[at(i)] = mRandX[at(i - 1)];
        mRandY[at(i)] = mRandY[at(i - 1)];
    }
    // Inserting at slot 2 among 4 points splits segment 1: old tension 2 moves to 3, and slots 1
    // and 2 then take the left and right tensions given by the caller.
    for (int j = n - 2; j > k; --j)
        mTension[at(j)] = mHasTension ? mTension[at(j - 1)] : 0.5f;
    mX[at(k)] = PixelToNormX(pixelX, k - 1);
    mY[at(k)] = std::clamp(PixelToNormY(pixelY), 0.0f, 1.0f);
    mRandX[at(k)] = 0.0f;
    mRandY[at(k)] = 0.0f;
    if (k >= 1)
        mTension[at(k - 1)] = leftTension;
    if (k <= n - 2)
        mTension[at(k)] = rightTension;
    // Starts one point early because the segment to the left of the new point has a new end and
    // tension.
    PlaceAllFrom(k - 1);
    // Reported last, so the hooks read arrays, count and positions that already agree.
    if (notify)
        OnPointAdded(k);
    return k;
}

void IMultiPointEnvelopeEditor::RemovePoint(int index, bool notify)
{
    const int n = mNbPoints;
    // At min points, or for an index outside the row, the call does nothing and sends nothing.
    if (n <= mMinPoints || index < 0 || index > n - 1)
        return;
    if (index == n - 1 && (mConstrainedLastPoint || !CanRemoveLastPoint()))
        return;
    const auto at = [](int i) { return static_cast<size_t>(i); };
    for (int i = index; i + 1 < n; ++i)
    {
        mX[at(i)] = mX[at(i + 1)];
        mY[at(i)] = mY[at(i + 1)];
        mRandX[at(i)] = mRandX[at(i + 1)];
        mRandY[at(i)] = mRandY[at(i + 1)];
    }
    // The segment to the right of the removed point goes, and the one to its left stretches to the
    // next point. Removing point 2 of 5 moves tension 3 into slot 2; removing the last point
    // copies nothing.
    for (int j = index; j + 2 < n; ++j)
        mTension[at(j)] = mTension[at(j + 1)];
    // Deleted at once: a point whose release removes it touches nothing after telling its owner.
    removeChildComponent(mPoints.back().get());
    // The last component goes, not the one at the index, since the values have already closed the
    // gap.
    mPoints.pop_back();
    if (!mSegments.empty())
    {
        removeChildComponent(mSegments.back().get());
        mSegments.pop_back();
    }
    if (mShowRandomness && !mMarkers.empty())
    {
        removeChildComponent(mMarkers.back().get());
        mMarkers.pop_back();
    }
    mNbPoints = n - 1;
    // Has to follow the lowered count, which it compares the drag indices with.
    ForgetDragIfGone();
    PlaceAllFrom(index - 1);
    if (notify)
        OnPointRemoved(index);
}

void IMultiPointEnvelopeEditor::OnPointAdded(int index)
{
    // Each value behind the inserted point has moved up one slot, so after the count everything
    // from that index on is sent again.
    SendAddedPoint(index);
    SendNbPoints();
    SendPointsFrom(index);
}

void IMultiPointEnvelopeEditor::OnPointRemoved(int index)
{
    SendRemovedPoint(index);
    SendNbPoints();
    SendPointsFrom(index);
}

void IMultiPointEnvelopeEditor::SendPointsFrom(int first)
{
    const int n = mNbPoints;
    for (int i = std::max(first, 0); i <= n - 2; ++i)
    {
        SendPoint(i);
        SendSegmentTension(i);
        SendPointRandomness(i);
    }
    // The last point has no segment after it, so it is sent apart, without a tension. It is sent
    // even when first lies past the end, as after removing the last point.
    if (n > 0)
    {
        SendPoint(n - 1);
        SendPointRandomness(n - 1);
    }
}

void IMultiPointEnvelopeEditor::SetNbPoints(int count)
{
    const auto at = [](int i) { return static_cast<size_t>(i); };
    const int wanted = std::min(std::max(count, mMinPoints), mMaxPoints);
    const int n = mNbPoints;
    if (wanted == n)
        return;
    const int half = HalfPointSize();
    if (wanted > n)
    {
        // The first added point joins on behind the old last one, so its left segment has index n
        // - 1; after that each right tension becomes the next point's left one.
        float left = n == 0 ? 0.5f : GetSegmentTensionFromParam(n - 1);
        for (int i = n; i < wanted; ++i)
        {
            const float right = i + 1 < wanted ? GetSegmentTensionFromParam(i) : 0.5f;
            // Turns normalised values into pixels, leaving half a point free at top and bottom.
            // With a height of 200 and half of 32, y 1 lands at 32 and y 0 at 168.
            AddPoint(static_cast<int>(GetPointXFromParam(i) * static_cast<float>(getWidth())),
                     static_cast<int>((1.0f - GetPointYFromParam(i)) * static_cast<float>(getHeight() - 2 * half) +
                                      static_cast<float>(half)),
                     false, left, right);
            left = right;
        }
    }
    else
    {
        // Takes the last but one each time, because RemovePoint may refuse the last. Going from 6
        // to 4 removes index 4, then 3.
        for (int surplus = 0; surplus < n - wanted; ++surplus)
            RemovePoint(n - 2 - surplus, false);
    }
    // Every slot is read again, so the values shifted by the steps above don't last; those steps
    // only had to bring the number of components right. They run without notifying, so nothing is
    // reported back as an edit.
    for (int i = 0; i < mNbPoints; ++i)
    {
        mX[at(i)] = mConstrainedLastPoint && i == mNbPoints - 1 ? 1.0f : GetPointXFromParam(i);
        mY[at(i)] = GetPointYFromParam(i);
        mRandX[at(i)] = GetPointRandXFromParam(i);
        mRandY[at(i)] = GetPointRandYFromParam(i);
    }
    for (int j = 0; j + 1 < mNbPoints; ++j)
        mTension[at(j)] = GetSegmentTensionFromParam(j);
    PlaceAllFrom(0);
}

void IMultiPointEnvelopeEditor::SetEditedPoint(int index, bool /*notify*/)
{
    if (index < 0 || index >= mNbPoints)
        return;
    // The old point is cleared before the new one is marked, so choosing the same index again
    // leaves it circled.
    if (DraggablePoint* previous = GetPoint(mEditedPoint))
        previous->SetCircled(false);
    if (RandomnessMarker* previous = GetMarker(mEditedPoint))
        previous->SetSelected(false);
    mEditedPoint = index;
    GetPoint(index)->SetCircled(true);
    if (RandomnessMarker* marker = GetMarker(index))
        marker->SetSelected(true);
}

void IMultiPointEnvelopeEditor::SetBipolar(bool bipolar)
{
    if (bipolar == mBipolar)
        return;
    mBipolar = bipolar;
    // The curve closes on the base line, which moves to the middle when bipolar.
    RebuildCurve();
}

void IMultiPointEnvelopeEditor::SetEditable(bool editable)
{
    mEditable = editable;
    const auto apply = [editable](juce::Component& component) {
        component.setEnabled(editable);
        component.setVisible(editable);
    };
    for (auto& point : mPoints)
        apply(*point);
    for (auto& segment : mSegments)
        apply(*segment);
    for (auto& marker : mMarkers)
        apply(*marker);
}

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    // Kept as the reference height from which painting scales its line widths.
    mInitialHeight = getHeight();
    RebuildPoints(false);
}

void IMultiPointEnvelopeEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Sizes come first, because placing a component on its centre uses its width.
    for (auto& point : mPoints)
        point->setSize(PointSize(), PointSize());
    for (auto& segment : mSegments)
        segment->setSize(SegmentSize().getWidth(), SegmentSize().getHeight());
    for (auto& marker : mMarkers)
    {
        marker->setSize(MarkerSize().getWidth(), MarkerSize().getHeight());
        marker->SetPointSize(PointSize());
    }
    // The normalised values are unchanged by a resize; only the pixels are worked out again.
    PlaceAllFrom(0);
}

void IMultiPointEnvelopeEditor::Guarded(const char* where, FunctionRef call)
{
    if (!GuardGui(*this, where, call))
        ForgetDrag();
}
} // namespace JuceKelvoraLib
