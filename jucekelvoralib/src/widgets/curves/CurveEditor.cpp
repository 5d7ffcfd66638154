// The curve editor: its tools, its preview, its undo history and its paint.

#include "jucekelvoralib/src/widgets/curves/CurveEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr float kTwoPi = 6.283185307f;

// The fallback applies to an absent or empty text. Text that is present but not a number gives 0,
// not the fallback.
float FloatAttribute(const XmlTools::Node* node, const XmlTools::Node* style, const SShared& shared,
                     const char* name, float fallback)
{
    const std::string text = UIBuilderUtils::GetStringAttribute(name, node, style, shared.mStringConstants, "");
    return text.empty() ? fallback : std::strtof(text.c_str(), nullptr);
}

juce::uint8 AlphaByte(float alpha)
{
    // Written as a negation so that NaN also ends here; converting it to a byte would be
    // undefined.
    if (!(alpha > 0.0f))
        return 0;
    // Cut, not rounded: 0.3 gives 76.
    return alpha >= 1.0f ? 255 : static_cast<juce::uint8>(alpha * 255.0f);
}
} // namespace

// The node must not be null, as its attributes are read directly. The caller receives a new editor
// and has to take ownership of it.
SmartComponent* CurveEditor::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    SCurveEditorAttribute attributes;
    attributes.mColourText = UIBuilderUtils::GetStringAttribute("color", node, style, shared.mStringConstants, "");
    attributes.mColour =
        CSingleton<KColour>::Instance()->GetColourAttributeOr("color", node, style, juce::Colour(0xFFFFFFFFu), shared);
    attributes.mGlowSize = FloatAttribute(node, style, shared, "glow-size", 1.0f);
    attributes.mAlphaValue = FloatAttribute(node, style, shared, "alpha-value", 1.0f);
    return new CurveEditor(name, params.mParamIds, params.mParamNames, attributes, shared.mBuilder);
}

CurveEditor::CurveEditor(const std::string& name, const std::vector<uint32_t>& ids,
                         const std::vector<std::string>& names, const SCurveEditorAttribute& attributes,
                         IParameterControllerGenerator* generator)
    : CurveSmallView(name, ids, names, attributes.mColour, generator), mAttributes(attributes)
{
    RegisterSlots();
}

// An editor destroyed in the middle of a press still closes the gesture it opened, so the host is
// not left with a beginning that has no end.
CurveEditor::~CurveEditor()
{
    if (mGestureOpen)
        EndGestureOn(mGestureId);
}

void CurveEditor::RegisterSlots()
{
    // Stores the number unchecked; RunTool copes with values that are no tool.
    RegisterSlot("SetActive", e_void_int, SlotOf<e_void_int>([this](int tool) { mTool = tool; }));
    RegisterSlot("Undo", e_void_void, SlotOf<e_void_void>([this] { GuardGui(*this, "Undo", [&] { Undo(); }); }));
    RegisterSlot("Redo", e_void_void, SlotOf<e_void_void>([this] { GuardGui(*this, "Redo", [&] { Redo(); }); }));
}

// ---- Positions and the edit copy ----

CurveEditor::SPosition CurveEditor::Normalised(juce::Point<float> mouse) const
{
    // At least 1, so that an editor without size does not divide by zero.
    const auto w = static_cast<float>(std::max(getWidth(), 1));
    const auto h = static_cast<float>(std::max(getHeight(), 1));
    // Maps pixels to -1..1 on both axes, with y pointing up: in a 400 by 200 editor, (300, 50)
    // becomes (0.5, 0.5). The clamp holds a drag that leaves the editor at its edge.
    return {std::clamp(2.0f * mouse.x / w - 1.0f, -1.0f, 1.0f), std::clamp(1.0f - 2.0f * mouse.y / h, -1.0f, 1.0f)};
}

// Maps x in -1..1 to the nearest sample. With a mHalfSpan of 50, x 0.5 gives index 75. With no
// samples the result is 0, which is then not a valid index.
int CurveEditor::IndexOf(float x) const
{
    const int index = static_cast<int>(std::round((x + 1.0f) * mHalfSpan));
    return std::clamp(index, 0, std::max(mSampleCount - 1, 0));
}

// Takes a fresh copy of the curve data for the tools to change; nothing reaches the parameter
// until HandBack. False means there is no valid data, and the copy must not be used.
bool CurveEditor::LoadEdit()
{
    if (!IsCurveParamDataValid())
        return false;
    const void* bytes = nullptr;
    uint64_t size = 0;
    GetParamController(mCurveId)->GetData(bytes, size);
    const auto* first = static_cast<const unsigned char*>(bytes);
    mEditBytes.assign(first, first + size);
    // Grows without clearing: mouseUp calls this before it commits what the last drag left in the
    // buffer.
    if (mWorkBuffer.size() < static_cast<size_t>(mSampleCount))
        mWorkBuffer.resize(static_cast<size_t>(mSampleCount), 0.0f);
    return true;
}

