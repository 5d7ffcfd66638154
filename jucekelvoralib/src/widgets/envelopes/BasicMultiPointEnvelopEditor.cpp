// The bound envelope editor's element, roles, look states, slots, snapping and painting.

#include "jucekelvoralib/src/widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// The role table, in the order the names are tested; the first match wins.
struct SRoleName
{
    const char* mText;
    // An exact entry must equal the whole parameter name. Otherwise the text may stand anywhere in
    // it, so a name such as "Env 2 Edited X" still takes the Edited X role.
    bool mExact;
};
// Row i supplies the text for the ERole value i, so a row added or moved here needs the same
// change in the enum. "Edited X" is row 2, which is kEditedXRole.
constexpr SRoleName kRoleNames[] = {
    {"EnvelopLastActivePointIndex", true}, {"Edited Point", false}, {"Edited X", false},
    {"Edited Y", false}, {"Feedback Current Phase", false}, {"Current Phase Position", false},
    {"Bipolar", false}, {"Added Point", false}, {"Removed Point", false},
    {"LinkFirstAndLast", false}, {"Snap To Grid", false},
};
// This catches a missing or extra row, but not two rows in the wrong order.
static_assert(sizeof kRoleNames / sizeof kRoleNames[0] == BasicMultiPointEnvelopEditor::kRoleCount);

// 0x33 is 51 of 255, an opacity of 20 percent.
constexpr juce::uint8 kFaintAlpha = 0x33;

// The nearest integer, halves away from zero, when within the magnetism; else the value.
float Magnetic(float t, float magnetism)
{
    // With a magnetism of 0.2, 3.9 becomes 4 while 3.7 stays 3.7. A magnetism of 0 pulls nothing,
    // because the comparison is strict.
    const float r = std::round(t);
    return std::abs(r - t) < magnetism ? r : t;
}
} // namespace

// Hands the finished editor to the caller as a raw pointer, which the caller then owns. Until then
// the unique_ptr frees the editor if reading the attributes throws.
SmartComponent* BasicMultiPointEnvelopEditor::Create(const XmlTools::Node* node, const std::string& name,
                                                     SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    auto editor = std::make_unique<BasicMultiPointEnvelopEditor>(name, shared.mBuilder, params.mParamIds);
    // The names must be in place before ReadAttributes, which matches them against the role table.
    editor->mParamNames = params.mParamNames;
    editor->ReadAttributes(node, shared);
    return editor.release();
}

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(const std::string& name,
                                                           IParameterControllerGenerator* generator,
                                                           const std::vector<uint32_t>& ids)
    : IMultiPointEnvelopeEditor(name), IViewControlled(generator, ids, this)
{
    // A role is bound when its position is 0 or more. The array starts out zeroed, which would tie
    // each role to the first parameter.
    mRoles.fill(-1);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    RegisterSlot("ShowRandom", e_void_int, SlotOf<e_void_int>([this](int show) { ShowRandom(show); }));
    RegisterSignal("SendLastPtPosition", e_void_double, &mLastPointPosition);
    RegisterSlot("LastPtPositionAsked", e_void_void, SlotOf<e_void_void>([this] { SendLastPointPosition(); }));
    RegisterSlot("Status", e_void_int_int, SlotOf<e_void_int_int>([this](int index, int status) {
                     // The slot counts editors from 0 and mEditorIndex from 1, so index 0
                     // addresses the editor whose index is 1. Messages for other editors are
                     // ignored.
                     if (index + 1 == mEditorIndex)
                         SetStatus(status);
                 }));
    RegisterSlot("SetGridSize", e_void_double_double, SlotOf<e_void_double_double>([this](double value, double) {
                     const float scaled = static_cast<float>(value) * 3.0f;
                     // Splits 0 to 1 into three steps: 0 gives k = 0 and 128 columns, 0.4 gives 1
                     // and 64, 0.7 and above give 2 and 32. NaN would pass through the clamp and
                     // has no defined conversion to int, so a non-finite value falls back to step
                     // 0.
                     const int k = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, 0.0f, 2.0f)) : 0;
                     mGridX = 128 >> k;
                 }));
    RegisterSlot("ResetEditedPoint", e_void_void, SlotOf<e_void_void>([this] { SetEditedPoint(0, true); }));
    // While this is set, ApplyPointChange does not copy the edited point's new value to the Edited
    // X and Edited Y parameters.
    RegisterSlot("UpdatingParamBlock", e_void_int,
                 SlotOf<e_void_int>([this](int raised) { mUpdatingParamBlock = raised > 0; }));
    SetStatus(3);
}

