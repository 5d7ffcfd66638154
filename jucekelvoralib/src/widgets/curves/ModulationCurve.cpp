/*
 * Turns mouse presses and drags near three handles into writes to the bound parameters, and paints
 * the curve from the values read back. A press picks the nearest handle and opens a gesture on its
 * parameters, drags write through the same handle, and the release closes the gesture.
 * mDraggedHandle links the three steps. The four value fields mirror the parameters: each write is
 * followed by a fresh read, so hit tests and painting work on what the parameters hold.
 */
#include "jucekelvoralib/src/widgets/curves/ModulationCurve.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/envelopes/MousePrecision.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// Positions in the list of bound parameters, so the order of that list decides what each handle
// drives.
constexpr size_t kCurveStartIndex = 0;
constexpr size_t kCurveControlXIndex = 1;
constexpr size_t kCurveControlYIndex = 2;
constexpr size_t kCurveEndIndex = 3;
// About 0.14 curve units around a handle.
constexpr float kCurvePickRadiusSquared = 0.02f;
} // namespace

ModulationCurve::ModulationCurve(const std::string& name, IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{    // Listeners hear of the press as the click; the release reaches them as a release.
    SetClickOnMouseDown(true);
}

// The count is checked before anything is built, and the unique_ptr frees the widget if a later
// step throws. The caller owns the pointer returned.
ModulationCurve* ModulationCurve::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // The handles read four entries by position.
    if (record.mParamIds.size() < 4)
        THROW_EXCEPTION(name + ": Modulation curve - Wrong number of parameters");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    auto curve = std::make_unique<ModulationCurve>(name, shared.mBuilder, record.mParamIds);
    ParametersAttributes::InitViewControlled(node, name, shared, record, *curve, false);
    KColour* colours = CSingleton<KColour>::Instance();
    // The fallback handed to each colour lookup is fully transparent, so a part that ends up with
    // it is not seen.
    const juce::Colour none(0x00000000u);
    curve->mLineColour = colours->GetColourAttributeOr("line-color", node, style, none, shared);
    curve->mBackgroundColour = colours->GetColourAttributeOr("background-color", node, style, none, shared);
    curve->mArrowColour = colours->GetColourAttributeOr("arrow-color", node, style, none, shared);
    curve->ReadValues();
    curve->OnParamValueChanged(kCurrentParamId);
    ParametersAttributes::ApplyTooltipOptions(record, curve.get(), *curve, shared);
    return curve.release();
}

// An entry that holds kCurrentParamId has no controller read here: it counts as 0, Write ignores
// it and HandleIds leaves it out of the gestures.
float ModulationCurve::Read(size_t index)
{
    const uint32_t id = mControlledParams[index].mParamId;
    return id == kCurrentParamId ? 0.0f : GetParamController(id)->GetValue();
}

// Leaves the mirror fields alone, so callers must run ReadValues afterwards.
void ModulationCurve::Write(size_t index, float value)
{
    const uint32_t id = mControlledParams[index].mParamId;
    if (id != kCurrentParamId)
        SetParamValueById(id, false, value);
}

void ModulationCurve::ReadValues()
{
    mStartValue = Read(kCurveStartIndex);
    mControlX = Read(kCurveControlXIndex);
    mControlY = Read(kCurveControlYIndex);
    mEndValue = Read(kCurveEndIndex);
}

// The id does not matter, since all four values are read again. Create relies on this when it
// passes kCurrentParamId.
void ModulationCurve::OnParamValueChanged(uint32_t /*paramId*/)
{
    ReadValues();
    repaint();
}

// Press and mouseUp both take their ids from here, so the gestures ended are those begun. kNone
// gives an empty list.
std::vector<uint32_t> ModulationCurve::HandleIds(int handle) const
{
    std::vector<size_t> indices;
    if (handle == kStart)
        indices = {kCurveStartIndex};
    else if (handle == kControl)
        indices = {kCurveControlXIndex, kCurveControlYIndex};
    else if (handle == kEnd)
        indices = {kCurveEndIndex};
    std::vector<uint32_t> ids;
    for (const size_t index : indices)
        if (mControlledParams[index].mParamId != kCurrentParamId)
            ids.push_back(mControlledParams[index].mParamId);
    return ids;
}

