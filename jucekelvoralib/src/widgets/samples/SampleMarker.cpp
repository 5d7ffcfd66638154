// The sample marker's construction from the layout, its slots, and how it keeps its four
// positions within each other as parameters change.

#include "jucekelvoralib/src/widgets/samples/SampleMarker.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/samples/SampleWidgetNames.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace JuceKelvoraLib
{
namespace MarkerNames = SampleWidgetNames;

namespace SampleMarkerParts
{
// The position is the role number, and the constructor matches names by it. The first four are the
// markers, whose numbers also index mPositions and mHandles, so the order must stay that of the
// class's roles.
constexpr std::string_view kRoleNames[SampleMarker::kRoleCount] = {
    MarkerNames::kSampleStartParam, MarkerNames::kSampleEndParam,   MarkerNames::kLoopStartParam,
    MarkerNames::kLoopEndParam,     MarkerNames::kLoopActiveParam,  MarkerNames::kTunePositionParam,
    MarkerNames::kFeedbackParam};

// Each bound id with its name: a "multiple_params" child without a title has none.
std::vector<std::string> NamesPerId(const SParameterAttribute& record, size_t count)
{
    // Always as long as the id list, so names and ids can be walked with one index; entries
    // without a title stay empty.
    std::vector<std::string> names(count);
    // Without an id list the parameter came as a single one, and its name stands in mName.
    if (record.mParamIds.empty())
    {
        if (count == 1)
            names[0] = record.mName;
        return names;
    }
    // mParamNames holds titles only, so two cursors run along the ids. With three ids, untitled
    // entry 1 and the titles "a" and "b", the result is "a", empty, "b". Were the gap not skipped,
    // "b" would land on the wrong parameter. The untitled positions must be in ascending order, as
    // the cursor never goes back.
    size_t untitled = 0;
    size_t text = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (untitled < record.mUntitledEntries.size() && record.mUntitledEntries[untitled] == i)
        {
            ++untitled;
            continue;
        }
        if (text < record.mParamNames.size())
            names[i] = record.mParamNames[text++];
    }
    return names;
}

SSampleMarkerSettings ReadSettings(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    SSampleMarkerSettings settings;
    // Refuses non-finite and too large values with the builder's texts; a negative count of
    // frames keeps no distance.
    settings.mMinLoopFrames =
        std::max(0, Utils::CheckAttributeRange<int>(std::string(MarkerNames::kMinLoopW), node, style, 0,
                                                    shared.mConstants, INT_MAX));
    // A share of the widget's height: the default 0.15 gives handles of 30 pixels in a widget 200
    // pixels high.
    const float ratio = Utils::GetFloatAttribute(std::string(MarkerNames::kMarkerHeightRatio), node, style, 0.15f,
                                                 shared.mConstants, FLT_MAX);
    // Non-finite handles would make every hover distance and vertex non-finite.
    if (!std::isfinite(ratio) || ratio < 0.0f)
        throw CException("attribute " + std::string(MarkerNames::kMarkerHeightRatio) +
                             " must be finite and not negative: " + std::to_string(ratio) + " for component " + name,
                         __FILE__, __LINE__);
    settings.mHeightRatio = ratio;
    KColour* colours = CSingleton<KColour>::Instance();
    // The colours the settings object starts with serve as fallbacks, so an attribute that is not
    // given leaves them as they are.
    const auto colour = [&](std::string_view attribute, juce::Colour fallback) {
        return colours->GetColourAttributeOr(std::string(attribute), node, style, fallback, shared);
    };
    const auto flag = [&](std::string_view attribute, bool fallback) {
        return Utils::GetBoolAttribute(std::string(attribute), node, style, fallback, shared.mConstants);
    };
    settings.mSampleColour = colour(MarkerNames::kSampleMarkerColor, settings.mSampleColour);
    settings.mLoopColour = colour(MarkerNames::kLoopMarkerColor, settings.mLoopColour);
    settings.mFillOutside = flag(MarkerNames::kFillOutsideMarkers, true);
    settings.mHideLoopWhenInactive = flag(MarkerNames::kHideLoopMarkersWhenUnactive, false);
    settings.mPreserveLoopSize = flag(MarkerNames::kPreserveLoopSize, false);
    settings.mWithBottomLine = flag(MarkerNames::kWithBottomLine, false);
    settings.mHoverColour = colour(MarkerNames::kMarkerHoverColor, settings.mHoverColour);
    settings.mLoopFillColour = colour(MarkerNames::kLoopFillColor, settings.mLoopFillColour);
    // Any text other than the full shape's name selects the half shape.
    settings.mFullLoopShape = Utils::GetStringAttribute(std::string(MarkerNames::kLoopMarkersShape), node, style,
                                                        shared.mStringConstants, "half") == MarkerNames::kFullShape;
    return settings;
}
} // namespace SampleMarkerParts

