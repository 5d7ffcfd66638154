// The older curve editor: its points in pixels, their limits, the paths and the gestures.

#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedBasicCurveEditor.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace JuceKelvoraLib
{
using BasicPoint = DeprecatedBasicCurveEditor::DeprecatedBasicPoint;

// The owner is kept as a plain pointer and used by the gestures without a test, so it must outlive
// the point. The index is the point's place in the owner's list, rewritten by RenumberPoints.
BasicPoint::DeprecatedBasicPoint(const std::string& name, DeprecatedBasicCurveEditor* owner, int index)
    : SmartComponent(name), mIndex(index), mOwner(owner)
{
}

void BasicPoint::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void BasicPoint::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

// Notes where the point stands before the owner hears of the press; mouseDrag measures from that
// origin.
void BasicPoint::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        mDragOrigin = getPosition();
        mPressed = true;
        // The owner may remove this point: nothing of it is used after the call.
        mOwner->OnPointClicked(mIndex, event);
    });
}

void BasicPoint::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        SmartComponent::mouseDrag(event);
        // The whole distance since the press, added to the position at the press rather than to
        // the last one, so rounding does not build up over a long drag. The clamp keeps the result
        // within the editor; ConstrainPoint then narrows it to the point's own limits.
        const juce::Point<float> offset = event.position - event.mouseDownPosition;
        const int x = std::clamp(mDragOrigin.x + juce::roundToInt(offset.x), 0, mOwner->getWidth());
        const int y = std::clamp(mDragOrigin.y + juce::roundToInt(offset.y), 0, mOwner->getHeight());
        mOwner->OnPointMoved(mIndex, {x, y});
    });
}

void BasicPoint::mouseUp(const juce::MouseEvent&)
{
    mPressed = false;
}

// Despite its name, the hover image is drawn while the point is pressed, not while the mouse is
// merely over it. Without a valid one the normal background is painted.
void BasicPoint::PaintBackground(juce::Graphics& graphics)
{
    const juce::Image hover = mPressed ? GetHoverBackgroundImage() : juce::Image();
    if (hover.isValid())
        graphics.drawImage(hover, getLocalBounds().toFloat());
    else
        SmartComponent::PaintBackground(graphics);
}

DeprecatedBasicCurveEditor::DeprecatedBasicCurveEditor(const std::string& name, bool firstXAxisFixed,
                                                       bool lastXAxisFixed, int gapSize)
    : SmartComponent(name), mFirstXAxisFixed(firstXAxisFixed), mLastXAxisFixed(lastXAxisFixed), mGapSize(gapSize)
{
}

DeprecatedBasicCurveEditor::~DeprecatedBasicCurveEditor()
{
    DeleteAllPoints();
}

// The point image's width scaled by the editor's height against the reference height, in whole
// pixels. With a reference of 200 and an image 20 wide, a height of 300 gives 30. It is 0 as long
// as no reference height is known.
int DeprecatedBasicCurveEditor::PointSize() const
{
    return mReferenceHeight > 0 ? getHeight() * mPointImageWidth / mReferenceHeight : 0;
}

// Tells whether a point fits with at least one pixel to spare each way. Moves, scaling and new
// points are skipped otherwise, as the limits in ConstrainPoint would collapse or turn negative.
bool DeprecatedBasicCurveEditor::HasRoom() const
{
    const int k = PointSize();
    return mReferenceHeight > 0 && getWidth() > k && getHeight() > k;
}

BasicPoint* DeprecatedBasicCurveEditor::GetPoint(int index) const
{
    return index >= 0 && index < GetNbPoints() ? mPoints[static_cast<size_t>(index)].get() : nullptr;
}

void DeprecatedBasicCurveEditor::DeleteAllPoints()
{
    while (!mPoints.empty())
    {
        // The vector owns the points and the component tree only refers to them, so each is
        // detached before pop_back destroys it.
        removeChildComponent(mPoints.back().get());
        mPoints.pop_back();
    }
}

