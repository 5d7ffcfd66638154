// The ADSR editor's construction from its element, its status and slots, and the layout that
// turns the parameters into point positions.

#include "jucekelvoralib/src/widgets/envelopes/ADSREnvelope.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// A pixel value as a whole pixel; values never computed (the largest float) count as 0.
int Whole(float value)
{
    // 1e9 lies inside the int range, so the cast below is defined for whatever passes; NaN and
    // infinities count as 0 too.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9f)
        return 0;
    return static_cast<int>(value);
}

// Changes one axis only, so PlacePoints can set a point's x from a time and its y from a level in
// either order. The half is a whole number: a 9-pixel point centred on 100 starts at 96.
void CentreOnX(DraggablePoint& point, int x)
{
    point.setTopLeftPosition(x - point.getWidth() / 2, point.getY());
}

void CentreOnY(DraggablePoint& point, int y)
{
    point.setTopLeftPosition(point.getX(), y - point.getHeight() / 2);
}
} // namespace

const std::vector<std::string>& ADSREnvelope::ExpectedNames()
{
    static const std::vector<std::string> names{
        "attack",  "decay",       "sustain",      "release",
        "delay",   "att_curve",   "dec_curve",    "rel_curve",
        "peak",    "initialPeak", "releaseLevel", "feedback_current_phase",
        "feedback_phase_position", "edited_point"};
    return names;
}

ADSREnvelope::ADSREnvelope(const std::string& name, IParameterControllerGenerator* generator,
                           ParamAttributesWithExpectedNames&& parameters, bool shiftDragEnabled)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, parameters),
      mShiftDragEnabled(shiftDragEnabled)
{
    // These four have to be bound. The other roles are optional: LayoutChildren gives an unbound
    // peak the full level and the rest 0.
    for (int role : {kAttack, kDecay, kSustain, kRelease})
        ThrowMissingParameter(name, static_cast<size_t>(role));
    RegisterSlotsAndSignals();
    mHasDelay = IsBound(kDelay);
    // The largest float marks a value not computed yet: Whole reads it as 0, and the first real
    // value counts as a change in UpdatePixelValue.
    mPixelValues.fill(std::numeric_limits<float>::max());
    mPointAttributes.mShadow = true;
    // Point 0 is the start, 1 the end of the delay with the initial peak, 2 the end of the attack
    // with the peak, 3 the end of the decay with the sustain level, 4 the end of the release. The
    // index also goes to the point itself.
    for (int i = 0; i < kPointCount; ++i)
    {
        mPoints[static_cast<size_t>(i)] =
            std::make_unique<DraggablePoint>("Point " + std::to_string(i), this, i, juce::Point<int>{});
        addChildComponent(*mPoints[static_cast<size_t>(i)]);
    }
    for (int i = 2; i < kPointCount; ++i)
        mPoints[static_cast<size_t>(i)]->setVisible(true);
    mPoints[1]->setVisible(mHasDelay || IsBound(kInitialPeak));
    mPoints[0]->setVisible(false);
    mPoints[0]->setEnabled(false);
}

ADSREnvelope::~ADSREnvelope()
{
    // The host must see the end of a drag cut short by the editor going away.
    CloseDragGestures();
    // The points belong to mPoints, not to the component tree, so they are taken out of the tree
    // before being destroyed.
    removeAllChildren();
    for (int i = kPointCount - 1; i >= 0; --i)
        mPoints[static_cast<size_t>(i)].reset();
}

void ADSREnvelope::RegisterSlotsAndSignals()
{
    // Envelopes in the signal count from 0 and mIndex from 1: envelope 0 reaches the editor with
    // index 1. An editor without an index holds -1, which no envelope number from 0 up matches.
    RegisterSlot("adsrenvelope_status", e_void_int_int, SlotOf<e_void_int_int>([this](int envelope, int status) {
                     if (mIndex == envelope + 1)
                         GuardGui(*this, "adsrenvelope_status", [&] { SetStatus(status); });
                 }));
    // Signal and slot form a question and an answer: LastPtPositionAsked makes the editor send
    // SendLastPtPosition, provided its status and visibility allow it.
    RegisterSignal("SendLastPtPosition", e_void_double, &mSendLastPtPosition);
    RegisterSlot("LastPtPositionAsked", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "LastPtPositionAsked", [&] { EmitLastPointPosition(); });
                 }));
}

ADSREnvelope* ADSREnvelope::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const bool shiftDrag = Utils::GetBoolAttribute("shift-drag-enable", node, style, false, shared.mConstants);
    ParamAttributesWithExpectedNames parameters{ExpectedNames(), record.mParamNames, record.mParamIds};
    // Held by a smart pointer until the end because ReadAttributes throws on a bad sustain-size or
    // margin; the half-built editor is then destroyed. The caller owns what release returns.
    auto envelope = std::make_unique<ADSREnvelope>(name, shared.mBuilder, std::move(parameters), shiftDrag);
    envelope->ReadAttributes(node, shared);
    ParametersAttributes::InitViewControlled(node, name, shared, record, *envelope, false);
    ParametersAttributes::ApplyTooltipOptions(record, envelope.get(), *envelope, shared);
    return envelope.release();
}

void ADSREnvelope::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    const std::string name = getName().toStdString();
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto flag = [&](const char* attribute, bool& field, bool fallback) {
        field = Utils::GetBoolAttribute(attribute, node, style, fallback, shared.mConstants);
    };
    const std::pair<bool, double> index = Utils::EvaluateNumericAttribute("index", node, style, shared.mConstants);
    // Only a finite value within the int range is cast, with its fraction dropped; anything else
    // counts as no index.
    mIndex = index.first && std::isfinite(index.second) && std::fabs(index.second) < 2147483647.0
                 ? static_cast<int>(index.second)
                 : -1;
    const std::string sustainStyle = Utils::GetStringAttribute("sustain-style", node, style, shared.mStringConstants, "none");
    mSustainStyle = sustainStyle == "img" ? SustainStyle::kImage
                    : sustainStyle == "line" ? SustainStyle::kLine
                                             : SustainStyle::kNone;
    mSustainSize = 0.0f;
    if (mSustainStyle == SustainStyle::kLine)
    {
        // Measured in segments, not pixels; LayoutChildren turns it into a width. The check is a
        // negated range so that NaN is refused as well.
        const double size = Utils::GetDoubleAttribute("sustain-size", node, style, shared.mConstants, 1.0,
                                                      std::numeric_limits<double>::max());
        // At the segment count or more the time segments would have no width left to share.
        if (!(size >= 0.0 && size < Segments()))
            THROW_EXCEPTION(name + ": attribute sustain-size too big: " + std::to_string(size) + " (max " +
                            std::to_string(Segments()) + " excluded)");
        mSustainSize = static_cast<float>(size);
    }
    const std::pair<bool, double> margin = Utils::EvaluateNumericAttribute("margin", node, style, shared.mConstants);
    // At most a quarter of a side of any sensible editor; a negative margin would draw outside it.
    if (margin.first && !(margin.second >= 0.0 && margin.second <= 1000.0))
        THROW_EXCEPTION(name + ": attribute margin out of range: " + std::to_string(margin.second));
    // The fraction is dropped, so 0.9 becomes 0, and 0 also tells LevelSpan to keep room for half
    // a point at the top.
    mMargin = margin.first ? static_cast<int>(margin.second) : 0;
    flag("using-rates", mUsingRates, false);
    flag("linear-time", mLinearTime, true);
    flag("draw-glow", mDrawGlow, true);
    flag("fill-below", mFillBelow, true);
    flag("pretty-alpha", mPrettyAlpha, false);
    KColour* colours = CSingleton<KColour>::Instance();
    mDefaultColour = colours->GetColourAttributeOr("default-color", node, style, mDefaultColour, shared);
    mHighlightColour = colours->GetColourAttributeOr("hl-color", node, style, mHighlightColour, shared);
    if (Utils::FindAttribute("fake-decay-release-curve", node, style) != nullptr)
        mFakeCurve = static_cast<float>(Utils::GetDoubleAttribute("fake-decay-release-curve", node, style,
                                                                  shared.mConstants, 10.0,
                                                                  std::numeric_limits<double>::max()));
    // Only collected here; the points receive these attributes in UpdateAfterChildrenLoading.
    mPointAttributes = SDraggablePointAttributes{};
    mPointAttributes.mShadow = true;
    DraggablePoint::ReadAttributes(this, node, shared);
}

const AttributesMap& ADSREnvelope::GetAttributesMap() const
{
    // Built once, on the first call, and shared by every editor. That works because the entries
    // hold member pointers and defaults, nothing of the instance that happened to ask first.
    static const AttributesMap table = [this] {
        using A = ADSREnvelope;
        AttributesMap map("adsrenvelope", SmartComponent::GetAttributesMap());
        map.DefAccessors("index", &A::GetIndex, &A::SetIndex, 0)
            .DefReadWrite("sustain-style", &A::mSustainStyle, 0u)
            .DefReadWrite("sustain-size", &A::mSustainSize, 0.0)
            .DefReadWrite("using-rates", &A::mUsingRates, false)
            .DefReadWrite("linear-time", &A::mLinearTime, true)
            .DefReadWrite("default-color", &A::mDefaultColour, juce::Colour(0x4C6551D0u))
            .DefReadWrite("hl-color", &A::mHighlightColour, juce::Colour(0x0000A8FFu))
            .DefReadWrite("draw-glow", &A::mDrawGlow, true)
            .DefReadWrite("shift-drag-enable", &A::mShiftDragEnabled, false);
        return map;
    }();
    return table;
}

void ADSREnvelope::UpdateAfterChildrenLoading()
{
    for (const auto& point : mPoints)
        point->SetPointAttributes(mPointAttributes);
    if (mSustainStyle == SustainStyle::kImage)
    {
        // The sustain point shows its image.
        SDraggablePointAttributes withImage = mPointAttributes;
        withImage.mDisplayImage = true;
        mPoints[3]->SetPointAttributes(withImage);
    }
    // The height at which points have their full size. If it is still 0, LayoutChildren takes the
    // first height above 0 instead.
    if (getHeight() > 0)
        mReferenceHeight = getHeight();
    // Status 3 is the one in which points are visible and take the mouse, so a loaded editor
    // starts editable.
    SetStatus(3);
    LayoutChildren();
}

DraggablePoint* ADSREnvelope::GetPoint(int index) const
{
    return index >= 0 && index < kPointCount ? mPoints[static_cast<size_t>(index)].get() : nullptr;
}

juce::Point<int> ADSREnvelope::PointCentre(int index) const
{
    const DraggablePoint* point = GetPoint(index);
    return point == nullptr ? juce::Point<int>{} : point->GetCentre();
}

bool ADSREnvelope::IsBound(int role) const
{
    // An unbound role carries kCurrentParamId. The range test comes first, since
    // OnParamValueChanged passes kRoleCount for an id it does not know.
    return role >= 0 && role < kRoleCount && RoleId(role) != kCurrentParamId;
}

// Gives the normalised position, which Plain converts to the parameter's own units. Both go
// through the role's controller, so callers check IsBound first for optional roles.
float ADSREnvelope::Value(int role)
{
    return GetParamController(RoleId(role))->GetValue();
}

float ADSREnvelope::Plain(int role, float position)
{
    return GetParamController(RoleId(role))->GetMapping().ToPlain(position);
}

float ADSREnvelope::TopPlain(int role)
{
    // The plain value at the maximum end, whichever way the mapping runs.
    return Plain(role, 1.0f);
}

float ADSREnvelope::PositionOfFraction(int role, float fraction)
{
    return GetParamController(RoleId(role))->GetMapping().ToNormalized(TopPlain(role) * fraction);
}

// In an area 200 high without a margin, a 20-pixel point gets a span of 190: at full level its
// centre lies at 10 and its upper edge at 0.
float ADSREnvelope::LevelSpan(float pointHeight) const
{
    const float h = static_cast<float>(GetDrawingArea().getHeight());
    // Without a margin the top half point is kept free, so that a full level's point shows whole.
    return mMargin > 0 ? h : h - pointHeight / 2.0f;
}

void ADSREnvelope::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int w = GetDrawingArea().getWidth();
    const int h = getHeight();
    // With a width of 400, 4 segments and a sustain size of 1, the sustain takes 100 pixels. The
    // four time segments share the other 300, at most 75 each, so the whole still fits.
    mSustainWidth = static_cast<float>(w) * mSustainSize / static_cast<float>(Segments());
    // An editor collapsed while loading takes its reference at its first height; a taller one
    // keeps points of the loading size.
    if (mReferenceHeight == 0 && h > 0)
        mReferenceHeight = h;
    // Points shrink with the editor but never grow past kPointSize: at half the reference height
    // they are half as large. The test for 0 avoids dividing by a reference not yet known.
    const int size = mReferenceHeight == 0 ? 0 : std::min(kPointSize, kPointSize * h / mReferenceHeight);
    for (const auto& point : mPoints)
        point->setBounds(point->getX(), point->getY(), size, size);
    // Read after the points were resized: the level spans below depend on point 0's new height,
    // here and in UpdatePixelValue.
    const float h0 = static_cast<float>(mPoints[0]->getHeight());
    for (int role = 0; role < kRoleCount; ++role)
    {
        if (IsBound(role))
            UpdatePixelValue(role);
        else
            mPixelValues[static_cast<size_t>(role)] = role == kPeak ? LevelSpan(h0) : 0.0f;
        // Placing a time role also moves the points after it, so the order of the roles does not
        // matter: a delay handled after the attack shifts everything behind it again.
        PlacePoints(role, false);
    }
    // No role sets point 0's x, so it is centred on the left margin here.
    mPoints[0]->setTopLeftPosition(mMargin - size / 2, mPoints[0]->getY());
    repaint();
}

bool ADSREnvelope::UpdatePixelValue(int role)
{
    if (!IsBound(role))
        return false;
    const float w = static_cast<float>(GetDrawingArea().getWidth());
    float p = 0.0f;
    switch (role)
    {
    case kAttack:
    case kDecay:
    case kRelease:
    case kDelay: {
        const float v = Value(role);
        // A rate runs against time: the higher it is, the shorter the segment, hence the
        // complement.
        float fraction = mUsingRates ? 1.0f - v : v;
        if (mLinearTime)
        {
            // Linear time draws the share of the plain range instead of the normalised position. A
            // plain 2 with a top of 8 gives 0.25, or 0.75 when the parameter is a rate, whatever
            // curve the mapping has.
            const float top = TopPlain(role);
            const float plain = Plain(role, v);
            // A range whose top is 0 has no fraction to give.
            fraction = top == 0.0f ? 0.0f : (mUsingRates ? (top - plain) / top : plain / top);
        }
        // At most one segment's share: fraction 0.25 of 400 pixels with 4 segments and no sustain
        // width gives 25.
        p = (w - mSustainWidth) * fraction / static_cast<float>(Segments());
        break;
    }
    case kSustain:
    case kPeak:
    case kInitialPeak:
    case kReleaseLevel:
        // A height above the bottom, not a y coordinate; PlacePoints subtracts it from the bottom
        // edge.
        p = Value(role) * LevelSpan(static_cast<float>(mPoints[0]->getHeight()));
        break;
    case kAttackCurve:
    case kDecayCurve:
    case kReleaseCurve:
        // Curves are kept in plain units, not pixels, and move no point.
        p = Plain(role, Value(role));
        break;
    case kPhase: {
        const int stage = GetParamController(RoleId(role))->GetItemIndex();
        // Stages count 1 delay … 5 release in both layouts.
        p = static_cast<float>(stage != 0 && !mHasDelay ? stage + 1 : stage);
        break;
    }
    case kPhasePosition:
        p = Value(role);
        break;
    default:
        break;
    }
    float& stored = mPixelValues[static_cast<size_t>(role)];
    // An equal value reports no change, which lets OnParamValueChanged skip the placement and the
    // repaint.
    const bool changed = p < stored || p > stored;
    stored = p;
    return changed;
}