SampleMarker::SampleMarker(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& ids, const std::vector<std::string>& names,
                           const SSampleMarkerSettings& settings)
    : DeclarativeUI::SmartComponent(name), IViewControlled(generator, ids, this), mSettings(settings)
{
    // -1 marks a role without a parameter; GetRoleId reports it as unbound, and it can never equal
    // a valid parameter index.
    mRoles.fill(-1);
    // Stores positions in the id list, not ids. When two parameters carry the same role name, the
    // later one wins.
    for (size_t i = 0; i < names.size() && i < ids.size(); ++i)
        for (int role = 0; role < kRoleCount; ++role)
            if (names[i] == SampleMarkerParts::kRoleNames[role])
                mRoles[static_cast<size_t>(role)] = static_cast<int32_t>(i);
    // In marker order: sample start and end share one colour, loop start and end the other.
    mMarkerColours = {settings.mSampleColour, settings.mSampleColour, settings.mLoopColour, settings.mLoopColour};
    RegisterSlotsAndSignal();
    // The root view's OpenGL pass draws it.
    mOpenGLRendered = true;
    // The handles are rebuilt in place: each keeps its one triangle.
    for (std::vector<GLUtils::Triangle>& handle : mHandles)
        handle.resize(1);
    mQuads.reserve(16);
    // Gives the handles defined corners from the start; LayoutChildren computes them again once
    // the size is known.
    RebuildHandles();
}

SampleMarker::~SampleMarker()
{
    // A marker deleted mid-drag leaves no edit open in the host.
    GuardGui(*this, "~SampleMarker", [&] { EndAllGestures(); });
}

SampleMarker* SampleMarker::Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const SParameterAttribute record = DeclarativeUI::ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    std::vector<uint32_t> ids = record.mParamIds;
    // Falls back to the single parameter when no list was given; an id with all bits set means
    // there is none.
    if (ids.empty() && record.mParamId != 0xFFFFFFFFu)
        ids.push_back(record.mParamId);
    if (ids.empty())
        throw CException("Missing parameters for component '" + name + "' ", __FILE__, __LINE__);
    const std::vector<std::string> names = SampleMarkerParts::NamesPerId(record, ids.size());
    const SSampleMarkerSettings settings = SampleMarkerParts::ReadSettings(node, name, shared);
    // Parameters and settings are read before the widget is created, so an exception from them
    // leaves nothing to release. The caller takes ownership.
    return new SampleMarker(name, shared.mBuilder, ids, names, settings);
}

void SampleMarker::RegisterSlotsAndSignal()
{
    using namespace DeclarativeUI;
    // Copied into every slot's lambda, because the slots live on after this function has returned.
    const auto guarded = [this](const char* where, auto&& call) { GuardGui(*this, where, call); };
    RegisterSlot(std::string(MarkerNames::kNewZoom), e_void_double_double,
                 SlotOf<e_void_double_double>([this, guarded](double length, double start) {
                     guarded("NewZoom", [&] { NewZoom(length, start); });
                 }));
    RegisterSlot(std::string(MarkerNames::kMarkerChanged), e_void_int_float,
                 SlotOf<e_void_int_float>([this, guarded](int paramId, float value) {
                     // Goes straight to SetMarkerValue, past the lock that OnParamValueChanged
                     // observes. The value is unforced, so the parameter is written only if it had
                     // to be corrected.
                     guarded("MarkerChanged", [&] {
                         SetMarkerValue(static_cast<uint32_t>(paramId), false, value);
                         repaint();
                     });
                 }));
    // Listed in the order of the marker numbers, with the last entry standing for kNoMarker; the
    // loop below passes its index on as the hovered marker.
    const std::string_view hovers[] = {MarkerNames::kTrimStartHover, MarkerNames::kTrimEndHover,
                                       MarkerNames::kLoopStartHover, MarkerNames::kLoopEndHover,
                                       MarkerNames::kNoHover};
    for (int marker = 0; marker <= kNoMarker; ++marker)
        RegisterSlot(std::string(hovers[marker]), e_void_void, SlotOf<e_void_void>([this, guarded, marker] {
                         guarded("Hover", [&] { SetHovered(marker); });
                     }));
    RegisterSlot(std::string(MarkerNames::kLockUpdate), e_void_int,
                 SlotOf<e_void_int>([this, guarded](int locked) {
                     // While locked, parameter changes still move the drawn positions, but they
                     // are no longer corrected against each other.
                     guarded("LockUpdate", [&] { mUpdateLocked = locked != 0; });
                 }));
    RegisterSlot(std::string(MarkerNames::kSampleLength), e_void_int, SlotOf<e_void_int>([this, guarded](int frames) {
                     guarded("SampleLength", [&] { SetSampleLength(frames); });
                 }));
    RegisterSlot(std::string(MarkerNames::kSendOptimalZoom), e_void_void, SlotOf<e_void_void>([this, guarded] {
                     guarded("SendOptimalZoom", [&] {
                         // Sends length and start in the order NewZoom takes them: a sample from
                         // 0.2 to 0.7 asks for length 0.5 from 0.2.
                         mOptimalZoom(static_cast<double>(mPositions[kSampleEnd] - mPositions[kSampleStart]),
                                      static_cast<double>(mPositions[kSampleStart]));
                     });
                 }));
    RegisterSignal(std::string(MarkerNames::kOptimalZoom), e_void_double_double, &mOptimalZoom);
}