// Must follow each insertion or removal: a point reports its gestures by mIndex, and a stale one
// would move or remove its neighbour.
void DeprecatedBasicCurveEditor::RenumberPoints()
{
    for (size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->mIndex = static_cast<int>(i);
}

// Runs from left to right, so each point is held against a left neighbour that is already limited
// and a right one that is not yet.
void DeprecatedBasicCurveEditor::ConstrainAllPoints()
{
    for (int i = 0; i < GetNbPoints(); ++i)
        ConstrainPoint(i, mPoints[static_cast<size_t>(i)]->getX(), mPoints[static_cast<size_t>(i)]->getY());
}

void DeprecatedBasicCurveEditor::OnPointMoved(int index, juce::Point<int> position)
{
    // Collapsed: no place to move to.
    if (!HasRoom())
        return;
    if (index <= GetNbPoints())
        ConstrainPoint(index, position.x, position.y);
    UpdatePath();
}

// A popup-menu press removes the point. RemovePoint refuses the first and the last, so the curve
// keeps both ends.
void DeprecatedBasicCurveEditor::OnPointClicked(int index, const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu() && index < GetNbPoints())
    {
        RemovePoint(index);
        UpdatePath();
    }
}

// The fractions span the editor less one point size, so 0 and 1 both leave the point fully inside.
// With a width of 220 and a point of 20, a fraction of 0.25 gives x = 50. The position is not
// limited here; callers run ConstrainAllPoints and UpdatePath afterwards.
void DeprecatedBasicCurveEditor::AddPoint(float xFraction, float yFraction)
{
    const int k = PointSize();
    const int count = GetNbPoints();
    // The index given here is provisional; RenumberPoints sets the real one once the place in the
    // list is known.
    auto point = std::make_unique<DeprecatedBasicPoint>(getName().toStdString() + std::to_string(count), this, count);
    const int x = static_cast<int>(static_cast<float>(getWidth() - k) * xFraction);
    const int y = static_cast<int>(static_cast<float>(getHeight() - k) * yFraction);
    point->setBounds(x, y, k, k);
    const std::string image = GetBackgroundImagePath();
    if (!image.empty())
        point->SetImage("bg-image", image, true);
    const std::string hover = GetImagePath("bg-image-hover");
    if (!hover.empty())
        point->SetImage("bg-image-hover", hover, true);
    addAndMakeVisible(*point);
    // Keeps the list sorted by x. A point with the same x as others goes after them, as only a
    // strictly greater x stops the search.
    const auto after = std::find_if(mPoints.begin(), mPoints.end(),
                                    [x](const std::unique_ptr<DeprecatedBasicPoint>& p) { return p->getX() > x; });
    mPoints.insert(after, std::move(point));
    RenumberPoints();
}

void DeprecatedBasicCurveEditor::RemovePoint(int index)
{
    if (index <= 0 || index >= GetNbPoints() - 1)
        return;
    const auto it = mPoints.begin() + index;
    removeChildComponent(it->get());
    mPoints.erase(it);
    RenumberPoints();
    UpdatePath();
}

// Starts over with a rising diagonal: y grows downwards, so the first point is at the bottom left
// and the second at the top right. At 220 by 120 with points of 20 they lie at (0, 100) and (200,
// 0).
void DeprecatedBasicCurveEditor::ResetPoints()
{
    DeleteAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    ConstrainAllPoints();
    UpdatePath();
}

// Holds a point between its neighbours, so a drag cannot change the order of the list. An end
// point flagged as fixed has equal limits and moves only vertically. With neighbours at 40 and 90,
// a move to 120 stops at 90.
void DeprecatedBasicCurveEditor::ConstrainPoint(int index, int x, int y)
{
    const int n = GetNbPoints();
    if (index < 0 || index >= n)
        return;
    const int k = PointSize();
    int low = 0;
    int high = 0;
    if (index == 0)
        high = mFirstXAxisFixed ? 0 : (n > 1 ? mPoints[1]->getX() : getWidth() - k);
    else if (index == n - 1)
    {
        high = getWidth() - k;
        low = mLastXAxisFixed ? high : mPoints[static_cast<size_t>(index - 1)]->getX();
    }
    else
    {
        low = mPoints[static_cast<size_t>(index - 1)]->getX();
        high = mPoints[static_cast<size_t>(index + 1)]->getX();
    }
    // Written as max, then min, rather than std::clamp, which is undefined when low exceeds high;
    // here high wins in that case.
    x = std::min(std::max(low, x), high);
    y = std::min(std::max(0, y), getHeight() - k);
    mPoints[static_cast<size_t>(index)]->setTopLeftPosition(x, y);
}