// Adding 0.5 before the cast rounds to the nearest pixel. The view starts at -0.055 and spans
// about 1.1, which leaves room for the end handles: at a width of 201, x = 0 lands on pixel 10 and
// x = 1 on pixel 192.
int ModulationCurve::X(float x) const
{
    return static_cast<int>((x - mViewXMin) * static_cast<float>(getWidth() - 1) / mViewXRange + 0.5f);
}

// Values grow upward from a view top of 1.1: at a height of 241, 1 lands on row 20 and 0 on row
// 220.
int ModulationCurve::Y(float value) const
{
    return static_cast<int>((mViewYMax - value) * static_cast<float>(getHeight() - 1) / mViewYRange + 0.5f);
}

juce::Point<float> ModulationCurve::ToCurve(const juce::MouseEvent& event) const
{
    // The inverse of X and Y to within a pixel; the minimum of 1 avoids a division by zero. The
    // result is not limited, so the margins give coordinates below 0 or above 1.
    const float w = static_cast<float>(std::max(1, getWidth()));
    const float h = static_cast<float>(std::max(1, getHeight()));
    return {static_cast<float>(event.x) / w * mViewXRange + mViewXMin,
            mViewYMax - static_cast<float>(event.y) / h * mViewYRange};
}

void ModulationCurve::Guarded(const char* where, FunctionRef call)
{
    if (LoggedFailureOf(getName().toStdString(), where, call))
    {
        // The handle is dropped first, so later drags do nothing. Ending the gestures may throw as
        // well and gets its own guard.
        mDraggedHandle = kNone;
        LoggedFailureOf(getName().toStdString(), where, [&] { EndAllGestures(); });
    }
}

void ModulationCurve::Press(const juce::MouseEvent& event)
{
    const juce::Point<float> at = ToCurve(event);
    const float x = at.x;
    const float v = at.y;
    // Squared distances to the start at x = 0, the control point and the end at x = 1. They are in
    // curve units, so in a widget that is not square the reach differs between the two directions.
    const float d1 = x * x + (mStartValue - v) * (mStartValue - v);
    const float d2 = (mControlX - x) * (mControlX - x) + (mControlY - v) * (mControlY - v);
    const float d3 = (1.0f - x) * (1.0f - x) + (mEndValue - v) * (mEndValue - v);
    int handle = kStart;
    float best = d1;
    // The strict comparison gives a tie to the earlier handle: start, then control, then end.
    if (d2 < best)
    {
        handle = kControl;
        best = d2;
    }
    if (d3 < best)
    {
        handle = kEnd;
        best = d3;
    }
    // With the start at 0.5, a press at (0.05, 0.55) gives 0.005 and takes the handle; one at
    // (0.1, 0.65) gives 0.0325 and takes none.
    if (best > kCurvePickRadiusSquared)
    {
        mDraggedHandle = kNone;
        return;
    }
    mDraggedHandle = handle;
    // The gestures must be open before the first write below.
    for (const uint32_t id : HandleIds(handle))
        BeginGestureOn(id);
    // The ends keep their x at 0 and 1 and move only up and down, so their x is never written.
    mHandleX = handle == kStart ? 0.0f : handle == kEnd ? 1.0f : x;
    mHandleValue = v;
    mPressX = x;
    mPressValue = v;
    // The handle jumps to the pointer; the parameter keeps its values within its range.
    if (handle == kStart)
        Write(kCurveStartIndex, v);
    else if (handle == kEnd)
        Write(kCurveEndIndex, v);
    else
    {
        Write(kCurveControlXIndex, x);
        Write(kCurveControlYIndex, v);
    }
    // Read back rather than copied, since a parameter may hold something other than what was
    // written.
    ReadValues();
    repaint();
}