BasicMultiPointEnvelopEditor::~BasicMultiPointEnvelopEditor()
{
    // The host must not keep a drag's gesture open after the editor is gone.
    EndDragGesture();
}

void BasicMultiPointEnvelopEditor::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    IMultiPointEnvelopeEditor::ReadAttributes(node, shared);
    const std::string name = getName().toStdString();
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const int n = mMaxPoints;
    // A layout may name only some of its parameters: the controllers name the others.
    std::vector<std::string> names = mParamNames;
    const std::vector<SControlledParam>& params = GetControlledParams();
    // The index into names is used as a place in the controlled list, so both must have the same
    // length. On a mismatch the whole list is replaced, and a null controller contributes an empty
    // name so that the names after it do not shift.
    if (names.size() != params.size())
    {
        names.clear();
        for (const SControlledParam& param : params)
            names.push_back(param.mController != nullptr ? param.mController->GetName() : std::string());
    }
    mParamNames = names;
    for (int p = 0; p < static_cast<int>(names.size()); ++p)
    {
        const std::string& paramName = names[static_cast<size_t>(p)];
        bool matched = false;
        for (int role = 0; role < kRoleCount && !matched; ++role)
        {
            const SRoleName& entry = kRoleNames[role];
            // The loop ends at the first match, so one parameter takes at most one role. If two
            // parameters match the same role, the later one in the list holds it.
            matched = entry.mExact ? paramName == entry.mText : paramName.find(entry.mText) != std::string::npos;
            if (!matched)
                continue;
            mRoles[static_cast<size_t>(role)] = p;
            // Snapping needs a column count, so a layout that binds the snap parameter must also
            // give grid-size.
            if (role == kSnapRole)
                XmlTools::RequireAttribute(Utils::FindAttribute("grid-size", node, style), __FILE__, __LINE__,
                                           "grid-size", name);
        }
        if (matched)
            continue;
        // rfind with start 0 can match only at the beginning of the name, which makes it a prefix
        // test.
        const bool randX = paramName.rfind("RandX", 0) == 0;
        const bool randY = !randX && paramName.rfind("RandY", 0) == 0;
        if (!randX && !randY)
            continue;
        // std::stoi throws invalid_argument on a name without a number: the build ends.
        const int k = std::stoi(paramName.substr(5));
        // The table holds x and y entries in turn for each point, with -1 where no parameter
        // exists. It stays empty when the layout has no randomness, and the readers then return 0.
        if (mRandomPositions.empty())
            mRandomPositions.assign(static_cast<size_t>(2 * n), -1);
        // The number in the name counts from 1: RandX1 goes to entry 0, RandY1 to entry 1 and
        // RandY3 to entry 5. Numbers outside 1 to n are dropped.
        if (k >= 1 && k <= n)
            mRandomPositions[static_cast<size_t>(2 * (k - 1) + (randY ? 1 : 0))] = p;
    }
    if (IsBound(kSnapRole))
    {
        // A count below 1 would divide the snapping by zero.
        const auto count = [&](const char* attribute) {
            const int value = Utils::CheckAttributeRange<int>(attribute, node, style, 1, shared.mConstants, INT_MAX);
            if (value < 1)
                throw CException(name + ": " + attribute + " must be at least 1", __FILE__, __LINE__);
            return value;
        };
        mGridX = count("grid-size");
        // -1 leaves y unsnapped and draws no horizontal grid lines.
        mGridY = Utils::FindAttribute("grid-size-y", node, style) != nullptr ? count("grid-size-y") : -1;
    }
    // This helper and the next leave the field at its earlier value when neither the element nor
    // its style has the attribute.
    const auto flag = [&](const char* attribute, bool& field) {
        if (const XmlTools::Attribute* found = Utils::FindAttribute(attribute, node, style))
            field = XmlTools::GetBoolAttribute(found, attribute);
    };
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const XmlTools::Attribute* found = Utils::FindAttribute(attribute, node, style))
            field = CSingleton<KColour>::Instance()->GetColourFromAttribute(found, shared);
    };
    if (const auto index = Utils::EvaluateNumericAttribute("index", node, style, shared.mConstants); index.first)
        mEditorIndex = static_cast<int>(index.second);
    flag("has-tension", mHasTension);
    colour("display-color", mDisplayColour);
    colour("hl-color", mHighlightColour);
    flag("link-first-last", mLinkFirstAndLast);
    flag("zero-first-last", mZeroFirstAndLast);
    flag("zero-last-y", mZeroLastY);
    flag("show-random", mShowRandomness);
    flag("display-grid", mDisplayGrid);
    // 0.5 is the farthest a value can lie from its nearest grid line, so a larger pull has no
    // meaning. A value out of range is ignored and the default stays.
    if (const auto magnetism = Utils::EvaluateNumericAttribute("magnetism", node, style, shared.mConstants);
        magnetism.first && magnetism.second >= 0.0 && magnetism.second <= 0.5)
        mMagnetism = static_cast<float>(magnetism.second);
    if (const XmlTools::Attribute* invert = Utils::FindAttribute("invert-link-param", node, style))
        mInvertLink = XmlTools::GetBoolAttributeWithConstants(invert, "invert-link-param", shared.mConstants);
    // SetStatus overwrites mSegmentColour, so the colour is kept aside here, before the call
    // below, for status 3 to restore.
    mOwnSegmentColour = mSegmentColour;
    // Has to follow the reading of has-tension, which decides whether tension positions exist.
    BuildParamIndexTables();
    // Without the count role the editor shows max points; said once, not at every change.
    if (!IsBound(kNbPointsRole))
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, name,
                                          ": no EnvelopLastActivePointIndex parameter, the editor shows its ",
                                          mMaxPoints, " points");
    // The constructor set the status before the colours were known, so the look is applied again
    // with the values just read.
    SetStatus(mStatus);
}