bool SampleMarker::GetRoleId(int role, uint32_t& id) const
{
    // Two reasons give false: the role has no parameter, or its position lies outside the
    // controlled list. The caller's id is left untouched then.
    const int32_t index = mRoles[static_cast<size_t>(role)];
    if (index < 0 || static_cast<size_t>(index) >= GetControlledParams().size())
        return false;
    id = GetControlledParams()[static_cast<size_t>(index)].mParamId;
    return true;
}

void SampleMarker::SetHovered(int marker)
{
    mHovered = marker;
    repaint();
}

void SampleMarker::NewZoom(double length, double start)
{
    // A zero, negative or non-finite length has no mapping to the screen.
    if (!std::isfinite(length) || !std::isfinite(start) || length <= 0.0)
        return;
    mZoomLength = static_cast<float>(length);
    mZoomStart = static_cast<float>(start);
    // Tested again after narrowing to float: a length of 1e-60 passes as a double but becomes 0,
    // and a huge one becomes infinite. The view then falls back to the whole sample.
    if (!std::isfinite(mZoomLength) || mZoomLength <= 0.0f || !std::isfinite(mZoomStart))
    {
        mZoomLength = 1.0f;
        mZoomStart = 0.0f;
    }
    OnZoomApplied();
    // The handles hold screen coordinates, so each change of the zoom makes them out of date.
    RebuildHandles();
    repaint();
}

void SampleMarker::SetSampleLength(int frames)
{
    // Turns frames into a share of the sample: 441 frames of 44100 give 0.01. A minimum longer
    // than the sample is capped at 1, and an unknown length asks for no gap. The markers
    // themselves are not moved here; the new gap counts from the next correction on.
    mMinGap = frames < 1 ? 0.0f
                         : std::min(static_cast<float>(mSettings.mMinLoopFrames) / static_cast<float>(frames), 1.0f);
}

float SampleMarker::X(float position) const
{
    // With margin 10, width 400 and a zoom of length 0.5 from 0.25, position 0.5 lands at 10 +
    // 0.25 / 0.5 * 400 = 210. Positions outside the zoom give coordinates outside the drawing
    // width. NewZoom lets no zero length through to this division.
    return mMarginX + (position - mZoomStart) / mZoomLength * mDrawWidth;
}

int SampleMarker::GetMarginX(float& margin, int, int)
{
    // No margin: at full zoom, positions 0 and 1 fall on the widget's left and right edges.
    margin = 0.0f;
    return 0;
}

void SampleMarker::LayoutChildren()
{
    GuardGui(*this, "LayoutChildren", [&] {
        // The margin has to be known first, since the drawing width is what remains between both
        // margins: 420 pixels with a margin of 10 leave 400.
        GetMarginX(mMarginX, getWidth(), getHeight());
        mDrawWidth = static_cast<float>(getWidth()) - 2.0f * mMarginX;
        RebuildHandles();
    });
}

void SampleMarker::RebuildHandles()
{
    for (int marker = 0; marker < kMarkerCount; ++marker)
        RebuildHandle(marker);
}

