// The sample marker drawn: the same rectangles and handle triangles in the editor's OpenGL pass
// and, while no OpenGL frame draws the marker, in the software paint.

#include "jucekelvoralib/src/widgets/samples/SampleMarker.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace SampleMarkerParts
{
// The whole ARGB value is compared, so another fully transparent colour such as 0x00000000 counts
// as set.
constexpr uint32_t kUnsetColour = 0x00FFFFFFu;

bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != kUnsetColour;
}
} // namespace SampleMarkerParts

// The larger of 1 / desktop scale and 2 x render scale. With a render scale of 1, a desktop scale
// of 2 gives max(0.5, 2) = 2 and one of 0.25 gives max(4, 2) = 4. Without a render state both
// scales count as 1, and so does a desktop scale that is zero, negative or not finite, which keeps
// the division valid.
float SampleMarker::LineWidth() const
{
    const DeclarativeUI::OpenGLRenderState* state = GetOpenGLRenderState();
    const float pixel = state != nullptr ? state->mDesktopScale.load() : 1.0f;
    const float render = state != nullptr ? state->mRenderScale.load() : 1.0f;
    const float thinnest = std::isfinite(pixel) && pixel > 0.0f ? 1.0f / pixel : 1.0f;
    return std::max(thinnest, 2.0f * render);
}

// The hover colour is chosen before the dimming, so a hovered loop marker is still dimmed while
// the loop is inactive. Without a hover colour of its own, a hovered marker goes halfway to white.
juce::Colour SampleMarker::MarkerColour(int marker) const
{
    juce::Colour colour = mMarkerColours[static_cast<size_t>(marker)];
    if (marker == mHovered && SampleMarkerParts::IsSet(mSettings.mHoverColour))
        colour = mSettings.mHoverColour;
    else if (marker == mHovered)
        colour = colour.interpolatedWith(juce::Colours::white, 0.5f);
    // Relies on both loop markers coming after both sample markers in ERole. The alpha is
    // replaced, not multiplied: 0x66 is 40 % whatever the colour had.
    if (marker >= kLoopStart && !mLoopActive)
        colour = colour.withAlpha(static_cast<juce::uint8>(0x66));
    return colour;
}

// Refills mQuads for both drawing paths. The order of the add calls is the drawing order: shades
// and loop fill lie under the marker lines, the tune and feedback lines over them.
void SampleMarker::BuildScene(float W, float H, float w)
{
    using SampleMarkerParts::IsSet;
    mQuads.clear();
    const auto add = [this](float left, float top, float right, float bottom, juce::Colour colour, int handle) {
        mQuads.push_back({juce::Rectangle<float>::leftTopRightBottom(left, top, right, bottom), colour, handle});
    };
    const float hw = w / 2.0f;
    const float xs = X(mPositions[kSampleStart]);
    const float xe = X(mPositions[kSampleEnd]);
    if (mSettings.mFillOutside)
    {
        const juce::Colour fg = GetForegroundColour();
        const juce::Colour shade = IsSet(fg) ? fg : juce::Colour(0xFFD3D3D3u).withAlpha(0.2f);
        // Under zoom a marker can lie outside the view, so the shade is cut to the widget: with W
        // = 200 and a start at x = 300 it covers 0 to 200, and with a start at or left of 0 there
        // is none.
        if (xs > 0.0f)
            add(0.0f, 0.0f, std::min(xs, W), H, shade, -1);
        if (xe < W)
            add(std::max(xe, 0.0f), 0.0f, W, H, shade, -1);
    }
    const bool loopShown = mLoopActive || !mSettings.mHideLoopWhenInactive;
    if (loopShown && IsSet(mSettings.mLoopFillColour))
    {
        const float x1 = X(mPositions[kLoopStart]);
        const float x2 = X(mPositions[kLoopEnd]);
        // Skipped only when the loop lies wholly outside the view; a loop partly inside is added
        // with its full, uncut extent.
        if (x1 <= W && x2 >= 0.0f)
            add(x1, 0.0f, x2, H, mSettings.mLoopFillColour, -1);
    }
    // kLoopStart is 2, so a hidden loop ends the count after the sample start and end.
    for (int marker = 0; marker < (loopShown ? kMarkerCount : kLoopStart); ++marker)
    {
        const float x = X(mPositions[static_cast<size_t>(marker)]);
        // Passing the marker as handle index makes the drawing loops add its triangles right after
        // the line, in the same colour.
        add(x - hw, 0.0f, x + hw, H, MarkerColour(marker), marker);
    }
    if (mSettings.mWithBottomLine && xs <= W && xe >= 0.0f)
        add(xs, H - w, xe, H, mMarkerColours[kSampleStart], -1);
    if (mRoles[kTunePosition] >= 0)
    {
        const float x = X(mTunePosition);
        add(x - hw, 0.0f, x + hw, H, juce::Colours::white.withAlpha(0.4f), -1);
    }
    // Nothing is drawn at exactly 0 or 1, and 0 is the initial value, so the line stays away until
    // a position in between arrives.
    if (mFeedbackPosition != 0.0f && mFeedbackPosition != 1.0f)
    {
        const float x = X(mFeedbackPosition);
        add(x - hw, 0.0f, x + hw, H, mMarkerColours[kSampleStart].withAlpha(0.8f), -1);
    }
}