// Fixes the layout of the parameter list: n pairs of x and y first, then n - 1 tensions when the
// editor has them. With 4 points, places 0 to 7 are the points and 8 to 10 the tensions. A layout
// that lists its parameters in another order would drive the wrong values.
void BasicMultiPointEnvelopEditor::BuildParamIndexTables()
{
    const int n = mMaxPoints;
    if (n < 2)
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 2 points");
    mPointPositions.resize(static_cast<size_t>(2 * n));
    for (int i = 0; i < 2 * n; ++i)
        mPointPositions[static_cast<size_t>(i)] = i;
    mTensionPositions.clear();
    if (mHasTension)
    {
        for (int j = 0; j + 1 < n; ++j)
            mTensionPositions.push_back(2 * n + j);
        if (mTensionPositions.empty())
            throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 1 segment");
    }
}

void BasicMultiPointEnvelopEditor::ShowRandom(int show)
{
    const bool shown = show != 0;
    // A repeated request stops here, so it costs no rebuild.
    if (shown == mShowRandomness)
        return;
    mShowRandomness = shown;
    RebuildPoints(false);
    // Applied after the rebuild, so that the rebuilt curve is editable in status 3 and not in the
    // others.
    SetEditable(mStatus == 3);
}

void BasicMultiPointEnvelopEditor::SendLastPointPosition()
{
    // Of several stacked editors, the displayed and faint ones stay silent. The width test also
    // protects the division below.
    if ((mStatus != 2 && mStatus != 3) || !isVisible() || getWidth() <= 0)
        return;
    const DraggablePoint* last = GetPoint(mNbPoints - 1);
    if (last == nullptr)
        return;
    // Sends the right edge of the last point as a fraction of the width: an edge at 150 in an
    // editor 200 wide sends 0.75.
    mLastPointPosition(static_cast<double>(last->getRight()) / static_cast<double>(getWidth()));
}

// Status 3 is the edited look, 2 highlighted, 1 displayed and 0 faint. Another value comes to the
// front like 1 and 2 but keeps the previous segment colour and fill.
void BasicMultiPointEnvelopEditor::SetStatus(int status)
{
    mStatus = status;
    if (status != 0)
        toFront(false);
    else
        toBack();
    SetEditable(status == 3);
    // Status 0 turns this off and leaves mFillAlpha at its last value.
    mDrawAlpha = status != 0;
    mDrawGlow = status == 3;
    switch (status)
    {
    case 0:
        mSegmentColour = mHighlightColour.withAlpha(kFaintAlpha);
        break;
    case 1:
        mSegmentColour = mDisplayColour;
        mFillAlpha = 0.2f;
        break;
    case 2:
        mSegmentColour = mHighlightColour;
        mFillAlpha = 0.2f;
        break;
    case 3:
        mSegmentColour = mOwnSegmentColour;
        mFillAlpha = 0.1f;
        break;
    default:
        break;
    }
    // The editor that becomes the edited one puts its own point into the Edited X and Edited Y
    // parameters. During construction no role is bound yet, so nothing is written then.
    if (status == 3)
        SendEditedXY();
    // In the other states clicks fall through, children included, to whatever lies beneath, which
    // lets stacked editors share one area.
    setInterceptsMouseClicks(status == 3, status == 3);
    repaint();
}

