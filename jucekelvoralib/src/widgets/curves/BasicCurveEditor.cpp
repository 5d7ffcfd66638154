// The basic curve editor: its points, its line with gaps, its layout and its mouse.

#include "jucekelvoralib/src/widgets/curves/BasicCurveEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Yields 0 for a null node, a missing attribute or text that does not begin with a number, so an
// absent flag reads as off and an absent gap as none. Text such as "12px" reads as 12.
int IntAttribute(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = node == nullptr ? nullptr : node->first_attribute(name);
    // The value is copied with its stated length, so atoi gets a terminated string.
    return attribute == nullptr ? 0 : std::atoi(std::string(attribute->value(), attribute->value_size()).c_str());
}

bool IsPopupClick(const juce::MouseEvent& event)
{
    // Control counts with the left button too, so a control-click acts like a right click.
    return event.mods.isRightButtonDown() || event.mods.isCtrlDown();
}
} // namespace

// Accepts a null node, which leaves the flags off and the gap at 0. A flag needs the number 1:
// "true" or "2" leaves it off.
BasicCurveEditor::SAttributes BasicCurveEditor::ReadAttributes(const XmlTools::Node* node)
{
    SAttributes attributes;
    attributes.mSequentialX = IntAttribute(node, "seqxaxisconstraint") == 1;
    attributes.mFirstXFixed = IntAttribute(node, "firstxaxisfixed") == 1;
    attributes.mLastXFixed = IntAttribute(node, "lastxaxisfixed") == 1;
    attributes.mGapSize = IntAttribute(node, "gap-size");
    return attributes;
}

SmartComponent* BasicCurveEditor::Create(const XmlTools::Node* node, const std::string& name, SShared& /*shared*/)
{
    return new BasicCurveEditor(name, ReadAttributes(node));
}

BasicCurveEditor::BasicCurveEditor(const std::string& name, const SAttributes& attributes)
    : SmartComponent(name), mAttributes(attributes)
{
    mPointAttributes.mShadow = true;
}

// The points were given this editor as their owner, so they are destroyed first, while its other
// members still exist.
BasicCurveEditor::~BasicCurveEditor()
{
    mPointList.clear();
}

void BasicCurveEditor::Guarded(const char* where, FunctionRef call)
{
    GuardGui(*this, where, call);
}

// Null for an index out of range. The mouse handlers rely on this, since mDragIndex is -1 when
// nothing is dragged.
DraggablePoint* BasicCurveEditor::GetPoint(int index) const
{
    return index >= 0 && index < GetNbPoints() ? mPointList[static_cast<size_t>(index)].get() : nullptr;
}

// An index without a point gives (0, 0), which cannot be told from a real centre there; check the
// index first where that matters.
juce::Point<int> BasicCurveEditor::GetPointCentre(int index) const
{
    const DraggablePoint* point = GetPoint(index);
    return point == nullptr ? juce::Point<int>() : point->GetCentre();
}

int BasicCurveEditor::ScaledPointSize() const
{
    // Integer arithmetic, rounded down: a point size of 50 at height 150 with reference height 200
    // gives 7500 / 200 = 37. Without a reference height the result is 0 instead of a division by
    // zero.
    return mReferenceHeight > 0 ? getHeight() * mPointSize / mReferenceHeight : 0;
}

// Brings the index stored in the points back in line with their place in the list. Needed after an
// insert or erase, because the owner callbacks find a point by its index.
void BasicCurveEditor::RenumberPoints()
{
    for (size_t i = 0; i < mPointList.size(); ++i)
        mPointList[i]->SetIndex(static_cast<int>(i));
}

// Runs from left to right, so a point is clamped against a left neighbour that is already settled
// and a right one that is not yet.
void BasicCurveEditor::ConstrainAllPoints()
{
    for (int i = 0; i < GetNbPoints(); ++i)
    {
        const juce::Point<int> centre = GetPointCentre(i);
        ConstrainPoint(i, centre.x, centre.y);
    }
}

