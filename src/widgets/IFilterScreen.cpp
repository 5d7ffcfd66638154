// The filter screen's model: bindings by role, the frequency table, parameter changes, the
// curve and its area, and the drag that edits the filter.

#include "src/widgets/IFilterScreen.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::Vexo
{
namespace
{
void LogHandlerError(const char* where, const std::exception& error)
{
    CLog::Instance()->Log("gui", CLog::kError, "IFilterScreen.cpp [IFilterScreen] ", where, ": ", error.what());
}

// No exception leaves a toolkit callback.
template <class Body>
void Guarded(const char* where, Body&& body)
{
    try
    {
        body();
    }
    catch (const std::exception& error)
    {
        LogHandlerError(where, error);
    }
}
} // namespace

IFilterScreen::IFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<uint32_t>& paramIds, const std::vector<std::string>& roleNames)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      mDecibelMapping(1, -1, -80.0f, 60.0f, 1.0f, 0.5f)
{
    // Entries without a partner in the other list are ignored. If a role appears twice, the last
    // id wins.
    const size_t count = std::min(paramIds.size(), roleNames.size());
    for (size_t i = 0; i < count; ++i)
    {
        const std::string& role = roleNames[i];
        if (role == "Cutoff")
            mCutoffParamId = paramIds[i];
        else if (role == "Resonance")
            mResonanceParamId = paramIds[i];
        else if (role == "Cutoff_Cont")
            mCutoffContParamId = paramIds[i];
        else if (role == "Resonance_Cont")
            mResonanceContParamId = paramIds[i];
    }
    mOpenGLRendered = true;
    // The mappings can be looked up only after the loop has bound the ids. The dragged role's
    // mapping is preferred, yet it converts the main role's values in OnParamValueChanged, so both
    // parameters need to share one mapping.
    mCutoffMapping = MappingOf(mCutoffContParamId, mCutoffParamId);
    mResonanceMapping = MappingOf(mResonanceContParamId, mResonanceParamId);
}

IFilterScreen::~IFilterScreen()
{
    // A context still attached releases through ReleaseOpenGLResources first; without one the
    // frame buffers hold no GL objects any more.
    ReleaseFrameBuffers();
}

MappingTools::PotardMapping IFilterScreen::MappingOf(uint32_t preferred, uint32_t fallback)
{
    return GetParamController(preferred != kNoParam ? preferred : fallback)->GetMapping();
}

float IFilterScreen::GetOpenGLScale() const
{
    return mOpenGLRenderState == nullptr ? 1.0f : mOpenGLRenderState->mRenderScale.load();
}

void IFilterScreen::PaintBackground(juce::Graphics& graphics)
{
    if (mDrawnByOpenGL.load())
        return;
    // Software painting and the OpenGL frame share the same cached curve, so whichever draws first
    // after a change rebuilds it.
    UpdateCurveIfNeeded();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;
    const juce::Colour colour = GetForegroundColour();
    // The black base gives a translucent or transparent screen colour something opaque to blend
    // with.
    graphics.fillAll(juce::Colours::black);
    graphics.fillAll(mScreenColour);

    // The curve's points hold two samples per pixel, upwards from the bottom.
    const auto toScreen = [height](const juce::Point<float>& point) {
        return juce::Point<float>(point.x * 0.5f, height - point.y);
    };
    // One whole row, as the OpenGL drawing's one-pixel band below the 0 dB value.
    const float y0 = std::floor(height - DecibelsToY(0.0f, height));
    graphics.setColour(mBgColour);
    graphics.fillRect(0.0f, y0, width, 1.0f);
    if (mCurvePoints.empty())
        return;

    juce::Path curve;
    curve.startNewSubPath(toScreen(mCurvePoints.front()));
    for (const juce::Point<float>& point : mCurvePoints)
        curve.lineTo(toScreen(point));
    // The area is a copy closed along the bottom edge, so that stroking the original path draws
    // only the curve and not the closing sides.
    juce::Path area(curve);
    area.lineTo(width, height);
    area.lineTo(0.0f, height);
    area.closeSubPath();
    // The area fades out towards the top, as the OpenGL drawing's does.
    graphics.setGradientFill(juce::ColourGradient(colour.withAlpha(0.4f), 0.0f, height, colour.withAlpha(0.0f), 0.0f,
                                                  0.15f * height, false));
    graphics.fillPath(area);
    graphics.setColour(colour);
    graphics.strokePath(curve, juce::PathStrokeType(2.0f));
}