float CurveEditor::EditSample(int i) const
{
    float value = 0.0f;
    // The data is raw bytes with 4 to a sample, so memcpy is used in place of a float pointer,
    // which would need alignment. The index is not checked; IndexOf keeps it in range.
    std::memcpy(&value, mEditBytes.data() + 4 * static_cast<size_t>(i), sizeof value);
    return value;
}

void CurveEditor::SetEditSample(int i, float value)
{
    std::memcpy(mEditBytes.data() + 4 * static_cast<size_t>(i), &value, sizeof value);
}

// Callers that pass false refresh the view themselves. Undo and Redo pass true and do no refresh,
// leaving that to OnParamValueChanged.
void CurveEditor::HandBack(bool notify)
{
    SetActiveParamsData(mEditBytes.data(), static_cast<uint32_t>(mEditBytes.size()), notify);
}

// ---- Mouse ----

void CurveEditor::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        SmartComponent::mouseDown(event);
        mPressPosition = mLastPosition = Normalised(event.position);
        // The release of an exponential leaves the tool on kCurvature. A new press goes back, so
        // that it draws a new bend.
        if (mTool == kCurvature)
            mTool = kExponential;
        // A second press before the release must not open a second gesture, since mouseUp ends
        // just one.
        if (!mGestureOpen)
        {
            mGestureId = BeginGestureOn(mCurveId);
            mGestureOpen = true;
        }
    });
}

void CurveEditor::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        SmartComponent::mouseDrag(event);
        if (!mDrawingEnabled || !LoadEdit())
            return;
        // The tool starts from the data just loaded, so a preview tool does not build on its own
        // earlier result.
        RunTool(Normalised(event.position));
        OnParamValueChanged(mCurveId);
        repaint();
    });
}

// Fills the work buffer with a bend from 0 at the left end to the amplitude at the right end.
// Curvature 2 and amplitude 1 give about 0.73 halfway. The curvature must not be 0, which would
// divide zero by zero.
void CurveEditor::Exponential(float left, float right, float amplitude)
{
    const int i0 = IndexOf(left);
    const int i1 = IndexOf(right);
    const float k = mCurvature;
    for (int i = i0; i <= i1; ++i)
    {
        // One sample has no span to bend over.
        if (i1 == i0)
        {
            mWorkBuffer[static_cast<size_t>(i)] = 0.0f;
            continue;
        }
        const float u = static_cast<float>(i - i0) / static_cast<float>(i1 - i0);
        mWorkBuffer[static_cast<size_t>(i)] = (1.0f - std::exp(-k * u)) / (1.0f - std::exp(-k)) * amplitude;
    }
}