// Moves one point and leaves its neighbours alone. Equal x is allowed, so points may stack but not
// pass each other. An index out of range is ignored.
void BasicCurveEditor::ConstrainPoint(int index, int x, int y)
{
    const int n = GetNbPoints();
    if (index < 0 || index >= n)
        return;
    const int w = getWidth();
    int low = 0;
    int high = w;
    // Tested before the last index, so a lone point is treated as the first one. It may then move
    // over the whole width unless the first x is fixed.
    if (index == 0)
        high = mAttributes.mFirstXFixed ? 0 : (n > 1 ? GetPointCentre(1).x : w);
    else if (index == n - 1)
        low = mAttributes.mLastXFixed ? w : GetPointCentre(n - 2).x;
    else
    {
        low = GetPointCentre(index - 1).x;
        high = GetPointCentre(index + 1).x;
    }
    // With low above high, which can happen while neighbours are still unsettled, this order of
    // min and max lets high win. std::clamp would be undefined there.
    x = std::min(std::max(x, low), high);
    y = std::min(std::max(y, 0), getHeight());
    DraggablePoint& point = *mPointList[static_cast<size_t>(index)];
    const int size = point.getWidth();
    // The centre is turned into a corner: x 100 with size 38 puts the left edge at 81.
    point.setTopLeftPosition(x - size / 2, y - size / 2);
}

int BasicCurveEditor::AddPoint(float x, float y)
{
    // An editor loaded without height sizes no point (and divides by nothing).
    if (mReferenceHeight <= 0)
        return -1;
    const int count = GetNbPoints();
    const int size = ScaledPointSize();
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    // The count serves as a provisional index; RenumberPoints sets the real one after the insert.
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(count), this, count,
                                                  juce::Point<int>(cx, cy));
    point->setBounds(cx - size / 2, cy - size / 2, size, size);
    const std::string image = GetBackgroundImagePath();
    if (!image.empty())
        point->SetImage("bg-image", image, true);
    const std::string hover = GetImagePath("bg-image-hover");
    if (!hover.empty())
        point->SetImage("bg-image-hover", hover, true);
    // The component tree does not own the point: the list does, from the insert below.
    addAndMakeVisible(*point);
    int k = 0;
    // Finds the first point to the right of cx, so a new point goes after those with the same x.
    // With centres at 0, 100 and 200, a press at 100 gives index 2.
    while (k < count && GetPointCentre(k).x <= cx)
        ++k;
    mPointList.insert(mPointList.begin() + k, std::move(point));
    RenumberPoints();
    return k;
}

void BasicCurveEditor::RemovePoint(int index)
{
    const int n = GetNbPoints();
    // Also covers an index out of range, and a list of one or two points, which has no inner
    // point.
    if (index <= 0 || index >= n - 1)
        return;
    // Destroys the point, so pointers to it are dead from here on.
    mPointList.erase(mPointList.begin() + index);
    RenumberPoints();
    UpdatePath();
}

// Replaces the points with two ends, bottom left and top right, which draw a rising diagonal.
// Without a reference height the list stays empty.
void BasicCurveEditor::ResetPoints()
{
    mPointList.clear();
    // The old index would otherwise let a running drag move one of the new points.
    mDragIndex = -1;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (AddPoint(0.0f, h) < 0)
        return;
    // Lands after the first point even at width 0, since equal x inserts behind. AddPoint does not
    // clamp, hence the constraining pass that follows.
    AddPoint(w, 0.0f);
    ConstrainAllPoints();
    UpdatePath();
}

