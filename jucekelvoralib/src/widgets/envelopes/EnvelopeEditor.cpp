// The five-point envelope editor's element, its parameters and its painted points under the
// mouse.

#include "jucekelvoralib/src/widgets/envelopes/EnvelopeEditor.h"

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
// Within 0.1 display units of a point.
constexpr float kEditorPickDistanceSquared = 0.01f;
} // namespace

// The position of an id in paramIds gives its role: 0, 2, 4 and 6 are the levels of points 0 to 3,
// and 1, 3 and 5 are the durations between them. The release group follows from 7 on, under the
// named indices.
EnvelopeEditor::EnvelopeEditor(const std::string& name, IParameterControllerGenerator* generator,
                               const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{    // Listeners hear of the press as the click; the release reaches them as a release.
    SetClickOnMouseDown(true);
}

// Reads and checks the element first and builds the editor afterwards. The caller owns the
// returned object; until release() the unique_ptr frees it if a later step throws.
EnvelopeEditor* EnvelopeEditor::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Every role is read by position.
    if (record.mParamIds.size() < kParamCount)
        THROW_EXCEPTION(name + ": Envelope editor - Wrong number of parameters");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // DragTo divides by these values, so neither may be 0. The negative defaults make a point
    // follow the mouse, at full speed with -1 and at a fifth of it with -5.
    const int normal = ReadMousePrecision("mouse-precision", node, style, -1, name);
    const int fine = ReadMousePrecision("mouse-precision-finetune", node, style, -5, name);
    bool locked = false;
    if (const XmlTools::Attribute* lock = Utils::FindAttribute("y5-locked", node, style))
        locked = XmlTools::GetBoolAttribute(lock, "y5-locked");
    auto editor = std::make_unique<EnvelopeEditor>(name, shared.mBuilder, record.mParamIds);
    ParametersAttributes::InitViewControlled(node, name, shared, record, *editor, false);
    editor->mNormalPrecision = normal;
    editor->mFinePrecision = fine;
    editor->mPrecision = normal;
    editor->mLastPointLocked = locked;
    editor->mLineColour =
        CSingleton<KColour>::Instance()->GetColourAttributeOr("line-color", node, style, juce::Colour(0x00000000u), shared);
    editor->RefreshFromParameters(-1);
    ParametersAttributes::ApplyTooltipOptions(record, editor.get(), *editor, shared);
    return editor.release();
}

// An id of kCurrentParamId has no controller looked up for it and counts as 0.
float EnvelopeEditor::Read(size_t index)
{
    const uint32_t id = mControlledParams[index].mParamId;
    return id == kCurrentParamId ? 0.0f : GetParamController(id)->GetValue();
}

// Turns durations into running x positions. Durations of 0.5, 0.25, 0.25 and 0.5 put the points at
// 0, 0.5, 0.75, 1 and 1.7, the last one after the 0.2 sustain span. With four durations of 1 the
// end is at 4.2, still inside the visible range that stops at 4.24.
void EnvelopeEditor::ComputePositions()
{
    mPointX[0] = 0.0f;
    mPointX[1] = mDurations[0];
    mPointX[2] = mPointX[1] + mDurations[1];
    mPointX[3] = mPointX[2] + mDurations[2];
    mSustainEndX = mPointX[3] + mSustainSpan;
    mPointX[4] = mSustainEndX + mDurations[3];
    mPointY = mLevels;
}

void EnvelopeEditor::ReadReleaseGroup()
{
    // The switch has to be read before the release, because it decides which of the two release
    // parameters fills mDurations[3]. The cast drops the fraction, so 0.9 still counts as off.
    mReleaseSwitch = static_cast<int>(Read(kReleaseSwitchIndex));
    mDurations[3] = Read(mReleaseSwitch != 0 ? kAlternativeReleaseIndex : kReleaseIndex);
    mLevels[4] = Read(kEndLevelIndex);
    ComputePositions();
}

void EnvelopeEditor::RefreshFromParameters(int /*ignored*/)
{
    for (size_t index = 0; index <= 6; ++index)
    {
        // Even indices are levels and odd ones durations, both halved by integer division: index 3
        // goes to mDurations[1], index 4 to mLevels[2].
        if (index % 2 == 0)
            mLevels[index / 2] = Read(index);
        else
            mDurations[index / 2] = Read(index);
        ComputePositions();
    }
    ReadReleaseGroup();
    repaint();
}

// The id is ignored and the whole shape is read again, since one duration moves the points after
// it and the switch changes which release is shown.
void EnvelopeEditor::OnParamValueChanged(uint32_t /*paramId*/)
{
    RefreshFromParameters(-1);
}

void EnvelopeEditor::LayoutChildren()
{
    // The point diameter is 5% of the height, rounded down: 190 pixels give 9, and 19 pixels give
    // 0.
    mPointSize = static_cast<int>(static_cast<float>(getHeight()) * 0.05f);
    RefreshFromParameters(-1);
}

int EnvelopeEditor::Px(float x) const
{
    // Adding 0.5 before the cast rounds to the nearest pixel. At a width of 430, x = 0 lands on
    // 429 * 0.05 / 4.29 = 5.
    return static_cast<int>(static_cast<float>(getWidth() - 1) * (x - mXLow) / mXRange + 0.5f);
}

int EnvelopeEditor::Py(float y) const
{
    // Pixels grow downwards, so the level is subtracted from the top value. At a height of 107,
    // level 1 lands on row 3 and level 0 on row 103.
    return static_cast<int>(static_cast<float>(getHeight() - 1) * (mYHigh - y) / mYRange + 0.5f);
}

