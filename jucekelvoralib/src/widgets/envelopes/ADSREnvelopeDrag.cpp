// The ADSR editor's points under the mouse: a press opens one edit gesture per parameter the
// drag writes, each step turns the point's place back into times and a level, the release
// closes exactly the gestures opened.

#include "jucekelvoralib/src/widgets/envelopes/ADSREnvelope.h"

#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/envelopes/MousePrecision.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "basictools/StringUtils.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// What dragging each point writes: its time, the next stage's time (with shift) and its level.
struct SADSRPointRoles
{
    int mTime;
    int mNextTime;
    int mLevel;
};

// Indexed by point number. Row 0 only keeps the numbering aligned: the mouse handlers and
// GetParamInfos turn index 0 away before reading a row. Row 4 has no next stage, so mNextTime must
// be tested for -1 before it is used as a role.
constexpr SADSRPointRoles kADSRPointRoles[] = {
    {-1, -1, -1},
    {ADSREnvelope::kDelay, ADSREnvelope::kAttack, ADSREnvelope::kInitialPeak},
    {ADSREnvelope::kAttack, ADSREnvelope::kDecay, ADSREnvelope::kPeak},
    {ADSREnvelope::kDecay, ADSREnvelope::kRelease, ADSREnvelope::kSustain},
    {ADSREnvelope::kRelease, -1, ADSREnvelope::kReleaseLevel},
};
} // namespace

void ADSREnvelope::GuardedPointCall(const char* where, FunctionRef call)
{
    // When the call fails part way, the gestures it had already opened are ended here instead of
    // staying open until a mouse release.
    if (LoggedFailureOf(getName().toStdString(), where, call))
        CloseDragGestures();
}

void ADSREnvelope::OpenGesture(int role)
{
    if (!IsBound(role))
        return;
    // The id kept is the one BeginGestureOn returns, since that is what EndGestureOn receives
    // later. Write comes through here on each drag step, so the search keeps an id from being
    // listed, and ended, twice.
    const uint32_t id = BeginGestureOn(RoleId(role));
    if (std::find(mDragGestures.begin(), mDragGestures.end(), id) == mDragGestures.end())
        mDragGestures.push_back(id);
}

void ADSREnvelope::CloseDragGestures()
{
    // The list is emptied before the first gesture ends, so a nested call during EndGestureOn
    // finds nothing left to close. Each end is guarded on its own: one that fails does not leave
    // the others open.
    std::vector<uint32_t> open;
    open.swap(mDragGestures);
    for (const uint32_t id : open)
        LoggedFailureOf(getName().toStdString(), "end of edit", [&] { EndGestureOn(id); });
}

void ADSREnvelope::enablementChanged()
{
    SmartComponent::enablementChanged();
    // Disabling the editor in mid-drag ends the edit at once, without waiting for the mouse
    // release.
    if (!isEnabled())
        CloseDragGestures();
}

void ADSREnvelope::Write(int role, float value, bool notify)
{
    // Opening again here covers shift being pressed after the drag began, when the next stage's
    // time was not opened at the press. OpenGesture skips an unbound role but the write below does
    // not, so callers test IsBound first.
    OpenGesture(role);
    SetParamValueById(RoleId(role), notify, value);
}

void ADSREnvelope::EmitWritten(int role, float value)
{
    if (mParameterValueChangedWithParamIdSignal != nullptr)
        (*mParameterValueChangedWithParamIdSignal)(static_cast<int>(RoleId(role)), value);
}