// Runs one drag step of the active tool. The pencil and the eraser change the curve at once and
// keep an empty range; the others fill the work buffer over the range from press to mouse, which
// is shown as a preview and committed by mouseUp.
void CurveEditor::RunTool(SPosition current)
{
    const float x1 = current.x;
    const float y1 = current.y;
    const float x0 = mPressPosition.x;
    const float y0 = mPressPosition.y;
    const float s = mHalfSpan;
    // A tool outside the eight edits no range, so that its release commits nothing.
    const bool known = mTool >= kPencil && mTool <= kCurvature;
    mEditLeft = known ? std::min(x0, x1) : 0.0f;
    mEditRight = known ? std::max(x0, x1) : 0.0f;
    // The heights are swapped along with the ends, so a drag to the left draws the same line as
    // one to the right.
    const float yLeft = x0 <= x1 ? y0 : y1;
    const float yRight = x0 <= x1 ? y1 : y0;
    const int i0 = IndexOf(mEditLeft);
    const int i1 = IndexOf(mEditRight);
    auto work = [this](int i) -> float& { return mWorkBuffer[static_cast<size_t>(i)]; };
    switch (mTool)
    {
    case kPencil:
    {
        // An empty range means no preview, and nothing for mouseUp to copy over the strokes
        // already written.
        mEditLeft = mEditRight = 0.0f;
        // Without sideways movement there is no slope, and the interpolation would divide by zero.
        if (x1 != mLastPosition.x)
        {
            const bool lastFirst = mLastPosition.x <= x1;
            const SPosition l = lastFirst ? mLastPosition : current;
            const SPosition r = lastFirst ? current : mLastPosition;
            const int from = IndexOf(l.x);
            const int to = IndexOf(r.x);
            for (int i = from; i <= to; ++i)
                SetEditSample(i, l.y + static_cast<float>(i - from) * (r.y - l.y) / (s * (r.x - l.x)));
        }
        // The next step continues from here, which joins the strokes even when the mouse moves
        // fast.
        mLastPosition = current;
        HandBack(false);
        // Keeps OnParamValueChanged from storing an undo state at each step; mouseUp stores one
        // for the whole stroke.
        mLiveEdit = true;
        break;
    }
    case kLine:
        mPreviewOn = true;
        if (x1 != x0)
            for (int i = i0; i <= i1; ++i)
                work(i) = yLeft + static_cast<float>(i - i0) * (yRight - yLeft) / (s * (mEditRight - mEditLeft));
        break;
    case kExponential:
        mPreviewOn = true;
        Exponential(mEditLeft, mEditRight, y1);
        break;
    case kSine:
    {
        mPreviewOn = true;
        // One full period over the range, with the mouse height as amplitude. A range of a single
        // sample has no period and gets 0.
        const float step = i1 > i0 ? kTwoPi / static_cast<float>(i1 - i0) : 0.0f;
        float angle = 0.0f;
        for (int i = i0; i <= i1; ++i, angle += step)
            work(i) = i1 > i0 ? std::sin(angle) * y1 : 0.0f;
        break;
    }
    case kNoise:
        mPreviewOn = true;
        for (int i = i0; i <= i1; ++i)
        {
            // The state read as signed lies within about 2.1e9 either way, so the offset stays
            // within about 0.21 times the mouse height. It is added to the stored curve, not to
            // the previous preview.
            work(i) = EditSample(i) + static_cast<float>(static_cast<int32_t>(mNoiseState)) * y1 * 1e-10f;
            mNoiseState = mNoiseState * 196314165u + 907633515u;
        }
        break;
    case kSquare:
    {
        mPreviewOn = true;
        // The middle falls to the right half: for samples 10 to 20, 10 to 14 get -y1 and 15 to 20
        // get y1.
        const float m = static_cast<float>(i0) + static_cast<float>(i1 - i0) * 0.5f;
        for (int i = i0; i <= i1; ++i)
            work(i) = static_cast<float>(i) < m ? -y1 : y1;
        break;
    }
    case kEraser:
    {
        mEditLeft = mEditRight = 0.0f;
        if (x1 != mLastPosition.x)
        {
            // The two ends may come in either order, hence min and max in the loop.
            const int a = IndexOf(mLastPosition.x);
            const int b = IndexOf(x1);
            for (int i = std::min(a, b); i <= std::max(a, b); ++i)
                SetEditSample(i, 0.0f);
            // The curve changes where the engine reads it, as the pencil's does.
            HandBack(false);
        }
        mLastPosition = current;
        break;
    }
    case kCurvature:
        // Bends the range of the last release again, with the height of that release as amplitude;
        // the mouse now sets just the curvature.
        mEditLeft = mLastEditLeft;
        mEditRight = mLastEditRight;
        // Height -1 gives 0, the middle 12.5 and the top 25. The 0 is replaced below because
        // Exponential cannot divide by it.
        mCurvature = (y1 + 1.0f) * 12.5f;
        if (!(mCurvature > 0.0f))
            mCurvature = 0.001f;
        Exponential(mEditLeft, mEditRight, mReleaseY);
        break;
    default:
        break;
    }
}

void CurveEditor::mouseUp(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseUp", [&] {
        SmartComponent::mouseUp(event);
        if (mDrawingEnabled && LoadEdit())
        {
            // Saved before the range is emptied below, since kCurvature works on them later.
            mLastEditLeft = mEditLeft;
            mLastEditRight = mEditRight;
            mReleaseY = Normalised(event.position).y;
            const int i0 = IndexOf(mEditLeft);
            const int i1 = IndexOf(mEditRight);
            // The left sample keeps its value, just as the preview begins there on the stored
            // curve. An empty range commits nothing, which covers the pencil, the eraser and an
            // unknown tool.
            if (i0 < i1)
                for (int i = i0 + 1; i <= i1; ++i)
                    SetEditSample(i, mWorkBuffer[static_cast<size_t>(i)]);
            if (mTool == kExponential)
                mTool = kCurvature;
            mEditLeft = mEditRight = 0.0f;
            mPressPosition = SPosition();
            mPreviewOn = false;
            HandBack(false);
            // Must follow HandBack, because the snapshot is read from the parameter and not from
            // the edit copy.
            PushUndoState();
            mLiveEdit = false;
            // The preview gives way to the committed curve.
            RebuildCurvePaths();
            repaint();
        }
        // Whatever the data holds now, the host's gesture ends with the press's.
        if (mGestureOpen)
        {
            mGestureOpen = false;
            EndGestureOn(mGestureId);
        }
    });
}

