// The older velocity curve: its parameters read into points and written back, curve files
// loaded, and the markers of the velocities played.

#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedVelocityCurveEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/curves/BasicCurveEditor.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kSource = "jucekelvoralib/src/widgets/klavrov1/DeprecatedVelocityCurveEditor";
// The id list holds the velocity ids first, then the point count at index kMarkers, then an x and
// a y id for each point. This is the index of the first x.
constexpr size_t kFirstPointId = DeprecatedVelocityCurveEditor::kMarkers + 1;
constexpr juce::uint8 kMarkerGrey = 211;
} // namespace

// The caller owns the returned editor. A parameter list of the wrong length makes the constructor
// throw, so none is returned then.
SmartComponent* DeprecatedVelocityCurveEditor::Create(const XmlTools::Node* node, const std::string& name,
                                                      SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const BasicCurveEditor::SAttributes attributes = BasicCurveEditor::ReadAttributes(node);
    return new DeprecatedVelocityCurveEditor(name, attributes.mFirstXFixed, attributes.mLastXFixed,
                                             attributes.mGapSize, shared.mBuilder, params.mParamIds);
}

// Splits the flat id list into velocities, point count and point pairs. The list must hold at
// least the first two groups, and what follows must be even in number.
DeprecatedVelocityCurveEditor::DeprecatedVelocityCurveEditor(const std::string& name, bool firstXAxisFixed,
                                                             bool lastXAxisFixed, int gapSize,
                                                             IParameterControllerGenerator* generator,
                                                             const std::vector<uint32_t>& ids)
    : DeprecatedBasicCurveEditor(name, firstXAxisFixed, lastXAxisFixed, gapSize), IViewControlled(generator, ids, this)
{
    // A shorter list would be read past its end.
    if (ids.size() < kFirstPointId || (ids.size() - kFirstPointId) % 2 != 0)
        throw CException("Velocity curve editor - Wrong number of curve parameters", kSource, __LINE__);
    mVelocityParamIds.assign(ids.begin(), ids.begin() + kMarkers);
    mPointCountParamId = ids[kMarkers];
    mPointParamIds.assign(ids.begin() + static_cast<std::ptrdiff_t>(kFirstPointId), ids.end());
    // The layout decides how many points fit: 20 ids after the count allow 10 points. This
    // replaces the default of the base class.
    mMaxPoints = static_cast<int>(mPointParamIds.size() / 2);
}

DeprecatedVelocityCurveEditor::~DeprecatedVelocityCurveEditor()
{
    // The timer must not fire once the countdowns its callback works on are gone.
    stopTimer();
}

// The count is read before the pairs, because OnParamValueChanged ignores a pair whose point does
// not exist yet.
void DeprecatedVelocityCurveEditor::CreateFirstPoints()
{
    ResetPoints();
    OnParamValueChanged(mPointCountParamId);
    for (const uint32_t id : mPointParamIds)
        OnParamValueChanged(id);
}

// Gives a value that can be turned into a pixel: a missing controller or a non-finite value counts
// as 0, and the rest is held to 0 to 1. Clamping alone would let NaN through to the integer
// conversion.
float DeprecatedVelocityCurveEditor::FractionOf(uint32_t id)
{
    IParameterController* controller = GetParamController(id);
    const float value = controller != nullptr ? controller->GetValue() : 0.0f;
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Serves three kinds of id: a velocity starts a marker, a point id moves its point, and the count
// id rebuilds the chain. Velocities come before the room check because they need no point
// positions.
void DeprecatedVelocityCurveEditor::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        const auto marker = std::find(mVelocityParamIds.begin(), mVelocityParamIds.end(), paramId);
        if (marker != mVelocityParamIds.end())
        {
            IParameterController* controller = GetParamController(paramId);
            const float v = controller != nullptr ? controller->GetValue() : 0.0f;
            // Zero starts no marker, so a velocity falling back to 0 leaves a running one to fade.
            // NaN fails both comparisons.
            if (v > 0.0f && v <= 1.0f)
            {
                const auto i = static_cast<size_t>(marker - mVelocityParamIds.begin());
                // A new velocity in the same slot starts its countdown afresh and replaces the old
                // value.
                mVelocityCountdowns[i] = kMarkerTicks;
                mVelocityValues[i] = v;
                startTimer(kTickMs);
            }
        }
        if (!HasRoom())
            return;
        const int n = GetNbPoints();
        const auto pair = std::find(mPointParamIds.begin(), mPointParamIds.end(), paramId);
        if (pair != mPointParamIds.end())
        {
            // Both ids of a pair lead to the same point: indices 4 and 5 give 2. Whichever one
            // changed, x and y are both read again.
            const auto k = static_cast<size_t>(pair - mPointParamIds.begin()) / 2;
            if (k >= static_cast<size_t>(n))
                return;
            const int size = PointSize();
            // Points are placed by their top-left corner, so the range is the width less one
            // point: width 440 and size 40 turn 0.25 into 100. The y value is flipped because 1
            // means the top.
            const int x = static_cast<int>(static_cast<float>(getWidth() - size) * FractionOf(mPointParamIds[2 * k]));
            const int y = static_cast<int>(static_cast<float>(getHeight() - size) *
                                           (1.0f - FractionOf(mPointParamIds[2 * k + 1])));
            DeprecatedBasicPoint& point = *mPoints[k];
            // Nothing has moved on screen, so the other points and the path stay as they are.
            if (point.getPosition() == juce::Point<int>(x, y))
                return;
            point.setTopLeftPosition(x, y);
            ConstrainAllPoints();
            UpdatePath();
        }
        if (paramId == mPointCountParamId)
        {
            IParameterController* controller = GetParamController(paramId);
            // More points than pairs would have no parameters to write to.
            const int c = std::min(controller != nullptr ? controller->GetItemIndex() : 0, mMaxPoints);
            // The two end points cannot be removed, so a count below 2 is ignored. An unchanged
            // count returns before the reset, which would discard the present positions.
            if (c < 2 || c == n)
                return;
            ResetPoints();
            // The ends exist after the reset, so a count of 5 adds 3 points. They start in the
            // bottom right corner until their own parameters place them.
            for (int i = 0; i < c - 2; ++i)
                AddPoint(1.0f, 1.0f);
            UpdatePath();
        }
    });
}

