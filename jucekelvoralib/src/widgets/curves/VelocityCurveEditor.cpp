// The velocity curve editor: its parameters read into points and written back, and the
// markers of the velocities played.

#include "jucekelvoralib/src/widgets/curves/VelocityCurveEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Point coordinates are written as whole multiples of this step, so a stored coordinate lies on
// one of 128 levels from 0 to 1.
constexpr float kStep = 1.0f / 127.0f;
constexpr const char* kWrongCount = "Velocity curve editor - Wrong number of curve parameters";

// Pixels from a product that may lie beyond the int range.
int ToPixel(float value)
{
    // Casting a NaN or an infinity to int is undefined in C++, so both become pixel 0.
    if (!std::isfinite(value))
        return 0;
    // One thousand million fits an int and leaves room for the half-size offsets subtracted from
    // the result later.
    constexpr float kLimit = 1.0e9f;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// Rounds to the nearest of the 127 steps: 0.5 gives 63.5, which rounds to 64 and returns about
// 0.504.
float Quantised(float unit)
{
    return std::round(unit * 127.0f) * kStep;
}
} // namespace

SmartComponent* VelocityCurveEditor::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    return new VelocityCurveEditor(name, ReadAttributes(node), shared.mBuilder, params.mParamIds);
}

// The id list is positional: ids 0 to 127 are the velocity markers, id 128 is the point count, and
// the rest alternate x and y. So 133 ids give two pairs, while 134 leave half a pair and throw.
// The size test comes first because the unsigned subtraction after it would wrap on a shorter
// list.
VelocityCurveEditor::VelocityCurveEditor(const std::string& name, const SAttributes& attributes,
                                         IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids)
    : BasicCurveEditor(name, attributes), IViewControlled(generator, ids, this)
{
    // Fewer than two pairs would leave the two end points without parameters.
    if (ids.size() < kMinIds || (ids.size() - kMarkers - 1) % 2 != 0)
        throw CException(kWrongCount, "jucekelvoralib/src/widgets/VelocityCurveEditor", __LINE__);
    mVelocityIds.assign(ids.begin(), ids.begin() + kMarkers);
    mCountId = ids[kMarkers];
    mPairIds.assign(ids.begin() + kMarkers + 1, ids.end());
    mMarkerCounters.assign(kMarkers, 0);
    mMarkerVelocities.assign(kMarkers, 0.0f);
    // The point limit follows the pairs supplied, and it is also the divisor that normalises the
    // count when it is written.
    mMaxPoints = mPairIds.size() / 2;
}

VelocityCurveEditor::~VelocityCurveEditor()
{
    // The callback walks the marker vectors, so the timer must be stopped before they are
    // destroyed.
    stopTimer();
}

float VelocityCurveEditor::ValueOf(uint32_t id)
{
    const float value = GetParamController(id)->GetValue();
    return std::isfinite(value) ? value : 0.0f;
}

// Maps a normalised pair to a pixel with y turned over, as 1 is the top edge: in a 200 by 100
// editor (0.25, 0.75) becomes (50, 25).
juce::Point<int> VelocityCurveEditor::PixelOf(float x, float y) const
{
    return {ToPixel(static_cast<float>(getWidth()) * x), ToPixel(static_cast<float>(getHeight()) * (1.0f - y))};
}

void VelocityCurveEditor::LoadPoints()
{
    BasicCurveEditor::LoadPoints();
    // The count goes first because it may rebuild the list that the pairs index. When the count
    // already matches, nothing is rebuilt, and the loop below is what moves the existing points to
    // their values.
    OnParamValueChanged(mCountId);
    for (const uint32_t id : mPairIds)
        OnParamValueChanged(id);
}