void ADSREnvelope::OnPointDown(DraggablePoint* /*point*/, int index, juce::Point<int> /*position*/,
                               const juce::MouseEvent& event)
{
    if (index <= 0 || index >= kPointCount)
        return;
    GuardedPointCall("OnPointDown", [&] {
        // Ends whatever an earlier drag left open, so that the list holds this drag's gestures
        // alone.
        CloseDragGestures();
        mPressedPoint = index;
        const SADSRPointRoles& roles = kADSRPointRoles[index];
        OpenGesture(roles.mTime);
        OpenGesture(roles.mLevel);
        if (mShiftDragEnabled && event.mods.isShiftDown() && roles.mNextTime >= 0)
            OpenGesture(roles.mNextTime);
        // Points 1 to 4 are stored as 0, 0.333, 0.667 and 1, without notification and without a
        // gesture; the signal carries the same choice as a step from 0 to 3.
        if (IsBound(kEditedPoint))
        {
            // Three steps of a third reach 1.0000001: the last point must stay at 1.
            const float edited = std::min(1.0f, static_cast<float>(index - 1) * 0.33333334f);
            SetParamValueById(RoleId(kEditedPoint), false, edited);
            if (mDiscreteParameterValueChangedSignal != nullptr)
                (*mDiscreteParameterValueChangedSignal)(index - 1);
        }
        // Taken once, at the press, in the drawing area's coordinates: each drag step measures the
        // stage's length from where the previous point stood then.
        mDragAnchorX = static_cast<float>(PointCentre(index - 1).x - mMargin);
    });
}

void ADSREnvelope::OnPointDragged(DraggablePoint* /*point*/, int index, juce::Point<int> position,
                                  const juce::MouseEvent& event)
{
    if (index <= 0 || index >= kPointCount)
        return;
    GuardedPointCall("OnPointDragged", [&] { Drag(index, position, event); });
}

void ADSREnvelope::OnPointUp(DraggablePoint* /*point*/, int index, juce::Point<int> /*position*/,
                             const juce::MouseEvent& event)
{
    if (index <= 0 || index >= kPointCount)
        return;
    GuardedPointCall("OnPointUp", [&] {
        CloseDragGestures();
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseUp(this, event); });
    });
}

void ADSREnvelope::GetParamInfos(std::vector<SParamInfo>& infos)
{
    // The pressed point is not reset on release, so the infos keep describing the last point
    // taken.
    if (mPressedPoint <= 0 || mPressedPoint >= kPointCount)
    {
        IViewControlled::GetParamInfos(infos);
        return;
    }
    infos.clear();
    const SADSRPointRoles& roles = kADSRPointRoles[mPressedPoint];
    for (const int role : {roles.mTime, roles.mLevel})
    {
        if (!IsBound(role))
            continue;
        IParameterController* controller = GetParamControllerById(RoleId(role));
        SParamInfo info;
        info.mParamId = static_cast<int32_t>(RoleId(role));
        info.mName = controller->GetDisplayName();
        info.mValueText = controller->GetValueText();
        info.mValueString = StringUtils::FloatToString(controller->GetValue(), 6);
        info.mParamName = controller->GetName();
        infos.push_back(std::move(info));
    }
}

std::string ADSREnvelope::GetParamValueText(uint32_t paramId)
{
    IParameterController* controller = GetParamControllerById(paramId);
    const MappingTools::PotardMapping& mapping = controller->GetMapping();
    return PlainValueText(mapping, mapping.ToPlain(controller->GetValue()));
}