void SampleMarker::RebuildHandle(int marker)
{
    const auto h = static_cast<float>(getHeight());
    const float r = mSettings.mHeightRatio;
    const float x = X(mPositions[static_cast<size_t>(marker)]);
    // Serves as both the height and the depth of a handle, so handles scale with the widget's
    // height and not with its width.
    const float rh = r * h;
    // Height of a loop handle's tip. At height 200 and ratio 0.15 the full shape puts it at 185,
    // halfway up the handle; the half shape puts it at 200, on the bottom edge.
    const float y3 = mSettings.mFullLoopShape ? (1.0f - r / 2.0f) * h : h;
    // Overwrites the one triangle that the constructor made room for; the list must not be empty
    // here.
    GLUtils::Triangle& t = mHandles[static_cast<size_t>(marker)][0];
    switch (marker)
    {
    // Sample handles hang from the top edge and loop handles stand on the bottom edge, so they
    // stay apart even at equal positions. Start handles point right and end handles left, towards
    // the range between them.
    case kSampleStart:
        t = {{x, rh}, {x + rh, rh / 2.0f}, {x, 0.0f}};
        break;
    case kSampleEnd:
        t = {{x, rh}, {x - rh, rh / 2.0f}, {x, 0.0f}};
        break;
    case kLoopStart:
        t = {{x, (1.0f - r) * h}, {x, h}, {x + rh, y3}};
        break;
    default:
        t = {{x, (1.0f - r) * h}, {x, h}, {x - rh, y3}};
        break;
    }
}

void SampleMarker::Write(int marker, float value, bool notify)
{
    uint32_t id = 0;
    // An unbound role has no parameter of its own: writing through id -1 would reach another one.
    if (!GetRoleId(marker, id))
        return;
    // An edit that is already open belongs to whoever began it and must not be closed here.
    const bool open = std::find(GetOpenGestures().begin(), GetOpenGestures().end(), id) != GetOpenGestures().end();
    // During a drag the edit is left open, so that the whole movement reaches the host as one edit
    // and not as one per step.
    if (mDragging || open)
    {
        BeginGestureOn(id);
        SetParamValueById(id, notify, value);
        return;
    }
    // Outside a drag each write is a complete edit of its own.
    BeginGestureOn(id);
    SetParamValueById(id, notify, value);
    EndGestureOn(id);
}

void SampleMarker::Move(int marker, float value, bool notify)
{
    // Position and handle are updated before the parameter is written, so code that reacts to the
    // write already finds the new state. The value is taken as it is; keeping it in range is up to
    // the caller.
    mPositions[static_cast<size_t>(marker)] = value;
    RebuildHandle(marker);
    Write(marker, value, notify);
}

void SampleMarker::Push(int marker, float value, bool bySampleMarker)
{
    // Remembers that a sample marker shoved the loop while it was switched off, which OnLoopActive
    // uses when the loop comes back. A push with the loop active takes the mark away again.
    if (bySampleMarker)
        mLoopPushedWhileInactive = !mLoopActive;
    Move(marker, value, false);
}

void SampleMarker::ReadPositions()
{
    for (int marker = 0; marker < kMarkerCount; ++marker)
    {
        uint32_t id = 0;
        // A marker without a parameter keeps the position it had.
        if (!GetRoleId(marker, id))
            continue;
        mPositions[static_cast<size_t>(marker)] = GetParamController(id)->GetValue();
        RebuildHandle(marker);
    }
}