// Rebuilds the line and the area under it from the current centres, so it must run after points
// move, come or go. Without a gap the line is one connected polyline; with one it is a separate
// shortened stroke between neighbours.
void BasicCurveEditor::UpdatePath()
{
    const int n = GetNbPoints();
    const int w = getWidth();
    const int h = getHeight();
    std::vector<juce::Point<int>> centres;
    centres.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        centres.push_back(GetPointCentre(i));
    const int gap = mAttributes.mGapSize;
    if (gap <= 0)
    {
        mLinePath.clear();
        for (int i = 0; i < n; ++i)
        {
            const juce::Point<float> c = centres[static_cast<size_t>(i)].toFloat();
            if (i == 0)
                mLinePath.startNewSubPath(c);
            else
                mLinePath.lineTo(c);
        }
    }
    else
    {
        // Leaves both paths as they were, with no repaint.
        if (n < 2 || mReferenceHeight <= 0)
            return;
        // The gap scales with the height and is cut to whole pixels: 20 at height 150 with
        // reference height 200 becomes 15.
        const auto scaledGap =
            static_cast<float>(static_cast<int>(static_cast<float>(h * gap) / static_cast<float>(mReferenceHeight)));
        // Built aside and swapped in at the end, so that a return without a segment keeps the old
        // line.
        juce::Path line;
        bool any = false;
        for (int i = 0; i + 1 < n; ++i)
        {
            const juce::Point<float> p = centres[static_cast<size_t>(i)].toFloat();
            const juce::Point<float> q = centres[static_cast<size_t>(i + 1)].toFloat();
            const juce::Point<float> d = q - p;
            const float length = std::hypot(d.x, d.y);
            // Points on the same spot have no direction, and the division below would be by zero.
            if (length == 0.0f)
                continue;
            // A vector as long as the gap, pointing from p to q. With a gap of 15, points at x 0
            // and 100 on one height give a stroke from 15 to 85.
            const juce::Point<float> u = d * (scaledGap / length);
            const juce::Point<float> from = p + u;
            const juce::Point<float> to = q - u;
            line.startNewSubPath(static_cast<float>(static_cast<int>(from.x)),
                                 static_cast<float>(static_cast<int>(from.y)));
            line.lineTo(static_cast<float>(static_cast<int>(to.x)), static_cast<float>(static_cast<int>(to.y)));
            any = true;
        }
        if (!any)
            return;
        mLinePath.swapWithPath(line);
    }
    mFillPath.clear();
    if (n > 0)
    {
        // The area runs along the bottom edge and is carried level from the end points to the
        // sides, so it has no gaps and spans the full width even when the ends lie further in.
        mFillPath.startNewSubPath(0.0f, static_cast<float>(h));
        mFillPath.lineTo(0.0f, static_cast<float>(centres.front().y));
        for (const juce::Point<int>& c : centres)
            mFillPath.lineTo(c.toFloat());
        mFillPath.lineTo(static_cast<float>(w), static_cast<float>(centres.back().y));
        mFillPath.lineTo(static_cast<float>(w), static_cast<float>(h));
        mFillPath.closeSubPath();
    }
    repaint();
}

void BasicCurveEditor::PaintBackground(juce::Graphics& graphics)
{
    if (mReferenceHeight <= 0)
        return;
    const auto h = static_cast<float>(getHeight());
    // Stroke and glow keep their proportion to the height: at half the reference height they are
    // 1.5 and 15 pixels.
    const float a = h / static_cast<float>(mReferenceHeight);
    const juce::Colour colour = GetForegroundColour();
    CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, mLinePath, colour, 3.0f * a, 30.0f * a);
    // Half the colour's own alpha, reached at the top edge; an opaque colour gives 127.5, rounded
    // to 128.
    const int top = std::min(255, static_cast<int>(std::nearbyint(static_cast<float>(colour.getAlpha()) * 0.5f)));
    // The casts pick the overload of withAlpha that takes a byte from 0 to 255, not the one that
    // takes a fraction.
    graphics.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, h,
                                                  colour.withAlpha(static_cast<juce::uint8>(top)), 0.0f, 0.0f, false));
    graphics.fillPath(mFillPath);
}