// Rebuilds the line and the filled area from the points' centres and asks for a repaint. It has to
// run after any change of points, since PaintBackground draws the stored paths only.
void DeprecatedBasicCurveEditor::UpdatePath()
{
    const int w = getWidth();
    const int h = getHeight();
    std::vector<juce::Point<float>> centres;
    centres.reserve(mPoints.size());
    for (const std::unique_ptr<DeprecatedBasicPoint>& p : mPoints)
        centres.emplace_back(static_cast<float>(p->getX() + p->getWidth() / 2),
                             static_cast<float>(p->getY() + p->getHeight() / 2));
    if (mGapSize <= 0)
    {
        mLinePath.clear();
        for (size_t i = 0; i < centres.size(); ++i)
        {
            if (i == 0)
                mLinePath.startNewSubPath(centres[i]);
            else
                mLinePath.lineTo(centres[i]);
        }
    }
    else
    {
        if (centres.size() < 2 || mReferenceHeight <= 0)
            return;
        // The gap follows the height and is cut to whole pixels: a gap of 10 at a reference of 200
        // becomes 16 at a height of 320.
        const float gap = static_cast<float>(static_cast<int>(static_cast<float>(h * mGapSize) /
                                                               static_cast<float>(mReferenceHeight)));
        // Built aside and swapped in only when it has a segment. If all the centres coincide, the
        // previous line and fill stay as they are.
        juce::Path line;
        bool any = false;
        for (size_t i = 0; i + 1 < centres.size(); ++i)
        {
            const juce::Point<float> d = centres[i + 1] - centres[i];
            const float length = std::hypot(d.x, d.y);
            // Two centres on the same spot have no direction, and gap / length would divide by
            // zero.
            if (length == 0.0f)
                continue;
            // Both ends are pulled in by the gap, so the line stops short of the points. With a
            // gap of 16, centres at x = 10 and x = 138 on one level give a segment from 26 to 122.
            const juce::Point<float> from = centres[i] + d * (gap / length);
            const juce::Point<float> to = centres[i + 1] - d * (gap / length);
            line.startNewSubPath(std::trunc(from.x), std::trunc(from.y));
            line.lineTo(std::trunc(to.x), std::trunc(to.y));
            any = true;
        }
        if (!any)
            return;
        mLinePath.swapWithPath(line);
    }
    mFillPath.clear();
    if (!centres.empty())
    {
        // The outline runs from the bottom left up to the first centre's height, through the
        // centres, level to the right edge and down again. The level parts fill the margin that
        // the centres, half a point inside, cannot reach.
        mFillPath.startNewSubPath(0.0f, static_cast<float>(h));
        mFillPath.lineTo(0.0f, centres.front().y);
        for (const juce::Point<float>& c : centres)
            mFillPath.lineTo(c);
        mFillPath.lineTo(static_cast<float>(w), centres.back().y);
        mFillPath.lineTo(static_cast<float>(w), static_cast<float>(h));
        mFillPath.closeSubPath();
    }
    repaint();
}

void DeprecatedBasicCurveEditor::PaintBackground(juce::Graphics& graphics)
{
    if (mReferenceHeight <= 0)
        return;
    const auto h = static_cast<float>(getHeight());
    // Both stroke sizes follow the height: at twice the reference height, 3 becomes 6 and 30
    // becomes 60.
    const float scale = h / static_cast<float>(mReferenceHeight);
    const juce::Colour colour = GetForegroundColour();
    CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, mLinePath, colour, 3.0f * scale,
                                                             30.0f * scale);
    // The fill fades from nothing at the bottom to half the foreground's alpha at the top: an
    // alpha of 200 gives 100 there.
    const int top = std::min(255, static_cast<int>(std::nearbyint(static_cast<float>(colour.getAlpha()) * 0.5f)));
    graphics.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, h,
                                                  colour.withAlpha(static_cast<juce::uint8>(top)), 0.0f, 0.0f, false));
    graphics.fillPath(mFillPath);
}