void IFilterScreen::LayoutChildren()
{
    // The vertical size does not enter the table, only the curve built from it. A width of 0
    // leaves the table empty, and the drawing code copes with an empty curve.
    const size_t count = static_cast<size_t>(std::max(0, 2 * getWidth()));
    mFrequencies.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        // The samples are spaced evenly in log frequency. With a width of 100 there are 200 of
        // them, and i = 100 gives t = 0.5 and 10^2.80103, about 632 Hz. As i stays below count,
        // the last sample falls just short of the maximum.
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
        const float f = std::pow(10.0f, t * mDecades + mLogMinFrequency);
        // Rounding in the power or in the stored logarithm could otherwise push the first value
        // slightly outside the range.
        mFrequencies[i] = std::clamp(f, mMinFrequency, mMaxFrequency);
    }
    mNeedsUpdate = true;
    // GL objects go where their context is current; elsewhere the next render drops them.
    if (juce::OpenGLHelpers::isContextActive())
        ReleaseFrameBuffers();
    else
        mFrameBuffersStale = true;
    RequestRedraw();
}

void IFilterScreen::SetScreenColour(juce::Colour colour)
{
    // The curve does not depend on this colour, so it is not marked for a rebuild.
    mScreenColour = colour;
    RequestRedraw();
}

void IFilterScreen::RequestRedraw()
{
    // Either drawing path may be the active one, so both are asked.
    repaint();
    RequestOpenGLRepaint();
}

void IFilterScreen::OnParamValueChanged(uint32_t paramId)
{
    if (paramId == mCutoffContParamId || paramId == mResonanceContParamId)
    {
        // Only dragged: the values shown follow the main parameters. (A role bound twice to
        // one id counts as its main role.)
        if (paramId != mCutoffParamId && paramId != mResonanceParamId)
            return;
    }
    const float value = GetParamController(paramId)->GetValue();
    if (paramId == mCutoffParamId)
    {
        const float plain = mCutoffMapping.ToPlain(value);
        // Notifications that leave the plain value unchanged cost no rebuild.
        if (plain != mCutoff)
        {
            mCutoff = plain;
            mNeedsUpdate = true;
        }
    }
    else if (paramId == mResonanceParamId)
    {
        const float plain = mResonanceMapping.ToPlain(value);
        if (plain != mResonance)
        {
            mResonance = plain;
            mNeedsUpdate = true;
        }
    }
    else
        UpdateFilterParam(paramId, mNeedsUpdate);
    // The subclass hook receives this flag by reference and should only ever set it, since
    // clearing it would lose a change still waiting to be drawn. For the same reason a redraw may
    // be requested again here.
    if (mNeedsUpdate)
        RequestRedraw();
}

float IFilterScreen::DecibelsToY(float decibels, float height) const
{
    // Written as a negated comparison so that NaN takes this branch as well. Minus infinity, as a
    // notch gives at its centre, also lands below the bottom edge.
    if (!(decibels >= -80.0f))
        return -10.0f;
    if (decibels > 60.0f)
        return height + 10.0f;
    return std::clamp(mDecibelMapping.ToNormalized(decibels), 0.0f, 1.0f) * height;
}

bool IFilterScreen::UpdateCurveIfNeeded()
{
    if (!mNeedsUpdate)
        return false;
    const float width = 2.0f * static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // Sized before the call, because ComputeResponse writes into a vector that already matches the
    // frequency table.
    mResponse.assign(mFrequencies.size(), 0.0f);
    ComputeResponse(mFrequencies, mResponse);
    mCurvePoints.resize(mResponse.size());
    for (size_t i = 0; i < mResponse.size(); ++i)
        mCurvePoints[i] = {static_cast<float>(i), DecibelsToY(mResponse[i], height)};
    GLUtils::TessellatePolyline(mCurvePoints, mCurveStrip, 4.0f * GetOpenGLScale());
    mFillPolygon.clear();
    // Two floats for each curve point, plus six for the three closing corners.
    mFillPolygon.reserve(mCurvePoints.size() * 2 + 6);
    for (const juce::Point<float>& point : mCurvePoints)
    {
        mFillPolygon.push_back(point.x);
        mFillPolygon.push_back(point.y);
    }
    const float firstY = mCurvePoints.empty() ? 0.0f : mCurvePoints.front().y;
    // The curve runs left to right, so the outline continues to the bottom right corner, then the
    // bottom left, then up to the height of the first point.
    mFillPolygon.insert(mFillPolygon.end(), {width, 0.0f, 0.0f, 0.0f, 0.0f, firstY});
    // Cleared only after everything is built: if ComputeResponse throws, the flag stays set and
    // the next drawing tries again.
    mNeedsUpdate = false;
    ++mCurveRebuilds;
    return true;
}

// ---- Dragging ----

void IFilterScreen::mouseDown(const juce::MouseEvent& event)
{
    Guarded("mouseDown", [&] {
        // The press position is the anchor from which Drag measures its threshold.
        mLastMouseX = juce::roundToInt(event.position.x);
        mLastMouseY = juce::roundToInt(event.position.y);
        // Kept in screen coordinates so that mouseUp can put the pointer back where the press
        // began.
        mMouseDownScreenPosition = localPointToGlobal(juce::Point<int>(mLastMouseX, mLastMouseY));
        juce::MouseInputSource source = event.source;
        // Lets a drag continue past the edge of the display, with the cursor hidden from the
        // start.
        source.enableUnboundedMouseMovement(true, false);
        SmartComponent::mouseDown(event);
    });
}

