// The spectrum drawn: grid and curve in the editor's OpenGL pass (quads and one triangle
// strip), the labels by the ordinary paint, and grid and curve there too while no OpenGL frame
// draws the widget.

#include "jucekelvoralib/src/widgets/displays/Spectrum.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <juce_opengl/juce_opengl.h>

namespace JuceKelvoraLib
{
namespace
{
// The curve's levels as heights over the range, y upward from the bottom edge.
void ScaleCurve(std::vector<juce::Point<float>>& points, float minDb, float maxDb, float height)
{
    const float span = maxDb - minDb;
    for (juce::Point<float>& point : points)
        point.y = span != 0.0f ? (point.y - minDb) / span * height : 0.0f;
}
} // namespace

void Spectrum::RenderOpenGLWithinParentContext()
{
    // Only while JUCE holds the message thread for the frame: the analysis and the range are
    // read without a lock of their own.
    if (!GLUtils::MessageThreadHeldForFrame())
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0 || height <= 0)
        return;
    using namespace juce::gl;
    mDrawnByOpenGL = true;
    const GLUtils::ScopedWidgetOrtho ortho(width, height, 1.0);
    DrawOpenGL(static_cast<float>(height));
}

void Spectrum::DrawOpenGL(float h)
{
    using namespace juce::gl;
    SpectrumGridLines(mAxis, GetDisplayedRange(), h, GetFontHeight(), mGridLines);
    for (bool highlight : {false, true})
    {
        GLUtils::SetColour(highlight ? mGridHighlightColour : mGridColour);
        glBegin(GL_QUADS);
        for (const SSpectrumGridLine& line : mGridLines)
        {
            if (line.mHighlight != highlight)
                continue;
            const juce::Rectangle<float>& r = line.mArea;
            glVertex2f(r.getX(), r.getY());
            glVertex2f(r.getRight(), r.getY());
            glVertex2f(r.getRight(), r.getBottom());
            glVertex2f(r.getX(), r.getBottom());
        }
        glEnd();
    }
    std::vector<juce::Point<float>>& points = const_cast<std::vector<juce::Point<float>>&>(ComputeCurve());
    if (points.size() < 2)
        return;
    ScaleCurve(points, mMinDb, mMaxDb, h);
    GLUtils::TessellatePolyline(points, mVertices, 4.0f * GetScale());
    GLUtils::SetColour(mSpectrumColour);
    GLUtils::DrawTriangleStrip(mVertices);
}

void Spectrum::ReleaseOpenGLResources()
{
    mDrawnByOpenGL = false;
    SmartComponent::ReleaseOpenGLResources();
}

void Spectrum::PaintBackground(juce::Graphics& graphics)
{
    if (!mDrawnByOpenGL.load())
        DrawSoftware(graphics);
    const float fh = GetFontHeight();
    SpectrumLabels(mAxis, GetDisplayedRange(), static_cast<float>(getHeight()), fh, mLabels);
    graphics.setColour(mGridHighlightColour);
    graphics.setFont(GetFont());
    for (const SSpectrumLabel& label : mLabels)
    {
        const bool db = label.mText.size() > 2 && label.mText.compare(label.mText.size() - 2, 2, "dB") == 0;
        graphics.drawText(label.mText, label.mBox,
                          db ? juce::Justification::centredRight : juce::Justification::centred, false);
    }
}

void Spectrum::DrawSoftware(juce::Graphics& graphics)
{
    const auto h = static_cast<float>(getHeight());
    SpectrumGridLines(mAxis, GetDisplayedRange(), h, GetFontHeight(), mGridLines);
    for (const SSpectrumGridLine& line : mGridLines)
    {
        graphics.setColour(line.mHighlight ? mGridHighlightColour : mGridColour);
        // The OpenGL drawing's y grows upward.
        const juce::Rectangle<float>& r = line.mArea;
        graphics.fillRect(r.withY(h - r.getBottom()));
    }
    std::vector<juce::Point<float>>& points = const_cast<std::vector<juce::Point<float>>&>(ComputeCurve());
    if (points.size() < 2)
        return;
    ScaleCurve(points, mMinDb, mMaxDb, h);
    juce::Path curve;
    curve.preallocateSpace(3 * static_cast<int>(points.size()) + 3);
    curve.startNewSubPath(points.front().x, h - points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        curve.lineTo(points[i].x, h - points[i].y);
    graphics.setColour(mSpectrumColour);
    graphics.strokePath(curve, juce::PathStrokeType(4.0f * GetScale()));
}
} // namespace JuceKelvoraLib