// ---- Coordinates and snapping ----

float BasicMultiPointEnvelopEditor::PixelToNormX(int pixelX, int /*indexBefore*/)
{
    // An editor without a width yields 0. The result is not limited to 0 to 1, so a pixel outside
    // the editor gives a value outside that range.
    const float v = getWidth() > 0 ? static_cast<float>(pixelX) / static_cast<float>(getWidth()) : 0.0f;
    if (!mSnapToGrid || mGridX < 1)
        return v;
    const float g = static_cast<float>(mGridX);
    // With width 200 and 4 columns, pixel 98 is 1.96 columns, within 0.2 of 2, and becomes 0.5.
    // Pixel 85 is 1.7 columns and stays 0.425.
    return Magnetic(v * g, mMagnetism) / g;
}

float BasicMultiPointEnvelopEditor::PixelToNormY(int pixelY)
{
    // The span leaves out one point size, so that a point at either extreme is drawn whole. Pixels
    // grow downwards and values upwards: with height 110, point size 10 and half size 5, pixel 5
    // is 1, pixel 55 is 0.5 and pixel 105 is 0.
    const int span = getHeight() - PointSize();
    return span != 0 ? 1.0f - static_cast<float>(pixelY - HalfPointSize()) / static_cast<float>(span) : 0.0f;
}

int BasicMultiPointEnvelopEditor::NormToPixelX(int index)
{
    // at() throws on an index outside the point arrays. The cast drops the fraction, so 0.5 of a
    // width of 101 is pixel 50.
    return static_cast<int>(static_cast<float>(getWidth()) * mX.at(static_cast<size_t>(index)));
}

int BasicMultiPointEnvelopEditor::NormToPixelY(int index)
{
    // The inverse of PixelToNormY up to rounding: with the height of 110 used there, 0.25 lands on
    // 100 * 0.75 + 5 = 80.
    return static_cast<int>(static_cast<float>(getHeight() - PointSize()) * (1.0f - mY.at(static_cast<size_t>(index))) +
                            static_cast<float>(HalfPointSize()));
}

// Works in grid units and returns to pixels: with extent 200 and 8 steps, pixel 52 is 2.08 steps,
// is pulled to 2 and comes back as 50. The count must be at least 1, which both callers test
// first.
int BasicMultiPointEnvelopEditor::SnapPixel(int pixel, int extent, int count) const
{
    if (extent <= 0)
        return pixel;
    const float t = static_cast<float>(pixel) / static_cast<float>(extent) * static_cast<float>(count);
    return static_cast<int>(Magnetic(t, mMagnetism) * static_cast<float>(extent) / static_cast<float>(count));
}

int BasicMultiPointEnvelopEditor::ClampPointX(int index, int pixelX, bool moveFollowing)
{
    // Snapping comes before the base's clamp, so the clamp has the last word on a snapped
    // position.
    if (mSnapToGrid && mGridX >= 1)
        pixelX = SnapPixel(pixelX, getWidth(), mGridX);
    return IMultiPointEnvelopeEditor::ClampPointX(index, pixelX, moveFollowing);
}

int BasicMultiPointEnvelopEditor::ClampPointY(int /*index*/, int pixelY)
{
    if (mSnapToGrid && mGridY > 0)
        return SnapPixel(pixelY, getHeight(), mGridY);
    return pixelY;
}

// ---- Painting ----