void IFilterScreen::mouseDrag(const juce::MouseEvent& event)
{
    Guarded("mouseDrag", [&] { Drag(event); });
}

void IFilterScreen::Drag(const juce::MouseEvent& event)
{
    const int x = juce::roundToInt(event.position.x);
    const int y = juce::roundToInt(event.position.y);
    // The bias makes the locked axis sticky. A horizontal drag stays horizontal while dx >= dy -
    // 1, and a vertical one turns horizontal only once dx >= dy + 2, so dx = 3 with dy = 1
    // switches it.
    int bias = 0;
    if (mDragHorizontal)
        bias = -1;
    else if (mDragVertical)
        bias = 2;
    else if (std::abs(x - mLastMouseX) >= kDragThreshold)
    {
        // Crossing the threshold moves the anchor to the current position, so dx and dy are 0
        // below, the bias alone confirms the axis, and the value does not jump by the 16 pixels
        // already travelled.
        mDragHorizontal = true;
        mLastMouseX = x;
        mLastMouseY = y;
        bias = -1;
    }
    else if (std::abs(y - mLastMouseY) >= kDragThreshold)
    {
        mDragVertical = true;
        mLastMouseX = x;
        mLastMouseY = y;
        bias = 2;
    }
    else
        return;
    const int dx = std::abs(x - mLastMouseX);
    const int dy = std::abs(mLastMouseY - y);
    const bool horizontal = dx >= dy + bias;
    mDragHorizontal = horizontal;
    mDragVertical = !horizontal;
    // Screen y grows downwards, so the vertical difference is reversed to make an upward drag
    // raise the value.
    const int delta = horizontal ? x - mLastMouseX : mLastMouseY - y;
    const uint32_t id = horizontal ? GetHorizontalDragParamId() : GetVerticalDragParamId();
    // Moved on before the binding check, so travel along an unbound axis is dropped and not saved
    // up for a later event.
    mLastMouseX = x;
    mLastMouseY = y;
    // Without the role the lookup would fall back to another bound parameter.
    if (id == kNoParam || GetParamIdxFromId(id) < 0)
        return;
    // The axis can change in mid-drag, so the gesture is begun for the parameter of this event;
    // mouseUp ends them all together.
    BeginGestureOn(id);
    IParameterController* controller = GetParamController(id);
    // A full sweep from 0 to 1 takes 750 pixels, and 30 pixels change the value by 0.04. The curve
    // itself follows only when the main parameter reports its new value.
    const float value = std::clamp(controller->GetValue() + static_cast<float>(delta) * kDragSensitivity, 0.0f, 1.0f);
    SetParamValueById(id, true, value);
}

void IFilterScreen::mouseUp(const juce::MouseEvent& event)
{
    Guarded("mouseUp", [&] {
        // Without this reset the next press would skip the threshold and start editing at once.
        mDragHorizontal = false;
        mDragVertical = false;
        EndAllGestures();
        juce::MouseInputSource source = event.source;
        // Leaving unbounded mode can move the pointer by itself, so the press position is restored
        // after it.
        source.enableUnboundedMouseMovement(false, false);
        if (mPointerMover)
            mPointerMover(mMouseDownScreenPosition);
        else
            juce::Desktop::getInstance().getMainMouseSource().setScreenPosition(mMouseDownScreenPosition.toFloat());
    });
}

// ---- OpenGL resources ----

void IFilterScreen::ReleaseFrameBuffers()
{
    if (mCurveFrameBuffer != nullptr)
        mCurveFrameBuffer->release();
    if (mGlowFrameBuffer != nullptr)
        mGlowFrameBuffer->release();
    mCurveFrameBuffer.reset();
    mGlowFrameBuffer.reset();
    mFrameBuffersStale = false;
    // No real blur width is 0, so the next frame sees a difference and draws the glow again.
    mGlowSigma = 0.0f;
}

void IFilterScreen::ReleaseOpenGLResources()
{
    SmartComponent::ReleaseOpenGLResources();
    ReleaseFrameBuffers();
    // Back to the software drawing, painted on the message thread.
    if (mDrawnByOpenGL.exchange(false))
    {
        // The component may be deleted before the posted call runs; the safe pointer is then null
        // and the call does nothing.
        juce::Component::SafePointer<IFilterScreen> self(this);
        juce::MessageManager::callAsync([self] {
            if (self != nullptr)
                self->repaint();
        });
    }
}
} // namespace JuceKelvoraLib::Vexo
