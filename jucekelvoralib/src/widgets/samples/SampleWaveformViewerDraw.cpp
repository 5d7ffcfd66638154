// The waveform viewer drawn: centre line, waveform and glow in the editor's OpenGL pass, centre
// line and waveform in the software paint while no OpenGL frame draws the viewer.

#include "jucekelvoralib/src/widgets/samples/SampleWaveformViewer.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Rounds up, so a faint colour does not vanish: 255 gives 128, 1 gives 1, 0 stays 0.
juce::Colour HalfAlpha(juce::Colour colour)
{
    return colour.withAlpha(static_cast<juce::uint8>(std::min(255, (colour.getAlpha() + 1) / 2)));
}

// The centre of the pixel row the centre line falls on, so that it covers that one row.
float CentreRow(float height)
{
    // Heights of 100 and 101 both give 50.5, the middle of row 50.
    return std::floor(height / 2.0f) + 0.5f;
}

// Maps a geometry value to y without flipping its sign, so larger values lie lower on screen. With
// a height of 100 and full amplitude the centre is 50 and the scale 40: -1 lands at 10 and 1 at
// 90.
struct SWaveformScale
{
    float mCentre;
    float mScale;
    float Y(float value) const { return value * mScale + mCentre; }
};
} // namespace

void SampleWaveformViewer::RenderOpenGLWithinParentContext()
{
    // Only while JUCE holds the message thread for the frame: the geometry, built there, is
    // read without a lock of its own.
    if (!GLUtils::MessageThreadHeldForFrame())
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0 || height <= 0)
        return;
    using namespace juce::gl;
    // Set only once the frame is certain to draw; from here on PaintBackground leaves the viewer
    // to OpenGL.
    mDrawnByOpenGL = true;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLUtils::ScopedWidgetOrtho ortho(width, height, 1.0);
    // y from the top, as the geometry has it.
    glTranslatef(0.0f, static_cast<float>(height), 0.0f);
    // The scale is applied to a vertex before the translation above, giving height - y: at height
    // 100, y = 10 becomes 90. In the other order the drawing would fall outside the view.
    glScalef(1.0f, -1.0f, 1.0f);
    DrawOpenGL(static_cast<float>(width), static_cast<float>(height));
    AnnounceZoom();
}

void SampleWaveformViewer::DrawOpenGL(float W, float H)
{
    using namespace juce::gl;
    const OpenGLRenderState* state = GetOpenGLRenderState();
    const float lw = 2.0f * (state != nullptr ? state->mRenderScale.load() : 1.0f);
    // The amplitude shrinks the waveform towards the centre line, so a grow-in starts flat and
    // opens out.
    const SWaveformScale y{H / 2.0f, 0.4f * H * mAmplitude};
    const SWaveformGeometry& g = mGeometry;
    const bool line = g.mLineMode && g.mPoints.size() >= 2;
    const bool columns = !g.mLineMode && !g.mUpperEdge.empty();

    glEnable(GL_LINE_SMOOTH);
    glLineWidth(lw / 2.0f);
    GLUtils::SetColour(HalfAlpha(mCurveColour));
    glBegin(GL_LINES);
    glVertex2f(0.0f, CentreRow(H));
    glVertex2f(W, CentreRow(H));
    glEnd();
    glLineWidth(lw);
    GLUtils::SetColour(mCurveColour);
    glBegin(GL_LINE_STRIP);
    if (line)
        for (const juce::Point<float>& point : g.mPoints)
            glVertex2f(point.x, y.Y(point.y));
    else if (columns)
        for (size_t i = 0; i < g.mUpperEdge.size(); ++i)
        {
            // One strip runs down each column and on to the top of the next. The extra unit at
            // each end keeps a column whose edges coincide visible as a stroke 2 units tall. Both
            // edge lists must be equally long, as the upper one's size bounds the loop.
            glVertex2f(static_cast<float>(i), y.Y(g.mUpperEdge[i]) - 1.0f);
            glVertex2f(static_cast<float>(i), y.Y(g.mLowerEdge[i]) + 1.0f);
        }
    glEnd();
    glDisable(GL_LINE_SMOOTH);

    // 5% of the height at full amplitude, 10 units for a height of 200, growing in together with
    // the curve.
    const float glow = 0.05f * H * mAmplitude;
    // Only red, green and blue are taken from the glow colour; its own alpha plays no part, as the
    // fades below set theirs.
    const float r = mGlowColour.getFloatRed();
    const float gr = mGlowColour.getFloatGreen();
    const float b = mGlowColour.getFloatBlue();
    if (line)
    {
        glBegin(GL_QUADS);
        for (size_t i = 1; i < g.mPoints.size(); ++i)
        {
            const juce::Point<float> p0 = g.mPoints[i - 1];
            const juce::Point<float> p1 = g.mPoints[i];
            // One quad on each side of the segment, fading from alpha 0.2 on the curve to 0 at the
            // offset. The corners go round the quad, so the order of the four vertices matters.
            for (float offset : {glow, -glow})
            {
                GLUtils::SetColour(r, gr, b, 0.2f);
                glVertex2f(p0.x, y.Y(p0.y));
                glVertex2f(p1.x, y.Y(p1.y));
                GLUtils::SetColour(r, gr, b, 0.0f);
                glVertex2f(p1.x, y.Y(p1.y) + offset);
                glVertex2f(p0.x, y.Y(p0.y) + offset);
            }
        }
        glEnd();
    }
    else if (columns)
    {
        // Two strokes per column, one upward from the top and one downward from the bottom. The
        // transparent colour is set once for two vertices: the end of the first stroke and the
        // start of the second.
        glBegin(GL_LINES);
        for (size_t i = 0; i < g.mUpperEdge.size(); ++i)
        {
            const auto x = static_cast<float>(i);
            const float top = y.Y(g.mUpperEdge[i]) - 1.0f;
            const float bottom = y.Y(g.mLowerEdge[i]) + 1.0f;
            GLUtils::SetColour(r, gr, b, 25.0f / 255.0f);
            glVertex2f(x, top);
            GLUtils::SetColour(r, gr, b, 0.0f);
            glVertex2f(x, top - glow);
            glVertex2f(x, bottom + glow);
            GLUtils::SetColour(r, gr, b, 25.0f / 255.0f);
            glVertex2f(x, bottom);
        }
        glEnd();
    }
}