// ---- Paths ----

void CurveEditor::RebuildCurvePaths()
{
    // Cleared before the data is read, so without samples nothing stale is painted. The curve is
    // then drawn in two parts around the edit range, with the preview between them, while the fill
    // runs through all three.
    mCurvePath.clear();
    mFillPath.clear();
    mToolPreviewPath.clear();
    if (!ReadSamples())
        return;
    const int n = mSampleCount;
    const auto w = static_cast<float>(getWidth());
    const auto middle = static_cast<float>(getHeight() / 2);
    // Sample i sits at i * dx, so the last one lies one step short of the right edge: 100 samples
    // over 400 pixels end at 396. The fill still closes at the full width.
    const float dx = w / static_cast<float>(n);
    mWorkBuffer.resize(static_cast<size_t>(n), 0.0f);
    // An emptied range has both ends at x 0, so i0 equals i1 and the two parts of the curve meet
    // there without a gap.
    const int i0 = IndexOf(mEditLeft);
    const int i1 = IndexOf(mEditRight);
    const auto curveY = [this](int i) {
        // Sample i keeps its own x but takes its height from the quantised index.
        return static_cast<float>(SampleY(mSamples[static_cast<size_t>(QuantizedIndex(i))]));
    };
    mCurvePath.startNewSubPath(0.0f, curveY(0));
    mFillPath.startNewSubPath(0.0f, middle);
    float last = curveY(0);
    for (int i = 0; i <= i0 && i < n; ++i)
    {
        last = curveY(i);
        mCurvePath.lineTo(static_cast<float>(i) * dx, last);
        mFillPath.lineTo(static_cast<float>(i) * dx, last);
    }
    mToolPreviewPath.startNewSubPath(static_cast<float>(i0) * dx, last);
    // kCurvature is tested as well because its preview stays visible without mPreviewOn, which the
    // release has cleared.
    if ((mPreviewOn || mTool == kCurvature) && i0 < i1)
        for (int i = i0 + 1; i <= i1 && i < n; ++i)
        {
            last = static_cast<float>(SampleY(mWorkBuffer[static_cast<size_t>(QuantizedIndex(i))]));
            mToolPreviewPath.lineTo(static_cast<float>(i) * dx, last);
            mFillPath.lineTo(static_cast<float>(i) * dx, last);
        }
    // Starts where the preview ended, so the strokes join.
    mCurvePath.startNewSubPath(static_cast<float>(i1) * dx, last);
    for (int i = i1 + 1; i < n; ++i)
    {
        const float y = curveY(i);
        mCurvePath.lineTo(static_cast<float>(i) * dx, y);
        mFillPath.lineTo(static_cast<float>(i) * dx, y);
    }
    mFillPath.lineTo(w, middle);
}

// ---- Undo ----

void CurveEditor::PushCapped(std::deque<std::vector<float>>& stack, std::vector<float> snapshot)
{
    // The newest snapshot is at the back; beyond the limit the oldest is dropped from the front.
    stack.push_back(std::move(snapshot));
    while (stack.size() > kMaxSnapshots)
        stack.pop_front();
}

void CurveEditor::PushUndoState()
{
    if (!IsCurveParamDataValid())
        return;
    const void* bytes = nullptr;
    uint64_t size = 0;
    GetParamController(mCurveId)->GetData(bytes, size);
    std::vector<float> snapshot(static_cast<size_t>(size / 4));
    std::memcpy(snapshot.data(), bytes, snapshot.size() * sizeof(float));
    // An unchanged curve adds no step and keeps the redo stack. This is why the drags of a preview
    // tool, which leave the data alone, do not fill the history.
    if (!mUndoStack.empty() && mUndoStack.back() == snapshot)
        return;
    PushCapped(mUndoStack, std::move(snapshot));
    // A new edit leaves nothing to redo.
    mRedoStack.clear();
}