void SampleMarker::SetMarkerValue(uint32_t paramId, bool forced, float value)
{
    // Non-finite values are dropped because the comparisons below could not bring them into range.
    const int32_t index = GetParamIdxFromId(paramId);
    if (index < 0 || !std::isfinite(value))
        return;
    const auto at = [this](int marker) { return mPositions[static_cast<size_t>(marker)]; };
    // Stays kNoMarker for a parameter that is not one of the four positions; the switch then only
    // repaints.
    int marker = kNoMarker;
    for (int m = 0; m < kMarkerCount; ++m)
        if (mRoles[static_cast<size_t>(m)] == index)
            marker = m;
    float v = value;
    switch (marker)
    {
    case kSampleStart:
    {
        // The start stays one gap before the end, but not below 0: with the end at 0.5 and a gap
        // of 0.1, a value of 0.45 becomes 0.4.
        const float u = at(kSampleEnd) - mMinGap > 0.0f ? at(kSampleEnd) - mMinGap : 0.0f;
        v = value < 0.0f ? 0.0f : std::min(value, u);
        // Loop markers left behind the new start are taken along to it, which keeps the loop
        // inside the sample range.
        if (at(kLoopStart) < v)
            Move(kLoopStart, v, false);
        if (at(kLoopEnd) < v)
            Move(kLoopEnd, v, false);
        break;
    }
    case kSampleEnd:
    {
        // Mirror of the start: with the start at 0.5 and a gap of 0.1, a value of 0.55 becomes
        // 0.6. Close to the right end the bound is capped at 1, and the gap gives way.
        const float l = std::min(at(kSampleStart) + mMinGap, 1.0f);
        v = value < l ? l : std::min(value, 1.0f);
        if (at(kLoopEnd) > v)
            Move(kLoopEnd, v, false);
        if (at(kLoopStart) > v)
            Move(kLoopStart, v, false);
        break;
    }
    case kLoopStart:
        // The outer limit is applied last and wins over the gap. With the sample start at 0.25,
        // the loop end at 0.3 and a gap of 0.1, a value of 0.28 is first cut to 0.2 and then
        // raised to 0.25.
        v = std::max(at(kSampleStart), std::min(value, at(kLoopEnd) - mMinGap));
        break;
    case kLoopEnd:
        // The same the other way round: the sample end wins when the gap would push the loop end
        // beyond it.
        v = std::min(at(kSampleEnd), std::max(value, at(kLoopStart) + mMinGap));
        break;
    default:
        repaint();
        return;
    }
    mPositions[static_cast<size_t>(marker)] = v;
    RebuildHandle(marker);
    // A value accepted unchanged is not written back, so a parameter's own change is not echoed to
    // it. Only a corrected or a forced value goes out.
    if (v != value || forced)
        Write(marker, v, false);
    repaint();
}

void SampleMarker::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        const int32_t index = GetParamIdxFromId(paramId);
        if (index < 0)
            return;
        const float value = GetParamController(paramId)->GetValue();
        // An unbound role holds -1 and cannot match, since negative indices have already been
        // turned away.
        if (index == mRoles[kLoopActive])
        {
            OnLoopActive(value);
            return;
        }
        if (index == mRoles[kFeedback] || index == mRoles[kTunePosition])
        {
            (index == mRoles[kFeedback] ? mFeedbackPosition : mTunePosition) = value;
            repaint();
            return;
        }
        // Reads every bound position, even under the lock, so that the drawing follows the
        // parameters and the correction below starts from current neighbours.
        ReadPositions();
        if (mUpdateLocked)
            return;
        // The correction writes parameters, and the notices of those writes arrive here again.
        // Under the lock they only refresh the positions instead of starting a further correction.
        mUpdateLocked = true;
        SetMarkerValue(paramId, false, value);
        mUpdateLocked = false;
        // Never below the smallest gap: a loop from 0.25 to 0.25 with a gap of 0.01 counts as
        // 0.01. A locked change does not get this far and leaves the size alone.
        mLoopSize = std::max(mPositions[kLoopEnd] - mPositions[kLoopStart], mMinGap);
        repaint();
    });
}

void SampleMarker::OnLoopActive(float value)
{
    // The former state is needed to tell switching on from a repeated notice that the loop is
    // active.
    const bool wasActive = mLoopActive;
    mLoopActive = value > 0.0f;
    // If the loop was hidden and was pushed by a sample marker meanwhile, it reopens over the
    // whole sample: with the sample from 0.2 to 0.8 the loop becomes 0.2 to 0.8. In all other
    // cases it returns where it was.
    if (mSettings.mHideLoopWhenInactive && !wasActive && mLoopPushedWhileInactive && mLoopActive)
    {
        // Locked: the notices of the first write must not correct the loop against the old
        // loop end.
        const bool locked = mUpdateLocked;
        mUpdateLocked = true;
        Move(kLoopStart, mPositions[kSampleStart], true);
        Move(kLoopEnd, mPositions[kSampleEnd], true);
        // Puts back the former state, not simply false, as a LockUpdate from outside may still be
        // in force.
        mUpdateLocked = locked;
        // Cleared so that the next switching on keeps the loop, unless it is pushed again.
        mLoopPushedWhileInactive = false;
        uint32_t id = 0;
        // With both ends written, the loop start is checked once against the new loop end and the
        // gap, which could not be done halfway. Under an outer lock the check is left out.
        if (!locked && GetRoleId(kLoopStart, id))
        {
            mUpdateLocked = true;
            SetMarkerValue(id, false, mPositions[kLoopStart]);
            mUpdateLocked = locked;
        }
        mLoopSize = std::max(mPositions[kLoopEnd] - mPositions[kLoopStart], mMinGap);
    }
    repaint();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSampleMarker(const SWidgetArgs& args)
{
    // The caller takes over the new component.
    return SampleMarker::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