void SampleMarker::RenderOpenGLWithinParentContext()
{
    // Only while JUCE holds the message thread for the frame: the positions and handles, built
    // there, are read without a lock of their own.
    if (!GLUtils::MessageThreadHeldForFrame())
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0 || height <= 0)
        return;
    using namespace juce::gl;
    // From here on PaintBackground draws nothing, until ReleaseOpenGLResources resets the flag.
    // The early returns above leave it alone, so a skipped frame does not switch the software
    // paint off.
    mDrawnByOpenGL = true;
    const auto W = static_cast<float>(width);
    const auto H = static_cast<float>(height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLUtils::ScopedWidgetOrtho ortho(width, height, static_cast<double>(width));
    // y from the top, as the handles have it.
    glTranslatef(0.0f, H, 0.0f);
    // Together with the translation this maps y to H - y: 0 lands on the top edge, H on the
    // bottom. With the two calls swapped, y would become -H - y, outside the widget.
    glScalef(1.0f, -1.0f, 1.0f);
    OnBeforeMarkersDraw(W, H);
    // This writes mQuads, which DrawSoftware also writes on the message thread. The check at the
    // top of the method keeps the two from running at once.
    BuildScene(W, H, LineWidth());
    for (const SSampleMarkerQuad& quad : mQuads)
    {
        GLUtils::SetColour(quad.mColour);
        const juce::Rectangle<float>& r = quad.mArea;
        glBegin(GL_QUADS);
        glVertex2f(r.getX(), r.getY());
        glVertex2f(r.getRight(), r.getY());
        glVertex2f(r.getRight(), r.getBottom());
        glVertex2f(r.getX(), r.getBottom());
        glEnd();
        if (quad.mHandle >= 0)
            GLUtils::DrawTriangles(mHandles[static_cast<size_t>(quad.mHandle)]);
    }
    OnAfterMarkersDraw(W, H);
}

void SampleMarker::ReleaseOpenGLResources()
{
    // Hands the drawing back to the software paint once the context's resources go.
    mDrawnByOpenGL = false;
    SmartComponent::ReleaseOpenGLResources();
}

void SampleMarker::PaintBackground(juce::Graphics& graphics)
{
    // The painted layer lies over the OpenGL pass: while a frame draws the marker, its
    // background would hide the waveform under it.
    if (mDrawnByOpenGL.load())
        return;
    SmartComponent::PaintBackground(graphics);
    DrawSoftware(graphics);
}

void SampleMarker::DrawSoftware(juce::Graphics& graphics)
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    OnBeforeMarkersDraw(W, H);
    BuildScene(W, H, LineWidth());
    for (const SSampleMarkerQuad& quad : mQuads)
    {
        graphics.setColour(quad.mColour);
        graphics.fillRect(quad.mArea);
        if (quad.mHandle < 0)
            continue;
        mHandlePath.clear();
        for (const GLUtils::Triangle& t : mHandles[static_cast<size_t>(quad.mHandle)])
            mHandlePath.addTriangle(t.mA, t.mB, t.mC);
        // The triangles are filled as one path, so a translucent handle is blended in one go where
        // they meet.
        graphics.fillPath(mHandlePath);
    }
    OnAfterMarkersDraw(W, H);
}
} // namespace JuceKelvoraLib