// Carries the points over to the new size in proportion to the previous bounds, then clamps them
// and rebuilds the paths.
void BasicCurveEditor::LayoutChildren()
{
    const juce::Rectangle<int> bounds = getBounds();
    // Collapsed by its panel: nothing to scale to, and the size before stays the reference.
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;
    if (mChildrenLoaded && mReferenceHeight <= 0)
    {
        // Loaded without height: the first real size is the reference.
        mReferenceHeight = bounds.getHeight();
        mPreviousBounds = bounds;
        LoadPoints();
        return;
    }
    // AddPoint refuses to work without a reference height, so a filled list also means that the
    // division below has a positive divisor.
    if (mPointList.empty())
        return;
    int size = static_cast<int>(static_cast<float>(mPointSize) *
                                (static_cast<float>(bounds.getHeight()) / static_cast<float>(mReferenceHeight)));
    // An even size makes size / 2 an exact half: 50 at three quarters of the reference height
    // gives 37, then 38.
    if (size % 2 != 0)
        ++size;
    const int previousWidth = mPreviousBounds.getWidth();
    const int previousHeight = mPreviousBounds.getHeight();
    for (const std::unique_ptr<DraggablePoint>& point : mPointList)
    {
        const juce::Point<int> c = point->GetCentre();
        // A centre at 100 in a width of 400 moves to 75 in a width of 300. A previous side of 0
        // gives no ratio, so the coordinate is kept.
        const int x = previousWidth > 0 ? bounds.getWidth() * c.x / previousWidth : c.x;
        const int y = previousHeight > 0 ? bounds.getHeight() * c.y / previousHeight : c.y;
        point->setBounds(x - size / 2, y - size / 2, size, size);
    }
    // Must follow the loop, which still needs the old size.
    mPreviousBounds = bounds;
    ConstrainAllPoints();
    UpdatePath();
}

// Fixes the height that later sizes are measured against. The point size must be set before
// LoadPoints, because AddPoint scales from it. Without height, loading is left to the first layout
// that has one.
void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    mChildrenLoaded = true;
    mReferenceHeight = getHeight();
    mPreviousBounds = getBounds();
    const juce::Image image = GetBackgroundImage();
    mPointSize = image.isValid() ? image.getWidth() : kDefaultPointSize;
    if (mReferenceHeight > 0)
        LoadPoints();
}

void BasicCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    Guarded("mouseDown", [&] {
        SmartComponent::mouseDown(event);
        // The limit counts the two end points as well.
        if (!event.mods.isLeftButtonDown() || static_cast<uint64_t>(GetNbPoints()) >= mMaxPoints)
            return;
        mDragIndex = AddPoint(event.position.x, event.position.y);
        DraggablePoint* point = GetPoint(mDragIndex);
        if (point == nullptr)
        {
            mDragIndex = -1;
            return;
        }
        // Taken before the press is passed on, to notice a removal. After that call the point may
        // be gone, so it is not used again.
        const int count = GetNbPoints();
        point->mouseDown(event);
        // A control-click removes the new point at once: nothing is left to drag.
        if (GetNbPoints() != count)
            mDragIndex = -1;
        ConstrainAllPoints();
        UpdatePath();
    });
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& event)
{
    Guarded("mouseDrag", [&] {
        SmartComponent::mouseDrag(event);
        // The press went to the editor, so JUCE sends the drag here too, and it is handed on to
        // the new point. After a removed or refused point the index is -1 and nothing happens.
        if (DraggablePoint* point = GetPoint(mDragIndex))
            point->mouseDrag(event);
    });
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& event)
{
    Guarded("mouseUp", [&] {
        SmartComponent::mouseUp(event);
        mDragIndex = -1;
    });
}

void BasicCurveEditor::OnPointDragged(DraggablePoint* /*point*/, int index, juce::Point<int> position,
                                      const juce::MouseEvent& /*event*/)
{
    if (index < 0 || index >= GetNbPoints())
        return;
    // The dragged point stops at its neighbours instead of pushing them along.
    ConstrainPoint(index, position.x, position.y);
    UpdatePath();
}

void BasicCurveEditor::OnPointDown(DraggablePoint* /*point*/, int index, juce::Point<int> /*position*/,
                                   const juce::MouseEvent& event)
{
    // An ordinary press changes nothing here; moving the point is left to OnPointDragged.
    if (!IsPopupClick(event) || index < 0 || index >= GetNbPoints())
        return;
    // May delete the point that reports the press, which touches nothing after this call.
    RemovePoint(index);
    UpdatePath();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateBasicCurveEditor(const SWidgetArgs& args)
{
    return BasicCurveEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