void ADSREnvelope::PlacePoints(int role, bool onlyThisOne)
{
    // Heights become positions from the drawing area's top.
    const int bottom = mMargin + GetDrawingArea().getHeight();
    const auto pixel = [this](int r) { return Whole(mPixelValues[static_cast<size_t>(r)]); };
    // Each x starts from the centre of the point before, so a time role falls through to all later
    // points unless onlyThisOne is set. With margin 5, delay 10, attack 30 and decay 20, the
    // centres are 15, 45 and 65.
    switch (role)
    {
    case kDelay:
        CentreOnX(*mPoints[1], mMargin + pixel(kDelay));
        if (onlyThisOne)
            break;
        [[fallthrough]];
    case kAttack:
        CentreOnX(*mPoints[2], mPoints[1]->GetCentre().x + pixel(kAttack));
        if (onlyThisOne)
            break;
        [[fallthrough]];
    case kDecay:
        CentreOnX(*mPoints[3], mPoints[2]->GetCentre().x + pixel(kDecay));
        if (onlyThisOne)
            break;
        [[fallthrough]];
    case kRelease:
        // The sustain has no parameter for its length: its fixed width is added to the release,
        // between points 3 and 4.
        CentreOnX(*mPoints[4],
                  mPoints[3]->GetCentre().x + Whole(mPixelValues[kRelease] + mSustainWidth));
        break;
    case kSustain:
        CentreOnY(*mPoints[3], bottom - pixel(kSustain));
        break;
    case kPeak:
        CentreOnY(*mPoints[2], bottom - pixel(kPeak));
        break;
    case kInitialPeak:
        CentreOnY(*mPoints[1], bottom - pixel(kInitialPeak));
        break;
    case kReleaseLevel:
        // Start and end share the release level, so both points move.
        CentreOnY(*mPoints[0], bottom - pixel(kReleaseLevel));
        CentreOnY(*mPoints[4], bottom - pixel(kReleaseLevel));
        break;
    case kRoleCount:
        return;
    // Curves and phase move no point but still need the repaint below.
    default:
        break;
    }
    repaint();
}

void ADSREnvelope::OnParamValueChanged(uint32_t paramId)
{
    // The first role bound to the id is taken. An unknown id leaves kRoleCount, which
    // UpdatePixelValue rejects as unbound.
    int role = kRoleCount;
    for (int r = 0; r < kRoleCount; ++r)
        if (RoleId(r) == paramId)
        {
            role = r;
            break;
        }
    if (UpdatePixelValue(role))
        PlacePoints(role, false);
}

void ADSREnvelope::SetStatus(int status)
{
    // Stored before anything else, because EmitLastPointPosition below reads it. A status outside
    // 0 to 3 leaves the stacking order alone.
    mStatus = status;
    if (status == 0)
        toBack();
    else if (status >= 1 && status <= 3)
        toFront(false);
    if (status == 3 && isVisible())
        EmitLastPointPosition();
    for (const auto& point : mPoints)
    {
        point->setVisible(status == 3);
        point->setEnabled(status == 3);
    }
    mPoints[0]->setVisible(false);
    if (!mHasDelay)
        mPoints[1]->setVisible(false);
    repaint();
}

bool ADSREnvelope::hitTest(int x, int y)
{
    // In any other status, and between the points in status 3, the mouse goes through to whatever
    // lies behind this editor.
    if (mStatus != 3)
        return false;
    for (const auto& point : mPoints)
        if (point->getBounds().contains(x, y))
            return true;
    return false;
}

float ADSREnvelope::LastPointValue() const
{
    const DraggablePoint& last = *mPoints[4];
    const juce::Component* parent = getParentComponent();
    if (parent == nullptr || getWidth() <= 0)
        return 0.0f;
    const float w = static_cast<float>(getWidth());
    // The right edge of the last point as a fraction of the parent's width: an edge at 150 in a
    // parent 600 wide gives 0.25. The guard above keeps the divisor's own width from being 0.
    return static_cast<float>(last.getX() + last.getWidth()) / ((static_cast<float>(parent->getWidth()) / w) * w);
}

float ADSREnvelope::GetAutoZoomValue()
{
    if ((mStatus == 2 || mStatus == 3) && isVisible() && mPoints[4]->getX() > 0)
        return LastPointValue();
    return 0.0f;
}

void ADSREnvelope::EmitLastPointPosition()
{
    if (!(mStatus == 2 || mStatus == 3) || !isVisible())
        return;
    // A last point at or beyond the left edge sends 0.3 here, whereas GetAutoZoomValue returns 0
    // for it.
    const float value = mPoints[4]->getX() <= 0 ? 0.3f : LastPointValue();
    mSendLastPtPosition(static_cast<double>(value));
}

DraggablePoint* ADSREnvelope::GetScrolledPoint(int index)
{
    // Point 0 is left out, as it is never shown or enabled by this code.
    return index >= 1 && index <= 4 ? mPoints[static_cast<size_t>(index)].get() : nullptr;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateADSREnvelope(const SWidgetArgs& args)
{
    return ADSREnvelope::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