// The reverse of OnParamValueChanged: pixel positions become fractions of the free space. The room
// check comes first because both divisions need a free width and height above zero.
void DeprecatedVelocityCurveEditor::WritePointsToParameters()
{
    if (!HasRoom())
        return;
    const int n = GetNbPoints();
    const int size = PointSize();
    const auto roomX = static_cast<float>(getWidth() - size);
    const auto roomY = static_cast<float>(getHeight() - size);
    // The count is written as a share of the maximum, so 8 points of 32 give 0.25. A list without
    // pairs has a maximum of 0 and must not be divided by.
    SetParamValueById(mPointCountParamId, false,
                      mMaxPoints == 0 ? 0.0f : static_cast<float>(n) / static_cast<float>(mMaxPoints));
    // The second condition ends the loop at the last complete pair, so points beyond the parameter
    // list are not written.
    for (size_t i = 0; i < static_cast<size_t>(n) && 2 * i + 1 < mPointParamIds.size(); ++i)
    {
        SetParamValueById(mPointParamIds[2 * i], false, static_cast<float>(mPoints[i]->getX()) / roomX);
        SetParamValueById(mPointParamIds[2 * i + 1], false, 1.0f - static_cast<float>(mPoints[i]->getY()) / roomY);
    }
}

// The base class moves the point first, so the parameters receive the position it settled on and
// not the one asked for.
void DeprecatedVelocityCurveEditor::OnPointMoved(int index, juce::Point<int> position)
{
    DeprecatedBasicCurveEditor::OnPointMoved(index, position);
    WritePointsToParameters();
}

// Only a popup click can change the chain here. All pairs are written afterwards, since removing a
// point shifts the index of those behind it.
void DeprecatedVelocityCurveEditor::OnPointClicked(int index, const juce::MouseEvent& event)
{
    if (!event.mods.isPopupMenu())
        return;
    DeprecatedBasicCurveEditor::OnPointClicked(index, event);
    WritePointsToParameters();
}

void DeprecatedVelocityCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    DeprecatedBasicCurveEditor::mouseDown(event);
    // Written after the base class has handled the click, so that a point it added is included.
    if (event.mods.isLeftButtonDown())
        GuardGui(*this, "mouseDown", [&] { WritePointsToParameters(); });
}

// Returns the curve in the scale LoadNormalisedPoints takes, with y = 1 at the top. The list is
// empty while there is no room, so callers must not count on two points.
DeprecatedVelocityCurveEditor::Points DeprecatedVelocityCurveEditor::GetNormalisedPoints() const
{
    Points points;
    if (!HasRoom())
        return points;
    const int size = PointSize();
    const auto roomX = static_cast<float>(getWidth() - size);
    const auto roomY = static_cast<float>(getHeight() - size);
    for (const std::unique_ptr<DeprecatedBasicPoint>& p : mPoints)
        points.emplace_back(static_cast<float>(p->getX()) / roomX, 1.0f - static_cast<float>(p->getY()) / roomY);
    return points;
}