juce::Rectangle<float> BasicMultiPointEnvelopEditor::PhaseDotArea() const
{
    // mPhasePoint names the right-hand point of the segment being played, so 0 means no dot. The
    // empty rectangle returned then makes the painter skip it.
    const int k = mPhasePoint;
    if (k <= 0 || k >= mNbPoints || GetPoint(k) == nullptr || GetPoint(k - 1) == nullptr)
        return {};
    const juce::Point<float> a = PointCentre(k - 1).toFloat();
    const juce::Point<float> b = PointCentre(k).toFloat();
    const float f = mPhasePosition;
    const float x = a.x + f * (b.x - a.x);
    float y = 0.0f;
    // The ends are taken directly, which keeps them exact, and a vertical segment gives its
    // right-hand point's height.
    if (b.x == a.x || x == b.x)
        y = b.y;
    else if (x == a.x)
        y = a.y;
    else
    {
        const BendableSegment* segment = GetSegment(k - 1);
        const float c = std::clamp(segment == nullptr ? 0.0f : segment->GetBend(), -mMaxTension, mMaxTension);
        // A straight segment needs its own branch, because the curve formula would divide zero by
        // zero.
        if (c == 0.0f)
            y = a.y + (b.y - a.y) * f;
        else
        {
            // From height 100 to 0 with a bend of 2, the halfway position gives expm1(1) /
            // expm1(2), about 0.269, so y is about 73.1 instead of 50. expm1 keeps its precision
            // for bends close to 0.
            y = a.y + (b.y - a.y) * std::expm1(f * c) / std::expm1(c);
            // With a very large positive bend both terms overflow and infinity over infinity is
            // NaN. Such a curve stays at the start's height almost to its end, hence a.y.
            if (std::isnan(y))
                y = c > 0.0f ? a.y : b.y;
        }
    }
    const float d = static_cast<float>(GetPoint(0)->getHeight());
    // A square centred on the position, 0.4 of a point's height across: 4 pixels for a point of
    // 10.
    return {x - 0.2f * d, y - 0.2f * d, 0.4f * d, 0.4f * d};
}

void BasicMultiPointEnvelopEditor::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    const int width = getWidth();
    const int height = getHeight();
    const auto grid = [&](int count, bool vertical) {
        if (count <= 0 || !mDisplayGrid)
            return;
        const float factor = mSnapToGrid ? 0.2f : 0.08f;
        // An opaque border gives 0.2 * 255 = 51 while snapping and 20 otherwise, so the grid
        // stands out more when it acts.
        const int base = std::min(255, static_cast<int>(std::nearbyint(mBorderColour.getAlpha() * factor)));
        const float step = static_cast<float>(vertical ? width : height) / static_cast<float>(count);
        for (int i = 1; i <= count; ++i)
        {
            // Each fourth line is stronger, 2.8 * 51 = 143 while snapping with an opaque border.
            // The line at the full count keeps the plain strength even when the count is a
            // multiple of 4.
            const float m = i == count ? 1.0f : (i % 4 == 0 ? 2.8f : 1.0f);
            graphics.setColour(mBorderColour.withAlpha(
                static_cast<juce::uint8>(std::min(255, static_cast<int>(std::lround(m * static_cast<float>(base)))))));
            const int at = static_cast<int>(static_cast<float>(i) * step);
            if (vertical && height > 0)
                graphics.fillRect(at, 0, 1, height);
            else if (!vertical && width > 0)
                graphics.fillRect(0, at, width, 1);
        }
    };
    grid(mGridX, true);
    grid(mGridY, false);
    // Drawn after the grid and before the dot, so the curve covers the grid and the dot stays
    // visible on top.
    PaintCurve(graphics);
    const juce::Rectangle<float> dot = PhaseDotArea();
    if (!dot.isEmpty())
    {
        graphics.setColour(mSegmentColour.withAlpha(static_cast<juce::uint8>(mDrawGlow ? 0xFF : 0x66)));
        graphics.fillEllipse(dot);
    }
}

// ---- Interaction ----

IMultiPointEnvelopeEditor::BendableSegment* BasicMultiPointEnvelopEditor::CreateSegment(const std::string& name,
                                                                                       int index)
{
    // The type of the handle decides whether a segment can be bent. The new object passes to the
    // caller as a raw pointer.
    if (mHasTension)
        return new GesturedSegment(name, this, index);
    return new NotBendableSegment(name, this, index);
}

BasicMultiPointEnvelopEditor::NotBendableSegment::NotBendableSegment(const std::string& name,
                                                                     IMultiPointEnvelopeEditor* owner, int index)
    : BendableSegment(name, owner, index)
{
    setInterceptsMouseClicks(false, false);
}

BasicMultiPointEnvelopEditor::GesturedSegment::GesturedSegment(const std::string& name,
                                                               BasicMultiPointEnvelopEditor* owner, int index)
    : BendableSegment(name, owner, index), mEditor(owner)
{
}

void BasicMultiPointEnvelopEditor::GesturedSegment::mouseDown(const juce::MouseEvent& event)
{
    // The gesture opens before the base handles the press and closes after it has handled the
    // release, so parameter writes made by either handler fall inside it.
    mEditor->BeginTensionGesture(GetIndex());
    BendableSegment::mouseDown(event);
}