// Copies a snapshot into the edit copy; the caller still has to hand it back.
bool CurveEditor::Restore(const std::vector<float>& snapshot)
{
    // Sizes are compared in whole floats: data of 4098 bytes fits a snapshot of 1024 samples, and
    // its last 2 bytes stay as they are.
    if (!LoadEdit() || snapshot.size() * 4 != mEditBytes.size() - mEditBytes.size() % 4)
    {
        CSingleton<CLog>::Instance()->Log("parameters", CLog::kError, "CurveEditor.cpp:", __LINE__,
                                          " [Restore] Snapshot of ", snapshot.size() * 4,
                                          " bytes does not fit the curve data: dropped");
        return false;
    }
    std::memcpy(mEditBytes.data(), snapshot.data(), snapshot.size() * sizeof(float));
    return true;
}

void CurveEditor::Undo()
{
    // The back of the stack is the current state, so a step back needs two entries. From A, B, C,
    // Undo restores B, leaves A, B and moves C to the redo stack.
    if (mUndoStack.size() <= 1)
        return;
    const std::vector<float>& target = mUndoStack[mUndoStack.size() - 2];
    if (!Restore(target))
    {
        // Drops the snapshot that does not fit, so the next Undo tries the one before it.
        mUndoStack.erase(mUndoStack.end() - 2);
        return;
    }
    // Set before HandBack, so that the change it causes is not stored as a new edit, which would
    // clear the redo stack.
    mUndoInProgress = true;
    std::vector<float> removed = std::move(mUndoStack.back());
    mUndoStack.pop_back();
    PushCapped(mRedoStack, std::move(removed));
    HandBack(true);
}

void CurveEditor::Redo()
{
    if (mRedoStack.empty())
        return;
    std::vector<float> snapshot = std::move(mRedoStack.back());
    // Taken off before the attempt, so a snapshot that does not fit is gone afterwards.
    mRedoStack.pop_back();
    if (!Restore(snapshot))
        return;
    mUndoInProgress = true;
    // Pushed directly, since PushUndoState would clear the remaining redo steps.
    PushCapped(mUndoStack, std::move(snapshot));
    HandBack(true);
}

// ---- Updates, layout and paint ----

void CurveEditor::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        ReadQuantization();
        if (mCurveId != kNoRole)
            RebuildCurvePaths();
        UpdateRemanence();
        // Stores changes that come from elsewhere, such as a new value set by the host. Strokes in
        // progress and restored states are left out.
        if (!mLiveEdit && !mUndoInProgress)
            PushUndoState();
        // The flag covers one update; the next change is recorded again.
        mUndoInProgress = false;
        repaint();
    });
}

void CurveEditor::UpdateAfterChildrenLoading()
{
    CurveSmallView::UpdateAfterChildrenLoading();
    mChildrenLoaded = true;
}

void CurveEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // A layout before the children are loaded does nothing more here.
    if (!mChildrenLoaded)
        return;
    ReadQuantization();
    UpdateRemanence();
    // The paths are in pixels, so a new size makes them out of date.
    RebuildCurvePaths();
}

void CurveEditor::PaintBackground(juce::Graphics& graphics)
{
    const auto h = static_cast<float>(getHeight());
    // Scales the strokes with the height; without a reference height they keep their plain size.
    const float c = mReferenceHeight > 0 ? h / static_cast<float>(mReferenceHeight) : 1.0f;
    KLookAndFeel& look = *CSingleton<KLookAndFeel>::Instance();
    if (!isEnabled())
    {
        // A disabled editor shows a faint curve and fill, without glow, preview or trails.
        graphics.setColour(mColour.withAlpha(static_cast<juce::uint8>(12)));
        graphics.strokePath(mCurvePath, juce::PathStrokeType(6.0f * c));
        graphics.fillPath(mFillPath);
        return;
    }
    const float line = 3.0f * c;
    // A glow size of 1 means 50 pixels at the reference height and 25 at half of it.
    const float glow = mAttributes.mGlowSize * 50.0f * c;
    look.StrokePathWithGlow(graphics, mCurvePath, mColour, line, glow);
    graphics.setColour(mColour.withAlpha(AlphaByte(0.3f * mAttributes.mAlphaValue)));
    graphics.fillPath(mFillPath);
    look.StrokePathWithGlow(graphics, mToolPreviewPath, mEditColour, line, glow);
    graphics.setColour(mLightColour);
    graphics.fillPath(mRemanenceDots);
    look.StrokePathWithGlow(graphics, mRemanenceDots, mLightColour, line, glow);
    // The first trail is opaque; NextTrailAlpha gives the alpha for the one after it.
    juce::uint8 alpha = 255;
    for (const juce::Path& trail : mRemanenceTrails)
    {
        graphics.setColour(mLightColour.withAlpha(alpha));
        graphics.strokePath(trail, juce::PathStrokeType(6.0f * c));
        alpha = NextTrailAlpha(alpha);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateCurveEditor(const SWidgetArgs& args)
{
    return CurveEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