juce::Point<float> EnvelopeEditor::ToDisplay(juce::Point<float> mouse) const
{
    // The lower bound of 1 avoids a division by zero while the component has no size.
    const float w = static_cast<float>(std::max(1, getWidth()));
    const float h = static_cast<float>(std::max(1, getHeight()));
    return {mouse.x / w * mXRange + mXLow, mYHigh - mouse.y / h * mYRange};
}

std::vector<size_t> EnvelopeEditor::DraggedIndices(int point) const
{
    if (point == 0)
        return {0};
    if (point == 4)
        // The release shown is the one dragged: the alternative while the switch is on.
        return {mReleaseSwitch != 0 ? kAlternativeReleaseIndex : kReleaseIndex, kEndLevelIndex};
    // The time comes first and the level second, an order DragTo relies on. Point 2 gives 3 and 4,
    // the duration leading to it and its own level.
    const size_t k = static_cast<size_t>(point);
    return {2 * k - 1, 2 * k};
}

void EnvelopeEditor::Guarded(const char* where, FunctionRef call)
{
    // A failure abandons the drag, so further mouse moves do nothing until the next press hits a
    // point. Ending the gestures is wrapped as well, because it may fail in its turn.
    if (LoggedFailureOf(getName().toStdString(), where, call))
    {
        mDraggedPoint = -1;
        mDragGestures.clear();
        LoggedFailureOf(getName().toStdString(), where, [&] { EndAllGestures(); });
    }
}

void EnvelopeEditor::Press(const juce::MouseEvent& event)
{
    const juce::Point<float> at = ToDisplay(event.position);
    int nearest = 0;
    float best = 0.0f;
    for (int k = 0; k < kPointCount; ++k)
    {
        const float dx = mPointX[static_cast<size_t>(k)] - at.x;
        const float dy = mPointY[static_cast<size_t>(k)] - at.y;
        const float distance = dx * dx + dy * dy;
        // The strict comparison keeps the lower index on a tie, so point 0 wins when a zero
        // duration puts point 1 exactly on top of it.
        if (k == 0 || distance < best)
        {
            nearest = k;
            best = distance;
        }
    }
    // The limit is squared, like the distances: offsets of 0.06 both ways give 0.0072 and hit,
    // 0.08 both ways give 0.0128 and miss.
    if (best > kEditorPickDistanceSquared)
    {
        mDraggedPoint = -1;
        return;
    }
    mDraggedPoint = nearest + 1;
    mDragGestures.clear();
    for (const size_t index : DraggedIndices(nearest))
        mDragGestures.push_back(BeginGestureOn(mControlledParams[index].mParamId));
    // The duration before a point is the one its drag changes; point 0 has none.
    mDragStartTime = nearest == 0 ? 0.0f : mDurations[static_cast<size_t>(nearest - 1)];
    mDragStartLevel = mLevels[static_cast<size_t>(nearest)];
    // Chosen at the press for the whole drag.
    mPrecision = IsFineDrag(event.mods) ? mFinePrecision : mNormalPrecision;
    mDragStartX = at.x;
    mDragStartY = at.y;
    repaint();
}

void EnvelopeEditor::DragTo(const juce::MouseEvent& event)
{
    const juce::Point<float> at = ToDisplay(event.position);
    const float precision = static_cast<float>(mPrecision);
    // The offset is taken from the press and not from the previous event, so rounding does not add
    // up. From a duration of 0.5, a move of 0.3 to the right gives 0.8 with precision -1 and 0.56
    // with -5.
    const float t = ClampToUnit((mDragStartX - at.x) / precision + mDragStartTime);
    const float l = ClampToUnit((mDragStartY - at.y) / precision + mDragStartLevel);
    const int point = mDraggedPoint - 1;
    const std::vector<size_t> indices = DraggedIndices(point);
    const auto write = [this](size_t index, float value) {
        SetParamValueById(mControlledParams[index].mParamId, false, value);
    };
    if (point == 0)
        write(0, l);
    else
    {
        write(indices[0], t);
        // A locked end level is still written, but with the value it had at the press.
        write(indices[1], point == 4 && mLastPointLocked ? mDragStartLevel : l);
    }
    // What is shown is read back from the parameters after the write. The last point needs its own
    // path: the halving below would send index 9 to mDurations[4], past its four entries.
    if (point == 4)
        ReadReleaseGroup();
    else
    {
        for (const size_t index : indices)
        {
            if (index % 2 == 0)
                mLevels[index / 2] = Read(index);
            else
                mDurations[index / 2] = Read(index);
        }
        ComputePositions();
    }
    repaint();
}

void EnvelopeEditor::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    // The press is handled before the base class, so listeners told of the click already find the
    // dragged point set.
    Guarded("mouseDown", [&] { Press(event); });
    SmartComponent::mouseDown(event);
}

void EnvelopeEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    if (mDraggedPoint != -1)
        Guarded("mouseDrag", [&] { DragTo(event); });
    SmartComponent::mouseDrag(event);
}

void EnvelopeEditor::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    mDragStartX = 0.0f;
    mDragStartY = 0.0f;
    if (mDraggedPoint != -1)
    {
        // The ids are taken out and the drag marked as over before the first gesture ends, so code
        // reacting to that end sees no drag in progress. The stored ids are used because the
        // release switch may have changed since the press.
        std::vector<uint32_t> open;
        open.swap(mDragGestures);
        mDraggedPoint = -1;
        Guarded("mouseUp", [&] {
            for (const uint32_t id : open)
                EndGestureOn(id);
        });
    }
    SmartComponent::mouseUp(event);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// args.mShared is dereferenced unchecked and must not be null; ownership of the new editor passes
// to the caller.
SmartComponent* CreateEnvelopeEditor(const SWidgetArgs& args)
{
    return EnvelopeEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