void ADSREnvelope::Drag(int i, juce::Point<int> centre, const juce::MouseEvent& event)
{
    // In the drawing area's coordinates from here on.
    const juce::Point<int> position = centre - juce::Point<int>(mMargin, mMargin);
    const int w = GetDrawingArea().getWidth();
    const float wf = static_cast<float>(w);
    const float h = static_cast<float>(GetDrawingArea().getHeight());
    const float n = static_cast<float>(Segments());
    const float span = wf - mSustainWidth;
    // The widest one stage can be. With 400 pixels, no sustain width and four segments, e is 100.
    const float e = span / n;
    const bool shift = mShiftDragEnabled && event.mods.isShiftDown();
    const int previous = PointCentre(i - 1).x - mMargin;
    const int next = i <= 3 ? PointCentre(i + 1).x - mMargin : w;
    // A collapsed editor has no width to share out.
    const auto fractionOf = [&](float pixels) { return span > 0.0f ? ClampToUnit(pixels * n / span) : 0.0f; };

    // The limit is tested before the lower bound, so it wins even if the previous point lies
    // beyond it, an order of bounds that std::clamp does not allow.
    const int limit = shift && i <= 3 ? next : w;
    int x = position.x >= limit ? limit : std::max(position.x, previous);
    float nextFraction = 0.0f;
    if (shift)
    {
        // With shift the two stages trade length, and neither may exceed e. For point 2 with its
        // neighbours at 100 and 260 and e = 100, x is held between 160 and 200.
        const int lower = std::clamp(i == 4 ? PointCentre(3).x - mMargin : next - static_cast<int>(e), 0, w);
        const int upper = std::clamp(previous + static_cast<int>(e), 0, w);
        x = x >= upper ? upper : std::max(x, lower);
        if (i <= 3)
            nextFraction = fractionOf(static_cast<float>(next - x));
    }
    const float offset = i == 4 && mSustainStyle == SustainStyle::kLine ? mSustainWidth : 0.0f;
    // In that example x = 180 with the anchor at 100 gives 80 · 4 / 400 = 0.8 of the longest
    // stage.
    float fraction = fractionOf(static_cast<float>(x) - offset - mDragAnchorX);

    mDraggedIndex = i;
    // Computed before the flip for rates below, while the fraction still grows with the distance
    // from the previous point.
    mLastDragX = mMargin + static_cast<int>(static_cast<float>(previous) + 0.25f * wf * fraction);
    mLastDragEvent = std::make_unique<juce::MouseEvent>(event);

    if (mUsingRates)
    {
        // A rate falls as the stage gets longer, so 0.8 of the longest stage is written as 0.2.
        fraction = 1.0f - fraction;
        nextFraction = 1.0f - nextFraction;
    }
    const float pointHeight = static_cast<float>(mPoints[static_cast<size_t>(i)]->getHeight());
    const float levelSpan = LevelSpan(pointHeight);
    // y grows downwards, so the level is counted up from the bottom edge. With h = 200, a span of
    // 160 and y = 80 it is 120 / 160 = 0.75; a point dragged past either end stays at 0 or 1.
    const float level = levelSpan > 0.0f ? ClampToUnit((h - static_cast<float>(position.y)) / levelSpan) : 0.0f;

    const SADSRPointRoles& roles = kADSRPointRoles[i];
    // In linear time the fraction is a share of the maximum plain value and has to be converted to
    // a knob position; otherwise it is the knob position itself.
    const auto knob = [&](int role, float f) { return mLinearTime ? PositionOfFraction(role, f) : f; };
    if (IsBound(roles.mTime))
    {
        const float t = knob(roles.mTime, fraction);
        const bool withNext = shift && roles.mNextTime >= 0 && IsBound(roles.mNextTime);
        float nt = 0.0f;
        if (withNext)
        {
            nt = knob(roles.mNextTime, nextFraction);
            Write(roles.mNextTime, nt, false);
            UpdatePixelValue(roles.mNextTime);
        }
        // The last point has no next stage to hold still: its time is written as without shift.
        if (shift && i <= 3)
        {
            // Written without notification, so the pixel value and the point are brought up to
            // date by hand. Moving only this point is what keeps the following ones in place.
            Write(roles.mTime, t, false);
            UpdatePixelValue(roles.mTime);
            PlacePoints(roles.mTime, true);
        }
        else
            Write(roles.mTime, t, true);
        // In a shift drag the signals go out once both times are stored, so a receiver reading the
        // other stage's time gets its new value.
        EmitWritten(roles.mTime, t);
        if (withNext)
            EmitWritten(roles.mNextTime, nt);
    }
    if (IsBound(roles.mLevel))
    {
        Write(roles.mLevel, level, true);
        EmitWritten(roles.mLevel, level);
    }
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseDrag(this, event); });
}
} // namespace JuceKelvoraLib