// Replaces the whole curve. Each check runs before the old points are deleted, so a refused list
// leaves the present curve untouched.
void DeprecatedVelocityCurveEditor::LoadNormalisedPoints(const Points& points)
{
    if (points.size() > static_cast<size_t>(mMaxPoints))
        throw CException("Velocity curve editor - Trying to load too many points", kSource, __LINE__);
    // The two end points always exist.
    if (points.size() < 2)
        throw CException("Velocity curve editor - Trying to load too few points", kSource, __LINE__);
    for (const auto& [x, y] : points)
        if (!std::isfinite(x) || !std::isfinite(y))
            throw CException("Velocity curve editor - Invalid point value", kSource, __LINE__);
    DeleteAllPoints();
    // AddPoint measures y from the top, so 0.75 is passed as 0.25. Constraining and the path
    // follow once for the whole chain, and only then are the parameters written.
    for (const auto& [x, y] : points)
        AddPoint(std::clamp(x, 0.0f, 1.0f), 1.0f - std::clamp(y, 0.0f, 1.0f));
    ConstrainAllPoints();
    UpdatePath();
    WritePointsToParameters();
    mModified = false;
}

void DeprecatedVelocityCurveEditor::PaintBackground(juce::Graphics& graphics)
{
    DeprecatedBasicCurveEditor::PaintBackground(graphics);
    // A marker takes its height from the segment between two points, so at least two are needed.
    if (GetNbPoints() >= 2)
        PaintMarkers(graphics);
}

// Draws a thin line for each running marker, from the curve at that velocity down to the bottom
// edge.
void DeprecatedVelocityCurveEditor::PaintMarkers(juce::Graphics& graphics)
{
    const int n = GetNbPoints();
    const int size = PointSize();
    const float half = static_cast<float>(size) * 0.5f;
    const auto h = static_cast<float>(getHeight());
    const auto room = static_cast<float>(getWidth() - size);
    for (size_t i = 0; i < static_cast<size_t>(kMarkers); ++i)
    {
        const int countdown = mVelocityCountdowns[i];
        if (countdown <= 0)
            continue;
        // Markers stay opaque down to 20 remaining ticks and then fade: 10 ticks left give an
        // alpha of 127.
        const int alpha = static_cast<float>(countdown) * 0.05f >= 1.0f
                              ? 255
                              : static_cast<int>(static_cast<float>(countdown) * 12.7998f);
        graphics.setColour(juce::Colour(kMarkerGrey, kMarkerGrey, kMarkerGrey, static_cast<juce::uint8>(alpha)));
        // Velocities share the x scale of the point centres: width 440, size 40 and velocity 0.5
        // give 200 + 20 = 220.
        const auto mx = static_cast<float>(static_cast<int>(room * mVelocityValues[i] + static_cast<float>(size / 2)));
        // Looks for the first segment whose right end lies beyond the marker and falls back to the
        // last one. With two points the loop does not run and the only segment, 0, is used.
        int j = n - 2;
        for (int s = 0; s <= n - 3; ++s)
            if (static_cast<float>(mPoints[static_cast<size_t>(s + 1)]->getX()) + half > mx)
            {
                j = s;
                break;
            }
        const DeprecatedBasicPoint& a = *mPoints[static_cast<size_t>(j)];
        const DeprecatedBasicPoint& b = *mPoints[static_cast<size_t>(j + 1)];
        const int span = b.getX() - a.getX();
        // Two points sharing an x: the marker starts at the first one's height.
        const float t = span != 0 ? (mx - half - static_cast<float>(a.getX())) / static_cast<float>(span) : 0.0f;
        // Interpolates between the corners and adds half a point to reach the centre line: corners
        // at 100 and 60, t = 0.5 and a half size of 20 give 100.
        const float y = static_cast<float>(b.getY() - a.getY()) * t + (half + static_cast<float>(a.getY()));
        if (y < h)
            graphics.fillRect(mx, y, 1.0f, h - y);
    }
}

// Counts each marker down by one per tick, stopping at 0. The timer runs only while a marker is
// left, and the next velocity starts it again.
void DeprecatedVelocityCurveEditor::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        for (int& countdown : mVelocityCountdowns)
            if (countdown <= kMarkerTicks)
                countdown = std::max(countdown - 1, 0);
        if (std::accumulate(mVelocityCountdowns.begin(), mVelocityCountdowns.end(), 0) <= 0)
            stopTimer();
        // Also needed on the tick that stops the timer, or the last marker would stay on screen.
        repaint();
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateDeprecatedVelocityCurveEditor(const SWidgetArgs& args)
{
    return DeprecatedVelocityCurveEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