void ModulationCurve::DragTo(const juce::MouseEvent& event)
{
    const juce::Point<float> at = ToCurve(event);
    // The pointer plus the offset between handle and press. Press stores the same x twice for the
    // control point and the same value twice for all handles, so that offset is 0 and the handle
    // follows the pointer. Unlike the press, a drag is limited here: a pointer at 1.03 writes 1.
    const float x = ClampToUnit(at.x + mHandleX - mPressX);
    const float v = ClampToUnit(at.y + mHandleValue - mPressValue);
    if (mDraggedHandle == kStart)
        Write(kCurveStartIndex, v);
    else if (mDraggedHandle == kEnd)
        Write(kCurveEndIndex, v);
    else
    {
        Write(kCurveControlXIndex, x);
        Write(kCurveControlYIndex, v);
    }
    ReadValues();
    repaint();
}

void ModulationCurve::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    Guarded("mouseDown", [&] { Press(event); });
    // Called after Press, so whatever the base class tells its listeners comes once the handle is
    // chosen and the parameters are written. It runs even when Press failed or found no handle.
    SmartComponent::mouseDown(event);
}

void ModulationCurve::mouseDrag(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    if (mDraggedHandle != kNone)
        Guarded("mouseDrag", [&] { DragTo(event); });
    SmartComponent::mouseDrag(event);
}

void ModulationCurve::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    mPressX = 0.0f;
    mPressValue = 0.0f;
    if (mDraggedHandle != kNone)
    {
        // The ids are taken before the reset, because HandleIds(kNone) would return nothing to
        // end.
        const std::vector<uint32_t> ids = HandleIds(mDraggedHandle);
        mDraggedHandle = kNone;
        Guarded("mouseUp", [&] {
            for (const uint32_t id : ids)
                EndGestureOn(id);
        });
    }
    SmartComponent::mouseUp(event);
}

void ModulationCurve::paint(juce::Graphics& graphics)
{
    const float h = static_cast<float>(getHeight());
    graphics.fillAll(mBackgroundColour);
    // Goes through X and Y, so the shapes use the same whole pixels as the public geometry.
    const auto point = [this](float x, float v) {
        return juce::Point<float>(static_cast<float>(X(x)), static_cast<float>(Y(v)));
    };
    graphics.setColour(mArrowColour);
    juce::Path arrows;
    // The arrows mark x = 0 from 0 to 1 and the value 0.5 across the full range. Their thickness
    // and heads scale with the height alone.
    arrows.addArrow({point(0.0f, 0.0f), point(0.0f, 1.0f)}, 0.01f * h, 0.04f * h, 0.08f * h);
    arrows.addArrow({point(0.0f, 0.5f), point(1.0f, 0.5f)}, 0.01f * h, 0.04f * h, 0.08f * h);
    graphics.fillPath(arrows);

    graphics.setColour(mLineColour);
    // The circles' diameter; the radius of 0.02 * h is subtracted below to centre them. A height
    // of 250 gives 10 pixels.
    const float d = 0.04f * h;
    for (const juce::Point<float> centre :
         {point(0.0f, mStartValue), point(1.0f, mEndValue), point(mControlX, mControlY)})
        graphics.fillEllipse(centre.x - 0.02f * h, centre.y - 0.02f * h, d, d);
    juce::Path curve;
    curve.startNewSubPath(point(0.0f, mStartValue));
    // The control point pulls the curve without lying on it: with both ends at 0 and the control
    // point at 1, the curve reaches 0.5 halfway.
    curve.quadraticTo(point(mControlX, mControlY), point(1.0f, mEndValue));
    graphics.strokePath(curve, juce::PathStrokeType(0.01f * h, juce::PathStrokeType::mitered,
                                                    juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateModulationCurve(const SWidgetArgs& args)
{
    return ModulationCurve::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