void BasicMultiPointEnvelopEditor::GesturedSegment::mouseUp(const juce::MouseEvent& event)
{
    BendableSegment::mouseUp(event);
    mEditor->EndDragGesture();
}

void BasicMultiPointEnvelopEditor::MovePoint(int pixelX, int pixelY, int index, bool send, bool shift)
{
    const int n = mNbPoints;
    // Ends held at zero do not move at all, in x either.
    if (mZeroFirstAndLast && (index == 0 || index == n - 1))
        return;
    IMultiPointEnvelopeEditor::MovePoint(pixelX, pixelY, index, send, shift);
    if (mLinkFirstAndLast && n >= 2 && (index == 0 || index == n - 1))
    {
        // The base call has already stored the moved point's final y, so the other end copies that
        // value and not the raw pixel. Its x stays: with 4 points, moving point 0 writes only
        // place 7 for point 3.
        const int other = index == 0 ? n - 1 : 0;
        mY[static_cast<size_t>(other)] = mY[static_cast<size_t>(index)];
        WriteAt(2 * other + 1, mY[static_cast<size_t>(other)]);
        UpdatePointPosition(other);
    }
    if (mZeroLastY && index == n - 1)
    {
        mY[static_cast<size_t>(index)] = 0.0f;
        WriteAt(2 * index + 1, 0.0f);
        UpdatePointPosition(index);
    }
}

// Unlike the copy in MovePoint, this sends the whole point, which also refreshes the edited x and
// y if that end is the edited point, and it announces the move.
void BasicMultiPointEnvelopEditor::LinkOtherEnd(int index)
{
    const int n = mNbPoints;
    if (!mLinkFirstAndLast || n < 2 || (index != 0 && index != n - 1))
        return;
    const int other = index == 0 ? n - 1 : 0;
    mY[static_cast<size_t>(other)] = mY[static_cast<size_t>(index)];
    SendPoint(other);
    UpdatePointPosition(other);
    EmitPointMoved(other);
}

void BasicMultiPointEnvelopEditor::OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& event)
{
    IMultiPointEnvelopeEditor::OnPointDoubleClicked(point, index, event);
    // Runs after the base has handled the double click, so the value it leaves is the one copied.
    Guarded("OnPointDoubleClicked", [&] { LinkOtherEnd(index); });
}

void BasicMultiPointEnvelopEditor::SetBipolar(bool bipolar)
{
    IMultiPointEnvelopeEditor::SetBipolar(bipolar);
    if (!mZeroFirstAndLast || mNbPoints < 1)
        return;
    // The zero level lies in the middle of a bipolar range and at the bottom of a unipolar one, so
    // pinned ends have to move when the mode changes.
    const float zero = bipolar ? 0.5f : 0.0f;
    for (const int i : {0, mNbPoints - 1})
    {
        mY[static_cast<size_t>(i)] = zero;
        SendPoint(i);
        UpdatePointPosition(i);
        EmitPointMoved(i);
    }
}

void BasicMultiPointEnvelopEditor::UpdatePointPosition(int index)
{
    IMultiPointEnvelopeEditor::UpdatePointPosition(index);
    const int segments = mNbPoints - 1;
    if (segments < 1 || index < 0 || index >= mNbPoints)
        return;
    // Wraps around the ends: with 4 points and 3 segments, point 0 refreshes segments 2 and 0, and
    // point 1 segments 0 and 1. The added term is needed because -1 % 3 is -1 in C++.
    const auto wrap = [segments](int j) { return ((j % segments) + segments) % segments; };
    UpdateSegment(wrap(index - 1));
    UpdateSegment(wrap(index));
}

void BasicMultiPointEnvelopEditor::EmitPointMoved(int index)
{
    // Points beyond the active count are not announced to listeners.
    if (index < mNbPoints)
        mPointMoved(index);
}

void BasicMultiPointEnvelopEditor::UpdateSegmentTension(int index)
{
    IMultiPointEnvelopeEditor::UpdateSegmentTension(index);
    // Bending a segment selects the point at its left end, which has the same index.
    mRestoreIndex = index;
    SetEditedPoint(index, true);
}

bool BasicMultiPointEnvelopEditor::CanRemoveLastPoint()
{
    // Each of these settings ties a value to the last point, so removing that point would hand the
    // constraint to its neighbour.
    return !mConstrainedLastPoint && !mLinkFirstAndLast && !mZeroFirstAndLast && !mZeroLastY;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateBasicMultiPointEnvelopEditor(const SWidgetArgs& args)
{
    return BasicMultiPointEnvelopEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