void DeprecatedBasicCurveEditor::LayoutChildren()
{
    if (mChildrenLoaded && mReferenceHeight <= 0 && getHeight() > 0)
    {
        // Loaded without height: the first real height is the reference.
        mReferenceHeight = getHeight();
        mLastBounds = getBounds();
        CreateFirstPoints();
        return;
    }
    // Collapsed: nothing to scale from or to; the last real bounds stay the reference.
    if (mPoints.empty() || !HasRoom())
        return;
    // The size is rounded up to an even number so that half of it, used for the centres in
    // UpdatePath, is exact. With a reference of 256, a height of 320 and an image 20 wide, 25
    // becomes 26.
    int s = static_cast<int>(static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) *
                             static_cast<float>(mPointImageWidth));
    if (s % 2 != 0)
        ++s;
    const int lastW = mLastBounds.getWidth();
    const int lastH = mLastBounds.getHeight();
    for (const std::unique_ptr<DeprecatedBasicPoint>& p : mPoints)
    {
        // Positions scale from the bounds of the last layout: x = 50 at a width of 200 becomes 100
        // at 400. A former width of 0 would divide by zero, so x is then kept.
        const int x = lastW > 0 ? static_cast<int>(static_cast<float>(getWidth()) *
                                                   (static_cast<float>(p->getX()) / static_cast<float>(lastW)))
                                : p->getX();
        const int y = lastH > 0 ? static_cast<int>(static_cast<float>(getHeight()) *
                                                   (static_cast<float>(p->getY()) / static_cast<float>(lastH)))
                                : p->getY();
        p->setBounds(x, y, s, s);
    }
    // Stored only after all points have been scaled from the old bounds. The limits come next, as
    // the new point size changes how far right and down a point may go.
    mLastBounds = getBounds();
    ConstrainAllPoints();
    UpdatePath();
}

// The height at load becomes the reference for the point size, the gap and the strokes. At a
// height of 0 the first points wait for LayoutChildren, which needs mChildrenLoaded to tell this
// case from a layout before loading.
void DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading()
{
    mChildrenLoaded = true;
    const juce::Image image = GetBackgroundImage();
    mPointImageWidth = image.isValid() ? image.getWidth() : kDefaultPointImageWidth;
    mReferenceHeight = getHeight();
    mLastBounds = getBounds();
    if (mReferenceHeight > 0)
        CreateFirstPoints();
}

void DeprecatedBasicCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        SmartComponent::mouseDown(event);
        if (!event.mods.isLeftButtonDown() || GetNbPoints() >= mMaxPoints || mPoints.empty() || !HasRoom())
            return;
        const auto s = static_cast<float>(mPoints.front()->getWidth());
        const juce::Point<int> at = event.getPosition();
        const float room = static_cast<float>(getWidth()) - s;
        const float roomY = static_cast<float>(getHeight()) - s;
        // HasRoom goes by PointSize, but the points may be wider after the rounding to an even
        // size, so the divisors are checked again.
        if (room <= 0.0f || roomY <= 0.0f)
            return;
        // Turns the click into the fractions AddPoint expects, with the new point centred under
        // the mouse. At a width of 220 with points of 20, a click at x = 60 gives (60 - 10) / 200
        // = 0.25, which AddPoint turns into a left edge of 50.
        AddPoint((static_cast<float>(at.x) - s * 0.5f) / room, (static_cast<float>(at.y) - s * 0.5f) / roomY);
        mModified = true;
        ConstrainAllPoints();
        UpdatePath();
    });
}
} // namespace JuceKelvoraLib