// The inverse of PixelOf: each point centre is divided by the editor size and quantised. In a
// height of 100, a centre at y 25 gives 0.75, stored as 95/127.
void VelocityCurveEditor::WritePointsToParameters()
{
    const int n = GetNbPoints();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // Before the editor has a size the divisions below would have a zero divisor, so nothing is
    // written.
    if (w <= 0.0f || h <= 0.0f)
        return;
    SetParamValueById(mCountId, false,
                      mMaxPoints == 0 ? 0.0f : static_cast<float>(n) / static_cast<float>(mMaxPoints));
    // Point i needs the ids at 2i and 2i + 1, so points beyond the last whole pair are not
    // written.
    for (int i = 0; i < n && static_cast<size_t>(2 * i + 1) < mPairIds.size(); ++i)
    {
        const juce::Point<int> c = GetPointCentre(i);
        SetParamValueById(mPairIds[static_cast<size_t>(2 * i)], false, Quantised(static_cast<float>(c.x) / w));
        SetParamValueById(mPairIds[static_cast<size_t>(2 * i + 1)], false,
                          Quantised(1.0f - static_cast<float>(c.y) / h));
    }
}

// Handles the three kinds of id in turn: a velocity lights its marker, a coordinate moves one
// point, and the count rebuilds the whole list.
void VelocityCurveEditor::OnParamValueChanged(uint32_t paramId)
{
    Guarded("OnParamValueChanged", [&] {
        const auto marker = std::find(mVelocityIds.begin(), mVelocityIds.end(), paramId);
        if (marker != mVelocityIds.end())
        {
            const float v = GetParamController(paramId)->GetValue();
            // Written as a negation so that NaN is rejected too. A value of 0 also returns here,
            // which leaves a marker already lit to go on fading.
            if (!(v > 0.0f && v <= 1.0f))
                return;
            const auto k = static_cast<size_t>(marker - mVelocityIds.begin());
            mMarkerCounters[k] = kMarkerTicks;
            mMarkerVelocities[k] = v;
            // Twenty ticks of 60 ms keep a bar visible for about 1.2 seconds unless the same
            // velocity is played again.
            startTimer(kTickMs);
        }
        if (mReferenceHeight <= 0)
            return;
        const int n = GetNbPoints();
        const auto pair = std::find(mPairIds.begin(), mPairIds.end(), paramId);
        if (pair != mPairIds.end())
        {
            // Integer division sends both ids of a pair to the same point: positions 4 and 5 both
            // give point 2.
            const auto e = static_cast<size_t>(pair - mPairIds.begin()) / 2;
            // A pair beyond the current points is ignored here; its value is read when a larger
            // count rebuilds the list.
            if (e < static_cast<size_t>(n))
            {
                float x = ValueOf(mPairIds[2 * e]);
                const float y = ValueOf(mPairIds[2 * e + 1]);
                // The end points stay on the left and right edges whatever x their parameters
                // hold.
                if (e == 0)
                    x = 0.0f;
                else if (e == static_cast<size_t>(n - 1))
                    x = 1.0f;
                const juce::Point<int> target = PixelOf(x, y);
                DraggablePoint& point = *mPointList[e];
                if (point.GetCentre() != target)
                {
                    const int size = point.getWidth();
                    point.setTopLeftPosition(target.x - size / 2, target.y - size / 2);
                    UpdatePath();
                }
            }
        }
        if (paramId != mCountId)
            return;
        // A count past the pairs would read parameters that do not exist.
        const int c = std::min(GetParamController(mCountId)->GetItemIndex(), static_cast<int>(GetNbPairs()));
        // Fewer than two points make no segment, and an unchanged count must not throw away the
        // existing point components.
        if (c < 2 || c == n)
            return;
        mPointList.clear();
        // The old points are gone, so an index kept from a drag would refer to the wrong one.
        mDragIndex = -1;
        for (int j = 0; j < c; ++j)
        {
            const juce::Point<int> at = PixelOf(ValueOf(mPairIds[static_cast<size_t>(2 * j)]),
                                                ValueOf(mPairIds[static_cast<size_t>(2 * j + 1)]));
            AddPoint(static_cast<float>(at.x), static_cast<float>(at.y));
        }
        ConstrainAllPoints();
        UpdatePath();
    });
}

void VelocityCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    BasicCurveEditor::mouseDown(event);
    // The write follows the base handler so that it stores the points as that handler left them.
    if (event.mods.isLeftButtonDown())
        Guarded("mouseDown", [&] { WritePointsToParameters(); });
}

void VelocityCurveEditor::OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                                         const juce::MouseEvent& event)
{
    BasicCurveEditor::OnPointDragged(point, index, position, event);
    WritePointsToParameters();
}

void VelocityCurveEditor::OnPointDown(DraggablePoint* point, int index, juce::Point<int> position,
                                      const juce::MouseEvent& event)
{
    const bool popup = event.mods.isRightButtonDown() || event.mods.isCtrlDown();
    BasicCurveEditor::OnPointDown(point, index, position, event);
    // Only a right or ctrl press writes at once; a plain press leaves the writing to
    // OnPointDragged.
    if (popup)
        WritePointsToParameters();
}

void VelocityCurveEditor::timerCallback()
{
    Guarded("timerCallback", [&] {
        int sum = 0;
        for (int& counter : mMarkerCounters)
        {
            if (counter <= kMarkerTicks)
                counter = std::max(counter - 1, 0);
            sum += counter;
        }
        // The timer stops once all counters are 0, but this tick still repaints, which erases the
        // bars that have just run out.
        if (sum <= 0)
            stopTimer();
        repaint();
    });
}

void VelocityCurveEditor::PaintBackground(juce::Graphics& graphics)
{
    BasicCurveEditor::PaintBackground(graphics);
    if (GetNbPoints() >= 2 && mReferenceHeight > 0)
        PaintMarkers(graphics);
}

// Draws each lit marker as a bar one pixel wide, from the curve down to the bottom edge.
void VelocityCurveEditor::PaintMarkers(juce::Graphics& graphics)
{
    const int n = GetNbPoints();
    const int w = getWidth();
    const auto h = static_cast<float>(getHeight());
    const int s = ScaledPointSize();
    const int half = s / 2;
    for (size_t k = 0; k < mMarkerCounters.size(); ++k)
    {
        const int c = mMarkerCounters[k];
        if (c <= 0)
            continue;
        // The factor is one over the 20 ticks: a fresh counter of 20 is opaque, and 10 gives 0.5
        // and an alpha of 127.
        const float a = static_cast<float>(c) * 0.05f;
        const int alpha = a >= 1.0f ? 255 : static_cast<int>(a * 255.996f);
        const float velocity = std::isfinite(mMarkerVelocities[k]) ? mMarkerVelocities[k] : 0.0f;
        // The velocity spans the width less one point size, inset by half a point: width 210, size
        // 10 and velocity 0.5 give x 105.
        const auto x =
            static_cast<float>(ToPixel(static_cast<float>(w - s) * velocity + static_cast<float>(half)));
        // Finds the segment under x by testing the right end of every segment but the last, which
        // is the default. With four points, points 1 and 2 are tested and anything further right
        // uses segment 2.
        int j = n - 2;
        for (int i = 0; i <= n - 3; ++i)
            if (x < static_cast<float>(GetPointCentre(i + 1).x))
            {
                j = i;
                break;
            }
        const juce::Point<float> p = GetPointCentre(j).toFloat();
        const juce::Point<float> q = GetPointCentre(j + 1).toFloat();
        // Linear interpolation along the segment: from (0, 100) to (100, 0), x 25 gives y 75. Two
        // points in the same column would divide by zero, so the left one's height is used.
        const float y = q.x == p.x ? p.y : p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
        if (y < h)
        {
            graphics.setColour(juce::Colour(static_cast<juce::uint8>(211), static_cast<juce::uint8>(211),
                                            static_cast<juce::uint8>(211), static_cast<juce::uint8>(alpha)));
            graphics.fillRect(x, y, 1.0f, h - y);
        }
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateVelocityCurveEditor(const SWidgetArgs& args)
{
    return VelocityCurveEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