void SampleWaveformViewer::ReleaseOpenGLResources()
{
    // Lets the next software paint take over once the OpenGL resources go.
    mDrawnByOpenGL = false;
    SmartComponent::ReleaseOpenGLResources();
}

void SampleWaveformViewer::PaintBackground(juce::Graphics& graphics)
{
    // The painted layer lies over the OpenGL pass: while a frame draws the viewer, its
    // background would hide the waveform.
    if (mDrawnByOpenGL.load())
        return;
    SmartComponent::PaintBackground(graphics);
    DrawSoftware(graphics);
    AnnounceZoom();
}

// Draws the same shapes as DrawOpenGL but without the glow, and with a width of 2 in component
// units, as no render scale is applied here.
void SampleWaveformViewer::DrawSoftware(juce::Graphics& graphics)
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const float lw = 2.0f;
    const SWaveformScale y{H / 2.0f, 0.4f * H * mAmplitude};
    graphics.setColour(HalfAlpha(mCurveColour));
    // The rectangle starts half a unit above the row's centre and is one unit high: for a height
    // of 100 it covers exactly 50 to 51.
    graphics.fillRect(0.0f, CentreRow(H) - lw / 4.0f, W, lw / 2.0f);
    const SWaveformGeometry& g = mGeometry;
    juce::Path path;
    if (g.mLineMode && g.mPoints.size() >= 2)
    {
        path.startNewSubPath(g.mPoints[0].x, y.Y(g.mPoints[0].y));
        for (size_t i = 1; i < g.mPoints.size(); ++i)
            path.lineTo(g.mPoints[i].x, y.Y(g.mPoints[i].y));
    }
    else if (!g.mLineMode && !g.mUpperEdge.empty())
    {
        // The first column is drawn outside the loop because it has to open the sub-path that the
        // others extend.
        path.startNewSubPath(0.0f, y.Y(g.mUpperEdge[0]) - 1.0f);
        path.lineTo(0.0f, y.Y(g.mLowerEdge[0]) + 1.0f);
        for (size_t i = 1; i < g.mUpperEdge.size(); ++i)
        {
            path.lineTo(static_cast<float>(i), y.Y(g.mUpperEdge[i]) - 1.0f);
            path.lineTo(static_cast<float>(i), y.Y(g.mLowerEdge[i]) + 1.0f);
        }
    }
    if (path.isEmpty())
        return;
    graphics.setColour(mCurveColour);
    // Curved joints round off the sharp turns between columns, where mitred ones could stick out
    // as spikes.
    graphics.strokePath(path, juce::PathStrokeType(lw, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib
